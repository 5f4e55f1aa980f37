#pragma once
// Intrusive reference counting. A new object starts with one reference held by its
// creator; `create()`-style factories hand it to the autorelease pool, so an object nobody
// retains before the end of the frame is destroyed when the pool drains.

#include <atomic>
#include <cstdint>
#include <new>
#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Destroys the object when the count reaches zero.
    void release();
    // Queues one release for the next drain of the autorelease pool.
    Ref* autorelease();
    [[nodiscard]] uint32_t referenceCount() const { return refCount_; }

    // Number of live Ref objects in the process: tests compare it before and after.
    static int64_t liveCount();

protected:
    Ref();
    virtual ~Ref();

private:
    uint32_t refCount_ = 1;
    static std::atomic<int64_t> live_;
};

// Finishes a `create()`: runs the new object's `bool init()` and autoreleases it; null when
// the allocation (new (std::nothrow)) or init() failed, the half-built object destroyed.
// Used inside static create() functions, which may reach protected constructors:
//     return finishCreate(new (std::nothrow) MoveTo(d, to));
template <class T>
T* finishCreate(T* obj) {
    if (!obj)
        return nullptr;
    if (!obj->init()) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

// Allocates T with public constructor arguments, then as finishCreate.
template <class T, class... Args>
T* makeRef(Args&&... args) {
    return finishCreate(new (std::nothrow) T(std::forward<Args>(args)...));
}

}  // namespace engine
