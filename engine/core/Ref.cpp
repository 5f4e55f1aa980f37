/*
 * Keeps a count per object and one of all live objects; the last release deletes the object, so it
 * must come from new.
 */
#include "engine/core/Ref.h"

#include <cassert>

#include "engine/core/AutoreleasePool.h"

namespace engine {

std::atomic<int64_t> Ref::live_{0};

Ref::Ref() {
    // Relaxed is enough: the counter orders no other data.
    live_.fetch_add(1, std::memory_order_relaxed);
}

Ref::~Ref() {
    live_.fetch_sub(1, std::memory_order_relaxed);
}

void Ref::retain() {
    assert(refCount_ > 0);
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0)
        delete this;
}

Ref* Ref::autorelease() {
    // The count stays unchanged; the pool's later release uses up the caller's reference.
    AutoreleasePool::getInstance().add(this);
    return this;
}

int64_t Ref::liveCount() {
    return live_.load(std::memory_order_relaxed);
}

}  // namespace engine
