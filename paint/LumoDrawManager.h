#pragma once
// The paint engine: one node, kept on the running scene for the whole run, that ticks
// every 0.05 s. A tool sets up a stroke with onAddDrawImage, feeds finger positions with
// onDrawBegan / onDrawMoved (world coordinates), and ends it with onDrawEnd; each tick
// applies the queued shapes with the stroke's rule and uploads the changed rows of the
// canvas into the texture the target sprite shows.
//
// Canvas pictures are cached by file name for the whole run, so painting persists from
// stroke to stroke until onClearDrawImage; source pictures are cached for one stroke.
// Main thread only.

#include <string>

#include "paint/LumoDrawCopyManager.h"

namespace lumo {

class LumoDrawManager : public LumoDrawCopyManager {
public:
    static constexpr float kTickInterval = 0.05f;  // seconds

    // The engine, made on first use and put on the running scene (again, after the scene
    // was replaced). Null only when it cannot be allocated.
    static LumoDrawManager* getInstance();
    // Forgets the engine and every cached picture: a fresh launch (registered with the
    // process's resets when the engine is first made).
    static void destroyInstance();

    // Sets up a stroke: the sprite shows `canvasFile` at its natural size (one unit of its
    // content per canvas pixel; the sprite itself may be scaled or turned on screen).
    void onAddDrawImage(engine::Sprite* sprite, const std::string& canvasFile,
                        const std::string& sourceFile, DRAWTYPE type, int radius, bool isAuto);
    // The cached canvas / source picture of a file, decoded on the first call. A file that
    // cannot be decoded gives an empty picture, which paints nothing.
    engine::Image* getInitImageIcon(const std::string& file);
    engine::Image* getDrawImageIcon(const std::string& file);

    // Finger positions in world coordinates (window pixels). Nothing without a stroke.
    void onDrawBegan(const engine::Vec2& point);
    void onDrawMoved(const engine::Vec2& point);
    // The stroke ends once its queued shapes are applied.
    void onDrawEnd();
    // The stroke ends at once: queued shapes, the source pictures and the target sprite
    // are dropped (a tray left the stage in the middle of a drag). The canvas keeps what
    // was painted so far.
    void onDrawCancel();

    // The canvas of `file` goes back to its picture; the sprite shows it after the next
    // texture update.
    void onClearDrawImage(const std::string& file);
    // The canvas named `name` takes the picture `file` as a whole.
    void onDrawImageAll(const std::string& name, const std::string& file);
    // Uploads the changed canvas rows and gives the canvas texture to the target sprite,
    // if a pixel changed in the last batch.
    void addSpriteTexture();

    // One tick: applies the queued shapes, or releases an ended stroke.
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    [[nodiscard]] engine::Sprite* getTargetSprite() const { return target_.get(); }
    [[nodiscard]] bool getIsStrokeEnded() const { return strokeEnded_; }
    [[nodiscard]] size_t getSourceCacheSize() const { return sources_.size(); }
    [[nodiscard]] size_t getCanvasCacheSize() const { return canvases_.size(); }
    // The texture showing the canvas of `file`; null before its first upload.
    [[nodiscard]] engine::Texture* getCanvasTexture(const std::string& file) const;

protected:
    LumoDrawManager() = default;

private:
    // Releases the stroke: source pictures and target sprite.
    void releaseStroke();
    DrawImageIcon* canvasEntry(const engine::Image* image);

    // Held so that a sprite removed in the middle of a stroke is never drawn on freed.
    engine::RefPtr<engine::Sprite> target_;
    engine::Vec2 last_;  // previous finger position, in the sprite's coordinates
    bool strokeEnded_ = false;
};

}  // namespace lumo
