#pragma once
// Holder of a node singleton: made on first use with an allocation that gives null instead
// of throwing, initialised, and kept (one reference) until destroyInstance. A failed
// allocation or init() leaves it empty.

#include <utility>

#include "engine/core/RefPtr.h"

namespace lumo {

template <class T>
class LayerSingleton {
public:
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
    engine::RefPtr<T> instance_;
};

}  // namespace lumo
