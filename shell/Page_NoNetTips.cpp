/*
 * Fills the dialog from its arguments, then blocks window input while the frame animates in.
 * PlayInAnimation takes the block, and the animation's end, a timer and OnRelease all give it back
 * through Unblock, where blocking_ lets only the first of them act.
 */
#include "shell/Page_NoNetTips.h"

#include "shell/PageHelpers.h"

#include "ui/framework/WindowHandler.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/Animator.h"
#include "platform/loop/Task.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

#include <string>

namespace m3 {

namespace {

// The method arrives as a pointer because Unblock is private and this free function may not name
// it. The Ref yields null once the page is gone, so a late wake-up does nothing.
plat::Task UnblockLater(plat::Ref<Page_NoNetTips> page, void (Page_NoNetTips::*unblock)()) {
    co_await plat::realSeconds(Page_NoNetTips::MAX_BLOCK_TIME);
    if (Page_NoNetTips* p = page.get()) (p->*unblock)();
}

// The argument must hold exactly a std::string; a const char* fails the cast, and the label then
// keeps its present text.
void SetKey(const plat::Ref<plat::Text>& text, const ui::WindowArgs& args, std::size_t index) {
    if (index >= args.size() || !text.alive()) return;
    if (const auto* key = std::any_cast<std::string>(&args[index])) DisplayExtensions::SetStr(*text, *key);
}

}  // namespace

Page_NoNetTips::Page_NoNetTips() {
    IsCallSystemBack = true;
    DeclareView("Tran_Frame", "Tran_Frame", Tran_Frame);
    DeclareView("Txt_Title", "Tran_Frame/Txt_Title", Txt_Title);
    DeclareView("Txt_Tips", "Tran_Frame/Txt_Tips", Txt_Tips);
    DeclareView("Btn_Ok", "Tran_Frame/Btn_Ok", Btn_Ok);
    DeclareView("Txt_CenterBtn", "Tran_Frame/Btn_Ok/Txt_CenterBtn", Txt_CenterBtn);
    DeclareView("Btn_Close", "Tran_Frame/Btn_Close", Btn_Close);
}

void Page_NoNetTips::OnAutoLoadedUIObj() {
    BindClick(Btn_Close, *this, &Page_NoNetTips::OnCloseBtnClick);
    BindClick(Btn_Ok, *this, &Page_NoNetTips::OnOkBtnClick);
}

void Page_NoNetTips::InitData(const ui::WindowArgs& args) {
    SetKey(Txt_Title, args, 0);
    SetKey(Txt_Tips, args, 1);
    SetKey(Txt_CenterBtn, args, 2);
    // Cleared first, so that an opening without an action cannot run the one from an earlier
    // opening.
    _handleCnter = {};
    if (args.size() > 3) {
        if (const auto* action = std::any_cast<std::function<void()>>(&args[3])) _handleCnter = *action;
    }
    PlayInAnimation();
}

void Page_NoNetTips::PlayInAnimation() {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (!windows) return;
    windows->BlockInteract(true);
    blocking_ = true;
    plat::Animator* animator = Tran_Frame.alive() ? Tran_Frame->getComponent<plat::Animator>() : nullptr;
    if (!animator) {
        LogUtil::LogWarning("Page_NoNetTips: the frame has no animator, input is not held");
        // The block is already taken here, and no animation will come to end it.
        Unblock();
        return;
    }
    startTask(UnblockLater(plat::Ref<Page_NoNetTips>(*this), &Page_NoNetTips::Unblock),
              "Page_NoNetTips.Unblock");
    const plat::Ref<Page_NoNetTips> self(*this);
    AnimationHelper::PlayAnimation(animator, IN_ANIMATION, [self] {
        if (Page_NoNetTips* page = self.get()) page->Unblock();
    });
}

void Page_NoNetTips::Unblock() {
    // If the animation ends after 0.5 s, it clears the flag, and the timer's call at 2 s returns
    // here instead of lifting a block it does not own.
    if (!blocking_) return;
    blocking_ = false;
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->BlockInteract(false);
}

void Page_NoNetTips::OnOkBtnClick() {
    ReturnBack(1, AfterClose("Page_NoNetTips.Ok", _handleCnter), true, false, nullptr);
}

void Page_NoNetTips::OnRelease() {
    Unblock();
}

}  // namespace m3
