#pragma once
// The compositor's cache of pictures already transformed: a texture (or a rectangle of it)
// scaled, rotated or flipped with bilinear filtering and tinted, ready to be copied with
// pixman's untransformed fast path. Keyed by texture id and version, the rectangle, the
// linear part of the transform in 16.16 fixed point and the tint, so a picture that only
// moves is made once. Least recently used pictures go first once the byte budget is
// exceeded; pictures of a texture that is replaced or destroyed go at once.

#include <pixman.h>

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "engine/core/Color.h"

namespace engine {

class TransformCache {
public:
    struct Key {
        uint64_t texture = 0;
        uint64_t version = 0;
        int32_t rx = 0, ry = 0, rw = 0, rh = 0;  // texture rectangle, pixels
        int32_t a = 0, b = 0, c = 0, d = 0;      // linear part, 16.16
        uint8_t r = 255, g = 255, bl = 255;      // tint
        bool operator==(const Key&) const = default;
    };
    // A transformed picture: the premultiplied pixels, and where texture-rectangle pixel
    // (0, 0) lands relative to its top-left corner (whole pixels).
    struct Entry {
        pixman_image_t* image = nullptr;  // owned
        int originX = 0, originY = 0;
        size_t bytes = 0;
        // The opaque inside of the picture (pixels of image: x, y, w, h), looked for once
        // when the compositor draws it the second time (a picture of an animation's cycle
        // made for one frame is not worth the look).
        mutable unsigned draws = 0;
        mutable bool opaqueKnown = false;
        mutable int opaque[4] = {0, 0, 0, 0};
        // The part of the picture that is not clear (x, y, w, h; w = 0 when all is clear),
        // found when the picture is made: drawing it over or adding it changes nothing
        // outside, so only this part is drawn.
        int visible[4] = {0, 0, 0, 0};
        bool visibleKnown = false;
        ~Entry();
    };
    using EntryPtr = std::shared_ptr<const Entry>;

    // The cache the compositor and render textures share.
    static TransformCache& shared();

    explicit TransformCache(size_t budgetBytes = 64u << 20);
    ~TransformCache();

    // Null when absent. Marks the entry most recently used.
    EntryPtr find(const Key& key);
    void insert(const Key& key, EntryPtr entry);
    // Records a key that missed; true when it already missed recently (within the last
    // few thousand misses), i.e. the same picture is asked for again and is worth keeping.
    // A picture that was kept and pushed out again without ever being asked for (an
    // animation's cycle of pictures too large for the budget) is not kept a second time:
    // making and dropping it every frame costs more than drawing it straight from its
    // texture. One that was used before it went (a screen left and come back to) is.
    bool missedBefore(const Key& key);
    // Drops every picture of this texture (its id), whatever its version; the cost is that
    // of the texture's own pictures, not of the whole cache.
    void dropTexture(uint64_t textureId);
    void clear();

    void setBudget(size_t bytes);
    [[nodiscard]] size_t budget() const { return budget_; }
    [[nodiscard]] size_t bytes() const { return bytes_; }
    [[nodiscard]] size_t size() const { return map_.size(); }
    [[nodiscard]] uint64_t hits() const { return hits_; }
    [[nodiscard]] uint64_t misses() const { return misses_; }

private:
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Slot;
    using SlotList = std::list<Slot>;
    // Each texture's slots, so that dropping one texture's pictures never walks the others.
    using TextureSlots = std::list<SlotList::iterator>;
    struct Slot {
        Key key;
        EntryPtr entry;
        TextureSlots::iterator inTexture;
        bool used = false;  // found at least once after it was inserted
    };
    void erase(SlotList::iterator slot);
    void evict();
    static constexpr size_t kRecentMisses = 4096;

    size_t budget_;
    size_t bytes_ = 0;
    SlotList lru_;  // front = most recent
    std::unordered_map<Key, SlotList::iterator, KeyHash> map_;
    std::unordered_map<uint64_t, TextureSlots> byTexture_;
    struct Miss {
        uint64_t serial = 0;
        bool wasted = false;  // kept after a miss and pushed out unused
    };
    std::unordered_map<Key, Miss, KeyHash> recent_;    // key -> its latest miss
    std::list<std::pair<Key, uint64_t>> recentOrder_;  // (key, miss serial), oldest first
    uint64_t missSerial_ = 0;
    uint64_t hits_ = 0, misses_ = 0;
};

}  // namespace engine
