/*
 * Calls static Java methods that take no arguments, on whatever thread the caller is using. The
 * signature is checked first, then the thread's JNIEnv is obtained, the class and method are
 * looked up, and only then is the method invoked; a failure at any of these steps returns the
 * result without setting its called flag. A returned string is rebuilt from UTF-16 before its
 * local reference is dropped. Pending exceptions are cleared on the way out, because most JNI
 * functions may not be called while one is pending.
 */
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

// A JNIEnv is valid only on its own thread, so it is fetched for each call and not stored. Null
// means no VM, a failed attach, or a GetEnv error other than "detached".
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
    // Constructed only on a thread attached just above, so a thread the VM already knew is not
    // detached by this destructor. Later calls on this thread return early, at JNI_OK.
    thread_local ThreadAttachment attachment;
    attachment.vm = vm;
    return env;
}

// Java strings as standard UTF-8. GetStringUTFChars gives "modified" UTF-8, which writes
// characters beyond the BMP (and U+0000) differently, so a path holding them would not
// name the file the host meant.
std::string toUtf8(JNIEnv* env, jstring text) {
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units)
        return {};
    std::string out;
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        char32_t c = units[i];
        if (c >= 0xd800 && c < 0xdc00 && i + 1 < length && units[i + 1] >= 0xdc00 &&
            units[i + 1] < 0xe000) {
            // Joins a surrogate pair: d83d de00 gives 0x10000 + (0x3d << 10) + 0x200 = 0x1f600.
            // The extra increment then skips the low half.
            c = 0x10000 + ((c - 0xd800) << 10) + (units[i + 1] - 0xdc00);
            ++i;
        } else if (c >= 0xd800 && c < 0xe000) {
            c = 0xfffd;  // a lone surrogate
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xe0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            // Four bytes, six payload bits in each of the last three: 0x1f600 becomes f0 9f 98 80.
            out.push_back(static_cast<char>(0xf0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    env->ReleaseStringChars(text, units);
    return out;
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

    // JNI takes null-terminated C strings, which a string_view does not promise, hence the copies.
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
    // Set before the invocation, so a method that throws still counts as called, but with no text.
    result.called = true;
    if (returnsVoid) {
        env->CallStaticVoidMethod(klass, id);
    } else {
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(klass, id));
        // The string may not be read while an exception is pending. A null return skips the
        // conversion too, which keeps it distinct from an empty string.
        if (text && !env->ExceptionCheck())
            result.text = toUtf8(env, text);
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
    // On a natively attached thread no return to Java frees local references, so they would pile
    // up until it detaches.
    env->DeleteLocalRef(klass);
    return result;
}

}  // namespace engine
