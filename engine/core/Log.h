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

}  // namespace engine
