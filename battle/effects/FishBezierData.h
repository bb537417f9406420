#pragma once

#include "engine/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

// FishBezierData: one hand-made fish path, from a start cell to a target cell; the two inner
// control points are world units relative to the start cell's centre. Rows grow upwards.
struct FishBezierData {
    std::int32_t StartX = 0;
    std::int32_t StartY = 0;
    std::int32_t ToX = 0;
    std::int32_t ToY = 0;
    float Point1X = 0.0f;
    float Point1Y = 0.0f;
    float Point2X = 0.0f;
    float Point2Y = 0.0f;
    friend bool operator==(const FishBezierData&, const FishBezierData&) = default;
};

// FishBezierFile: the fish path file, a compact JSON array of records with their eight keys in
// order. Records keep the file's order. Offsets lie in -8 .. 8 columns and -10 .. 10 rows.
class FishBezierFile {
public:
    static constexpr std::int32_t kMaxColumnOffset = 8;
    static constexpr std::int32_t kMaxRowOffset = 10;
    static constexpr std::size_t kMaxBytes = 1 << 20;  // a path file is a few tens of kilobytes
    static constexpr std::size_t kMaxRecords = 4096;

    // The table key of an offset: column offset x 1000 + row offset + 10010.
    static std::int32_t Key(std::int32_t columnOffset, std::int32_t rowOffset) {
        return columnOffset * 1000 + rowOffset + 10010;
    }
    static std::int32_t Key(const FishBezierData& data) {
        return Key(data.ToX - data.StartX, data.ToY - data.StartY);
    }

    // The records of a text; the error names what is wrong (source names the file).
    static Result<std::vector<FishBezierData>> Parse(std::string_view text, std::string_view source);
    static std::string Write(const std::vector<FishBezierData>& records);  // compact, in order
    // The file's records; a missing file is an empty list. A file that cannot be read or parsed,
    // or is not a regular file, is an error.
    static Result<std::vector<FishBezierData>> Load(const std::string& path);
    // Writes a temporary file beside it and renames it over the file.
    static Result<> Save(const std::string& path, const std::vector<FishBezierData>& records);
    // The records keyed for the flights; a later record of the same offset replaces the earlier.
    static std::map<std::int32_t, FishBezierData> Table(const std::vector<FishBezierData>& records);

    // The cells of -8 .. 8 x -10 .. 10 without a record, column by column, rows ascending, except
    // the start cell and its four neighbours.
    static std::vector<std::pair<std::int32_t, std::int32_t>> MissingCells(
        const std::vector<FishBezierData>& records);
    // A computed path to a cell (tile width apart): the form the flight uses between positions.
    static FishBezierData ComputedPath(std::int32_t toX, std::int32_t toY, float tileWidth);
};

}  // namespace m3
