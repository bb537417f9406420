// HttpWrapper: the win streak (boosters for first-time wins in a row) and the new-version
// notice. The holiday gift is only kept with the list.

#include "data/UserDataManager.h"
#include "device/CustomTimer.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/config/GameConfig.h"
#include "core/storage/MemoryHelper.h"

#include <algorithm>

namespace m3 {

namespace {

constexpr std::int32_t kContinueVictory = EventId(EActivityType::ContinueVictory);
constexpr std::int32_t kNewVersion = EventId(EActivityType::NewVersion);

}  // namespace

// ---- Win streak ----

void HttpWrapper::SetContinuousVictoryActivity(bool fromServer) {
    // The stored streak belongs to one cycle of the event, so this method ends in one of two ways:
    // the record is held and the stored cycle matches it, or ClearContinuousVictoryInfo wipes
    // both. A missing record and a countdown that has run out take the same exit.
    LogUtil::Log("SetContinuousVictoryActivity!!!");
    std::shared_ptr<Activity_ContinueVictory> record =
        FindActivity<Activity_ContinueVictory>(kContinueVictory);
    // Unlike most events, a cached list without it ends it too.
    if (!record) {
        LogUtil::Log("没有连胜活动!!!");
        ClearContinuousVictoryInfo();
        return;
    }
    // Held before the time check, because ClearContinuousVictoryInfo looks here for the record it
    // has to take out of ActivityList.
    ContinuousVictoryActivity = record;
    const std::int64_t left =
        GetActivityTime(kContinuousVictoryCountdown, GetActivityLeftTime(*record), fromServer);
    LogUtil::LogFormat("SetContinuousVictoryActivity!!!leftTime = {0}", left);
    if (left < 1) {
        LogUtil::Log("连胜活动已结束!");
        ClearContinuousVictoryInfo();
        return;
    }
    // A stored cycle other than the record's is from another round, so its streak is dropped. The
    // cycle is then read again: only a negative value, meaning no round is stored, leads to taking
    // part below.
    if (MemoryHelper::GetContinuousVictoryCycle() != record->cycling)
        MemoryHelper::ClearAllContinuousVictoryMemoryData();
    if (MemoryHelper::GetContinuousVictoryCycle() < 0) {
        LogUtil::Log("未参加连胜活动");
        if (MaxUnlockLevel() >= record->limit_level) {
            LogUtil::Log("满足参加连胜活动的条件,参加连胜活动!");
            // Taking part stores the cycle alone; the joined flag turns true with a counted win in
            // OnVictory. Below limit_level nothing is stored, so a later call checks the level
            // again.
            MemoryHelper::SetContinuousVictoryCycle(record->cycling);
            MemoryHelper::SetIsJoinedContinuousVictory(false);
        } else {
            LogUtil::Log("不满足参加连胜活动的条件");
        }
    }
    SetActivityTimer(kContinuousVictoryCountdown, left, [this] { ClearContinuousVictoryInfo(); });
}

// The wipe and the message stand outside the test for a held record, so they run even when nothing
// was held. The list entry is found by comparing pointers, which removes just the object held
// here.
void HttpWrapper::ClearContinuousVictoryInfo() {
    LogUtil::Log("ClearContinuousVictoryInfo!!!");
    if (ContinuousVictoryActivity) {
        const auto held = ContinuousVictoryActivity;
        ActivityList.erase(std::remove(ActivityList.begin(), ActivityList.end(), held), ActivityList.end());
        // Reset before the timer is removed, so the repeated run skips this block and does not
        // touch the list again.
        ContinuousVictoryActivity.reset();
        SetActivityDirty();
    }
    MemoryHelper::ClearAllContinuousVictoryMemoryData();
    // Its completion runs this once more, with nothing left to clear.
    if (countdowns_ != nullptr) countdowns_->RemoveTimer(kContinuousVictoryCountdown, true);
    MessageDispatcher::SendMessage("CONTINUOUS_VICTORY_ACTIVITY_UPDATE");
}

void HttpWrapper::DeleteContinuousVictoryMemoryData() {
    MemoryHelper::ClearAllContinuousVictoryMemoryData();
}

// The other streak queries go through this gate. With a stored cycle of 5 and a record cycle of 4
// it answers false; a stored 4 passes if the switch and the level allow it.
bool HttpWrapper::IsContinuousVictoryActivityEnable() const {
    // A stored cycle above the record's (a server rolled back) waits for the next list.
    return IsActivitySwitchOn(EActivityType::ContinueVictory) && ContinuousVictoryActivity &&
           MaxUnlockLevel() >= ContinuousVictoryActivity->limit_level &&
           ContinuousVictoryActivity->cycling >= MemoryHelper::GetContinuousVictoryCycle();
}

bool HttpWrapper::IsJoinedContinuousVictoryActivity() const {
    return IsContinuousVictoryActivityEnable() && MemoryHelper::GetIsJoinedContinuousVictory();
}

bool HttpWrapper::ExistContinuousVictoryAwardProp() const {
    return IsContinuousVictoryActivityEnable() && MemoryHelper::GetContinuousVictoryTimes() > 0;
}

// No value means the event is off, the streak is below 1 or the record has no entry for it. An
// empty list is different: the entry exists but names no item.
std::optional<std::vector<std::string>> HttpWrapper::GetContinuousVictoryAwardProp() const {
    const std::int32_t streak = MemoryHelper::GetContinuousVictoryTimes();
    if (!IsContinuousVictoryActivityEnable() || streak < 1) return std::nullopt;
    // The streak counts up to 3 here: a streak of 5 gives n = 3 and reads buff[2]. The same n also
    // limits how many ids are returned.
    const auto n = static_cast<std::size_t>(std::clamp(streak, 1, 3));
    const std::vector<std::string>& buff = ContinuousVictoryActivity->buff;
    if (buff.size() < n) {
        LogUtil::LogError("GetContinuousVictoryAwardProp: no boosters for a streak of " + std::to_string(n));
        return std::nullopt;
    }
    // An entry with fewer items than the streak gives the ones it has.
    std::vector<std::string> ids;
    // With n = 2, the entry "a=1+b=2+c=1" gives "a" and "b": the part from '=' on is cut off, and
    // the loop stops at two ids. An empty item between two plus signs is skipped and does not
    // count.
    std::string_view entry = buff[n - 1];
    while (!entry.empty() && ids.size() < n) {
        const std::size_t plus = entry.find('+');
        const std::string_view item = entry.substr(0, plus);
        if (!item.empty()) ids.emplace_back(item.substr(0, item.find('=')));
        if (plus == std::string_view::npos) break;
        entry.remove_prefix(plus + 1);
    }
    return ids;
}

// ---- New version ----

void HttpWrapper::SetNewVersionActivity(bool fromServer) {
    // A cached list changes nothing here, and a server list without the record leaves
    // NewVersionInfo as it was.
    if (!fromServer) return;
    std::shared_ptr<Activity_NewVersion> record = FindActivity<Activity_NewVersion>(kNewVersion);
    if (!record) {
        LogUtil::Log("SetNewVersionActivity,No NewVersion activity!");
        return;
    }
    LogUtil::Log("SetNewVersionActivity,max_version = " + record->GetOnlineVersion() +
                 " md5 = " + record->GetUpdateVersionMd5() + " url = " + record->GetUpdateVersionUrl());
    // The package comes only from our own servers, over https.
    if (!IsAllowedAddress("apk", record->GetUpdateVersionUrl())) {
        LogUtil::LogError("SetNewVersionActivity: the package address is refused");
        return;
    }
    // Reached only after the address check, so a refused record neither becomes NewVersionInfo nor
    // passes its download data to the host.
    NewVersionInfo = record;
    ActivityHostOrNone().SetApkDwonloadInfo(*record);
}

// Only a comparison result above 0 counts, so equal versions report nothing new.
bool HttpWrapper::IsHaveNewVersion() const {
    const GameConfig* config = GameConfig::TryCurrent();
    if (config == nullptr || config->ChannelType != EChannelType::China || !NewVersionInfo) return false;
    return ActivityHostOrNone().CompareVersionStr(NewVersionInfo->GetOnlineVersion(), config->VersionName) >
           0;
}

// ---- Modules ----

namespace {

class ContinueVictoryModule final : public HttpWrapperModule {
public:
    using HttpWrapperModule::HttpWrapperModule;
    void SetActivity(bool fromServer) override { wrapper_.SetContinuousVictoryActivity(fromServer); }
    // A win while the event is not enabled leaves the streak alone. Otherwise the count goes up by
    // one, which is what GetContinuousVictoryAwardProp later turns into an entry of buff.
    void OnVictory(std::int32_t) override {
        if (!wrapper_.IsContinuousVictoryActivityEnable()) return;
        MemoryHelper::SetContinuousVictoryTimes(MemoryHelper::GetContinuousVictoryTimes() + 1, true);
        MemoryHelper::SetIsJoinedContinuousVictory(true);
    }
};

class NewVersionModule final : public HttpWrapperModule {
public:
    using HttpWrapperModule::HttpWrapperModule;
    void SetActivity(bool fromServer) override { wrapper_.SetNewVersionActivity(fromServer); }
};

}  // namespace

void HttpWrapper::UseSmallEventModules() {
    RegisterActivityModule(EActivityType::ContinueVictory, std::make_unique<ContinueVictoryModule>(*this));
    RegisterActivityModule(EActivityType::NewVersion, std::make_unique<NewVersionModule>(*this));
}

}  // namespace m3
