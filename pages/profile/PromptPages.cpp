/*
 * Fills and drives the six prompt popups and the service layer they call. Each page's constructor
 * sets its popup flags and declares its views, OnLoadedUIObj binds buttons and listeners once,
 * InitData draws the opening state, and OnRelease takes off what would outlive the page. Calls to
 * the device, the store and the package download go through PromptServices::Current(), looked up
 * afresh each time. Page_Notification pays its gold when the game resumes, not on the click.
 * Page_NewVersion keeps a cached download state, refreshed by dispatcher messages, while a
 * separate callback moves the progress bar.
 */
#include "pages/profile/PromptPages.h"

#include "pages/profile/ProfileSupport.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "device/PermissionManager.h"
#include "net/api/HttpWrapper.h"
#include "net/api/ServerClientServices.h"
#include "resources/ResourceManager.h"

#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/app/MessageHandler.h"
#include "core/log/LogUtil.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/AnimationHelper.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <charconv>
#include <vector>

namespace m3 {

namespace {

// Shared by both download listeners of Page_NewVersion. OnRelease rebuilds a handler from the page
// and this key to take them off, so the key must stay the same on both sides.
constexpr const char* kVersionListenKey = "Page_NewVersion";
constexpr std::string_view kStateChange = "DOWNLOADAPK_STATE_CHANGE";
constexpr std::string_view kMd5Error = "DOWNLOADAPK_MD5_ERROR";

// Gives a reference to the pointer itself, so Set can write through it and Current can read it.
// Null stands for the game's own services. The pointer is borrowed, so an object about to be
// destroyed has to be replaced first, for instance by Set(nullptr).
PromptServices*& chosenPromptServices() {
    static PromptServices* services = nullptr;
    return services;
}

template <class Page>
void bindClick(const plat::Ref<plat::Button>& button, Page& page, void (Page::*handler)()) {
    if (plat::Button* b = button.get()) b->onClick().add(plat::Delegate<>::bind(page, handler));
}

// The two animation flags and the shade are the same for all six pages; callers choose just
// whether system back and shade clicks are let through. Page_ComingSoon and Page_EndlessModeUpdate
// turn both off, Page_Notification just the shade click.
void popupPolicy(MyUIBase& page, bool back, bool shade) {
    page.IsCallSystemBack = back;
    page.IsPlayCommonInAnimation = true;
    page.IsShowShade = true;
    page.IsPlayShadeInAnimation = true;
    page.IsHandleShadeClick = shade;
}

// A skeleton looping one animation in the slot; none (logged by the loader) without its asset.
plat::Node* loopSpine(plat::Node* slot, const char* asset, const char* animation) {
    // Without a slot or a resource manager nothing is loaded and the result is null. Callers may
    // drop the result, or keep it to switch the animation later, as Page_NewVersion does.
    ResourceManager* resources = ResourceManager::instance();
    if (!slot || !resources) return nullptr;
    plat::Node* spine = resources->LoadGameObject(asset, slot, {}, "", false);
    if (spine) AnimationHelper::PlayGraphicSpine(spine, animation, true);
    return spine;
}

// Reads the configured amount strictly: the whole text has to be one non-negative 32-bit number,
// otherwise the error is logged and the amount is 0. "50" gives 50. "50x" stops before the x, "-5"
// parses but is negative, and an empty or overflowing text sets an error code, so these all give
// 0.
std::int32_t pushAwardGold() {
    const std::string text = ConfigUtil::GlobalValue("PushAwardGold");
    std::int32_t gold = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), gold);
    if (error != std::errc() || end != text.data() + text.size() || gold < 0) {
        LogUtil::LogError("Page_Notification: PushAwardGold is not a count: \"" + text + "\"");
        return 0;
    }
    return gold;
}

}  // namespace

// ---- What the prompts ask of the game ----

PromptServices& PromptServices::Current() {
    // The game's own set is built on first use and answers whenever no other is chosen. The choice
    // is read on each call, so a replacement takes effect from a page's next call on, even while
    // that page is open.
    static PromptServices game;
    PromptServices* set = chosenPromptServices();
    return set ? *set : game;
}

void PromptServices::Set(PromptServices* services) {
    chosenPromptServices() = services;
}

// Without a permission manager the answer is no, so a resume pays nothing and the OK button goes
// on to the settings.
bool PromptServices::IsNotificationEnabled() const {
    PermissionManager* permissions = PermissionManager::instance();
    return permissions && permissions->IsNotificationEnabled();
}

void PromptServices::OpenNotificationSettings() {
    if (PermissionManager* permissions = PermissionManager::instance()) permissions->IntentToNotification();
}

// Presents the award and nothing more: HandleOnResume has called ChangeGold before it gets here.
// onClosed runs even when there is no http wrapper or client services, so the page closes whether
// or not a window could be shown.
void PromptServices::ShowGoldAward(std::int32_t gold, std::function<void()> onClosed) {
    HttpWrapper* http = HttpWrapper::instance();
    if (ServerClientServices* services = http ? http->ClientServices() : nullptr)
        services->ShowAwardWindow({Award("Gold", static_cast<float>(gold))}, 1, true);
    // The award window takes no close action: the page goes under it at once.
    if (onClosed) onClosed();
}

void PromptServices::JumpToApplicationStore() {
    CommonHelper::JumpToApplicationStore();
}

void PromptServices::TryLoadDlcChapter() {
    CommonHelper::TryLoadDlcChapter();
}

// Works out the bar and both texts without touching a view. With 30 MiB of 120 MiB the ratio is
// 0.25, the slider 0.25 * 0.9 + 0.1 = 0.325, and the texts read "25%" and "30M/120M".
ApkProgressLook ApkProgressOf(std::uint64_t downloaded, std::uint64_t total, bool complete) {
    ApkProgressLook look;
    // A total of 0 means the size is not known yet; the ratio then stays 0 instead of dividing by
    // zero.
    float ratio = total != 0 ? static_cast<float>(downloaded) / static_cast<float>(total) : 0.0f;
    // Completion overrides the byte counts, so a finished download reads 100% with a full slider
    // even if the total is still 0.
    if (complete) ratio = 1.0f;
    look.sizes = std::to_string(downloaded >> 20) + "M/" + std::to_string(total >> 20) + "M";
    // Ratios above 0 are spread over 0.1 to 1, and the cast cuts the percentage down, so 0.999
    // shows 99%. At exactly 0 the slider keeps its default of 0.
    if (ratio > 0.0f) {
        look.slider = ratio * 0.9f + 0.1f;
        look.percent = std::to_string(static_cast<int>(ratio * 100.0f)) + "%";
    } else {
        look.percent = "0%";
    }
    return look;
}

// ---- Page_Notification ----

Page_Notification::Page_Notification() {
    popupPolicy(*this, true, false);
    DeclareView("Btn_Close", "SafePanel/Frame/Btn_Close", Btn_Close);
    DeclareView("Txt_Gold", "SafePanel/Image/Txt_Gold", Txt_Gold);
    DeclareView("Img_Enabled", "SafePanel/Image/Img_Enabled", Img_Enabled);
    DeclareView("Btn_Ok", "SafePanel/Btn_Ok", Btn_Ok);
}

void Page_Notification::OnLoadedUIObj() {
    // Clicks are bound once however often this runs. The resume handler has its own flag because
    // OnRelease takes it off and a later load has to put it back; if there was no GameManager, the
    // flag stays false and the next load tries again.
    if (!_bound) {
        _bound = true;
        profile::BindClose(Btn_Close, *this);
        bindClick(Btn_Ok, *this, &Page_Notification::OnOKBtnClick);
    }
    if (GameManager* game = GameManager::instance(); game && !_resumeBound) {
        game->AddHandleOnResume(plat::Delegate<>::bind(*this, &Page_Notification::HandleOnResume));
        _resumeBound = true;
    }
}

void Page_Notification::OnRelease() {
    // The delegate is built anew from the same page and method as in OnLoadedUIObj, so both must
    // name the same handler for the removal to find it.
    if (GameManager* game = GameManager::instance(); game && _resumeBound)
        game->RemoveHandleOnResume(plat::Delegate<>::bind(*this, &Page_Notification::HandleOnResume));
    _resumeBound = false;
}

void Page_Notification::LoadData() {
    // The label shows the configured text as it stands, "50" as "x50"; pushAwardGold checks that
    // it is a number when the gold is paid.
    if (plat::Text* gold = Txt_Gold.get())
        DisplayExtensions::SetSimpleStr(*gold, "x" + ConfigUtil::GlobalValue("PushAwardGold"));
    UserDataManager* user = UserDataManager::instance();
    profile::Show(Img_Enabled, user && user->GetUserData().IsOpendNotificationPermission);
}

// Pays nothing itself. The tag is stored before either branch. With notifications already on, the
// page closes; otherwise the settings open and the page stays, so that its resume handler can look
// again when the player comes back.
void Page_Notification::OnOKBtnClick() {
    MemoryHelper::SetGiveNotificationAwardTag(true);
    PromptServices& services = PromptServices::Current();
    if (services.IsNotificationEnabled()) {
        MyUIBase::OnCloseBtnClick();
        return;
    }
    services.OpenNotificationSettings();
}

// Runs on every resume while the page is loaded, whatever caused it, so it first checks that a
// user exists, that notifications are on now and that this player has not been paid. Coming back
// without having turned them on changes nothing, and the page waits for the next resume.
void Page_Notification::HandleOnResume() {
    PromptServices& services = PromptServices::Current();
    UserDataManager* user = UserDataManager::instance();
    if (!user || !services.IsNotificationEnabled() || user->GetUserData().IsOpendNotificationPermission)
        return;
    const std::int32_t gold = pushAwardGold();
    // The flag goes in the same saved step as the gold: a second resume or a restart pays nothing.
    user->OpenNotificationPermission();
    MemoryHelper::SetGiveNotificationAwardTag(false);
    user->ChangeGold(gold, kGoldReason, true);
    profile::Show(Img_Enabled, true);
    // The callback holds a Ref and checks it, since another PromptServices may call it later, when
    // the page could be gone.
    services.ShowGoldAward(gold, [self = plat::Ref<Page_Notification>(*this)] {
        if (Page_Notification* page = self.get()) page->MyUIBase::OnCloseBtnClick();
    });
}

// ---- Page_NotificationTip ----

Page_NotificationTip::Page_NotificationTip() {
    popupPolicy(*this, true, true);
    DeclareView("Btn_Close", "SafePanel/Frame/Btn_Close", Btn_Close);
    DeclareView("Btn_Ok", "SafePanel/Btn_Ok", Btn_Ok);
}

void Page_NotificationTip::OnLoadedUIObj() {
    if (_bound) return;
    _bound = true;
    profile::BindClose(Btn_Close, *this);
    bindClick(Btn_Ok, *this, &Page_NotificationTip::OnOKBtnClick);
}

namespace {

// A free function, so the callback given to ReturnBack holds no page pointer and does not depend
// on the page still existing.
void toNotificationSettings() {
    MemoryHelper::SetIsOpenNotification(true);
    PromptServices::Current().OpenNotificationSettings();
}

}  // namespace

void Page_NotificationTip::OnOKBtnClick() {
    // The settings open from the callback instead of here, which leaves the moment to the window
    // framework's own closing steps.
    ReturnBack(1, ui::WindowCallback::bind(&toNotificationSettings), true, false, nullptr);
}

// ---- Page_NewVersion ----

Page_NewVersion::Page_NewVersion() {
    popupPolicy(*this, true, true);
    DeclareView("Btn_Close", "SafePanel/Frame/Btn_Close", Btn_Close);
    DeclareView("Tran_Spine", "SafePanel/Tran_Spine", Tran_Spine);
    // Five state parts follow, each a node with one button beneath it, and UpdateUI shows at most
    // one of them. Tran_Progress stands apart because the downloading, paused and out-of-space
    // parts share it.
    DeclareView("Tran_DownloadApk", "SafePanel/Tran_DownloadApk", Tran_DownloadApk);
    DeclareView("Btn_DownloadApk", "SafePanel/Tran_DownloadApk/Btn_DownloadApk", Btn_DownloadApk);
    DeclareView("Tran_Downloading", "SafePanel/Tran_Downloading", Tran_Downloading);
    DeclareView("Btn_PauseDownload", "SafePanel/Tran_Downloading/Btn_PauseDownload", Btn_PauseDownload);
    DeclareView("Tran_Pausing", "SafePanel/Tran_Pausing", Tran_Pausing);
    DeclareView("Btn_ContinueDownload", "SafePanel/Tran_Pausing/Btn_ContinueDownload", Btn_ContinueDownload);
    DeclareView("Tran_InstallApk", "SafePanel/Tran_InstallApk", Tran_InstallApk);
    DeclareView("Btn_InstallApk", "SafePanel/Tran_InstallApk/Btn_InstallApk", Btn_InstallApk);
    DeclareView("Tran_MemoryPausing", "SafePanel/Tran_MemoryPausing", Tran_MemoryPausing);
    DeclareView("Btn_MemoryPausing", "SafePanel/Tran_MemoryPausing/Btn_MemoryPausing", Btn_MemoryPausing);
    DeclareView("Tran_Progress", "SafePanel/Tran_Progress", Tran_Progress);
    DeclareView("Slider_Progress", "SafePanel/Tran_Progress/Slider_Progress", Slider_Progress);
    DeclareView("Txt_LoadProgress", "SafePanel/Tran_Progress/Txt_LoadProgress", Txt_LoadProgress);
    DeclareView("Txt_Progrecess", "SafePanel/Tran_Progress/Txt_Progrecess", Txt_Progrecess);
}

void Page_NewVersion::OnLoadedUIObj() {
    if (!_bound) {
        _bound = true;
        profile::BindClose(Btn_Close, *this);
        // Starting, continuing and retrying after a lack of space all make the same DownloadApk
        // call; the page does not tell the service which button was pressed. The service is looked
        // up at the click, not at binding.
        for (const plat::Ref<plat::Button>* go :
             {&Btn_DownloadApk, &Btn_ContinueDownload, &Btn_MemoryPausing})
            if (plat::Button* b = go->get())
                b->onClick().add(plat::Delegate<>::bind(*this, "Page_NewVersion.Download",
                                                        [] { PromptServices::Current().DownloadApk(); }));
        if (plat::Button* b = Btn_PauseDownload.get())
            b->onClick().add(plat::Delegate<>::bind(*this, "Page_NewVersion.Pause",
                                                    [] { PromptServices::Current().PauseApkDownload(); }));
        if (plat::Button* b = Btn_InstallApk.get())
            b->onClick().add(plat::Delegate<>::bind(*this, "Page_NewVersion.Install",
                                                    [] { PromptServices::Current().InstallApk(); }));
        // Loaded inside the once-only block so that a second load adds no second skeleton. The
        // node is kept because UpdateUI changes its animation when the download completes.
        if (plat::Node* spine = loopSpine(Tran_Spine.get(), kSpine, "downloading_breath"))
            _iconSpine = plat::Ref<plat::Node>(*spine);
    }
    // Listening is tracked apart from the clicks: OnRelease ends it, and the next load has to
    // register again.
    if (_listening) return;
    _listening = true;
    MessageDispatcher::AddListener(kStateChange,
                                   MessageHandler::Keyed(*this, kVersionListenKey, [this](const IMessage& m) {
                                       OnReciveDownloadStateChangeMsg(m);
                                   }));
    MessageDispatcher::AddListener(
        kMd5Error, MessageHandler::Keyed(*this, kVersionListenKey,
                                         [this](const IMessage& m) { OnReciveDownloadMd5ErrorMsg(m); }));
}

void Page_NewVersion::OnRelease() {
    // Cleared before the listening check, so the service lets go of the page's callback even when
    // no listeners were registered.
    PromptServices::Current().SetProgressHandler({});
    if (!_listening) return;
    _listening = false;
    // The empty body is never meant to run. The handler serves as a match for the registered ones
    // by page and key, and one is enough because the message name tells the two registrations
    // apart.
    const MessageHandler handler = MessageHandler::Keyed(*this, kVersionListenKey, [](const IMessage&) {});
    MessageDispatcher::RemoveListener(kStateChange, handler);
    MessageDispatcher::RemoveListener(kMd5Error, handler);
}

// Draws the opening state in a fixed order: the cached state first, since UpdateUI and
// RefreshProgress read it, then the parts, then the zeroed bar, and last the live callback. With
// no new version known it logs and returns before any of this.
void Page_NewVersion::InitData(const ui::WindowArgs&) {
    PromptServices& services = PromptServices::Current();
    if (!services.HasNewVersion()) {
        LogUtil::LogError("Page_NewVersion: no new version is known");
        return;
    }
    _state = services.ApkState();
    UpdateUI();
    SetDefaultProgress();
    // UpdateRefreshProgress ignores these two states, so a halted download's figures have to be
    // drawn here or the bar would stay at 0%. An unknown total keeps the default look.
    if (_state == EPromptApkState::Stop || _state == EPromptApkState::NotEnoughSpace) {
        std::uint64_t downloaded = 0, total = 0;
        services.ApkProgress(downloaded, total);
        if (total != 0) RefreshProgress(downloaded, total);
    }
    services.SetProgressHandler([self = plat::Ref<Page_NewVersion>(*this)] {
        if (Page_NewVersion* page = self.get()) page->UpdateRefreshProgress();
    });
}

void Page_NewVersion::UpdateUI() {
    // Everything is hidden first, so each case names just what it shows and no part of the
    // previous state can remain.
    for (const plat::Ref<plat::Node>* part : {&Tran_DownloadApk, &Tran_Downloading, &Tran_Pausing,
                                              &Tran_InstallApk, &Tran_MemoryPausing, &Tran_Progress})
        profile::Show(*part, false);
    switch (_state) {
        case EPromptApkState::CanDownload: profile::Show(Tran_DownloadApk, true); break;
        case EPromptApkState::Start:
        case EPromptApkState::Downloading:
            profile::Show(Tran_Downloading, true);
            profile::Show(Tran_Progress, true);
            break;
        case EPromptApkState::Stop:
            profile::Show(Tran_Pausing, true);
            profile::Show(Tran_Progress, true);
            break;
        case EPromptApkState::Complete:
            profile::Show(Tran_InstallApk, true);
            if (plat::Node* spine = _iconSpine.get()) {
                AnimationHelper::PlayGraphicSpine(spine, "complete", false);
                AnimationHelper::PlayGraphicSpine(spine, "complete_breath", true);
            }
            break;
        case EPromptApkState::NotEnoughSpace:
            profile::Show(Tran_MemoryPausing, true);
            profile::Show(Tran_Progress, true);
            break;
        // Nothing is offered in these states: all six parts stay hidden until a state change
        // arrives.
        case EPromptApkState::None:
        case EPromptApkState::GetApkSize: break;
    }
}

void Page_NewVersion::SetDefaultProgress() {
    ShowProgress(ApkProgressOf(0, 0, false));
}

void Page_NewVersion::RefreshProgress(std::uint64_t downloaded, std::uint64_t total) {
    ShowProgress(ApkProgressOf(downloaded, total, _state == EPromptApkState::Complete));
}

void Page_NewVersion::ShowProgress(const ApkProgressLook& look) {
    if (plat::Slider* slider = Slider_Progress.get()) slider->setValue(look.slider);
    if (plat::Text* percent = Txt_LoadProgress.get()) DisplayExtensions::SetSimpleStr(*percent, look.percent);
    if (plat::Text* sizes = Txt_Progrecess.get()) DisplayExtensions::SetSimpleStr(*sizes, look.sizes);
}

// Called through the progress handler. It goes by the cached state, so a late tick after a pause
// or a lack of space does not move the bar, and neither do ticks before Start has turned into
// Downloading.
void Page_NewVersion::UpdateRefreshProgress() {
    if (_state == EPromptApkState::Start || _state == EPromptApkState::Stop ||
        _state == EPromptApkState::NotEnoughSpace)
        return;
    std::uint64_t downloaded = 0, total = 0;
    PromptServices::Current().ApkProgress(downloaded, total);
    if (total != 0) RefreshProgress(downloaded, total);
}

// The message is just a signal; the state itself is read from the service. A repeated message for
// the same state ends here, so the parts are not redrawn and the completion animations do not
// start over.
void Page_NewVersion::OnReciveDownloadStateChangeMsg(const IMessage&) {
    const EPromptApkState now = PromptServices::Current().ApkState();
    if (now == _state) return;
    _state = now;
    UpdateUI();
}

// Tells the player and leaves the state alone; the parts change when a state message follows.
void Page_NewVersion::OnReciveDownloadMd5ErrorMsg(const IMessage&) {
    profile::ShowCenterToast(profile::Localized("download_md5_error"));
}

// ---- Page_DlcTips ----

Page_DlcTips::Page_DlcTips() {
    popupPolicy(*this, true, true);
    DeclareView("Btn_Close", "SafePanel/Frame/Btn_Close", Btn_Close);
    DeclareView("Tran_Spine", "SafePanel/Tran_Spine", Tran_Spine);
    DeclareView("Btn_OK", "SafePanel/Btn_OK", Btn_OK);
}

// Both buttons just close the page. The chapter load is requested by InitData, so opening the
// prompt starts it without a click.
void Page_DlcTips::OnLoadedUIObj() {
    if (_bound) return;
    _bound = true;
    profile::BindClose(Btn_Close, *this);
    profile::BindClose(Btn_OK, *this);
    loopSpine(Tran_Spine.get(), Page_NewVersion::kSpine, "downloading_breath");
}

// ---- Page_ComingSoon and Page_EndlessModeUpdate ----

namespace {
constexpr const char* kGlowSpine = "spine_ui_Endlesslevel_words_glow";
}

Page_ComingSoon::Page_ComingSoon() {
    popupPolicy(*this, false, false);
    DeclareView("Tran_LightSpine", "SafePanel/frame/Tran_LightSpine", Tran_LightSpine);
    DeclareView("Btn_Continue", "SafePanel/frame/Btn_Continue", Btn_Continue);
    DeclareView("Btn_Close", "SafePanel/frame/Btn_Close", Btn_Close);
    DeclareView("Txt_Des", "SafePanel/frame/Txt_Des", Txt_Des);
}

void Page_ComingSoon::OnLoadedUIObj() {
    if (_bound) return;
    _bound = true;
    profile::BindClose(Btn_Close, *this);
    profile::BindClose(Btn_Continue, *this);
    loopSpine(Tran_LightSpine.get(), kGlowSpine, "breath");
}

void Page_ComingSoon::InitData(const ui::WindowArgs& args) {
    // The cast matches the exact type: the opener has to pass a std::string, as a string literal
    // stored in the std::any would be a const char* and count as missing. Without a key the error
    // is logged and the text stays as it was.
    const std::string* key = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
    if (!key) {
        LogUtil::LogError("Page_ComingSoon: opened without a text key");
        return;
    }
    // SetStr is handed the key, unlike the SetSimpleStr calls above, which are handed finished
    // text.
    if (plat::Text* text = Txt_Des.get()) DisplayExtensions::SetStr(*text, *key);
}

Page_EndlessModeUpdate::Page_EndlessModeUpdate() {
    popupPolicy(*this, false, false);
    DeclareView("Tran_LightSpine", "SafePanel/frame/Tran_LightSpine", Tran_LightSpine);
    DeclareView("Btn_Update", "SafePanel/frame/Btn_Update", Btn_Update);
    DeclareView("Btn_Close", "SafePanel/frame/Btn_Close", Btn_Close);
}

// The update button jumps to the store and leaves the page open; closing is bound to Btn_Close
// alone.
void Page_EndlessModeUpdate::OnLoadedUIObj() {
    if (_bound) return;
    _bound = true;
    profile::BindClose(Btn_Close, *this);
    bindClick(Btn_Update, *this, &Page_EndlessModeUpdate::OnUpdateBtnClick);
    loopSpine(Tran_LightSpine.get(), kGlowSpine, "breath");
}

}  // namespace m3
