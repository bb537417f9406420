#pragma once

// Credentials: the protected store for the few secrets the game keeps (sign-in tokens, the
// log-in phone number, identity numbers). Text values under case-sensitive keys, kept apart
// from the stored settings in a file of their own that only the user can read (mode 0600).
//
// Every change is written at once by atomic replace, so a crash leaves the old or the new file.
// A file that is not a regular file is refused; one that others can read is narrowed to 0600
// before it is read. Without a file the store lives in memory only. Values are never logged.
// Main thread only.

#include "platform/base/Result.h"
#include "platform/storage/Files.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace m3::plat {

class Log;

class Credentials {
public:
    static constexpr std::size_t kMaxFileBytes = 1 << 20;  // larger files are refused unread

    explicit Credentials(Log& log);                     // memory only
    Credentials(Log& log, std::filesystem::path file);  // call load() to read what is there

    // Replaces the contents with the file's. A missing file is an empty store; a damaged or
    // refused one loads nothing, and the error names the file and the fault.
    Result<> load();

    std::optional<std::string> secureGet(std::string_view key) const;  // none when absent
    Result<> secureSet(std::string_view key, std::string_view value);  // keys and values UTF-8
    Result<> secureDelete(std::string_view key);                       // absent: nothing written
    Result<> secureDeleteAll();                                        // empty: nothing written

    const std::filesystem::path& file() const { return file_; }
    void setWriteHook(Files::StepHook hook) { hook_ = std::move(hook); }  // crash tests only

private:
    Result<> write(const std::map<std::string, std::string, std::less<>>& values);

    Log& log_;
    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> values_;
    Files::StepHook hook_;
};

}  // namespace m3::plat
