#pragma once
// The pool of pending releases, drained once per frame by the Director (and by tests).

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void add(Ref* object);
    // Releases every queued object once; objects queued while draining wait for the next.
    void drain();
    [[nodiscard]] size_t size() const { return objects_.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

}  // namespace engine
