/*
 * Replaces the log writer with one that stores each line and its severity under a mutex, since
 * lines can arrive from worker threads, and lets tests query what was stored.
 */
#pragma once

#include "core/log/LogUtil.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace m3::test {

// Captures what reaches the log writer for the life of the object, then restores the logger.
class LogCapture {
public:
    struct Line {
        LogSeverity severity;
        std::string text;
    };

    LogCapture() {
        // Reset comes before SetWriter, because a Reset afterwards would take the new writer away
        // again, which is what the destructor relies on.
        LogUtil::Reset();
        LogUtil::SetWriter([this](LogSeverity severity, std::string_view text) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back({severity, std::string(text)});
        });
    }
    ~LogCapture() { LogUtil::Reset(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    std::vector<std::string> texts(LogSeverity severity) const {
        std::vector<std::string> out;
        // Loops over the copy that lines() returns. That call takes the lock itself, so holding
        // mutex_ here too would lock a std::mutex twice on one thread.
        for (const Line& line : lines()) {
            if (line.severity == severity) out.push_back(line.text);
        }
        return out;
    }
    bool contains(std::string_view part) const {
        for (const Line& line : lines()) {
            if (line.text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace m3::test
