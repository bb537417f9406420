/*
 * Shows a target's remaining count as either a number or a tick, and plays a flash over the icon
 * on a hit. InitializeUI binds the parts and puts them in their resting state, InitData sets icon,
 * colours and first count, and ChangeCount updates the number afterwards. Both of these end in
 * ShowCount, which decides from Remain what is visible. The flash runs apart from the count:
 * DoTargetHitAni starts it and OnTargetHitAniEnd hides the light icon.
 */
#include "pages/level/Sol_Target_BattleMain.h"

#include "battle/BattleHelper.h"
#include "pages/level/LevelWidgets.h"
#include "pages/rewards/SolWidget.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace m3 {

void Sol_Target_BattleMain::InitializeUI() {
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    Img_Icon = SolWidget::QuietPart<plat::Image>(node(), "Img_Icon");
    Img_Icon_Light = SolWidget::QuietPart<plat::Image>(node(), "Img_Icon_Light");
    Txt_Count = SolWidget::QuietPart<plat::Text>(node(), "Txt_Count");
    Tran_Tick = SolWidget::QuietPart<plat::Node>(node(), "Tran_Tick");
    ShowLightIcon(false);
    if (plat::Animator* animator = node().getComponent<plat::Animator>()) {
        _scaleAnimator = plat::Ref<plat::Animator>(*animator);
        // Kept disabled until a hit, so the scale clip does not run by itself when the counter
        // appears.
        animator->setEnabled(false);
    }
    levelview::Show(Tran_Tick.get(), false);
}

void Sol_Target_BattleMain::InitData(MissionTypeEnum missionType, std::int32_t count, ELevelType levelType,
                                     std::int32_t levelId) {
    MissionType = missionType;
    Remain = count;
    const std::string sprite = BattleHelper::GetMissionSpriteName(missionType, levelId);
    LevelLook::SetSprite(Img_Icon.get(), sprite);
    // The light icon gets the same sprite as the normal one, so the flash matches the target's
    // shape.
    LevelLook::SetSprite(Img_Icon_Light.get(), sprite);
    const ELevelLook look = LookOf(levelType);
    LevelLook::Paint(Txt_Count.get(), ByLook(look, "#f5ebcf", "#ffe3e3", "#ffe3e3"),
                     ByLook(look, "#394f95", "#6d0fcd", "#730033"));
    ShowCount();
}

// Takes the new remaining amount, not a difference: with Remain at 5, ChangeCount(3) shows 3.
void Sol_Target_BattleMain::ChangeCount(std::int32_t count) {
    Remain = count;
    ShowCount();
}

// Both parts are hidden first, so number and tick never show together. Remain 3 gives the text
// "3"; 0 or a negative value gives the tick, whose animation is started again on each such call.
void Sol_Target_BattleMain::ShowCount() {
    plat::Node* count = Txt_Count.alive() ? &Txt_Count->node() : nullptr;
    levelview::Show(count, false);
    levelview::Show(Tran_Tick.get(), false);
    if (Remain < 1) {
        levelview::Show(Tran_Tick.get(), true);
        levelview::PlayUiSpine(Tran_Tick.get(), TICK_ANIMATION, false);
        return;
    }
    levelview::Show(count, true);
    levelview::SetPlain(Txt_Count.get(), std::to_string(Remain));
}

void Sol_Target_BattleMain::DoTargetHitAni() {
    ShowLightIcon(true);
    if (plat::Animator* animator = _scaleAnimator.get()) {
        // Enabled before play, since InitializeUI left the animator disabled.
        animator->setEnabled(true);
        animator->play(HIT_ANIMATION);
    }
}

void Sol_Target_BattleMain::ShowLightIcon(bool on) {
    if (Img_Icon_Light.alive()) Img_Icon_Light->node().setActive(on);
}

plat::Node* Sol_Target_BattleMain::Icon() const {
    return Img_Icon.alive() ? &Img_Icon->node() : nullptr;
}

}  // namespace m3
