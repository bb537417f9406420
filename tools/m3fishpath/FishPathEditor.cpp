/*
 * Keeps the path records in memory together with one current target cell and its two control
 * points. LoadToFishInfo selects a cell and fetches its points, StoreCurrent puts the points back
 * into the list, and WriteFile alone touches the disk. Edits therefore need StoreCurrent and then
 * WriteFile to last, and a failed load blocks writing until a later load succeeds.
 */
#include "tools/m3fishpath/FishPathEditor.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace m3fishpath {

void FishPathEditor::LoadFishBezierDatas() {
    m3::Result<std::vector<m3::FishBezierData>> loaded = m3::FishBezierFile::Load(path_);
    loadError_.clear();
    if (!loaded) {
        loadError_ = loaded.error();
        _fishBezierDatas.clear();
        return;
    }
    _fishBezierDatas = std::move(loaded.value());
}

std::pair<std::int32_t, std::int32_t> FishPathEditor::Clamp(std::int32_t x, std::int32_t y) {
    return {std::clamp(x, -(MAX_COLUMN - 1), MAX_COLUMN - 1), std::clamp(y, -(MAX_ROW - 1), MAX_ROW - 1)};
}

bool FishPathEditor::LoadToFishInfo(std::int32_t x, std::int32_t y) {
    // The target moves even when no record matches, while Pos1 and Pos2 keep their values;
    // StoreCurrent then adds a record for the new cell.
    std::tie(_toX, _toY) = Clamp(x, y);
    for (const m3::FishBezierData& r : _fishBezierDatas) {
        if (r.ToX == _toX && r.ToY == _toY) {
            Pos1 = {r.Point1X, r.Point1Y};
            Pos2 = {r.Point2X, r.Point2Y};
            return true;
        }
    }
    return false;
}

std::optional<std::pair<std::int32_t, std::int32_t>> FishPathEditor::ParseInputs(std::string_view toX,
                                                                                 std::string_view toY) {
    auto parse = [](std::string_view text, std::int32_t& out) {
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        // The whole text must be one number. "-3" passes; "", "12a", " 3", "+3" and a value too
        // large for 32 bits do not.
        return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
    };
    std::int32_t x = 0, y = 0;
    if (!parse(toX, x) || !parse(toY, y)) return std::nullopt;
    return std::pair{x, y};
}

bool FishPathEditor::LoadFromInputs(std::string_view toX, std::string_view toY) {
    const auto cell = ParseInputs(toX, toY);
    if (!cell) return false;
    // The lookup result is dropped on purpose: true means the text was readable, not that the cell
    // has a record. Numbers outside the grid are clamped.
    LoadToFishInfo(cell->first, cell->second);
    return true;
}

void FishPathEditor::StoreCurrent() {
    // Takes the first match, as LoadToFishInfo does, so the record that was shown is the one
    // replaced. Without a match an empty one is appended and then filled the same way.
    auto found = std::find_if(_fishBezierDatas.begin(), _fishBezierDatas.end(),
                              [&](const m3::FishBezierData& r) { return r.ToX == _toX && r.ToY == _toY; });
    if (found == _fishBezierDatas.end())
        found = _fishBezierDatas.insert(_fishBezierDatas.end(), m3::FishBezierData{});
    *found = {0, 0, _toX, _toY, Pos1.first, Pos1.second, Pos2.first, Pos2.second};
}

m3::Result<> FishPathEditor::WriteFile() const {
    // Writing the list over a file that did not load would drop whatever it held.
    if (!loadError_.empty()) return m3::makeError(loadError_ + " (not written over: it did not load)");
    return m3::FishBezierFile::Save(path_, _fishBezierDatas);
}

std::vector<std::pair<std::int32_t, std::int32_t>> FishPathEditor::GetRestPoints() const {
    return m3::FishBezierFile::MissingCells(_fishBezierDatas);
}

bool FishPathEditor::MoveToNextRestPonit() {
    const auto rest = GetRestPoints();
    if (rest.empty()) return false;
    LoadToFishInfo(rest.front().first, rest.front().second);
    return true;
}

std::size_t FishPathEditor::FillRestPoints() {
    const auto rest = GetRestPoints();
    // rest is a separate list, so appending records inside the loop does not disturb the
    // iteration. Only memory changes here; WriteFile has to follow to keep the result.
    for (const auto& [x, y] : rest)
        _fishBezierDatas.push_back(m3::FishBezierFile::ComputedPath(x, y, TILE_WIDTH));
    return rest.size();
}

std::pair<float, float> FishPathEditor::PreviewPoint(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    const float tx = static_cast<float>(_toX) * TILE_WIDTH;
    const float ty = static_cast<float>(_toY) * TILE_WIDTH;
    // Cubic Bezier weights for a path starting at the origin, which is why the u * u * u term is
    // absent. At t = 0.5 they are 0.375, 0.375 and 0.125, so x values of 1, 3 and a target at 4
    // give 0.375 + 1.125 + 0.5 = 2.
    const float a = 3.0f * u * u * t, b = 3.0f * u * t * t, c = t * t * t;
    return {a * Pos1.first + b * Pos2.first + c * tx, a * Pos1.second + b * Pos2.second + c * ty};
}

}  // namespace m3fishpath
