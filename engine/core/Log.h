#pragma once
// Tagged logging. Lines go to standard error as "<level>/<tag>: message"; tests and hosts
// can install a sink to capture them.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;

void log(LogLevel level, std::string_view tag, std::string_view message);
inline void logDebug(std::string_view tag, std::string_view m) {
    log(LogLevel::Debug, tag, m);
}
inline void logInfo(std::string_view tag, std::string_view m) {
    log(LogLevel::Info, tag, m);
}
inline void logWarn(std::string_view tag, std::string_view m) {
    log(LogLevel::Warn, tag, m);
}
inline void logError(std::string_view tag, std::string_view m) {
    log(LogLevel::Error, tag, m);
}

// Replaces the sink; an empty sink restores the default (standard error). Returns the old one.
LogSink setLogSink(LogSink sink);
// Lines below this level are dropped by the default sink (Info by default; LUMO_LOG=debug).
void setLogLevel(LogLevel level);
LogLevel logLevel();

// Drops every log line while it lives, then puts the previous sink back: for callers that
// report a reader's refusal themselves (the build tools).
class QuietLog {
public:
    QuietLog() : old_(setLogSink([](LogLevel, std::string_view, std::string_view) {})) {}
    ~QuietLog() { setLogSink(std::move(old_)); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    LogSink old_;
};

}  // namespace engine
