/*
 * Queues objects and later gives each entry one release; an object added twice is released twice.
 */
#include "engine/core/AutoreleasePool.h"

#include "engine/core/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> pending;
    // Destructors run below may call add(), which could reallocate the vector being walked.
    pending.swap(objects_);
    for (Ref* r : pending)
        r->release();
}

}  // namespace engine
