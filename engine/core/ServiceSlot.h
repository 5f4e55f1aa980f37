#pragma once
// One process-wide service behind an interface (audio, settings store, host bridge): a
// fallback until a host installs the real backend. Never empty.
//
//     class Audio : public ServiceSlot<AudioBackend, SilentAudio> {};
//     Audio::install(makeSdlMixerAudio());  Audio::get().playEffect(...);

#include <memory>

namespace engine {

template <class Interface, class Fallback>
class ServiceSlot {
public:
    // The installed service; never null.
    static Interface& get() { return *slot(); }
    // Replaces the service and returns the previous one (null installs a fresh fallback).
    // Install before any other thread calls get().
    static std::unique_ptr<Interface> install(std::unique_ptr<Interface> service) {
        if (!service)
            service = std::make_unique<Fallback>();
        std::unique_ptr<Interface> old = std::move(slot());
        slot() = std::move(service);
        return old;
    }

private:
    static std::unique_ptr<Interface>& slot() {
        static std::unique_ptr<Interface> service = std::make_unique<Fallback>();
        return service;
    }
};

}  // namespace engine
