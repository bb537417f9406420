#pragma once

#include "platform/base/Math.h"
#include "platform/base/Ref.h"

#include "engine/blocks/BlockRef.h"
#include "engine/blocks/Pieces.h"
#include "engine/core/PiecesType.h"
#include "engine/core/RecordMission.h"

#include <cstdint>
#include <functional>
#include <string>

namespace m3 {

class BattlePiecesFlyItemBase;
class ParticleEntity;

// EBattleFlyType: the kind of a flight; it also picks the mover.
enum class EBattleFlyType : std::int32_t {
    MissionFly = 0,     // to a level target on the in-level screen
    CollectionFly = 1,  // to the skill-collection point
    CurtainFly = 2,     // to a collecting board element (curtain, drill): the curtain mover
};

// BattlePiecesFlyData: one flight of a fly sprite to its target.
struct BattlePiecesFlyData {
    EBattleFlyType BattleFlyType = EBattleFlyType::MissionFly;
    plat::Ref<BattlePiecesFlyItemBase> FlyItem;  // the pooled sprite that flies
    plat::Vec3 TargetPos;                        // scene position it lands on
    float Delay = 0.0f;                          // seconds before it starts
    std::function<void()> OnComplete;            // run on landing
    float TargetScale = 0.8f;
    bool SetSortingOrder = true;          // the flight manages the sprite's sorting order
    bool IsDespawnOnFlyComplete = true;   // the sprite goes back to its pool on landing
    std::int32_t SortingOrderOffset = 0;  // its index in its group
    MissionTypeEnum MissionType = MissionTypeEnum::Mission_None;
    std::int32_t MissionCount = 1;
    PiecesRef Pieces;  // the matched piece, if any (checked: it may be gone)
    m3::PiecesType PiecesType = m3::PiecesType::PiecesType_None;

    // "BattleFlyType = ..,TargetScale = ..,FlyObj = ..,SetSortingOrder = .." while logging is on.
    std::string ToString() const;
};

// ElineFlyDirection: where a line flight travels.
enum class ElineFlyDirection : std::int32_t {
    Top = 0,
    Bottom = 1,
    Left = 2,
    Right = 3,
};

// LineFlyObject: one running line flight, its particle held with the pools' spawn number it had, so
// a particle that went back (and maybe out again for another effect) is never returned twice.
struct LineFlyObject {
    plat::Ref<ParticleEntity> FlyEffect;
    std::uint64_t Use = 0;
    ElineFlyDirection Dir = ElineFlyDirection::Top;
};

}  // namespace m3
