// HttpWrapper: the novice party: a personal ten-day window opened on a known server time, one
// coin per counting win, and the prize wheel's spin gate.

#include "data/ServerTimeManager.h"
#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

#include <algorithm>
#include <limits>

namespace m3 {

namespace {

constexpr std::int32_t kNoviceParty = EventId(EActivityType::NoviceParty);
// Without the pack, SpinCount 0, 1 and 2 may still spin; at 3 the wheel is closed until the
// purchase.
constexpr std::int32_t kSpinsWithoutPack = 3;
constexpr std::int32_t kSpinsKeptWithPack = 2;  // the negative-coin repair
constexpr const char* kUpdateMessage = "UPDATE_NOVICEPARTY_ACTIVITY_DATA";
constexpr const char* kServerDataError = "服务器数据错误";

using NoviceParty = UserActivityInfo_NoviceParty;

UserDataManager* player() {
    return UserDataManager::instance();
}

// Null without a player or a record, so each caller tests it.
NoviceParty* partyRecord() {
    UserDataManager* p = player();
    return p != nullptr ? p->GetNovicePartyActivityData() : nullptr;
}

// Carries over only the cycling and the auto-open flag. Coins, spins, the purchase mark and the
// times start from the record's defaults.
std::unique_ptr<NoviceParty> freshRecord(std::int32_t cycling, bool isAutoOpen) {
    auto fresh = std::make_unique<NoviceParty>();
    fresh->cycling = cycling;
    fresh->IsAutoOpen = isAutoOpen;
    return fresh;
}

}  // namespace

// ---- The record ----

std::string Activity_NoviceParty::StepError() const {
    // Returns the text of the first bad step, counted from 0, or an empty string when the steps
    // can be used. An empty list of steps passes here and is turned away later by the state and
    // spin checks.
    for (std::size_t i = 0; i < configs.size(); ++i) {
        if (configs[i].time < 1) return "step " + std::to_string(i) + " has a spin below 1";
        if (configs[i].coins < 0) return "step " + std::to_string(i) + " needs coins below 0";
    }
    return {};
}

// ---- The list ----

void HttpWrapper::SetNovicePartyActivity(bool fromServer) {
    std::shared_ptr<Activity_NoviceParty> record = FindActivity<Activity_NoviceParty>(kNoviceParty);
    if (record) {
        if (const std::string error = record->StepError(); !error.empty()) {
            // Absent for this module, and the player's coins and spins are kept for a corrected list.
            LogUtil::LogError(std::string(kServerDataError) + " " + error);
            NovicePartyActivityInfo.reset();
            return;
        }
        CheckNovicePartyActivityCache(record);
        return;
    }
    // Only a server list without the event clears the data. Any other list without it leaves the
    // event and the player's record untouched.
    if (fromServer) ClearNovicePartyActivityLocalData(true);
    LogUtil::LogWarning("没有新手派对活动!");
}

void HttpWrapper::CheckNovicePartyActivityCache(const std::shared_ptr<Activity_NoviceParty>& activity) {
    // Must run before the new event is stored, because the clearing resets
    // NovicePartyActivityInfo.
    if (NovicePartyActivityInfo && NovicePartyActivityInfo->cycling != activity->cycling)
        ClearNovicePartyActivityLocalData(true);
    NovicePartyActivityInfo = activity;
    LogUtil::LogFormat("CheckNovicePartyActivityCache log NovicePartyActivityInfo.cycling {0}",
                       activity->cycling);
    UserDataManager* p = player();
    if (p == nullptr) return;
    NoviceParty* info = p->GetNovicePartyActivityData(activity->cycling);
    if (info == nullptr) return;
    if (info->cycling != activity->cycling) {
        // The auto-open flag is read from the old record before that is replaced. The pointer is
        // then fetched again, since the old one no longer refers to the current record.
        p->SetNovicePartyActivityData(freshRecord(activity->cycling, info->IsAutoOpen));
        info = p->GetNovicePartyActivityData();
        if (info == nullptr) return;
    }
    if (info->Coin < 0) {
        LogUtil::LogFormat("处理新手派对活动数据错误 coin = {0},ispurchased = {1}", info->Coin,
                           info->IsPurchased);
        // Lowering this mark lets GetNovicePartyActivityTimeState qualify the player again. At -5
        // coins, a buyer of the pack restarts with 0 coins and 2 spins done; anyone else restarts
        // from the first spin.
        info->IsOpenedEndUI = false;
        info->Coin = 0;
        info->SpinCount = info->IsPurchased ? kSpinsKeptWithPack : 0;
        p->SetUserDataDirtyBase();
    }
    // A start below 1 means the window has not been opened yet. GetNovicePartyActivityTimeState
    // does that and sets its own countdown.
    if (info->Start_Ts >= 1) {
        // Never longer than a window: a damaged end time does not keep the event open.
        const std::int64_t left = std::min(GetNovicePartyActivityLeftTime(), NovicePartyWindowSeconds());
        // A window that is already over gets no timer, so loading the list again does not arrange
        // another end callback.
        if (left >= 1)
            SetActivityTimer(kNovicePartyCountdown, left, [this] { OnNovicePartyActivityTimeEnd(); });
    }
}

void HttpWrapper::ClearNovicePartyActivityLocalData(bool /*isClear*/) {
    LogUtil::Log("ClearNovicePartyActivityLocalData ");
    NovicePartyActivityInfo.reset();
    UserDataManager* p = player();
    if (p == nullptr) return;
    // Read before the replacement, so the auto-open flag survives. The new record has cycling 0,
    // which a later event with another cycling replaces.
    const NoviceParty* previous = p->GetNovicePartyActivityData();
    p->SetNovicePartyActivityData(freshRecord(0, previous != nullptr && previous->IsAutoOpen));
}

// ---- Time ----

bool HttpWrapper::IsServerTimeKnown() const {
    // When a check has been installed, it alone decides; otherwise the time is known once
    // ServerTimeManager holds an answer.
    if (serverTimeKnown_) return serverTimeKnown_();
    return ServerTimeManager::AnsweredSeconds().has_value();
}

std::int64_t HttpWrapper::NovicePartyWindowSeconds() const {
    const std::int32_t total = MemoryHelper::GetNovicePartyTotal();
    // A stored length of at least 1 overrides the constant; zero or a negative value falls back to
    // it.
    return total >= 1 ? total : kNovicePartyWindowSeconds;
}

// Not a plain getter: for a qualifying player whose window has not been opened, asking for the
// state opens it, stores the times and starts the countdown.
ENovicePartyActivityTimeState HttpWrapper::GetNovicePartyActivityTimeState() {
    using S = ENovicePartyActivityTimeState;
    S state = S::None;
    UserDataManager* p = player();
    NoviceParty* info = partyRecord();
    // The order of the tests guards the pointers: info and NovicePartyActivityInfo are checked
    // before they are read. A non-null info also means that p is not null.
    const bool qualifies = IsActivitySwitchOn(EActivityType::NoviceParty) && info != nullptr &&
                           !info->IsOpenedEndUI && NovicePartyActivityInfo &&
                           !NovicePartyActivityInfo->configs.empty() &&
                           MaxUnlockLevel() >= NovicePartyActivityInfo->limit_level;
    // The window opens on the server's time only: a device clock set back would lengthen it.
    if (qualifies && info->Start_Ts < 1 && IsServerTimeKnown()) {
        const std::int64_t window = NovicePartyWindowSeconds();
        info->Start_Ts = GetCurrentTime();
        // A start at 1000 with a window of 500 ends at 1500. Both times go into the player's
        // record, so a later list load can resume the countdown.
        info->End_Ts = info->Start_Ts + window;
        p->SetUserDataDirtyBase();
        SetActivityTimer(kNovicePartyCountdown, window, [this] { OnNovicePartyActivityTimeEnd(); });
    }
    // Tested again rather than in an else, so the call that opens the window goes on to report its
    // state.
    if (qualifies && info->Start_Ts >= 1) {
        const std::int64_t left = GetActivityTime(kNovicePartyCountdown, 0, false);
        // The sign is tested before the cast, which would turn -1 into a huge number. A negative
        // count is treated as having spins left.
        const bool spinsLeft = info->SpinCount < 0 || static_cast<std::size_t>(info->SpinCount) <
                                                          NovicePartyActivityInfo->configs.size();
        // Two questions give four answers. Spins left: Join while time remains, else TimeOver. No
        // spins left: Complete while time remains, else Finish.
        if (spinsLeft)
            state = left < 1 ? S::TimeOver : S::Join;
        else
            state = left < 1 ? S::Finish : S::Complete;
    }
    LogUtil::LogFormat("获取新手派对活动状态 {0}", static_cast<std::int32_t>(state));
    return state;
}

std::int64_t HttpWrapper::GetNovicePartyActivityLeftTime() const {
    const NoviceParty* info = partyRecord();
    const std::int64_t now = GetCurrentTime();
    // Compared first: a damaged end time far below now must not overflow the difference.
    return info != nullptr && info->End_Ts > now ? info->End_Ts - now : 0;
}

// ---- The wheel ----

bool HttpWrapper::NovicePartyIsCanSpinWheel() const {
    const NoviceParty* info = partyRecord();
    if (!NovicePartyActivityInfo || info == nullptr) return false;
    const std::vector<NovicePartyActivityConfig>& steps = NovicePartyActivityInfo->configs;
    // With 5 steps, a SpinCount of 5 means that the wheel is used up.
    if (steps.empty() || (info->SpinCount >= 0 && static_cast<std::size_t>(info->SpinCount) >= steps.size()))
        return false;
    // The first spin needs no coins, whatever its step says.
    if (info->SpinCount == 0) return true;
    if (!info->IsPurchased && info->SpinCount >= kSpinsWithoutPack) return false;
    // The step is found by its spin number, not by its position: after 1 spin the entry with time
    // 2 applies, and 3 coins against a need of 4 gives false. The wider type keeps the + 1 from
    // overflowing. No matching step means no spin.
    for (const NovicePartyActivityConfig& step : steps)
        if (std::int64_t{step.time} == std::int64_t{info->SpinCount} + 1) return info->Coin >= step.coins;
    return false;
}

std::int32_t HttpWrapper::GetResidualNeedCoinsNumber() const {
    const NoviceParty* info = partyRecord();
    if (!NovicePartyActivityInfo || info == nullptr) return 0;
    std::int64_t sum = 0;
    // Adds the coins of the steps still ahead, without subtracting what the player holds. After 1
    // spin, steps 1, 2 and 3 costing 0, 2 and 4 give 6. The 64-bit sum is capped on return, so it
    // cannot wrap around.
    for (const NovicePartyActivityConfig& step : NovicePartyActivityInfo->configs)
        if (step.time > info->SpinCount) sum += std::max(0, step.coins);
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

std::vector<Award> HttpWrapper::GetResidualRewards() const {
    std::vector<Award> total;
    const NoviceParty* info = partyRecord();
    if (!NovicePartyActivityInfo || info == nullptr) return total;
    // Built on the first call and shared by later ones. A catalog set in itemCatalog_ takes its
    // place.
    static const TableItemCatalog tableItems;
    const ItemCatalog& items = itemCatalog_ ? *itemCatalog_ : static_cast<const ItemCatalog&>(tableItems);
    for (const NovicePartyActivityConfig& step : NovicePartyActivityInfo->configs) {
        // The same cut as in GetResidualNeedCoinsNumber, so the rewards and the coins refer to the
        // same steps.
        if (step.time <= info->SpinCount) continue;
        std::vector<Award> awards = CommonHelper::ConvertAwards<Award>(step.award, items);
        total.insert(total.end(), awards.begin(), awards.end());
    }
    // Merged once, over the awards of all remaining steps together.
    return CommonHelper::MergeAwards(total);
}

// ---- The pack, the victory hook, the countdown ----

std::optional<ShopInfo> HttpWrapper::GetNovicePartyShopInfo() const {
    // The first matching product is returned as a copy; with none on offer the result is empty.
    for (const ShopInfo& info : ShopInfos)
        if (IsNovicePartyProduction(info)) return info;
    return std::nullopt;
}

void HttpWrapper::CheckBuyNovicePartyShopInfoSuccess(const ShopInfo& item) {
    UserDataManager* p = player();
    // Any other product is ignored, and so is a purchase when there is no party record to mark.
    if (!IsNovicePartyProduction(item) || p == nullptr || partyRecord() == nullptr) return;
    // This mark lifts the kSpinsWithoutPack limit in NovicePartyIsCanSpinWheel.
    p->SetNovicePartyIsPurchased(true);
    MessageDispatcher::SendMessage(kUpdateMessage);
}

void HttpWrapper::CheckNovicePartyActivityWinBattle() {
    // The state call may itself open the window, so the win that starts the party can already earn
    // its coin. After the last spin the state is Complete or Finish, and no coin is added.
    if (GetNovicePartyActivityTimeState() != ENovicePartyActivityTimeState::Join) return;
    if (UserDataManager* p = player()) p->AddNovicePartyCoinCount(1);
    MemoryHelper::SetNovicePartyActivityGetCoin(1);
}

void HttpWrapper::OnNovicePartyActivityTimeEnd() {
    LogUtil::Log("新手派对活动倒计时结束");
    // Nothing in the player's record changes here. Listeners that ask for the state again get
    // TimeOver or Finish once the countdown reads below 1.
    MemoryHelper::SetCityRedDot("NoviceParty", true);
    MessageDispatcher::SendMessage(kUpdateMessage);
}

namespace {

// Passes the general module calls on to the wrapper's party methods.
class NovicePartyModule final : public HttpWrapperModule {
public:
    using HttpWrapperModule::HttpWrapperModule;
    void SetActivity(bool fromServer) override { wrapper_.SetNovicePartyActivity(fromServer); }
    // The argument is ignored: a counting win is worth one coin whatever its value.
    void OnVictory(std::int32_t) override { wrapper_.CheckNovicePartyActivityWinBattle(); }
};

}  // namespace

void HttpWrapper::UseNovicePartyModules() {
    // The module works on this wrapper through a reference, so it must not be used after the
    // wrapper is gone.
    RegisterActivityModule(EActivityType::NoviceParty, std::make_unique<NovicePartyModule>(*this));
}

}  // namespace m3
