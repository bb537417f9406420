/*
 * Binds the parts of a booster button, gives them their sprites for the current lock state and
 * level look, and moves the button or its icon onto canvases of their own. InitializeUI has to
 * come first, since the part references are empty until it runs. InitData then hands the data to
 * the inherited LoadData, while LoadIcon and LoadFrameInfo are this button's overrides for its
 * sprites. Selection and hint are separate states: SelectProp works on the button's own node,
 * ShowClickNotice on Tran_UpEffect and the particle effect.
 */
#include "pages/level/Sol_Prop_BattleMain.h"

#include "pages/level/LevelWidgets.h"
#include "pages/rewards/SolWidget.h"

#include "resources/ResourceManager.h"
#include "ui/effects/EffectLoader.h"
#include "ui/effects/ParticleEntity.h"

#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

// The parts are looked up on the first call only, but OnLoadedUIObj runs on every call. A copied
// button starts with _hasLoadUI false, so it looks up the parts under its own node.
void Sol_Prop_BattleMain::InitializeUI() {
    if (!_hasLoadUI) {
        _hasLoadUI = true;
        plat::Node& root = node();
        Img_Frame = SolWidget::QuietPart<plat::Image>(root, "Img_Frame");
        Image_GuideBg = SolWidget::QuietPart<plat::Image>(root, "Img_Frame/Image_GuideBg");
        // The guide background may sit under the frame or directly under the root; the second path
        // is tried only when the first finds nothing.
        if (!Image_GuideBg.alive()) Image_GuideBg = SolWidget::QuietPart<plat::Image>(root, "Image_GuideBg");
        Tran_Effect_Notice = SolWidget::QuietPart<plat::Node>(root, "Tran_Effect_Notice");
        Tran_UpEffect = SolWidget::QuietPart<plat::Node>(root, "Tran_UpEffect");
        Img_Icon = SolWidget::QuietPart<plat::Image>(root, "Tran_UpEffect/Img_Icon");
        Tran_Count = SolWidget::QuietPart<plat::Node>(root, "Tran_UpEffect/Tran_Count");
        Txt_Count = SolWidget::QuietPart<plat::Text>(root, "Tran_UpEffect/Tran_Count/Txt_Count");
        Tran_Add = SolWidget::QuietPart<plat::Node>(root, "Tran_Add");
        Tran_Infinite = SolWidget::QuietPart<plat::Node>(root, "Tran_Infinite");
        Txt_InfiniteTime = SolWidget::QuietPart<plat::Text>(root, "Tran_Infinite/Txt_InfiniteTime");
        Tran_Lock = SolWidget::QuietPart<plat::Node>(root, "Tran_Lock");
        Txt_UnlockLevel = SolWidget::QuietPart<plat::Text>(root, "Tran_Lock/Txt_UnlockLevel");
        Tran_OnlyLevel = SolWidget::QuietPart<plat::Node>(root, "Tran_OnlyLevel");
        Txt_OnlyLevelCount =
            SolWidget::QuietPart<plat::Text>(root, "Tran_OnlyLevel/Nd_Count/Txt_OnlyLevelCount");
    }
    OnLoadedUIObj();
}

void Sol_Prop_BattleMain::InitUI() {
    levelview::Show(Tran_OnlyLevel.get(), false);
    levelview::Show(Tran_Effect_Notice.get(), false);
}

void Sol_Prop_BattleMain::InitData(const std::string& propId, std::int32_t levelId, std::int32_t count) {
    LogUtil::Log("加载战斗道具数据, propId=" + propId + ", levelId=" + std::to_string(levelId) +
                 ", count=" + std::to_string(count));
    LoadData(propId, levelId, count);
}

void Sol_Prop_BattleMain::LoadIcon() {
    LevelLook::SetSprite(Img_Icon.get(), LockAwareIconName());
}

// LevelType is read only when this runs, so setting it later does not change the frame by itself.
// A locked booster gets one frame for all looks and returns early, which leaves Image_GuideBg with
// the sprite it had.
void Sol_Prop_BattleMain::LoadFrameInfo() {
    if (!IsPropUnlock) {
        LevelLook::SetSprite(Img_Frame.get(), "battle_daoju_bg_unlock");
        return;
    }
    const ELevelLook look = LookOf(LevelType);
    LevelLook::SetSprite(Img_Frame.get(), ByLook(look, "battle_daoju_bg", "hardlevels_battle_daoju_bg",
                                                 "superhard_battle_daoju_bg"));
    LevelLook::SetSprite(Image_GuideBg.get(), ByLook(look, "imag_guide_kuang2", "imag_guide_kuang2_hard",
                                                     "imag_guide_kuang2_superhard"));
}

void Sol_Prop_BattleMain::OnPropClick() {
    // The hint goes off before the handler runs, so a hint the handler turns on again stays on.
    // The -1 is not used as an order, because the off path never reads it.
    ShowClickNotice(false, -1);
    if (HandleClick) HandleClick(*this);
}

void Sol_Prop_BattleMain::SelectProp(bool on, int sortingOrder) {
    Selected = on;
    levelview::OwnCanvas(&node(), on, sortingOrder);
    if (Image_GuideBg.alive()) Image_GuideBg->node().setActive(on);
}

void Sol_Prop_BattleMain::SetSortingOrder(int order) {
    levelview::OwnCanvas(&node(), true, order);
}

// Order matters between the layers: with sortingOrder 10 the notice effect is sorted at 10 and
// Tran_UpEffect at 11, which keeps icon and count above the particles.
void Sol_Prop_BattleMain::ShowClickNotice(bool on, int sortingOrder) {
    _noticeOn = on;
    if (plat::Animator* animator = node().getComponent<plat::Animator>()) animator->setEnabled(on);
    if (on) {
        levelview::OwnCanvas(Tran_UpEffect.get(), true, sortingOrder + 1);
    } else {
        // The animator may be stopped part way through its clip, so the icon is put back to its
        // local origin here.
        if (Img_Icon.alive()) Img_Icon->node().transform().setLocalPosition({0, 0, 0});
        levelview::OwnCanvas(Tran_UpEffect.get(), false);
    }
    ShowNoticeEffect(on, sortingOrder);
}

void Sol_Prop_BattleMain::ShowNoticeEffect(bool on, int sortingOrder) {
    levelview::Show(Tran_Effect_Notice.get(), on);
    // The effect is loaded on the first call, even one that turns the hint off, and then reused.
    // If the load fails, _noticeEffect stays empty and the next call tries again.
    if (!_noticeEffect.alive() && Tran_Effect_Notice.alive()) {
        if (ResourceManager* resources = ResourceManager::instance()) {
            if (ParticleEntity* effect = LoadEffect(*resources, NOTICE_EFFECT, Tran_Effect_Notice.get()))
                _noticeEffect = plat::Ref<plat::Node>(effect->node());
        }
    }
    if (on && _noticeEffect.alive())
        DisplayUtil::SetRendererSortingOrder(_noticeEffect.get(), sortingOrder, true, false);
}

}  // namespace m3
