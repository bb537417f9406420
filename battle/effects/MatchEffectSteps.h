#pragma once

// The small steps the match effects share: sounds, vibrations, camera shakes, pooled skeletons,
// cell points and views. Private to battle/effects.

#include "battle/BattleObjectType.h"

#include "core/app/AudioHandler.h"

#include "platform/base/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace m3 {

class NormalPieceBase;
class BattlePieceBase;
class Pieces;
namespace plat {
class SkeletonAnimation;
}

namespace match_effects {

// Reported strengths of the vibration kinds (the device handler's own patterns play).
constexpr std::int32_t kLightPulse = 90;
constexpr std::int32_t kHeavyPulse = 150;
constexpr std::int32_t kDurationPulse = 170;

// Once with the audio handler's defaults; reported to the battle's watcher in every case.
AudioHandler::Player PlaySound(std::string_view name);
void VibrateLight();
void VibrateHeavy();
void VibrateThreeTimes();  // reported as three heavy pulses
void VibrateFor(float seconds);
void ShakeCamera(std::int32_t level);  // "BATTLE_SHAKE_CAMERA" with the level

// A pooled skeleton at a scene position, its renderer at sortingOrder (absolute), playing the
// animation; with despawnAtEnd it goes back when a one-shot ends. None when the pools cannot
// give one (logged by them).
plat::SkeletonAnimation* PlaySpineAt(BattleObjectType type, plat::Vec3 position, std::int32_t sortingOrder,
                                     std::string_view animation, bool loop, bool despawnAtEnd);

plat::Vec3 CellCentre(std::int32_t column, std::int32_t row);  // the cell's centre, z 0
BattlePieceBase* ViewOf(const Pieces* piece);                  // none for a missing piece or view
// The scene position of a piece's view, or its cell's centre when it has none.
plat::Vec3 ViewPos(const Pieces* piece);

}  // namespace match_effects
}  // namespace m3
