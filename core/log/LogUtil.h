#pragma once

#include "core/log/GString.h"
#include "core/util/EnumName.h"

#include "platform/base/Log.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace m3 {

// Which calls reach the log: Error admits errors, Warning adds warnings, Info adds info lines.
// Exception writes nothing, like None, but counts as logging on for CanShowLog.
enum class E_LogLevel : std::uint8_t {
    None = 0,
    Exception = 1,
    Error = 2,
    Warning = 3,
    Info = 4,
};
std::span<const EnumName<E_LogLevel>> EnumNames(E_LogLevel);

// Severity of a line handed to the log writer: the platform log's own levels.
using LogSeverity = plat::LogLevel;

// Where admitted lines go: the platform's log. Called from any thread; the text is the
// message unchanged (no prefix, time or colour).
using LogWriter = std::function<void(LogSeverity severity, std::string_view text)>;

// LogUtil: the leveled logger everything writes through. The level is one value for the
// process, read without locking from any thread; until it is first set it is Info.
class LogUtil {
public:
    // ---- Level ----
    static E_LogLevel LogLevel();
    static void SetLogLevelQuiet(E_LogLevel level);  // sets the level without the notice line
    // Writes "SetLogLevel,logLevel = <member name>" whatever the old level, then sets it.
    static void SetLogLevel(E_LogLevel level);
    // Exact, case-sensitive names "None" ... "Info"; any other text, and "", choose None.
    static void SetLogLevel(std::string_view name);
    // The configured name with the stored override over it: a stored name that is not empty wins,
    // in every build, but never hides errors the configured level would show (a stored "None",
    // "Exception" or unknown name over "Error" or more gives Error).
    static void SetLogLevel(std::string_view configured, std::string_view stored);
    static E_LogLevel LevelWithOverride(std::string_view configured, std::string_view stored);
    static E_LogLevel LevelFromName(std::string_view name);
    static bool CanShowLog();  // level is not None; test it before building an info text

    // ---- Messages ----
    static void Log(std::string_view message);  // info, at Info only
    template <class... Args>
    static void LogFormat(std::string_view format, const Args&... args);  // formats only at Info
    static void LogWarning(std::string_view message);                     // at Warning and Info
    static void LogError(std::string_view message);                       // at Error, Warning and Info
    static void LogException(std::string_view message);                   // writes nothing, at any level
    static void LogException(const std::exception& exception);            // writes nothing, at any level
    static void LogBreak(std::string_view message);  // Log; there is no authoring pause here
    // Straight to the platform's info log, whatever the level (the few core notices).
    static void LogDirect(std::string_view message);
    static void LogErrorDirect(std::string_view message);  // an error line, whatever the level

    // A bounded one-line excerpt for log lines: at most maxLength characters of the text,
    // control characters shown as '?', and "..." when something was cut.
    static std::string ShortText(std::string_view text, std::size_t maxLength);

    // ---- Set-up ----
    static void SetWriter(LogWriter writer);  // an empty writer restores the default (stderr)
    static void Reset();                      // level Info and the default writer (tests, teardown)

private:
    static void write(LogSeverity severity, std::string_view text);
};

// ---- Implementation ----

template <class... Args>
void LogUtil::LogFormat(std::string_view format, const Args&... args) {
    if (LogLevel() != E_LogLevel::Info) return;
    const std::array<std::string, sizeof...(Args)> texts{GString::ToText(args)...};
    write(LogSeverity::Info, GString::Format(format, texts));
}

}  // namespace m3
