#pragma once

// The bundled level corpus for the m3sim tests, and how to recognise a run that stops for a
// reason the engine does not cover yet.

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace m3sim::tests {

// The file names of assets/levels/*.json, sorted.
inline std::vector<std::string> corpusLevels() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(M3_SOURCE_DIR) / "assets/levels")) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string levelPath(const std::string& name) {
    return (std::filesystem::path(M3_SOURCE_DIR) / "assets/levels" / name).string();
}

// Whether the trace holds a swap of two colour bombs (effect 5 on both pieces). Until special
// pieces go off, such a swap keeps the global swap lock for good and the level cannot end.
inline bool stalledOnColourBombPair(const std::string& trace) {
    static const std::regex pair(R"( Msg_SwapPieces a=#\d+\(-?\d+,-?\d+\)t\d+/e5 b=#\d+\(-?\d+,-?\d+\)t\d+/e5 .* back=0)");
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, pair)) return true;
    }
    return false;
}

}  // namespace m3sim::tests
