/*
 * Flies a node from a start to a target, on a four-point Bezier curve or an Archimedean spiral,
 * and runs a completion callback at the end. Both Play forms fill the curve state through
 * startCurve, while SetArchimedeanDatas derives the spiral from the _startPos and _targetPos
 * already set. update passes the frame's time to Step, which moves the node until the timer of the
 * active mode runs out, and finish then runs the callback.
 */
#include "battle/effects/FishAnimation.h"

#include "battle/BattleHelper.h"
#include "battle/effects/FishBezierData.h"

#include "core/log/LogUtil.h"

#include "platform/base/Services.h"
#include "platform/scene/Node.h"

#include "engine/core/EngineContext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace m3 {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

// Falls back to 0.71 when there is no current engine context, so the inner points can be computed
// without an engine.
float fishTileHeight() {
    EngineContext* context = EngineContext::tryCurrent();
    return context != nullptr ? context->config().Cof_TileHeight : 0.71f;
}

}  // namespace

// The start, the target, the start angle and the callback keep their values.
void FishAnimation::ResetData() {
    _bezierTimer = 0.0f;
    _isBezierActive = false;
    _isArchimedesActive = false;
    _bezierPos1 = {};
    _bezierPos2 = {};
    _archimedaTime = 0.9f;
    _archimedesTimer = 0.0f;
    _totalBezierTime = 1.1f;
}

void FishAnimation::startCurve(plat::Vec3 start, plat::Vec3 target, plat::Vec3 inner1, plat::Vec3 inner2,
                               float seconds, Callback onComplete) {
    _startPos = start;
    _targetPos = target;
    _bezierPos1 = inner1;
    _bezierPos2 = inner2;
    _totalBezierTime = seconds;
    _handleOnComplete = std::move(onComplete);
    _isBezierActive = true;
}

void FishAnimation::Play(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn,
                         std::int32_t toRow, FishMixType /*mixType*/, std::int32_t /*fishIndex*/,
                         Callback onComplete) {
    ResetData();
    // Only the lookup is clamped, not the flight: from row 0 to row 10 the path stored for 8 rows
    // gives the inner points, and the curve still ends at row 10.
    const std::int32_t dc = std::clamp(toColumn - fromColumn, -8, 8);
    const std::int32_t dr = std::clamp(toRow - fromRow, -8, 8);
    const plat::Vec3 start = BattleHelper::GetPos(fromColumn, fromRow, 0.0f);
    const plat::Vec3 target = BattleHelper::GetPos(toColumn, toRow, 0.0f);
    const auto& table = BattleHelper::FishBezierDatas();
    const auto found = table.find(FishBezierFile::Key(dc, dr));
    if (found == table.end()) {
        // Written on the stack: a board whose offsets the table lacks says so on every flight.
        constexpr std::string_view head = "起始点到目标点的贝塞尔曲线没有!(";
        // At most seven characters follow the head, two for each number (as in -8), the comma and
        // the two closing marks, so the 16 spare bytes hold them.
        std::array<char, head.size() + 16> line{};
        char* end = std::copy(head.begin(), head.end(), line.data());
        char* const last = line.data() + line.size();
        end = std::to_chars(end, last, dc).ptr;
        *end++ = ',';
        end = std::to_chars(end, last, dr).ptr;
        *end++ = ']';
        *end++ = ')';
        LogUtil::LogError(std::string_view(line.data(), static_cast<std::size_t>(end - line.data())));
        // Without a stored path the flight still goes, on the points the position form computes.
        node().transform().setPosition(start);
        // For a start at (0, 0), a target at (2, 4) and a tile height of 0.71, the inner points
        // are (2, -0.71) and (2, 2).
        const plat::Vec3 inner1{target.x, start.y - fishTileHeight(), 0.0f};
        const plat::Vec3 inner2{target.x, (target.y + start.y) / 2.0f, 0.0f};
        startCurve(start, target, inner1, inner2, kCellFlightSeconds, std::move(onComplete));
        return;
    }
    // The stored points are relative to the start, so one path serves each pair of cells with the
    // same offset.
    const FishBezierData& path = found->second;
    startCurve(start, target, start + plat::Vec3{path.Point1X, path.Point1Y, 0.0f},
               start + plat::Vec3{path.Point2X, path.Point2Y, 0.0f}, kCellFlightSeconds,
               std::move(onComplete));
}

void FishAnimation::Play(plat::Vec3 targetPosition, plat::Vec3 startPosition, float flyTime,
                         Callback onComplete) {
    node().transform().setPosition(startPosition);
    startCurve(startPosition, targetPosition, {targetPosition.x, startPosition.y - fishTileHeight(), 0.0f},
               {targetPosition.x, (targetPosition.y + startPosition.y) / 2.0f, 0.0f}, flyTime,
               std::move(onComplete));
}

// Fits a spiral whose radius grows by _b per degree, so that it meets the target after
// _archimedesMaxTheta degrees and 0.8 s. With a start angle of 0 and a target 4 units straight up,
// the sweep is 90 degrees, _b is 4 / 90 and the speed is 112.5 degrees per second.
void FishAnimation::SetArchimedeanDatas() {
    _archimedaTime = 0.8f;
    _isArchimedesActive = true;
    const plat::Vec3 d = _targetPos - _startPos;
    _archimedesMaxTheta = std::atan2(d.y, d.x) / kRadiansPerDegree - _startAngle;
    // A small or negative sweep gets a full turn more: 30 becomes 390, and 0, which would be a
    // zero divisor below, becomes 360.
    if (_archimedesMaxTheta < 45.0f) _archimedesMaxTheta += 360.0f;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    _b = distance / _archimedesMaxTheta;
    _archimedesSpeed = _archimedesMaxTheta / 0.8f;
}

plat::Vec3 FishAnimation::CalculateCubicBezierPoint(float t, plat::Vec3 p0, plat::Vec3 p1, plat::Vec3 p2,
                                                    plat::Vec3 p3) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

// The spiral is laid out from the positive x axis and then turned about the centre by startAngle.
// theta is in degrees, hence the conversion for cos and sin.
plat::Vec3 FishAnimation::CalculateArchimedeanSpirals(plat::Vec3 centre, float t, float startAngle) const {
    const float theta = _archimedesSpeed * t;
    const float r = _b * theta;
    const plat::Vec3 p{centre.x + r * std::cos(theta * kRadiansPerDegree),
                       centre.y + r * std::sin(theta * kRadiansPerDegree), 0.0f};
    return V3RotateAround(p, centre, {0.0f, 0.0f, 1.0f}, startAngle);
}

// axis * angle is read as Euler angles, not as an axis with an angle. The two agree for a
// coordinate axis, such as the z axis the spiral passes.
plat::Vec3 FishAnimation::V3RotateAround(plat::Vec3 point, plat::Vec3 pivot, plat::Vec3 axis, float angle) {
    const plat::Quat rotation = plat::Quat::fromEuler(axis * angle);
    return pivot + rotation.rotate(point - pivot);
}

// The member is emptied before the call, so a callback that starts another flight can store its
// own there without losing it.
void FishAnimation::finish() {
    Callback done = std::move(_handleOnComplete);
    _handleOnComplete = nullptr;
    if (done) done();
}

void FishAnimation::Step(float deltaTime) {
    if (_isArchimedesActive) {
        _archimedesTimer = std::min(_archimedesTimer + deltaTime, _archimedaTime);
        const plat::Vec3 at = CalculateArchimedeanSpirals(_startPos, _archimedesTimer, _startAngle);
        node().transform().setPosition(at);
        if (_archimedesTimer >= _archimedaTime || at == _targetPos) {
            _archimedesTimer = 0.0f;
            _isArchimedesActive = false;
            finish();
            LogUtil::Log("阿基米德螺旋线结束!");
        }
    }
    if (_isBezierActive) {
        _bezierTimer += deltaTime;
        // A total time of 0 or less lands the flight in this frame instead of dividing by it. At
        // 0.35 s of a 0.7 s flight the parameter is 0.5.
        const float raw = _totalBezierTime > 0.0f ? _bezierTimer / _totalBezierTime : 1.0f;
        // Past 1 the curve runs on beyond the target: the last frame lands on it instead.
        const float t = std::min(raw, 1.0f);
        node().transform().setPosition(
            CalculateCubicBezierPoint(t, _startPos, _bezierPos1, _bezierPos2, _targetPos));
        if (raw >= 1.0f) {
            // Timer and flag are reset before finish, because its callback may start the next
            // flight, which a later reset would stop.
            _bezierTimer = 0.0f;
            _isBezierActive = false;
            finish();
        }
    }
}

// Switching off the component or its own node, unlike hiding a parent, only resets the flight: no
// landing and no callback.
void FishAnimation::onDisable() {
    // A board hidden under a flight (a won level's fade) would keep it in the air for good, and
    // with it the sprite, marker and trail its landing returns.
    if (enabled() && node().activeSelf() && (_isBezierActive || _isArchimedesActive)) {
        node().transform().setPosition(_targetPos);
        _isBezierActive = false;
        _isArchimedesActive = false;
        finish();
    }
    ResetData();
}

void FishAnimation::update() {
    Step(static_cast<float>(platform().time().deltaTime()));
}

}  // namespace m3
