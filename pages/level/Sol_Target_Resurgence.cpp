/*
 * Shows an icon with a count, or hides both and hosts another widget in their place. InitializeUI
 * binds the parts and colours the count, after which one of the InitData overloads or ChangeItem
 * supplies the content. Colour comes from the battle's look and is independent of that content.
 */
#include "pages/level/Sol_Target_Resurgence.h"

#include "pages/level/LevelLook.h"
#include "pages/rewards/SolWidget.h"

#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

Sol_Target_Resurgence* Sol_Target_Resurgence::Initialization(const std::string& assetName, plat::Node* parent,
                                                             bool setDefaultTransformInfo, bool active,
                                                             const std::string& groupName, bool isPermanent) {
    return SolWidget::Initialization<Sol_Target_Resurgence>(assetName, parent, setDefaultTransformInfo,
                                                            active, groupName, isPermanent);
}

void Sol_Target_Resurgence::InitializeUI() {
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    Tran_Item = SolWidget::PartNode(node(), "Tran_Item");
    Img_Icon = SolWidget::Part<plat::Image>(node(), "Img_Icon");
    Txt_Count = SolWidget::Part<plat::Text>(node(), "Txt_Count");
    // Has to follow the binding of Txt_Count, which is the text it paints.
    LoadFrameWithLevelType();
}

// May be called repeatedly, and OnLoadedUIObj does so to repaint. Look 2 takes the #730033 effect
// colour, looks 0 and 1 take #7c3b4e, and without a look the colours stay as they are.
void Sol_Target_Resurgence::LoadFrameWithLevelType() {
    const std::optional<std::int32_t> look = LevelLook::OfBattle();
    if (!look) return;
    LevelLook::Paint(Txt_Count.get(), "#fff8d5", *look == 2 ? "#730033" : "#7c3b4e");
}

// For content named directly by its sprite; MissionType keeps its earlier value.
void Sol_Target_Resurgence::InitData(const std::string& spriteName, std::int32_t count) {
    LevelLook::SetSprite(Img_Icon.get(), spriteName);
    if (plat::Text* text = Txt_Count.get()) DisplayExtensions::SetSimpleStr(*text, std::to_string(count));
}

void Sol_Target_Resurgence::InitData(MissionTypeEnum missionType, std::int32_t count) {
    MissionType = missionType;
    if (plat::Text* text = Txt_Count.get()) DisplayExtensions::SetSimpleStr(*text, std::to_string(count));
    LevelLook::SetSprite(Img_Icon.get(),
                         BattleHelper::GetMissionSpriteName(missionType, LevelLook::BattleLevelId()));
}

// Neither InitData overload calls setActive, so the icon and count hidden here are not switched on
// again by a later fill.
void Sol_Target_Resurgence::ChangeItem(plat::Node& item, float offsetPos_x, float offsetPos_y,
                                       float offsetPos_z, float scale) {
    if (plat::Image* icon = Img_Icon.get()) icon->node().setActive(false);
    if (plat::Text* text = Txt_Count.get()) text->node().setActive(false);
    plat::Node* holder = Tran_Item.get();
    if (!holder) return;
    item.setParent(holder, false);
    // Set after the reparenting because offset and scale are local to the holder. One factor
    // serves all axes: scale 0.5 gives {0.5, 0.5, 0.5}.
    SolWidget::SetLocalPosition(item, {offsetPos_x, offsetPos_y, offsetPos_z});
    item.transform().setLocalScale({scale, scale, scale});
}

}  // namespace m3
