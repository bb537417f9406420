/*
 * Keeps the player's lives and timed infinite items, and drives the countdowns that report both.
 * The lives held are a stored count plus the lives regained since a start time, and the regained
 * part is recomputed from the clock on each pass rather than counted up. ImportEnergyData supplies
 * the records; until then the life counts read 0. UpdateData then advances lives and items
 * together, and each countdown passes its remaining time to its listeners. A life put at stake is
 * only written to the record store, and is charged at the next import if that record is still
 * there. Listeners may call back in, so the code copies entries and finds them again by name.
 */
#include "data/EnergyDataManager.h"

#include "data/ServerTimeManager.h"

#include "core/log/LogUtil.h"
#include "core/storage/MemoryStore.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>
#include <limits>

namespace m3 {
namespace {

constexpr std::string_view kEnergyChanged = "ENERGE_CHANGY";

// Saturates instead of wrapping: 3000000000 becomes 2147483647, not a negative number.
std::int32_t ClampInt(std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// The store used when the constructor is given none. HasKey is asked first so that an absent key
// comes back as nullopt, which ExistConsumeEnergyRecord relies on.
class StoredSettingsRecord final : public EnergyRecordStore {
public:
    std::optional<std::string> Get(std::string_view key) const override {
        if (!MemoryStore::HasKey(key)) return std::nullopt;
        return MemoryStore::GetValue<std::string>(key);
    }
    void Set(std::string_view key, const std::string& value) override { MemoryStore::SetValue(key, value); }
    void Delete(std::string_view key) override { MemoryStore::DeleteKey(key); }
};

// The server's time once it has answered; the device clock before.
std::int64_t ServerOrDeviceSeconds() {
    return ServerTimeManager::NowSeconds();
}

// Held by pointer so that ResetInstance can drop the object; the next Instance call builds a new
// one with no lives imported.
std::unique_ptr<EnergyDataManager>& InstanceSlot() {
    static std::unique_ptr<EnergyDataManager> instance;
    return instance;
}

// A listener that throws is reported and dropped; the others go on.
template <class F, class... Args>
bool CallSafely(const F& f, Args... args) {
    try {
        f(args...);
        return true;
    } catch (const std::exception& e) {
        LogUtil::LogError(std::string("执行计时器回调出错,此回调将移除出回调列表.捕获错误，e = ") + e.what());
    } catch (...) {
        LogUtil::LogError("执行计时器回调出错,此回调将移除出回调列表.捕获错误，e = unknown");
    }
    // False tells Deliver to unregister the listener. TimeOver ignores the result, since its
    // countdown is already gone.
    return false;
}

// The key must not be a string inside the map itself, because erasing may move or destroy entries
// while the comparison still reads it. Deliver passes keys from its own copy of the list.
template <class Map>
void EraseKey(Map& map, const std::string& key) {
    std::erase_if(map, [&](const auto& entry) { return entry.first == key; });
}

}  // namespace

std::string EnergyToolEnergyData::ToString() const {
    return "CurrentEnergyCount = " + std::to_string(CurrentEnergyCount) + "," +
           "EnergyMaxCount = " + std::to_string(EnergyMaxCount) + "," +
           "EnergyRecoverCD = " + std::to_string(EnergyRecoverCD) + "," +
           "EnergyRecoverTimeStart = " + std::to_string(EnergyRecoverTimeStart) + "," +
           "RecoveredEnergyCount = " + std::to_string(RecoveredEnergyCount) + ",";
}

std::string EnergyToolInfiniteItem::ToString() const {
    return "PropId = " + PropId + "," + "StartTime = " + std::to_string(StartTime) + "," +
           "EndTime = " + std::to_string(EndTime);
}

std::string EnergyToolImportData::ToString() const {
    std::string text =
        "\n InfinitePropId = " + InfinitePropId + " \n" + "EnergyData = \n " + EnergyData.ToString();
    for (const auto& item : InfiniteItems) text += "item = " + item.ToString() + "\n";
    return text;
}

std::string EnergyToolTimerData::ToString() const {
    return "Flag = " + Flag + ",LeftTime = " + std::to_string(LeftTime);
}

EnergyDataManager::EnergyDataManager(std::function<std::int64_t()> now,
                                     std::shared_ptr<EnergyRecordStore> store,
                                     std::function<void(std::string_view)> send)
    : now_(now ? std::move(now) : std::function<std::int64_t()>(ServerOrDeviceSeconds)),
      store_(store ? std::move(store) : std::make_shared<StoredSettingsRecord>()),
      send_(std::move(send)) {}

EnergyDataManager& EnergyDataManager::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) slot = std::make_unique<EnergyDataManager>(nullptr);
    return *slot;
}

void EnergyDataManager::ResetInstance() {
    InstanceSlot().reset();
}

std::int32_t EnergyDataManager::Interval() const {
    // A broken table must not divide by zero: one life a second is the safe reading.
    return energy_ ? std::max(1, energy_->EnergyRecoverCD) : 1;
}

// ---- Lives ----

void EnergyDataManager::ImportEnergyData(const EnergyToolImportData& data) {
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("ImportEnergyData,data = {0}", data.ToString());
    if (data.EnergyData.EnergyRecoverCD < 1)
        LogUtil::LogError("ImportEnergyData: recovery interval " +
                          std::to_string(data.EnergyData.EnergyRecoverCD) + " is below 1 s; 1 s is used");
    energy_ = data.EnergyData;
    _infinitePropId = data.InfinitePropId;
    items_ = data.InfiniteItems;
    // The regained lives are counted before the life at stake is charged, so a record made
    // while every life held was a regained one is charged too.
    UpdateData(true);
    // A record still present at import means DeleteConsumeEnergyRecord did not run after the last
    // ConsumeEnergyWithRecord, so the life is charged now.
    if (ExistConsumeEnergyRecord()) HandleConsumeEnergy(kReasonBattle, true);
}

// Runs at most once per clock second unless forced; an import forces it because its new data may
// arrive within a second already handled. The test is for a different time, not a later one, so a
// clock set back also refreshes.
void EnergyDataManager::UpdateData(bool force) {
    const std::int64_t t = Now();
    if (t == _recordLastRefeshTime && !force) return;
    UpdateEnergyRecover(t);
    UpdateInfiniteItem(t);
    _recordLastRefeshTime = t;
}

// Limited to 0 through the maximum: 4 stored and 3 regained with a maximum of 5 give 5. The inner
// max keeps the upper bound from falling below the lower one, which std::clamp requires.
std::int32_t EnergyDataManager::GetEnergyCount() const {
    if (!energy_) return 0;
    const std::int64_t held = std::int64_t(energy_->CurrentEnergyCount) + energy_->RecoveredEnergyCount;
    return std::int32_t(std::clamp<std::int64_t>(held, 0, std::max(0, energy_->EnergyMaxCount)));
}

// The stored part alone, without regained lives and without the limits GetEnergyCount applies.
std::int32_t EnergyDataManager::GetArchieveEnergyCount() const {
    return energy_ ? energy_->CurrentEnergyCount : 0;
}

std::int32_t EnergyDataManager::GetRecoverEnergyCount() const {
    return GetRecoverEnergyCount(Now());
}

// Counts whole intervals since the start, up to the maximum; a start of 0 means no recovery is
// running. With an interval of 1800 s, 4000 s elapsed give 2 lives. Division truncates toward
// zero, so a start less than one interval ahead of the clock gives 0.
std::int32_t EnergyDataManager::GetRecoverEnergyCount(std::int64_t timeNow) const {
    if (!energy_ || energy_->EnergyRecoverTimeStart == 0) return 0;
    // Clamped, not wrapped: a start far from now must not come out as a run of recovered lives.
    const std::int32_t d = ClampInt(timeNow - energy_->EnergyRecoverTimeStart);
    return std::min(d / Interval(), energy_->EnergyMaxCount);
}

// Compares the limited total, so a maximum of 0 or less counts as full. False when no lives were
// imported.
bool EnergyDataManager::IsRecoverToMax() const {
    return energy_ && GetEnergyCount() >= energy_->EnergyMaxCount;
}

// Seconds left in the current interval: 4000 s into intervals of 1800 s leave a remainder of 400
// and a wait of 1400. Exactly on a boundary the answer is the full 1800, not 0. When the clock is
// behind the start the remainder is negative, so it is negated: -500 gives 500.
std::int32_t EnergyDataManager::GetNextEnergyRecoverNeedTime() const {
    if (!energy_ || IsRecoverToMax()) return 0;
    const std::int32_t d = ClampInt(Now() - energy_->EnergyRecoverTimeStart);
    const std::int32_t m = d % Interval();
    return d < 0 ? -m : Interval() - m;
}

// With a maximum of 5, 3 lives held, 1400 s to the next and an interval of 1800 s, the wait is
// 1400 + 1800 * (5 - 3 - 1) = 3200 s.
std::int32_t EnergyDataManager::GetMaxEnergyRecoverNeedTime() const {
    if (!energy_ || IsRecoverToMax()) return 0;
    // The next life is one of the missing ones, so it is counted once.
    return ClampInt(std::int64_t(GetNextEnergyRecoverNeedTime()) +
                    std::int64_t(Interval()) *
                        (std::int64_t(energy_->EnergyMaxCount) - GetEnergyCount() - 1));
}

void EnergyDataManager::UpdateEnergyRecover(std::int64_t t) {
    if (!energy_) return;
    if (energy_->EnergyRecoverTimeStart != 0) {
        HandleEnergyCountDown();
        // Derived from the start time, so seconds without an update lose nothing: going from 1 to
        // 3 regained lives is reported as one change of 2. The field is written before the report
        // because ReportCountChanged reads the new total.
        const std::int32_t r = GetRecoverEnergyCount(t);
        if (r != energy_->RecoveredEnergyCount) {
            const std::int32_t old = energy_->RecoveredEnergyCount;
            energy_->RecoveredEnergyCount = r;
            ReportCountChanged(kReasonRecover, ClampInt(std::int64_t(r) - old), true);
        }
    } else if (energy_->CurrentEnergyCount < energy_->EnergyMaxCount) {
        // No recovery was running and stored lives are missing, so one begins at this moment with
        // nothing regained yet.
        energy_->EnergyRecoverTimeStart = Now();
        HandleEnergyCountDown();
    }
}

// Does nothing at full lives. Otherwise it refreshes the recovery countdown, or creates it when
// there is none; the start handler is called only on creation, not on each pass.
void EnergyDataManager::HandleEnergyCountDown() {
    if (!energy_ || IsRecoverToMax()) return;
    const std::int32_t n = GetNextEnergyRecoverNeedTime();
    if (auto* timer = FindTimer(EnergyToolTimerFlag::ENERGY_RECOVERY_TIMER)) {
        timer->LeftTime = n;
        Deliver(EnergyToolTimerFlag::ENERGY_RECOVERY_TIMER);
    } else {
        SetTimerListener(EnergyToolTimerFlag::ENERGY_RECOVERY_TIMER, n);
        if (HandleOnEnergyRecoverStart) HandleOnEnergyRecoverStart(energy_->EnergyRecoverTimeStart);
    }
}

// Callers must change the counts first, because the full check here decides whether the recovery
// countdown goes. It goes through RemoveTimer, so its completion listeners are not called.
void EnergyDataManager::ReportCountChanged(std::int32_t type, std::int32_t change, bool broadcastMessage) {
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("OnEnergyCountChanged,type = {0},changedEnergyCount = {1},broadcastMessage = {2}",
                           type, change, broadcastMessage ? "True" : "False");
    if (IsRecoverToMax()) RemoveTimer(EnergyToolTimerFlag::ENERGY_RECOVERY_TIMER);
    if (HandleOnEnergyCountChanged) HandleOnEnergyCountChanged(type, change, broadcastMessage);
}

// Charges one life, in one of three ways. From full lives, recovery starts afresh. With stored
// lives left, one is taken and the recovery clock runs on. With only regained lives, the start
// moves one interval later: at 1800 s per life, 4000 s elapsed become 2200 and 2 lives become 1.
// That last loss is reported by the next UpdateEnergyRecover, as kReasonRecover rather than under
// this type.
void EnergyDataManager::HandleConsumeEnergy(std::int32_t type, bool broadcastMessage) {
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("HandleConsumeEnergy,type = {0},broadcastMessage = {1}", type,
                           broadcastMessage ? "True" : "False");
    if (!energy_) return;
    const std::int32_t held = GetEnergyCount();
    if (held < 1) return;
    std::int64_t rec = 0;
    if (auto text = store_->Get(kConsumeRecordKey)) {
        const auto* first = text->data();
        const auto* last = first + text->size();
        const auto [end, ec] = std::from_chars(first, last, rec);
        // The whole text has to be a number. For text such as 17x the conversion succeeds with 17
        // and stops at the x, so the end check is what rejects it, and rec must be cleared by
        // hand.
        if (ec != std::errc() || end != last) {
            // Left in place it would charge a life at every start; the life is charged once.
            LogUtil::LogError("HandleConsumeEnergy: the life-at-stake record does not read; it is dropped");
            rec = 0;
            store_->Delete(kConsumeRecordKey);
        }
    }
    // Removed before the reports below, so a handler that imports again finds no record and does
    // not charge the same life twice.
    if (rec != 0) store_->Delete(kConsumeRecordKey);

    if (held == energy_->EnergyMaxCount) {
        // Recovery counts from when the life was staked, if that is known, so time spent since
        // then is not lost. With a maximum of 5, an interval of 1800 s and a record 4000 s old, 4
        // lives are stored and 2 regained, and the total shows 5.
        energy_->EnergyRecoverTimeStart = rec >= 1 ? rec : Now();
        energy_->RecoveredEnergyCount = 0;
        // Regained lives are folded into the stored count: 3 stored and 2 regained out of 5 become
        // 4 stored and 0 regained.
        energy_->CurrentEnergyCount = energy_->EnergyMaxCount - 1;
        UpdateEnergyRecover(Now());
        ReportCountChanged(type, -1, broadcastMessage);
    } else if (energy_->CurrentEnergyCount < 1) {
        // Every life held is a regained one: the next recount drops it.
        energy_->EnergyRecoverTimeStart += Interval();
    } else {
        energy_->CurrentEnergyCount -= 1;
        ReportCountChanged(type, -1, broadcastMessage);
    }
}

// Refused when lives are full, but the addition itself is not held to the maximum: 4 stored out of
// 5 plus 3 stores 7, GetEnergyCount shows 5, and the reported change is 3.
bool EnergyDataManager::IncreaseEnergy(std::int32_t type, std::int32_t number, bool broadcastMessage) {
    if (!energy_ || IsRecoverToMax()) return false;
    energy_->CurrentEnergyCount = ClampInt(std::int64_t(energy_->CurrentEnergyCount) + number);
    ReportCountChanged(type, number, broadcastMessage);
    return true;
}

// Clearing the start and the regained count stops recovery and keeps those lives from being added
// on top of a full store. The change is measured from the stored lives alone: 2 stored, 1 regained
// and a maximum of 5 give 3.
std::int32_t EnergyDataManager::FillEnergy(std::int32_t type, bool broadcastMessage) {
    if (!energy_) return 0;
    const std::int32_t old = energy_->CurrentEnergyCount;
    energy_->EnergyRecoverTimeStart = 0;
    energy_->RecoveredEnergyCount = 0;
    energy_->CurrentEnergyCount = energy_->EnergyMaxCount;
    const std::int32_t change = ClampInt(std::int64_t(energy_->EnergyMaxCount) - old);
    ReportCountChanged(type, change, broadcastMessage);
    return change;
}

void EnergyDataManager::SetEnergyRecoverMax(std::int32_t max) {
    if (!energy_) return;
    // Raising the maximum clears the start, so the next update begins a recovery from its own time
    // if stored lives are below the new maximum. An equal or lower maximum leaves the start alone.
    if (energy_->EnergyMaxCount < max) energy_->EnergyRecoverTimeStart = 0;
    energy_->EnergyMaxCount = max;
    Send(kEnergyChanged);
}

// Takes no life yet; it only notes the time, which HandleConsumeEnergy later reads as the recovery
// start. During infinite energy it succeeds without a record, so nothing is charged afterwards.
bool EnergyDataManager::ConsumeEnergyWithRecord() {
    if (IsInInfiniteEnergy()) return true;
    if (GetEnergyCount() <= 0) return false;
    store_->Set(kConsumeRecordKey, std::to_string(Now()));
    return true;
}

// Tests presence only. An unreadable record counts too, which lets HandleConsumeEnergy find and
// drop it.
bool EnergyDataManager::ExistConsumeEnergyRecord() const {
    return store_->Get(kConsumeRecordKey).has_value();
}

void EnergyDataManager::DeleteConsumeEnergyRecord() {
    store_->Delete(kConsumeRecordKey);
}

// ---- Infinite items ----

EnergyToolInfiniteItem* EnergyDataManager::FindItem(std::string_view propId) {
    for (auto& item : items_)
        if (item.PropId == propId) return &item;
    return nullptr;
}

// The pointer leads into the item list, so adding or ending an item may invalidate it; use it at
// once and do not keep it.
const EnergyToolInfiniteItem* EnergyDataManager::GetInfiniteItem(std::string_view propId) const {
    for (const auto& item : items_)
        if (item.PropId == propId) return &item;
    return nullptr;
}

const EnergyToolInfiniteItem* EnergyDataManager::GetInfiniteEnergyItem() const {
    return GetInfiniteItem(_infinitePropId);
}

std::int32_t EnergyDataManager::GetInfiniteEnergyRemain() const {
    return GetInfiniteItemLeftTime(_infinitePropId);
}

std::int32_t EnergyDataManager::GetInfiniteItemLeftTime(std::string_view propId) const {
    return GetInfiniteItemLeftTime(GetInfiniteItem(propId));
}

// Negative when the end has passed but no update has removed the item yet; 0 for no item.
std::int32_t EnergyDataManager::GetInfiniteItemLeftTime(const EnergyToolInfiniteItem* item) const {
    return item ? ClampInt(item->EndTime - Now()) : 0;
}

void EnergyDataManager::IncreaseInifiniteEnergy(std::int32_t addSeconds) {
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("IncreaseInifiniteEnergy,addSeconds = {0}", addSeconds);
    AddInfiniteItemTime(_infinitePropId, addSeconds);
}

// An item already listed is extended from its end, not from now: an end of 1000 plus 600 s becomes
// 1600. A new one runs from now. Only an extension calls the add handler; a new item is announced
// as started by the update at the end.
void EnergyDataManager::AddInfiniteItemTime(const std::string& propId, std::int64_t addSeconds) {
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("AddInfiniteItemTime,propId = {0},addSeconds = {1}", propId, addSeconds);
    const std::int64_t t = Now();
    if (auto* item = FindItem(propId)) {
        item->EndTime += addSeconds;
        // The handler gets a copy because it may change the item list and leave the pointer
        // dangling.
        const EnergyToolInfiniteItem copy = *item;
        if (LogUtil::CanShowLog())
            LogUtil::LogFormat("OnInfiniteItemAdd,item = {0},addSeconds = {1}", copy.ToString(), addSeconds);
        if (HandleOnInfiniteItemAdd) HandleOnInfiniteItemAdd(copy, addSeconds);
    } else {
        items_.push_back({propId, t, t + addSeconds});
    }
    UpdateInfiniteItem(t);
}

void EnergyDataManager::StopInifiniteEnergy() {
    if (LogUtil::CanShowLog()) LogUtil::Log("StopInifiniteEnergy!!!");
    if (auto* item = FindItem(_infinitePropId)) {
        // Zeroed rather than erased, so the update below ends it the ordinary way, with its
        // countdown removed and the end handler called.
        item->StartTime = item->EndTime = 0;
        UpdateInfiniteItem(Now());
    }
}

void EnergyDataManager::StopInifiniteItem(std::string_view propId) {
    if (LogUtil::CanShowLog()) LogUtil::Log("StopInifiniteEnergy,propId = " + std::string(propId));
    if (auto* item = FindItem(propId)) {
        item->StartTime = item->EndTime = 0;
        UpdateInfiniteItem(Now());
    }
}

// While an item runs, its start is moved up to the current time, so it holds the last time seen. A
// clock more than TOLERANCE_TIME behind that is taken as set back, and the item is zeroed so that
// the countdown step ends it.
void EnergyDataManager::UpdateInfiniteItem(std::int64_t t) {
    if (items_.empty()) return;
    for (auto& item : items_) {
        if (t >= item.StartTime - TOLERANCE_TIME) {
            if (t < item.EndTime) item.StartTime = t;
        } else {
            if (LogUtil::CanShowLog())
                LogUtil::LogFormat("检测到时间偏差到开始时间之前，移除无限道具.item = {0}", item.ToString());
            item.StartTime = item.EndTime = 0;
        }
    }
    HandleInfiniteItemCountdown();
}

void EnergyDataManager::HandleInfiniteItemCountdown() {
    // Callbacks may change the list, so each step re-checks the index.
    for (std::size_t i = items_.size(); i-- > 0;) {
        // Walking from the back means that erasing the item at i leaves the lower ones, still to
        // be visited, in their places.
        if (i >= items_.size()) continue;
        const std::int32_t left = static_cast<std::int32_t>(items_[i].EndTime - Now());
        if (left < 1) {
            EndItem(i);
        } else if (auto* timer = FindTimer(items_[i].PropId)) {
            timer->LeftTime = left;
            Deliver(items_[i].PropId);
        } else {
            // Copied first because SetTimerListener calls listeners at once, and they may change
            // the item list.
            const EnergyToolInfiniteItem copy = items_[i];
            SetTimerListener(copy.PropId, left);
            if (LogUtil::CanShowLog()) LogUtil::LogFormat("OnInfiniteItemStart,item = {0}", copy.ToString());
            if (HandleOnInfiniteItemStart) HandleOnInfiniteItemStart(copy);
        }
    }
}

// The item and its countdown are gone before the handler runs, so a handler that grants the same
// item again starts a new one instead of having it removed.
void EnergyDataManager::EndItem(std::size_t index) {
    const EnergyToolInfiniteItem item = items_[index];
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("OnInfiniteItemEnd,item = {0}", item.ToString());
    items_.erase(items_.begin() + std::ptrdiff_t(index));
    RemoveTimer(item.PropId);
    if (HandleOnInfiniteItemEnd) HandleOnInfiniteItemEnd(item);
}

// ---- Countdowns ----

EnergyToolTimerData* EnergyDataManager::FindTimer(std::string_view flag) {
    for (auto& timer : timers_)
        if (timer.Flag == flag) return &timer;
    return nullptr;
}

const EnergyToolTimerData* EnergyDataManager::GetTimer(std::string_view flag) const {
    for (const auto& timer : timers_)
        if (timer.Flag == flag) return &timer;
    return nullptr;
}

// Creates the countdown or updates the one of that name, so names stay unique. Empty callbacks
// leave the earlier ones in place, which lets the update passes set only the time.
void EnergyDataManager::SetTimerListener(std::string_view flag, std::int64_t time,
                                         EnergyToolTimerData::Complete onComplete,
                                         EnergyToolTimerData::TimeChanged onTimeChanged) {
    if (flag.empty()) {
        LogUtil::LogError("SetTimerListener error,flag can not be null!!!");
        return;
    }
    auto* timer = FindTimer(flag);
    if (!timer) {
        timers_.push_back({});
        timer = &timers_.back();
        timer->Flag = std::string(flag);
    }
    timer->LeftTime = time;
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("SetTimerListener,data = {0}", timer->ToString());
    if (onTimeChanged) timer->OnTimeChanged = std::move(onTimeChanged);
    if (onComplete) timer->OnComplete = std::move(onComplete);
    // Listeners run here and the countdown may end at once, so the timer pointer must not be used
    // past this call.
    Deliver(flag);
}

// Each posFlag has one entry per list, and adding it again replaces the callbacks in place. The
// new listener hears the current time immediately, and so do the countdown's other listeners.
// Nothing is registered when the countdown does not exist.
void EnergyDataManager::AddListenerToExistTimer(std::string_view flag, const std::string& posFlag,
                                                EnergyToolTimerData::TimeChanged onTimeChanged,
                                                EnergyToolTimerData::Complete onComplete) {
    if (LogUtil::CanShowLog())
        LogUtil::Log("AddListenerToExistTimer,flag = " + std::string(flag) + ",posFlag = " + posFlag);
    auto* timer = FindTimer(flag);
    if (!timer) {
        if (LogUtil::CanShowLog())
            LogUtil::Log("AddListenerToExistTimer失败,暂无" + std::string(flag) + "计时器");
        return;
    }
    auto put = [&](auto& map, auto fn) {
        for (auto& entry : map)
            if (entry.first == posFlag) {
                entry.second = std::move(fn);
                return;
            }
        map.emplace_back(posFlag, std::move(fn));
    };
    put(timer->OnTimeChangedDic, std::move(onTimeChanged));
    put(timer->OnCompleteDic, std::move(onComplete));
    Deliver(flag);
}

// Removes only the callbacks registered under posFlag; the countdown and its main callbacks stay.
void EnergyDataManager::RemoveTimerListener(std::string_view flag, const std::string& posFlag) {
    if (auto* timer = FindTimer(flag)) {
        EraseKey(timer->OnTimeChangedDic, posFlag);
        EraseKey(timer->OnCompleteDic, posFlag);
    }
}

// Drops the countdown without calling completion listeners, unlike TimeOver.
void EnergyDataManager::RemoveTimer(std::string_view flag) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (it->Flag == flag) {
            if (LogUtil::CanShowLog())
                LogUtil::LogFormat("EnergyDataManager--移除Timer,data = {0}", it->ToString());
            timers_.erase(it);
            return;
        }
}

// Listeners may add or remove countdowns, so each call works on copies and finds the countdown
// again by name afterwards.
void EnergyDataManager::Deliver(std::string_view flagView) {
    // The view may point at a string a listener can destroy, such as the PropId of an item in the
    // list, so the name is copied before any call.
    const std::string flag(flagView);
    auto* timer = FindTimer(flag);
    if (!timer) return;
    // Read once, so all listeners of this round get the same value even if one of them changes the
    // countdown.
    const std::int64_t left = timer->LeftTime;
    if (auto main = timer->OnTimeChanged) {
        if (!CallSafely(main, left))
            if (auto* again = FindTimer(flag)) again->OnTimeChanged = nullptr;
    }
    if (auto* again = FindTimer(flag)) {
        const auto listeners = again->OnTimeChangedDic;
        for (const auto& [key, fn] : listeners) {
            // A listener that threw loses its completion callback as well. An entry that was
            // merely empty loses only its time callback, so one registered for completion alone
            // still gets called at the end.
            if (!fn || !CallSafely(fn, left)) {
                if (auto* t = FindTimer(flag)) {
                    EraseKey(t->OnTimeChangedDic, key);
                    if (fn) EraseKey(t->OnCompleteDic, key);
                }
            }
        }
    }
    // Looked up once more, so a countdown that a listener removed is not completed.
    if (auto* again = FindTimer(flag); again && again->IsTimerOver()) TimeOver(flag);
}

void EnergyDataManager::TimeOver(std::string_view flag) {
    if (LogUtil::CanShowLog()) LogUtil::Log("计时器" + std::string(flag) + "结束，并移除计时器!");
    // The countdown is moved out and erased before its completion callbacks run, so one that sets
    // a countdown of the same name creates a new one that survives. If none has that name, this
    // stays empty and nothing is called.
    EnergyToolTimerData timer;
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (it->Flag == flag) {
            timer = std::move(*it);
            timers_.erase(it);
            break;
        }
    if (timer.OnComplete) CallSafely(timer.OnComplete);
    for (const auto& entry : timer.OnCompleteDic)
        if (entry.second) CallSafely(entry.second);
}

}  // namespace m3
