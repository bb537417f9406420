/*
 * Runs the rating pop-up: the constructor declares the views, OnLoadedUIObj wires the three
 * buttons and puts a spine figure into its slot, and the click handlers finish the page. Cancel
 * and close meet in DoReturnBack, while the OK button has its own path. Both paths close through
 * the base class and end by recording a reason code.
 */
#include "pages/profile/Page_Rate.h"

#include "sdk/hub/RecordManager.h"
#include "sdk/hub/RecordSundry.h"

#include "resources/ResourceManager.h"

#include "core/storage/MemoryHelper.h"
#include "core/util/AnimationHelper.h"
#include "core/util/CommonHelper.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"

namespace m3 {

namespace {

void record(std::int32_t reason) {
    if (RecordManager* recorder = RecordManager::Instance())
        recorder->RecordFuctionBtnClick(static_cast<ERecordSundryType>(reason), {});
}

}  // namespace

Page_Rate::Page_Rate() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsHandleShadeClick = false;
    DeclareView("Btn_Close", "SafePanel/Frame/Btn_Close", Btn_Close);
    DeclareView("Tran_Spine_Girl", "SafePanel/Image_Content/GirlMask/Tran_Spine_Girl", Tran_Spine_Girl);
    DeclareView("Btn_Cancel", "SafePanel/Btn_Cancel", Btn_Cancel);
    DeclareView("Btn_OK", "SafePanel/Btn_OK", Btn_OK);
}

void Page_Rate::OnLoadedUIObj() {
    // A repeated call must not add the click delegates again, or one click would run its handler
    // twice, nor load a second figure into the slot.
    if (_bound) return;
    _bound = true;
    if (plat::Button* b = Btn_Close.get())
        b->onClick().add(plat::Delegate<>::bind(*this, &Page_Rate::OnCloseBtnClick));
    if (plat::Button* b = Btn_Cancel.get())
        b->onClick().add(plat::Delegate<>::bind(*this, &Page_Rate::OnCancelBtnClick));
    if (plat::Button* b = Btn_OK.get())
        b->onClick().add(plat::Delegate<>::bind(*this, &Page_Rate::OnOkBtnClick));
    ResourceManager* resources = ResourceManager::instance();
    if (plat::Node* slot = Tran_Spine_Girl.get(); slot && resources)
        if (plat::Node* girl = resources->LoadGameObject(kGirlAsset, slot, {}, "", false))
            AnimationHelper::PlayGraphicSpine(girl, "jieshao", true);
}

void Page_Rate::DoReturnBack() {
    // The qualified call matters: this class overrides OnCloseBtnClick to call DoReturnBack, so an
    // unqualified call here would recurse without end.
    MyUIBase::OnCloseBtnClick();
    record(kRecordNotNow);
}

void Page_Rate::OnOkBtnClick() {
    // The answer is stored before the page closes and the game hands over to the store.
    MemoryHelper::SetRateUsInfo(true);
    MyUIBase::OnCloseBtnClick();
    CommonHelper::JumpToApplicationStore();
    record(kRecordRate);
}

}  // namespace m3
