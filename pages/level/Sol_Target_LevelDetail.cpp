/*
 * Fills a target badge once with icon, count and colours; it has no running update. InitializeUI
 * binds the two parts, then InitData may be called as often as needed, and each call replaces
 * everything shown.
 */
#include "pages/level/Sol_Target_LevelDetail.h"

#include "battle/BattleHelper.h"
#include "pages/level/LevelWidgets.h"
#include "pages/rewards/SolWidget.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

Sol_Target_LevelDetail* Sol_Target_LevelDetail::Initialization(
    const std::string& assetName, plat::Node* parent, bool setDefaultTransformInfo, bool active,
    bool isReferenceByParent, const std::string& groupName, bool isPermanent) {
    return SolWidget::Initialization<Sol_Target_LevelDetail>(
        assetName, parent, setDefaultTransformInfo, active, isReferenceByParent, groupName, isPermanent);
}

void Sol_Target_LevelDetail::InitializeUI() {
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    Img_Icon = SolWidget::Part<plat::Image>(node(), "Img_Icon");
    Txt_Count = SolWidget::Part<plat::Text>(node(), "Txt_Count");
}

// levelId comes before levelType here, the reverse of Sol_Target_BattleMain::InitData. The count
// is printed as given, so 0 shows as "0".
void Sol_Target_LevelDetail::InitData(MissionTypeEnum missionType, std::int32_t count, std::int32_t levelId,
                                      ELevelType levelType) {
    MissionType = missionType;
    levelview::SetPlain(Txt_Count.get(), std::to_string(count));
    LevelLook::SetSprite(Img_Icon.get(), BattleHelper::GetMissionSpriteName(missionType, levelId));
    const ELevelLook look = LookOf(levelType);
    // The text colour is the same for all three looks. Only the effect colour varies, and only for
    // the third look, which takes #730033 instead of #7c3b4e.
    LevelLook::Paint(Txt_Count.get(), ByLook(look, "#fff8d5", "#fff8d5", "#fff8d5"),
                     ByLook(look, "#7c3b4e", "#7c3b4e", "#730033"));
}

}  // namespace m3
