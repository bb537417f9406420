#pragma once

#include <cstdint>
#include <string>

namespace m3 {
class MatchDataPool;
}

namespace m3sim {

// LevelReport: the text `m3sim check` prints for a loaded level: the board, one line per row
// (top row first, one token per cell), the elements by kind with counts, the missions, the
// limits and the star scores.
class LevelReport {
public:
    // The token grammar of the board lines, for the usage text.
    static const char* const kTokenHelp;

    // pool is the level as loaded and started, its first board built: a piece on a cell the file
    // leaves to the first board shows as ".", the cell's piece being a draw of that board.
    static std::string render(const std::string& levelName, const m3::MatchDataPool& pool,
                              std::int32_t dataVersion);

    // The token of one cell (see kTokenHelp); preset tells whether the file sets its piece.
    static std::string cellToken(const m3::MatchDataPool& pool, std::int32_t column, std::int32_t row,
                                 bool preset);
};

}  // namespace m3sim
