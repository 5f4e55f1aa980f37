#pragma once
// Holder of a node singleton: made on first use with an allocation that gives null instead
// of throwing, initialised, and kept (one reference) until destroyInstance or a start over
// (engine::resetProcessState, with which the holder registers under its name once the layer
// is made). A failed allocation or init() leaves it empty.

#include <string_view>
#include <utility>

#include "engine/core/ProcessState.h"
#include "engine/core/RefPtr.h"

namespace lumo {

template <class T>
class LayerSingleton {
public:
    // `name` must outlive the holder (a literal).
    explicit LayerSingleton(std::string_view name) : name_(name) {}
    LayerSingleton(const LayerSingleton&) = delete;
    LayerSingleton& operator=(const LayerSingleton&) = delete;

    template <class Make>
    T* get(Make&& make) {
        if (!instance_) {
            T* obj = std::forward<Make>(make)();
            if (!obj)
                return nullptr;
            if (!obj->init()) {
                obj->release();
                return nullptr;
            }
            instance_ = obj;  // the holder's reference
            obj->release();   // the creator's
            engine::registerReset(name_, [this] { reset(); });
        }
        return instance_.get();
    }
    [[nodiscard]] T* peek() const { return instance_.get(); }
    void reset() {
        if (instance_ && instance_->getParent())
            instance_->removeFromParent();
        instance_.reset();
    }

private:
    std::string_view name_;
    engine::RefPtr<T> instance_;
};

}  // namespace lumo
