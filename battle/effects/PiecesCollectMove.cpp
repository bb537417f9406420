/*
 * Turns a group of fly sprites and one target into tweened flights. HandleCollectAnimation puts
 * the sprites in order, then for each one Plan picks a control point, samples the curve, cuts it
 * at its lowest point and works out the times. The resulting plan drives a motion sequence and,
 * when the size changes, a parallel scale sequence. The curtain variant replaces only the control
 * point and duration steps, so ordering, cutting and start delays are shared. Sprite order matters
 * throughout, because a sprite's index feeds its delay and can shift its curve and lengthen its
 * rise.
 */
#include "battle/effects/PiecesCollectMove.h"

#include "battle/effects/BezierUtils.h"
#include "battle/views/BattlePiecesFlyItemBase.h"

#include "core/util/AnimationHelper.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace m3 {
namespace {

float distance(plat::Vec3 a, plat::Vec3 b) {
    const plat::Vec3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Fits the clip to the leg by changing the animator's speed: a 0.5 s clip over a 0.25 s leg plays
// at speed 2. A time of zero or less gives speed 0, which also avoids the division. A sprite
// without a shade animator is skipped.
void playShade(BattlePiecesFlyItemBase& sprite, std::string_view clip, float time) {
    plat::Animator* animator = sprite._shadeAnimator.get();
    if (animator == nullptr) return;
    const float length = AnimationHelper::GetAnimationLengthByName(animator, clip);
    animator->setSpeed(time > 0.0f ? length / time : 0.0f);
    animator->play(clip);
}

}  // namespace

void PlayShadeDownAnimation(BattlePiecesFlyItemBase& sprite, float time) {
    playShade(sprite, "Ani_Shade_Fly_Down", time);
}

void PlayShadeUpAnimation(BattlePiecesFlyItemBase& sprite, float time) {
    playShade(sprite, "Ani_Shade_Fly_Up", time);
}

// Both tables need the same seven keys, spelled as in the lookups, because Config reads a missing
// key as 0 without any report.
PiecesCollectMove::PiecesCollectMove() {
    _horizontalControlPosConfigs = {{"Pieces_Min_X", -2.32f},
                                    {"Pieces_Max_X", 4.64f},
                                    {"Control_Min_X", -1.48f},
                                    {"Control_Max_X", 4.35f},
                                    {"Control_OffsetWithPieces_Y", -5.13f},
                                    {"Control_Offset_X", -0.32f},
                                    {"Control_Offset_Y", -0.9f}};
    _verticalControlPosConfigs = {{"Pieces_Min_X", -4.64f},
                                  {"Pieces_Max_X", 4.64f},
                                  {"Control_Min_X", -3.46f},
                                  {"Control_Max_X", 3.93f},
                                  {"Control_OffsetWithPieces_Y", -7.66f},
                                  {"Control_Offset_X", 0.0f},
                                  {"Control_Offset_Y", 0.0f}};
}

float PiecesCollectMove::Config(bool horizontal, const std::string& key) const {
    const auto& table = horizontal ? _horizontalControlPosConfigs : _verticalControlPosConfigs;
    const auto found = table.find(key);
    return found == table.end() ? 0.0f : found->second;
}

// Only the first two positions are compared, but the whole list is reversed, so the callers' order
// along the line is kept or flipped as one. Positions at x 1, 2, 3 become 3, 2, 1. Sprites are
// reversed together with positions so that index i still means the same sprite in both.
bool PiecesCollectMove::IsArrangeHorizontal(std::vector<plat::Vec3>& positions,
                                            std::vector<BattlePiecesFlyItemBase*>* sprites) {
    if (positions.size() < 2) return false;
    auto reverse = [&] {
        std::reverse(positions.begin(), positions.end());
        if (sprites != nullptr) std::reverse(sprites->begin(), sprites->end());
    };
    if (std::fabs(positions[0].x - positions[1].x) > 0.5f) {
        if (positions[0].x < positions[1].x) reverse();
        return true;
    }
    if (std::fabs(positions[0].y - positions[1].y) > 0.5f && positions[0].y > positions[1].y) reverse();
    return false;
}

plat::Vec3 PiecesCollectMove::CalculateControlPosition(MissionTypeEnum missionType, bool horizontal,
                                                       plat::Vec3 first, plat::Vec3 /*target*/,
                                                       std::int32_t index) const {
    const float minX = Config(horizontal, "Pieces_Min_X");
    const float maxX = Config(horizontal, "Pieces_Max_X");
    const float span = maxX - minX;
    const float x = (span != 0.0f ? (first.x - minX) / span : 0.0f) *
                        (Config(horizontal, "Control_Max_X") - Config(horizontal, "Control_Min_X")) +
                    Config(horizontal, "Control_Min_X") + Config(horizontal, "Control_Offset_X") * index;
    float y = first.y + Config(horizontal, "Control_OffsetWithPieces_Y") +
              Config(horizontal, "Control_Offset_Y") * index;
    // These two missions get a shallower dive: the horizontal offset goes from -5.13 to -2.13, the
    // vertical one from -7.66 to -4.66.
    if (missionType == MissionTypeEnum::Mission_Mail || missionType == MissionTypeEnum::Mission_BearInHoney)
        y += 3.0f;
    return {x, y, 0.0f};
}

// Measures from the group's first sprite, not from each sprite's own start, and takes only the
// per-index offsets from the tables. With first.y 5 and target.y 2, the control point for index 0
// has y 2 - 6.96 = -4.96.
plat::Vec3 PiecesCollectMove_Curtain::CalculateControlPosition(MissionTypeEnum /*missionType*/,
                                                               bool horizontal, plat::Vec3 first,
                                                               plat::Vec3 target, std::int32_t index) const {
    return {(target.x + first.x) / 2.0f + Config(horizontal, "Control_Offset_X") * index,
            std::min(target.y, first.y) - kDive + Config(horizontal, "Control_Offset_Y") * index, 0.0f};
}

// Reads length1 and length2, so they must be set first. With the default fields, a first leg of 4
// units takes 0.24 + 2 * 0.032 = 0.304 s. Each further index adds 0.08 s to the rise, so later
// sprites arrive more spread out than they started.
void PiecesCollectMove::CalculateDurations(CollectFlightPlan& plan, std::int32_t index) const {
    plan.duration1 =
        Segement_1_BaseDuration + (plan.length1 - Segement_1_BaseLength) * Segement_1_DurationOffset;
    plan.duration2 = Segement_2_BaseDuration +
                     (plan.length2 - Segement_2_BaseLength) * Segement_2_DurationOffset +
                     static_cast<float>(index) * 5.0f * DELTA_TIME;
}

// The index adds nothing here, so only the start delay staggers the group. A leg of 3 units takes
// 0.2 s.
void PiecesCollectMove_Curtain::CalculateDurations(CollectFlightPlan& plan, std::int32_t /*index*/) const {
    plan.duration1 = plan.length1 / kSpeed;
    plan.duration2 = plan.length2 / kSpeed;
}

// A step counts towards descent only when it reaches a new low; on a curve that falls once and
// then rises, that is the length up to the lowest point. For heights 0, -2, -3, -1 the result is
// index 2 and the first two steps. The search starts at index 1, so the first leg keeps at least
// one step even when the start is the lowest point.
std::size_t PiecesCollectMove::CalculatePosInfo(const std::vector<plat::Vec3>& points, float& length,
                                                float& descent) {
    length = 0.0f;
    descent = 0.0f;
    if (points.size() < 2) return 0;
    std::size_t lowest = 0;
    float lowestY = 9999.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float step = distance(points[i - 1], points[i]);
        length += step;
        if (points[i].y < lowestY) {
            lowestY = points[i].y;
            lowest = i;
            descent += step;
        }
    }
    return lowest;
}

CollectFlightPlan PiecesCollectMove::Plan(MissionTypeEnum missionType, bool horizontal, plat::Vec3 first,
                                          plat::Vec3 start, plat::Vec3 target, std::int32_t index,
                                          float targetScale) const {
    CollectFlightPlan plan;
    plan.control = CalculateControlPosition(missionType, horizontal, first, target, index);
    // The control point has z 0 too, so the curve stays flat and depth adds nothing to the leg
    // lengths that set the times.
    start.z = 0.0f;
    target.z = 0.0f;
    const std::vector<plat::Vec3> points =
        BezierUtils::GetCubicBeizerList(start, plan.control, target, BESIER_SEGMENT_NUM);
    float length = 0.0f;
    const std::size_t lowest = CalculatePosInfo(points, length, plan.length1);
    plan.length2 = length - plan.length1;
    // The lowest point belongs to leg1 alone: with lowest 20, leg1 holds points 0 to 20 and leg2
    // starts at 21. leg2 is empty when the last point is the lowest.
    plan.leg1.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(lowest) + 1);
    plan.leg2.assign(points.begin() + static_cast<std::ptrdiff_t>(lowest) + 1, points.end());
    CalculateDurations(plan, index);
    // Very short legs would give negative times.
    plan.duration1 = std::max(plan.duration1, 0.0f);
    plan.duration2 = std::max(plan.duration2, 0.0f);
    // Gives 0, 0.032, 0.08 and 0.128 s for indexes 0 to 3: the first gap is two steps of
    // DELTA_TIME, later ones three.
    plan.delay = index == 0 ? 0.0f : static_cast<float>(3 * index - 1) * DELTA_TIME;
    // A target scale within 0.01 of 1 counts as no change, and no scale sequence is made.
    plan.scales = std::fabs(targetScale - 1.0f) >= 0.01f;
    return plan;
}

// A lone sprite flies as index 0 of a vertical group, so it has no delay. A null sprite gives an
// empty result.
std::vector<plat::Vec3> PiecesCollectMove::HandleCollectAnimation(MissionTypeEnum missionType,
                                                                  BattlePiecesFlyItemBase* sprite,
                                                                  plat::Vec3 targetPos,
                                                                  CollectMoveDelegate onArrive,
                                                                  float targetScale) {
    std::vector<BattlePiecesFlyItemBase*> sprites{sprite};
    return HandleCollectAnimation(missionType, sprites, targetPos, std::move(onArrive), targetScale);
}

// Changes the caller's list: nulls are removed and the order may be reversed. The returned control
// points follow that new order.
std::vector<plat::Vec3> PiecesCollectMove::HandleCollectAnimation(
    MissionTypeEnum missionType, std::vector<BattlePiecesFlyItemBase*>& sprites, plat::Vec3 targetPos,
    CollectMoveDelegate onArrive, float targetScale) {
    std::vector<plat::Vec3> controls;
    // Must come before the positions are read, since every entry is dereferenced from here on and
    // both lists must match by index.
    sprites.erase(std::remove(sprites.begin(), sprites.end(), nullptr), sprites.end());
    if (sprites.empty()) return controls;
    std::vector<plat::Vec3> positions;
    positions.reserve(sprites.size());
    for (BattlePiecesFlyItemBase* sprite : sprites)
        positions.push_back(sprite->node().transform().position());
    const bool horizontal = IsArrangeHorizontal(positions, &sprites);
    controls.reserve(sprites.size());
    plat::Tweens& tweens = plat::Tweens::of(sprites.front()->node().platform());
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        BattlePiecesFlyItemBase& sprite = *sprites[i];
        plat::Node& node = sprite.node();
        const CollectFlightPlan plan = Plan(missionType, horizontal, positions.front(), positions[i],
                                            targetPos, static_cast<std::int32_t>(i), targetScale);
        controls.push_back(plan.control);
        if (plan.scales) {
            plat::SequenceHandle scale = tweens.sequence();
            // Holds the size through the descent, so the scale change runs only during the rise;
            // the shared delay keeps it in step with the motion.
            scale.appendInterval(plan.duration1);
            scale.append(tweens.scale(node, targetScale, plan.duration2).setEase(plat::Ease::Linear));
            scale.setEase(MoveCurve_Scale);
            scale.setDelay(plan.delay);
            scale.setTarget(node);
        }
        // The callbacks run later, when the sprite may already be destroyed, so they hold a Ref
        // and do nothing if it comes back null. In that case onArrive is not called for that
        // sprite.
        const plat::Ref<BattlePiecesFlyItemBase> held(sprite);
        const float d1 = plan.duration1;
        const float d2 = plan.duration2;
        plat::SequenceHandle motion = tweens.sequence();
        motion.insertCallback(0.0, [held, d1] {
            if (BattlePiecesFlyItemBase* s = held.get()) PlayShadeDownAnimation(*s, d1);
        });
        motion.append(tweens.path(node, plan.leg1, d1).setEase(MoveCurve_Segement_1));
        motion.insertCallback(d1, [held, d2] {
            if (BattlePiecesFlyItemBase* s = held.get()) PlayShadeUpAnimation(*s, d2);
        });
        // A curve whose lowest point is its end has no rise: the sprite waits on the target.
        std::vector<plat::Vec3> rise =
            plan.leg2.empty() ? std::vector<plat::Vec3>{plan.leg1.back()} : plan.leg2;
        motion.append(tweens.path(node, std::move(rise), d2).setEase(MoveCurve_Segement_2));
        // Calling an empty std::function would throw, so the arrival callback is added only when
        // one was given.
        if (onArrive) {
            motion.appendCallback([held, onArrive] {
                if (BattlePiecesFlyItemBase* s = held.get()) onArrive(*s);
            });
        }
        motion.setDelay(plan.delay);
        motion.setTarget(node);
    }
    return controls;
}

}  // namespace m3
