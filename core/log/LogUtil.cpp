/*
 * Filters log lines by one process-wide level and passes the admitted ones to a replaceable
 * writer, or to stderr when none is set. The ordinary message calls ask admits first, while the
 * Direct ones skip that test; both end in write. Level and writer live in one shared state object:
 * the level is read without a lock, the writer is copied under a mutex. Setting a level by name
 * first resolves the text to a level, then announces it and stores it.
 */
#include "core/log/LogUtil.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

namespace m3 {

namespace {

constexpr EnumName<E_LogLevel> kLevelNames[] = {
    {E_LogLevel::None, "None"},       {E_LogLevel::Exception, "Exception"}, {E_LogLevel::Error, "Error"},
    {E_LogLevel::Warning, "Warning"}, {E_LogLevel::Info, "Info"},
};

// The logger's state. The level is atomic because worker threads read it; the writer is
// swapped under the lock and called outside it, so a slow writer never blocks a swap.
struct LogState {
    std::atomic<E_LogLevel> level{E_LogLevel::Info};
    std::mutex writerMutex;
    std::shared_ptr<const LogWriter> writer;  // null: stderr
};

// A function-local static is built on first use, so logging also works from the initialisers of
// other global objects.
LogState& state() {
    static LogState s;
    return s;
}

// Compares a line's severity with the current level. The switch has no default so that a compiler
// can warn about a level added later; the final return drops lines if the level holds a value
// outside the enumeration.
bool admits(LogSeverity severity) {
    switch (LogUtil::LogLevel()) {
        case E_LogLevel::Info: return true;
        case E_LogLevel::Warning: return severity != LogSeverity::Info;
        case E_LogLevel::Error: return severity == LogSeverity::Error;
        case E_LogLevel::Exception:
        case E_LogLevel::None: return false;
    }
    return false;
}

}  // namespace

std::span<const EnumName<E_LogLevel>> EnumNames(E_LogLevel) {
    return kLevelNames;
}

E_LogLevel LogUtil::LogLevel() {
    // Relaxed order is enough because the level guards no other data; a thread may go on seeing
    // the old level for a moment after a change.
    return state().level.load(std::memory_order_relaxed);
}

void LogUtil::SetLogLevelQuiet(E_LogLevel level) {
    state().level.store(level, std::memory_order_relaxed);
}

void LogUtil::SetLogLevel(E_LogLevel level) {
    // The notice bypasses the filter, so it appears even when the old or the new level is None.
    LogDirect(GString::Concat("SetLogLevel,logLevel = ", NameOf(level)));
    SetLogLevelQuiet(level);
}

void LogUtil::SetLogLevel(std::string_view name) {
    SetLogLevel(LevelFromName(name));
}

void LogUtil::SetLogLevel(std::string_view configured, std::string_view stored) {
    SetLogLevel(LevelWithOverride(configured, stored));
}

// Configured "Warning" with stored "None" gives Error, while configured "None" with stored "Info"
// gives Info: an override can raise the level freely but lower it only so far.
E_LogLevel LogUtil::LevelWithOverride(std::string_view configured, std::string_view stored) {
    const E_LogLevel base = LevelFromName(configured);
    if (stored.empty()) return base;
    const E_LogLevel chosen = LevelFromName(stored);
    // A stored setting may quiet the log down to errors, not below what the build would show.
    if (base >= E_LogLevel::Error && chosen < E_LogLevel::Error) return E_LogLevel::Error;
    return chosen;
}

E_LogLevel LogUtil::LevelFromName(std::string_view name) {
    return EnumFromName<E_LogLevel>(name).value_or(E_LogLevel::None);
}

bool LogUtil::CanShowLog() {
    return LogLevel() != E_LogLevel::None;
}

void LogUtil::Log(std::string_view message) {
    if (admits(LogSeverity::Info)) write(LogSeverity::Info, message);
}

void LogUtil::LogWarning(std::string_view message) {
    if (admits(LogSeverity::Warning)) write(LogSeverity::Warning, message);
}

void LogUtil::LogError(std::string_view message) {
    if (admits(LogSeverity::Error)) write(LogSeverity::Error, message);
}

void LogUtil::LogException(std::string_view) {}

void LogUtil::LogException(const std::exception&) {}

void LogUtil::LogBreak(std::string_view message) {
    Log(message);
}

void LogUtil::LogDirect(std::string_view message) {
    write(LogSeverity::Info, message);
}

void LogUtil::LogErrorDirect(std::string_view message) {
    write(LogSeverity::Error, message);
}

std::string LogUtil::ShortText(std::string_view text, std::size_t maxLength) {
    const bool cut = text.size() > maxLength;
    // The limit counts bytes, not characters, and leaves out the three dots. For "aé", three
    // bytes, with a limit of 2, the byte at index 2 continues the é, so end drops to 1 and the
    // result is "a...".
    std::size_t end = cut ? maxLength : text.size();
    // Never split a UTF-8 sequence: back off to the start of the cut character.
    while (cut && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    std::string result;
    result.reserve(end + 3);
    for (char c : text.substr(0, end)) {
        // Where char is signed, bytes from 0x80 up would compare below 0x20 and turn into '?',
        // breaking UTF-8 text; the unsigned copy prevents that.
        const auto u = static_cast<unsigned char>(c);
        result.push_back(u < 0x20 || u == 0x7f ? '?' : c);
    }
    if (cut) result += "...";
    return result;
}

void LogUtil::SetWriter(LogWriter writer) {
    std::shared_ptr<const LogWriter> next;
    // An empty function leaves next null, which write takes as the sign to use stderr.
    if (writer) next = std::make_shared<const LogWriter>(std::move(writer));
    std::lock_guard<std::mutex> lock(state().writerMutex);
    state().writer = std::move(next);
}

void LogUtil::Reset() {
    SetWriter({});
    SetLogLevelQuiet(E_LogLevel::Info);
}

void LogUtil::write(LogSeverity severity, std::string_view text) {
    // This copy keeps the writer alive through the call even if another thread replaces it
    // meanwhile. As the lock is released first, a writer may itself log or call SetWriter without
    // deadlock.
    std::shared_ptr<const LogWriter> writer;
    {
        std::lock_guard<std::mutex> lock(state().writerMutex);
        writer = state().writer;
    }
    if (writer) {
        (*writer)(severity, text);
        return;
    }
    // A view need not end in a zero byte, so the length goes in as the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace m3
