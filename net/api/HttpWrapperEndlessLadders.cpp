// HttpWrapper: the endless offer (event 37, steps bought one after the other within the event's
// period) and the advert ladder (event 48, steps that restart every server day): taking them up
// from the event list, keeping the player's record in step with the cycle and the day, their end
// countdowns and states, the store item of a step, and a late-delivered step purchase.
//
// The advert ladder's progress resets with the UTC day while its day countdown ends at 16:00 UTC:
// from then until the first list after midnight its state is "time over". Kept as the game has it.

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/DeveloperSwitchKeys.h"

namespace m3 {

namespace {

constexpr std::int64_t kDaySeconds = 86400;
constexpr std::int64_t kLadderDayEnd = 16 * 3600;  // the ladder's countdown aims at 16:00 UTC

// Whole days since the epoch, changing at UTC midnight: 86399 is still day 0 and 86400 is day 1.
std::int32_t dayOf(std::int64_t seconds) {
    return static_cast<std::int32_t>(seconds / kDaySeconds);
}

// Without player data the level counts as 1, so an event with a higher limit stays hidden.
std::int32_t maxUnlock() {
    UserDataManager* data = UserDataManager::instance();
    return data != nullptr ? data->GetUserData().MaxUnlockLevelId() : 1;
}

const char* stateName(HttpWrapper::ELadderState state) {
    switch (state) {
        case HttpWrapper::ELadderState::None: return "None";
        case HttpWrapper::ELadderState::Countdown: return "Countdown";
        case HttpWrapper::ELadderState::TimeOver: return "TimeOver";
        case HttpWrapper::ELadderState::CompleteOver: return "CompleteOver";
    }
    // Reached only by a value outside the listed states.
    return "None";
}

}  // namespace

// ---- The endless offer ----

void HttpWrapper::ClearEndlessTreasureActivityLocalData(bool isClear) {
    // The player's record is always blanked, while the event itself is dropped only when isClear
    // is true. Cycle 0 makes the next cache check replace the record for any event with a non-zero
    // cycle.
    LogUtil::Log("ClearEndlessTreasureActivityLocalData ");
    if (isClear) EndlessTreasureActivityInfo = nullptr;
    if (UserDataManager* data = UserDataManager::instance()) {
        auto empty = std::make_unique<UserActivityInfo_EndlessTreasure>();
        empty->cycling = 0;
        data->SetEndlessTreasureActivityData(std::move(empty));
    }
}

void HttpWrapper::CheckEndlessTreasureActivityCache(
    const std::shared_ptr<Activity_EndlessTreasure>& activity) {
    // The old event is compared and cleared before the new one takes its place; after the
    // assignment the change of cycle could no longer be seen.
    if (EndlessTreasureActivityInfo && EndlessTreasureActivityInfo->cycling != activity->cycling)
        ClearEndlessTreasureActivityLocalData(true);
    EndlessTreasureActivityInfo = activity;
    UserDataManager* data = UserDataManager::instance();
    if (data == nullptr) return;
    const UserActivityInfo_EndlessTreasure* user = data->GetEndlessTreasureActivityData(activity->cycling);
    // Also covers a start with no cached event: a record left from cycle 2 is replaced when the
    // list brings cycle 3, while a matching one keeps its progress.
    if (user == nullptr || user->cycling != activity->cycling) {
        auto fresh = std::make_unique<UserActivityInfo_EndlessTreasure>();
        fresh->cycling = activity->cycling;
        data->SetEndlessTreasureActivityData(std::move(fresh));
    }
}

// Takes up the offer or drops it. A missing entry clears the local data only when the list came
// from the server; otherwise what is held stays.
void HttpWrapper::SetEndlessTreasureActivity(bool fromServer) {
    auto entry = FindActivity<Activity_EndlessTreasure>(EventId(EActivityType::EndlessTreasure));
    if (!entry) {
        if (fromServer) {
            ClearEndlessTreasureActivityLocalData(true);
            MessageDispatcher::SendMessage("UPDATE_ENDLESSTREASURE_ACTIVITY_DATA");
        }
        LogUtil::LogWarning("没有无尽宝藏活动!");
        return;
    }
    CheckEndlessTreasureActivityCache(entry);
    const UserDataManager* data = UserDataManager::instance();
    const std::int32_t progress = data != nullptr ? data->GetEndlessTreasureProgress() : 0;
    // Progress counts the steps done, so with 5 steps a progress of 4 still has one to go and 5
    // means finished. Without player data progress is 0 and the offer stays up.
    if (!entry->config.empty() && progress < static_cast<std::int32_t>(entry->config.size())) {
        // A server list sets the countdown anew from the end time, floored at zero; any other call
        // carries on with what the running countdown reports.
        const std::int64_t left = fromServer ? std::max<std::int64_t>(0, entry->end_ts - GetCurrentTime())
                                             : GetActivityTime(kEndlessTreasureCountdown, 0, false);
        SetActivityTimer(kEndlessTreasureCountdown, left, [this] { OnEndlessTreasureActivityTimeEnd(); });
        MessageDispatcher::SendMessage("UPDATE_ENDLESSTREASURE_ACTIVITY_DATA");
        return;
    }
    // A ladder finished before its time is dropped altogether, so from here on its state reads
    // None rather than CompleteOver.
    EndlessTreasureActivityInfo = nullptr;
    MessageDispatcher::SendMessage("UPDATE_ENDLESSTREASURE_ACTIVITY_DATA");
    LogUtil::Log("无尽宝藏提前完成");
}

// Only tells listeners to look again. Nothing is cleared, as the state is worked out whenever it
// is asked for.
void HttpWrapper::OnEndlessTreasureActivityTimeEnd() {
    LogUtil::Log("无尽宝藏活动倒计时结束");
    MessageDispatcher::SendMessage("UPDATE_ENDLESSTREASURE_ACTIVITY_DATA");
}

// The checks run from strongest to weakest: switch and level hide the offer, then completion is
// tested before time. An offer with all steps done therefore reads CompleteOver even after its
// countdown has ended.
HttpWrapper::ELadderState HttpWrapper::GetEndlessTreasureActivityTimeState() const {
    ELadderState state = ELadderState::None;
    const UserDataManager* data = UserDataManager::instance();
    if (!DeveloperSwitchKeys::GetActivityOpenState(EActivityType::EndlessTreasure)) {
        state = ELadderState::None;
    } else if (!EndlessTreasureActivityInfo || maxUnlock() < EndlessTreasureActivityInfo->limit_level) {
        state = ELadderState::None;
    } else if (data != nullptr && data->GetEndlessTreasureProgress() >=
                                      static_cast<std::int32_t>(EndlessTreasureActivityInfo->config.size())) {
        state = ELadderState::CompleteOver;
    } else {
        state = GetActivityTime(kEndlessTreasureCountdown, 0, false) <= 0 ? ELadderState::TimeOver
                                                                          : ELadderState::Countdown;
    }
    LogUtil::Log(std::string("无尽宝藏活动状态 ") + stateName(state));
    return state;
}

// Matches on the item's name, while the advert ladder matches on its identifier. The result points
// into ShopInfos, or is null when nothing matches, so it must not be kept across a change of that
// list.
const ShopInfo* HttpWrapper::GetEndlessTreasureShopInfoByIapName(const std::string& iapName) const {
    for (const ShopInfo& info : ShopInfos)
        if (info.name == iapName) return &info;
    return nullptr;
}

// Advances the ladder for a purchase that is delivered late. It acts only while the offer is
// counting down and only if the product is the one noted in the player's record.
void HttpWrapper::CheckEndlessTreasureItemByPurchasPatche(const std::string& productId) {
    LogUtil::Log("CheckEndlessTreasureItemByPurchase productId : " + productId);
    if (GetEndlessTreasureActivityTimeState() != ELadderState::Countdown) return;
    UserDataManager* data = UserDataManager::instance();
    if (data == nullptr || !EndlessTreasureActivityInfo) return;
    const UserActivityInfo_EndlessTreasure* user =
        data->GetEndlessTreasureActivityDataIgnoreNull(EndlessTreasureActivityInfo->cycling);
    if (user == nullptr || user->CurrentIapId.empty() || user->CurrentIapId != productId) return;
    // Emptying the noted product is what makes the step count once: a second delivery of the same
    // product no longer matches and returns above.
    data->SetEndlessTreasureCurrentIapId("");
    data->AddEndlessTreasureProgress(1);
    MessageDispatcher::SendMessage("ENDLESSTREASURE_PURCHASE_PATCH");
}

// ---- The advert ladder ----

std::int64_t HttpWrapper::GetTodayRemainTime() const {
    const std::int64_t now = GetCurrentTime();
    // The double remainder keeps the second of the day between 0 and 86399 even for a negative
    // time. At 15:00 UTC the result is 57600 - 54000 = 3600, and at 17:00 it is -3600, so callers
    // must expect values below zero.
    return kLadderDayEnd - (((now % kDaySeconds) + kDaySeconds) % kDaySeconds);
}

void HttpWrapper::ClearEndlessAdsActivityLocalData(bool isClear) {
    LogUtil::Log("ClearEndlessAdsActivityLocalData ");
    // As with the endless offer, isClear decides only whether the event is dropped; the player's
    // record is blanked either way.
    if (isClear) EndlessAdsActivityInfo = nullptr;
    if (UserDataManager* data = UserDataManager::instance()) {
        auto empty = std::make_unique<UserActivityInfo_EndlessAds>();
        empty->cycling = 0;
        data->SetEndlessAdsActivityData(std::move(empty));
    }
}

void HttpWrapper::CheckEndlessAdsActivityCache(const std::shared_ptr<Activity_EndlessAds>& activity) {
    if (EndlessAdsActivityInfo && EndlessAdsActivityInfo->cycling != activity->cycling)
        ClearEndlessAdsActivityLocalData(true);
    EndlessAdsActivityInfo = activity;
    UserDataManager* data = UserDataManager::instance();
    if (data == nullptr) return;
    const UserActivityInfo_EndlessAds* user = data->GetEndlessAdsActivityData(activity->cycling);
    if (user == nullptr || user->cycling != activity->cycling) {
        auto fresh = std::make_unique<UserActivityInfo_EndlessAds>();
        fresh->cycling = activity->cycling;
        // Stamping today here means the day check that follows in SetEndlessAdsActivity finds a
        // matching day and does not announce a new one for a record just made.
        fresh->Day = dayOf(GetCurrentTime());
        data->SetEndlessAdsActivityData(std::move(fresh));
    }
}

// Acts on server lists alone; for any other call the event, the record and the countdown stay as
// they are.
void HttpWrapper::SetEndlessAdsActivity(bool fromServer) {
    if (!fromServer) return;
    auto entry = FindActivity<Activity_EndlessAds>(EventId(EActivityType::EndlessAds));
    if (!entry) {
        ClearEndlessAdsActivityLocalData(true);
        MessageDispatcher::SendMessage("UPDATE_ENDLESSADS_ACTIVITY_DATA");
        LogUtil::LogWarning("没有无尽广告活动!");
        return;
    }
    // Each step gets its zero-based position in the list. This is done on the shared entry before
    // it is cached, so EndlessAdsActivityInfo carries the numbers too.
    for (std::size_t i = 0; i < entry->config.size(); ++i)
        entry->config[i].Index = static_cast<std::int32_t>(i);
    CheckEndlessAdsActivityCache(entry);
    if (entry->config.empty()) {
        EndlessAdsActivityInfo = nullptr;
        MessageDispatcher::SendMessage("UPDATE_ENDLESSADS_ACTIVITY_DATA");
        return;
    }
    // The day is settled before the update message, so that listeners do not read yesterday's
    // progress as today's.
    EndlessAdsCheckNextDay();
    SetActivityTimer(kEndlessAdsCountdown, GetTodayRemainTime(), [this] { OnEndlessAdsActivityTimeEnd(); });
    MessageDispatcher::SendMessage("UPDATE_ENDLESSADS_ACTIVITY_DATA");
}

// Starts the ladder again when the stored day is not today, keeping the cycle. It needs a cached
// event, so it must run after the cache check.
void HttpWrapper::EndlessAdsCheckNextDay() {
    UserDataManager* data = UserDataManager::instance();
    if (data == nullptr || !EndlessAdsActivityInfo) return;
    const std::int32_t cycling = EndlessAdsActivityInfo->cycling;
    const UserActivityInfo_EndlessAds* user = data->GetEndlessAdsActivityData(cycling);
    const std::int32_t today = dayOf(GetCurrentTime());
    // The 0 for a missing record serves the log line; the test below looks at the record itself,
    // so a missing one always leads to a fresh start.
    const std::int32_t stored = user != nullptr ? user->Day : 0;
    LogUtil::Log("EndlessAdsCheckNextDay userInfo.Day: " + std::to_string(stored) +
                 ", today: " + std::to_string(today) + " ");
    if (user != nullptr && today == stored) return;
    // Any other day, also one before the stored one, starts the ladder again.
    auto fresh = std::make_unique<UserActivityInfo_EndlessAds>();
    fresh->cycling = cycling;
    fresh->Day = today;
    data->SetEndlessAdsActivityData(std::move(fresh));
    MessageDispatcher::SendMessage("UPDATE_ENDLESSADS_NEWDAY");
}

void HttpWrapper::OnEndlessAdsActivityTimeEnd() {
    LogUtil::Log("无尽广告活动倒计时结束");
    // While the stored day is still today this changes nothing. The restart then waits for the
    // first check made after midnight UTC.
    EndlessAdsCheckNextDay();
}

// Completion is tested before time here as well, so a player who did all of today's steps sees
// CompleteOver even once the day's countdown has run out.
HttpWrapper::ELadderState HttpWrapper::GetEndlessAdsActivityTimeState() const {
    ELadderState state = ELadderState::None;
    const UserDataManager* data = UserDataManager::instance();
    if (!DeveloperSwitchKeys::GetActivityOpenState(EActivityType::EndlessAds)) {
        state = ELadderState::None;
    } else if (!EndlessAdsActivityInfo || maxUnlock() < EndlessAdsActivityInfo->limit_level) {
        state = ELadderState::None;
    } else if (data != nullptr && data->GetEndlessAdsProgress() >=
                                      static_cast<std::int32_t>(EndlessAdsActivityInfo->config.size())) {
        state = ELadderState::CompleteOver;
    } else {
        state = GetActivityTime(kEndlessAdsCountdown, 0, false) < 1 ? ELadderState::TimeOver
                                                                    : ELadderState::Countdown;
    }
    LogUtil::Log(std::string("无尽广告活动状态 ") + stateName(state));
    return state;
}

// Returns the first item whose identifier matches, as a pointer into ShopInfos, or null when there
// is none.
const ShopInfo* HttpWrapper::GetEndlessAdsShopInfoByIap(const std::string& iap) const {
    for (const ShopInfo& info : ShopInfos)
        if (info.identifier == iap) return &info;
    return nullptr;
}

}  // namespace m3
