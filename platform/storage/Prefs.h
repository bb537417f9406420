#pragma once

// Prefs: stored settings. Text, int and float values under case-sensitive keys; a key keeps the
// type it was last written with (reading it as another type gives that type's default, and hasKey
// stays true). An empty text is present.
//
// Backed by one JSON file (prefs.json in the persistent folder), written in batches: set/delete
// only mark the store dirty, and save() writes it (the frame loop calls it at the end of every
// frame that changed something, at once on pause and quit, and at shutdown). Writes replace the
// file atomically, so a crash leaves the old or the new file. Without a file the store lives in
// memory only.
//
// Keys and texts must be valid UTF-8 (the file is JSON); others are refused with an error log.

#include "platform/base/Result.h"
#include "platform/storage/Files.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace m3::plat {

class Log;

class Prefs {
public:
    explicit Prefs(Log& log);                     // memory only
    Prefs(Log& log, std::filesystem::path file);  // call load() to read what is there

    // Replaces the contents with the file's. A missing file is an empty store. A file that cannot
    // be read or parsed loads nothing (the store keeps what it had); an entry that cannot be read
    // is skipped and the rest load. Either way the error names the file and the first fault, and
    // the next write first keeps the damaged file as backupFile(), with a log line.
    Result<> load();
    std::filesystem::path backupFile() const;  // the file's name + ".damaged"

    bool hasKey(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    int32_t getInt(std::string_view key, int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    void setString(std::string_view key, std::string_view value);
    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void deleteKey(std::string_view key);
    void deleteAll();

    Result<> save();     // writes now if dirty (memory only: just clears the flag)
    void saveIfDirty();  // the frame loop's batch write: failures are logged once per new error
    bool isDirty() const { return dirty_; }
    int writeCount() const { return writes_; }  // files written so far
    const std::filesystem::path& file() const { return file_; }
    void setWriteHook(Files::StepHook hook) { hook_ = std::move(hook); }  // crash tests only

    std::string serialize() const;  // the file's text for the current contents

private:
    using Value = std::variant<std::string, int32_t, float>;

    bool checkText(std::string_view what, std::string_view text) const;
    void put(std::string_view key, Value value);

    Log& log_;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool damaged_ = false;  // the file on disk was damaged and is not yet kept aside
    int writes_ = 0;
    std::string lastError_;
    Files::StepHook hook_;
};

}  // namespace m3::plat
