/*
 * Hands each line to the installed sink, or else filters it by level and writes it to standard
 * error. One mutex guards both the sink and the level. All three are function-local statics, made
 * on first use, so other files can log during their own static initialization.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

LogSink& sinkSlot() {
    static LogSink sink;
    return sink;
}

// Runs once, when the level is first needed. The match is exact and case-sensitive; an unset or
// unknown value means Info.
LogLevel initialLevel() {
    const char* env = std::getenv("LUMO_LOG");
    if (env && std::strcmp(env, "debug") == 0)
        return LogLevel::Debug;
    if (env && std::strcmp(env, "warn") == 0)
        return LogLevel::Warn;
    if (env && std::strcmp(env, "error") == 0)
        return LogLevel::Error;
    return LogLevel::Info;
}

LogLevel& levelSlot() {
    static LogLevel level = initialLevel();
    return level;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warn:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

}  // namespace

void log(LogLevel level, std::string_view tag, std::string_view message) {
    std::lock_guard<std::mutex> lock(logMutex());
    // A sink gets every line, whatever the level. It runs with the lock held, so calls to it never
    // overlap, and it must not call the functions below or log(): the mutex is not recursive.
    if (sinkSlot()) {
        sinkSlot()(level, tag, message);
        return;
    }
    if (level < levelSlot())
        return;
    // Explicit precisions are needed because a string_view may lack a terminating null.
    std::fprintf(stderr, "%s/%.*s: %.*s\n", levelName(level), static_cast<int>(tag.size()),
                 tag.data(), static_cast<int>(message.size()), message.data());
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink old = std::move(sinkSlot());
    sinkSlot() = std::move(sink);
    return old;
}

void setLogLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(logMutex());
    levelSlot() = level;
}

LogLevel logLevel() {
    std::lock_guard<std::mutex> lock(logMutex());
    return levelSlot();
}

}  // namespace engine
