#pragma once

#include "platform/anim/AnimationCurve.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"

#include "engine/core/RecordMission.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace m3 {

class BattlePiecesFlyItemBase;

// The timing of one sprite's flight, as the movers work it out (tests read it back).
struct CollectFlightPlan {
    plat::Vec3 control;
    std::vector<plat::Vec3> leg1;  // start .. lowest point
    std::vector<plat::Vec3> leg2;  // after the lowest point .. target
    float length1 = 0.0f;
    float length2 = 0.0f;
    float duration1 = 0.0f;
    float duration2 = 0.0f;
    float delay = 0.0f;
    bool scales = false;
};

// PiecesCollectMove: flies a group of fly sprites to one target along a curve that dives below the
// pieces and rises to the target, cut at its lowest point into two tweened legs; staggered starts,
// leg times growing with leg length, the shadow shrinking and growing with the legs, an optional
// scale change and an arrival call per sprite. A component of the battle scene's "GameScene".
class PiecesCollectMove : public plat::Cloneable<PiecesCollectMove> {
public:
    using CollectMoveDelegate = std::function<void(BattlePiecesFlyItemBase&)>;
    static constexpr std::int32_t BESIER_SEGMENT_NUM = 50;
    static constexpr float DELTA_TIME = 0.016f;

    plat::AnimationCurve MoveCurve_Segement_1 = plat::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    plat::AnimationCurve MoveCurve_Segement_2 = plat::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    plat::AnimationCurve MoveCurve_Scale = plat::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    float Segement_1_BaseLength = 2.0f;
    float Segement_1_BaseDuration = 0.24f;
    float Segement_1_DurationOffset = 0.032f;
    float Segement_2_BaseLength = 10.0f;
    float Segement_2_BaseDuration = 0.6f;
    float Segement_2_DurationOffset = 0.032f;

    PiecesCollectMove();

    // Flies the sprites (reordered in place by their arrangement); the control point of each.
    std::vector<plat::Vec3> HandleCollectAnimation(MissionTypeEnum missionType,
                                                   std::vector<BattlePiecesFlyItemBase*>& sprites,
                                                   plat::Vec3 targetPos, CollectMoveDelegate onArrive,
                                                   float targetScale);
    std::vector<plat::Vec3> HandleCollectAnimation(MissionTypeEnum missionType,
                                                   BattlePiecesFlyItemBase* sprite, plat::Vec3 targetPos,
                                                   CollectMoveDelegate onArrive, float targetScale);

    // ---- The steps, for the flights and their tests ----
    // Horizontal when the first two lie more than 0.5 apart in x (then right to left); else
    // vertical, running upwards; one sprite is vertical. Reorders positions (and sprites) in place.
    static bool IsArrangeHorizontal(std::vector<plat::Vec3>& positions,
                                    std::vector<BattlePiecesFlyItemBase*>* sprites);
    virtual plat::Vec3 CalculateControlPosition(MissionTypeEnum missionType, bool horizontal,
                                                plat::Vec3 first, plat::Vec3 target,
                                                std::int32_t index) const;
    virtual void CalculateDurations(CollectFlightPlan& plan, std::int32_t index) const;
    // The descent's end: the index of the lowest point, the whole length and the descent's.
    static std::size_t CalculatePosInfo(const std::vector<plat::Vec3>& points, float& length, float& descent);
    CollectFlightPlan Plan(MissionTypeEnum missionType, bool horizontal, plat::Vec3 first, plat::Vec3 start,
                           plat::Vec3 target, std::int32_t index, float targetScale) const;
    float Config(bool horizontal, const std::string& key) const;

protected:
    std::map<std::string, float> _horizontalControlPosConfigs;
    std::map<std::string, float> _verticalControlPosConfigs;
};

// PiecesCollectMove_Curtain: the same flight to a collecting board element: the control point
// lies between sprite and target, 6.96 below the lower of the two, and the legs fly at 15 units
// per second.
class PiecesCollectMove_Curtain : public plat::Cloneable<PiecesCollectMove_Curtain, PiecesCollectMove> {
public:
    static constexpr float kSpeed = 15.0f;
    static constexpr float kDive = 6.96f;
    plat::Vec3 CalculateControlPosition(MissionTypeEnum missionType, bool horizontal, plat::Vec3 first,
                                        plat::Vec3 target, std::int32_t index) const override;
    void CalculateDurations(CollectFlightPlan& plan, std::int32_t index) const override;
};

// The fly sprite's shadow clips, made to last time seconds; a missing clip leaves the shadow still.
void PlayShadeDownAnimation(BattlePiecesFlyItemBase& sprite, float time);
void PlayShadeUpAnimation(BattlePiecesFlyItemBase& sprite, float time);

}  // namespace m3
