#pragma once

// Sol_Target_LevelDetail: one target badge of the level start screen: the target's icon and how
// many are needed, the count coloured by the level's look.
//
// Main thread only.

#include "battle/BattleUIData.h"
#include "battle/EnterBattleData.h"

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <string>

namespace m3 {

class Sol_Target_LevelDetail : public plat::Cloneable<Sol_Target_LevelDetail> {
public:
    Sol_Target_LevelDetail() = default;
    // A copy (an instantiated template) starts unbound: the parts are the original's.
    Sol_Target_LevelDetail(const Sol_Target_LevelDetail& other)
        : plat::Cloneable<Sol_Target_LevelDetail>(other) {}

    static Sol_Target_LevelDetail* Initialization(const std::string& assetName, plat::Node* parent,
                                                  bool setDefaultTransformInfo = true, bool active = true,
                                                  bool isReferenceByParent = true,
                                                  const std::string& groupName = {},
                                                  bool isPermanent = false);

    MissionTypeEnum MissionType{};

    void InitializeUI();
    void InitData(MissionTypeEnum missionType, std::int32_t count, std::int32_t levelId,
                  ELevelType levelType);

    plat::Ref<plat::Image> Img_Icon;
    plat::Ref<plat::Text> Txt_Count;

private:
    bool _hasLoadUI = false;
};

}  // namespace m3
