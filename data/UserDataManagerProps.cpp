// Gold, items and the profile on the live record.

#include "data/ActivityRecordOps.h"
#include "data/ConfigUtil.h"
#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"

#include "core/app/MessageDispatcher.h"
#include "core/log/GString.h"
#include "core/log/LogUtil.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/CommonHelper.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace m3 {

namespace {

template <class... Args>
void logError(std::string_view format, const Args&... args) {
    const std::array<std::string, sizeof...(Args)> texts{GString::ToText(args)...};
    LogUtil::LogError(GString::Format(format, texts));
}

std::string globalText(const char* key) {
    return ConfigUtil::GlobalValue(key);
}

// Counts stay inside 32 bits whatever a reward list or an edited archive asks for.
std::int32_t clampCount(double value) {
    // The test is written as a negation so that NaN, which fails every comparison, also gives 0.
    // Negative sums land here too: 2 owned plus -5 is -3 and is stored as 0.
    if (!(value > 0)) return 0;
    // Large values must be cut off before the cast, since converting a double outside the 32-bit
    // range is undefined. What remains is cut toward zero, so 3.9 becomes 3.
    if (value >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(value);
}

// Keeps the sign and drops the fraction: 2.7 gives 2 and -2.7 gives -2, while 3000000000 is held
// at 2147483647. std::clamp does not stop NaN, so callers must pass a finite number, which
// ChangePropCount checks before it calls.
std::int32_t truncated(float n) {
    const double t = std::trunc(double(n));
    return std::int32_t(std::clamp(t, double(std::numeric_limits<std::int32_t>::min()),
                                   double(std::numeric_limits<std::int32_t>::max())));
}

}  // namespace

// ---- Gold ----

void UserDataManager::ChangeGold(std::int32_t change, std::int32_t sourceType, const std::string& itemId,
                                 std::int32_t count, bool broadcastMessage) {
    if (change == 0) return;
    LogUtil::LogFormat("修改金币,  UserData.Gold = {0},change = {1}", userData_.Gold, change);
    // The sum is formed in 64 bits, because a 32-bit sum could overflow before the two range
    // checks see it. Both failures leave the balance untouched: 100 gold with a change of -150
    // gives -50 and is refused whole, not cut to 0.
    const std::int64_t after = std::int64_t(userData_.Gold) + change;
    if (after < 0) {
        logError("修改金币错误,修改金币后,自身金币会成负数!UserData.Gold = {0},change = {1}", userData_.Gold,
                 change);
        return;
    }
    if (after > std::numeric_limits<std::int32_t>::max()) {
        logError("修改金币错误,金币超出上限!UserData.Gold = {0},change = {1}", userData_.Gold, change);
        return;
    }
    userData_.Gold = std::int32_t(after);
    // Negating change cannot overflow here: the lowest 32-bit value, added to the largest possible
    // balance, still gives -1 and was refused above.
    if (change < 0) Services().UpdateTask("Cost_Gold", -change);
    SetUserDataDirtyBase();
    if (broadcastMessage) MessageDispatcher::SendMessage(this, "GOLD_CHANGE", std::any(change));
    // Source type 0 still moves the gold, reports the spend to the task and can broadcast, but
    // stays out of the gain and consume records and the ConsumeGold totals.
    if (sourceType == 0) return;
    if (change < 0) {
        userData_.ConsumeGold = activity::SaturatedAdd(userData_.ConsumeGold, -change);
        Services().RecordConsumeGold(sourceType, -change, userData_.Gold, itemId, count);
        // Added only after the record call, so during that call this total still lacks the current
        // spend. It changed after the first save mark, hence the second one below.
        userData_.RecordConsumeGold = activity::SaturatedAdd(userData_.RecordConsumeGold, -change);
        SetUserDataDirtyBase();
    } else {
        Services().RecordGainGold(sourceType, change, userData_.Gold);
    }
}

// ---- Items ----

std::int32_t UserDataManager::GetItemCount(std::string_view itemId) const {
    // An item with no record counts as 0. For an infinite item that was granted while locked the
    // number is seconds, not pieces, as ChangePropCount stores it.
    auto it = userData_.PropData.Props.find(std::string(itemId));
    return it == userData_.PropData.Props.end() ? 0 : it->second.Count;
}

void UserDataManager::AddProp(const Prop* prop) {
    if (!prop) {
        LogUtil::LogError("AddProp error,prop is null!");
        return;
    }
    if (userData_.PropData.Props.contains(prop->Id)) {
        LogUtil::LogError("AddProp error,prop is exist,prop.Id = " + prop->Id);
        return;
    }
    userData_.PropData.Props.emplace(prop->Id, *prop);
    SetUserDataDirtyBase();
}

// The limit itself counts as unlocked: with LevelLimit 10, level 10 passes and level 9 does not.
// An id missing from the item table is treated as locked.
bool UserDataManager::IsPropUnlock(std::string_view propId, std::int32_t curLevel) {
    const ConfigItem* item = ConfigUtil::ConfigItemData().Find(std::string(propId));
    return item && curLevel >= item->LevelLimit;
}

bool UserDataManager::IsInfiniteProp(std::string_view propId) {
    const ConfigItem* item = ConfigUtil::ConfigItemData().Find(std::string(propId));
    return item && item->IsInfiniteProp == 1;
}

bool UserDataManager::IsInfinitePorpActive(std::string_view propId, std::int32_t curLevel) const {
    return IsInfiniteProp(propId) && IsPropUnlock(propId, curLevel) &&
           Services().GetInfiniteItemLeftTime(std::string(propId)) > 0;
}

void UserDataManager::SetPropFirstUnlock(std::string_view propId) {
    auto it = userData_.PropData.Props.find(std::string(propId));
    if (it == userData_.PropData.Props.end()) {
        // A gift of 0 (or none configured) creates no record, yet the unlock must still be kept,
        // or the first-unlock gift comes again on the next opening.
        if (propId.empty() || !ConfigUtil::ConfigItemData().Find(std::string(propId))) {
            LogUtil::LogError("SetPropFirstUnlock error,itemData is null.");
            return;
        }
        // Only an id known to the item table gets a new record, which keeps stray ids out of the
        // save. A later grant then finds this record, so ChangePropCount does not set IsFirstGet
        // on it.
        it = userData_.PropData.Props.try_emplace(std::string(propId)).first;
        it->second.Id = std::string(propId);
    }
    it->second.IsPlayUnlockAnimation = true;
    SetUserDataDirtyBase();
}

void UserDataManager::SetPropFirstGetState(const std::vector<std::string>& ids, bool state) {
    for (const std::string& id : ids) {
        auto it = userData_.PropData.Props.find(id);
        if (it != userData_.PropData.Props.end()) it->second.IsFirstGet = state;
    }
    SetUserDataDirtyBase();
}

bool UserDataManager::IsHavePropFirstGetByType(std::int32_t type) const {
    for (const auto& [id, prop] : userData_.PropData.Props) {
        const ConfigItem* item = ConfigUtil::ConfigItemData().Find(id);
        if (!item) {
            LogUtil::LogError("获取 道具第一次获得 失败," + id + "在道具表里不存在!!!");
            continue;
        }
        if (item->Type == type && prop.IsFirstGet) return true;
    }
    return false;
}

// The single-award, id-and-count and text forms all end in the list form below, so the rules for
// bad entries, saving and records live in one place.
void UserDataManager::ChangePropCount(const Award& award, std::int32_t sourceType, bool isBroadcastMessage) {
    const std::vector<Award> list{award};
    ChangePropCount(&list, sourceType, isBroadcastMessage);
}

void UserDataManager::ChangePropCount(const std::string& propId, float count, std::int32_t sourceType,
                                      bool isBroadcastMessage) {
    ChangePropCount(Award(propId, count), sourceType, isBroadcastMessage);
}

void UserDataManager::ChangePropCount(std::string_view propStr, std::int32_t sourceType,
                                      bool isBroadcastMessage) {
    if (propStr.empty()) {
        LogUtil::LogError("ChangePropCount失败,propStr为空!");
        return;
    }
    const std::vector<Award> list = CommonHelper::ConvertAwards<Award>(propStr, TableItemCatalog());
    ChangePropCount(&list, sourceType, isBroadcastMessage);
}

void UserDataManager::ChangePropCount(const std::vector<Award>* list, std::int32_t sourceType,
                                      bool isBroadcastMessage) {
    if (!list || list->empty()) {
        LogUtil::LogError("ChangePropCount失败,奖励列表ls为空!");
        return;
    }
    // A bad entry is logged and skipped, so it does not hold back the ones after it. Earlier
    // entries are not rolled back either.
    for (const Award& award : *list) {
        const std::string& id = award.Id;
        const float n = award.Count;
        if (id.empty()) {
            LogUtil::LogError("修改道具数量失败,propId为空!");
            continue;
        }
        const ConfigItem* item = ConfigUtil::ConfigItemData().Find(id);
        if (!item) {
            LogUtil::LogError("修改道具数量失败," + id + "在道具表里不存在!!!");
            continue;
        }
        if (!std::isfinite(n) || std::fabs(n) < 0.000001f) {
            logError("修改道具数量失败,修改数量不合法,propId = {0},changeCount = {1}", id, n);
            continue;
        }
        LogUtil::LogFormat("修改道具数量,propId = {0},changeCount = {1}", id, n);
        if (id == "Gold") {
            ChangeGold(truncated(n), sourceType, isBroadcastMessage);
        } else if (id == "Energy") {
            Services().ChangeEnergy(truncated(n), sourceType, isBroadcastMessage);
        } else if (id == "InfiniteEnergy") {
            LogUtil::LogFormat("===>>> InfiniteEnergy ChangePropCount {0}={1} sourceType={2}", id, n,
                               sourceType);
            // Sent before the time is added, so a listener that reads the remaining time while
            // handling it still sees the old value.
            MessageDispatcher::SendMessage(this, "INFINITE_ENERGE_PAUSE", std::any(isBroadcastMessage));
            // The count is in hours: 0.5 adds 1800 seconds here and is recorded as 30 minutes
            // below.
            Services().AddInfiniteEnergyTime(std::int64_t(double(n) * 3600));
            if (sourceType != 0)
                Services().RecordGainProp(sourceType, id, double(n) * 60,
                                          Services().GetInfiniteEnergyLeftTime());
        } else if (id == "InfiniteDoubleBuff") {
            AddInfiniteDoubleBuffLeftTime(std::int64_t(double(n) * 3600));
            if (sourceType != 0)
                Services().RecordGainProp(sourceType, id, double(n) * 60, GetInfiniteDoubleBuffCountdown());
        } else if (id == "Prop_activity_hummer") {
            // The hammers live on the event record, not in PropData, so there must be a record of
            // this very type; a missing one and one of another type both give null.
            auto* sweeper = dynamic_cast<UserActivityInfo_GemSweeper*>(GetUserActivityInfo(kGemSweeperType));
            if (!sweeper) {
                // Only this entry is lost: the rest of the list is still granted and saved.
                LogUtil::LogError("修改道具数量失败,没有宝石活动数据!");
                continue;
            }
            sweeper->HummerCount = clampCount(double(sweeper->HummerCount) + double(truncated(n)));
        } else {
            auto [it, added] = userData_.PropData.Props.try_emplace(id);
            Prop& prop = it->second;
            if (added) {
                prop.Id = id;
                prop.IsFirstGet = true;
            }
            const bool infinite = item->IsInfiniteProp == 1;
            const bool unlocked = userData_.MaxUnlockLevelId() >= item->LevelLimit;
            std::int64_t remainder = 0;
            // Once the item is unlocked its time goes to the service and Count stays as it was.
            // While it is locked the time is banked in Count as seconds, so 0.5 hours adds 1800.
            if (infinite && unlocked) {
                Services().AddInfiniteItemTime(id, std::int64_t(double(n) * 3600));
                remainder = Services().GetInfiniteItemLeftTime(id) / 60;
            } else if (infinite) {
                prop.Count = clampCount(double(prop.Count) + double(n) * 3600);
                remainder = prop.Count;
            } else {
                prop.Count = clampCount(double(prop.Count) + double(n));
                remainder = prop.Count;
            }
            if (isBroadcastMessage) MessageDispatcher::SendMessage(this, "ITEM_COUNT_CHANGED", std::any(id));
            if (sourceType != 0) {
                const double amount = infinite ? double(n) * 60 : double(n);
                // The sign picks the record: a count of -2 becomes one consume record of amount 2,
                // and the two use counters rise by 1 per entry, not by 2.
                if (amount >= 0) {
                    Services().RecordGainProp(sourceType, id, amount, remainder);
                } else {
                    userData_.ConsumePropTime = activity::SaturatedAdd(userData_.ConsumePropTime, 1);
                    Services().RecordConsumeProp(sourceType, id, remainder, -amount);
                    userData_.RecordConsumePropTime =
                        activity::SaturatedAdd(userData_.RecordConsumePropTime, 1);
                    SetUserDataDirtyBase();
                }
            }
        }
    }
    // Reached even when every entry was skipped, and once per list, not once per award.
    SetUserDataDirtyBase();
    Services().RecordPropChanged(sourceType);
}

// ---- Profile ----

void UserDataManager::ChooseHead(const std::string& id) {
    if (id == userData_.Head.CurrentHead) return;
    userData_.Head.CurrentHead = id;
    SetUserDataDirtyBase();
    Services().OnUserInfoChanged();
}

bool UserDataManager::IsHeadUnlock(std::string_view headId) const {
    const ConfigHead* head = ConfigUtil::ConfigHeadData().Find(std::string(headId));
    return head && head->EventUnlock.empty() && userData_.MaxUnlockLevelId() >= head->LevelUnlock;
}

std::string UserDataManager::GetDefaultHead() {
    return globalText("InitHead");
}

// The default is looked up on each call and not written to the record, so CurrentHead stays empty
// until a head is chosen.
std::string UserDataManager::GetUserHead() const {
    return userData_.Head.CurrentHead.empty() ? GetDefaultHead() : userData_.Head.CurrentHead;
}

std::string UserDataManager::GetUserDefaultName() {
    return globalText("UserDefaultName");
}

std::string UserDataManager::GetUserNameOrDefaultName() const {
    return userData_.UserName && !userData_.UserName->empty() ? *userData_.UserName : GetUserDefaultName();
}

void UserDataManager::SetUserName(const std::string& name) {
    // The name is the player's own words: it stays out of the log.
    LogUtil::LogFormat("SetUserName, {0} units", name.size());
    userData_.UserName = name;
    // This flag stops DoNameCreateCheck from replacing a name set here, even if it equals the name
    // that check looks for.
    userData_.IsChangedUserName = true;
    SetUserDataDirtyBase();
    Services().OnUserInfoChanged();
}

// ---- Checks on an adopted record ----

void UserDataManager::CheckNotificationGoldGive() {
    LogUtil::LogFormat("CheckNotificationGoldGive!!!");
    if (!MemoryHelper::GetGiveNotificationAwardTag() || !Services().IsNotificationEnabled() ||
        userData_.IsOpendNotificationPermission)
        return;
    LogUtil::LogFormat("CheckNotificationGoldGive,firstOpenNotificationPermission!!!");
    // The flag is set before the gold goes in, so a reload or a second check cannot pay twice.
    userData_.IsOpendNotificationPermission = true;
    LogUtil::LogFormat("OpenNotificationPermission!!!");
    MemoryHelper::SetGiveNotificationAwardTag(false);
    const std::string text = globalText("PushAwardGold");
    std::int32_t gold = 0;
    // from_chars leaves gold at 0 when the text does not start with a number, and ChangeGold then
    // does nothing. Text such as 200 pays 200.
    std::from_chars(text.data(), text.data() + text.size(), gold);
    ChangeGold(gold, 34, true);
    SetUserDataDirtyBase();
}

void UserDataManager::AddRecordChecksAfterLoad() {
    // The step works on userData_ and ignores its argument, so the adopted record must already be
    // the live one when it runs. It holds this, so the manager has to outlive it.
    AddAfterLoadStep([this](UserData&) {
        CheckNotificationGoldGive();
        DoInfiniteDoubleBuffCheck();
        DoNameCreateCheck();
    });
}

void UserDataManager::DoNameCreateCheck() {
    // Only this exact name is replaced; an unset name compares unequal and is left alone.
    // IsChangedUserName stays false, since the player has not chosen anything yet.
    if (userData_.IsChangedUserName || userData_.UserName != std::optional<std::string>("Tina")) return;
    userData_.UserName = GetUserDefaultName();
    MemoryHelper::SetTeamNameCreatePopupState(true);
    SetUserDataDirtyBase();
}

}  // namespace m3
