#pragma once

#include "battle/effects/FishBezierData.h"

#include "engine/core/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3fishpath {

// FishPathEditor: the fish path editor's state: the target cell (clamped to -8 .. 8 x -10 .. 10),
// the two inner control points and the records of the path file. Its writes replace the file
// atomically, and never a file it could not read. The tool scene shows and drags what it holds;
// the command line uses it headless.
class FishPathEditor {
public:
    static constexpr std::int32_t MAX_COLUMN = 9;
    static constexpr std::int32_t MAX_ROW = 11;
    static constexpr float TILE_WIDTH = 1.16f;

    explicit FishPathEditor(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    // A file that cannot be read gives an empty list; the error is kept for the caller to log.
    void LoadFishBezierDatas();
    const std::string& LoadError() const { return loadError_; }

    static std::pair<std::int32_t, std::int32_t> Clamp(std::int32_t x, std::int32_t y);
    // Goes to the cell (clamped); the points of its record when it has one (true).
    bool LoadToFishInfo(std::int32_t x, std::int32_t y);
    void ChangeToFishPos(std::int32_t column, std::int32_t row) { LoadToFishInfo(column, row); }
    void InitFishPosInfo() { LoadToFishInfo(4, 4); }
    void Up() { LoadToFishInfo(_toX, _toY + 1); }
    void Down() { LoadToFishInfo(_toX, _toY - 1); }
    void Left() { LoadToFishInfo(_toX - 1, _toY); }
    void Right() { LoadToFishInfo(_toX + 1, _toY); }
    // The two inputs' texts as a cell, not yet clamped; nothing when either is not an integer.
    static std::optional<std::pair<std::int32_t, std::int32_t>> ParseInputs(std::string_view toX,
                                                                            std::string_view toY);
    // The two inputs' texts; a text that is not an integer does nothing (false).
    bool LoadFromInputs(std::string_view toX, std::string_view toY);
    // The current target's record set from Pos1 and Pos2 (appended when new), in memory.
    void StoreCurrent();
    // The whole list written over the file; refused when the file was there but could not be read.
    m3::Result<> WriteFile() const;
    m3::Result<> Save() {  // StoreCurrent, then WriteFile
        StoreCurrent();
        return WriteFile();
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> GetRestPoints() const;
    bool MoveToNextRestPonit();  // false when none is missing
    // Computed paths for every missing cell, appended; how many.
    std::size_t FillRestPoints();

    // The preview's point at t (0 .. 1) through From, Pos1, Pos2 and To.
    std::pair<float, float> PreviewPoint(float t) const;

    std::int32_t ToX() const { return _toX; }
    std::int32_t ToY() const { return _toY; }
    std::pair<float, float> Pos1;  // world units from the start cell
    std::pair<float, float> Pos2;
    const std::vector<m3::FishBezierData>& Records() const { return _fishBezierDatas; }

private:
    std::string path_;
    std::string loadError_;
    std::int32_t _toX = 4;
    std::int32_t _toY = 4;
    std::vector<m3::FishBezierData> _fishBezierDatas;
};

}  // namespace m3fishpath
