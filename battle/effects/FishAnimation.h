#pragma once

#include "platform/base/InlineCallback.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"

#include "engine/match/FishFlyInfo.h"

#include <cstdint>

namespace m3 {

// FishAnimation: moves a fish sprite once per frame along a cubic curve from its start cell to its
// target cell. The inner control points come from the fish path table (by cell offset, clamped to
// -8 .. 8 columns and rows); an offset without a stored path flies on the points the flight
// between positions computes, so every flight ends and calls back. The curve parameter stops at
// 1: the last frame lands on the target. It also has a spiral mode. Disabling resets it; hidden
// with its board mid-flight (its node and itself still on), it lands at once and calls back.
class FishAnimation : public plat::Cloneable<FishAnimation> {
public:
    using Callback = plat::InlineCallback;  // a flight's landing keeps its capture inside
    static constexpr float kCellFlightSeconds = 0.7f;

    bool _isBezierActive = false;
    bool _isArchimedesActive = false;
    float _archimedaTime = 0.9f;
    float _archimedesTimer = 0.0f;
    float _bezierTimer = 0.0f;
    plat::Vec3 _startPos;
    plat::Vec3 _targetPos;
    float _startAngle = 0.0f;  // degrees; template data
    plat::Vec3 _bezierPos1;
    plat::Vec3 _bezierPos2;
    float _totalBezierTime = 1.1f;
    Callback _handleOnComplete;
    float _archimedesMaxTheta = 0.0f;
    float _b = 0.0f;
    float _archimedesSpeed = 0.0f;

    // The cell-to-cell flight (mixType and fishIndex change nothing).
    void Play(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn, std::int32_t toRow,
              FishMixType mixType, std::int32_t fishIndex, Callback onComplete);
    // Between two world positions over flyTime seconds.
    void Play(plat::Vec3 targetPosition, plat::Vec3 startPosition, float flyTime, Callback onComplete);
    void SetArchimedeanDatas();
    void ResetData();

    static plat::Vec3 CalculateCubicBezierPoint(float t, plat::Vec3 p0, plat::Vec3 p1, plat::Vec3 p2,
                                                plat::Vec3 p3);
    plat::Vec3 CalculateArchimedeanSpirals(plat::Vec3 centre, float t, float startAngle) const;
    static plat::Vec3 V3RotateAround(plat::Vec3 point, plat::Vec3 pivot, plat::Vec3 axis, float angle);

    // One frame of deltaTime seconds (the per-frame callback runs it with the frame's time).
    void Step(float deltaTime);

protected:
    void update() override;
    void onDisable() override;

private:
    void startCurve(plat::Vec3 start, plat::Vec3 target, plat::Vec3 inner1, plat::Vec3 inner2, float seconds,
                    Callback onComplete);
    void finish();
};

}  // namespace m3
