// The JNI bridge against a real Java VM started in this test process, calling static
// methods of the JDK's own classes.

#include "engine/bridge/jni/JniBridge.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

// A process can start one Java VM and it is never destroyed, so what the VM allocates is
// still held at exit; that is not a leak of ours (matters under the sanitizer preset).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\n";
}

namespace {

JavaVM* startVm() {
    static JavaVM* vm = [] {
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        std::vector<JavaVMOption> options(1);
        // The VM leaves the process's signals alone.
        options[0].optionString = const_cast<char*>("-Xrs");
#ifdef LUMO_TEST_CLASS_PATH
        static std::string classPath = std::string("-Djava.class.path=") + LUMO_TEST_CLASS_PATH;
        options.push_back({classPath.data(), nullptr});
#endif
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        args.ignoreUnrecognized = JNI_FALSE;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            return static_cast<JavaVM*>(nullptr);
        }
        return created;
    }();
    return vm;
}

class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        vm_ = startVm();
        if (!vm_)
            GTEST_SKIP() << "no Java VM could be started";
        vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6);
        oldSink_ = engine::setLogSink([this](engine::LogLevel, std::string_view,
                                             std::string_view m) { lines_.emplace_back(m); });
    }
    void TearDown() override {
        if (vm_)
            engine::setLogSink(std::move(oldSink_));
    }
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    std::vector<std::string> lines_;
    engine::LogSink oldSink_;
};

TEST_F(JniBridgeTest, CallsStaticMethodsByNameAndSignature) {
    engine::JniBridge bridge(vm_);
    EXPECT_EQ(bridge.callString("java/lang/System", "lineSeparator"), "\n");
    EXPECT_TRUE(bridge.callVoid("java/lang/System", "gc"));
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_TRUE(lines_.empty());
}

TEST_F(JniBridgeTest, MissingClassOrMethodIsSilentAndLeavesNoException) {
    engine::JniBridge bridge(vm_);
    const struct {
        const char* cls;
        const char* method;
        std::string_view signature;
    } cases[] = {
        {"org/lumo/salon/NoSuchHelper", "showAdmobJNI", engine::kVoidSignature},
        {"java/lang/System", "showAdmobJNI", engine::kVoidSignature},
        // The method exists, with another signature.
        {"java/lang/System", "lineSeparator", engine::kVoidSignature},
        {"java/lang/System", "gc", engine::kStringSignature},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.method);
        const auto result = bridge.call(c.cls, c.method, c.signature);
        EXPECT_FALSE(result.called);
        EXPECT_FALSE(result.text.has_value());
        EXPECT_FALSE(env_->ExceptionCheck());
    }
    EXPECT_TRUE(lines_.empty());
    // The VM is still usable after all those lookups.
    EXPECT_EQ(bridge.callString("java/lang/System", "lineSeparator"), "\n");
}

TEST_F(JniBridgeTest, ThreadsTheVmDoesNotKnowAreAttached) {
    engine::JniBridge bridge(vm_);
    std::optional<std::string> text;
    std::thread other([&] { text = bridge.callString("java/lang/System", "lineSeparator"); });
    other.join();
    EXPECT_EQ(text, "\n");
}

#ifdef LUMO_TEST_CLASS_PATH
constexpr const char* kHelper = "org/lumo/test/HostHelper";

TEST_F(JniBridgeTest, CallsAHostHelperClass) {
    engine::JniBridge bridge(vm_);
    const auto before = bridge.callString(kHelper, "name");
    // Standard UTF-8, also for the crown beyond the BMP.
    EXPECT_EQ(before, "Lumo K\u00f6nigin \u2728 \U0001F451");
    EXPECT_TRUE(bridge.callVoid(kHelper, "ping"));
    EXPECT_TRUE(bridge.callVoid(kHelper, "ping"));

    jclass helper = env_->FindClass(kHelper);
    ASSERT_NE(helper, nullptr);
    jfieldID pings = env_->GetStaticFieldID(helper, "pings", "I");
    EXPECT_EQ(env_->GetStaticIntField(helper, pings), 2);
    env_->DeleteLocalRef(helper);
    // Only no-argument methods returning void or a text are supported.
    EXPECT_FALSE(bridge.call(kHelper, "pingCount", "()I").called);
    EXPECT_EQ(lines_.size(), 1u);
}

TEST_F(JniBridgeTest, NullTextAndThrowingMethodsGiveNoTextAndLeaveNoException) {
    engine::JniBridge bridge(vm_);
    const auto null = bridge.call(kHelper, "nothing", engine::kStringSignature);
    EXPECT_TRUE(null.called);
    EXPECT_FALSE(null.text.has_value());
    EXPECT_TRUE(lines_.empty());

    const auto text = bridge.call(kHelper, "failingText", engine::kStringSignature);
    EXPECT_TRUE(text.called);
    EXPECT_FALSE(text.text.has_value());
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_TRUE(bridge.call(kHelper, "failing", engine::kVoidSignature).called);
    EXPECT_FALSE(env_->ExceptionCheck());
    // A host that throws is worth a line each time; a missing method is not.
    EXPECT_EQ(lines_.size(), 2u);
}
#endif

}  // namespace
