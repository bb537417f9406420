// HttpWrapper: the balloon dog: counting wins climb the stages of the player's tier, losses
// between two stages burst balloons, and how far the player got moves the next cycle's tier.

#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <set>

namespace m3 {

namespace {

// Keeps the balloon dog event in step between the server's list, the player's saved record and
// level results. SetBalloonDogActivity checks a listed activity's tiers, holds it in
// BalloonDogActivityInfo, fits the player's record to its cycle and starts the countdown. The
// module at the end raises an in-battle flag when a counting level starts and passes the result to
// UpdateBalloonDogProgress, which moves progress, stage and balloons. State and stage lookups read
// the record's ClaimAwardDic, a sorted map from stage to claimed flag, so it must be filled for
// the player's tier first.
constexpr std::int32_t kBalloonDog = EventId(EActivityType::BalloonDog);
constexpr std::int32_t kBalloons = 3;
constexpr const char* kUpdateMessage = "UPDATE_BALLOONDOG_DATA";
constexpr const char* kServerDataError = "服务器数据错误";

using BalloonDog = UserActivityInfo_BalloonDog;

UserDataManager* player() {
    return UserDataManager::instance();
}

BalloonDog* dogRecord() {
    UserDataManager* p = player();
    return p != nullptr ? p->GetBalloonDogActivityData() : nullptr;
}

void setFailedFlags(bool value) {
    MemoryHelper::SetBalloonDogStageFailed(value);
    MemoryHelper::SetBalloonDogProgressFailed(value);
    MemoryHelper::SetBalloonDogBalloonFailed(value);
}

// R's cycle, tier and one unclaimed key per stage of that tier; false on a tier the table lacks.
bool setUp(BalloonDog& record, const Activity_BalloonDog& activity, std::int32_t rank) {
    // The tier is looked up before anything is written, so a refused rank leaves the record as it
    // was.
    const std::vector<BalloonDogAwards>* tier = activity.Tier(rank);
    if (tier == nullptr || tier->empty()) {
        LogUtil::LogError(kServerDataError);
        return false;
    }
    record.cycling = activity.cycling;
    record.Rank = rank;
    // Stages of an earlier tier have to go first, or they would stay in the map and be climbed as
    // stages of this one.
    record.ClaimAwardDic.clear();
    for (const BalloonDogAwards& stage : *tier) record.ClaimAwardDic[stage.level] = false;
    return true;
}

// Picks the rank for a new cycle from the last one: the sign of LevelChangeFlag moves it by at
// most one tier, within the table. With 3 tiers, rank 2 and flag 1 give 3, clamped back to 2. A
// player who never joined keeps the rank unchanged, and setUp then checks it against the table.
// The count of tiers must be at least 1, since clamp needs its low bound not above its high one.
std::int32_t nextTier(const BalloonDog& previous, std::size_t tiers) {
    if (!previous.IsJoined) return previous.Rank;
    const std::int32_t flag = previous.LevelChangeFlag;
    // The sum is made in 64 bits so that an extreme stored rank cannot overflow before it is
    // clamped.
    const std::int64_t step = flag > 0 ? 1 : (flag < 0 ? -1 : 0);
    const std::int64_t top = static_cast<std::int64_t>(tiers) - 1;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{previous.Rank} + step, 0, top));
}

// The limit is 64 bits wide so that callers can pass either a progress value or the largest
// integer, meaning no limit. An empty map gives false.
bool hasUnclaimedAtOrBelow(const BalloonDog& info, std::int64_t limit) {
    for (const auto& [stage, claimed] : info.ClaimAwardDic)
        if (stage <= limit && !claimed) return true;
    return false;
}

}  // namespace

// ---- The record ----

std::string Activity_BalloonDog::TierError() const {
    // An empty string is the answer for a usable table; otherwise the first problem found is
    // described.
    if (level_reward.empty()) return "no tiers";
    for (std::size_t t = 0; t < level_reward.size(); ++t) {
        const auto& tier = level_reward[t];
        if (tier.empty()) return "tier " + std::to_string(t) + " is empty";
        std::set<std::int32_t> seen;
        for (const BalloonDogAwards& stage : tier) {
            // Stage numbers start at 1 because the lookups below use 0 for "no earlier stage" and
            // -1 for "no next stage" or "the current one".
            if (stage.level < 1) return "tier " + std::to_string(t) + " has a stage below 1";
            if (!seen.insert(stage.level).second)
                return "tier " + std::to_string(t) + " repeats stage " + std::to_string(stage.level);
        }
    }
    return {};
}

// The pointer leads into this activity's own table, so it must not be kept beyond the activity's
// life. The negative test comes before the cast, which would turn -1 into a huge index.
const std::vector<BalloonDogAwards>* Activity_BalloonDog::Tier(std::int32_t rank) const {
    if (rank < 0 || static_cast<std::size_t>(rank) >= level_reward.size()) return nullptr;
    return &level_reward[static_cast<std::size_t>(rank)];
}

// Levels come back in the order of the table, which TierError does not require to be ascending. An
// unknown rank gives nullopt, which stays distinct from an empty tier.
std::optional<std::vector<std::int32_t>> Activity_BalloonDog::TierLevels(std::int32_t rank) const {
    const std::vector<BalloonDogAwards>* tier = Tier(rank);
    if (tier == nullptr) return std::nullopt;
    std::vector<std::int32_t> levels;
    levels.reserve(tier->size());
    for (const BalloonDogAwards& stage : *tier) levels.push_back(stage.level);
    return levels;
}

// ---- The list ----

void HttpWrapper::SetBalloonDogActivity(bool fromServer) {
    std::shared_ptr<Activity_BalloonDog> record = FindActivity<Activity_BalloonDog>(kBalloonDog);
    if (record) {
        if (const std::string error = record->TierError(); !error.empty()) {
            // Absent for this module, and the player's record is kept for a corrected list.
            LogUtil::LogError(std::string(kServerDataError) + " " + error);
            BalloonDogActivityInfo.reset();
            return;
        }
        const std::int64_t left =
            GetActivityTime(kBalloonDogCountdown, GetActivityLeftTime(*record), fromServer);
        // The cache check runs before the timer is set, so the activity is held and the player's
        // record fitted by the time the countdown can end.
        CheckBalloonDogActivityCache(record);
        SetActivityTimer(kBalloonDogCountdown, left, [this] { OnBalloonDogActivityTimeEnd(); });
        return;
    }
    // A cached list without the event leaves the held activity alone; a server list without it
    // drops it.
    if (fromServer) ClearBalloonDogActivityLocalData(true);
    LogUtil::LogWarning("没有气球狗活动!");
}

void HttpWrapper::CheckBalloonDogActivityCache(const std::shared_ptr<Activity_BalloonDog>& activity) {
    // This has to happen before the new activity is stored, because the clearing works on the
    // activity still held.
    if (BalloonDogActivityInfo && BalloonDogActivityInfo->cycling != activity->cycling)
        ClearBalloonDogActivityLocalData(true);
    BalloonDogActivityInfo = activity;
    UserDataManager* p = player();
    if (p == nullptr) return;
    BalloonDog* info = p->GetBalloonDogActivityData(activity->cycling);
    if (info == nullptr) return;
    // Three cases follow: the same cycle keeps the record, -1 fills in a record not yet tied to a
    // cycle, and another cycle starts a fresh one.
    if (info->cycling == activity->cycling) {
        SetActivityDirty();
        return;
    }
    if (info->cycling == -1) {
        // The copy keeps the record's rank and other fields, and it replaces the stored record
        // once setUp has accepted the tier.
        BalloonDog copy = *info;
        if (!setUp(copy, *activity, info->Rank)) return;
        p->SetBalloonDogActivityData(std::make_unique<BalloonDog>(std::move(copy)));
    } else {
        // Besides the tier nothing carries over from the old cycle. For example, a joined player
        // at rank 0 with flag 1 starts the new cycle at rank 1 if the table has two tiers.
        auto fresh = std::make_unique<BalloonDog>();
        if (!setUp(*fresh, *activity, nextTier(*info, activity->level_reward.size()))) return;
        p->SetBalloonDogActivityData(std::move(fresh));
    }
    SetActivityDirty();
}

// Fits the player's record to the activity still held, then with isClear drops that activity. A
// record already on the held cycle is left untouched, and without a held activity nothing happens.
void HttpWrapper::ClearBalloonDogActivityLocalData(bool isClear) {
    if (!BalloonDogActivityInfo) return;
    const Activity_BalloonDog& held = *BalloonDogActivityInfo;
    if (UserDataManager* p = player()) {
        if (BalloonDog* info = p->GetBalloonDogActivityData(held.cycling)) {
            if (info->cycling == -1) {
                BalloonDog copy = *info;
                if (setUp(copy, held, info->Rank))
                    p->SetBalloonDogActivityData(std::make_unique<BalloonDog>(std::move(copy)));
            } else if (info->cycling != held.cycling) {
                auto fresh = std::make_unique<BalloonDog>();
                if (setUp(*fresh, held, nextTier(*info, held.level_reward.size())))
                    p->SetBalloonDogActivityData(std::move(fresh));
            }
        }
    }
    if (isClear) {
        LogUtil::Log("清除本地缓存  ClearBalloonDogActivityLocalData ");
        // The reference named held points into this object, so it must not be used after the
        // reset.
        BalloonDogActivityInfo.reset();
        SetActivityDirty();
    }
}

// ---- The state ----

EBalloonDogActivityTimeState HttpWrapper::GetBalloonDogActivityTimeState() const {
    using S = EBalloonDogActivityTimeState;
    // None stands unless the switch, the held activity, the player's record and the unlock level
    // all allow the event.
    S state = S::None;
    UserDataManager* p = player();
    BalloonDog* info = dogRecord();
    if (IsActivitySwitchOn(EActivityType::BalloonDog) && BalloonDogActivityInfo && p != nullptr &&
        info != nullptr && !BalloonDogActivityInfo->level_reward.empty() &&
        MaxUnlockLevel() >= BalloonDogActivityInfo->limit_level) {
        const Activity_BalloonDog& held = *BalloonDogActivityInfo;
        // Rebuilds an empty claim map from the claimed stages kept in local storage, because an
        // empty map would look like a finished climb to the stage lookup below.
        if (info->ClaimAwardDic.empty() && MemoryHelper::GetBalloonDogBugFix()) {
            const auto top = static_cast<std::int32_t>(held.level_reward.size()) - 1;
            // The clamp guarantees that the tier lookup two lines on, whose result is dereferenced
            // unchecked, finds a tier.
            info->Rank = std::clamp(info->Rank, 0, top);
            const std::vector<std::int32_t> claimed = MemoryHelper::GetBalloonDogClaimAwardDic(info->cycling);
            for (const BalloonDogAwards& stage : *held.Tier(info->Rank))
                info->ClaimAwardDic[stage.level] =
                    std::find(claimed.begin(), claimed.end(), stage.level) != claimed.end();
            p->SetUserDataDirtyBase();
        }
        // An ended countdown outranks the rest: reached stages still unclaimed give TimeOver,
        // otherwise Finish.
        if (GetActivityTime(kBalloonDogCountdown, 0, false) < 1) {
            state = hasUnclaimedAtOrBelow(*info, info->Progress) ? S::TimeOver : S::Finish;
        } else if (GetBalloonDogNextStage(-1) == -1) {
            state = hasUnclaimedAtOrBelow(*info, std::numeric_limits<std::int64_t>::max()) ? S::CanClaim
                                                                                           : S::Complete;
        } else {
            // Progress equal to Stage means the player stands exactly on a stage. This also holds
            // at 0 and 0 after ResetData, so code asking whether the event is being played should
            // accept both states, as IsBalloonDogJoinOrCanClaim does.
            state = !info->IsViewRewards && info->Progress == info->Stage ? S::CanClaim : S::Join;
        }
    }
    LogUtil::LogFormat("GetBalloonDogActivityTimeState: {0}", static_cast<std::int32_t>(state));
    return state;
}

bool HttpWrapper::IsBalloonDogJoinOrCanClaim() const {
    const EBalloonDogActivityTimeState state = GetBalloonDogActivityTimeState();
    return state == EBalloonDogActivityTimeState::Join || state == EBalloonDogActivityTimeState::CanClaim;
}

// ---- Stages ----

std::int32_t HttpWrapper::GetBalloonDogNextStage(std::int32_t stage) const {
    const BalloonDog* info = dogRecord();
    if (info == nullptr) return -1;
    const std::int32_t s = stage == -1 ? info->Stage : stage;
    const auto it = info->ClaimAwardDic.upper_bound(s);
    return it != info->ClaimAwardDic.end() ? it->first : -1;
}

// Mirrors the lookup above: the last stage strictly below, or 0 when there is none. With stages 3,
// 7 and 12, 7 gives 3 and 3 gives 0.
std::int32_t HttpWrapper::GetBalloonDogLastStage(std::int32_t stage) const {
    const BalloonDog* info = dogRecord();
    if (info == nullptr) return 0;
    const std::int32_t s = stage == -1 ? info->Stage : stage;
    const auto it = info->ClaimAwardDic.lower_bound(s);
    return it != info->ClaimAwardDic.begin() ? std::prev(it)->first : 0;
}

// Gives the number of wins between a stage and the next; at the top it uses the distance from the
// previous stage. With stages 3, 7 and 12, stage 3 gives 4 and stage 12 gives 5.
std::int32_t HttpWrapper::GetBalloonDogStageLevelCount(std::int32_t stage) const {
    const BalloonDog* info = dogRecord();
    const std::int32_t s = stage == -1 && info != nullptr ? info->Stage : stage;
    const std::int32_t next = GetBalloonDogNextStage(s);
    return next != -1 ? next - s : s - GetBalloonDogLastStage(s);
}

// Counts stages above stage1 up to and including stage2, so from 3 to 12 with stages 3, 7 and 12
// the answer is 2. Reversed arguments give 0.
std::int32_t HttpWrapper::GetBalloonDogDiffentStage(std::int32_t stage1, std::int32_t stage2) const {
    std::int32_t count = 0;
    if (const BalloonDog* info = dogRecord())
        for (const auto& entry : info->ClaimAwardDic)
            if (entry.first > stage1 && entry.first <= stage2) ++count;
    LogUtil::LogFormat("stage1 {0} 和 stage2 {1} 相差 {2} ", stage1, stage2, count);
    return count;
}

// ---- Level results ----

void HttpWrapper::UpdateBalloonDogProgress(bool isVectory) {
    // Cleared first: a second call for the same level counts nothing.
    MemoryHelper::SetBalloonDogInBattleFlag(false);
    if (!IsBalloonDogJoinOrCanClaim()) return;
    UserDataManager* p = player();
    BalloonDog* info = dogRecord();
    if (p == nullptr || info == nullptr) return;
    if (isVectory) {
        // At the top with awards still unclaimed the state is CanClaim, so the check above lets
        // the call through and this lookup is what stops the count.
        const std::int32_t next = GetBalloonDogNextStage(-1);
        if (next == -1) {
            LogUtil::LogError("进度满了");
            return;
        }
        p->SetBalloonDogActivityIsJoined(true);
        // Local storage receives the change in progress: 1 for a win, and a negative number when
        // progress falls back.
        MemoryHelper::SetBalloonDogActivityProgress(1);
        p->AddBalloonDogActivtyProgress(1);
        // At or past: a record whose progress ran past its next stage still reaches it.
        if (info->Progress >= next) {
            // Reaching a stage makes it the new floor, refills the balloons and marks its reward
            // unseen, which turns the state to CanClaim.
            p->SetBalloonDogActivityStage(next);
            p->SetBalloonDogActivtyBalloonCount(kBalloons);
            p->SetBalloonDogActivityIsViewRewards(false);
            setFailedFlags(false);
            // Must follow the stage update, since it counts the stages up to the record's Stage.
            SetBalloonDogIsCanUpLevelInNextCycling();
        }
        return;
    }
    // Balloons are at risk between stages, so a loss while standing exactly on one costs nothing.
    if (info->Progress == info->Stage) return;
    p->AddBalloonDogActivtyBalloonCount(-1);
    // At or below 0: an older or damaged count never goes negative.
    if (info->BalloonCount <= 0) {
        // Taken before progress is reset, or the difference would be 0. Stage 3 with progress 5
        // stores -2, and progress then returns to 3.
        MemoryHelper::SetBalloonDogActivityProgress(info->Stage - info->Progress);
        p->SetBalloonDogActivtyProgress(info->Stage);
        p->SetBalloonDogActivtyBalloonCount(kBalloons);
        setFailedFlags(true);
    }
}

// Counts how many stages were reached, not their level numbers: 7 or more set the flag to 1, 4 to
// 6 to 0, and fewer than 4 to -1. nextTier reads the flag when a new cycle arrives.
void HttpWrapper::SetBalloonDogIsCanUpLevelInNextCycling() {
    UserDataManager* p = player();
    const BalloonDog* info = dogRecord();
    if (p == nullptr || info == nullptr) return;
    std::int32_t reached = 0;
    for (const auto& entry : info->ClaimAwardDic)
        if (entry.first <= info->Stage) ++reached;
    p->SetBalloonDogActivityLevelChangeFlag(reached >= 7 ? 1 : (reached < 4 ? -1 : 0));
}

// True when giving up the current level would burst a balloon: it counts for the event and
// progress lies beyond the last stage reached.
bool HttpWrapper::BalloonDogIsTwoConfirm() const {
    if (!MemoryHelper::GetBalloonDogInBattleFlag()) return false;
    const BalloonDog* info = dogRecord();
    if (info == nullptr) return false;
    LogUtil::LogFormat(" 气球狗是否有二次确认 {0}  {1}", info->Stage, info->Progress);
    return info->Stage < info->Progress && IsBalloonDogJoinOrCanClaim();
}

// ---- Awards ----

const std::vector<BalloonDogAwards>* HttpWrapper::GetBalloonDogAwardConfig() const {
    const BalloonDog* info = dogRecord();
    if (!BalloonDogActivityInfo || info == nullptr) return nullptr;
    return BalloonDogActivityInfo->Tier(info->Rank);
}

std::optional<std::string> HttpWrapper::GetAwardForStage(std::int32_t stage) const {
    if (const std::vector<BalloonDogAwards>* tier = GetBalloonDogAwardConfig())
        for (const BalloonDogAwards& entry : *tier)
            if (entry.level == stage) return entry.reward;
    LogUtil::LogFormat("当前stage {0} 没有找到奖励 ", stage);
    return std::nullopt;
}

std::vector<Award> HttpWrapper::GetBalloonDogFinalAwardTotal() const {
    std::vector<Award> total;
    const BalloonDog* info = dogRecord();
    const std::vector<BalloonDogAwards>* tier = GetBalloonDogAwardConfig();
    if (info == nullptr || tier == nullptr) return total;
    // Built once on the first call and used when the wrapper has no catalog of its own.
    static const TableItemCatalog tableItems;
    const ItemCatalog& items = itemCatalog_ ? *itemCatalog_ : static_cast<const ItemCatalog&>(tableItems);
    for (const BalloonDogAwards& entry : *tier) {
        const auto it = info->ClaimAwardDic.find(entry.level);
        // Pays stages reached and not yet claimed; a stage missing from the player's map is
        // skipped. Nothing is marked claimed here.
        if (entry.level > info->Stage || it == info->ClaimAwardDic.end() || it->second) continue;
        std::vector<Award> awards = CommonHelper::ConvertAwards<Award>(entry.reward, items);
        total.insert(total.end(), awards.begin(), awards.end());
    }
    return CommonHelper::MergeAwards(total);
}

std::optional<std::vector<std::int32_t>> HttpWrapper::BalloonDogRewardLevels(std::int32_t rank) const {
    if (!BalloonDogActivityInfo) return std::nullopt;
    return BalloonDogActivityInfo->TierLevels(rank);
}

void HttpWrapper::OnBalloonDogActivityTimeEnd() {
    LogUtil::Log("气球狗活动倒计时结束");
    // The record itself stays as it is; the state turns to TimeOver or Finish from the countdown
    // alone.
    setFailedFlags(false);
    MessageDispatcher::SendMessage(kUpdateMessage);
}

// Starts the current cycle over: the cycle and rank stay, and the claim map is refilled from the
// held tier. Without a held activity the map stays empty.
void HttpWrapper::ResetData() {
    UserDataManager* p = player();
    BalloonDog* info = dogRecord();
    if (p == nullptr || info == nullptr) return;
    info->LastOpenStage = 0;
    info->LastOpenProgerss = 0;
    info->Stage = 0;
    info->Progress = 0;
    info->BalloonCount = kBalloons;
    info->LastBalloonCout = kBalloons;
    info->LevelChangeFlag = 0;
    info->IsOpenPage = false;
    info->IsViewRewards = false;
    info->IsJoined = false;
    info->ClaimAwardDic.clear();
    if (const std::vector<BalloonDogAwards>* tier = GetBalloonDogAwardConfig())
        for (const BalloonDogAwards& stage : *tier) info->ClaimAwardDic[stage.level] = false;
    // The fields were written directly rather than through setters, so the change has to be marked
    // for saving here.
    p->SetUserDataDirtyBase();
}

std::shared_ptr<ActivityUserData> HttpWrapper::GetBalloonDogActivityListReqData() const {
    const BalloonDog* info = dogRecord();
    // An entry is sent while a reached stage is still unclaimed. The cycle test keeps out a record
    // still at -1.
    if (info == nullptr || info->cycling < 1 || !hasUnclaimedAtOrBelow(*info, info->Progress)) return nullptr;
    auto entry = std::make_shared<ActivityUserData>();
    entry->cycling = info->cycling;
    return entry;
}

namespace {

class BalloonDogModule final : public HttpWrapperModule {
public:
    using HttpWrapperModule::HttpWrapperModule;
    void SetActivity(bool fromServer) override { wrapper_.SetBalloonDogActivity(fromServer); }
    std::shared_ptr<ActivityUserData> ListEntry() const override {
        return wrapper_.GetBalloonDogActivityListReqData();
    }
    // The flag outlives the level: a level left by a quit is counted lost at the next start.
    void OnLevelStart(bool counts, std::int32_t) override {
        if (counts && wrapper_.IsBalloonDogJoinOrCanClaim()) MemoryHelper::SetBalloonDogInBattleFlag(true);
    }
    void OnVictory(std::int32_t) override {
        // The flag, not the present state, decides whether the result counts, so a level started
        // outside the event never scores.
        if (MemoryHelper::GetBalloonDogInBattleFlag()) wrapper_.UpdateBalloonDogProgress(true);
    }
    void OnLevelGivenUp() override {
        if (MemoryHelper::GetBalloonDogInBattleFlag()) wrapper_.UpdateBalloonDogProgress(false);
    }
};

}  // namespace

void HttpWrapper::UseBalloonDogModules() {
    RegisterActivityModule(EActivityType::BalloonDog, std::make_unique<BalloonDogModule>(*this));
}

}  // namespace m3
