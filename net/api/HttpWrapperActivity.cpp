// HttpWrapper: the list of live events: its request, install and dispatch to the event modules,
// its stored copy, the events' countdowns and the level hooks.

#include "data/ServerTimeManager.h"
#include "data/UserDataManager.h"
#include "device/CustomTimer.h"
#include "net/api/HttpWrapper.h"

#include "core/app/GameManager.h"
#include "core/app/Loom.h"
#include "core/app/MessageDispatcher.h"
#include "core/json/JsonHelper.h"
#include "core/storage/MemoryHelper.h"

#include <array>
#include <exception>
#include <utility>

namespace m3 {

namespace {

constexpr int kMaxStoredDepth = 64;  // the stored copy is ours, but a damaged one must not crash

// One call of the list's dispatch.
struct DispatchCall {
    std::string_view Name;
    void (*Run)(HttpWrapper&, bool fromServer);
};

template <class Slot, class... Args>
void run(const Slot& slot, Args&&... args) {
    if (slot) slot(std::forward<Args>(args)...);
}

ActivityHost* hostOf(ActivityHost* host) {
    static ActivityHost none;
    return host != nullptr ? host : &none;
}

// clang-format off
// The order every event module is handed the list in. The offer and advert events are the
// host's; the rest fill their slots as they land.
const std::array<DispatchCall, 22>& dispatchTable() {
    using W = HttpWrapper;
    static const std::array<DispatchCall, 22> table{{
        {"SetTaskActivity", [](W& w, bool s) { run(w.GetActivitySlots().SetTaskActivity, s); }},
        {"SetAdsData", [](W& w, bool) { w.ActivityHostOrNone().SetAdsData(); }},
        {"SetMedalActivity", [](W& w, bool s) { run(w.GetActivitySlots().SetMedalActivity, s); }},
        {"SetContinuousVictoryActivity", [](W& w, bool s) { w.SetContinuousVictoryActivity(s); }},
        {"SetRebornActivity", [](W& w, bool s) { w.ActivityHostOrNone().SetRebornActivity(s); }},
        {"SetCollectionActivity", [](W& w, bool s) { w.SetCollectionActivity(s); }},
        {"SetBattlePassActivity", [](W& w, bool s) { w.SetBattlePassActivity(s); }},
        {"SetEndlessTreasureActivity", [](W& w, bool s) { w.ActivityHostOrNone().SetEndlessTreasureActivity(s); }},
        {"SetNoobLimitPackActivity", [](W& w, bool s) { w.ActivityHostOrNone().SetNoobLimitPackActivity(s); }},
        // Always as a cached list: the shop's order never clears itself.
        {"SetShopSortingActivity", [](W& w, bool) { w.ActivityHostOrNone().SetShopSortingActivity(false); }},
        {"SetTeamCollectionActivity", [](W& w, bool s) { run(w.GetActivitySlots().SetTeamCollectionActivity, s); }},
        {"SetSpeedRaceActivity", [](W& w, bool s) { run(w.GetActivitySlots().SetSpeedRaceActivity, s); }},
        {"SetAnHourPKActivity", [](W& w, bool s) { run(w.GetActivitySlots().SetAnHourPKActivity, s); }},
        {"SetEndlessAdsActivity", [](W& w, bool s) { w.ActivityHostOrNone().SetEndlessAdsActivity(s); }},
        {"SetEndlessModeActivity", [](W& w, bool s) { run(w.GetActivitySlots().SetEndlessModeActivity, s); }},
        {"SetDailyLimitPackActivity", [](W& w, bool s) { w.ActivityHostOrNone().SetDailyLimitPackActivity(s); }},
        {"SetWelcomeGiftActivity", [](W& w, bool s) { w.ActivityHostOrNone().SetWelcomeGiftActivity(s); }},
        {"SetNewVersionActivity", [](W& w, bool s) { w.SetNewVersionActivity(s); }},
        {"SetBalloonDogActivity", [](W& w, bool s) { run(w.GetActivitySlots().SetBalloonDogActivity, s); }},
        {"SetGemSweeperActivity", [](W& w, bool s) { run(w.GetActivitySlots().SetGemSweeperActivity, s); }},
        {"SetNovicePartyActivity", [](W& w, bool s) { run(w.GetActivitySlots().SetNovicePartyActivity, s); }},
        {"OnActivityListLoaded", [](W&, bool) {
             if (UserDataManager* player = UserDataManager::instance()) player->OnActivityListLoaded();
         }},
    }};
    return table;
}
// clang-format on

}  // namespace

ActivityHost& HttpWrapper::ActivityHostOrNone() const {
    return *hostOf(activityHost_);
}

const std::vector<std::string_view>& HttpWrapper::ActivityDispatchOrder() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const DispatchCall& call : dispatchTable()) out.push_back(call.Name);
        return out;
    }();
    return names;
}

// ---- Requesting and installing ----

void HttpWrapper::RequestActivityList() {
    LogUtil::Log("RequestActivityList!!!");
    const GameManager* game = GameManager::instance();
    if (game != nullptr && game->Scene() != nullptr &&
        game->Scene()->CurrentSceneType == ESceneType::BattleScene)
        return;
    if (!IsLogin() || !MemoryHelper::GetActivityState()) return;
    SendFlags flags;
    flags.enQueue = true;
    HttpRequest<Proto_ActivityListResp>(
        MakeActivityListReq(),
        [self = plat::Ref<HttpWrapper>(*this)](std::shared_ptr<Proto_ActivityListResp> resp) {
            if (HttpWrapper* wrapper = self.get()) wrapper->OnReceiveActivityList(*resp);
        },
        std::move(flags));
}

std::shared_ptr<Proto_ActivityListReq> HttpWrapper::MakeActivityListReq() const {
    auto req = std::make_shared<Proto_ActivityListReq>();
    if (services_ != nullptr) {
        req->adjust_network = services_->AdjustNetwork();
        req->adjust_adgroup = services_->AdjustAdgroup();
        req->adjust_campaign = services_->AdjustCampaign();
    }
    const ActivitySlots& s = activitySlots_;
    const auto add = [&req](const char* key, std::shared_ptr<ActivityUserData> entry) {
        if (entry) req->user_data.emplace_back(key, std::move(entry));
    };
    const auto slot = [](const auto& builder) {
        return builder ? builder() : std::shared_ptr<ActivityUserData>();
    };
    add("34", slot(s.GetTeamCollectionActivityListReqData));
    add("26", slot(s.GetMedalActivityListReqData));
    add("28", GetBattlePassActivityListReqData());
    add("40", slot(s.GetSpeedRaceListReqData));
    add("45", slot(s.GetAnHourPKListReqData));
    add("46", slot(s.GetEndlessModeActivityListReqData));
    add("50", slot(s.GetBalloonDogActivityListReqData));
    add("57", slot(s.GetGemSweeperActivityListReqData));
    return req;
}

void HttpWrapper::OnReceiveActivityList(const Proto_ActivityListResp& resp) {
    LogUtil::LogFormat("OnReceiveActivityList,status = {0}", resp.status);
    // A failed attempt's made-up reply, or a refusal, says nothing about the events: the list
    // and its stored copy stay as they are.
    if (resp.status != 0 || resp.RequestResult != EHttpRequestResult::Success) return;
    if (resp.dropped > 0)
        LogUtil::LogError("OnReceiveActivityList: " + std::to_string(resp.dropped) + " elements dropped");
    LoadActivityList(resp.valid_list, true);
}

void HttpWrapper::LoadActivityList(ActivityInfoList list, bool fromServer) {
    ++activityInstallSequence_;
    ActivityList = std::move(list);
    LoadActivity(fromServer);
    if (fromServer) SetActivityDirty();
    MessageDispatcher::SendMessage("GET_ACTIVITY_LIST");
}

void HttpWrapper::LoadActivity(bool fromServer) {
    if (ActivityList.empty()) return;
    for (const DispatchCall& call : dispatchTable()) call.Run(*this, fromServer);
}

// ---- The stored copy ----

void HttpWrapper::DoSaveActivityListCheck() {
    if (_isActivityDirty) SaveActivity();
}

void HttpWrapper::SaveActivity() {
    if (!_isActivityDirty) return;
    const std::uint64_t sequence = ++activitySaveSequence_;
    _isActivityDirty = false;
    if (ActivityList.empty()) {
        MemoryHelper::SetActivityInfo("");
        activityStoredSequence_ = sequence;
        return;
    }
    // The worker writes its own copy: the list may be replaced or shortened meanwhile.
    auto copy = std::make_shared<const ActivityInfoList>(ActivityDataConverter::CloneList(ActivityList));
    auto text = std::make_shared<std::string>();
    auto write = [copy, text] {
        *text = JsonHelper::Dump(ActivityDataConverter::WriteList(*copy), JsonFormatting::None);
    };
    auto store = [this, sequence, text] {
        // A text that comes back after a later save started is older than what that save stores.
        if (sequence < activityStoredSequence_) {
            LogUtil::Log("SaveActivity: an older list's text dropped");
            return;
        }
        activityStoredSequence_ = sequence;
        MemoryHelper::SetActivityInfo(*text);
        LogUtil::Log("保存活动数据!!!value size = " + std::to_string(text->size()));
    };
    if (Loom* loom = Loom::Instance()) {
        loom->RunWorkThreadThenMainThread(*this, std::move(write), std::move(store));
    } else {
        write();
        store();
    }
}

void HttpWrapper::LoadActivityFromCache() {
    const std::optional<std::string> stored = MemoryHelper::GetActivityInfo();
    if (!stored || stored->empty()) return;
    const std::uint64_t installed = activityInstallSequence_;
    auto text = std::make_shared<std::string>(*stored);
    auto list = std::make_shared<ActivityInfoList>();
    auto failure = std::make_shared<std::string>();
    auto read = [text, list, failure] {
        if (JsonHelper::NestsDeeperThan(*text, kMaxStoredDepth)) {
            *failure = "nests too deep";
            return;
        }
        const Json json = Json::parse(*text, nullptr, false);
        if (json.is_discarded() || !json.is_array()) {
            *failure = "not a JSON list";
            return;
        }
        *list = ActivityDataConverter::ReadList(json);
    };
    auto install = [this, installed, list, failure, size = text->size()] {
        // A list the server sent while the copy was read is newer than the copy.
        if (activityInstallSequence_ != installed) {
            LogUtil::Log("LoadActivityFromCache: a newer list came first, the stored copy is not installed");
            return;
        }
        if (!failure->empty())
            LogUtil::LogError("LoadActivityFromCache: the stored copy (" + std::to_string(size) +
                              " bytes) does not read: " + *failure);
        LoadActivityList(std::move(*list), false);
    };
    if (Loom* loom = Loom::Instance()) {
        loom->RunWorkThreadThenMainThread(*this, std::move(read), std::move(install));
    } else {
        read();
        install();
    }
}

// ---- Time ----

std::int64_t HttpWrapper::GetCurrentTime() const {
    return activityClock_ ? activityClock_() : ServerTimeManager::NowSeconds();
}

std::int64_t HttpWrapper::GetActivityLeftTime(const ActivityInfo& info) const {
    return std::max<std::int64_t>(0, info.end_ts - GetCurrentTime());
}

std::int64_t HttpWrapper::GetActivityTime(const std::string& activityFlag, std::int64_t time,
                                          bool fromServer) const {
    if (fromServer) return time;
    return countdowns_ != nullptr ? countdowns_->GetLeftTime(activityFlag) : 0;
}

void HttpWrapper::SetActivityTimer(const std::string& flag, std::int64_t leftTime,
                                   std::function<void()> onComplete,
                                   std::function<void(std::int64_t)> onTimeChanged) {
    LogUtil::LogFormat("设置活动计时器,{0}--{1}", flag, leftTime);
    if (countdowns_ == nullptr) return;
    TimerData::Complete complete;
    if (onComplete) complete = TimerData::Complete::bind(*this, "complete:" + flag, std::move(onComplete));
    TimerData::TimeChanged changed;
    if (onTimeChanged)
        changed = TimerData::TimeChanged::bind(*this, "changed:" + flag, std::move(onTimeChanged));
    countdowns_->SetTimerListener(flag, leftTime, std::move(complete), std::move(changed));
}

void HttpWrapper::HandleOnResume() {
    RequestActivityList();
}

// ---- Shared by the event modules ----

bool HttpWrapper::IsActivitySwitchOn(EActivityType type) const {
    return MemoryHelper::GetActivityOpenState(type);
}

std::int32_t HttpWrapper::MaxUnlockLevel() const {
    UserDataManager* player = UserDataManager::instance();
    return player != nullptr ? player->GetUserData().MaxUnlockLevelId() : 0;
}

std::shared_ptr<ActivityInfo> HttpWrapper::FirstActivity(std::int32_t eventId) const {
    for (const auto& info : ActivityList) {
        if (!info || info->event_id != eventId) continue;
        if (!info->IsValid()) {
            LogUtil::LogError("event " + std::to_string(eventId) + " ignored: " + info->Invalid());
            return nullptr;
        }
        return info;
    }
    return nullptr;
}

// ---- Level hooks ----

void HttpWrapper::OnActivityLevelStart(bool counts, std::int32_t add) {
    inLevel_ = true;
    playingLevelCounts_ = counts;
    const ActivitySlots& s = activitySlots_;
    run(s.CheckTeamCollectAcitvityIntoBattle, counts);
    run(s.CheckMedalAcitvityIntoBattle, counts);
    CheckCollectionAcitvityIntoBattle(counts);
    CheckBattlePassAcitvityIntoBattle(add, counts);
    run(s.CheckEndlessModeAcitvityIntoBattle);
    if (counts && s.IsBalloonDogJoinOrCanClaim && s.IsBalloonDogJoinOrCanClaim())
        MemoryHelper::SetBalloonDogInBattleFlag(true);
    run(s.CheckGemSweeperAcitvityIntoBattle, add, counts);
}

void HttpWrapper::OnActivityMissionComplete(std::int32_t count, CollectionItemType itemType) {
    AddCollectionItemCount(count, itemType);
    run(activitySlots_.CheckAnHourPKActivityWinBattle);
}

void HttpWrapper::OnActivityVictory(bool counts, std::int32_t add) {
    if (counts) {
        const ActivitySlots& s = activitySlots_;
        if (IsContinuousVictoryActivityEnable()) {
            MemoryHelper::SetContinuousVictoryTimes(MemoryHelper::GetContinuousVictoryTimes() + 1, true);
            MemoryHelper::SetIsJoinedContinuousVictory(true);
        }
        run(s.CheckNovicePartyActivityWinBattle);
        CheckBattlePassAcitvityWinBattle();
        run(s.CheckSpeedRaceActivityWinBattle);
        run(s.CheckTeamCollectionActivityWinBattle, add);
        run(s.CheckEndlessModeActivityWinBattle);
        run(s.CheckMedalAcitvityWinBattle, add);
        if (MemoryHelper::GetBalloonDogInBattleFlag()) run(s.UpdateBalloonDogProgress, true);
        run(s.CheckGemSweeperAcitvityWinBattle);
    }
    inLevel_ = false;
}

void HttpWrapper::OnActivityLevelGivenUp() {
    if (MemoryHelper::GetBalloonDogInBattleFlag()) run(activitySlots_.UpdateBalloonDogProgress, false);
    inLevel_ = false;
}

void HttpWrapper::OnNewLevelPassed() {
    RefreshRankOnLevelInfoChanged();
}

void HttpWrapper::RefreshRankOnLevelInfoChanged() {
    for (std::int32_t kind = 1; kind <= 4; ++kind) run(activitySlots_.RefreshRank, kind);
}

void HttpWrapper::OnOldLevelInfoChanged(std::int32_t levelId, std::int32_t star, std::int32_t score) {
    LogUtil::LogFormat("OnOldLevelInfoChanged,levelId = {0},star = {1},score = {2}", levelId, star, score);
    RefreshRankOnLevelInfoChanged();
}

}  // namespace m3
