#pragma once

// Log: the platform's log sink. Thread-safe; a test turns capture on and reads the lines back
// instead of scraping standard error.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

enum class LogLevel : uint8_t { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    explicit Log(bool echo = true, bool capture = false) : echo_(echo), capture_(capture) {}

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);  // any thread

    void setEcho(bool echo);        // print to standard error (on by default)
    void setCapture(bool capture);  // keep lines for lines() (off by default: a game runs for hours)

    std::vector<LogLine> lines() const;
    std::size_t count(LogLevel level) const;
    bool contains(std::string_view fragment) const;  // any captured line holds the fragment
    void clear();

private:
    mutable std::mutex mutex_;
    bool echo_;
    bool capture_;
    std::vector<LogLine> lines_;
};

}  // namespace m3::plat
