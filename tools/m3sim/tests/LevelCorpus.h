#pragma once

// The bundled level corpus for the m3sim tests, and how to recognise a run that stops for a
// reason the engine does not cover yet.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace m3sim::tests {

// The file names of assets/levels/*.json, sorted.
inline std::vector<std::string> corpusLevels() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(M3_SOURCE_DIR) / "assets/levels")) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string levelPath(const std::string& name) {
    return (std::filesystem::path(M3_SOURCE_DIR) / "assets/levels" / name).string();
}

}  // namespace m3sim::tests
