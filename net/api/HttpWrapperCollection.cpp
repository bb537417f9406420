// HttpWrapper: the collection events: items of one kind collected in counting levels fill a
// ladder of targets, first as a pending count that the city later counts in.

#include "data/UserDataManager.h"
#include "net/api/Activity_CollectionA.h"
#include "net/api/Activity_CollectionB.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/config/GameConfig.h"
#include "core/storage/MemoryHelper.h"

#include <algorithm>

namespace m3 {

namespace {

constexpr std::int32_t kCollectionA = EventId(EActivityType::CollectionA);
constexpr std::int32_t kCollectionB = EventId(EActivityType::CollectionB);
constexpr const char* kUpdateMessage = "UPDATE_COLLECTIONACTIVITY_DATA";

UserDataManager* player() {
    return UserDataManager::instance();
}

// Any type other than CollectionB yields an A record, so callers pass one of the two event ids.
// The record is stamped with the type and cycle given, and ownership goes out with the pointer.
std::unique_ptr<UserActivityInfo_CollectionBase> freshRecord(std::int32_t type, std::int32_t cycling) {
    std::unique_ptr<UserActivityInfo_CollectionBase> record;
    if (type == kCollectionB) {
        record = std::make_unique<UserActivityInfo_CollectionB>();
    } else {
        record = std::make_unique<UserActivityInfo_CollectionA>();
    }
    record->event_id = type;
    record->cycling = cycling;
    return record;
}

}  // namespace

// Takes up whichever collection event the list holds, with A winning when both are present. The
// countdown, the info and the client ladder are shared by the two variants, so only one of them
// runs at a time.
void HttpWrapper::SetCollectionActivity(bool fromServer) {
    std::shared_ptr<Activity_CollectionBase> a = FindActivity<Activity_CollectionBase>(kCollectionA);
    std::shared_ptr<Activity_CollectionBase> b = FindActivity<Activity_CollectionBase>(kCollectionB);
    if (!a && !b) {
        LogUtil::LogWarning("没有收集活动A和收集活动B!");
        ClearCollectionActivityLocalData();
        // Without either event nothing runs: the old record would still show the event.
        CollectionActivityInfo.reset();
        CollectionTargets_Client = {};
        return;
    }
    std::shared_ptr<Activity_CollectionBase> record = a ? a : b;
    // With no time left the method stops here: the info, the ladder and the timer stay as they
    // were and no update message goes out.
    const std::int64_t left = GetActivityTime(kCollectionCountdown, GetActivityLeftTime(*record), fromServer);
    if (left <= 0) {
        LogUtil::Log("收集活动已结束!");
        return;
    }
    // This call has to come first because it sets CollectionActivityInfo, which the ladder set-up
    // below dereferences without a check.
    CheckCollectionActivityCache(record);
    InitCollectionAwardConfig_Client(CollectionActivityInfo->collection_config,
                                     CollectionActivityInfo->cycling, CollectionActivityInfo->event_id);
    SetActivityTimer(kCollectionCountdown, left, [this] { OnCollectionActivityTimeEnd(); });
    // Sent last, so that listeners find the info, the ladder and the countdown already in place.
    MessageDispatcher::SendMessage(kUpdateMessage);
}

// Brings the cached event and the player's record onto the cycle of the given activity, which must
// not be null. A changed cycle wipes the local data while the old info is still there to compare
// with; when no info is cached yet, only the check of the player's own record below can notice a
// stale cycle.
void HttpWrapper::CheckCollectionActivityCache(const std::shared_ptr<Activity_CollectionBase>& activity) {
    if (CollectionActivityInfo && CollectionActivityInfo->cycling != activity->cycling)
        ClearCollectionActivityLocalData();
    CollectionActivityInfo = activity;
    UserDataManager* p = player();
    if (p == nullptr) return;
    const UserActivityInfo_CollectionBase* info =
        p->GetCollectionActivityData(activity->cycling, activity->event_id);
    // With a stored cycle of 4 and an activity of cycle 5, the record is replaced by an empty one
    // for cycle 5. With equal cycles it is kept, and the collected items with it.
    if (info == nullptr || info->cycling != activity->cycling) {
        LogUtil::LogFormat(
            "CheckCollectionActivityCache log userInfo.cycling {0} CollectionActivityInfo.cycling {1}",
            info != nullptr ? info->cycling : -1, activity->cycling);
        p->SetCollectionActivityData(freshRecord(activity->event_id, activity->cycling));
    }
}

// Resets what belongs to one run of the event but leaves CollectionActivityInfo and the client
// ladder alone; callers replace or drop those themselves. Clearing the battle flag also means that
// items from a level in progress are no longer added when it completes.
void HttpWrapper::ClearCollectionActivityLocalData() {
    LogUtil::Log("ClearCollectionActivityLocalData log");
    IsShowedCollectOpenPage = false;
    _collectionActivityIntoBattleIsInMatch = false;
    if (UserDataManager* p = player()) {
        // Both variants are blanked whichever was running. Cycle 0 differs from any non-zero
        // cycle, so the next cache check writes a proper record for the event it finds.
        p->SetCollectionActivityData(freshRecord(kCollectionA, 0));
        p->SetCollectionActivityData(freshRecord(kCollectionB, 0));
    }
}

// Copies the server's targets into the ladder that the other methods read, adding to each the
// running total from the start. The cycle is not used.
void HttpWrapper::InitCollectionAwardConfig_Client(const ActivityCollectionAwardConfig& config,
                                                   std::int32_t /*cycling*/, std::int32_t type) {
    ActivityCollectionAwardConfig client;
    // GetCollectionItemType turns this number back into an item kind: 1 becomes Fish, 2 becomes
    // RedChess and 0 becomes None.
    client.TargetType = type == kCollectionA ? 1 : type == kCollectionB ? 2 : 0;
    std::int32_t total = 0;
    for (const auto& target : config.collection_targets) {
        // Targets of 10, 20 and 30 items get totals of 10, 30 and 60. The lookups below compare
        // the player's count with these totals and take the last one as the size of the whole
        // ladder.
        total += target.collection_count;
        ActivityCollectionAwardConfigData copy;
        copy.collection_count = target.collection_count;
        copy.award_type = target.award_type;
        copy.award = target.award;
        copy.level = target.level;
        copy.index = target.index;
        copy.collection_count_total = total;
        client.collection_targets.push_back(std::move(copy));
    }
    // The ladder is built aside and swapped in whole, so taking up the same event again replaces
    // the targets instead of appending to them.
    CollectionTargets_Client = std::move(client);
}

// Works the state out afresh from the switch, the unlocked level, the countdown and the player's
// counts. The order matters: the test for an empty ladder guards the back() further down, and an
// event that has run out reads as Finish even when every target was reached.
ECollectionActivityTimeState HttpWrapper::GetCollectionActivityTimeState() const {
    using S = ECollectionActivityTimeState;
    // One switch serves both variants.
    if (!IsActivitySwitchOn(EActivityType::CollectionA) || !CollectionActivityInfo ||
        MaxUnlockLevel() < CollectionActivityInfo->limit_level ||
        CollectionTargets_Client.collection_targets.empty())
        return S::None;
    if (GetActivityTime(kCollectionCountdown, 0, false) < 1) return S::Finish;
    const std::int32_t count = GetCollectionActivityCollectionCount();
    // Pending items are enough for Join, but Claimed looks at the counted ones alone. With a
    // ladder total of 60, a count of 0 with 5 pending is Join, a count of 55 with 10 pending is
    // still Join, and a count of 60 is Claimed.
    if (count > 0 || GetCollectionActivityCollectionAdd() > 0)
        return count >= CollectionTargets_Client.collection_targets.back().collection_count_total ? S::Claimed
                                                                                                  : S::Join;
    return S::NoJoin;
}

// NoJoin belongs here because a player who has collected nothing yet may still start. During a
// level the answer also depends on whether that level counts; outside a level that flag is
// ignored.
bool HttpWrapper::IsInCollectionActivityPlaying() const {
    if (inLevel_ && !playingLevelCounts_) return false;
    const ECollectionActivityTimeState state = GetCollectionActivityTimeState();
    return state == ECollectionActivityTimeState::NoJoin || state == ECollectionActivityTimeState::Join;
}

// The cycle is compared so that a caller still holding the number of an earlier run gets false
// once a new one has been taken up.
bool HttpWrapper::IsCanAddCollectionCountInBattle(std::int32_t cycling) const {
    return IsInCollectionActivityPlaying() && CollectionActivityInfo &&
           CollectionActivityInfo->cycling == cycling;
}

CollectionItemType HttpWrapper::GetCollectionItemType() const {
    if (!IsShowCollectionInCity()) return CollectionItemType::None;
    switch (CollectionTargets_Client.TargetType) {
        case 2: return CollectionItemType::RedChess;
        case 1: return CollectionItemType::Fish;
        default: return CollectionItemType::None;
    }
}

// A finished ladder stays visible while items are pending, so the city still has something to show
// until they have been counted in.
bool HttpWrapper::IsShowCollectionInCity() const {
    const ECollectionActivityTimeState state = GetCollectionActivityTimeState();
    return state == ECollectionActivityTimeState::NoJoin || state == ECollectionActivityTimeState::Join ||
           (state == ECollectionActivityTimeState::Claimed && GetCollectionActivityCollectionAdd() > 0);
}

// Fixes at level start whether this level may score. AddCollectionItemCount reads the flag when
// the mission completes, so it has to be set anew for each level.
void HttpWrapper::CheckCollectionAcitvityIntoBattle(bool isCanAddScore) {
    _collectionActivityIntoBattleIsInMatch = IsInCollectionActivityPlaying() && isCanAddScore;
}

// Adds to the pending count only; the counted total that decides the targets does not move here.
// The event must be playable both at level start, through the flag, and now.
void HttpWrapper::AddCollectionItemCount(std::int32_t count, CollectionItemType collectionType) {
    LogUtil::LogFormat("AddCollectionItemCount {0} collectionType {1}", count,
                       static_cast<std::int32_t>(collectionType));
    if (!IsInCollectionActivityPlaying() || !_collectionActivityIntoBattleIsInMatch) return;
    const CollectionItemType running = GetCollectionItemType();
    // None passes as "whatever is running"; a named kind has to match the running event.
    if (collectionType != CollectionItemType::None && collectionType != running) return;
    // A test amount of 1 or more replaces the real count, even when that count is zero. Otherwise
    // a count below 1 adds nothing, so what is added is always positive.
    std::int32_t n = _testCollectionAddCount;
    if (n < 1) {
        if (count < 1) return;
        n = count;
    }
    UserDataManager* p = player();
    if (p == nullptr || !CollectionActivityInfo) return;
    const std::int32_t type = CollectionActivityInfo->event_id;
    // Must be asked before the add: a pending count of zero marks the first items of a batch, and
    // after the add it would no longer be zero. Further levels then do not schedule the reminder
    // again.
    if (p->GetCollectionCollectionAdd(type) == 0) ScheduleCollectionReminder(running);
    p->AddCollectionCollectionAdd(n, type);
}

void HttpWrapper::ScheduleCollectionReminder(CollectionItemType type) {
    if (notifications_ == nullptr || type == CollectionItemType::None) return;
    const bool redChess = type == CollectionItemType::RedChess;
    const std::int32_t weekDay = redChess ? 3 : 6;  // Wednesday, Saturday
    const std::optional<std::int32_t> teamDay =
        activitySlots_.TeamCollectionOpenWeekday ? activitySlots_.TeamCollectionOpenWeekday() : std::nullopt;
    // An hour later when the team collection opens that day.
    const bool later = teamDay && *teamDay == weekDay;
    // Red chess moves from 13:00 to 14:00 and fish from 14:00 to 15:00, but only when the team
    // collection opens on the same weekday. A team day of 3 delays red chess and leaves fish at
    // 14:00.
    const char* clock = redChess ? (later ? "14:00:00" : "13:00:00") : (later ? "15:00:00" : "14:00:00");
    const std::int64_t now = GetCurrentTime();
    const std::int64_t delay =
        CalWeekDayEndTimeSeconds(now, platform().time().localOffset().count(), weekDay, clock);
    // The delay is in seconds from now; at zero or below the moment is not ahead, and nothing is
    // scheduled.
    if (delay <= 0) return;
    const GameConfig* config = GameConfig::TryCurrent();
    notifications_->Schedule(redChess ? 10019 : 10021, config != nullptr ? config->AppName : std::string(),
                             ActivityHostOrNone().GetLocalizeValue(redChess ? "push_025" : "push_023"),
                             now + delay);
}

// Without an event or player data the answer is 0, which callers read as nothing collected.
std::int32_t HttpWrapper::GetCollectionActivityCollectionCount() const {
    const UserDataManager* p = player();
    return CollectionActivityInfo && p != nullptr
               ? p->GetCollectionCollectionCount(CollectionActivityInfo->event_id)
               : 0;
}

std::int32_t HttpWrapper::GetCollectionActivityCollectionAdd() const {
    const UserDataManager* p = player();
    return CollectionActivityInfo && p != nullptr
               ? p->GetCollectionCollectionAdd(CollectionActivityInfo->event_id)
               : 0;
}

// Looks at the counts alone, not at the switch or the countdown. An empty ladder is never
// complete.
bool HttpWrapper::IsClaimAllCollectionAward() const {
    const auto& targets = CollectionTargets_Client.collection_targets;
    return !targets.empty() &&
           GetCollectionActivityCollectionCount() >= targets.back().collection_count_total;
}

// Returns the zero-based index of the first target not yet reached. With totals of 10, 30 and 60,
// a count of 9 gives 0, a count of 10 gives 1, and 60 gives 3, one past the last target.
std::int32_t HttpWrapper::GetCollectionActivityAwardLvByCount(std::int32_t count) const {
    const auto& targets = CollectionTargets_Client.collection_targets;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i].collection_count_total > count) return static_cast<std::int32_t>(i);
    return static_cast<std::int32_t>(targets.size());
}

std::vector<std::int32_t> HttpWrapper::GetCollectionProgressByLvAndCount(std::int32_t lv,
                                                                         std::int32_t count) const {
    const auto& targets = CollectionTargets_Client.collection_targets;
    if (targets.empty()) return {0, 0};
    // The clamp lets the past-the-end level of a finished ladder show its last target. Its upper
    // bound is valid only because empty ladders returned above.
    const auto at = static_cast<std::size_t>(
        std::clamp<std::int32_t>(lv, 0, static_cast<std::int32_t>(targets.size()) - 1));
    const std::int32_t need = targets[at].collection_count;
    // Subtracting the previous total leaves the progress inside this target. With totals of 10, 30
    // and 60, level 1 and a count of 25 give 15 of 20.
    const std::int32_t inside = count - (at > 0 ? targets[at - 1].collection_count_total : 0);
    return {std::min(inside, need), need};
}

// Splits the way from start to end into one item per target touched, each counted from that
// target's own zero. With totals of 10, 30 and 60, going from 5 to 35 gives 5 to 10 of 10, 0 to 20
// of 20 and 0 to 5 of 30.
std::vector<CollectionAwardClaimDataAniItem> HttpWrapper::GetCollectionAwardClaimDataAniItems(
    std::int32_t start, std::int32_t end) const {
    std::vector<CollectionAwardClaimDataAniItem> items;
    for (const auto& target : CollectionTargets_Client.collection_targets) {
        const std::int32_t total = target.collection_count_total;
        const std::int32_t need = target.collection_count;
        // A target covers its lower bound but not its total, so a start of exactly 10 belongs to
        // the second target. A target that needs no items never matches.
        if (start < total && start >= total - need) {
            CollectionAwardClaimDataAniItem item;
            item.StartCount = start + need - total;
            item.TotalCount = need;
            item.EndCount = std::min(std::min(end, total) + need - total, need);
            item.AwardData = target;
            LogUtil::LogFormat(
                "GetCollectionAwardClaimDataAniItems level {0} StartCount {1} EndCount {2} TotalCount {3}",
                target.level, item.StartCount, item.EndCount, item.TotalCount);
            items.push_back(std::move(item));
        }
        // On to the next target, never back before the items already shown.
        if (end >= total) start = std::max(start, total);
    }
    return items;
}

// Previews what an add would bring without storing anything. It starts from the counted items,
// leaving pending ones out, and reports only the first target even if the add would complete
// several.
std::optional<ActivityCollectionAwardConfigData> HttpWrapper::GetCollectionAwardClaimIsCompleteByAddCount(
    std::int32_t addCount, std::int32_t cycling, CollectionItemType collectionType) const {
    if (!IsInCollectionActivityPlaying() || collectionType != GetCollectionItemType() ||
        !CollectionActivityInfo || CollectionActivityInfo->cycling != cycling)
        return std::nullopt;
    const std::int32_t count = GetCollectionActivityCollectionCount();
    const auto items = GetCollectionAwardClaimDataAniItems(count, count + addCount);
    // With 5 counted towards a first target of 10, adding 5 ends at 10 of 10 and returns its
    // award, while adding 4 ends at 9 and returns nothing.
    if (!items.empty() && items.front().EndCount == items.front().TotalCount) return items.front().AwardData;
    return std::nullopt;
}

// ---- Module ----

namespace {

// Passes the wrapper's activity events on to the collection methods. OnLevelStart has to come
// before OnMissionComplete, since it sets the flag without which the completed level adds nothing.
class CollectionModule final : public HttpWrapperModule {
public:
    using HttpWrapperModule::HttpWrapperModule;
    void SetActivity(bool fromServer) override { wrapper_.SetCollectionActivity(fromServer); }
    void OnLevelStart(bool counts, std::int32_t) override {
        wrapper_.CheckCollectionAcitvityIntoBattle(counts);
    }
    void OnMissionComplete(std::int32_t count, CollectionItemType itemType) override {
        wrapper_.AddCollectionItemCount(count, itemType);
    }
};

}  // namespace

// One module under the common Collection type serves both A and B; SetCollectionActivity picks the
// variant.
void HttpWrapper::UseCollectionModules() {
    RegisterActivityModule(EActivityType::Collection, std::make_unique<CollectionModule>(*this));
}

}  // namespace m3
