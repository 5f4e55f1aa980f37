#pragma once
// Calls from the game into its host: static methods without arguments on a named host class,
// found by name and JNI signature. The game only uses two signatures, "()V" (no result) and
// "()Ljava/lang/String;" (a text). A class or method that does not exist is skipped: the
// call reports it was not made, and nothing is logged.
//
// Class names are in JNI form, with slashes: "org/lumo/salon/AppActivity".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kVoidSignature = "()V";
inline constexpr std::string_view kStringSignature = "()Ljava/lang/String;";

struct HostResult {
    // The method exists and was called.
    bool called = false;
    // For a method returning a text: what it returned; nullopt for a null string, a void
    // method, or a call that was not made.
    std::optional<std::string> text;
};

class HostBridge {
public:
    virtual ~HostBridge() = default;

    // May be called from any thread; the backends are safe for it.
    virtual HostResult call(std::string_view className, std::string_view method,
                            std::string_view signature) = 0;

    // "()V"; true when the method existed and was called.
    bool callVoid(std::string_view className, std::string_view method) {
        return call(className, method, kVoidSignature).called;
    }
    // "()Ljava/lang/String;"; nullopt when there is no such method or it returned null.
    std::optional<std::string> callString(std::string_view className, std::string_view method) {
        return call(className, method, kStringSignature).text;
    }
};

// A host that has no methods: every call is skipped. The bridge in use until a host installs
// another.
class NullBridge : public HostBridge {
public:
    HostResult call(std::string_view, std::string_view, std::string_view) override { return {}; }
};

}  // namespace engine
