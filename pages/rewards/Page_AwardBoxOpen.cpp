/*
 * Takes a reward box through a chain of timed steps: it grows, flies in an arc, lands, opens,
 * throws out its awards one by one and waits to be claimed. _stage ties the steps together, since
 * a tap acts only in the stages that accept one and is otherwise ignored. The tweens and delayed
 * calls that carry the chain forward are kept in _waits, so Clear and OnRelease can cut it at any
 * point. Sign-in boxes can also offer an advert, which pays the same awards a second time and
 * splits each widget into a pair.
 */
#include "pages/rewards/Page_AwardBoxOpen.h"

#include "pages/rewards/AwardPageLayout.h"
#include "pages/rewards/RewardAdverts.h"
#include "pages/rewards/SolWidget.h"
#include "pages/rewards/Sol_Award.h"
#include "pages/rewards/Sol_Spine_Ribbon.h"

#include "data/UserDataManager.h"
#include "resources/ResourceManager.h"
#include "ui/effects/ParticleEntity.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/AwardObjBase.h"

#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/SelfAnimationCurve.h"
#include "platform/anim/SkeletonData.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <any>
#include <memory>

namespace m3 {

namespace {

// These types get the sign-in form of the award widget and a smaller end scale, and only they can
// offer the advert.
bool IsSignBox(EAwardBoxType type) {
    return type == EAwardBoxType::SignNormalBox || type == EAwardBoxType::SignSpecialBox;
}

void ScaleTree(plat::Node& node, float v) {
    node.transform().setLocalScale({v, v, v});
    for (std::size_t i = 0; i < node.childCount(); ++i) ScaleTree(node.child(i), v);
}

}  // namespace

Page_AwardBoxOpen::Page_AwardBoxOpen() {
    CacheRepeat = true;
    IsHideSameWindowTypeWindow = false;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsPlayShadeOutAnimation = true;
    ShadeOutTime = 0.16f;
    IsHandleShadeClick = true;
    IsCallSystemBack = true;
    CacheAssets = {"Sol_Award",      "Sol_Spine_Ribbon", "Sol_Continue", Sol_Spine_Ribbon::kSkeleton,
                   "fx_ui_continue", OPEN_EFFECT};
    DeclareView("Txt_Title", "SafePanel/Txt_Title", Txt_Title);
    DeclareView("Txt_Des", "SafePanel/Txt_Des", Txt_Des);
    DeclareView("Tran_Spine_Ribbon", "SafePanel/Tran_Spine_Ribbon", Tran_Spine_Ribbon);
    DeclareView("Tran_StarBox", "SafePanel/Tran_StarBox", Tran_StarBox);
    // This node, the parent of the box, lies inside Tran_StarBox, so moving or scaling
    // Tran_StarBox carries the box along.
    DeclareView("Tran_FlyGoPar", "SafePanel/Tran_StarBox/Tran_FlyGoPar", Tran_FlyGoPar);
    DeclareView("Tran_Continue", "SafePanel/Tran_Continue", Tran_Continue);
    DeclareView("Btn_Continue", "SafePanel/Tran_Continue/Btn_Continue", Btn_Continue);
    DeclareView("Txt_Continue", "SafePanel/Tran_Continue/Btn_Continue/Txt_Continue", Txt_Continue);
    DeclareView("Btn_Ad", "SafePanel/Btn_Ad", Btn_Ad);
}

plat::SkeletonGraphic* Page_AwardBoxOpen::Box() const {
    return _box.get();
}

// Click handlers are added here and not in InitData, which starts by clearing an earlier fill;
// added there, they would pile up and one tap would run several times.
void Page_AwardBoxOpen::OnLoadedUIObj() {
    for (plat::Node* part : {Tran_Continue.get(), Tran_Spine_Ribbon.get(), Btn_Ad.get()})
        awardpage::Show(part, false);
    for (plat::Text* text : {Txt_Title.get(), Txt_Des.get()})
        if (text) text->node().setActive(false);
    awardpage::LoadEffectUnder("fx_ui_continue", Tran_Continue.get(), SortingOrder - 1, false, {0, 0, 0});
    // One handler: continue before the box opens, claim once the awards are out.
    if (plat::Button* button = Btn_Continue.get())
        button->onClick().add(plat::Delegate<>::bind(*this, &Page_AwardBoxOpen::HandleOnShadeClick));
    if (plat::Button* ad = Btn_Ad.alive() ? Btn_Ad->getComponent<plat::Button>() : nullptr)
        ad->onClick().add(plat::Delegate<>::bind(*this, &Page_AwardBoxOpen::OnAdBtnClick));
}

// Returns the page to its state before a fill. The waits are killed first because their callbacks
// use the widgets and _data dropped below.
void Page_AwardBoxOpen::Clear() {
    for (const plat::TweenHandle& wait : _waits) wait.kill();
    _waits.clear();
    for (const plat::Ref<Sol_Award>& widget : _solAwards)
        if (Sol_Award* w = widget.get()) w->node().destroy();
    _solAwards.clear();
    for (const plat::Ref<Sol_Award>& copy : _copies)
        if (Sol_Award* w = copy.get()) w->node().destroy();
    _copies.clear();
    _doubled = false;
    // Undoes the Set(true) of OnAdvertClosed, whose delayed Set(false) may just have been killed
    // with the waits.
    _input.Set(false);
    if (plat::SkeletonGraphic* box = _box.get()) box->node().destroy();
    _box = {};
    _ribbon = {};
    _data.reset();
    _fromePage.clear();
    _endPos.clear();
    _stage = EStage::None;
    _released = false;
}

// Sends the same message as a successful start. _fromePage is still empty when the arguments
// themselves were bad. The Failed stage lets the next tap close the page.
void Page_AwardBoxOpen::Fail(const std::string& error) {
    LogUtil::LogError(error);
    _stage = EStage::Failed;
    // The opener waits for this to enable its own button again.
    MessageDispatcher::SendMessage(this, OPEN_MESSAGE, std::any(_fromePage));
}

// Checks the data and loads the box before anything is shown; each failure goes through Fail and
// returns. After that the order matters: the layout is placed first, then the box's start position
// is worked out from it.
void Page_AwardBoxOpen::InitData(const ui::WindowArgs& args) {
    Clear();
    if (args.empty()) {
        Fail("打开宝箱失败，缺少必要参数!");
        return;
    }
    // The any must hold a shared_ptr to the base type itself. A shared_ptr to a derived data class
    // does not match and gives null, so the opener has to convert it before storing it.
    const auto* data = std::any_cast<std::shared_ptr<AwardBoxOpenDataBase>>(&args[0]);
    if (!data || !*data) {
        Fail(std::string("打开宝箱失败，参数类型错误!args[0] = ") + args[0].type().name());
        return;
    }
    _data = *data;
    _fromePage = _data->FromePage;
    const AwardBoxLook& look = _data->Look();
    if (LogUtil::CanShowLog()) LogUtil::Log("打开宝箱,_data = " + _data->ToString());
    if (look.AwardBoxSpineName.empty()) {
        Fail("打开宝箱失败，AwardBoxSpineName 不能为空!");
        return;
    }
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* made = resources && Tran_FlyGoPar.alive()
                           ? resources->LoadGameObject(look.AwardBoxSpineName, Tran_FlyGoPar.get())
                           : nullptr;
    plat::SkeletonGraphic* box = made ? made->getComponent<plat::SkeletonGraphic>() : nullptr;
    if (!box) {
        // An object without a skeleton is destroyed here, since _box is not set yet and Clear
        // would not find it.
        if (made) made->destroy();
        Fail("打开宝箱失败，宝箱" + look.AwardBoxSpineName + "不存在!");
        return;
    }
    _box = plat::Ref<plat::SkeletonGraphic>(*box);

    // A ribbon takes the place of the title: the title is filled only when no ribbon can be used.
    // The title stays hidden until ShowCongratulations.
    if (_data->RibbonType != Sol_Spine_Ribbon::ERibbonType::None && Tran_Spine_Ribbon.alive() &&
        Tran_Spine_Ribbon->childCount() > 0) {
        Tran_Spine_Ribbon->setActive(true);
        Sol_Spine_Ribbon* ribbon = Sol_Spine_Ribbon::Bind(Tran_Spine_Ribbon->child(0));
        ribbon->node().setActive(true);
        ribbon->InitData(_data->RibbonType);
        _ribbon = plat::Ref<Sol_Spine_Ribbon>(*ribbon);
    } else if (!_data->Title.empty() && Txt_Title.alive()) {
        DisplayExtensions::SetStr(*Txt_Title, _data->Title);
    }
    if (Txt_Des.alive()) DisplayExtensions::SetStr(*Txt_Des, _data->Des);

    const std::size_t count = _data->Awards.size();
    // Three awards put the star box at -234 and leave the flight parent where it is; four put them
    // at -250 and -80.
    AwardPageLayout::Place(Tran_StarBox.get(), {0, count < 4 ? -234.0f : -250.0f});
    if (count > 3) AwardPageLayout::Place(Tran_FlyGoPar.get(), {0, -80});
    // CreateAward reads this by award index, so it needs an entry for each award that is shown.
    _endPos = _data->EndPos(count);

    // Converts the world start point into the flight parent's space. This has to follow the Place
    // calls above, because they move that parent and an earlier result would be off by the move.
    const plat::Vec3 start = Tran_FlyGoPar->transform().inverseTransformPoint(_data->BoxFlyStartPos);
    SolWidget::SetLocalPosition(box->node(), start);
    AnimationHelper::SetDefaultMix(box, 0.0f);
    box->setRaycastTarget(false);
    const plat::Vec3 s = look.BoxSpineStartScale;
    // The box starts at half its height and grows to full: a start scale of (1, 1, 1) begins as
    // (1, 0.5, 1).
    box->node().transform().setLocalScale({s.x, s.y * 0.5f, s.z});
    if (!_data->SkinName.empty()) AnimationHelper::SetSkeletonGraphicSkin(box, _data->SkinName);

    // Taps are ignored from here until ShowContinue sets WaitingForTap.
    _stage = EStage::Entering;
    if (look.BoxAwardShowTimeType == EBoxAwardShowTimeType::OpenCompelte)
        awardpage::PlaySound("sfx_task_gift");
    // With no grow time the flight starts at once, before the opener's start callback and the
    // message below; with one, it starts after them.
    if (look.BoxStartScaleTime > 0) {
        plat::TweenHandle grow = plat::Tweens::of(platform()).scale(box->node(), s, look.BoxStartScaleTime);
        grow.onComplete([self = plat::Ref<Page_AwardBoxOpen>(*this)] {
            if (Page_AwardBoxOpen* page = self.get()) page->Fly();
        });
        _waits.push_back(grow);
    } else {
        box->node().transform().setLocalScale(s);
        Fly();
    }
    awardpage::Show(Btn_Ad.get(), false);
    if (_data->HandleOnAwardStartFly) {
        // The local copy keeps the function alive should the call itself lead to _data being
        // reset.
        const std::function<void()> started = _data->HandleOnAwardStartFly;
        started();
    }
    MessageDispatcher::SendMessage(this, OPEN_MESSAGE, std::any(_fromePage));
}

// Plays a clip and runs the follow-up after one pass of it, even when the clip loops. A missing
// clip is logged and the follow-up runs at once, so the chain goes on without the animation.
void Page_AwardBoxOpen::PlayBox(const std::string& clip, bool loop, std::function<void()> then) {
    plat::SkeletonGraphic* box = _box.get();
    const plat::SkeletonAnimationData* data =
        box && box->skeletonData() ? box->skeletonData()->findAnimation(clip) : nullptr;
    if (!data) {
        LogUtil::LogError("Page_AwardBoxOpen: 宝箱没有动画 " + clip);
        if (then) then();
        return;
    }
    AnimationHelper::PlayGraphicSpine(box, clip, loop);
    if (!then) return;
    // The clip's end, timed here: a looping or interrupted clip would not report it.
    _waits.push_back(plat::Tweens::of(platform())
                         .delayedCall(*this, data->duration, std::move(then), plat::TimeBase::Unscaled));
}

// A straight line plus a parabola that is zero at both ends and reaches the full height halfway.
// With a height of 600, progress 0.25 adds 450 and progress 0.5 adds 600.
plat::Vec2 Page_AwardBoxOpen::JumpAt(plat::Vec2 start, plat::Vec2 end, float height, float progress) {
    const plat::Vec2 p = plat::Vec2::lerp(start, end, progress);
    return {p.x, p.y + height * 4 * progress * (1 - progress)};
}

// Lets a curve on the box's own node set the pace of the jump; without one the progress is the
// plain time fraction.
float Page_AwardBoxOpen::JumpProgress(const plat::Node& box, float t) {
    const plat::SelfAnimationCurve* curves = box.getComponent<plat::SelfAnimationCurve>();
    const plat::AnimationCurve* pace = curves ? curves->curve(0) : nullptr;
    return pace ? pace->evaluate(t) : t;
}

// The scaling and the jump both last 0.6 seconds, but only the end of the jump leads on to Land.
void Page_AwardBoxOpen::Fly() {
    plat::SkeletonGraphic* box = _box.get();
    if (!box || !_data) return;
    const AwardBoxLook& look = _data->Look();
    PlayBox(look.BoxSpineStartName, true, {});
    awardpage::PlaySound(look.JumpAudioName.c_str());
    plat::Node& node = box->node();
    plat::Tweens& tweens = plat::Tweens::of(platform());
    plat::TweenHandle shrink = tweens.scale(node, look.BoxSpineEndScale, 0.6);
    shrink.setEase(plat::Ease::InQuart);
    const plat::Vec3 from = node.transform().localPosition();
    const plat::Vec2 start{from.x, from.y};
    const plat::Vec2 end{look.BoxFlyEndPos.x, look.BoxFlyEndPos.y};
    // The arc rises with the start point: a start at y 400 gives a height of 600, one at y -800
    // gives 300.
    const float height = from.y * 0.25f + 500.0f;
    // The tween itself stays linear because JumpProgress already shapes the pace; an ease here
    // would be applied on top of the curve.
    plat::TweenHandle jump = awardpage::Grow(
        node, 0.0f, 1.0f, 0.6, plat::Ease::Linear, [start, end, height](plat::Node& n, float t) {
            AwardPageLayout::Place(&n, JumpAt(start, end, height, JumpProgress(n, t)));
        });
    jump.onComplete([self = plat::Ref<Page_AwardBoxOpen>(*this)] {
        if (Page_AwardBoxOpen* page = self.get()) page->Land();
    });
    _waits.push_back(jump);
}

// An OpenEvent box plays its landing clip once, then loops the can-open clip and waits for a tap.
// Other boxes loop the landing clip and open without one.
void Page_AwardBoxOpen::Land() {
    const AwardBoxLook& look = _data->Look();
    if (look.BoxAwardShowTimeType == EBoxAwardShowTimeType::OpenEvent) {
        PlayBox(look.BoxSpineDropEnd, false, [this] {
            PlayBox(_data->Look().BoxSpineCanOpen, true, {});
            ShowCongratulations();
            ShowContinue();
        });
        return;
    }
    PlayBox(look.BoxSpineDropEnd, true, {});
    ShowCongratulations();
    // Needed although no tap is awaited: it sets WaitingForTap, and OnContinueBtnClick does
    // nothing in another stage.
    ShowContinue();
    OnContinueBtnClick();
    // Hides the control that ShowContinue has just shown; ShowClaim brings it back for the claim.
    awardpage::Show(Tran_Continue.get(), false);
}

void Page_AwardBoxOpen::ShowCongratulations() {
    // Six or more awards raise the ribbon and the title by 70 from where they stand; five leave
    // them in place.
    const float lift = _data->Awards.size() > 5 ? 70.0f : 0.0f;
    for (plat::Node* n : {Tran_Spine_Ribbon.get(), Txt_Title.alive() ? &Txt_Title->node() : nullptr})
        if (plat::RectTransform* rect = n ? n->getComponent<plat::RectTransform>() : nullptr)
            rect->setAnchoredPosition({rect->anchoredPosition().x, rect->anchoredPosition().y + lift});
    if (Sol_Spine_Ribbon* ribbon = _ribbon.get()) {
        ribbon->DoIn();
    } else if (!_data->Title.empty() && Txt_Title.alive()) {
        Txt_Title->node().setActive(true);
    }
    if (!_data->Des.empty() && Txt_Des.alive()) Txt_Des->node().setActive(true);
}

// The same button and text serve twice: here to open the box, later in ShowClaim to claim the
// awards.
void Page_AwardBoxOpen::ShowContinue() {
    awardpage::Show(Tran_Continue.get(), true);
    if (Txt_Continue.alive()) DisplayExtensions::SetStr(*Txt_Continue, "level_taptoc");
    _stage = EStage::WaitingForTap;
}

// Starts the opening clip, with two ways to the awards: the clip's own event or, failing that, its
// end. ReleaseAwards accepts whichever comes first.
void Page_AwardBoxOpen::OnContinueBtnClick() {
    if (_stage != EStage::WaitingForTap) return;
    _stage = EStage::Opening;
    if (plat::Node* next = Tran_Continue.get()) {
        // Set to full size first so the shrink runs from 1 to 0 whatever scale was left before.
        next->transform().setLocalScale({1, 1, 1});
        plat::Tweens::of(platform()).scale(*next, 0.0f, 0.2);
    }
    const AwardBoxLook& look = _data->Look();
    // The event handler is set before the clip starts, so an event on its first frames is not
    // missed.
    AnimationHelper::SetSkeletonGraphicEvent(
        _box.get(), look.BoxSpineOpenTriggerEventName,
        [self = plat::Ref<Page_AwardBoxOpen>(*this)] {
            if (Page_AwardBoxOpen* page = self.get()) page->ReleaseAwards();
        },
        true);
    PlayBox(look.BoxSpineOpenName, false, [this] {
        const AwardBoxLook& l = _data->Look();
        if (l.IsHideBoxAfterOpenComplete && _box.alive()) _box->node().setActive(false);
        PlayBox(l.BoxSpineOpenBreathName, true, {});
        ReleaseAwards();  // the open event never came: the awards come out at the clip's end
    });
}

void Page_AwardBoxOpen::ReleaseAwards() {
    // The event and the clip's end can both arrive in one opening; the flag keeps the second from
    // creating the awards again.
    if (_released || !_data) return;
    _released = true;
    _stage = EStage::Releasing;
    awardpage::LoadEffectUnder(OPEN_EFFECT, Tran_FlyGoPar.get(), SortingOrder + 10, true, {0, 0, 0});
    awardpage::PlaySound(_data->Look().OpenAudioName.c_str());
    if (_data->Awards.empty()) {
        LogUtil::LogError("加载签到宝箱奖励列表失败,奖励为空!");
        ShowClaim();  // nothing to show, but the page can be left
        return;
    }
    // Too many awards are logged but do not stop the opening: CreateAward shows the first
    // MAX_AWARDS, while the list itself stays whole.
    if (_data->Awards.size() > MAX_AWARDS) LogUtil::LogError("宝箱礼盒的奖励不能超过9个");
    CreateAward(0);
}

// Makes one award and schedules the next index. With three awards, calls 0 to 2 each try to make a
// widget and call 3 sets up ShowClaim half a second later. A widget that could not be made does
// not break the chain.
void Page_AwardBoxOpen::CreateAward(std::size_t i) {
    const std::size_t shown = std::min(_data->Awards.size(), MAX_AWARDS);
    if (i >= shown) {
        _waits.push_back(plat::Tweens::of(platform()).delayedCall(*this, 0.5, [this] { ShowClaim(); }));
        return;
    }
    const EAwardBoxType type = _data->Look().AwardBoxType;
    const bool one = _data->Awards.size() == 1;
    // A single award is shown larger: 1.0 against 0.8 for sign-in boxes, 1.2 against 1.1 for the
    // rest.
    const float end = IsSignBox(type) ? (one ? 1.0f : 0.8f) : (one ? 1.2f : 1.1f);
    if (Sol_Award* w = Sol_Award::Initialization("Sol_Award", &node())) {
        if (IsSignBox(type)) {
            w->InitSinginAwardData(_data->Awards[i], type, SortingOrder + 1);
        } else {
            w->InitData(_data->Awards[i], SortingOrder + 1, ui::AwardObjBase::DEFAULT_EFFECT);
        }
        plat::Node& n = w->node();
        n.setName("Sol_Award_" + std::to_string(i));
        if (plat::RectTransform* rect = n.getComponent<plat::RectTransform>()) {
            // Both anchors at 0.5 tie the widget to its parent's centre, so its anchored position
            // is an offset from there.
            rect->setAnchorMin({0.5f, 0.5f});
            rect->setAnchorMax({0.5f, 0.5f});
        }
        // The widgets are children of the page and not of the star box, so the box's world
        // position is converted into the page's space.
        const plat::Vec3 from3 =
            node().transform().inverseTransformPoint(Tran_StarBox->transform().position());
        const plat::Vec2 from{from3.x, from3.y};
        const plat::Vec2 to{_endPos[i].x, _endPos[i].y};
        AwardPageLayout::Place(&n, from);
        n.transform().setLocalScale({0, 0, 0});
        plat::Tweens::of(platform()).scale(n, end, 0.3).setEase(plat::Ease::OutBack);
        awardpage::Grow(n, 0.0f, 1.0f, 0.4, plat::Ease::OutBack, [from, to](plat::Node& node, float t) {
            AwardPageLayout::Place(&node, plat::Vec2::lerp(from, to, t));
        });
        _solAwards.emplace_back(*w);
        DisplayUtil::SetCanvasSortingOrder(&n, SortingOrder + 2);
    }
    // One a frame, never all in one frame.
    _waits.push_back(plat::Tweens::of(platform()).delayedCall(*this, 0.0, [this, i] { CreateAward(i + 1); }));
}

void Page_AwardBoxOpen::ShowClaim() {
    plat::Node* next = Tran_Continue.get();
    if (Txt_Continue.alive()) DisplayExtensions::SetStr(*Txt_Continue, "common_claim");
    if (!next) {
        _stage = EStage::Claimable;
        return;
    }
    next->setActive(true);
    next->transform().setLocalScale({0, 0, 0});
    plat::TweenHandle grow = plat::Tweens::of(platform()).scale(*next, 1.0f, 0.2);
    grow.onComplete([self = plat::Ref<Page_AwardBoxOpen>(*this)] {
        if (Page_AwardBoxOpen* page = self.get()) {
            page->_stage = EStage::Claimable;
            page->RefreshAdButton();
        }
    });
    _waits.push_back(grow);
}

// Works out the whole offer anew and hides the button as soon as one condition fails, so it can be
// called in any stage.
void Page_AwardBoxOpen::RefreshAdButton() {
    const RewardAdverts* adverts = RewardAdverts::Current();
    const bool offered = _stage == EStage::Claimable && !_doubled && _data &&
                         IsSignBox(_data->Look().AwardBoxType) && _data->DoubleDay > 0 && adverts &&
                         adverts->IsRewardAdvertReady(RewardAdverts::kSignInPlacement);
    awardpage::Show(Btn_Ad.get(), offered);
}

// Pays the awards once more, at most once for a day. The stored day only goes up: after day 5 is
// paid, days 4 and 5 are refused and day 6 is accepted. An empty list is refused without using up
// the day.
bool Page_AwardBoxOpen::PayDouble(const std::vector<Award>& awards, std::int64_t day, UserDataManager& user) {
    std::int64_t& paid = user.GetUserData().AwardGrants.SignInDoubleDay;
    if (day <= 0 || paid >= day || awards.empty()) return false;
    // This writes through a reference into the user data. Mark and awards are both changed before
    // SaveNow, so one save carries the two together.
    paid = day;
    user.ChangePropCount(&awards, kDoubleSource, true);
    user.SaveNow();
    return true;
}

void Page_AwardBoxOpen::OnAdBtnClick() {
    RewardAdverts* adverts = RewardAdverts::Current();
    if (!adverts || _stage != EStage::Claimable || _doubled || !Btn_Ad.alive() || !Btn_Ad->activeSelf())
        return;
    RefreshAdButton();
    // The advert can close after the page has gone, so its callback holds a Ref and tests it. A
    // failed advert is only logged and leaves _doubled unset, so the button can be tried again.
    plat::Ref<Page_AwardBoxOpen> self(*this);
    adverts->PlayRewardAdvert(
        RewardAdverts::kSignInPlacement,
        [self](bool watched) {
            if (Page_AwardBoxOpen* page = self.get()) page->OnAdvertClosed(watched);
        },
        [] { LogUtil::Log("HandleAdsFailed!!!"); });
}

void Page_AwardBoxOpen::OnAdvertClosed(bool watched) {
    // Tested again because the page may have moved on while the advert was playing.
    if (!watched || _doubled || !_data || _stage != EStage::Claimable) return;
    _doubled = true;
    // Held for 0.3 seconds, as long as the pairs take to move apart. Unscaled time lets it end
    // even when game time is stopped.
    _input.Set(true);
    _waits.push_back(plat::Tweens::of(platform())
                         .delayedCall(
                             *this, 0.3, [this] { _input.Set(false); }, plat::TimeBase::Unscaled));
    awardpage::Show(Btn_Ad.get(), false);
    // Paid before the copies fly: a game killed now keeps the double once.
    if (UserDataManager* user = UserDataManager::instance())
        PayDouble(_data->Awards, _data->DoubleDay, *user);
    // A lone award splits sideways, to x -200 and 200. Several split vertically: one at y 100
    // moves down to -170 and its copy goes up to 190.
    const bool row = _solAwards.size() < 2;
    for (std::size_t i = 0; i < _solAwards.size(); ++i) {
        Sol_Award* w = _solAwards[i].get();
        if (!w || i >= _data->Awards.size()) continue;
        plat::Node& n = w->node();
        n.transform().setLocalScale({0.8f, 0.8f, 0.8f});
        Sol_Award* copy = Sol_Award::Initialization("Sol_Award", n.parent());
        if (!copy) continue;
        copy->InitSinginAwardData(_data->Awards[i], _data->Look().AwardBoxType, SortingOrder + 1);
        // The copy's effect is scaled to nothing during the flight and restored when the flight
        // ends.
        copy->SetEffectScale(0, 0, 0, true);
        const plat::Vec2 at =
            n.getComponent<plat::RectTransform>()
                ? n.getComponent<plat::RectTransform>()->anchoredPosition()
                : plat::Vec2{n.transform().localPosition().x, n.transform().localPosition().y};
        if (plat::RectTransform* rect = copy->node().getComponent<plat::RectTransform>()) {
            rect->setAnchorMin({0.5f, 0.5f});
            rect->setAnchorMax({0.5f, 0.5f});
        }
        AwardPageLayout::Place(&copy->node(), at);
        copy->node().transform().setLocalScale({0.8f, 0.8f, 0.8f});
        DisplayUtil::SetCanvasSortingOrder(&copy->node(), SortingOrder + 2);
        awardpage::LoadEffectUnder(OPEN_EFFECT, n.parent(), SortingOrder + 10, true, {at.x, at.y, 0});
        const plat::Vec2 mine = row ? plat::Vec2{-200, at.y} : plat::Vec2{at.x, at.y - 270};
        const plat::Vec2 theirs = row ? plat::Vec2{200, at.y} : plat::Vec2{at.x, at.y + 90};
        awardpage::Grow(n, 0.0f, 1.0f, 0.3, plat::Ease::OutBack, [at, mine](plat::Node& node, float t) {
            AwardPageLayout::Place(&node, plat::Vec2::lerp(at, mine, t));
        });
        plat::TweenHandle fly = awardpage::Grow(
            copy->node(), 0.0f, 1.0f, 0.3, plat::Ease::OutBack, [at, theirs](plat::Node& node, float t) {
                AwardPageLayout::Place(&node, plat::Vec2::lerp(at, theirs, t));
            });
        fly.onComplete([ref = plat::Ref<Sol_Award>(*copy)] {
            if (Sol_Award* c = ref.get()) c->SetEffectScale(1, 1, 1, true);
        });
        // Recorded so that the copy shrinks with the others on claiming and Clear can destroy it.
        _copies.emplace_back(*copy);
    }
}

// Closes in two steps: the box, texts and control shrink in 0.15 seconds, then the award widgets
// in 0.2, and then Close runs. The Closing stage makes further taps do nothing.
void Page_AwardBoxOpen::OnCliamBtnClick() {
    if (_stage != EStage::Claimable) return;
    _stage = EStage::Closing;
    if (Sol_Spine_Ribbon* ribbon = _ribbon.get()) ribbon->DoOut();
    plat::TweenHandle shrink =
        awardpage::Grow(*this, 1.0f, 0.0f, 0.15, plat::Ease::Linear, [](Page_AwardBoxOpen& page, float v) {
            for (plat::Node* n : {page.Tran_StarBox.get(), page.Tran_Continue.get()})
                if (n) n->transform().setLocalScale({v, v, v});
            for (plat::Text* t : {page.Txt_Des.get(), page.Txt_Title.get()})
                if (t) t->node().transform().setLocalScale({v, v, v});
            if (plat::SkeletonGraphic* box = page._box.get()) ScaleTree(box->node(), v);
        });
    shrink.onComplete([this] {
        // With no award widgets there is nothing to shrink, so the page closes without the extra
        // wait.
        const double time = _solAwards.empty() ? 0.0 : 0.2;
        for (const auto* list : {&_solAwards, &_copies})
            for (const plat::Ref<Sol_Award>& widget : *list)
                if (Sol_Award* w = widget.get()) {
                    w->SetEffectScale(0, 0, 0, true);
                    plat::Tweens::of(platform()).scale(w->node(), 0.0f, time);
                }
        _waits.push_back(plat::Tweens::of(platform()).delayedCall(*this, time, [this] { Close(); }));
    });
    _waits.push_back(shrink);
}

void Page_AwardBoxOpen::Close() {
    // The action is copied out of _data, so the closing callback needs neither the page nor its
    // data when it runs.
    const std::function<void()> done = _data ? _data->HandleOnAllAniComplete : std::function<void()>();
    const ui::WindowCallback after =
        ui::WindowCallback::bindUnowned(nullptr, "Page_AwardBoxOpen.Closed", [done] {
            if (done) done();
        });
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    // Back to the city when it is open below; else (or when asked) this page only.
    if (_data && _data->Look().IsReturnToCity && windows && windows->ExistWindow("Page_City")) {
        ReturnBack("Page_City", after, true, false, nullptr);
    } else {
        ReturnBack(1, after, true, false, nullptr);
    }
}

// The continue button shares this handler. A page that failed or was never filled closes without
// the opener's completion action. While the box is entering, opening, releasing awards or closing,
// a tap is dropped.
void Page_AwardBoxOpen::HandleOnShadeClick() {
    switch (_stage) {
        case EStage::Failed:
        case EStage::None:
            _stage = EStage::Closing;
            ReturnBack(1, {}, true, false, nullptr);
            break;
        case EStage::WaitingForTap: OnContinueBtnClick(); break;
        case EStage::Claimable: OnCliamBtnClick(); break;
        default: break;
    }
}

// Many of the pending callbacks hold a plain pointer to the page, so they must not fire once it is
// released. killTarget also stops tweens and calls that have the page as their target.
void Page_AwardBoxOpen::OnRelease() {
    for (const plat::TweenHandle& wait : _waits) wait.kill();
    _waits.clear();
    _input.Set(false);
    plat::Tweens::of(platform()).killTarget(*this);
}

}  // namespace m3
