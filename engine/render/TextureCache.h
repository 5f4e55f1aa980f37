#pragma once
// Textures by resolved file name, so every sprite of one picture shares one texture.
// The director's purge (Director::purgeCachedData) drops the textures nobody else holds.

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of a picture file (resolved through the search paths). Null when it cannot
    // be found or decoded, reported once as a missing asset (engine/core/RequiredAsset.h).
    // A name not found is looked for again on the next call (the file may be made later);
    // a file that failed to decode is remembered and not decoded again until it is removed
    // from the cache (removeTextureForKey with its path, or removeAllTextures).
    Texture* addImage(const std::string& file);
    // Registers a texture made from a picture under a key of the caller's choice.
    Texture* addImage(const Image& image, const std::string& key);
    // Null when the key (resolved path or own key) is not cached.
    [[nodiscard]] Texture* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    // Drops every texture that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    [[nodiscard]] size_t count() const { return textures_.size(); }
    [[nodiscard]] size_t byteSize() const;

private:
    TextureCache();
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_set<std::string> undecodable_;  // resolved paths
};

}  // namespace engine
