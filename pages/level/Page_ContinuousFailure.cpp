/*
 * Fills the popup in two independent steps each time InitData runs: the frame sprites and text
 * colours follow the look of the battle's level, then the suggested booster is searched for and
 * its text and icon are shown. The search leaves its result in _usePropId, which the use button
 * reads later, so LoadPropInfo has to run before a tap. Both buttons end in ShowRetry and differ
 * only in the list of preselected boosters they pass.
 */
#include "pages/level/Page_ContinuousFailure.h"

#include "battle/BattleHelper.h"
#include "pages/level/LevelFlowServices.h"
#include "pages/level/LevelLook.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"

#include "core/util/BoosterKinds.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

namespace {

// One row of art for a level look; the frames follow the order Img_Frame1 to Img_Frame4.
struct FailureLook {
    std::array<const char*, 4> frames;
    const char* close;
    const char* title;
    const char* titleEffect;  // shadow and outline
    const char* body;         // the description and the tips
};
// The look from LevelLook::OfBattle() is the row index, so row order matters: look 1 takes the
// hard frames and hardlevels_button_close. A look of 3 would need a fourth row here first.
constexpr std::array<FailureLook, 3> kFailureLooks{{
    {{"frame_com1_bg2", "frame_com1_bg4", "frame_com2_bg1", "frame_com2_bg2"},
     "common_button_close",
     "#f3e8ab",
     "#2e4dac",
     "#9e431a"},
    {{"frame_hard_com1_bg2", "frame_hard_com1_bg4", "frame_hard_com2_bg1", "frame_hard_com2_bg2"},
     "hardlevels_button_close",
     "#ffe3e3",
     "#6d0fcd",
     "#9e431a"},
    {{"frame_superhard_com1_bg2", "frame_superhard_com1_bg4", "frame_superhard_com2_bg1",
      "frame_superhard_com2_bg2"},
     "superhard_levels_frame_btn_close",
     "#ffcde1",
     "#730033",
     "#730033"},
}};

// Ends in a slash because the view names are appended directly, giving for example Frame/Btn_Use.
constexpr const char* kFrame = "SafePanel/Tran_Ani/Tran_Normal/Frame/";

}  // namespace

Page_ContinuousFailure::Page_ContinuousFailure() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Tran_Ani", "SafePanel/Tran_Ani", Tran_Ani);
    DeclareView("Tran_Normal", "SafePanel/Tran_Ani/Tran_Normal", Tran_Normal);
    const std::string frame = kFrame;
    DeclareView("Img_Frame1", frame + "Img_Frame1", Img_Frame1);
    DeclareView("Img_Frame2", frame + "Img_Frame2", Img_Frame2);
    DeclareView("Img_Frame3", frame + "Img_Frame3", Img_Frame3);
    DeclareView("Img_Frame4", frame + "Img_Frame4", Img_Frame4);
    DeclareView("Btn_Close", frame + "Btn_Close", Btn_Close);
    DeclareView("Txt_Title", frame + "Txt_Title", Txt_Title);
    DeclareView("Img_PropIcon", frame + "Img_PropIcon", Img_PropIcon);
    DeclareView("Txt_PropDes", frame + "Txt_PropDes", Txt_PropDes);
    DeclareView("Txt_Tips", frame + "Txt_Tips", Txt_Tips);
    DeclareView("Btn_Use", frame + "Btn_Use", Btn_Use);
}

void Page_ContinuousFailure::OnLoadedUIObj() {
    // A second load must not add the handlers again, or one tap would open the retry twice.
    if (_clicksBound) return;
    _clicksBound = true;
    if (plat::Button* use = Btn_Use.get())
        use->onClick().add(plat::Delegate<>::bind(*this, &Page_ContinuousFailure::OnUseBtnClick));
    if (plat::Button* close = Btn_Close.get())
        close->onClick().add(plat::Delegate<>::bind(*this, &Page_ContinuousFailure::OnCloseBtnClick));
}

void Page_ContinuousFailure::InitData(const ui::WindowArgs& args) {
    (void)args;
    LoadFrameWithLevelType();
    LoadPropInfo();
}

void Page_ContinuousFailure::LoadFrameWithLevelType() {
    const std::optional<std::int32_t> look = LevelLook::OfBattle();
    // No look leaves the sprites and colours as they already are.
    if (!look) return;
    const FailureLook& l = kFailureLooks[static_cast<std::size_t>(*look)];
    const std::array<plat::Image*, 4> frames{Img_Frame1.get(), Img_Frame2.get(), Img_Frame3.get(),
                                             Img_Frame4.get()};
    for (std::size_t i = 0; i < frames.size(); ++i) LevelLook::SetSprite(frames[i], l.frames[i]);
    if (plat::Button* close = Btn_Close.get())
        LevelLook::SetSprite(close->node().getComponent<plat::Image>(), l.close);
    LevelLook::Paint(Txt_Title.get(), l.title, l.titleEffect);
    LevelLook::Paint(Txt_PropDes.get(), l.body, {});
    LevelLook::Paint(Txt_Tips.get(), l.body, {});
}

void Page_ContinuousFailure::LoadPropInfo() {
    // Cleared first, so a booster used up since an earlier opening isn't offered again.
    _usePropId.clear();
    const UserDataManager* user = UserDataManager::instance();
    // The start screen's boosters, in the order their rows give.
    for (const BoosterKind& kind : ActiveBoosterKinds()) {
        // Stops at the first match: with counts 0, 2 and 5 on three start-screen kinds, the second
        // is kept. Without user data nothing is suggested.
        if (kind.onStartScreen() && user && user->GetItemCount(kind.id) >= 1) {
            _usePropId = std::string(kind.id);
            break;
        }
    }
    const ConfigItem* row = _usePropId.empty() ? nullptr : ConfigUtil::ConfigItemData().Find(_usePropId);
    // Text and icon then stay unchanged, but an id found above remains set and is still
    // preselected by the use button.
    if (!row) return;
    if (plat::Text* des = Txt_PropDes.get()) DisplayExtensions::SetStr(*des, row->Desc);
    LevelLook::SetSprite(Img_PropIcon.get(), Util::TransIconName(row->Icon, BattleHelper::UseNewPieces()));
}

void Page_ContinuousFailure::OnUseBtnClick() {
    // Nothing held: the retry opens without a preselection rather than with an empty id.
    ShowRetry(_usePropId.empty() ? std::vector<std::string>{} : std::vector<std::string>{_usePropId});
}

void Page_ContinuousFailure::OnCloseBtnClick() {
    ShowRetry({});
}

// Level id and type are read from the battle at the tap, not stored when the page opens.
void Page_ContinuousFailure::ShowRetry(std::vector<std::string> selectedProps) {
    const bool endless = LevelLook::BattleLevelType() == ELevelType::EndlessMode;
    LevelFlowServices::Current().ShowLevelDetail(LevelLook::BattleLevelId(), true, selectedProps, endless,
                                                 "");
}

}  // namespace m3
