/*
 * Turns picture names into shared textures: a name is resolved to a path, which is looked up among
 * the cached textures, then among the files that failed to decode, and only then is the file read.
 * Pictures already in memory go into the same map under the caller's key. The map's RefPtr holds
 * one reference to each texture, while callers get a plain pointer and must take their own
 * reference to keep the texture past a purge.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/FileUtils.h"
#include "engine/core/RequiredAsset.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();  // never destroyed: textures outlive statics
    return *cache;
}

TextureCache::TextureCache() {
    // The hook's id is not kept and `this` is captured bare, which relies on the cache living as
    // long as the process.
    Director::getInstance()->addPurgeHook([this] { removeUnusedTextures(); });
}

Texture* TextureCache::addImage(const std::string& file) {
    if (file.empty())
        return nullptr;
    const std::string full = FileUtils::getInstance().findPath(file);
    if (full.empty()) {
        std::string tried;
        for (const auto& c : FileUtils::getInstance().candidates(file))
            tried += " " + c;
        reportMissingAsset(file, {}, "no such picture; tried" + tried);
        return nullptr;
    }
    if (auto it = textures_.find(full); it != textures_.end())
        return it->second.get();
    if (undecodable_.count(full))
        return nullptr;
    RefPtr<Image> img = Image::createWithFile(full);
    if (!img || img->isEmpty()) {
        // The decoder has said why; every later use of the name gets null at once.
        undecodable_.insert(full);
        reportMissingAsset(file, {}, "cannot decode the picture");
        return nullptr;
    }
    Texture* tex = Texture::create(*img);
    if (!tex) {
        reportMissingAsset(file, {}, "cannot make a texture of it");
        return nullptr;
    }
    tex->setPath(full);
    textures_[full] = tex;
    return tex;
}

Texture* TextureCache::addImage(const Image& image, const std::string& key) {
    // The first picture under a key wins: with the key taken, `image` is ignored. Remove the key
    // first to replace it.
    if (auto it = textures_.find(key); it != textures_.end())
        return it->second.get();
    Texture* tex = Texture::create(image);
    if (!tex)
        return nullptr;
    textures_[key] = tex;
    return tex;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    if (auto it = textures_.find(key); it != textures_.end())
        return it->second.get();
    const std::string full = FileUtils::getInstance().findPath(key);
    if (auto it = textures_.find(full); it != textures_.end())
        return it->second.get();
    return nullptr;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    undecodable_.erase(key);
    // The name is resolved only when nothing was cached under the exact key, so a caller's own key
    // takes precedence over a file.
    if (textures_.erase(key) == 0) {
        const std::string full = FileUtils::getInstance().findPath(key);
        textures_.erase(full);
        undecodable_.erase(full);
    }
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the map's own reference.
    std::erase_if(textures_, [](const auto& kv) { return kv.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    undecodable_.clear();
}

size_t TextureCache::byteSize() const {
    size_t n = 0;
    for (const auto& [k, t] : textures_)
        n += t->byteSize();
    return n;
}

}  // namespace engine
