#pragma once

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

#include "engine/core/RecordMission.h"

#include <cstdint>
#include <map>
#include <vector>

namespace m3 {

// BattleUIData: the HUD anchors the battle page hands to the battle controller. The page owns the
// objects; the battle holds weak handles, so an anchor gone with its page reads as none.
struct BattleUIData {
    std::map<MissionTypeEnum, plat::Ref<plat::Node>> MissionDic;  // target icon per target kind
    std::int32_t SortingOrder = 0;                                // the battle page's canvas order
    plat::Ref<plat::Node> StepObj;                                // the move counter
    std::vector<plat::Ref<plat::Node>> LevelProps;                // the in-level booster buttons
    plat::Ref<plat::Node> SkillCollectionPosObj;                  // not filled by the page
    plat::Ref<plat::Node> DogObj;                                 // not filled by the page
    plat::Ref<plat::Node> SkillPropObj;                           // not filled by the page

    // The live target icon of a kind, or none (logged).
    plat::Node* GetMissionObj(MissionTypeEnum type) const;
};

}  // namespace m3
