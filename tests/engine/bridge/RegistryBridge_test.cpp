// The registry host: methods answer only their own class, name and signature; everything the
// game asked for is recorded in order.

#include "engine/bridge/RegistryBridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/bridge/Bridge.h"
#include "engine/core/Log.h"

namespace {
using engine::RegistryBridge;

// Exercises a host whose methods are callbacks registered under class, name and signature
// together. A call runs the matching callback, if there is one, and is logged either way, so the
// tests can compare what ran with what was asked for. callVoid reports whether a method was found,
// and callString gives its text or nullopt. The last test goes through the process-wide Bridge
// slot and puts the former bridge back at the end.
constexpr const char* kHost = "org/lumo/salon/AppActivity";

TEST(RegistryBridge, CallsAMethodOnlyWithItsOwnSignature) {
    RegistryBridge bridge;
    int banners = 0;
    bridge.addVoid(kHost, "showAdmobJNI", [&] { ++banners; });
    bridge.addString(kHost, "getSDPictures", [] { return std::string("/sdcard/shot.png"); });

    // The rows share one counter, so their order matters: the first raises banners to 1, and 1 in
    // the later rows shows that none of them ran the callback.
    const struct {
        const char* cls;
        const char* method;
        std::string_view signature;
        bool called;
        int banners;
        std::optional<std::string> text;
    } cases[] = {
        {kHost, "showAdmobJNI", engine::kVoidSignature, true, 1, std::nullopt},
        {kHost, "showAdmobJNI", engine::kStringSignature, false, 1, std::nullopt},
        {kHost, "showAdmobJNI", "(I)V", false, 1, std::nullopt},
        {"org/lumo/salon/Other", "showAdmobJNI", engine::kVoidSignature, false, 1, std::nullopt},
        {kHost, "getSDPictures", engine::kStringSignature, true, 1, "/sdcard/shot.png"},
        {kHost, "getSDPictures", engine::kVoidSignature, false, 1, std::nullopt},
        {kHost, "showExit", engine::kVoidSignature, false, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::string(c.signature) + " on " + c.cls);
        const auto result = bridge.call(c.cls, c.method, c.signature);
        EXPECT_EQ(result.called, c.called);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(banners, c.banners);
    }
    // The short form reaches the same callback, which brings the counter from 1 to 2.
    EXPECT_EQ(bridge.callVoid(kHost, "showAdmobJNI"), true);
    EXPECT_EQ(banners, 2);
    EXPECT_EQ(bridge.callString(kHost, "getSDPictures"), "/sdcard/shot.png");
    EXPECT_EQ(bridge.callString(kHost, "noSuchMethod"), std::nullopt);
}

TEST(RegistryBridge, MissingMethodIsSilentButRecorded) {
    std::vector<std::string> lines;
    auto old = engine::setLogSink(
        [&](engine::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    RegistryBridge bridge;
    bridge.addVoid(kHost, "showAdmobJNI", [] {});
    EXPECT_FALSE(bridge.callVoid(kHost, "showChartBoostJNI"));
    EXPECT_TRUE(bridge.callVoid(kHost, "showAdmobJNI"));
    // The same miss is repeated to show that neither the first nor a later one writes a log line.
    EXPECT_FALSE(bridge.callVoid(kHost, "showChartBoostJNI"));
    // The sink writes into the local vector, so it is replaced before that vector is checked and
    // destroyed.
    engine::setLogSink(std::move(old));
    EXPECT_TRUE(lines.empty());

    const auto calls = bridge.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, "showChartBoostJNI");
    EXPECT_FALSE(calls[0].found);
    EXPECT_EQ(calls[1].method, "showAdmobJNI");
    EXPECT_TRUE(calls[1].found);
    EXPECT_EQ(calls[1].signature, "()V");
    // Both misses count as calls. Without a class the count goes by method name alone; with a
    // class, that must match as well.
    EXPECT_EQ(bridge.callCount(kHost, "showChartBoostJNI"), 2u);
    EXPECT_EQ(bridge.callCount("showChartBoostJNI"), 2u);
    EXPECT_EQ(bridge.callCount("org/other/Class", "showChartBoostJNI"), 0u);
    bridge.clearCalls();
    EXPECT_EQ(bridge.callCount("showAdmobJNI"), 0u);
}

TEST(RegistryBridge, MethodsMayCallBackAndBeReplacedOrRemoved) {
    RegistryBridge bridge;
    int closes = 0;
    bridge.addVoid(kHost, "onRewardClosed", [&] { ++closes; });
    // The stand-in for a video ad answers by calling the host again while it runs.
    bridge.addVoid(kHost, "showRewardVideoJNI", [&] { bridge.callVoid(kHost, "onRewardClosed"); });
    // The callback enters the bridge again before the outer call returns. If the bridge held a
    // plain mutex while running callbacks, this would deadlock.
    EXPECT_TRUE(bridge.callVoid(kHost, "showRewardVideoJNI"));
    EXPECT_EQ(closes, 1);

    // Adding under the same key replaces the callback: closes goes from 1 to 11, where running
    // both would give 12.
    bridge.addVoid(kHost, "onRewardClosed", [&] { closes += 10; });
    bridge.callVoid(kHost, "onRewardClosed");
    EXPECT_EQ(closes, 11);
    // Removal takes the full key, signature included; the next call then finds nothing and closes
    // stays at 11.
    bridge.remove(kHost, "onRewardClosed", engine::kVoidSignature);
    EXPECT_FALSE(bridge.callVoid(kHost, "onRewardClosed"));
    EXPECT_EQ(closes, 11);
}

TEST(RegistryBridge, CountsCallsFromManyThreads) {
    RegistryBridge bridge;
    // Atomic because the callback may run on several threads at once; the bridge has to guard its
    // own call log.
    std::atomic<int> runs{0};
    bridge.addVoid(kHost, "savePrintScreen", [&] { ++runs; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                bridge.callVoid(kHost, "savePrintScreen");
        });
    }
    for (auto& t : threads)
        t.join();
    // 4 threads times 250 calls; a lost update in the log would leave the count below 1000. Both
    // totals are read after the joins, when no thread is still calling.
    EXPECT_EQ(runs.load(), 1000);
    EXPECT_EQ(bridge.callCount("savePrintScreen"), 1000u);
}

TEST(Bridge, HasNoHostMethodsUntilOneIsInstalled) {
    // With nothing installed, get() still returns a usable bridge that finds no method.
    auto saved = engine::Bridge::install(nullptr);
    EXPECT_FALSE(engine::Bridge::get().callVoid(kHost, "showAdmobJNI"));
    EXPECT_EQ(engine::Bridge::get().callString(kHost, "getSDPictures"), std::nullopt);

    auto registry = std::make_unique<RegistryBridge>();
    // The slot takes ownership below, so this pointer serves to read the log while the registry
    // stays installed.
    RegistryBridge* raw = registry.get();
    engine::Bridge::install(std::move(registry));
    engine::Bridge::get().callVoid(kHost, "showAdmobJNI");
    // No method was registered here, yet the call is counted.
    EXPECT_EQ(raw->callCount("showAdmobJNI"), 1u);
    engine::Bridge::install(std::move(saved));
}

}  // namespace
