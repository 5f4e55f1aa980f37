#include "engine/render/BMFont.h"

#include <charconv>
#include <filesystem>
#include <map>

#include "engine/core/FailedAssets.h"
#include "engine/core/FileUtils.h"
#include "engine/core/ProcessState.h"
#include "engine/core/RequiredAsset.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

constexpr int kMaxPages = 64;
constexpr int kMaxSize = 8192;
// Caps glyphs and kerning pairs separately, at 131072 each: one glyph too many refuses the file,
// further kerning pairs are just skipped.
constexpr size_t kMaxGlyphs = 1 << 17;

// One line: a tag and key=value pairs; values may be quoted.
struct Line {
    // Both members are views into the text given to splitLine, so a Line must not outlive it;
    // parseBMFont copies the file names it keeps.
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> values;

    // The first of several equal keys wins. A key written without a value is found and gives an
    // empty view, which differs from nullopt for an absent key.
    [[nodiscard]] std::optional<std::string_view> get(std::string_view key) const {
        for (const auto& [k, v] : values)
            if (k == key)
                return v;
        return std::nullopt;
    }
    // Reads the leading number and ignores what follows, so "12px" gives 12. An absent key, text
    // that does not start with a number, or a value too large for int gives the fallback.
    [[nodiscard]] int integer(std::string_view key, int fallback = 0) const {
        auto v = get(key);
        if (!v)
            return fallback;
        int out = fallback;
        const char* b = v->data();
        const char* e = b + v->size();
        auto [p, ec] = std::from_chars(b, e, out);
        return ec == std::errc() ? out : fallback;
    }
};

// Digits only, as the tools write counts ("1e9" or "-1" is damage, not a number).
bool wholeNumber(std::string_view v, size_t& out) {
    if (v.empty() || v.size() > 9)
        return false;
    out = 0;
    for (const char c : v) {
        if (c < '0' || c > '9')
            return false;
        out = out * 10 + static_cast<size_t>(c - '0');
    }
    return true;
}

// For example, page id=0 file="a b.png" gives the tag page and the pairs id, 0 and file, a b.png;
// the quotes keep the space. There are no escapes: a value ends at the next quote, or at the end
// of the line if none follows.
Line splitLine(std::string_view s) {
    Line line;
    size_t i = 0;
    auto skip = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r'))
            ++i;
    };
    skip();
    size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r')
        ++i;
    line.tag = s.substr(start, i - start);
    for (;;) {
        skip();
        if (i >= s.size())
            break;
        start = i;
        // Each round moves i forward, by the key or by the equals sign, so stray characters cannot
        // stall the loop.
        while (i < s.size() && s[i] != '=' && s[i] != ' ' && s[i] != '\t')
            ++i;
        std::string_view key = s.substr(start, i - start);
        std::string_view value;
        if (i < s.size() && s[i] == '=') {
            ++i;
            if (i < s.size() && s[i] == '"') {
                ++i;
                start = i;
                while (i < s.size() && s[i] != '"')
                    ++i;
                value = s.substr(start, i - start);
                if (i < s.size())
                    ++i;
            } else {
                start = i;
                while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r')
                    ++i;
                value = s.substr(start, i - start);
            }
        }
        // A stray "=5" has an empty key and is dropped; a lone word is kept with an empty value.
        if (!key.empty())
            line.values.emplace_back(key, value);
    }
    return line;
}

// Fonts by resolved path. A font stays while the cache holds it (labels come and go with
// screens); the director's purge lets go of those no label uses.
struct FontCache {
    std::map<std::string, std::shared_ptr<const BMFont>> loaded;
    FailedAssets failed;
    FontCache() {
        Director::getInstance()->addPurgeHook([this] {
            std::erase_if(loaded, [](const auto& kv) { return kv.second.use_count() == 1; });
        });
        // A fresh launch reads its fonts anew; fonts that failed stay remembered, as
        // pictures that failed do.
        registerReset("BMFont cache", [this] { loaded.clear(); });
    }
};

FontCache& fontCache() {
    static FontCache* cache = new FontCache();  // never destroyed, as the texture cache
    return *cache;
}

}  // namespace

std::optional<BMFontData> parseBMFont(std::string_view text, std::string& error) {
    BMFontData font;
    bool sawCommon = false;
    int pages = 0;
    bool declaredGlyphs = false;
    size_t declared = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const Line line = splitLine(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.tag == "common") {
            // A second common line could change the page count under glyphs and page
            // lines already read; no tool writes one, so the file is refused.
            if (sawCommon) {
                error = "a second common line";
                return std::nullopt;
            }
            sawCommon = true;
            font.lineHeight = line.integer("lineHeight");
            font.base = line.integer("base");
            pages = line.integer("pages", 1);
            if (font.lineHeight <= 0 || font.lineHeight > kMaxSize || pages < 1 ||
                pages > kMaxPages) {
                error = "bad common line";
                return std::nullopt;
            }
            // The page size the tool wrote: absent in hand-made files, never 0 or absurd.
            for (const char* key : {"scaleW", "scaleH"}) {
                if (!line.get(key))
                    continue;
                const int v = line.integer(key, -1);
                if (v <= 0 || v > kMaxSize) {
                    error = std::string("bad common line: ") + key + " " + std::string(*line.get(key));
                    return std::nullopt;
                }
            }
            font.pageFiles.assign(static_cast<size_t>(pages), "");
        } else if (line.tag == "page") {
            const int id = line.integer("id", -1);
            auto file = line.get("file");
            if (!sawCommon || id < 0 || id >= pages || !file || file->empty()) {
                error = "bad page line";
                return std::nullopt;
            }
            font.pageFiles[static_cast<size_t>(id)] = std::string(*file);
        } else if (line.tag == "chars") {
            // How many char lines follow. Tools write it in digits, and not always exactly
            // (one off is seen in real files), so only a count that is no number or beyond
            // any font marks the file as damaged; the label finds glyphs that went missing.
            if (auto v = line.get("count")) {
                if (declaredGlyphs || !wholeNumber(*v, declared) || declared > kMaxGlyphs) {
                    error = "bad chars line: count " + std::string(*v);
                    return std::nullopt;
                }
                declaredGlyphs = true;
            }
        } else if (line.tag == "char") {
            if (!sawCommon) {
                error = "char line before the common line";
                return std::nullopt;
            }
            const int id = line.integer("id", -1);
            BMFontGlyph g;
            g.x = line.integer("x");
            g.y = line.integer("y");
            g.width = line.integer("width");
            g.height = line.integer("height");
            g.xoffset = line.integer("xoffset");
            g.yoffset = line.integer("yoffset");
            g.xadvance = line.integer("xadvance");
            g.page = line.integer("page");
            const bool sane = id >= 0 && g.x >= 0 && g.y >= 0 && g.width >= 0 && g.height >= 0 &&
                              g.width <= kMaxSize && g.height <= kMaxSize && g.page >= 0 &&
                              g.page < pages && std::abs(g.xoffset) <= kMaxSize &&
                              std::abs(g.yoffset) <= kMaxSize && std::abs(g.xadvance) <= kMaxSize;
            if (!sane)
                continue;  // one damaged glyph does not spoil the font
            if (font.glyphs.size() >= kMaxGlyphs) {
                error = "too many glyphs";
                return std::nullopt;
            }
            font.glyphs[static_cast<uint32_t>(id)] = g;
        } else if (line.tag == "kerning") {
            const int first = line.integer("first", -1), second = line.integer("second", -1);
            const int amount = line.integer("amount");
            if (first < 0 || second < 0 || std::abs(amount) > kMaxSize)
                continue;
            if (font.kerning.size() >= kMaxGlyphs)
                continue;
            font.kerning[(uint64_t(uint32_t(first)) << 32) | uint32_t(second)] = amount;
        }
    }
    if (!sawCommon) {
        error = "no common line";
        return std::nullopt;
    }
    for (const auto& p : font.pageFiles) {
        if (p.empty()) {
            error = "a page has no file";
            return std::nullopt;
        }
    }
    // Every glyph must name one of the pages; the loader and the labels index the page
    // list with it.
    std::erase_if(font.glyphs, [&](const auto& kv) {
        return kv.second.page < 0 || static_cast<size_t>(kv.second.page) >= font.pageFiles.size();
    });
    return font;
}

std::shared_ptr<const BMFont> BMFont::load(const std::string& file) {
    FontCache& cache = fontCache();
    const std::string full = FileUtils::getInstance().findPath(file);
    if (full.empty()) {
        reportMissingAsset(file, {}, "no such bitmap font");
        return nullptr;
    }
    if (auto it = cache.loaded.find(full); it != cache.loaded.end())
        return it->second;
    if (cache.failed.recall(full, file))
        return nullptr;
    // Every way out below that gives no font is remembered, so the file is read once.
    auto fail = [&](const std::string& why) -> std::shared_ptr<const BMFont> {
        cache.failed.remember(full, why);
        reportMissingAsset(file, {}, why);
        return nullptr;
    };
    auto text = FileUtils::getInstance().readAll(full);
    if (!text)
        return fail("cannot read the file");
    std::string error;
    auto data = parseBMFont(*text, error);
    if (!data)
        return fail("cannot read the bitmap font: " + error);
    auto font = std::make_shared<BMFont>();
    const std::filesystem::path dir = std::filesystem::path(full).parent_path();
    for (const std::string& pageFile : data->pageFiles) {
        // Page names are relative to the .fnt file; a name that climbs out of it or is
        // absolute is refused.
        const std::filesystem::path rel(pageFile);
        bool climbs = rel.is_absolute();
        for (const auto& part : rel)
            if (part == "..")
                climbs = true;
        if (climbs)
            return fail("page \"" + pageFile + "\" is outside the font's folder");
        RefPtr<Image> img = Image::createWithFile((dir / rel).string());
        if (!img || img->isEmpty())
            return fail("page \"" + pageFile + "\" cannot be read");
        bool opaque = true;
        const size_t n = static_cast<size_t>(img->getWidth()) * img->getHeight();
        uint8_t* px = img->getData();
        for (size_t i = 0; i < n && opaque; ++i)
            opaque = px[i * 4 + 3] == 255;
        if (opaque) {
            // Grey-scale page: brightness is coverage of white glyphs.
            for (size_t i = 0; i < n; ++i) {
                uint8_t* p = px + i * 4;
                const uint8_t cov = static_cast<uint8_t>((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8);
                p[0] = p[1] = p[2] = 255;
                p[3] = cov;
            }
        }
        font->pages.emplace_back(Texture::create(*img));
    }
    // Glyphs must name a loaded page and lie on it (sums in 64 bits: x and y are only
    // known to be positive).
    std::erase_if(data->glyphs, [&](const auto& kv) {
        const BMFontGlyph& g = kv.second;
        if (g.page < 0 || static_cast<size_t>(g.page) >= font->pages.size())
            return true;
        const Texture* page = font->pages[static_cast<size_t>(g.page)].get();
        return !page || int64_t(g.x) + g.width > page->getPixelsWide() ||
               int64_t(g.y) + g.height > page->getPixelsHigh();
    });
    if (data->glyphs.empty())
        return fail("no glyph of the font lies on its pages");
    font->data = std::move(*data);
    cache.loaded[full] = font;
    return font;
}

}  // namespace engine
