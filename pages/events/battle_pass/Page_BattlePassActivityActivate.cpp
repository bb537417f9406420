/*
 * Runs the popup as a small state machine on _clickStep. InitData fills in the player's head and
 * name, blocks input and plays the entry clip; when that clip's length has passed, the continue
 * button appears and the timer starts. Button and timer both end in OnContinueBtnClick, so a tap
 * and a timeout do the same work. The third step plays the out clip, after which Finish switches
 * windows and runs the caller's callback. Delayed callbacks hold a ref to the page and test it
 * before use.
 */
#include "pages/events/battle_pass/Page_BattlePassActivityActivate.h"

#include "pages/events/battle_pass/Page_BattlePassActivity.h"
#include "pages/rewards/AwardPageSupport.h"
#include "pages/rewards/WidgetLook.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "ui/effects/ParticleEntity.h"
#include "ui/framework/WindowHandler.h"

#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"
#include "core/util/PlayerLooks.h"
#include "core/util/Util.h"

#include "platform/anim/Animation.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <any>

namespace m3::events {

namespace battle_pass_activate {

// Scales the loaded light evenly on its three axes. A failed load gives an empty ref, which the
// cleanup in the last step skips.
plat::Ref<plat::Node> lightUnder(const plat::Ref<plat::Node>& holder, std::int32_t order, float scale) {
    ParticleEntity* made =
        awardpage::LoadEffectUnder("fx_pass_reward_WhiteLight", holder.get(), order, true, {0, 0, 0});
    if (!made) return {};
    made->node().transform().setLocalScale({scale, scale, scale});
    return plat::Ref<plat::Node>(made->node());
}

}  // namespace battle_pass_activate

// The paths follow the prefab's node tree, so a renamed or moved node must be changed here too.
// CacheAssets names the three effects that OnLoadedUIObj and InitData load later.
Page_BattlePassActivityActivate::Page_BattlePassActivityActivate() {
    IsCallSystemBack = false;
    IsShowShade = true;
    IsHandleShadeClick = false;
    IsPlayCommonInAnimation = true;
    IsPlayShadeInAnimation = true;
    CacheAssets = {"fx_pass_reward_YellowLight", "fx_pass_reward_WhiteLight", "fx_ui_continue"};
    const std::string ani = "SafePanel/Tran_Ani/";
    const std::string award = ani + "Des/Tran_Award/";
    DeclareView("Tran_Ani", "SafePanel/Tran_Ani", Tran_Ani);
    DeclareView("Tran_FlyPar", ani + "Tran_FlyPar", Tran_FlyPar);
    DeclareView("Tran_PassAwardFx", ani + "Des/Tran_PassAwardFx", Tran_PassAwardFx);
    DeclareView("Txt_Des", ani + "Des/Txt_Des", Txt_Des);
    DeclareView("Tran_Award", ani + "Des/Tran_Award", Tran_Award);
    DeclareView("Tran_Head", award + "Tran_Head", Tran_Head);
    DeclareView("Img_Head", award + "Tran_Head/Img_Head", Img_Head);
    DeclareView("Img_HeadFrame", award + "Tran_Head/Img_Head/Img_HeadFrame", Img_HeadFrame);
    DeclareView("Txt_Name", award + "Tran_Head/Txt_Name", Txt_Name);
    DeclareView("Tran_Heart", award + "Tran_Heart", Tran_Heart);
    DeclareView("Tran_Box", award + "Tran_Box", Tran_Box);
    DeclareView("Tran_Continue", ani + "Tran_Continue", Tran_Continue);
    DeclareView("Txt_Continue", ani + "Tran_Continue/Txt_Continue", Txt_Continue);
    DeclareView("Tran_ContinueEffect", ani + "Tran_Continue/Tran_ContinueEffect", Tran_ContinueEffect);
    DeclareView("Btn_Continue", ani + "Tran_Continue/Btn_Continue", Btn_Continue);
}

void Page_BattlePassActivityActivate::OnLoadedUIObj() {
    awardpage::LoadEffectUnder("fx_pass_reward_YellowLight", Tran_PassAwardFx.get(), SortingOrder + 6, true,
                               {0, 0, 0});
    // These refs are kept because the last step destroys the three lights before the out clip
    // plays.
    _fx1 = battle_pass_activate::lightUnder(Tran_Heart, SortingOrder + 6, 2.5f);
    _fx2 = battle_pass_activate::lightUnder(Tran_Head, SortingOrder + 6, 2.5f);
    _fx3 = battle_pass_activate::lightUnder(Tran_Box, SortingOrder + 6, 2.5f);
    if (plat::Button* button = Btn_Continue.get())
        button->onClick().add(
            plat::Delegate<>::bind(*this, &Page_BattlePassActivityActivate::OnContinueBtnClick));
    // Btn_Continue is a child of this node, so hiding it keeps the button out of reach until the
    // entry clip has run.
    if (plat::Node* cont = Tran_Continue.get()) cont->setActive(false);
}

void Page_BattlePassActivityActivate::InitData(const ui::WindowArgs& args) {
    // any_cast on a pointer gives null for any other type, so an argument that is not exactly a
    // std::function<void()>, a bare lambda for instance, is passed over and _callBack stays empty.
    if (!args.empty())
        if (const auto* done = std::any_cast<std::function<void()>>(&args[0])) _callBack = *done;
    if (const UserDataManager* user = UserDataManager::instance()) {
        const std::string head = user->GetUserHead();
        if (const ConfigItem* row = ConfigUtil::ConfigItemData().Find(head))
            WidgetLook::SetSprite(Img_Head.get(), Util::TransIconName(row->Icon, false));
        else
            LogUtil::LogError("Page_BattlePassActivityActivate: no item for the head " +
                              LogUtil::ShortText(head, 60));
        if (plat::Text* name = Txt_Name.get()) {
            DisplayExtensions::SetSimpleStr(*name, user->GetUserNameOrDefaultName());
            PlayerLooks::SetUserTagTextState(*name, 2, "#fffaea");
        }
    }
    BlockInteract(true);
    // Records that an unblock is still owed, so OnRelease can lift the block if the page goes
    // before the entry clip ends.
    _blocked = true;
    awardpage::PlayClip(Tran_Ani.get(), kInAni);
    ShowTexts();
    plat::Ref<Page_BattlePassActivityActivate> self(*this);
    plat::Tweens::of(platform()).delayedCall(node(), ClipLength(kInAni), [self] {
        Page_BattlePassActivityActivate* page = self.get();
        if (!page || page->_finished) return;
        page->BlockInteract(false);
        page->_blocked = false;
        if (plat::Node* cont = page->Tran_Continue.get()) cont->setActive(true);
        awardpage::LoadEffectUnder("fx_ui_continue", page->Tran_ContinueEffect.get(), page->SortingOrder + 1,
                                   true, {0, 0, 0});
        page->ArmAutoAdvance();
    });
}

// Gives 0 when the node, its Animation or the clip is missing; the callers then pass a zero delay,
// so a missing clip does not hold up the flow.
double Page_BattlePassActivityActivate::ClipLength(const char* clip) const {
    const plat::Node* ani = Tran_Ani.get();
    const plat::Animation* clips = ani ? ani->getComponent<plat::Animation>() : nullptr;
    const auto* state = clips ? clips->clip(clip) : nullptr;
    return state ? state->length : 0.0;
}

// Killing the old timer first keeps one pending at a time and gives each step its full wait: a tap
// 2 s into step 0 starts a new 3 s for step 1. From step 2 on nothing is armed, so the claim text
// stays until a tap.
void Page_BattlePassActivityActivate::ArmAutoAdvance() {
    _checkClickTw.kill();
    if (_clickStep > 1 || _finished) return;
    plat::Ref<Page_BattlePassActivityActivate> self(*this);
    _checkClickTw = plat::Tweens::of(platform()).delayedCall(node(), kAutoAdvance, [self] {
        if (Page_BattlePassActivityActivate* page = self.get()) page->OnContinueBtnClick();
    });
}

// Step 0 shows puppypass_023, step 1 puppypass_024, and steps 2 and 3 puppypass_025, so the text
// does not change while the out clip plays. The tap hint switches to the claim wording at step 2.
void Page_BattlePassActivityActivate::ShowTexts() {
    const char* des = _clickStep == 0 ? "puppypass_023" : _clickStep == 1 ? "puppypass_024" : "puppypass_025";
    const char* tap = _clickStep <= 1 ? "common_continue01" : "common_tapclaim";
    if (plat::Text* text = Txt_Des.get()) DisplayExtensions::SetStr(*text, des);
    if (plat::Text* text = Txt_Continue.get()) DisplayExtensions::SetStr(*text, tap);
}

void Page_BattlePassActivityActivate::OnContinueBtnClick() {
    // The last step runs once, however many taps and timers come after it.
    if (_finished) return;
    // While this flag is up, Sol_BattlePassItem::LoadUI draws its rows as locked. It has to be set
    // before Finish opens the battle pass page, or the rows would show as unlocked before their
    // unlock clip.
    if (HttpWrapper* http = HttpWrapper::instance()) http->IsNeedShowBattlePassUnlockAni = true;
    // The step is raised before the next two calls because both read it.
    ++_clickStep;
    ArmAutoAdvance();
    ShowTexts();
    if (_clickStep == 1) {
        awardpage::PlayClip(Tran_Ani.get(), "Page_BattlePassActivityActivate_tran_ani_in_1");
    } else if (_clickStep == 2) {
        awardpage::PlayClip(Tran_Ani.get(), "Page_BattlePassActivityActivate_tran_ani_in_2");
    } else {
        _finished = true;
        _checkClickTw.kill();
        for (plat::Ref<plat::Node>* fx : {&_fx1, &_fx2, &_fx3}) {
            if (plat::Node* n = fx->get()) n->destroy();
            *fx = {};
        }
        awardpage::PlayClip(Tran_Ani.get(), kOutAni);
        plat::Ref<Page_BattlePassActivityActivate> self(*this);
        plat::Tweens::of(platform()).delayedCall(node(), ClipLength(kOutAni), [self] {
            if (Page_BattlePassActivityActivate* page = self.get()) page->Finish();
        });
    }
}

// The callback moves into a local first, so the last call does not depend on page members after
// the window calls. It runs even when there is no window handler.
void Page_BattlePassActivityActivate::Finish() {
    std::function<void()> done = std::move(_callBack);
    _callBack = {};
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) {
        windows->ReturnBack(Page_BattlePassActivity::kCityPage);
        windows->ShowWindow(Page_BattlePassActivity::kPageName);
    }
    if (done) done();
}

void Page_BattlePassActivityActivate::OnRelease() {
    _checkClickTw.kill();
    if (_blocked) BlockInteract(false);
}

}  // namespace m3::events
