/*
 * Fills a popup with one row per mission of the current battle level and closes it again by timer.
 * InitData picks the background, refills the rows and arms the delayed call; DoClose then either
 * returns or re-arms itself while another page is on top. Both store the pending call in one
 * handle, which OnRelease kills.
 */
#include "pages/level/Page_BattleLevelStart.h"

#include "battle/BattleHelper.h"
#include "pages/level/LevelLook.h"
#include "pages/level/Sol_Target_LevelStart.h"

#include "ui/framework/WindowHandler.h"

#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"

#include <array>

namespace m3 {

namespace {

constexpr std::array<const char*, 3> kBackgrounds{"frame_target_bg1", "frame_target_bg2", "frame_target_bg3"};

}  // namespace

Page_BattleLevelStart::Page_BattleLevelStart() {
    CacheRepeat = true;
    CacheAssets = {TARGET_ASSET};
    LoadScene = ESceneType::BattleScene;
    IsPlayCommonInAnimation = true;
    DeclareView("Tran_Move", "SafePanel/Tran_Move", Tran_Move);
    DeclareView("Img_BG", "SafePanel/Tran_Move/Img_BG", Img_BG);
    DeclareView("Tran_TargetList", "SafePanel/Tran_Move/Tran_TargetList", Tran_TargetList);
}

void Page_BattleLevelStart::InitData(const ui::WindowArgs& args) {
    (void)args;
    // The look is used unchecked as an index, so it must be 0 to 2; with no look the image keeps
    // its sprite.
    if (const std::optional<std::int32_t> look = LevelLook::OfBattle())
        LevelLook::SetSprite(Img_BG.get(), kBackgrounds[static_cast<std::size_t>(*look)]);
    FillTargets();
    // A call left from an earlier showing would close this one too early.
    _closeCall.kill();
    _closeCall = plat::Tweens::of(platform())
                     .delayedCall(
                         *this, TIME_SHADE_DISAPPEAR, [this] { DoClose(); }, plat::TimeBase::Scaled);
}

void Page_BattleLevelStart::FillTargets() {
    plat::Node* list = Tran_TargetList.get();
    if (!list) return;
    // Rows are reused, so after a level with four missions, one with two must leave rows 2 and 3
    // hidden.
    for (std::size_t i = 0; i < list->childCount(); ++i) list->child(i).setActive(false);
    const LevelRuntimeData* level = BattleHelper::GetLevelRuntimeData(LevelLook::BattleLevelId());
    if (!level) {
        LogUtil::LogWarning("Page_BattleLevelStart: 没有关卡数据，不显示目标");
        return;
    }
    std::size_t k = 0;
    for (const auto& [missionType, count] : level->MissionDatas) {
        Sol_Target_LevelStart* target = nullptr;
        // With one existing row and three missions, k = 0 reuses it and k = 1 and 2 create new
        // ones.
        if (k < list->childCount()) {
            plat::Node& child = list->child(k);
            target = child.getComponent<Sol_Target_LevelStart>();
            if (!target) target = &child.addComponent<Sol_Target_LevelStart>();
            target->InitializeUI();
            child.setActive(true);
        } else {
            target = Sol_Target_LevelStart::Initialization(TARGET_ASSET, list);
        }
        ++k;
        if (target) target->InitData(missionType, count);
    }
}

void Page_BattleLevelStart::DoClose() {
    // The banner closes itself only: with a page above it, it waits until it is on top again.
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (windows && windows->GetCurrentUIManager() != this) {
        // The flag limits the warning to one per wait, since this branch repeats until the page is
        // on top.
        if (!_waitingForTop) LogUtil::LogWarning("Page_BattleLevelStart: 不在最上层，等到最上层再关闭");
        _waitingForTop = true;
        _closeCall = plat::Tweens::of(platform())
                         .delayedCall(
                             *this, 0.0, [this] { DoClose(); }, plat::TimeBase::Scaled);
        return;
    }
    _waitingForTop = false;
    ReturnBack(1, {}, true, false, nullptr);
}

void Page_BattleLevelStart::OnRelease() {
    // The pending call holds a raw pointer to this page.
    _closeCall.kill();
}

}  // namespace m3
