/*
 * Answers the level pages by forwarding each question to a shell singleton that is looked up at
 * the time of the call. The object holds no state of its own. Its constructor registers it behind
 * two interfaces and its destructor withdraws it, so it has to live as long as pages may ask. When
 * a singleton is missing, questions get a neutral answer (false, None or nothing) and most
 * requests are dropped, some with a logged error.
 */
#include "shell/ShellLevelServices.h"

#include "pages/level/GuideManager.h"
#include "pages/store/PaySDKManager.h"
#include "sdk/hub/RecordManager.h"
#include "shell/ChapterHelper.h"
#include "shell/SceneLoader.h"
#include "shell/ShellSdkServices.h"
#include "shell/UIController.h"

#include "net/api/HttpWrapper.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_FloatTips.h"

#include "core/app/DispatcherName.h"
#include "core/app/ESceneType.h"
#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"

#include "platform/base/Delegate.h"

#include <any>
#include <memory>
#include <utility>

namespace m3 {

namespace {

// Logs once per failed lookup, so callers just test the pointer and leave without logging again.
ui::WindowHandler* Windows() {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (!windows) LogUtil::LogError("ShellLevelServices: 没有窗口管理");
    return windows;
}

HttpWrapper* Server() {
    return HttpWrapper::instance();
}

// Translates the server client's state number into the pages' own enumeration. Only 2 and 3 carry
// over: 3 becomes TimeOver, while 0, 1 or a number added later becomes None, which reads as no
// running event. A new state needs its own case here.
EEventTimeState StateOf(std::int32_t raw) {
    switch (raw) {
        case 2: return EEventTimeState::Countdown;
        case 3: return EEventTimeState::TimeOver;
        default: return EEventTimeState::None;
    }
}

}  // namespace

// The same object goes into two separate slots, each seeing it through its own base class. The
// slots refer to this very object, which is why it must not be copied or moved.
ShellLevelServices::ShellLevelServices() {
    LevelFlowServices::Install(this);
    LevelStoreFront::Install(this);
}

ShellLevelServices::~ShellLevelServices() {
    // Each slot is cleared only while it still refers to this object. If another instance was
    // installed in the meantime, clearing blindly would remove the newer one. The slots are
    // checked separately because either can be replaced alone.
    if (&LevelFlowServices::Current() == this) LevelFlowServices::Install(nullptr);
    if (&LevelStoreFront::Current() == this) LevelStoreFront::Install(nullptr);
}

void ShellLevelServices::ShowLevelDetail(std::int32_t levelId, bool isRetry,
                                         const std::vector<std::string>& selectedProps, bool isEndlessMode,
                                         const std::string& fromPage) {
    UIController* controller = UIController::instance();
    if (!controller) {
        LogUtil::LogError("ShellLevelServices: 没有 UIController, 关卡准备界面打不开");
        return;
    }
    controller->ShowLevelDetail(levelId, isRetry, selectedProps, isEndlessMode, fromPage);
}

void ShellLevelServices::ChangeScene2Battle(const EnterBattleData& data) {
    if (SceneLoader* loader = SceneLoader::instance()) {
        // The last argument is the loading time, fixed at 1.5 for entering a battle, whereas the
        // other two scene changes take theirs from the caller.
        loader->ChangeScene2Battle(data, {}, ELoadingType::Battle, 1.5f);
    } else {
        LogUtil::LogError("ShellLevelServices: 没有场景加载, 进不了关卡");
    }
}

void ShellLevelServices::ChangeScene2City(float loadingTime) {
    if (SceneLoader* loader = SceneLoader::instance()) {
        // The trip back to the city uses the battle loading type too.
        loader->ChangeScene2City({}, {}, ELoadingType::Battle, loadingTime);
    } else {
        LogUtil::LogError("ShellLevelServices: 没有场景加载, 回不了主城");
    }
}

void ShellLevelServices::RefreshBattleScene(std::int32_t levelId, float loadingTime) {
    if (SceneLoader* loader = SceneLoader::instance()) {
        // Only the level id is filled in. Everything else in the data keeps its default, so
        // choices made for the previous level don't carry over through this call.
        EnterBattleData data;
        data.LevelId = levelId;
        loader->RefreshBattleScene(data, {}, loadingTime);
    } else {
        LogUtil::LogError("ShellLevelServices: 没有场景加载, 进不了下一关");
    }
}

// Brings the player back to the city page and then runs whenThere. With the city already in the
// window stack, the callback is handed to the return itself; with no city, the page is opened and
// the callback runs directly. Without a window handler neither happens and whenThere is never run.
void ShellLevelServices::ReturnToCity(std::function<void()> whenThere) {
    ui::WindowHandler* windows = Windows();
    if (!windows) return;
    if (!windows->ExistWindow("Page_City")) {
        // No city below (a new player went straight into a level): it opens instead.
        windows->ShowWindow("Page_City");
        // Runs as soon as ShowWindow returns, with no completion callback to wait for, so
        // whenThere shouldn't rely on the page having finished opening.
        if (whenThere) whenThere();
        return;
    }
    ui::WindowCallback done;
    // An empty whenThere leaves done unset. Binding it anyway would wrap an empty function, and
    // calling one of those throws.
    if (whenThere) done = ui::WindowCallback::bind(*windows, "ShellLevelServices.City", std::move(whenThere));
    windows->ReturnBack(std::string("Page_City"), std::move(done), true, true, nullptr);
}

void ShellLevelServices::OpenPage(const std::string& name, const std::vector<std::string>& args) {
    ui::WindowHandler* windows = Windows();
    if (!windows) return;
    ui::WindowArgs passed;
    // The arguments stay strings; a page that expects numbers has to convert them itself.
    for (const std::string& a : args) passed.emplace_back(a);
    windows->ShowWindow(name, std::move(passed));
}

bool ShellLevelServices::IsShowPreLevelAds(std::int32_t levelId) const {
    HttpWrapper* http = HttpWrapper::instance();
    return http != nullptr && http->IsShowPreLevelAds(levelId);
}

void ShellLevelServices::OpenLevelPreAds(const std::vector<std::string>& chosenProps,
                                         const LevelDetailData& data) {
    // The advert page reads only the level's type.
    if (ui::WindowHandler* windows = Windows())
        windows->ShowWindow("Page_LevelPreAds", {chosenProps, data.LevelType});
}

void ShellLevelServices::OpenAwardGeneral(GeneralAwardData data) {
    if (ui::WindowHandler* windows = Windows()) windows->ShowWindow("Page_AwardGeneral", {std::move(data)});
}

// A pack counts as missing only when the level's chapter has pack content and that content isn't
// enabled. A chapter for which CheckDlcRes is false is never reported missing, and the second
// check is then skipped.
bool ShellLevelServices::IsLevelPackMissing(std::int32_t levelId) const {
    const std::int32_t chapter = ChapterHelper::GetChapterId(levelId);
    return CommonHelper::CheckDlcRes(chapter) && !CommonHelper::CheckDlcEnable(chapter);
}

void ShellLevelServices::UpdateTask(const std::string& flag, std::int32_t count) {
    if (HttpWrapper* server = Server()) server->UpdateTask(flag, count, true);
}

// Shows a localized tip with one number put into it. An argument of 5 is passed to the localizer
// as the text "5". The tip is dropped silently if the overlay doesn't exist.
void ShellLevelServices::ShowFloatTips(const std::string& key, std::int32_t argument) {
    GameManager* game = GameManager::instance();
    LocalizeHandler* localize = game ? game->Localize() : nullptr;
    std::string text = localize ? localize->GetLocalizeValue(key, {std::to_string(argument)}) : std::string();
    // Covers both a missing localizer and a key without text: the raw key is shown so that the tip
    // is never blank.
    if (text.empty()) text = key;
    if (ui::Permanent_FloatTips* tips = ui::Permanent_FloatTips::instance())
        tips->ShowFloatTips({text, {}, {}});
}

bool ShellLevelServices::HasNetwork() const {
    const HttpWrapper* server = Server();
    return server && server->HasNetwork();
}

bool ShellLevelServices::IsContinuousVictoryActivityEnable() const {
    const HttpWrapper* server = Server();
    return server && server->IsContinuousVictoryActivityEnable();
}

bool ShellLevelServices::IsVipBonusStep() const {
    const HttpWrapper* server = Server();
    return server && server->IsVip();
}

EEventTimeState ShellLevelServices::AnHourPKTimeState() const {
    const HttpWrapper* server = Server();
    // The enumeration is turned into its number first because StateOf works on raw values. Without
    // a server client the event reads as None, the same as when it isn't running.
    return server ? StateOf(static_cast<std::int32_t>(server->GetAnHourPKActivityTimeState()))
                  : EEventTimeState::None;
}

bool ShellLevelServices::AnHourPKIsHaveRoom() const {
    const HttpWrapper* server = Server();
    return server && server->AnHourPKIsHaveRoom();
}

bool ShellLevelServices::AnHourPKIsCanClaimedAward() const {
    const HttpWrapper* server = Server();
    return server && server->GetAnHourPKActivityIsCanClaimedAward();
}

void ShellLevelServices::AnHourPKJoinRoom() {
    // Nothing is returned, so a page can't tell from this call whether the request went out;
    // AnHourPKIsHaveRoom is the question to ask afterwards.
    if (HttpWrapper* server = Server()) server->AnHourPKJoinRoom();
}

EEventTimeState ShellLevelServices::SpeedRaceTimeState() const {
    const HttpWrapper* server = Server();
    return server ? StateOf(static_cast<std::int32_t>(server->GetSpeedRaceActivityTimeState()))
                  : EEventTimeState::None;
}

bool ShellLevelServices::SpeedRaceIsHaveRoom() const {
    const HttpWrapper* server = Server();
    return server && server->SpeedRaceIsHaveRoom();
}

void ShellLevelServices::SpeedRaceJoinRoom() {
    if (HttpWrapper* server = Server()) server->SpeedRaceJoinRoom();
}

void ShellLevelServices::OpenPropStore(const std::string& propId, ELevelType levelType) {
    // The page receives its arguments by position, the prop id first and the level type second.
    if (ui::WindowHandler* windows = Windows()) windows->ShowWindow("Page_PropStore", {propId, levelType});
}

void ShellLevelServices::OpenGoldStore(ELevelType levelType, std::int32_t pageIndex) {
    // This goes through the UI controller, not the window handler, and a missing controller is not
    // logged.
    if (UIController* controller = UIController::instance())
        controller->ShowGoldStoreWindow(levelType, pageIndex);
}

// True needs the payment manager, its purchase front and an enabled shop item all at once. Any of
// them missing hides the store instead of offering one that can't sell.
bool ShellLevelServices::HasGoldStore() const {
    const PaySDKManager* pay = PaySDKManager::instance();
    ShopFront* front = pay ? pay->Front() : nullptr;
    return front != nullptr && front->IsShopItemEnable();
}

void ShellLevelServices::OpenEnergyStore(bool isRetry) {
    if (ui::WindowHandler* windows = Windows()) windows->ShowWindow("Page_EnergyStore", {isRetry});
}

// ---- Tutorials ----

bool ShellLevelServices::IsTriggerGuideByLevelId(std::int32_t levelId, const std::string& tag) const {
    // Asked of the class, not of an instance, so this and FirstGuideConfigId work even before a
    // guide manager exists, unlike the other tutorial questions.
    return GuideManager::IsTriggerGuideByLevelId(levelId, tag);
}

std::optional<std::int32_t> ShellLevelServices::FirstGuideConfigId(std::int32_t levelId,
                                                                   const std::string& tag) const {
    // The rows are pointers to configuration owned elsewhere. Only the first row's id is copied
    // out, so the result stays valid on its own.
    const std::vector<const ConfigGuide*> rows = GuideManager::GetConfigs(levelId, tag);
    if (rows.empty()) return std::nullopt;
    return rows.front()->Id;
}

void ShellLevelServices::StartGuide(std::int32_t levelId, const std::string& tag) {
    if (GuideManager* guides = GuideManager::instance()) {
        guides->StartGuide(levelId, tag);
    } else {
        LogUtil::LogError("StartGuide: 没有引导管理器, levelId = " + std::to_string(levelId));
        // A missing manager is announced as a finished guide, so listeners of this message go on
        // as they would after a real one.
        MessageDispatcher::SendMessage(DispatcherName::MATCH_GUIDE_COMPLETE);  // nobody waits for nothing
    }
}

bool ShellLevelServices::IsBattleGuiding() const {
    const GuideManager* guides = GuideManager::instance();
    return guides && guides->IsBattleGuiding();
}

bool ShellLevelServices::IsGuidePageActive() const {
    const GuideManager* guides = GuideManager::instance();
    // A page still loading counts as active as well. Otherwise there would be a gap between
    // starting a guide and its page appearing in which this answered false.
    return guides && (guides->IsLoadingPage() || guides->IsGuiding());
}

// Returned as a plain number, with the value of EGuideType::None standing for a missing manager.
std::int32_t ShellLevelServices::CurrentGuideType() const {
    const GuideManager* guides = GuideManager::instance();
    return static_cast<std::int32_t>(guides ? guides->CurrentGuideType() : EGuideType::None);
}

bool ShellLevelServices::IsCurrentGuideWithoutAwardProp() const {
    const GuideManager* guides = GuideManager::instance();
    const ConfigGuide* row = guides ? guides->CurrentGuideConfig() : nullptr;
    // False has two meanings here: the current guide does award a prop, or there is no current
    // guide row at all. Don't read it as proof that a prop is coming.
    return row && row->AwardProp.empty();
}

void ShellLevelServices::HideAllGuides() {
    if (GuideManager* guides = GuideManager::instance()) guides->HideAll();
}

void ShellLevelServices::ContinueGuide() {
    if (GuideManager* guides = GuideManager::instance()) guides->ContinueGuide();
}

// ---- Analytics ----

void ShellLevelServices::RecordFuctionBtnClick(std::int32_t buttonId) {
    // The empty list means the click is recorded without a level; the variant below sends the same
    // event with the level id as its only entry.
    if (RecordManager* recorder = shell_sdk::Recorder())
        recorder->RecordFuctionBtnClick(Reason(buttonId), {});
}

void ShellLevelServices::RecordFuctionBtnClickWithLevel(std::int32_t buttonId, std::int32_t levelId) {
    if (RecordManager* recorder = shell_sdk::Recorder())
        recorder->RecordFuctionBtnClick(Reason(buttonId), {levelId});
}

void ShellLevelServices::RecordNewbieGuide(std::int32_t levelId, std::int32_t stepId) {
    if (RecordManager* recorder = shell_sdk::Recorder()) recorder->RecordNewbieGuide(levelId, stepId);
}

void ShellLevelServices::RecordSundry(std::int32_t sundryType) {
    if (RecordManager* recorder = shell_sdk::Recorder()) recorder->RecordSundry(Reason(sundryType), {});
}

void ShellLevelServices::RecordEnergyChanged(std::int32_t reason, std::int32_t livesNow,
                                             std::int32_t change) {
    // The order is the lives after the change, then the change itself. Both are plain integers, so
    // swapping them would still compile.
    if (RecordManager* recorder = shell_sdk::Recorder())
        recorder->RecordEnergyChanged(Reason(reason), livesNow, change);
}

void ShellLevelServices::RecordLevelUseProp(std::int32_t levelId, const std::string& propId,
                                            std::int32_t remain, std::int32_t count) {
    if (RecordManager* recorder = shell_sdk::Recorder())
        recorder->RecordLevelUseProp(levelId, propId, remain, count);
}

}  // namespace m3
