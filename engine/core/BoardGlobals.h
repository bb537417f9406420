#pragma once

#include "engine/core/BoardRevision.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace m3 {

// The largest board side a board model takes; the configuration's blast offsets are bounded by it.
inline constexpr std::int32_t kMaxBoardSide = 64;

// BoardGlobals: the board model's class-wide fields. Exactly one board is in play at a time, so
// its size and bounds are read engine-wide; the two random stream states belong here too and
// run on from level to level (only the seed operations set them). One instance lives in each
// engine context; a staging board model keeps its own copy of the size and bound fields until
// its level is committed (see MatchDataPool).
struct BoardGlobals {
    std::int32_t TotalNumColumns = 0;  // board width in cells (a board model's constructor sets 9)
    std::int32_t TotalNumRows = 0;     // board height in cells (a board model's constructor sets 9)
    std::int32_t S_StartColumn = 0;    // first valid column
    std::int32_t S_EndColumn = 0;      // last valid column
    std::int32_t S_StartRow = 0;       // first valid row
    std::int32_t S_EndRow = 0;         // last valid row
    std::int32_t MZ_StartColumn = 0;   // match zone: the part of the board in play
    std::int32_t MZ_EndColumn = 0;
    std::int32_t MZ_StartRow = 0;
    std::int32_t MZ_EndRow = 0;
    std::int32_t S_TotalColor = 0;  // colours the level enables, counted by the level loader

    std::uint64_t random_next = 1102448343;  // board stream state
    std::uint64_t random_next_ai = 2233435;  // auto-play stream state
    bool fixedSeed = false;                  // the directional drop model starts at move line 0

    // Copies the size, bound and colour-count fields (not the stream states or fixedSeed).
    void copyGeometryFrom(const BoardGlobals& other) {
        TotalNumColumns = other.TotalNumColumns;
        TotalNumRows = other.TotalNumRows;
        S_StartColumn = other.S_StartColumn;
        S_EndColumn = other.S_EndColumn;
        S_StartRow = other.S_StartRow;
        S_EndRow = other.S_EndRow;
        MZ_StartColumn = other.MZ_StartColumn;
        MZ_EndColumn = other.MZ_EndColumn;
        MZ_StartRow = other.MZ_StartRow;
        MZ_EndRow = other.MZ_EndRow;
        S_TotalColor = other.S_TotalColor;
    }
};

// The board bounds a cell lookup and the match zone depend on; scans that keep their last
// answer compare them (see BoardRevision.h).
using ScanBounds = std::array<std::int32_t, 8>;
inline ScanBounds scanBounds(const BoardGlobals& g) {
    return {g.S_StartColumn,  g.S_EndColumn,  g.S_StartRow,  g.S_EndRow,
            g.MZ_StartColumn, g.MZ_EndColumn, g.MZ_StartRow, g.MZ_EndRow};
}

// The bounds compared as four words: the memo tests run several times a frame, and a compare of
// the arrays goes through a library call.
inline bool sameScanBounds(const ScanBounds& a, const ScanBounds& b) {
    static_assert(sizeof(ScanBounds) == 4 * sizeof(std::uint64_t));
    std::uint64_t wa[4];
    std::uint64_t wb[4];
    std::memcpy(wa, a.data(), sizeof wa);
    std::memcpy(wb, b.data(), sizeof wb);
    return ((wa[0] ^ wb[0]) | (wa[1] ^ wb[1]) | (wa[2] ^ wb[2]) | (wa[3] ^ wb[3])) == 0;
}

// Whether kept bounds are the live ones, without building the array: the eight bounds stand side
// by side in the globals in the order of ScanBounds, so their bytes are compared at once.
inline bool boundsAre(const ScanBounds& kept, const BoardGlobals& g) {
    static_assert(std::is_standard_layout_v<BoardGlobals>);
    static_assert(offsetof(BoardGlobals, S_EndColumn) == offsetof(BoardGlobals, S_StartColumn) + 4 &&
                  offsetof(BoardGlobals, S_StartRow) == offsetof(BoardGlobals, S_StartColumn) + 8 &&
                  offsetof(BoardGlobals, S_EndRow) == offsetof(BoardGlobals, S_StartColumn) + 12 &&
                  offsetof(BoardGlobals, MZ_StartColumn) == offsetof(BoardGlobals, S_StartColumn) + 16 &&
                  offsetof(BoardGlobals, MZ_EndColumn) == offsetof(BoardGlobals, S_StartColumn) + 20 &&
                  offsetof(BoardGlobals, MZ_StartRow) == offsetof(BoardGlobals, S_StartColumn) + 24 &&
                  offsetof(BoardGlobals, MZ_EndRow) == offsetof(BoardGlobals, S_StartColumn) + 28 &&
                  sizeof(ScanBounds) == 32);
    const unsigned char* live =
        reinterpret_cast<const unsigned char*>(&g) + offsetof(BoardGlobals, S_StartColumn);
    return std::memcmp(kept.data(), live, sizeof(ScanBounds)) == 0;
}

// A board scan's last run: the stamp after it and the bounds it covered. While both are
// unchanged, a scan that reads only what the stamp follows finds what the last run found.
struct ScanMemo {
    bool valid = false;
    BoardStamp stamp;
    ScanBounds bounds{};
    bool unchanged(const BoardGlobals& g, const BoardStamp& now) const {
        return valid && stamp == now && boundsUnchanged(g);
    }
    void record(const BoardGlobals& g, const BoardStamp& now) {
        valid = true;
        stamp = now;
        bounds = scanBounds(g);
    }
    bool boundsUnchanged(const BoardGlobals& g) const { return boundsAre(bounds, g); }
};

}  // namespace m3
