#include "pages/level/Sol_Prop_BattleMain.h"

#include "pages/level/LevelWidgets.h"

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

#include <type_traits>

namespace m3 {

namespace {

template <class T>
plat::Ref<T> part(plat::Node& root, const char* path) {
    plat::Node* n = root.find(path);
    if (!n) return {};
    if constexpr (std::is_same_v<T, plat::Node>) {
        return plat::Ref<plat::Node>(*n);
    } else {
        T* c = n->getComponent<T>();
        return c ? plat::Ref<T>(*c) : plat::Ref<T>();
    }
}

}  // namespace

void Sol_Prop_BattleMain::InitializeUI() {
    if (!_hasLoadUI) {
        _hasLoadUI = true;
        plat::Node& root = node();
        Img_Frame = part<plat::Image>(root, "Img_Frame");
        Image_GuideBg = part<plat::Image>(root, "Img_Frame/Image_GuideBg");
        if (!Image_GuideBg.alive()) Image_GuideBg = part<plat::Image>(root, "Image_GuideBg");
        Tran_Effect_Notice = part<plat::Node>(root, "Tran_Effect_Notice");
        Tran_UpEffect = part<plat::Node>(root, "Tran_UpEffect");
        Img_Icon = part<plat::Image>(root, "Tran_UpEffect/Img_Icon");
        Tran_Count = part<plat::Node>(root, "Tran_UpEffect/Tran_Count");
        Txt_Count = part<plat::Text>(root, "Tran_UpEffect/Tran_Count/Txt_Count");
        Tran_Add = part<plat::Node>(root, "Tran_Add");
        Tran_Infinite = part<plat::Node>(root, "Tran_Infinite");
        Txt_InfiniteTime = part<plat::Text>(root, "Tran_Infinite/Txt_InfiniteTime");
        Tran_Lock = part<plat::Node>(root, "Tran_Lock");
        Txt_UnlockLevel = part<plat::Text>(root, "Tran_Lock/Txt_UnlockLevel");
        Tran_OnlyLevel = part<plat::Node>(root, "Tran_OnlyLevel");
        Txt_OnlyLevelCount = part<plat::Text>(root, "Tran_OnlyLevel/Nd_Count/Txt_OnlyLevelCount");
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
    levelview::SetSprite(Img_Icon.get(), LockAwareIconName());
}

void Sol_Prop_BattleMain::LoadFrameInfo() {
    if (!IsPropUnlock) {
        levelview::SetSprite(Img_Frame.get(), "battle_daoju_bg_unlock");
        return;
    }
    const ELevelLook look = LookOf(LevelType);
    levelview::SetSprite(Img_Frame.get(), ByLook(look, "battle_daoju_bg", "hardlevels_battle_daoju_bg",
                                                 "superhard_battle_daoju_bg"));
    levelview::SetSprite(Image_GuideBg.get(), ByLook(look, "imag_guide_kuang2", "imag_guide_kuang2_hard",
                                                     "imag_guide_kuang2_superhard"));
}

void Sol_Prop_BattleMain::OnPropClick() {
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

void Sol_Prop_BattleMain::ShowClickNotice(bool on, int sortingOrder) {
    _noticeOn = on;
    if (plat::Animator* animator = node().getComponent<plat::Animator>()) animator->setEnabled(on);
    if (on) {
        levelview::OwnCanvas(Tran_UpEffect.get(), true, sortingOrder + 1);
    } else {
        if (Img_Icon.alive()) Img_Icon->node().transform().setLocalPosition({0, 0, 0});
        levelview::OwnCanvas(Tran_UpEffect.get(), false);
    }
    ShowNoticeEffect(on, sortingOrder);
}

void Sol_Prop_BattleMain::ShowNoticeEffect(bool on, int sortingOrder) {
    levelview::Show(Tran_Effect_Notice.get(), on);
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
