#pragma once

// The bundled level corpus for the m3sim tests, and how a level says it is meant to be lost.

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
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

// A level meant to be lost says so in its name: "..._lost.json".
inline bool isMeantToBeLost(const std::string& name) {
    const std::string stem = std::filesystem::path(name).stem().string();
    constexpr std::string_view kMark = "_lost";
    return stem.size() >= kMark.size() && stem.compare(stem.size() - kMark.size(), kMark.size(), kMark) == 0;
}

inline std::string levelPath(const std::string& name) {
    return (std::filesystem::path(M3_SOURCE_DIR) / "assets/levels" / name).string();
}

}  // namespace m3sim::tests
