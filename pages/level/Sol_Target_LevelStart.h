#pragma once

// Sol_Target_LevelStart: one target of the level-start banner, its icon and its count, the count
// coloured by the battle's look.
//
// Main thread only.

#include "battle/BattleHelper.h"

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace m3::plat {
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_Target_LevelStart : public plat::Cloneable<Sol_Target_LevelStart> {
public:
    static Sol_Target_LevelStart* Initialization(const std::string& assetName, plat::Node* parent,
                                                 bool setDefaultTransformInfo = true, bool active = true,
                                                 const std::string& groupName = {}, bool isPermanent = false);

    void InitializeUI();  // binds the parts once
    void InitData(MissionTypeEnum missionType, std::int32_t count);

    MissionTypeEnum MissionType{};
    plat::Ref<plat::Image> Img_Icon;
    plat::Ref<plat::Text> Txt_Count;

private:
    bool _hasLoadUI = false;
};

}  // namespace m3
