/*
 * Answers the city panels' questions by asking the game's managers. Each answer looks its manager
 * up anew and keeps nothing, so a manager that appears or goes away is noticed at the next call.
 * When the manager or its record is absent, the answer falls back to a plain value, mostly false,
 * 0, None or an empty list; IsEndlessAdsPaidOut falls back to true instead.
 */
#include "pages/city/panels/CityPanelServices.h"

#include "pages/rewards/WheelAds.h"
#include "sdk/ads/AdsSDKManager.h"
#include "shell/ShellTeamSocket.h"
#include "team/net/WebSocketWrapper.h"
#include "team/state/MyTeamData.h"
#include "team/state/TeamManager.h"

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/config/BuildTarget.h"

#include <limits>

namespace m3 {

namespace {

// List sizes are wider than the panels' 32-bit counts, and a bare cast could turn a huge size
// negative. A size of 3000000000 comes out as 2147483647.
std::int32_t clampCount(std::size_t n) {
    return n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(n);
}

// The app download runs in the launcher, which the city does not see; without it none runs.
class GamePanelServices final : public CityPanelServices {
public:
    bool IsTeamOnline() const override {
        const team::TeamManager* team = TeamManagerBehaviour::Manager();
        return team && team->IsOnline();
    }
    bool IsInTeam() const override { return TeamManagerBehaviour::IsInTeam(); }
    std::int32_t TeamCanHelpCount() const override {
        const team::TeamManager* team = TeamManagerBehaviour::Manager();
        const auto data = team ? team->GetMyTeamData() : nullptr;
        // Two things may be absent, the manager and the team's data; either one gives 0, the same
        // as an empty list.
        return data ? clampCount(data->GetCanHelp().size()) : 0;
    }
    std::int32_t UnusedLifeGifts() const override {
        const WebSocketWrapperBehaviour* socket = WebSocketWrapperBehaviour::instance();
        team::WebSocketWrapper* wrapper = socket ? socket->Wrapper() : nullptr;
        return wrapper ? clampCount(wrapper->GetNoUsedEnergyData().size()) : 0;
    }
    bool IsAndroid() const override { return BuildTarget::IsAndroid; }
    bool IsCanUpdateNewPackage() const override {
        UserDataManager* user = UserDataManager::instance();
        return user && user->IsCanUpdateNewPackage();
    }
    // Equals ECityApkState::None, the state the new-version button reads as no download.
    std::int32_t ApkDownloadState() const override { return 0; }
    bool IsNoobLimitPackEnable() const override {
        const HttpWrapper* http = HttpWrapper::instance();
        return http && http->IsNoobLimitPackEnable();
    }
    std::int32_t NoobLimitPackCycle() const override {
        const HttpWrapper* http = HttpWrapper::instance();
        // The pack's record is a pointer of its own and may be null while the wrapper exists, so
        // both are checked before cycling is read.
        return http && http->NoobLimitPack ? http->NoobLimitPack->cycling : 0;
    }
    bool IsWelcomeGiftEnable() const override {
        const HttpWrapper* http = HttpWrapper::instance();
        return http && http->IsWelcomeGiftEnable();
    }
    bool IsDailyLimitPackEnable() const override {
        const HttpWrapper* http = HttpWrapper::instance();
        return http && http->IsDailyLimitPackEnable();
    }
    std::vector<std::string> DailyLimitPackItems() const override {
        std::vector<std::string> names;
        // Copies just the names and keeps the order the wrapper gives; without a wrapper the list
        // stays empty.
        if (const HttpWrapper* http = HttpWrapper::instance())
            for (const DailyLimitPackConfigItem& item : http->GetDailyLimitPackConfigItems())
                names.push_back(item.name);
        return names;
    }
    std::int32_t DailyLimitPackLevelOf(const std::string& item) const override {
        const HttpWrapper* http = HttpWrapper::instance();
        return http ? http->GetDailyLimitPackConfigItemLevelByName(item) : 0;
    }
    bool IsVipEnable() const override {
        const HttpWrapper* http = HttpWrapper::instance();
        return http && http->IsVipEnable();
    }
    bool CanClaimedVipAward() const override {
        const HttpWrapper* http = HttpWrapper::instance();
        return http && http->CanClaimedVipAward();
    }
    bool IsContinuousVictoryEnable() const override {
        const HttpWrapper* http = HttpWrapper::instance();
        return http && http->IsContinuousVictoryActivityEnable();
    }
    bool HasAutoShownContinuousVictory() const override {
        const HttpWrapper* http = HttpWrapper::instance();
        // The mark lives on the HttpWrapper rather than here, so every services object made by
        // Game reads the same one.
        return http && http->HasAutoShownContinuousVictoryWindow;
    }
    void SetAutoShownContinuousVictory() override {
        // Without a wrapper there is nowhere to keep the mark, and HasAutoShownContinuousVictory
        // goes on answering false.
        if (HttpWrapper* http = HttpWrapper::instance()) http->HasAutoShownContinuousVictoryWindow = true;
    }
    ECityEventState EndlessTreasureState() const override {
        const HttpWrapper* http = HttpWrapper::instance();
        // The cast carries the number over unchanged, so ECityEventState must keep the same
        // numbering as the wrapper's state: a 2 there is Countdown here. EndlessAdsState relies on
        // this too.
        return http ? static_cast<ECityEventState>(http->GetEndlessTreasureActivityTimeState())
                    : ECityEventState::None;
    }
    std::int32_t EndlessTreasureCycle() const override {
        const HttpWrapper* http = HttpWrapper::instance();
        return http && http->EndlessTreasureActivityInfo ? http->EndlessTreasureActivityInfo->cycling : 0;
    }
    bool IsEndlessTreasureStepFree() const override {
        const HttpWrapper* http = HttpWrapper::instance();
        const UserDataManager* user = UserDataManager::instance();
        if (!http || !http->EndlessTreasureActivityInfo || !user) return false;
        const auto& steps = http->EndlessTreasureActivityInfo->config;
        // Progress is used as an index into the configured steps. With three steps, 0 to 2 name a
        // step, while 3 lies past the end and answers false, as does a negative value.
        const std::int32_t at = user->GetEndlessTreasureProgress();
        return at >= 0 && static_cast<std::size_t>(at) < steps.size() &&
               steps[static_cast<std::size_t>(at)].iap_name.empty();
    }
    ECityEventState EndlessAdsState() const override {
        const HttpWrapper* http = HttpWrapper::instance();
        return http ? static_cast<ECityEventState>(http->GetEndlessAdsActivityTimeState())
                    : ECityEventState::None;
    }
    bool IsEndlessAdsPaidOut() const override {
        const HttpWrapper* http = HttpWrapper::instance();
        const UserDataManager* user = UserDataManager::instance();
        // Without the offer's record there is no limit to stay below.
        return !http || !http->EndlessAdsActivityInfo || !user ||
               user->GetTotalPaid() >= http->EndlessAdsActivityInfo->paid_free;
    }
    bool IsAdsEnable() const override {
        const AdsSDKManager* ads = AdsSDKManager::Instance();
        return ads && ads->IsAdsEnable();
    }
    bool IsRewardAdsReady() const override {
        const AdsSDKManager* ads = AdsSDKManager::Instance();
        return ads && ads->IsPreloadRewardAds();
    }
    bool IsCanShowWheel() override {
        // Not const, unlike the other questions, because asking the wheel may change its day
        // count.
        WheelAds* wheel = WheelAds::Current();
        return wheel && wheel->IsCanShowWheel();
    }
    bool IsWheelDayUsedUp() const override {
        const WheelAds* wheel = WheelAds::Current();
        // HasWheel comes first because with no wheel served, a turn count of 0 against a maximum
        // of 0 would read as used up.
        return wheel && wheel->HasWheel() && wheel->TurnCount() >= wheel->DayMaxCount();
    }
    bool IsEndlessModeOpen() const override {
        const HttpWrapper* http = HttpWrapper::instance();
        if (!http) return false;
        const EEndlessModeActivityTimeState state = http->GetEndlessModeActivityTimeState();
        // Not joined yet and already joined both count as open; any other state is closed. The
        // state is fetched once so both comparisons look at the same value.
        return state == EEndlessModeActivityTimeState::NoJoin || state == EEndlessModeActivityTimeState::Join;
    }
};

}  // namespace

std::shared_ptr<CityPanelServices> CityPanelServices::Game() {
    // The object has no fields, so separate calls may each make one and still get their answers
    // from the same managers.
    return std::make_shared<GamePanelServices>();
}

}  // namespace m3
