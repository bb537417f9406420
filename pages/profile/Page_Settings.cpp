/*
 * Fills the settings page from the audio, vibration, user and environment services, and sends
 * clicks back to them. InitData fixes the layout first and then draws each part through a Load
 * method; a click handler changes the stored state and calls the same Load method again, so the
 * drawing follows what the service reports. Clicks are bound once, while the resume handler is
 * added on load and removed in OnRelease. Other pages are opened by name, with callbacks that
 * redraw the part they may have changed.
 */
#include "pages/profile/Page_Settings.h"

#include "pages/profile/ProfileSupport.h"
#include "pages/profile/SettingsEnvironment.h"
#include "pages/profile/Sol_Prop_Head.h"
#include "pages/rewards/SolWidget.h"

#include "data/UserData.h"
#include "data/UserDataManager.h"

#include "core/app/AudioHandler.h"
#include "core/app/DispatcherName.h"
#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/app/VibratorHandler.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/app/Application.h"
#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace m3 {

namespace {

// Ends with a slash, so callers of framePath pass the rest without a leading one: "Btn_Close"
// becomes "SafePanel/Tran_Frame/Btn_Close".
constexpr const char* kFrame = "SafePanel/Tran_Frame/";
constexpr std::int32_t kHeadItemType = 7;

std::string framePath(const std::string& below) {
    return kFrame + below;
}

// Null while there is no GameManager. The Load methods then draw the switch as off, and the click
// handlers store nothing.
AudioHandler* audio() {
    GameManager* game = GameManager::instance();
    return game ? game->Audio() : nullptr;
}

VibratorHandler* vibrator() {
    GameManager* game = GameManager::instance();
    return game ? game->Vibrator() : nullptr;
}

// Asked afresh at each draw, because the system permission can change outside the game while the
// stored flag stays the same.
bool notificationOn() {
    return MemoryHelper::GetIsOpenNotification() && SettingsEnvironment::Current().IsNotificationPermitted();
}

void setLocalPosition(const plat::Ref<plat::Node>& node, plat::Vec3 at) {
    if (plat::Node* n = node.get()) SolWidget::SetLocalPosition(*n, at);
}

// Takes the anchored y where the node has a RectTransform and the plain local y otherwise. A
// missing node counts as 0, so LoadFrame can still compute a layout.
float localY(const plat::Ref<plat::Node>& node) {
    const plat::Node* n = node.get();
    if (!n) return 0.0f;
    const plat::RectTransform* rect = n->getComponent<plat::RectTransform>();
    return rect ? rect->anchoredPosition().y : n->transform().localPosition().y;
}

}  // namespace

// ---- One switch ----

float SettingsSwitch::KnobX() const {
    // Reads the knob's current place, so during a move it lies between the two resting values, -70
    // and 70. A missing knob also gives 0.
    const plat::Node* knob = Img_Point.get();
    const plat::RectTransform* rect = knob ? knob->getComponent<plat::RectTransform>() : nullptr;
    return rect ? rect->anchoredPosition().x : 0.0f;
}

// Words and track size change at once; only the knob travels. On gives a track 180 wide and the
// knob at x = 70, off gives 110 and x = -70. The stored state is not touched here, so callers
// change it first.
void SettingsSwitch::Draw(bool isOpen, bool isPlayAnimation) {
    profile::Show(Txt_On.get(), isOpen);
    profile::Show(Txt_Off.get(), !isOpen);
    plat::Image* track = Img_Frame.get();
    if (track)
        if (plat::RectTransform* rect = track->node().getComponent<plat::RectTransform>())
            rect->setSizeDelta({isOpen ? kOnWidth : kOffWidth, kHeight});
    plat::Node* knob = Img_Point.get();
    plat::RectTransform* knobRect = knob ? knob->getComponent<plat::RectTransform>() : nullptr;
    const float x = isOpen ? kKnobX : -kKnobX;
    // A running move is stopped without its completion, so an older state never lands last.
    move.kill(false);
    // With no animation wanted, or no knob to move, the final state is set directly. The knob
    // keeps its own y.
    if (!isPlayAnimation || !knobRect) {
        if (track) track->node().setActive(isOpen);
        if (knobRect) knobRect->setAnchoredPosition({x, knobRect->anchoredPosition().y});
        return;
    }
    // The track stays visible during the move in both directions. When switching off, it is hidden
    // only by the completion below, once the knob has arrived.
    if (track) track->node().setActive(true);
    // The completion holds a Ref to the image instead of the switch itself, and does nothing if
    // the image is gone by then.
    plat::Ref<plat::Image> frame = Img_Frame;
    move = plat::Tweens::of(knob->platform())
               .anchorMoveAxis(*knobRect, 0, x, kMoveSeconds)
               .onComplete([frame, isOpen] {
                   if (plat::Image* f = frame.get()) f->node().setActive(isOpen);
               });
}

// ---- The page ----

void Page_Settings::DeclareSwitch(const char* row, const char* name, SettingsSwitch& s) {
    // The names in the layout follow one pattern, so row "Tran_Switch_1" and name "Music" give the
    // root "SafePanel/Tran_Frame/Tran_Switch_1/Tran_Music" and, below it, "Txt_MusicOff",
    // "Img_Point_Music" and so on. A node that breaks the pattern would not be found by these
    // paths.
    const std::string at = framePath(std::string(row) + "/Tran_" + name);
    DeclareView(std::string("Tran_") + name, at, s.Tran);
    DeclareView(std::string("Img_Frame_") + name, at + "/Img_Frame_" + name, s.Img_Frame);
    DeclareView(std::string("Txt_") + name + "Off", at + "/Txt_" + name + "Off", s.Txt_Off);
    DeclareView(std::string("Txt_") + name + "On", at + "/Txt_" + name + "On", s.Txt_On);
    DeclareView(std::string("Img_Point_") + name, at + "/Img_Point_" + name, s.Img_Point);
    DeclareView(std::string("Btn_") + name, at + "/Btn_" + name, s.Btn);
}

Page_Settings::Page_Settings() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsHandleShadeClick = true;
    DeclareView("Tran_Frame", "SafePanel/Tran_Frame", Tran_Frame);
    DeclareView("Btn_Close", framePath("Btn_Close"), Btn_Close);
    DeclareView("Txt_UserName", framePath("Head/Txt_UserName"), Txt_UserName);
    DeclareView("Btn_EditName", framePath("Head/Btn_EditName"), Btn_EditName);
    DeclareView("Tran_Head", framePath("Head/Tran_Head"), Tran_Head);
    DeclareView("Tran_Switch_1", framePath("Tran_Switch_1"), Tran_Switch_1);
    // Music and Sound sit in the first row, Notification and Vibration in the second. LoadFrame
    // depends on this split when it hides the second row and moves Notification out of it.
    DeclareSwitch("Tran_Switch_1", "Music", Music);
    DeclareSwitch("Tran_Switch_1", "Sound", Sound);
    DeclareView("Tran_Switch_2", framePath("Tran_Switch_2"), Tran_Switch_2);
    DeclareSwitch("Tran_Switch_2", "Notification", Notification);
    DeclareSwitch("Tran_Switch_2", "Vibration", Vibration);
    DeclareView("Tran_Btns", framePath("Tran_Btns"), Tran_Btns);
    DeclareView("Btn_Social", framePath("Tran_Btns/Btn_Social"), Btn_Social);
    DeclareView("Tran_Nosocial", framePath("Tran_Btns/Btn_Social/Tran_Nosocial"), Tran_Nosocial);
    DeclareView("Tran_Gift", framePath("Tran_Btns/Btn_Social/Tran_Nosocial/Tran_Gift"), Tran_Gift);
    DeclareView("Tran_Normal", framePath("Tran_Btns/Btn_Social/Tran_Normal"), Tran_Normal);
    DeclareView("Tran_FB", framePath("Tran_Btns/Btn_Social/Tran_FB"), Tran_FB);
    DeclareView("Tran_Apple", framePath("Tran_Btns/Btn_Social/Tran_Apple"), Tran_Apple);
    DeclareView("Btn_Service", framePath("Tran_Btns/Btn_Service"), Btn_Service);
    DeclareView("Btn_Delete", framePath("Tran_Btns/Btn_Delete"), Btn_Delete);
    DeclareView("Btn_Ump", framePath("Btn_Ump"), Btn_Ump);
    DeclareView("Btn_CopyUserId", framePath("Btn_CopyUserId"), Btn_CopyUserId);
    DeclareView("Txt_UserId", framePath("Btn_CopyUserId/Txt_UserId"), Txt_UserId);
    DeclareView("Txt_Copy", framePath("Btn_CopyUserId/Txt_Copy"), Txt_Copy);
}

void Page_Settings::OnLoadedUIObj() {
    if (!_bound) {
        _bound = true;
        const auto bind = [this](const plat::Ref<plat::Button>& button, void (Page_Settings::*handler)()) {
            if (plat::Button* b = button.get()) b->onClick().add(plat::Delegate<>::bind(*this, handler));
        };
        bind(Btn_Close, &Page_Settings::OnCloseBtnClick);
        bind(Btn_EditName, &Page_Settings::OnEditNameBtnClick);
        bind(Music.Btn, &Page_Settings::OnMusicBtnClick);
        bind(Sound.Btn, &Page_Settings::OnSoundBtnClick);
        bind(Notification.Btn, &Page_Settings::OnNotificationBtnClick);
        bind(Vibration.Btn, &Page_Settings::OnVibrationBtnClick);
        bind(Btn_Social, &Page_Settings::OnSocialBtnClick);
        bind(Btn_Service, &Page_Settings::OnServiceClick);
        bind(Btn_Delete, &Page_Settings::OnDeleteBtnClick);
        bind(Btn_Ump, &Page_Settings::OnUmpBtnClick);
        bind(Btn_CopyUserId, &Page_Settings::OnCopyUserIdBtnClick);
    }
    // Tracked apart from _bound, because OnRelease takes this handler off again and the clicks
    // stay. After a release, the next load can add it once more. Without a GameManager the flag
    // stays false, so a later call tries again.
    if (GameManager* game = GameManager::instance(); game && !_resumeBound) {
        game->AddHandleOnResume(plat::Delegate<>::bind(*this, &Page_Settings::HandleOnResume));
        _resumeBound = true;
    }
}

void Page_Settings::OnRelease() {
    // Removal builds the delegate from the same object and method as the one added. Leaving it
    // registered would let a resume call into a released page.
    if (GameManager* game = GameManager::instance(); game && _resumeBound)
        game->RemoveHandleOnResume(plat::Delegate<>::bind(*this, &Page_Settings::HandleOnResume));
    _resumeBound = false;
    // Stopped without completion, so no track is shown or hidden after the release.
    for (SettingsSwitch* s : {&Music, &Sound, &Notification, &Vibration}) s->move.kill(false);
    // A plain pointer that owns nothing; LoadHeadInfo looks the component up again from the slot.
    _solHead = nullptr;
}

void Page_Settings::InitData(const ui::WindowArgs&) {
    // The layout comes first because it may move the notification switch to another row or hide
    // whole groups. The switches are drawn without animation, so the page opens with its knobs
    // already in place.
    LoadFrame();
    LoadHeadInfo();
    LoadUserName();
    LoadMusicInfo(false);
    LoadSoundInfo(false);
    LoadVibrationInfo(false);
    LoadUserId();
    LoadLoginInfo();
    LoadBtnsInfo();
    LoadNotificationInfo(false);
}

void Page_Settings::OnRefocus(const ui::WindowArgs*) {
    // Just the name and head are reread when the page regains focus; the switches are redrawn by
    // their own clicks, and the notification one also on resume.
    LoadUserName();
    LoadHeadInfo();
}

void Page_Settings::HandleOnResume() {
    // Puts back the normal copy wording, which OnCopyUserIdBtnClick replaced after a copy.
    if (plat::Text* copy = Txt_Copy.get()) DisplayExtensions::SetStr(*copy, "setting_userid_copy");
    LoadNotificationInfo(false);
}

// ---- Layout ----

void Page_Settings::LoadFrame() {
    const SettingsEnvironment& env = SettingsEnvironment::Current();
    // The mini game channel counts as able to vibrate whatever the environment reports, and it
    // never offers the consent form.
    const bool miniGame = env.Channel() == EChannelType::WeChatMiniGame;
    const bool canVibrate = miniGame || env.CanVibrate();
    const bool consent = !miniGame && env.IsConsentFormAvailable();
    const settings_layout::Frame f =
        settings_layout::Compute(miniGame, canVibrate, consent, localY(Tran_Btns));
    if (plat::Node* frame = Tran_Frame.get())
        if (plat::RectTransform* rect = frame->getComponent<plat::RectTransform>())
            rect->setSizeDelta(f.size);
    // The mini game keeps just the first switch row and the user id. Everything after this block
    // places parts that are hidden here, hence the early return.
    if (f.miniGame) {
        setLocalPosition(Tran_Switch_1, settings_layout::kMiniGameSwitchRow);
        profile::Show(Tran_Switch_2.get(), false);
        profile::Show(Tran_Btns.get(), false);
        if (plat::Button* ump = Btn_Ump.get()) ump->node().setActive(false);
        if (plat::Button* copy = Btn_CopyUserId.get()) {
            SolWidget::SetLocalPosition(copy->node(), settings_layout::kMiniGameUserId);
            // Only the button is disabled, not its node: the id text is a child of that node and
            // would vanish with it.
            copy->setEnabled(false);
        }
        if (plat::Text* copyWord = Txt_Copy.get()) copyWord->node().setActive(false);
        if (plat::Text* id = Txt_UserId.get()) SolWidget::SetLocalPosition(id->node(), {0.0f, 0.0f, 0.0f});
        return;
    }
    if (!f.secondRow) {
        // Into the first row at the place it had on the screen (both rows share anchors and size).
        plat::Node* notification = Notification.Tran.get();
        plat::RectTransform* rect =
            notification ? notification->getComponent<plat::RectTransform>() : nullptr;
        if (rect && Tran_Switch_1.alive() && Tran_Switch_2.alive()) {
            const plat::Vec2 row1 = Tran_Switch_1->getComponent<plat::RectTransform>()->anchoredPosition();
            const plat::Vec2 row2 = Tran_Switch_2->getComponent<plat::RectTransform>()->anchoredPosition();
            // The place is read before the parent changes and corrected by the distance between
            // the rows. With row 1 at y = 100, row 2 at y = -50 and the switch at y = 10, the new
            // y is 10 - 50 - 100 = -140; under row 1 that lands at -40, the same as -50 + 10
            // before.
            const plat::Vec2 at = rect->anchoredPosition();
            notification->setParent(Tran_Switch_1.get(), false);
            rect->setAnchoredPosition({at.x + row2.x - row1.x, at.y + row2.y - row1.y});
        }
        // Must follow the move above, or the notification switch would be hidden too. The
        // vibration switch stays in this row and disappears with it.
        profile::Show(Tran_Switch_2.get(), false);
    }
    if (plat::Button* ump = Btn_Ump.get()) ump->node().setActive(f.consentButton);
    if (plat::Node* buttons = Tran_Btns.get()) {
        const plat::RectTransform* rect = buttons->getComponent<plat::RectTransform>();
        // The layout decides only the height of the button group, so its current x is carried
        // over.
        const float x = rect ? rect->anchoredPosition().x : 0.0f;
        SolWidget::SetLocalPosition(*buttons, {x, f.buttonsY, 0.0f});
    }
}

// ---- Head and name ----

void Page_Settings::LoadHeadInfo() {
    plat::Node* slot = Tran_Head.get();
    if (!slot) return;
    // The head is created only for an empty slot. InitData and each refocus come through here, and
    // later calls refill the existing head instead of stacking another.
    if (slot->childCount() == 0)
        Sol_Prop_Head_Settings::Initialization(kHeadAsset, slot, true, true, true, "", false);
    // Taken from the slot's first child, whether it was just created or was there before. It is
    // null if creation left the slot empty or the child lacks the component, and the rest is then
    // skipped.
    _solHead = slot->childCount() > 0 ? slot->child(0).getComponent<Sol_Prop_Head_Settings>() : nullptr;
    if (!_solHead) return;
    _solHead->InitializeUI();
    UserDataManager* user = UserDataManager::instance();
    _solHead->InitData(user ? user->GetUserData().Head.CurrentHead : std::string());
    // A click on the head does the same as the edit button. The handler captures the page
    // directly, so the head must not outlive it.
    _solHead->HandleClick = [this](Sol_Prop_Head_Settings&) { OnEditNameBtnClick(); };
    LoadHeadRedDot();
}

void Page_Settings::LoadHeadRedDot() {
    // Also runs as the close callback of the edit page, when the head may be missing, so it checks
    // again.
    if (!_solHead || !_solHead->Img_RedDot.alive()) return;
    const UserDataManager* user = UserDataManager::instance();
    _solHead->Img_RedDot->node().setActive(user && user->IsHavePropFirstGetByType(kHeadItemType));
}

void Page_Settings::LoadUserName() {
    UserDataManager* user = UserDataManager::instance();
    // A pointer avoids copying the name. A missing manager and an unset name both end as empty
    // text.
    const std::optional<std::string>* name = user ? &user->GetUserData().UserName : nullptr;
    profile::SetPlainText(Txt_UserName.get(), name && name->has_value() ? **name : std::string());
}

void Page_Settings::OnEditNameBtnClick() {
    // The red dot is worked out again when the edit page closes, as the first-get state may have
    // changed there.
    profile::OpenPage("Page_EditInformation", {},
                      ui::WindowCallback::bind(*this, &Page_Settings::LoadHeadRedDot));
}

// ---- Switches ----

void Page_Settings::LoadMusicInfo(bool isPlayAnimation) {
    const AudioHandler* a = audio();
    Music.Draw(a && a->CanPlayBgAudio(), isPlayAnimation);
}

void Page_Settings::LoadSoundInfo(bool isPlayAnimation) {
    const AudioHandler* a = audio();
    Sound.Draw(a && a->CanPlayEffectAudio(), isPlayAnimation);
}

void Page_Settings::LoadVibrationInfo(bool isPlayAnimation) {
    const VibratorHandler* v = vibrator();
    Vibration.Draw(v && v->IsVibratorOpen(), isPlayAnimation);
}

void Page_Settings::LoadNotificationInfo(bool isPlayAnimation) {
    Notification.Draw(notificationOn(), isPlayAnimation);
}

void Page_Settings::OnMusicBtnClick() {
    // The getter and the setter share one name; the call with an argument stores. LoadMusicInfo
    // then reads the value back from the handler, so the knob shows the stored state and not an
    // assumed one.
    if (AudioHandler* a = audio()) a->CanPlayBgAudio(!a->CanPlayBgAudio());
    LoadMusicInfo(true);
}

void Page_Settings::OnSoundBtnClick() {
    if (AudioHandler* a = audio()) a->CanPlayEffectAudio(!a->CanPlayEffectAudio());
    LoadSoundInfo(true);
}

void Page_Settings::OnVibrationBtnClick() {
    // Same scheme as the audio switches, with the vibrator handler holding the state.
    if (VibratorHandler* v = vibrator()) v->IsVibratorOpen(!v->IsVibratorOpen());
    LoadVibrationInfo(true);
}

void Page_Settings::OnNotificationBtnClick() {
    const bool stored = MemoryHelper::GetIsOpenNotification();
    // A stored "on" can be cleared even without the permission. With the flag on and the
    // permission missing, the switch already shows off: the first click clears the flag and it
    // still shows off, and the next click opens the tip. With the permission given, each click
    // simply flips the flag.
    if (SettingsEnvironment::Current().IsNotificationPermitted() || stored) {
        MemoryHelper::SetIsOpenNotification(!stored);
        LoadNotificationInfo(true);
        return;
    }
    // The tip leads to the system settings; the resume redraws the switch.
    profile::OpenPage("Page_NotificationTip");
}

// ---- User id ----

void Page_Settings::LoadUserId() {
    UserDataManager* user = UserDataManager::instance();
    const std::string id = user ? user->GetUserData().UserId.value_or("") : std::string();
    plat::Button* copy = Btn_CopyUserId.get();
    // An unset id and a missing manager both count as empty and hide the button, together with the
    // id and copy texts below it.
    if (copy) copy->node().setActive(!id.empty());
    if (id.empty()) return;
    if (plat::Text* text = Txt_UserId.get()) DisplayExtensions::SetStr(*text, "setting_userid", {id});
    if (plat::Text* text = Txt_Copy.get()) DisplayExtensions::SetStr(*text, "setting_userid_copy");
}

void Page_Settings::OnCopyUserIdBtnClick() {
    UserDataManager* user = UserDataManager::instance();
    const std::string id = user ? user->GetUserData().UserId.value_or("") : std::string();
    if (id.empty()) return;
    // The clipboard gets the bare id, read again from the user data, and not the label, which
    // wraps it in localised text.
    platform().app().clipboardSet(id);
    if (plat::Text* text = Txt_Copy.get()) DisplayExtensions::SetStr(*text, "setting_userid_copyed");
}

// ---- Social account and the other buttons ----

void Page_Settings::LoadBtnsInfo() {
    // Sets the two buttons alone; whether their whole group is visible was already decided in
    // LoadFrame.
    const SettingsEnvironment& env = SettingsEnvironment::Current();
    if (plat::Button* social = Btn_Social.get()) social->node().setActive(env.IsShowSocialLogin());
    if (plat::Button* del = Btn_Delete.get()) del->node().setActive(env.ShowsDeleteAccount());
}

void Page_Settings::LoadLoginInfo() {
    // All faces are hidden first, so a reload after a login or logout leaves none of the old ones
    // showing.
    for (const plat::Ref<plat::Node>* face :
         {&Tran_Normal, &Tran_Nosocial, &Tran_Gift, &Tran_FB, &Tran_Apple})
        profile::Show(face->get(), false);
    const SettingsEnvironment& env = SettingsEnvironment::Current();
    const bool china = env.Channel() == EChannelType::China;
    // On the China channel, an iOS device that does not pass the iOS 13 check gets no face at all.
    if (china && env.IsIos() && !env.IsIos13()) return;
    if (MemoryHelper::IsBindSocial()) {
        if (china) {
            profile::Show(Tran_Normal.get(), true);
            return;
        }
        // Outside China the face depends on the account type; a type other than these two shows
        // neither.
        const ESocialType type = MemoryHelper::GetSocialType();
        profile::Show(Tran_Apple.get(), type == ESocialType::apple);
        profile::Show(Tran_FB.get(), type == ESocialType::facebook);
        return;
    }
    profile::Show(Tran_Nosocial.get(), true);
    const UserDataManager* user = UserDataManager::instance();
    // The gift sits below Tran_Nosocial in the layout, so it belongs to the unbound face alone.
    profile::Show(Tran_Gift.get(), user && user->IsHaveSocialBindAward());
}

void Page_Settings::OnSocialBtnClick() {
    SettingsEnvironment& env = SettingsEnvironment::Current();
    const bool china = env.Channel() == EChannelType::China;
    // The logout or the login page may call this after the settings page is gone. The Ref then
    // yields null and nothing is redrawn, where a captured this would dangle.
    const std::function<void()> reload = [self = plat::Ref<Page_Settings>(*this)] {
        if (Page_Settings* page = self.get()) page->LoadLoginInfo();
    };
    if (MemoryHelper::IsBindSocial() && !china) {
        // Outside China a click on a bound account logs out. The buttons are redrawn before
        // LOG_OUT is sent, and the message goes out even if this page no longer exists.
        env.LogoutSocial(MemoryHelper::GetSocialType(), [reload] {
            reload();
            MessageDispatcher::SendMessage(DispatcherName::LOG_OUT);
        });
        return;
    }
    const ui::WindowCallback closed = ui::WindowCallback::bind(*this, &Page_Settings::LoadLoginInfo);
    if (china) {
        // On the China channel the login page opens for bound and unbound accounts alike. A bound
        // one also redraws the faces when that page closes; an unbound one relies on the reload
        // callback passed in the arguments.
        profile::OpenPage("Page_LoginSocial", {reload, true, true},
                          MemoryHelper::IsBindSocial() ? closed : ui::WindowCallback());
        return;
    }
    profile::OpenPage("Page_LoginSocialId", {reload, true});
}

void Page_Settings::OnServiceClick() {
    SettingsEnvironment::Current().CallFaq();
}

void Page_Settings::OnDeleteBtnClick() {
    profile::OpenPage("Page_DeleteAccount");
}

void Page_Settings::OnUmpBtnClick() {
    SettingsEnvironment::Current().PresentConsentForm();
}

void Page_Settings::OnCDKBtnClick() {
    profile::OpenPage("Page_InputCDK");
}

}  // namespace m3
