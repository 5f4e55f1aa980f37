/*
 * Keeps transformed pictures within a byte budget. lru_ owns the slots; map_ finds them by key and
 * byTexture_ by texture, both through iterators into lru_, so adding or removing a slot must
 * update all three and bytes_. Missed keys are recorded apart from the pictures, and eviction
 * marks a key there when its picture was never found, which makes missedBefore answer false for it
 * while the record lasts.
 */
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
    // The inner cast stops sign extension: an ry of -1 would otherwise widen to 64 one-bits and
    // wipe out rx.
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
    it->second->used = true;
    // splice moves the node without invalidating iterators, so map_ and byTexture_ need no update.
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->entry;
}

void TransformCache::insert(const Key& key, EntryPtr entry) {
    if (!entry)
        return;
    if (auto it = map_.find(key); it != map_.end())
        erase(it->second);
    bytes_ += entry->bytes;
    lru_.push_front(Slot{key, std::move(entry), {}});
    auto& slots = byTexture_[key.texture];
    lru_.front().inTexture = slots.insert(slots.end(), lru_.begin());
    map_[key] = lru_.begin();
    evict();
}

void TransformCache::erase(SlotList::iterator slot) {
    bytes_ -= slot->entry->bytes;
    if (auto t = byTexture_.find(slot->key.texture); t != byTexture_.end()) {
        t->second.erase(slot->inTexture);
        if (t->second.empty())
            byTexture_.erase(t);
    }
    map_.erase(slot->key);
    // Last, because the steps above still read the slot's key and entry.
    lru_.erase(slot);
}

void TransformCache::evict() {
    // The newest entry stays even when it alone exceeds the budget: it is about to be drawn.
    while (bytes_ > budget_ && lru_.size() > 1) {
        const auto oldest = std::prev(lru_.end());
        if (!oldest->used) {
            if (auto it = recent_.find(oldest->key); it != recent_.end())
                it->second.wasted = true;
        }
        erase(oldest);
    }
}

bool TransformCache::missedBefore(const Key& key) {
    Miss& miss = recent_[key];
    // Serials start at 1, so 0 means the record was just created by the lookup above.
    const bool again = miss.serial != 0 && !miss.wasted;
    miss.serial = ++missSerial_;
    recentOrder_.emplace_back(key, missSerial_);
    while (recentOrder_.size() > kRecentMisses) {
        const auto& [k, serial] = recentOrder_.front();
        // A key that missed as serial 1 and again as 5 has two order records; popping the first
        // must leave the newer miss in place, hence the comparison.
        if (auto it = recent_.find(k); it != recent_.end() && it->second.serial == serial)
            recent_.erase(it);
        recentOrder_.pop_front();
    }
    return again;
}

void TransformCache::dropTexture(uint64_t textureId) {
    auto t = byTexture_.find(textureId);
    if (t == byTexture_.end())
        return;
    // The list is taken out whole so that the loop doesn't walk a list it is also shrinking, as
    // calling erase for each slot would.
    TextureSlots slots = std::move(t->second);
    byTexture_.erase(t);
    for (auto slot : slots) {
        bytes_ -= slot->entry->bytes;
        map_.erase(slot->key);
        lru_.erase(slot);
    }
}

void TransformCache::clear() {
    recent_.clear();
    recentOrder_.clear();
    map_.clear();
    byTexture_.clear();
    lru_.clear();
    bytes_ = 0;
}

void TransformCache::setBudget(size_t bytes) {
    budget_ = bytes;
    evict();
}

}  // namespace engine
