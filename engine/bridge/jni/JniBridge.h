#pragma once
// Host calls into a running Java VM through JNI: find the class, find the static method by
// name and signature, call it, release the local references. A missing class or method
// leaves a pending Java exception, which is cleared without a log line; an exception thrown
// by the method itself is cleared and logged. Supported signatures take no arguments and
// return void or java.lang.String.
//
// Any thread may call: a thread the VM does not know is attached on its first call and
// detached when it ends. Classes are looked up with FindClass, which on a thread attached
// here only sees the system class loader; the game calls from the thread the VM runs it on.
//
// Only the JVM host includes this header (it brings in jni.h); the game sees HostBridge.

#include <jni.h>

#include <string_view>

#include "engine/bridge/HostBridge.h"

namespace engine {

class JniBridge : public HostBridge {
public:
    // The VM is not owned; it must outlive the bridge.
    explicit JniBridge(JavaVM* vm) : vm_(vm) {}

    HostResult call(std::string_view className, std::string_view method,
                    std::string_view signature) override;

    [[nodiscard]] JavaVM* vm() const { return vm_; }

private:
    JavaVM* vm_;
};

}  // namespace engine
