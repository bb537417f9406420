/*
 * Puts a live ads manager behind the game's pages. ShellAdverts::update retries Connect until the
 * SDK hub exists; Connect then builds the AdsSDKManager, publishes it and installs the adapters
 * that level, wheel and award pages talk to. A page's request to play runs from its adapter to the
 * manager, and the result returns through callbacks; whether an advert may be offered is mostly
 * asked of HttpWrapper. The two host classes work the other way, handing game state to the manager
 * and to HttpWrapper. Singletons are looked up at each call, and a missing one gives a neutral
 * answer or no action. onDestroy unhooks what was installed before it destroys the manager.
 */
#include "shell/ShellAdverts.h"

#include "battle/BattleManager.h"
#include "sdk/ads/Page_Noads.h"
#include "sdk/hub/RecordManager.h"
#include "sdk/hub/SDKManager.h"
#include "shell/ShellWiring.h"
#include "shell/UIController.h"

#include "data/UserDataManager.h"
#include "device/CustomTimer.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_CircleLoading.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"
#include "core/config/GameConfig.h"
#include "core/log/LogUtil.h"
#include "core/storage/AdvertKeys.h"
#include "core/storage/DeveloperSwitchKeys.h"

namespace m3 {

namespace {

AdsSDKManager* manager() {
    // Null until Connect has published the manager and again after onDestroy withdraws it, so
    // callers test the result each time and don't store it.
    return AdsSDKManager::Instance();
}

HttpWrapper* http() {
    return HttpWrapper::instance();
}

AudioHandler* audio() {
    const GameManager* game = GameManager::instance();
    return game != nullptr ? game->Audio() : nullptr;
}

// What the ads manager may ask of the game or have it do. It keeps no pointers of its own: a
// service that is absent at the moment of a call makes a question answer false and a command do
// nothing.
class GameAdsHost : public AdsHost {
public:
    bool EnableAds() const override {
        const GameConfig* config = GameConfig::TryCurrent();
        // With no configuration loaded, adverts count as disabled.
        return config != nullptr && config->EnableAds;
    }
    bool AdsState() const override { return DeveloperSwitchKeys::GetAdsState(); }
    bool HasNetwork() const override {
        const HttpWrapper* wrapper = http();
        return wrapper != nullptr && wrapper->HasNetwork();
    }
    bool IsInBattle() const override { return BattleManager::IsInBattle(); }
    void ShowSpinner() override {
        if (ui::Permanent_CircleLoading* circle = ui::Permanent_CircleLoading::instance()) circle->Show();
    }
    void CloseSpinner() override {
        if (ui::Permanent_CircleLoading* circle = ui::Permanent_CircleLoading::instance()) circle->Close();
    }
    void StopAllAudio() override {
        if (AudioHandler* a = audio()) a->StopAllAudio();
    }
    void PlayCurrentSceneBgMusic() override {
        if (AudioHandler* a = audio()) a->PlayCurrentSceneBgMusic();
    }
    void AddInterstitialAdsPlayTimes() override {
        const std::int32_t times = AdvertKeys::GetInterstitialAdsPlayTimes();
        // The count stops at the largest int32 value, 2147483647, because adding one more would be
        // signed overflow. Below that, a stored 4 becomes 5.
        if (times < std::numeric_limits<std::int32_t>::max())
            AdvertKeys::SetInterstitialAdsPlayTimes(times + 1);
    }
    void AddRewardAdsShowTime() override {
        if (UserDataManager* data = UserDataManager::instance()) data->AddRewardAdsShowTime();
    }
    void SetRewardAdsState(bool watched) override {
        if (UserDataManager* data = UserDataManager::instance()) data->SetRewardAdsState(watched);
    }
    void UpdateTask(const std::string& flag, std::int32_t count, bool forceUpload) override {
        if (HttpWrapper* wrapper = http()) wrapper->UpdateTask(flag, count, forceUpload);
    }
    void StartInterstitialCountdown(double seconds) override {
        const ShellWiring* wiring = ShellWiring::instance();
        // Both the wiring and its timer may be absent, and then no countdown starts. The cast
        // drops the fraction: 90.9 seconds is handed over as 90.
        if (CustomTimer* countdowns = wiring != nullptr ? wiring->Countdowns() : nullptr)
            countdowns->SetTimerListener("INTENSTITIAL_ADS_CD", static_cast<std::int64_t>(seconds));
    }
};

// What HttpWrapper can ask when it decides whether an advert may be offered. Outside a battle the
// reborn flag reads false and both reborn counts read 0, so a caller that must tell "no battle"
// from "none used yet" has to ask HasBattle as well.
class GameAdGateHost : public AdGateHost {
public:
    bool IsAdsEnable() const override { return manager() != nullptr && manager()->IsAdsEnable(); }
    bool IsRewardedReady() const override { return manager() != nullptr && manager()->IsPreloadRewardAds(); }
    bool IsInterstitialReady() const override {
        return manager() != nullptr && manager()->IsPreloadInterstitialAds();
    }
    void PreloadRewardAds() override {
        if (AdsSDKManager* m = manager()) m->PreloadRewardAds();
    }
    bool HasBattle() const override { return BattleManager::getInstance() != nullptr; }
    bool HasPlayRebornRewardAds() const override {
        const BattleManager* battle = BattleManager::getInstance();
        return battle != nullptr && battle->HasPlayRebornRewardAds;
    }
    std::int32_t GoldRebornCount() const override {
        const BattleManager* battle = BattleManager::getInstance();
        return battle != nullptr ? battle->GoldRebornCount : 0;
    }
    std::int32_t AdsRebornCount() const override {
        const BattleManager* battle = BattleManager::getInstance();
        return battle != nullptr ? battle->AdsRebornCount : 0;
    }
};

}  // namespace

// The caller owns the result. Connect keeps it in gates_ and lends HttpWrapper the bare pointer,
// which is why onDestroy takes that pointer back.
std::unique_ptr<AdGateHost> MakeGameAdGateHost() {
    return std::make_unique<GameAdGateHost>();
}

void NoadsGoToGoldStore() {
    // Captures nothing and looks the controller up when it runs, because it may run later, as the
    // callback of the return to the city page.
    const auto open = [] {
        if (UIController* ui = UIController::instance()) ui->ShowGoldStoreWindow(ELevelType::Normal, 2);
    };
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    // With no city page to go back to, the store opens at once over whatever is showing. Otherwise
    // the windows first go back to Page_City and the store opens from the callback.
    if (windows == nullptr || !windows->ExistWindow("Page_City")) {
        open();
        return;
    }
    windows->ReturnBack(std::string("Page_City"),
                        ui::WindowCallback::bind(*windows, "ShellAdverts.Store", open), true, true, nullptr);
}

// Shared path of every rewarded advert in these adapters. With no advert preloaded, failed runs
// before this function returns, so a caller must have its own state ready before calling. Either
// callback may be empty.
void PlayRewardedFor(std::int32_t placement, std::function<void(bool watched)> closed,
                     std::function<void()> failed) {
    AdsSDKManager* m = manager();
    if (m == nullptr || !m->IsPreloadRewardAds()) {
        // The manager calls nobody back then: the page must still hear of it.
        if (failed) failed();
        return;
    }
    // The lambdas hold copies of the callbacks, since the advert can end after this function's
    // parameters are gone. The manager's error text is dropped; the caller learns only that it
    // failed.
    m->PlayRewardAds(
        Placement(placement), {},
        [failed](const std::string&) {
            if (failed) failed();
        },
        [closed](bool couldReward) {
            if (closed) closed(couldReward);
        });
}

// ---- Level pages ----

bool ShellLevelAdverts::IsRewardedReady(std::int32_t) const {
    return manager() != nullptr && manager()->IsPreloadRewardAds();
}

// Turns the two callbacks of PlayRewardedFor into a single answer. Both lambdas share one stored
// Closed, so whichever reports first uses it up: a close with true followed by a failure gives
// Watched once and nothing more.
void ShellLevelAdverts::PlayRewarded(std::int32_t placement, Closed closed) {
    auto done = std::make_shared<Closed>(std::move(closed));
    const auto once = [done](EAdResult result) {
        if (!*done) return;
        // The callback is moved out and the slot emptied before the call, so a second report
        // arriving from inside the callback finds nothing to run. The test above also covers a
        // caller that passed an empty Closed.
        Closed call = std::move(*done);
        *done = nullptr;
        call(result);
    };
    // A failed or unavailable advert is reported as NotWatched, the same as one closed early, so
    // the page can't tell them apart.
    PlayRewardedFor(
        placement, [once](bool watched) { once(watched ? EAdResult::Watched : EAdResult::NotWatched); },
        [once] { once(EAdResult::NotWatched); });
}

bool ShellLevelAdverts::CanShowInterstitial(std::int32_t placement) const {
    HttpWrapper* wrapper = http();
    return wrapper != nullptr && wrapper->IsShowInterstitialAds(placement);
}

void ShellLevelAdverts::ShowInterstitial(std::int32_t placement) {
    // The callbacks are left empty: the page isn't told when the interstitial closes or fails.
    if (AdsSDKManager* m = manager()) m->PlayInterstitialAds(Placement(placement), {}, {}, {});
}

// The in-level gift's gate at the running level after its moves so far; none outside a level.
bool ShellLevelAdverts::IsInLevelGiftOpen() const {
    const BattleManager* battle = BattleManager::getInstance();
    return battle != nullptr && IsInLevelGiftOpenAt(battle->CurrentLevelId, battle->ConsumeStep);
}

bool ShellLevelAdverts::IsInLevelGiftOpenAt(std::int32_t levelId, std::int32_t movesUsed) const {
    HttpWrapper* wrapper = http();
    return wrapper != nullptr && wrapper->IsShowBattleInGiftAds(levelId, movesUsed);
}

std::string ShellLevelAdverts::InLevelGiftAwardText() const {
    HttpWrapper* wrapper = http();
    return wrapper != nullptr ? wrapper->GetBattleInGiftAdsAward() : std::string();
}

bool ShellLevelAdverts::IsPreLevelAdvertOpen() const {
    const HttpWrapper* wrapper = http();
    return wrapper != nullptr && wrapper->GetPreAdsInfo() != nullptr;
}

std::string ShellLevelAdverts::PreLevelAdvertAwardText() const {
    HttpWrapper* wrapper = http();
    if (wrapper == nullptr) return {};
    // Empty text stands both for a missing service and for an award that isn't set.
    return wrapper->GetPreAdsAward().value_or(std::string());
}

bool ShellLevelAdverts::IsShowRebornAds(std::int32_t levelId) {
    HttpWrapper* wrapper = http();
    return wrapper != nullptr && wrapper->IsShowRebornAds(levelId);
}

bool ShellLevelAdverts::IsShowBattleAddStarAds(std::int32_t levelId, std::int32_t stars) const {
    const HttpWrapper* wrapper = http();
    return wrapper != nullptr && wrapper->IsShowBattleAddStarAds(levelId, stars);
}

std::int32_t ShellLevelAdverts::BattleAddStarGiftAdCount() const {
    const HttpWrapper* wrapper = http();
    return wrapper != nullptr && wrapper->BattleAddStarAds ? wrapper->BattleAddStarAds->gift_ad_count : 0;
}

std::string ShellLevelAdverts::BattleAddStarGiftList(std::int32_t levelId) const {
    const HttpWrapper* wrapper = http();
    const ActivityDetailInfo* row = wrapper != nullptr ? wrapper->GetBattleAddStarAdsInfo(levelId) : nullptr;
    if (row == nullptr) return {};
    // The ready-made reward text wins over the list. The list is joined only when that text is
    // empty: items "a" and "b" then give "a,b". With both empty, the result is empty.
    if (!row->reward.empty() || row->reward_list.empty()) return row->reward;
    std::string joined;
    for (const std::string& item : row->reward_list) joined += (joined.empty() ? "" : ",") + item;
    return joined;
}

// ---- Award pages ----

bool ShellRewardAdverts::HasWheel() const {
    const HttpWrapper* wrapper = http();
    return wrapper != nullptr && wrapper->WheelAds != nullptr;
}

bool ShellRewardAdverts::IsCanShowWheel() {
    HttpWrapper* wrapper = http();
    return wrapper != nullptr && wrapper->IsCanShowWheel();
}

std::int32_t ShellRewardAdverts::TurnCount() const {
    UserDataManager* data = UserDataManager::instance();
    return data != nullptr ? data->GetUserData().WheelData.TurnCount : 0;
}

std::int32_t ShellRewardAdverts::DayMaxCount() const {
    const HttpWrapper* wrapper = http();
    return wrapper != nullptr && wrapper->WheelAds ? wrapper->WheelAds->day_max_count : 0;
}

std::optional<WheelTurn> ShellRewardAdverts::CurrentTurn() {
    const HttpWrapper* wrapper = http();
    const SpinConfig* turn = wrapper != nullptr ? wrapper->GetCurrentTurnSpineItems() : nullptr;
    // No turn is reported as nullopt, which covers both a missing service and no current turn.
    if (turn == nullptr) return std::nullopt;
    return WheelTurn{turn->award, turn->weight};
}

bool ShellRewardAdverts::IsRewardAdvertReady() const {
    return IsRewardAdvertReady(WheelAds::kPlacement);
}

void ShellRewardAdverts::PlayRewardAdvert(std::function<void(bool)> closed, std::function<void()> failed) {
    PlayRewardAdvert(WheelAds::kPlacement, std::move(closed), std::move(failed));
}

// Asks for a wheel spin and answers at most once. nullopt means no service or a refused spin;
// without the service it is given before this function returns.
void ShellRewardAdverts::RequestSpin(std::function<void(std::optional<WheelSpinAnswer>)> answered) {
    HttpWrapper* wrapper = http();
    if (wrapper == nullptr) {
        if (answered) answered(std::nullopt);
        return;
    }
    auto once = std::make_shared<std::function<void(std::optional<WheelSpinAnswer>)>>(std::move(answered));
    // The shared slot is emptied before the answer is passed on, so a repeated response is
    // ignored, even one that comes while the page is still handling the first.
    wrapper->RequestWheelSpin([once](const Proto_GetWheelAwardResp& resp) {
        if (!*once) return;
        auto call = std::move(*once);
        *once = nullptr;
        // Any status other than 0 becomes nullopt, so an answer that reaches the page always
        // carries status 0.
        if (resp.status != 0) {
            call(std::nullopt);
            return;
        }
        call(WheelSpinAnswer{resp.status, resp.get_awards, resp.ap_id});
    });
}

// The placement makes no difference: readiness is one state of the manager, shared by all rewarded
// placements.
bool ShellRewardAdverts::IsRewardAdvertReady(std::int32_t) const {
    return manager() != nullptr && manager()->IsPreloadRewardAds();
}

void ShellRewardAdverts::RecordAdsBtnShow() {
    if (RecordManager* recorder = RecordManager::Instance())
        recorder->RecordAdsBtnShow(static_cast<EAdsSundrys>(WheelAds::kPlacement));
}

void ShellRewardAdverts::RecordSpinClick() {
    if (RecordManager* recorder = RecordManager::Instance())
        recorder->RecordFuctionBtnClick(ERecordSundryType::按钮点击_转盘_广告按钮, {});
}

void ShellRewardAdverts::PlayRewardAdvert(std::int32_t placement, std::function<void(bool)> closed,
                                          std::function<void()> failed) {
    PlayRewardedFor(placement, std::move(closed), std::move(failed));
}

// ---- The component ----

void ShellAdverts::update() {
    Connect();
}

void ShellAdverts::Connect() {
    // manager_ doubles as the "already connected" mark, so later updates return here. An instance
    // that isn't the registered one installs nothing, and its onDestroy then has nothing to undo.
    if (manager_ || !isRegisteredInstance()) return;
    SDKManager* hub = SDKManager::Instance();
    // The hub may come up later than this component; nothing has been created yet, so the next
    // update simply tries again.
    if (hub == nullptr) return;
    host_ = std::make_unique<GameAdsHost>();
    // The manager takes the host by reference, so host_ has to exist first. It is published on the
    // next line before any adapter is installed, because the adapters reach it through Instance().
    manager_ = std::make_unique<AdsSDKManager>(*hub, *host_);
    AdsSDKManager::SetInstance(manager_.get());
    gates_ = MakeGameAdGateHost();
    if (HttpWrapper* wrapper = http()) wrapper->SetAdGateHost(gates_.get());
    levels_ = std::make_unique<ShellLevelAdverts>();
    LevelAdverts::Install(levels_.get());
    rewards_ = std::make_unique<ShellRewardAdverts>();
    // One object serves both the wheel page and the general award pages, so onDestroy has to check
    // both registrations against rewards_.
    WheelAds::Install(rewards_.get());
    RewardAdverts::Install(rewards_.get());
    Page_Noads::SetGoToStore(&NoadsGoToGoldStore);
    LogUtil::Log("AdsSDKManager--ready");
}

void ShellAdverts::onDestroy() {
    if (!manager_) return;
    Page_Noads::SetGoToStore({});
    // Each registration is cleared only while it still points at this component's object; one that
    // has since been replaced by another stays in place.
    if (WheelAds::Current() == rewards_.get()) WheelAds::Install(nullptr);
    if (RewardAdverts::Current() == rewards_.get()) RewardAdverts::Install(nullptr);
    if (&LevelAdverts::Current() == levels_.get()) LevelAdverts::Install(nullptr);
    if (HttpWrapper* wrapper = http(); wrapper != nullptr && &wrapper->AdGateHostOrNone() == gates_.get())
        wrapper->SetAdGateHost(nullptr);
    if (AdsSDKManager::Instance() == manager_.get()) AdsSDKManager::SetInstance(nullptr);
    // Destroyed last, once nothing published leads to it, and while host_, which it was built
    // with, still exists.
    manager_.reset();
}

}  // namespace m3
