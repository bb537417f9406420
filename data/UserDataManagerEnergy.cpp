// The lives side of UserDataManager: the hand-over to the lives manager after each load, and the
// handlers that write every reported change back into the archive.

#include "data/ConfigUtil.h"
#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"

#include "core/config/GameConfig.h"
#include "core/log/LogUtil.h"
#include "core/storage/BattleKeys.h"
#include "core/storage/TimeKeys.h"

#include "platform/base/Ref.h"

#include <charconv>
#include <limits>

namespace m3 {
namespace {

constexpr std::string_view kEnergyChanged = "ENERGE_CHANGY";

std::int32_t ParseInt(const std::string& text, const char* key) {
    std::int32_t value = 0;
    // from_chars takes no leading space or plus sign and stops at the first character it cannot
    // use. "30s" therefore yields 30 with end short of the text, which the next test refuses; a
    // number too large for 32 bits comes back as an error in ec. Both cases give 0.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        LogUtil::LogError(std::string("ConfigGlobal ") + key + " is not a whole number: " + text);
        return 0;
    }
    return value;
}

const char* Bool(bool b) {
    return b ? "True" : "False";
}

}  // namespace

UserDataManager::EnergyParameters UserDataManager::EnergyParametersFromTables() {
    const auto global = &ConfigUtil::GlobalValue;
    EnergyParameters p;
    p.defaultMaxEnergy = ParseInt(global("MaxEnergyCount"), "MaxEnergyCount");
    p.recoverCd = ParseInt(global("EnergyRecoveryCD"), "EnergyRecoveryCD");
    // The stored override is a developer tool; a shipped build keeps the table's interval.
    const GameConfig* config = GameConfig::TryCurrent();
    if (config && config->IsDebugServer()) {
        const std::int32_t stored = TimeKeys::GetEnergyCD();
        // Zero or a negative number means no override, and the table's interval stands.
        if (stored > 0) p.recoverCd = stored;
    }
    return p;
}

// Connects the lives manager and sets the limits that the later import hands to it. Call it before
// the load whose data the lives manager should receive, since the hand-over runs as an after-load
// hook.
void UserDataManager::InstallEnergy(EnergyDataManager& energy, std::optional<EnergyParameters> parameters) {
    // Just the address is kept, so the lives manager must stay alive for as long as this object
    // may call it.
    energy_ = &energy;
    // Parameters from the caller replace the tables as a whole; the tables and the stored override
    // are then not read at all.
    const EnergyParameters p = parameters ? *parameters : EnergyParametersFromTables();
    _defaultMaxEnergy = p.defaultMaxEnergy;
    energyRecoverCd_ = p.recoverCd;
    // Placed ahead of the hooks already registered, so the lives are handed over in front of them
    // in the list.
    afterLoad_.insert(afterLoad_.begin(), [this](UserData&) { SetEnergyDataManagerData(); });
}

std::optional<ItemRowView> UserDataManager::FindItemRow(std::string_view id) const {
    // An installed catalog takes precedence over the one built on the tables. Both answer with an
    // empty optional for an unknown id, which the callers below test for.
    if (itemCatalog_) return itemCatalog_->FindItem(id);
    return TableItemCatalog().FindItem(id);
}

std::int32_t UserDataManager::GetEnergyCount() const {
    // Without a lives manager the getters give a neutral answer, 0 or false, so they can be called
    // before InstallEnergy.
    return energy_ ? energy_->GetEnergyCount() : 0;
}

bool UserDataManager::IsEnergyFull() const {
    return energy_ && energy_->IsRecoverToMax();
}

std::int32_t UserDataManager::MaxEnergy() const {
    // The condition groups as (battlePassActive_ && battlePassActive_()), so an unset callback is
    // not called and the table's maximum applies. The value is worked out at each call and may
    // change while the game runs.
    return battlePassActive_ && battlePassActive_() ? kBattlePassMaxEnergy : _defaultMaxEnergy;
}

void UserDataManager::ChangeEnergy(std::int32_t change, std::int32_t type, bool broadcastMessage) {
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("ChangeEnergy,change = {0}", change);
    // Zero is an error of the caller and is refused before the lives manager is involved.
    if (change == 0) {
        LogUtil::LogError("ChangeEnergy 失败,change 为0!");
        return;
    }
    if (!energy_) return;
    // A decrease is passed on by its sign alone: HandleConsumeEnergy gets no amount, so -1 and -3
    // lead to the same call. An increase carries its size.
    if (change < 0)
        energy_->HandleConsumeEnergy(type, broadcastMessage);
    else
        energy_->IncreaseEnergy(type, change, broadcastMessage);
}

void UserDataManager::FillEnergy(std::int32_t type, bool broadcastMessage) {
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("FillEnergy,type = {0},broadcastMessage = {1}", type, Bool(broadcastMessage));
    if (energy_) energy_->FillEnergy(type, broadcastMessage);
}

void UserDataManager::SetEnergyRecoverMax() {
    // Hands over the cap as it stands now. Call it when the battle pass state changes, because the
    // lives manager holds the number it was last given and not the rule behind it.
    if (energy_) energy_->SetEnergyRecoverMax(MaxEnergy());
}

std::int64_t UserDataManager::GetInfiniteEnergyCountdown() const {
    return energy_ ? energy_->GetInfiniteEnergyRemain() : 0;
}

bool UserDataManager::IsDuringInfiniteEnergy() const {
    return energy_ && energy_->IsInInfiniteEnergy();
}

void UserDataManager::AddInfiniteEnergyLeftTime(std::int64_t leftTime) {
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("AddInfiniteEnergyLeftTime,leftTime = {0}", leftTime);
    // The amount is narrowed to 32 bits for this call, so leftTime has to fit that range.
    if (energy_) energy_->IncreaseInifiniteEnergy(static_cast<std::int32_t>(leftTime));
}

void UserDataManager::SetInfiniteEnergyLeftTime(std::int64_t leftTime) {
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("SetInfiniteEnergyLeftTime,leftTime = {0}", leftTime);
    if (!energy_) return;
    // 0 and negative times end the infinite period; from 1 second up the time goes to the lives
    // manager under the infinite energy id.
    if (leftTime < 1)
        energy_->StopInifiniteEnergy();
    else
        energy_->AddInfiniteItemTime(std::string(kInfiniteEnergyId), leftTime);
}

void UserDataManager::TakeStaleBattleLife() {
    // The flag in the settings is the sign of an unfinished level. With no flag there is nothing
    // to charge, so repeated calls are harmless.
    if (!BattleKeys::GetBattleEnergyFlag()) return;
    LogUtil::LogWarning("TakeStaleBattleLife: a level of an earlier run never ended; its life is taken");
    // The flag is removed and the settings are written before the life is taken. If the game dies
    // in between, the player keeps a life; the other order could charge the same level twice.
    BattleKeys::DeleteBattleEnergyFlag();
    // A failed write is logged and nothing more: the life is still taken in this run.
    if (plat::Result<> saved = platform().prefs().save(); !saved)
        LogUtil::LogError("TakeStaleBattleLife: the settings were not written: " + saved.error());
    // ChangeEnergy does nothing without a lives manager, and the flag is already gone here, so
    // InstallEnergy has to come first.
    ChangeEnergy(-1, kReasonStaleBattleLife, true);
}

bool UserDataManager::RecordBattleEnergyCost() {
    if (LogUtil::CanShowLog()) LogUtil::Log("RecordBattleEnergyCost!!!");
    // False covers both a missing lives manager and a refusal by it, so the caller cannot tell the
    // two apart.
    return energy_ && energy_->ConsumeEnergyWithRecord();
}

void UserDataManager::DeleteBattleEnergyCostRecord() {
    if (LogUtil::CanShowLog()) LogUtil::Log("DeleteBattleEnergyCostRecord!!!");
    if (energy_) energy_->DeleteConsumeEnergyRecord();
}

bool UserDataManager::ExistConsumeEnergyRecord() const {
    const bool exist = energy_ && energy_->ExistConsumeEnergyRecord();
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("ExistConsumeEnergyRecord,exist = {0}", Bool(exist));
    return exist;
}

// Returns a pointer into the live record, so a write through it changes the archive directly and
// the caller has to mark it dirty. An unknown id gives null and adds no entry. Do not hold the
// pointer across a load.
Prop* UserDataManager::GetProp(std::string_view itemId) {
    auto& props = userData_.PropData.Props;
    auto it = props.find(std::string(itemId));
    return it == props.end() ? nullptr : &it->second;
}

// Builds the list of running timed items for the import. It is not a plain getter: time banked in
// Count is turned into a running interval and the record is changed on the way.
std::vector<EnergyToolInfiniteItem> UserDataManager::GetInfiniteItems() {
    std::vector<EnergyToolInfiniteItem> items;
    // The time comes from the lives manager, so the intervals made here are on the same clock that
    // will later end them.
    const std::int64_t now = energy_ ? energy_->Now() : 0;
    // The end is exclusive: a period that ends exactly now is already over and is left out.
    if (now < userData_.InfiniteEnergyEnd)
        items.push_back(
            {std::string(kInfiniteEnergyId), userData_.InfiniteEnergyStart, userData_.InfiniteEnergyEnd});
    for (auto& [id, prop] : userData_.PropData.Props) {
        const std::optional<ItemRowView> row = FindItemRow(id);
        // Skips ids without a table row, items that are not timed and boosters still locked. With
        // LevelLimit 20 a booster is skipped while MaxPassLevelId is 19 and taken from 20 on.
        if (!row || row->IsInfiniteProp != 1 || row->LevelLimit > userData_.MaxPassLevelId) continue;
        if (prop.Count > 0) {
            // Seconds banked while the booster was locked start running now.
            items.push_back({id, now, now + prop.Count});
            // The banked seconds are spent once they are in the list; left in place they would
            // start a new interval at the next load. With Count 600 and now 1000 the item runs
            // from 1000 to 1600. The start and end fields of the prop are not written here but in
            // HandleOnInfiniteItemStart.
            prop.Count = 0;
            SetUserDataDirtyBase();
            if (LogUtil::CanShowLog())
                LogUtil::LogFormat("GetInfiniteItems,未解锁变成已解锁.infiniteItem = {0}",
                                   items.back().ToString());
        } else if (now < prop.InfinitePropEndTime) {
            // Reached when nothing is banked, so an interval already under way keeps its own start
            // and end.
            items.push_back({id, prop.InfinitePropStartTime, prop.InfinitePropEndTime});
            if (LogUtil::CanShowLog())
                LogUtil::LogFormat("GetInfiniteItems,已解锁.infiniteItem = {0}", items.back().ToString());
        }
    }
    return items;
}

void UserDataManager::SetEnergyDataManagerData() {
    if (!energy_) return;
    // The lives manager outlives this object: its calls back hold it weakly.
    const plat::Ref<UserDataManager> self(*this);
    // The callbacks are set before ImportEnergyData at the end, so a change reported during the
    // import already reaches the archive. Each one checks the weak reference and does nothing once
    // this object is gone.
    energy_->HandleOnEnergyRecoverStart = [self](std::int64_t start) {
        if (UserDataManager* m = self.get()) m->HandleOnEnergyRecoverStart(start);
    };
    energy_->HandleOnEnergyCountChanged = [self](std::int32_t type, std::int32_t change, bool broadcast) {
        if (UserDataManager* m = self.get()) m->HandleOnEnergyCountChanged(type, change, broadcast);
    };
    energy_->HandleOnInfiniteItemStart = [self](const EnergyToolInfiniteItem& item) {
        if (UserDataManager* m = self.get()) m->HandleOnInfiniteItemStart(item);
    };
    energy_->HandleOnInfiniteItemAdd = [self](const EnergyToolInfiniteItem& item, std::int64_t add) {
        if (UserDataManager* m = self.get()) m->HandleOnInfiniteItemAdd(item, add);
    };
    energy_->HandleOnInfiniteItemEnd = [self](const EnergyToolInfiniteItem& item) {
        if (UserDataManager* m = self.get()) m->HandleOnInfiniteItemEnd(item);
    };
    energy_->SetMessageSender([self](std::string_view name) {
        if (UserDataManager* m = self.get()) m->Send(name);
    });

    EnergyToolImportData data;
    data.EnergyData.CurrentEnergyCount = userData_.Energy;
    // The cap is worked out afresh for the import rather than read from the archive, so an ended
    // battle pass does not linger in it.
    data.EnergyData.EnergyMaxCount = MaxEnergy();
    data.EnergyData.EnergyRecoverCD = energyRecoverCd_;
    data.EnergyData.EnergyRecoverTimeStart = userData_.EnergyRecoverStartTimestamp;
    data.InfinitePropId = std::string(kInfiniteEnergyId);
    // This call also empties the banked counts in the archive, so its result must reach the import
    // below; dropping the list would lose that time.
    data.InfiniteItems = GetInfiniteItems();
    energy_->ImportEnergyData(data);
}

void UserDataManager::HandleOnEnergyRecoverStart(std::int64_t start) {
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("HandleOnEnergyRecoverStart,energyRecoverTimeStart = {0}", start);
    // Stored before the message goes out, so a listener that reads the record finds the new start.
    userData_.EnergyRecoverStartTimestamp = start;
    Send(kEnergyChanged);
    SetUserDataDirtyBase();
}

void UserDataManager::HandleOnEnergyCountChanged(std::int32_t type, std::int32_t change,
                                                 bool broadcastMessage) {
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("HandleOnEnergyCountChanged,changedEnergyCount = {0},EnergyCount = {1}", change,
                           GetEnergyCount());
    if (change == 0) {
        if (LogUtil::CanShowLog()) LogUtil::Log("ChangeEnergyDircectly 失败,change 为0!");
        return;
    }
    // energy_ is used without a test because the callbacks that lead here are installed only when
    // it is set. The archive takes GetArchieveEnergyCount, not the GetEnergyCount used for logs
    // and records, so do not swap the two.
    userData_.Energy = energy_->GetArchieveEnergyCount();
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat(
            "ChangeEnergyDircectly,change = {0},type = {1},EnergyCount = {2},UserData.Energy = "
            "{3},RecoverEnergyCount = {4},broadcastMessage = {5}",
            change, type, GetEnergyCount(), userData_.Energy, energy_->GetRecoverEnergyCount(),
            Bool(broadcastMessage));
    SetUserDataDirtyBase();
    // The message carries the change as text, such as "-1". With broadcasting off just the message
    // is left out; the archive and the record of the change are still updated.
    if (broadcastMessage) Send(kEnergyChanged, std::to_string(change));
    Services().RecordEnergyChanged(type, GetEnergyCount(), change);
}

void UserDataManager::HandleOnInfiniteItemStart(const EnergyToolInfiniteItem& item) {
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("HandleOnInfiniteItemStart,item = {0}", item.ToString());
    const std::optional<ItemRowView> row = FindItemRow(item.PropId);
    if (!row) {
        if (LogUtil::CanShowLog())
            LogUtil::LogFormat("HandleOnInfiniteItemStart失败,不是道具.item = {0}", item.ToString());
        return;
    }
    // Tested by id before IsInfiniteProp, so infinite energy takes this branch whatever its row
    // says in that column.
    if (row->Id == kInfiniteEnergyId) {
        userData_.InfiniteEnergyStart = item.StartTime;
        userData_.InfiniteEnergyEnd = item.EndTime;
        // The new interval is stored first, since the fill may report a change of count back to
        // this object, and its handlers should then find the period already recorded.
        energy_->FillEnergy(EnergyDataManager::kReasonInfiniteFill, true);
        Send("INFINITE_ENERGE_START");
        SetUserDataDirtyBase();
    } else if (row->IsInfiniteProp == 1) {
        // A booster without an archive entry has its times dropped, but the start message is still
        // sent.
        if (Prop* prop = GetProp(item.PropId)) {
            prop->InfinitePropStartTime = item.StartTime;
            prop->InfinitePropEndTime = item.EndTime;
        }
        Send("INFINITE_PROP_TIME_START", item.PropId);
        SetUserDataDirtyBase();
    } else if (LogUtil::CanShowLog()) {
        LogUtil::LogFormat("HandleOnInfiniteItemStart失败,错误的道具类型.item = {0}", item.ToString());
    }
}

void UserDataManager::HandleOnInfiniteItemAdd(const EnergyToolInfiniteItem& item, std::int64_t addSeconds) {
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("HandleOnInfiniteItemAdd,item = {0},addSeconds = {1}", item.ToString(),
                           addSeconds);
    const std::optional<ItemRowView> row = FindItemRow(item.PropId);
    if (!row) {
        if (LogUtil::CanShowLog())
            LogUtil::LogFormat("HandleOnInfiniteItemAdd 失败,不是道具.item = {0}", item.ToString());
    } else if (row->Id == kInfiniteEnergyId) {
        // An extension rewrites the interval and nothing else: lives are not filled again and no
        // message is sent, unlike at the start.
        userData_.InfiniteEnergyStart = item.StartTime;
        userData_.InfiniteEnergyEnd = item.EndTime;
    } else if (row->IsInfiniteProp == 1) {
        if (Prop* prop = GetProp(item.PropId)) {
            prop->InfinitePropStartTime = item.StartTime;
            prop->InfinitePropEndTime = item.EndTime;
        }
    } else if (LogUtil::CanShowLog()) {
        LogUtil::LogFormat("HandleOnInfiniteItemAdd 失败,错误的道具类型.item = {0}", item.ToString());
    }
    // Runs after each of the branches, also when the item was refused, whereas the start and end
    // handlers mark the record only when they accept the item.
    SetUserDataDirtyBase();
}

void UserDataManager::HandleOnInfiniteItemEnd(const EnergyToolInfiniteItem& item) {
    if (LogUtil::CanShowLog()) LogUtil::Log("HandleOnInfiniteEnergyEnd!!!");
    const std::optional<ItemRowView> row = FindItemRow(item.PropId);
    if (!row) {
        if (LogUtil::CanShowLog())
            LogUtil::LogFormat("HandleOnInfiniteItemEnd: no item row, item = {0}", item.ToString());
    } else if (row->Id == kInfiniteEnergyId) {
        // The interval is stored as reported, not cleared. GetInfiniteItems compares the end with
        // the current time, so one that lies in the past is ignored at the next load.
        userData_.InfiniteEnergyStart = item.StartTime;
        userData_.InfiniteEnergyEnd = item.EndTime;
        Send("INFINITE_ENERGE_END");
        SetUserDataDirtyBase();
    } else if (row->IsInfiniteProp == 1) {
        if (Prop* prop = GetProp(item.PropId)) {
            prop->InfinitePropStartTime = item.StartTime;
            prop->InfinitePropEndTime = item.EndTime;
        }
        Send("INFINITE_PROP_TIME_END", item.PropId);
        SetUserDataDirtyBase();
    } else if (LogUtil::CanShowLog()) {
        LogUtil::LogFormat("HandleOnInfiniteItemEnd: not an infinite item, item = {0}", item.ToString());
    }
}

}  // namespace m3
