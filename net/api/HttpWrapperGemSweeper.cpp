// HttpWrapper: the gem sweeper: when counting wins earn hammers, when the pack is offered, and
// when the server's next cycle replaces the one the player is digging.

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

#include <algorithm>
#include <limits>

namespace m3 {

namespace {

// Turns won levels into hammers for digging through numbered maps and ties the player's record to
// one cycle at a time. The module registered by UseGemSweeperModules passes list updates, level
// starts and victories on to HttpWrapper. A level start leaves its flags in MemoryHelper, and the
// win that follows spends them, so the two hooks must run in that order. The held activity
// supplies limits and awards, the player's record supplies the map, hammers and claimed boxes. The
// server's next cycle takes over only when CheckGemSweeperActivityFinish finds the current one
// done.
constexpr std::int32_t kGemSweeper = EventId(EActivityType::GemSweeper);
constexpr std::int32_t kGemSweeperJoinRecord = 148;
constexpr const char* kUpdateMessage = "GEMSWEEPER_UPDATE_DATA";

using GemSweeper = UserActivityInfo_GemSweeper;

UserDataManager* player() {
    return UserDataManager::instance();
}

GemSweeper* sweeperRecord() {
    UserDataManager* p = player();
    return p != nullptr ? p->GetGemSweeperActivityData() : nullptr;
}

// Zeros among the first `count` boxes, read only within the list an older record may have short.
std::int32_t unclaimedAmong(const GemSweeper& info, std::int64_t count) {
    // The clamp keeps the end iterator inside the list: with 5 boxes stored, a count of 7 reads 5
    // and a count of -1 reads none.
    const auto n = static_cast<std::size_t>(
        std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(info.AwardClaimedList.size())));
    return static_cast<std::int32_t>(std::count(
        info.AwardClaimedList.begin(), info.AwardClaimedList.begin() + static_cast<std::ptrdiff_t>(n), 0));
}

// Some gem placed on the map is still covered.
bool someGemCovered(const UserDataManager& p, const GemSweeper& info, std::int32_t mapId) {
    // Map ids start at 1 while GemPosList starts at 0. A map without stored positions answers
    // false, just like a map with its gems all uncovered.
    if (mapId < 1 || static_cast<std::size_t>(mapId) > info.GemPosList.size()) return false;
    const std::size_t placed = info.GemPosList[static_cast<std::size_t>(mapId - 1)].size();
    // With 3 gems placed and 2 unlocked this is true; with 3 unlocked it is false.
    return p.CheckGemSweeperUnlock(p.GetGemSweeperMapGemTypes(mapId)).size() < placed;
}

// On map 1 with no tile broken and the cycle's own hammers: the board was never touched.
bool neverPlayed(const UserDataManager& p, const GemSweeper& info, const Activity_GemSweeper& held) {
    // The same lower bound of 0 is applied to second_hummer in the event config, so the two must
    // stay alike or an untouched board could look played. With 5 hammers given, holding 5 fits an
    // untouched board and holding 6 does not.
    return info.MapId == 1 && !p.CheckGemSweeperTileBreak(1) &&
           info.HummerCount == std::max(0, held.second_hummer);
}

}  // namespace

// ---- The list ----

void HttpWrapper::SetGemSweeperActivity(bool fromServer) {
    std::shared_ptr<Activity_GemSweeper> record = FindActivity<Activity_GemSweeper>(kGemSweeper);
    if (record) {
        // Must come first: it may reset the record to the listed cycle, and the comparison below
        // reads the result.
        CheckGemSweeperActivityCache(record);
        // A cycle kept past the server's next one runs on its own countdown, not the next one's.
        const GemSweeper* info = sweeperRecord();
        // True when the record is of cycle 3, say, while the list already brings cycle 4. The time
        // left of cycle 4 is then kept out of the countdown.
        const bool keptOlder = info != nullptr && info->cycling != record->cycling;
        const std::int64_t left =
            keptOlder ? GetActivityTime(kGemSweeperCountdown, 0, false)
                      : GetActivityTime(kGemSweeperCountdown, GetActivityLeftTime(*record), fromServer);
        SetActivityTimer(kGemSweeperCountdown, left, [this] { OnGemSweeperActivityTimeEnd(); });
        return;
    }
    if (fromServer) ClearGemSweeperActivityLocalData();
    LogUtil::LogWarning("没有挖宝活动!");
}

void HttpWrapper::CheckGemSweeperActivityCache(const std::shared_ptr<Activity_GemSweeper>& activity) {
    UserDataManager* p = player();
    // With nothing held, CheckGemSweeperActivityFinish would answer true and a record with
    // unclaimed boxes would be reset. Holding the listed activity first lets that record be
    // judged.
    if (!GemSweeperActivityInfo) GemSweeperActivityInfo = activity;
    const GemSweeper* info = sweeperRecord();
    const bool sameCycle = info != nullptr && info->cycling == activity->cycling;
    // A record of cycle 3 with an unclaimed box keeps its place when cycle 4 is listed. Once
    // nothing is left to play or claim, a later list gets past this point and starts cycle 4.
    if (sameCycle || !CheckGemSweeperActivityFinish()) {
        // The player's record is of the listed cycle: that is the one to hold.
        if (sameCycle) GemSweeperActivityInfo = activity;
        if (p != nullptr && p->CheckGemSweeperUpgrade()) p->GemSweeperUpgrade();
        return;
    }
    // Held before the record is reset: the event config callback reads the held activity, so a
    // read during the reset finds the new cycle's hammers and awards.
    GemSweeperActivityInfo = activity;
    if (p != nullptr) p->SetGemSweeperActivityDataDefault(activity->cycling);
    SetActivityDirty();
}

// Replaces the player's record as well as dropping the held activity, so progress of the old cycle
// is gone after this.
void HttpWrapper::ClearGemSweeperActivityLocalData() {
    if (UserDataManager* p = player()) p->SetGemSweeperActivityData(std::make_unique<GemSweeper>());
    SetActivityDirty();
    GemSweeperActivityInfo.reset();
    LogUtil::Log("清除本地缓存  ClearGemSweeperActivityLocalData ");
}

bool HttpWrapper::CheckGemSweeperActivityFinish() const {
    const GemSweeper* info = sweeperRecord();
    // Nothing held, no record or a cycling below 0 means there is no progress to protect.
    if (!GemSweeperActivityInfo || info == nullptr || info->cycling < 0) return true;
    // Time left or a box to claim keeps the cycle by itself. After that, only a player in mid-dig
    // does: on map 2 of 5 with 3 hammers, past the guide and with a touched board, the cycle is
    // kept; with 0 hammers it is finished.
    if (GetActivityTime(kGemSweeperCountdown, 0, false) > 0 || GetGemSweeperClaimBoxCount() > 0) return false;
    const bool onAMap = info->MapId >= 1 && info->MapId <= GetGemSweeperMapCount();
    return !(onAMap && info->HummerCount > 0 && info->Guidanced &&
             !neverPlayed(*player(), *info, *GemSweeperActivityInfo));
}

// ---- The state ----

std::int32_t HttpWrapper::GetGemSweeperMapCount() const {
    const UserDataManager* p = player();
    if (!GemSweeperActivityInfo || p == nullptr) return 0;
    const std::size_t listed = GemSweeperActivityInfo->level_infos.size();
    // Takes the smaller of the two counts, so 5 listed maps and 3 in the player data give 3. The
    // lower bound of 0 comes before the cast, which would turn a negative count into a huge one.
    return static_cast<std::int32_t>(
        std::min<std::size_t>(listed, static_cast<std::size_t>(std::max(0, p->GetGemSweeperMapCount()))));
}

EGemSweeperActivityTimeState HttpWrapper::GetGemSweeperActivityTimeState() const {
    using S = EGemSweeperActivityTimeState;
    S state = S::None;
    const GemSweeper* info = sweeperRecord();
    if (IsActivitySwitchOn(EActivityType::GemSweeper) && GemSweeperActivityInfo && info != nullptr &&
        !GemSweeperActivityInfo->level_infos.empty() &&
        MaxUnlockLevel() >= GemSweeperActivityInfo->limit_level) {
        const std::int32_t maps = GetGemSweeperMapCount();
        if (GetActivityTime(kGemSweeperCountdown, 0, false) > 0) {
            if (info->MapId > maps)
                state = unclaimedAmong(*info, maps) > 0 ? S::CompleteHaveAward : S::CompleteNoAward;
            else
                state = S::Join;
        } else {
            // After the end, a player who never got past the guide or never touched the board sees
            // None, not a finished event.
            if (info->Guidanced && !neverPlayed(*player(), *info, *GemSweeperActivityInfo))
                state = GetGemSweeperClaimBoxCount() > 0 ? S::FinishHaveAward : S::FinishNoAward;
        }
    }
    LogUtil::LogFormat("GetGemSweeperActivityTimeState: {0}", static_cast<std::int32_t>(state));
    return state;
}

std::int32_t HttpWrapper::GetGemSweeperClaimBoxCount() const {
    const GemSweeper* info = sweeperRecord();
    // The maps before the current one are done, so MapId 3 looks at the boxes of maps 1 and 2. The
    // subtraction is in 64 bits and a MapId of 0 ends as a count of 0.
    return info != nullptr ? unclaimedAmong(*info, std::int64_t{info->MapId} - 1) : 0;
}

bool HttpWrapper::IsInGemSweeperActivityPlaying() const {
    const UserDataManager* p = player();
    const GemSweeper* info = sweeperRecord();
    if (!GemSweeperActivityInfo || info == nullptr || GetActivityTime(kGemSweeperCountdown, 0, false) < 1)
        return false;
    const std::int32_t maps = GetGemSweeperMapCount();
    if (info->MapId < 1 || info->MapId > maps) return false;
    // On earlier maps hammers always count, however many are held, because the next map can use
    // them.
    if (info->MapId < maps) return true;
    // The last map: only while the hammers held do not already clear it.
    return info->HummerCount < p->GetGemSweeperResidueTile(info->MapId) &&
           someGemCovered(*p, *info, info->MapId);
}

// ---- Level hooks ----

void HttpWrapper::CheckGemSweeperAcitvityIntoBattle(std::int32_t add, bool isCanAddScore) {
    // Levels that do not count clear the flags, so nothing noted for an earlier level can be paid
    // out by this one.
    if (isCanAddScore && IsInGemSweeperActivityPlaying()) {
        MemoryHelper::SetGemSweeperChallengeLevel(true);
        MemoryHelper::SetGemSweeperBaseScore(add);
        MemoryHelper::SetGemSweeperChallengeSuccess(false);
    } else {
        MemoryHelper::ResetGemSweeperFlags();
    }
}

void HttpWrapper::CheckGemSweeperAcitvityWinBattle() {
    UserDataManager* p = player();
    GemSweeper* info = sweeperRecord();
    // The play state is checked again at the win, since the countdown may have run out during the
    // level. The flags are then dropped without giving hammers.
    if (p == nullptr || info == nullptr || !IsInGemSweeperActivityPlaying() ||
        !MemoryHelper::IsGemSweeperChallengeLevel()) {
        MemoryHelper::ResetGemSweeperFlags();
        return;
    }
    // Join is set on the first counted win, so the entry is recorded once for this record.
    if (!info->Join) {
        info->Join = true;
        p->SetUserDataDirtyBase();
        if (activityServices_) activityServices_->RecordSundry(kGemSweeperJoinRecord, {});
    }
    // Cleared before the hammers: the hook called again for the same level adds none.
    MemoryHelper::SetGemSweeperChallengeLevel(false);
    MemoryHelper::SetGemSweeperChallengeSuccess(true);
    // A stored score below 0 (a damaged setting) takes no hammers away.
    p->AddGemSweeperActivityCount(std::max(0, MemoryHelper::GetGemSweeperBaseScore()));
}

// ---- The pack ----

std::optional<ShopInfo> HttpWrapper::GetGemSweeperShopInfo() const {
    for (const ShopInfo& info : ShopInfos)
        if (info.type == GEMSWEEPER_SHOP_TYPE) return info;
    return std::nullopt;
}

bool HttpWrapper::IsGetGemSweeperShopInfoEnable() const {
    const UserDataManager* p = player();
    const GemSweeper* info = sweeperRecord();
    if (!GemSweeperActivityInfo || !GetGemSweeperShopInfo() || info == nullptr ||
        GetActivityTime(kGemSweeperCountdown, 0, false) < 1 || !info->Guidanced)
        return false;
    const std::int32_t maps = GetGemSweeperMapCount();
    // With a limit of 2, a BuyTimes of 2 already closes the offer. Full hammers close it too.
    if (info->MapId < 1 || info->MapId > maps || info->BuyTimes >= GemSweeperActivityInfo->buy_time_limit ||
        p->CheckGemSweeperHummerFull())
        return false;
    if (info->MapId < maps) return true;
    // Same rule for the last map as in IsInGemSweeperActivityPlaying; change both together.
    return info->HummerCount < p->GetGemSweeperResidueTile(info->MapId) &&
           someGemCovered(*p, *info, info->MapId);
}

void HttpWrapper::CheckBuyGemSweeperShopInfoSuccess(const ShopInfo& item) {
    UserDataManager* p = player();
    GemSweeper* info = sweeperRecord();
    if (item.type != GEMSWEEPER_SHOP_TYPE || p == nullptr || info == nullptr) return;
    // Stops at the largest value. A wrapped count would turn negative and fall below the purchase
    // limit again.
    if (info->BuyTimes < std::numeric_limits<std::int32_t>::max()) info->BuyTimes += 1;
    p->SetUserDataDirtyBase();
    MessageDispatcher::SendMessage(kUpdateMessage);
}

// Only tells the screens. The record stays, so boxes can still be claimed, and the next list
// decides whether the cycle is replaced.
void HttpWrapper::OnGemSweeperActivityTimeEnd() {
    LogUtil::Log("挖宝活动倒计时结束");
    MessageDispatcher::SendMessage(kUpdateMessage);
}

// ---- The list request and the slots ----

std::shared_ptr<ActivityUserData> HttpWrapper::GetGemSweeperActivityListReqData() const {
    const GemSweeper* info = sweeperRecord();
    if (info == nullptr || GetGemSweeperClaimBoxCount() < 1) return nullptr;
    auto entry = std::make_shared<ActivityUserData>();
    // The cycling of the player's record is sent, not that of the held activity, because the
    // unclaimed boxes belong to the record.
    entry->cycling = info->cycling;
    return entry;
}

namespace {

// Forwards the shared activity hooks to the wrapper and keeps no state of its own.
class GemSweeperModule final : public HttpWrapperModule {
public:
    using HttpWrapperModule::HttpWrapperModule;
    void SetActivity(bool fromServer) override { wrapper_.SetGemSweeperActivity(fromServer); }
    std::shared_ptr<ActivityUserData> ListEntry() const override {
        return wrapper_.GetGemSweeperActivityListReqData();
    }
    void OnLevelStart(bool counts, std::int32_t add) override {
        // The two arguments change places here. Both convert to each other silently, so a wrong
        // order would still compile.
        wrapper_.CheckGemSweeperAcitvityIntoBattle(add, counts);
    }
    void OnVictory(std::int32_t) override { wrapper_.CheckGemSweeperAcitvityWinBattle(); }
};

}  // namespace

void HttpWrapper::UseGemSweeperModules() {
    RegisterActivityModule(EActivityType::GemSweeper, std::make_unique<GemSweeperModule>(*this));
    ActivitySlots& s = activitySlots_;
    s.IsInGemSweeperActivityPlaying = [this] { return IsInGemSweeperActivityPlaying(); };
    if (UserDataManager* p = player()) {
        // The boxes of the maps the held cycle plays, from the held record.
        p->SetGemSweeperEventConfig([self = plat::Ref<HttpWrapper>(*this)] {
            std::optional<UserDataManager::GemSweeperEventConfig> config;
            // The callback is stored outside the wrapper, so it asks its reference for the wrapper
            // on each call and gives no config when there is none.
            const HttpWrapper* wrapper = self.get();
            if (wrapper == nullptr || !wrapper->GemSweeperActivityInfo) return config;
            const Activity_GemSweeper& held = *wrapper->GemSweeperActivityInfo;
            config.emplace();
            // A count below 0 from the server gives no hammers rather than a debt.
            config->first_hummer = std::max(0, held.first_hummer);
            config->second_hummer = std::max(0, held.second_hummer);
            const auto maps = static_cast<std::size_t>(wrapper->GetGemSweeperMapCount());
            // Awards keep the map order: index 0 belongs to map 1. GetGemSweeperMapCount is never
            // above the number of listed maps, so the index stays inside level_infos.
            for (std::size_t m = 0; m < maps; ++m) config->awards.push_back(held.level_infos[m].award);
            return config;
        });
    }
}

}  // namespace m3
