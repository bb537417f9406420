#include "tools/m3fishpath/BezierSave.h"

#include <algorithm>
#include <charconv>

namespace m3fishpath {

void BezierSave::LoadFishBezierDatas() {
    m3::Result<std::vector<m3::FishBezierData>> loaded = m3::FishBezierFile::Load(path_);
    loadError_.clear();
    if (!loaded) {
        loadError_ = loaded.error();
        _fishBezierDatas.clear();
        return;
    }
    _fishBezierDatas = std::move(loaded.value());
}

void BezierSave::LoadToFishInfo(std::int32_t x, std::int32_t y) {
    _toX = std::clamp(x, -(MAX_COLUMN - 1), MAX_COLUMN - 1);
    _toY = std::clamp(y, -(MAX_ROW - 1), MAX_ROW - 1);
    for (const m3::FishBezierData& r : _fishBezierDatas) {
        if (r.ToX == _toX && r.ToY == _toY) {
            Pos1 = {r.Point1X, r.Point1Y};
            Pos2 = {r.Point2X, r.Point2Y};
            return;
        }
    }
}

bool BezierSave::LoadFromInputs(std::string_view toX, std::string_view toY) {
    auto parse = [](std::string_view text, std::int32_t& out) {
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
    };
    std::int32_t x = 0, y = 0;
    if (!parse(toX, x) || !parse(toY, y)) return false;
    LoadToFishInfo(x, y);
    return true;
}

m3::Result<> BezierSave::Save() {
    auto found = std::find_if(_fishBezierDatas.begin(), _fishBezierDatas.end(),
                              [&](const m3::FishBezierData& r) { return r.ToX == _toX && r.ToY == _toY; });
    if (found == _fishBezierDatas.end())
        found = _fishBezierDatas.insert(_fishBezierDatas.end(), m3::FishBezierData{});
    *found = {0, 0, _toX, _toY, Pos1.first, Pos1.second, Pos2.first, Pos2.second};
    return m3::FishBezierFile::Save(path_, _fishBezierDatas);
}

std::vector<std::pair<std::int32_t, std::int32_t>> BezierSave::GetRestPoints() const {
    return m3::FishBezierFile::MissingCells(_fishBezierDatas);
}

bool BezierSave::MoveToNextRestPonit() {
    const auto rest = GetRestPoints();
    if (rest.empty()) return false;
    LoadToFishInfo(rest.front().first, rest.front().second);
    return true;
}

std::size_t BezierSave::FillRestPoints() {
    const auto rest = GetRestPoints();
    for (const auto& [x, y] : rest)
        _fishBezierDatas.push_back(m3::FishBezierFile::ComputedPath(x, y, TILE_WIDTH));
    return rest.size();
}

std::pair<float, float> BezierSave::PreviewPoint(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    const float tx = static_cast<float>(_toX) * TILE_WIDTH;
    const float ty = static_cast<float>(_toY) * TILE_WIDTH;
    const float a = 3.0f * u * u * t, b = 3.0f * u * t * t, c = t * t * t;
    return {a * Pos1.first + b * Pos2.first + c * tx, a * Pos1.second + b * Pos2.second + c * ty};
}

}  // namespace m3fishpath
