#pragma once

// ZipWriter: writes a zip archive that any zip tool opens: the entries in the order added,
// deflated, every time stamp the same, so the same entries give the same bytes. The file appears
// whole under its name (libzip writes a temporary file and renames it).

#include "platform/base/Result.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace m3::plat {

class ZipWriter {
public:
    void add(std::string name, std::string bytes) {
        entries_.emplace_back(std::move(name), std::move(bytes));
    }
    // Stored as they are, not deflated (already packed data, or a test's hand-made archive).
    void addStored(std::string name, std::string bytes);
    Result<> write(const std::filesystem::path& file) const;

private:
    struct Entry {
        Entry(std::string n, std::string b, bool s = false)
            : name(std::move(n)), bytes(std::move(b)), stored(s) {}
        std::string name;
        std::string bytes;
        bool stored = false;
    };
    std::vector<Entry> entries_;
};

}  // namespace m3::plat
