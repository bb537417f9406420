/*
 * Drives three small animated widgets whose clips go through AnimationHelper. The level tag is
 * filled by InitData, which hides it when there are no event rows and, while the buff runs,
 * registers for the shared countdown; a tick then writes the time text and passes the second to
 * the clock child, and the countdown's end sets that clock idle. The tag reaches rows, countdowns
 * and preview only through its LevelTagServices, so other ones must be set before InitData. The
 * double-reward badge keeps no state: it passes the owner's callback to the turn animation, or
 * calls it directly.
 */
#include "pages/rewards/BadgeWidgets.h"

#include "data/UserDataManager.h"
#include "device/CustomTimer.h"
#include "device/CustomUtilityTimeHelper.h"
#include "net/api/HttpWrapper.h"
#include "resources/SpriteLoader.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/Animator.h"
#include "platform/base/Delegate.h"

namespace m3 {

// ---- Sol_Clock_Yellow ----

const char* Sol_Clock_Yellow::TickAnimation(std::int64_t second) {
    // Indexed by the remainder, so the names run backwards: seconds 7, 6, 5, 4 give 3, 2, 1, 0 and
    // play clips 1, 2, 3, 4 as the time counts down.
    static constexpr const char* kTicks[] = {"Sol_Clock_Yellow_Anim_4", "Sol_Clock_Yellow_Anim_3",
                                             "Sol_Clock_Yellow_Anim_2", "Sol_Clock_Yellow_Anim_1"};
    // The negative case is caught first, since the remainder of a negative number can be negative
    // and would index before the array.
    return second < 0 ? nullptr : kTicks[second % 4];
}

void Sol_Clock_Yellow::SetLoopState() {
    _clockState = EClockState::Loop;
    AnimationHelper::PlayAnimation(&node(), kLoop);
}

void Sol_Clock_Yellow::SetState(std::int64_t second) {
    _clockState = EClockState::Play;
    // A repeated call with the same second must not restart its clip midway. A negative second is
    // remembered too, though it has no clip to play.
    if (second == _lastSecond) return;
    _lastSecond = second;
    if (const char* tick = TickAnimation(second)) AnimationHelper::PlayAnimation(&node(), tick);
}

void Sol_Clock_Yellow::ResetState() {
    _clockState = EClockState::Idle;
    AnimationHelper::PlayAnimation(&node(), kIdle);
}

void Sol_Clock_Yellow::onEnable() {
    // Showing the clock again restarts its animator at the default pose; a looping clock loops on.
    if (_clockState == EClockState::Loop) SetLoopState();
}

// ---- Sol_LevelTag ----

LevelTagServices LevelTagServices::Game() {
    // The singletons are looked up inside each call and not captured, so the callbacks work
    // whether a manager is created late or is already gone: no wrapper gives no rows, no user
    // manager gives null, no preview shows nothing.
    LevelTagServices s;
    s.TipsItems = [](std::int32_t count, bool isDouble) {
        const HttpWrapper* wrapper = HttpWrapper::instance();
        return wrapper ? GetDoubleBuffTipsItem(*wrapper, count, isDouble) : std::vector<NotAwardObjData>{};
    };
    s.Countdowns = [] {
        UserDataManager* user = UserDataManager::instance();
        return user ? user->CountdownTimer() : nullptr;
    };
    s.ShowPreview = [](const ui::PermanentAwardData& data) {
        if (ui::Permanent_AwardPreview* preview = ui::Permanent_AwardPreview::instance())
            preview->Show(&data);
    };
    return s;
}

const char* Sol_LevelTag::SpriteOfHardness(std::int32_t hardLevel) {
    switch (hardLevel) {
        case 0: return "com_paizi_1";
        case 1: return "com_paizi_2";
        case 2: return "com_paizi_3";
        default: return nullptr;
    }
}

const char* Sol_LevelTag::PreviewKeyOf(std::int32_t totalCount) {
    switch (totalCount) {
        case 2:
        case 10: return "collectactivity_002";
        case 3: return "collectactivity_010";
        case 5: return "collectactivity_012";
        case 6: return "collectactivity_011";
        default: return "collectactivity_013";
    }
}

void Sol_LevelTag::DeclareViews(SolViewTable& v) {
    v.DeclareView("Btn_Click", "Btn_Click", Btn_Click);
    v.DeclareView("Tran_Ani", "Btn_Click/Tran_Ani", Tran_Ani);
    v.DeclareView("Img_Single", "Btn_Click/Tran_Ani/Img_Single", Img_Single);
    v.DeclareView("Img_Double", "Btn_Click/Tran_Ani/Img_Double", Img_Double);
    v.DeclareView("Tran_Time", "Btn_Click/Tran_Ani/Tran_Time", Tran_Time);
    v.DeclareView("Tran_Clock", "Btn_Click/Tran_Ani/Tran_Time/Tran_Clock", Tran_Clock);
    v.DeclareView("Txt_LeftTime", "Btn_Click/Tran_Ani/Tran_Time/Txt_LeftTime", Txt_LeftTime);
    v.DeclareView("Txt_Count", "Btn_Click/Tran_Ani/Txt_Count", Txt_Count);
    v.DeclareView("Tran_Tip", "Btn_Click/Tran_Tip", Tran_Tip);
}

void Sol_LevelTag::OnLoadedUIObj() {
    if (plat::Button* button = Btn_Click.get())
        button->onClick().add(plat::Delegate<>::bind(*this, &Sol_LevelTag::OnBtnClick));
    // The clock is the first child of Tran_Clock. Without one _clockSol stays empty, and ticks go
    // on updating the text alone.
    plat::Node* holder = Tran_Clock.get();
    if (!holder || holder->childCount() == 0) return;
    plat::Node& first = holder->child(0);
    Sol_Clock_Yellow* clock = first.getComponent<Sol_Clock_Yellow>();
    if (!clock) clock = &first.addComponent<Sol_Clock_Yellow>();
    clock->InitializeUI();
    first.transform().setLocalScale({1.0f, 1.0f, 1.0f});
    _clockSol = plat::Ref<Sol_Clock_Yellow>(*clock);
}

LevelTagServices& Sol_LevelTag::Services() {
    // The game's services are built on the first request unless SetServices came before; a flag
    // tells the cases apart because a caller's own struct may hold empty functions.
    if (!_hasServices) {
        _services = LevelTagServices::Game();
        _hasServices = true;
    }
    return _services;
}

CustomTimer* Sol_LevelTag::Countdowns() {
    const LevelTagServices& services = Services();
    return services.Countdowns ? services.Countdowns() : nullptr;
}

void Sol_LevelTag::InitData(std::int32_t hardLevel, std::int32_t baseCount, bool isDoubleBuff) {
    InitializeUI();
    LevelTagServices& services = Services();
    // Only whether rows exist matters here; their content is read on a tap. An empty TipsItems
    // function or an empty list hides the tag.
    const bool shown = services.TipsItems && !services.TipsItems(2, isDoubleBuff).empty();
    node().setActive(shown);
    _hardLevel = hardLevel;
    _baseCount = baseCount;
    _isDoubleBuff = isDoubleBuff;
    // A base of 3 under the buff gives 6, shown as "x6"; a tap later uses this same total, so 6
    // also picks the preview key collectactivity_011.
    _totalCount = isDoubleBuff ? baseCount * 2 : baseCount;
    if (plat::Text* count = Txt_Count.get())
        DisplayExtensions::SetSimpleStr(*count, "x" + std::to_string(_totalCount));
    if (Tran_Time.alive()) Tran_Time->setActive(isDoubleBuff);
    if (plat::Image* dbl = Img_Double.get()) dbl->node().setActive(isDoubleBuff);
    if (plat::Image* single = Img_Single.get()) single->node().setActive(!isDoubleBuff);
    plat::Image* target = Img_Single.get();
    // Only a tag that is both shown and doubled plays the entry and joins the countdown; the node
    // was activated above, before that animation starts.
    if (shown && isDoubleBuff) {
        target = Img_Double.get();
        LoadLeftTimeInfo();
    }
    const char* sprite = SpriteOfHardness(hardLevel);
    if (sprite && target)
        if (SpriteLoader* sprites = SpriteLoader::instance()) sprites->LoadSprite(target, sprite);
}

void Sol_LevelTag::LoadLeftTimeInfo() {
    if (Tran_Ani.alive()) AnimationHelper::PlayAnimation(Tran_Ani.get(), kInAnimation);
    CustomTimer* countdowns = Countdowns();
    if (!countdowns) {
        LogUtil::LogWarning("Sol_LevelTag: no countdowns; the time text keeps the template's");
        return;
    }
    // Tells onDestroy that there is a registration to remove; a tag that never got this far leaves
    // the countdowns alone.
    _listening = true;
    // Bound to this widget: the countdowns drop the listener once the widget is gone.
    countdowns->AddListenerToExistTimer(kTimer, kListener,
                                        plat::Delegate<int64_t>::bind(*this, &Sol_LevelTag::OnTick),
                                        plat::Delegate<>::bind(*this, &Sol_LevelTag::OnTimeEnd));
}

void Sol_LevelTag::OnTick(std::int64_t secondsLeft) {
    if (Sol_Clock_Yellow* clock = _clockSol.get()) clock->SetState(secondsLeft);
    plat::Text* text = Txt_LeftTime.get();
    if (!text) return;
    const CustomUtility::TimeHelper helper;
    DisplayExtensions::SetSimpleStr(
        *text,
        helper.ConvertTimeToString(secondsLeft, CustomUtility::TimeFormat::MM_SS, false, true, true, ":"));
}

void Sol_LevelTag::OnTimeEnd() {
    // Only the time display changes; the count, images and buff flag stay as InitData set them
    // until it runs again.
    if (plat::Text* text = Txt_LeftTime.get()) DisplayExtensions::SetStr(*text, "key_finished");
    if (Sol_Clock_Yellow* clock = _clockSol.get()) clock->ResetState();
}

void Sol_LevelTag::OnBtnClick() {
    if (Tran_Ani.alive()) AnimationHelper::PlayAnimation(Tran_Ani.get(), kInAnimation);
    LevelTagServices& services = Services();
    if (!services.ShowPreview) return;
    // The event rows are copied field by field into the preview's own row type of the same name.
    // The struct lives on this stack frame and the game's ShowPreview passes its address on, so
    // that pointer is valid only during the call.
    ui::PermanentAwardData data;
    if (services.TipsItems) {
        for (const NotAwardObjData& tip : services.TipsItems(_totalCount, _isDoubleBuff)) {
            ui::NotAwardObjData row;
            row.IconName = tip.Icon;
            row.ItemText = tip.Text;
            row.textColor = tip.TextColor;
            row.shadowColor = tip.ShadowColor;
            row.outlineColor = tip.OutlineColor;
            data.NotAwardDataList.push_back(std::move(row));
        }
    }
    const plat::Vec3 tip = Tran_Tip.alive() ? Tran_Tip->transform().position() : plat::Vec3{};
    data.WorldPos = {tip.x + 0.2f, tip.y + 0.1f, tip.z};
    data.Text = PreviewKeyOf(_totalCount);
    data.Width = 875.0f;
    data.Dir = ui::EAwardPreviewPos::Down;
    data.Type = ui::EAwardPreviewType::CollecteActivity;
    services.ShowPreview(data);
}

void Sol_LevelTag::onDestroy() {
    if (!_listening) return;
    _listening = false;
    if (CustomTimer* countdowns = Countdowns()) countdowns->RemoveTimerListerner(kTimer, kListener);
}

// ---- Sol_DoubleBuff ----

void Sol_DoubleBuff::DeclareViews(SolViewTable& v) {
    v.DeclareView("Tran_Ani", "Tran_Ani", Tran_Ani);
    v.DeclareView("Img_Icon", "Tran_Ani/Img_Icon", Img_Icon);
}

void Sol_DoubleBuff::ShowTurnLeftAni(std::function<void()> callBack) {
    Play(kTurnLeft, std::move(callBack));
}

void Sol_DoubleBuff::ShowTurnRightAni(std::function<void()> callBack) {
    Play(kTurnRight, std::move(callBack));
}

void Sol_DoubleBuff::Play(const char* state, std::function<void()> callBack) {
    plat::Node* ani = Tran_Ani.get();
    plat::Animator* animator = ani ? ani->getComponent<plat::Animator>() : nullptr;
    // A length of zero or less counts as a missing clip, and an inactive node would not advance
    // its animator, which would leave the owner waiting. By the third test ani cannot be null,
    // since a null ani gives a null animator and stops at the first.
    if (!animator || AnimationHelper::GetAnimationLengthByName(animator, state) <= 0.0f ||
        !ani->activeInHierarchy()) {
        // The icon's score animation waits on this callback: without the badge's turn it goes on now.
        LogUtil::LogWarning(std::string("Sol_DoubleBuff: cannot play ") + state +
                            "; the owner goes on at once");
        if (callBack) callBack();
        return;
    }
    AnimationHelper::PlayAnimation(animator, state, std::move(callBack));
}

}  // namespace m3
