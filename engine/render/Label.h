#pragma once
// Text: TrueType labels rendered with FreeType, and bitmap-font labels drawn glyph by
// glyph from BMFont pages. The content size is the text's box (the widest line by the
// number of lines times the line height, or the dimensions when set); lines break at '\n'
// and are aligned inside the box. The node's colour and opacity tint the text as for
// sprites; a TrueType label also has its own text colour.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class BMFont;
class FontFace;
class Texture;

enum class TextHAlignment { Left, Center, Right };

class Label : public Node {
public:
    // fontFile: a .ttf through the search paths; empty means the display face
    // (FontFace::displayFontFile); an unloadable one falls back to the default font
    // (FontFace::defaultFontFile) with one log line. fontSize in pixels.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(),
                                TextHAlignment align = TextHAlignment::Left);
    // The display face (the default font where the package has none).
    static Label* createWithSystemFont(const std::string& text, float fontSize);
    // A .fnt file through the search paths. Null, with one log line, when the font cannot
    // be loaded.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment align = TextHAlignment::Left);

    virtual void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return text_; }
    // The .ttf the text is set in (after any fallback); empty for a bitmap-font label.
    [[nodiscard]] const std::string& getFontFile() const { return fontFile_; }
    void setAlignment(TextHAlignment align);
    [[nodiscard]] TextHAlignment getAlignment() const { return align_; }
    // Zero keeps the box fitted to the text.
    void setDimensions(float width, float height);
    void setFontSize(float px);
    [[nodiscard]] float getFontSize() const { return fontSize_; }
    // TrueType labels: the colour of the glyphs (straight alpha).
    void setTextColor(Color4B color);
    [[nodiscard]] Color4B getTextColor() const { return textColor_; }
    [[nodiscard]] bool isBMFont() const { return bmfont_ != nullptr; }
    // Lines after the last layout.
    [[nodiscard]] int getLineCount() const { return lines_; }
    // The laid-out text itself (widest line by the lines' height), which may be larger than
    // the box when dimensions are set: a TrueType label then cuts it off, a bitmap-font
    // label draws past its box.
    [[nodiscard]] Size getTextSize() const { return textSize_; }

    void draw(Renderer& renderer, const DrawState& state) override;
    [[nodiscard]] const char* typeName() const override { return "Label"; }

protected:
    Label();
    ~Label() override;

private:
    struct Quad {
        float x, y;  // bottom-left corner in the label's space
        int page;
        int rx, ry, rw, rh;  // on the page
    };
    void relayout();
    void layoutTTF();
    void layoutBMFont();

    std::string text_;
    TextHAlignment align_ = TextHAlignment::Left;
    Size dimensions_;
    float fontSize_ = 16;
    Color4B textColor_{255, 255, 255, 255};
    std::string fontFile_;
    std::shared_ptr<const BMFont> bmfont_;
    std::shared_ptr<FontFace> face_;  // kept so a new string does not reload the font
    RefPtr<Texture> rendered_;        // TrueType: the whole text
    std::vector<Quad> quads_;         // bitmap font: one per glyph
    int lines_ = 0;
    Size textSize_;
};

}  // namespace engine
