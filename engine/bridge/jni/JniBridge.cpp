#include "engine/bridge/jni/JniBridge.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "bridge";

// Detaches a thread this bridge attached, when that thread ends.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm)
            vm->DetachCurrentThread();
    }
};

JNIEnv* envFor(JavaVM* vm) {
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK)
        return env;
    if (rc != JNI_EDETACHED)
        return nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        return nullptr;
    }
    thread_local ThreadAttachment attachment;
    attachment.vm = vm;
    return env;
}

void clearPending(JNIEnv* env) {
    if (env->ExceptionCheck())
        env->ExceptionClear();
}

}  // namespace

HostResult JniBridge::call(std::string_view className, std::string_view method,
                           std::string_view signature) {
    HostResult result;
    const bool returnsVoid = signature == kVoidSignature;
    if (!returnsVoid && signature != kStringSignature) {
        logWarn(kTag, "unsupported host method signature \"" + std::string(signature) + "\" for " +
                          std::string(method));
        return result;
    }
    JNIEnv* env = envFor(vm_);
    if (!env)
        return result;

    const std::string cls(className), name(method), sig(signature);
    jclass klass = env->FindClass(cls.c_str());
    if (!klass) {
        clearPending(env);
        return result;
    }
    jmethodID id = env->GetStaticMethodID(klass, name.c_str(), sig.c_str());
    if (!id) {
        clearPending(env);
        env->DeleteLocalRef(klass);
        return result;
    }
    result.called = true;
    if (returnsVoid) {
        env->CallStaticVoidMethod(klass, id);
    } else {
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(klass, id));
        if (text && !env->ExceptionCheck()) {
            if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
                result.text = std::string(chars);
                env->ReleaseStringUTFChars(text, chars);
            }
        }
        if (text)
            env->DeleteLocalRef(text);
    }
    if (env->ExceptionCheck()) {
        // A pending exception would break the next JNI call: clear it, and say so, since a
        // host method that throws is a fault of the host.
        env->ExceptionClear();
        result.text.reset();
        logWarn(kTag, "host method " + cls + "." + name + " threw an exception");
    }
    env->DeleteLocalRef(klass);
    return result;
}

}  // namespace engine
