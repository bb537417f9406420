#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <utility>

namespace m3::test {

// A fresh folder under the system's temporary folder, deleted with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "m3-core-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
        // Canonical, so tests compare the paths the code under test resolves.
        path_ = std::filesystem::canonical(pattern);
    }
    // A folder made by another process of the test (a game it started), kept at the end.
    explicit TempFolder(std::filesystem::path existing) : path_(std::move(existing)), owned_(false) {}
    ~TempFolder() {
        std::error_code error;
        if (owned_) std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }

    // Writes a file directly (parents created), for setting up a case.
    void put(const std::string& relative, const std::string& content) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(path_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(path_ / relative); }
    // Names directly in a folder, sorted.
    std::string names(const std::string& relative = "") const {
        std::set<std::string> found;
        for (const auto& entry :
             std::filesystem::directory_iterator(relative.empty() ? path_ : path_ / relative)) {
            found.insert(entry.path().filename().string());
        }
        std::string joined;
        for (const std::string& name : found) joined += (joined.empty() ? "" : " ") + name;
        return joined;
    }

private:
    std::filesystem::path path_;
    bool owned_ = true;
};

}  // namespace m3::test
