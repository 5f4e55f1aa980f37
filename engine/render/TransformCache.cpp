#include "engine/render/TransformCache.h"

namespace engine {

TransformCache::Entry::~Entry() {
    if (image)
        pixman_image_unref(image);
}

TransformCache& TransformCache::shared() {
    static TransformCache* cache =
        new TransformCache();  // never destroyed: textures outlive statics
    return *cache;
}

TransformCache::TransformCache(size_t budgetBytes) : budget_(budgetBytes) {}

TransformCache::~TransformCache() = default;

size_t TransformCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(k.texture);
    mix(k.version);
    mix((uint64_t(uint32_t(k.rx)) << 32) | uint32_t(k.ry));
    mix((uint64_t(uint32_t(k.rw)) << 32) | uint32_t(k.rh));
    mix((uint64_t(uint32_t(k.a)) << 32) | uint32_t(k.b));
    mix((uint64_t(uint32_t(k.c)) << 32) | uint32_t(k.d));
    mix((uint64_t(k.r) << 16) | (uint64_t(k.g) << 8) | k.bl);
    return static_cast<size_t>(h);
}

TransformCache::EntryPtr TransformCache::find(const Key& key) {
    auto it = map_.find(key);
    if (it == map_.end()) {
        ++misses_;
        return nullptr;
    }
    ++hits_;
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->entry;
}

void TransformCache::insert(const Key& key, EntryPtr entry) {
    if (!entry)
        return;
    if (auto it = map_.find(key); it != map_.end()) {
        bytes_ -= it->second->entry->bytes;
        lru_.erase(it->second);
        map_.erase(it);
    }
    bytes_ += entry->bytes;
    lru_.push_front(Slot{key, std::move(entry)});
    map_[key] = lru_.begin();
    evict();
}

void TransformCache::evict() {
    // The newest entry stays even when it alone exceeds the budget: it is about to be drawn.
    while (bytes_ > budget_ && lru_.size() > 1) {
        const Slot& last = lru_.back();
        bytes_ -= last.entry->bytes;
        map_.erase(last.key);
        lru_.pop_back();
    }
}

bool TransformCache::missedBefore(const Key& key) {
    if (recent_.count(key))
        return true;
    recent_[key] = ++missSerial_;
    recentOrder_.emplace_back(key, missSerial_);
    while (recentOrder_.size() > kRecentMisses) {
        const auto& [k, serial] = recentOrder_.front();
        if (auto it = recent_.find(k); it != recent_.end() && it->second == serial)
            recent_.erase(it);
        recentOrder_.pop_front();
    }
    return false;
}

void TransformCache::dropTexture(uint64_t textureId) {
    for (auto it = lru_.begin(); it != lru_.end();) {
        if (it->key.texture == textureId) {
            bytes_ -= it->entry->bytes;
            map_.erase(it->key);
            it = lru_.erase(it);
        } else {
            ++it;
        }
    }
}

void TransformCache::clear() {
    recent_.clear();
    recentOrder_.clear();
    map_.clear();
    lru_.clear();
    bytes_ = 0;
}

void TransformCache::setBudget(size_t bytes) {
    budget_ = bytes;
    evict();
}

}  // namespace engine
