/*
 * Messages all pass through write(), where two flags decide separately whether a line is printed
 * and whether it is kept. The queries read only kept lines, and one mutex guards both flags and
 * the list.
 */
#include "platform/base/Log.h"

#include <cstdio>

namespace m3::plat {

namespace {
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    // A string_view need not end in a null, so its size is passed as the precision.
    if (echo_)
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
    if (capture_) lines_.push_back({level, std::string(text)});
}

void Log::setEcho(bool echo) {
    std::lock_guard lock(mutex_);
    echo_ = echo;
}

void Log::setCapture(bool capture) {
    // Turning capture off keeps the lines already held; clear() drops them.
    std::lock_guard lock(mutex_);
    capture_ = capture;
}

std::vector<LogLine> Log::lines() const {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so callers can walk it while other threads write.
    return lines_;
}

std::size_t Log::count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const LogLine& line : lines_) n += line.level == level ? 1 : 0;
    return n;
}

bool Log::contains(std::string_view fragment) const {
    // An empty fragment matches as soon as one line is held.
    std::lock_guard lock(mutex_);
    for (const LogLine& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace m3::plat
