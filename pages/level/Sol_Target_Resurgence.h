#pragma once

// Sol_Target_Resurgence: one entry of what giving up would lose: an icon with a count, or another
// widget placed in it in their stead (ChangeItem). The count's colours follow the battle's look.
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

class Sol_Target_Resurgence : public plat::Cloneable<Sol_Target_Resurgence> {
public:
    static Sol_Target_Resurgence* Initialization(const std::string& assetName, plat::Node* parent,
                                                 bool setDefaultTransformInfo = true, bool active = true,
                                                 const std::string& groupName = {}, bool isPermanent = false);

    void InitializeUI();  // binds the parts and colours the count, once
    void OnLoadedUIObj() { LoadFrameWithLevelType(); }
    void LoadFrameWithLevelType();
    void InitData(const std::string& spriteName, std::int32_t count);
    void InitData(MissionTypeEnum missionType, std::int32_t count);
    // The inner widget in place of the icon and count, at that local offset and scale.
    void ChangeItem(plat::Node& item, float offsetPos_x, float offsetPos_y, float offsetPos_z, float scale);

    MissionTypeEnum MissionType{};
    plat::Ref<plat::Node> Tran_Item;
    plat::Ref<plat::Image> Img_Icon;
    plat::Ref<plat::Text> Txt_Count;

private:
    bool _hasLoadUI = false;
};

}  // namespace m3
