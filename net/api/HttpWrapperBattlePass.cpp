// HttpWrapper: the battle pass: keys earned by counting wins climb a free and a paid track of
// award steps, then a gold stretch; the season ends with the final award.

#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

#include <algorithm>

namespace m3 {

namespace {

// Runs the battle pass season from the server's record to the final claim. SetBattlePassActivity
// holds the activity, fits the player's record to its cycle and builds BattlePassAward_Client,
// whose running totals the state, progress and award methods read. A level start stores the keys
// at stake, and a win pays them into the player's record. CurCount and LastCount are two counts in
// that record, and callers choose between them with isCur. Purchases, uploads and the end of the
// countdown go through SendBattlePassReq, whose reply updates the pass flag and the final award.
constexpr std::int32_t kBattlePass = EventId(EActivityType::BattlePass);
constexpr std::int32_t kBattlePassEndRecord = 141;
constexpr const char* kUpdateMessage = "UPDATE_BATTLEPASSACTIVITY_DATA";

UserDataManager* player() {
    return UserDataManager::instance();
}

const UserActivityInfo_BattlePass* passRecord() {
    const UserDataManager* p = player();
    return p != nullptr ? p->GetBattlePassActivityData() : nullptr;
}

bool contains(const std::vector<std::int32_t>& list, std::int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Returns the first step with that level as a pointer into the given list, so it is valid while
// the list is unchanged. Levels are matched by value, not by position.
const ActivityBattlePassAwardConfigData* stepOfLevel(
    const std::vector<ActivityBattlePassAwardConfigData>& steps, std::int32_t level) {
    for (const auto& step : steps)
        if (step.level == level) return &step;
    return nullptr;
}

}  // namespace

void HttpWrapper::SetBattlePassActivity(bool fromServer) {
    std::shared_ptr<Activity_BattlePass> record = FindActivity<Activity_BattlePass>(kBattlePass);
    if (!record) {
        // Only a server list can end the season here; a cached list without the pass leaves the
        // held data alone.
        if (fromServer) {
            ClearBattlePassActivityLocalData(true);
            MessageDispatcher::SendMessage(kUpdateMessage);
        }
        LogUtil::LogWarning("没有通行证任务活动!");
        return;
    }
    const std::int64_t left = GetActivityTime(kBattlePassCountdown, GetActivityLeftTime(*record), fromServer);
    // Goes first because it stores the activity dereferenced below and may replace the player's
    // record, which would lose a pass flag set earlier.
    CheckBattlePassActivityCache(record);
    if (fromServer)
        if (UserDataManager* p = player()) p->SetBattlePassActivityPassState(record->is_pass);
    InitBattlePassAwardConfig_Client(BattlePassActivityInfo->battlepass_config);
    SetActivityTimer(kBattlePassCountdown, left, [this] { OnBattlePassActivityTimeEnd(); });
    MessageDispatcher::SendMessage(kUpdateMessage);
}

void HttpWrapper::CheckBattlePassActivityCache(const std::shared_ptr<Activity_BattlePass>& activity) {
    // The old season's match flag, pending keys and player record are wiped before the new
    // activity is held.
    if (BattlePassActivityInfo && BattlePassActivityInfo->cycling != activity->cycling)
        ClearBattlePassActivityLocalData(true);
    BattlePassActivityInfo = activity;
    if (UserDataManager* p = player()) {
        const UserActivityInfo_BattlePass* info = p->GetBattlePassActivityData(activity->cycling);
        // After such a wipe the record carries cycle -1, so it fails this test and a fresh record
        // for the new cycle takes its place.
        if (info == nullptr || info->cycling != activity->cycling) {
            auto fresh = std::make_unique<UserActivityInfo_BattlePass>();
            fresh->cycling = activity->cycling;
            p->SetBattlePassActivityData(std::move(fresh));
        }
    }
    // A server list marks the stored copy out of date itself; a cached one never does.
}

// The player's record and the pending keys are reset in both modes; isClear decides whether the
// held activity goes as well.
void HttpWrapper::ClearBattlePassActivityLocalData(bool isClear) {
    if (isClear) {
        LogUtil::Log("ClearBattlePassActivityLocalData");
        BattlePassActivityInfo.reset();
    }
    _battlePassActivityIntoBattleIsInMatch = false;
    IsNeedShowBattlePassUnlockAni = false;
    BattlePassActivityNeedScroe = 0;
    if (UserDataManager* p = player()) {
        auto fresh = std::make_unique<UserActivityInfo_BattlePass>();
        // Cycle -1 marks a record that belongs to no season, and GetBattlePassActivityListReqData
        // refuses cycles below 1.
        fresh->cycling = -1;
        p->SetBattlePassActivityData(std::move(fresh));
    }
}

// Builds the table used for all progress sums by turning each step's own count into a running
// total. Counts of 5, 10 and 10 become totals of 5, 15 and 25. The server's config is only read.
void HttpWrapper::InitBattlePassAwardConfig_Client(const ActivityBattlePassAwardConfig& config) {
    ActivityBattlePassAwardConfig client;
    const std::size_t n = config.battlepass_award_free.size();
    std::int32_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& free = config.battlepass_award_free[i];
        total += free.count;
        ActivityBattlePassAwardConfigData freeStep;
        freeStep.award_type = free.award_type;
        freeStep.award = free.award;
        freeStep.level = free.level;
        freeStep.count = free.count;
        freeStep.count_total = total;
        client.battlepass_award_free.push_back(std::move(freeStep));
        // Both tracks share the free track's thresholds; a record without a paid step is invalid.
        if (i < config.battlepass_award_battlepass.size()) {
            const auto& paid = config.battlepass_award_battlepass[i];
            ActivityBattlePassAwardConfigData paidStep;
            paidStep.award_type = paid.award_type;
            paidStep.award = paid.award;
            paidStep.level = paid.level;
            paidStep.count = paid.count;
            paidStep.count_total = total;
            client.battlepass_award_battlepass.push_back(std::move(paidStep));
        }
    }
    client.final_award = config.final_award;
    // The number of gold rounds is a whole division: max_gold 1000 and get_gold 300 give 3. A
    // get_gold of 0 gives 0 rounds instead of a division by zero. It must follow the copy of
    // final_award, which would overwrite it.
    client.final_award.max_time =
        config.final_award.get_gold > 0 ? config.final_award.max_gold / config.final_award.get_gold : 0;
    client.final_award.FinalAwardStartLevel = static_cast<std::int32_t>(n);
    client.price = config.price;
    // The table is replaced in one step after it is complete, so no reader meets steps from two
    // configs.
    BattlePassAward_Client = std::move(client);
}

// Checks run from strongest to weakest: a claimed final award beats an ended countdown, which
// beats the joining steps, which beat the key count. An empty step table gives None, and that also
// protects the read of its last element.
EBattlePassActivityTimeState HttpWrapper::GetBattlePassActivityTimeState() const {
    using S = EBattlePassActivityTimeState;
    S state = S::None;
    UserDataManager* p = player();
    if (IsActivitySwitchOn(EActivityType::BattlePass) && BattlePassActivityInfo && p != nullptr &&
        MaxUnlockLevel() >= BattlePassActivityInfo->limit_level &&
        !BattlePassAward_Client.battlepass_award_free.empty()) {
        const std::int64_t left = GetActivityTime(kBattlePassCountdown, 0, false);
        const UserActivityInfo_BattlePass* info = p->GetBattlePassActivityData();
        const auto& gold = BattlePassAward_Client.final_award;
        // The most keys that still earn something: the last threshold plus the gold rounds. With a
        // last total of 25, a cost_key of 10 and 3 rounds it is 55, so a LastCount of 54 gives
        // Join and 55 gives GetMax.
        const std::int64_t top =
            std::int64_t{BattlePassAward_Client.battlepass_award_free.back().count_total} +
            std::int64_t{gold.cost_key} * gold.max_time;
        if (info != nullptr && info->IsClaimedFinalAward) {
            state = S::Claimed;
        } else if (left < 1) {
            state = S::CanClaim;
        } else if (!p->GetUserData().IsJoinedBattlePassActivity) {
            state = S::FirstJoin;
        } else if (!MemoryHelper::IsShowedBattlePassGuide()) {
            state = S::NoJoin;
        } else {
            state = (info != nullptr ? info->LastCount : 0) < top ? S::Join : S::GetMax;
        }
    }
    LogUtil::LogFormat("GetBattlePassActivityTimeState: {0}", static_cast<std::int32_t>(state));
    return state;
}

// NoJoin still counts as playing when the player's record says the guide was shown, even though
// local storage does not. GetMax does not count, so levels started or won in that state pay no
// keys.
bool HttpWrapper::IsInBattlePassActivityPlaying() const {
    const EBattlePassActivityTimeState state = GetBattlePassActivityTimeState();
    if (state == EBattlePassActivityTimeState::Join) return true;
    const UserActivityInfo_BattlePass* info = passRecord();
    return state == EBattlePassActivityTimeState::NoJoin && info != nullptr && info->IsShowedBattlePassGuide;
}

void HttpWrapper::CheckBattlePassAcitvityIntoBattle(std::int32_t add, bool isCanAddScore) {
    // Cleared first so that a flag left by an earlier unwon level cannot pay for this one.
    _battlePassActivityIntoBattleIsInMatch = false;
    if (!isCanAddScore || !IsInBattlePassActivityPlaying()) return;
    _battlePassActivityIntoBattleIsInMatch = true;
    // The amount is fixed at the start of the level and paid by the win.
    BattlePassActivityNeedScroe = add;
}

void HttpWrapper::CheckBattlePassAcitvityWinBattle() {
    // The state is asked again because the season may have ended while the level was played.
    if (!_battlePassActivityIntoBattleIsInMatch || !IsInBattlePassActivityPlaying()) return;
    // One level's keys are paid once.
    _battlePassActivityIntoBattleIsInMatch = false;
    // A test count of 1 or more replaces the keys of the level. CheckPassLevelHaveAwardCanClaim
    // makes the same choice, and the two must agree or its forecast will not match what is paid.
    const std::int32_t keys =
        _testBattlePassAddCount >= 1 ? _testBattlePassAddCount : BattlePassActivityNeedScroe;
    if (UserDataManager* p = player()) p->AddBattlePassActivityCount(keys);
}

// Turns a key count into the current step and the progress inside it. With totals 5, 15 and 25 and
// step counts 5, 10 and 10, a count of 18 lies in the third step at 18 + 10 - 25 = 3 of 10. An
// empty table or a cost_key below 1 returns a default item.
BattlePassAwardClaimDataAniItem HttpWrapper::GetLevelDataByCount(std::int32_t curCount) const {
    BattlePassAwardClaimDataAniItem item;
    const auto& free = BattlePassAward_Client.battlepass_award_free;
    const auto& gold = BattlePassAward_Client.final_award;
    if (free.empty() || gold.cost_key <= 0) return item;
    const auto n = static_cast<std::int32_t>(free.size());
    const std::int64_t diff = std::int64_t{curCount} - free.back().count_total;
    if (diff >= 0) {
        // Gold rounds are numbered on from the number of free steps. With 3 steps ending at 25 and
        // a cost_key of 10, a count of 47 has 22 keys beyond, which gives level 3 + 2 = 5 and
        // progress 2.
        const std::int64_t g = n + diff / gold.cost_key;
        item.AwardData.award_type = "BattlePassGoldProgress";
        item.AwardData.award = "Gold=" + std::to_string(gold.get_gold);
        item.TotalCount = gold.cost_key;
        // Past the gold cap the item stays at a full last round. With 3 rounds, a count of 65
        // would give level 7, above 3 + 3, so it is pinned at 7 with progress 10 of 10.
        if (g > std::int64_t{n} + gold.max_time) {
            item.AwardData.level = n + gold.max_time + 1;
            item.EndCount = gold.cost_key;
        } else {
            item.AwardData.level = static_cast<std::int32_t>(g);
            item.EndCount = static_cast<std::int32_t>(diff % gold.cost_key);
        }
    } else {
        for (const auto& step : free) {
            // A count equal to a threshold already belongs to the next step, because the
            // comparison is strict.
            if (curCount < step.count_total) {
                item.AwardData = step;
                item.TotalCount = step.count;
                item.EndCount = curCount + step.count - step.count_total;
                break;
            }
        }
    }
    LogUtil::LogFormat("GetLevelDataByCount log level {0} EndCount {1} TotalCount {2}", item.AwardData.level,
                       item.EndCount, item.TotalCount);
    return item;
}

// Splits the way from start to end into one item per step or gold round, each with its own start
// and end progress. With totals 5, 15 and 25 and a cost_key of 10, going from 8 to 30 gives 3 to
// 10, then 0 to 10, then 0 to 5 in the first gold round.
std::vector<BattlePassAwardClaimDataAniItem> HttpWrapper::GetBattlePassAwardDataAniItems(
    std::int32_t start, std::int32_t end) const {
    std::vector<BattlePassAwardClaimDataAniItem> items;
    const auto& free = BattlePassAward_Client.battlepass_award_free;
    const auto& gold = BattlePassAward_Client.final_award;
    if (free.empty() || gold.cost_key <= 0) return items;
    // The first step is never listed.
    for (std::size_t i = 1; i < free.size(); ++i) {
        const auto& step = free[i];
        // Only the step that holds the current start is listed; the line at the end of the loop
        // then moves start to the next threshold.
        if (start < step.count_total && start >= step.count_total - step.count) {
            BattlePassAwardClaimDataAniItem item;
            item.StartCount = start + step.count - step.count_total;
            item.TotalCount = step.count;
            item.EndCount =
                std::min(std::min(end, step.count_total) + step.count - step.count_total, step.count);
            item.AwardData = step;
            items.push_back(std::move(item));
        }
        // On to the next step, never back before the keys already shown.
        if (end >= step.count_total) start = std::max(start, step.count_total);
    }
    // Wide: the counts come from the pages, the steps from the server.
    const std::int64_t n = static_cast<std::int64_t>(free.size());
    const std::int64_t last = free.back().count_total;
    const std::int64_t e = std::int64_t{end} - last;
    // Gold items begin once end reaches the last threshold. Landing exactly on it yields one round
    // running from 0 to 0, if there are gold rounds at all.
    if (e < 0) return items;
    const std::int64_t b = std::max<std::int64_t>(0, std::int64_t{start} - last);
    const std::int64_t first = n + b / gold.cost_key;
    const std::int64_t a = n + e / gold.cost_key;
    const std::int64_t cap = n + gold.max_time;
    // Below the cap, the round that end falls in is included and ends partway. At or above it, the
    // list stops with the last round full: with 3 steps and 3 rounds, the highest index is 5.
    const std::int64_t stop = a < cap ? a + 1 : cap;
    for (std::int64_t i = first; i < stop; ++i) {
        BattlePassAwardClaimDataAniItem item;
        item.AwardData.level = static_cast<std::int32_t>(i);
        item.AwardData.award_type = "BattlePassGoldProgress";
        // Only the first round can start partway and only the last can end partway; when they are
        // the same round, both apply, such as 2 to 6.
        item.StartCount = i == first ? static_cast<std::int32_t>(b % gold.cost_key) : 0;
        item.EndCount = i == stop - 1 ? static_cast<std::int32_t>(a < cap ? e % gold.cost_key : gold.cost_key)
                                      : gold.cost_key;
        item.TotalCount = gold.cost_key;
        items.push_back(std::move(item));
    }
    return items;
}

// Foretells whether winning the current level would finish a step, and returns the step being
// finished. With 18 keys in the step ending at 25, 10 more cross its threshold and return that
// step, while 5 more return nullopt.
std::optional<ActivityBattlePassAwardConfigData> HttpWrapper::CheckPassLevelHaveAwardCanClaim() const {
    if (!BattlePassActivityInfo || !IsInBattlePassActivityPlaying()) return std::nullopt;
    const UserActivityInfo_BattlePass* info = passRecord();
    if (info == nullptr) return std::nullopt;
    const std::int32_t keys =
        _testBattlePassAddCount >= 1 ? _testBattlePassAddCount : BattlePassActivityNeedScroe;
    const BattlePassAwardClaimDataAniItem now = GetLevelDataByCount(info->LastCount);
    const BattlePassAwardClaimDataAniItem after = GetLevelDataByCount(info->LastCount + keys);
    if (now.AwardData.level < after.AwardData.level) return now.AwardData;
    return std::nullopt;
}

// Lists the levels whose threshold is reached and which the chosen track has not claimed. The
// levels come from the free track for both lists, so a paid step is found later only if it has the
// same level number.
std::vector<std::int32_t> HttpWrapper::GetCanClaimAwardByUserInfoAndType(
    const UserActivityInfo_BattlePass& info, bool isFree, bool isCur) const {
    const std::int32_t count = isCur ? info.CurCount : info.LastCount;
    const std::vector<std::int32_t>& claimed = isFree ? info.ClaimedFreeAward : info.ClaimedBattlePassAward;
    std::vector<std::int32_t> levels;
    for (const auto& step : BattlePassAward_Client.battlepass_award_free) {
        // Stopping at the first unreached step relies on running totals that never decrease.
        if (count < step.count_total) break;
        if (!contains(claimed, step.level)) levels.push_back(step.level);
    }
    return levels;
}

// Adds up what the final claim would pay, without marking anything claimed: open free steps, then
// open paid steps and gold if the pass is active.
BattlePassFinalAwardTotal HttpWrapper::GetBattlePassFinalAwardTotal(bool isCur) const {
    BattlePassFinalAwardTotal total;
    const UserActivityInfo_BattlePass* info = passRecord();
    if (info == nullptr) return total;
    static const TableItemCatalog tableItems;
    const ItemCatalog& items = itemCatalog_ ? *itemCatalog_ : static_cast<const ItemCatalog&>(tableItems);
    const auto addAwards = [&](const std::vector<ActivityBattlePassAwardConfigData>& steps,
                               std::int32_t level) {
        // A level the track has no step for simply adds nothing.
        if (const auto* step = stepOfLevel(steps, level)) {
            std::vector<Award> awards = CommonHelper::ConvertAwards<Award>(step->award, items);
            total.Awards.insert(total.Awards.end(), awards.begin(), awards.end());
        }
    };
    for (std::int32_t level : GetCanClaimAwardByUserInfoAndType(*info, true, isCur))
        addAwards(BattlePassAward_Client.battlepass_award_free, level);
    const bool bought = IsBattlePassActivate();
    if (bought) {
        for (std::int32_t level : GetCanClaimAwardByUserInfoAndType(*info, false, isCur))
            if (level != 0) addAwards(BattlePassAward_Client.battlepass_award_battlepass, level);
    }
    const auto& free = BattlePassAward_Client.battlepass_award_free;
    const auto& gold = BattlePassAward_Client.final_award;
    // The gold always counts the keys earned, whichever count the steps used.
    if (bought && !free.empty() && gold.cost_key > 0) {
        const std::int64_t d = std::int64_t{info->CurCount} - free.back().count_total;
        // Only complete rounds pay. With 47 keys and a last threshold of 25, the 22 keys beyond
        // give 2 rounds at a cost_key of 10.
        const std::int64_t k = d >= 1 ? d / gold.cost_key : 0;
        if (k >= 1)
            total.GoldCount =
                static_cast<std::int32_t>(std::min<std::int64_t>(gold.get_gold * k, gold.max_gold));
    }
    total.Awards = CommonHelper::MergeAwards(total.Awards);
    return total;
}

// Counts open steps rather than merged awards, and leaves the gold out, so it can differ from the
// size of the list in GetBattlePassFinalAwardTotal.
std::int32_t HttpWrapper::GetBattlePassFinalAwardTotalCount(bool isCur) const {
    const UserActivityInfo_BattlePass* info = passRecord();
    if (info == nullptr) return 0;
    auto count = static_cast<std::int32_t>(GetCanClaimAwardByUserInfoAndType(*info, true, isCur).size());
    if (IsBattlePassActivate()) {
        const std::vector<std::int32_t> paid = GetCanClaimAwardByUserInfoAndType(*info, false, isCur);
        // The paid step of level 0 never pays out; it is taken off only when it is counted.
        count += static_cast<std::int32_t>(paid.size()) - (contains(paid, 0) ? 1 : 0);
    }
    return count;
}

bool HttpWrapper::ClaimBattlePassProgressAward(std::int32_t level, bool isFree) {
    UserDataManager* p = player();
    return p != nullptr && p->ClaimBattlePassProgressAward(level, isFree);
}

void HttpWrapper::ClaimBattlePassFinalAward() {
    // Must come before the activity is reset below, because without a held activity it records
    // nothing.
    CheckBattlePassEndRecord();
    if (UserDataManager* p = player()) {
        p->ClaimBattlePassFinalAward();
        p->SetBattlePassActivityPassState(false);
    }
    // From here on the state is None until a list brings an activity again.
    BattlePassActivityInfo.reset();
    MessageDispatcher::SendMessage("BATTLEPASSACTIVITY_END");
}

// Reports the level the player ended on, from the keys earned. Levels below 32 are sent as level -
// 1, so 12 becomes 11; of the higher ones only 41, 51 and 61 have an index, and others, such as
// 35, are not recorded.
void HttpWrapper::CheckBattlePassEndRecord() {
    const UserActivityInfo_BattlePass* info = passRecord();
    if (!BattlePassActivityInfo || info == nullptr) return;
    const std::int32_t level = GetLevelDataByCount(info->CurCount).AwardData.level;
    std::optional<std::int32_t> index;
    if (level < 32) {
        index = level - 1;
    } else if (level == 41) {
        index = 50;
    } else if (level == 51) {
        index = 100;
    } else if (level == 61) {
        index = 150;
    }
    if (!index) return;
    LogUtil::LogFormat("CheckBattlePassEndRecord log lv {0} index {1}", level, *index);
    if (activityServices_) activityServices_->RecordSundry(kBattlePassEndRecord, {*index});
}

// Adds the keys directly, without the match flag or the season state that a level win has to pass.
void HttpWrapper::AddBattlePassActivityCountByDouble(std::int32_t add) {
    if (UserDataManager* p = player()) p->AddBattlePassActivityCount(add);
}

// Either source is enough: the flag in the player's record, or a cycle kept in local storage that
// matches the held activity. The match keeps a pass of one cycle from opening another.
bool HttpWrapper::IsBattlePassActivate() const {
    const UserActivityInfo_BattlePass* info = passRecord();
    if (info != nullptr && info->is_pass) return true;
    return BattlePassActivityInfo &&
           BattlePassActivityInfo->cycling == MemoryHelper::GetBattlePassActivityPassCycling();
}

std::optional<ShopInfo> HttpWrapper::GetBattlePassShopInfo() const {
    for (const ShopInfo& info : ShopInfos)
        if (IsBattlePassProduction(info)) return info;
    return std::nullopt;
}

// Finds the shop entry by its identifier and lets the ShopInfo overload decide. An identifier the
// shop does not list gives false.
bool HttpWrapper::IsBattlePassProduction(std::string_view identifier) const {
    for (const ShopInfo& info : ShopInfos)
        if (info.identifier == identifier) return IsBattlePassProduction(info);
    return false;
}

// The pass is on sale in Join and GetMax only, so it is not offered before the player has joined
// or after the countdown has ended.
bool HttpWrapper::IsCanBuyBattlePassInShop() const {
    if (IsBattlePassActivate()) return false;
    const EBattlePassActivityTimeState state = GetBattlePassActivityTimeState();
    return (state == EBattlePassActivityTimeState::Join || state == EBattlePassActivityTimeState::GetMax) &&
           GetBattlePassShopInfo().has_value();
}

void HttpWrapper::OnBattlePassPurchased() {
    if (UserDataManager* p = player()) {
        // The pass opens at once, without waiting for the server; an accepted status reply then
        // sets the flag again from the server's value.
        p->SetBattlePassActivityPassState(true);
        p->SetShowBattlePassBuyAwardAni(true);
    }
    ActivityHostOrNone().CheckBattlePassGift();
    ReqBattlePassState();
}

void HttpWrapper::UpLoadBattlePassData() {
    if (!BattlePassActivityInfo) return;
    SendBattlePassReq("update_data", false);
}

// Goes out even when no activity is held. The cycle is then 0, and the reply is ignored unless an
// activity is held when it arrives.
void HttpWrapper::ReqBattlePassState() {
    SendBattlePassReq("status", true);
}

void HttpWrapper::SendBattlePassReq(const std::string& action, bool isStatus) {
    auto req = std::make_shared<Proto_BattlePassActivityReq>();
    req->action = action;
    const std::int32_t cycle = BattlePassActivityInfo ? BattlePassActivityInfo->cycling : 0;
    // A status request leaves the top-level cycle at its default and carries it in user_data
    // alone.
    if (!isStatus) req->cycling = cycle;
    req->user_data.cycling = cycle;
    SendFlags flags;  // as the request's row says
    HttpRequest<Proto_BattlePassActivityResp>(
        req,
        [self = plat::Ref<HttpWrapper>(*this), isStatus](std::shared_ptr<Proto_BattlePassActivityResp> resp) {
            HttpWrapper* wrapper = self.get();
            // The wrapper may be gone or the season closed by the time the reply comes, so both
            // are checked along with the result before anything is written.
            if (wrapper == nullptr || resp->status != 0 ||
                resp->RequestResult != EHttpRequestResult::Success || !wrapper->BattlePassActivityInfo)
                return;
            if (UserDataManager* p = player()) p->SetBattlePassActivityPassState(resp->is_pass);
            // The list is marked changed only when the award really differs, so repeated equal
            // replies cause no extra work.
            if (wrapper->BattlePassActivityInfo->final_award != resp->final_award) {
                wrapper->BattlePassActivityInfo->final_award = resp->final_award;
                wrapper->SetActivityDirty();  // the held record is the list's element
            }
            if (isStatus) MessageDispatcher::SendMessage(kUpdateMessage);
        },
        std::move(flags));
}

void HttpWrapper::OnBattlePassActivityTimeEnd() {
    ActivityHostOrNone().CheckExpiredBattlePassGift();
    // Pages are told before the server is asked, so they can switch to the ended state without
    // waiting; the status reply sends the same message again.
    MessageDispatcher::SendMessage(kUpdateMessage);
    ReqBattlePassState();
}

std::shared_ptr<BattlePassActivityUserData> HttpWrapper::GetBattlePassActivityListReqData() const {
    const UserDataManager* p = player();
    if (p == nullptr) return nullptr;
    // Without a held activity the lookup uses cycle 0. A record with no season, or one whose final
    // award is claimed, gives no entry.
    const UserActivityInfo_BattlePass* info =
        p->GetBattlePassActivityDataIgnoreNull(BattlePassActivityInfo ? BattlePassActivityInfo->cycling : 0);
    if (info == nullptr || info->cycling < 1 || info->IsClaimedFinalAward) return nullptr;
    auto entry = std::make_shared<BattlePassActivityUserData>();
    entry->cycling = info->cycling;
    return entry;
}

// ---- Module ----

namespace {

class BattlePassModule final : public HttpWrapperModule {
public:
    using HttpWrapperModule::HttpWrapperModule;
    void SetActivity(bool fromServer) override { wrapper_.SetBattlePassActivity(fromServer); }
    std::shared_ptr<ActivityUserData> ListEntry() const override {
        return wrapper_.GetBattlePassActivityListReqData();
    }
    void OnLevelStart(bool counts, std::int32_t add) override {
        // The two arguments change places here: the module receives the counting flag first, the
        // wrapper the keys first.
        wrapper_.CheckBattlePassAcitvityIntoBattle(add, counts);
    }
    // There is no handler for a level given up: the match flag stays set and the next level start
    // clears it.
    void OnVictory(std::int32_t) override { wrapper_.CheckBattlePassAcitvityWinBattle(); }
};

}  // namespace

void HttpWrapper::UseBattlePassModules() {
    RegisterActivityModule(EActivityType::BattlePass, std::make_unique<BattlePassModule>(*this));
}

}  // namespace m3
