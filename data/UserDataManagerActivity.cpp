// Event-record accessors of UserDataManager: find, create and change one event's record; every
// change marks the archive.

#include "data/ActivityRecordOps.h"
#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"

#include <algorithm>
#include <limits>

namespace m3 {
namespace {

using activity::SaturatedAdd;

}  // namespace

// ---- Medal ----

UserActivityInfo_Medal* UserDataManager::GetMedalActivityData() const {
    // Gives null when there is no medal record, and the accessors below test for that. The pointer
    // is mutable even though the method is const, so code that writes through it must also call
    // SetUserDataDirtyBase, as the setters here do.
    return EventRecord<EActivityType::Medal>();
}

// Unlike the overload without an argument, this one can create the record. The lambda fills in the
// cycle and the event id, which is why the cycle has to be passed in.
UserActivityInfo_Medal* UserDataManager::GetMedalActivityData(std::int32_t cycling) {
    return EventRecordOrNew<EActivityType::Medal>([cycling](UserActivityInfo_Medal& r) {
        r.cycling = cycling;
        r.event_id = EventId(EActivityType::Medal);
    });
}

// Looks the record up by cycle and never creates one, so callers must be ready for null.
UserActivityInfo_Medal* UserDataManager::GetMedalActivityDataIgnoreNull(std::int32_t cycling) const {
    return EventRecordOfCycle<EActivityType::Medal>(cycling);
}

// Takes ownership: after the call the caller's unique_ptr is empty, and the record should be
// reached through GetMedalActivityData.
void UserDataManager::SetMedalActivityData(std::unique_ptr<UserActivityInfo_Medal> info) {
    SetEventRecord<EActivityType::Medal>(std::move(info), "SetMedalActivityData");
}

void UserDataManager::SetMedalRank(std::int32_t rank) {
    UserActivityInfo_Medal* info = GetMedalActivityData();
    // Writing an equal value returns early, so repeated calls with the same rank do not mark the
    // archive again.
    if (!info || info->Rank == rank) return;
    info->Rank = rank;
    SetUserDataDirtyBase();
}

std::int32_t UserDataManager::GetMedalRank() const {
    const UserActivityInfo_Medal* info = GetMedalActivityData();
    // A result of 0 can mean either no record or a stored rank of 0; callers that need to tell
    // them apart must fetch the record itself.
    return info ? info->Rank : 0;
}

void UserDataManager::SetMedalCount(std::int32_t count) {
    UserActivityInfo_Medal* info = GetMedalActivityData();
    if (!info || info->MedalCount == count) return;
    info->MedalCount = count;
    SetUserDataDirtyBase();
}

void UserDataManager::AddMedalCount(std::int32_t count) {
    UserActivityInfo_Medal* info = GetMedalActivityData();
    if (!info) return;
    // Plain signed addition is undefined on overflow in C++, so the sum goes through SaturatedAdd.
    info->MedalCount = SaturatedAdd(info->MedalCount, count);
    SetUserDataDirtyBase();
}

std::int32_t UserDataManager::GetMedalCount() const {
    const UserActivityInfo_Medal* info = GetMedalActivityData();
    return info ? info->MedalCount : 0;
}

void UserDataManager::ClaimMedalEnergyAward() {
    UserActivityInfo_Medal* info = GetMedalActivityData();
    // The claim goes one way: a second call changes nothing, and no medal accessor here sets the
    // flag back to false. A record installed through SetMedalActivityData brings its own flag.
    if (!info || info->IsClaimEnergyAward) return;
    info->IsClaimEnergyAward = true;
    SetUserDataDirtyBase();
}

bool UserDataManager::IsClaimedMedalEnergyAward() const {
    const UserActivityInfo_Medal* info = GetMedalActivityData();
    return info && info->IsClaimEnergyAward;
}

void UserDataManager::ClaimMedalFinalAward() {
    UserActivityInfo_Medal* info = GetMedalActivityData();
    if (!info || info->IsClaimedFinalAward) return;
    info->IsClaimedFinalAward = true;
    SetUserDataDirtyBase();
}

bool UserDataManager::IsClaimedMedalFinalAward() const {
    const UserActivityInfo_Medal* info = GetMedalActivityData();
    return info && info->IsClaimedFinalAward;
}

void UserDataManager::SetMedalRoomId(const std::string& roomId) {
    UserActivityInfo_Medal* info = GetMedalActivityData();
    if (!info || info->RoomId == roomId) return;
    info->RoomId = roomId;
    SetUserDataDirtyBase();
}

// ---- Battle pass ----

UserActivityInfo_BattlePass* UserDataManager::GetBattlePassActivityData() const {
    return EventRecord<EActivityType::BattlePass>();
}

UserActivityInfo_BattlePass* UserDataManager::GetBattlePassActivityData(std::int32_t cycling) {
    return EventRecordOrNew<EActivityType::BattlePass>([cycling](UserActivityInfo_BattlePass& r) {
        r.cycling = cycling;
        r.event_id = EventId(EActivityType::BattlePass);
    });
}

UserActivityInfo_BattlePass* UserDataManager::GetBattlePassActivityDataIgnoreNull(
    std::int32_t cycling) const {
    return EventRecordOfCycle<EActivityType::BattlePass>(cycling);
}

void UserDataManager::SetBattlePassActivityData(std::unique_ptr<UserActivityInfo_BattlePass> info) {
    SetEventRecord<EActivityType::BattlePass>(std::move(info), "SetBattlePassActivityData");
}

void UserDataManager::ClaimBattlePassFinalAward() {
    UserActivityInfo_BattlePass* info = GetBattlePassActivityData();
    if (!info || info->IsClaimedFinalAward) return;
    // Only the claim flag changes here; is_pass keeps its value until the next
    // SetBattlePassActivityPassState call, which reads this flag and then refuses to keep the
    // pass.
    info->IsClaimedFinalAward = true;
    SetUserDataDirtyBase();
}

bool UserDataManager::GetClaimBattlePassFinalAwardState() const {
    const UserActivityInfo_BattlePass* info = GetBattlePassActivityData();
    return info && info->IsClaimedFinalAward;
}

void UserDataManager::SetShowBattlePassBuyAwardAni(bool show) {
    // Logged ahead of the null and equality checks, so a request that changes nothing still shows
    // up in the log.
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("SetShowBattlePassBuyAwardAni {0}", show ? "True" : "False");
    UserActivityInfo_BattlePass* info = GetBattlePassActivityData();
    if (!info || info->IsShowBattlePassBuyAwardAni == show) return;
    info->IsShowBattlePassBuyAwardAni = show;
    SetUserDataDirtyBase();
}

bool UserDataManager::IsCanShowBattlePassBuyAwardAni() const {
    const UserActivityInfo_BattlePass* info = GetBattlePassActivityData();
    return info && info->IsShowBattlePassBuyAwardAni;
}

void UserDataManager::AddBattlePassActivityCount(std::int32_t count) {
    UserActivityInfo_BattlePass* info = GetBattlePassActivityData();
    if (!info || count == 0) return;
    // Only CurCount moves, which opens a gap to LastCount. After a set to 10 and an add of 5,
    // CurCount is 15 and LastCount is 10, until BattlePassActivityCountClaimed brings LastCount up
    // to 15.
    info->CurCount = SaturatedAdd(info->CurCount, count);
    SetUserDataDirtyBase();
}

void UserDataManager::SetBattlePassActivityCount(std::int32_t count) {
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("SetBattlePassActivityCount {0}", count);
    UserActivityInfo_BattlePass* info = GetBattlePassActivityData();
    if (!info) return;
    // Both counters get the same value, so an absolute set leaves no gap between them, whatever
    // was pending before.
    info->LastCount = info->CurCount = count;
    SetUserDataDirtyBase();
}

void UserDataManager::BattlePassActivityCountClaimed() {
    UserActivityInfo_BattlePass* info = GetBattlePassActivityData();
    if (!info) return;
    if (info->LastCount != info->CurCount) info->LastCount = info->CurCount;
    SetUserDataDirtyBase();
}

std::int32_t UserDataManager::GetBattlePassActivityCurCount(std::int32_t cycling) const {
    // Reads through the cycle lookup rather than the plain getter used by the other battle pass
    // accessors, and yields 0 when that lookup finds nothing.
    const UserActivityInfo_BattlePass* info = GetBattlePassActivityDataIgnoreNull(cycling);
    return info ? info->CurCount : 0;
}

void UserDataManager::SetBattlePassActivityPassState(bool isPass) {
    UserActivityInfo_BattlePass* info = GetBattlePassActivityData();
    if (info) {
        // The old value has to be read before the write below, because the energy calls depend on
        // the change and not on the new value alone.
        const bool old = info->is_pass;
        // Once the final award is claimed the pass no longer counts as held.
        const bool now = isPass && !info->IsClaimedFinalAward;
        // Stored before the energy calls, so a read of the pass state made during them sees the
        // new value.
        info->is_pass = now;
        // Gaining the pass updates the maximum and then fills energy; losing it only updates the
        // maximum. With is_pass true and the final award claimed, a call with true gives now =
        // false, so the maximum is updated without a fill. Repeating an unchanged state does
        // neither, which prevents a second fill.
        if (now != old) {
            SetEnergyRecoverMax();
            if (now) FillEnergy(kBattlePassFillReason, true);
        }
    } else {
        // With no record, one is created even for isPass false. No cycle is known here, so it is
        // set to 0. A new record counts as a change from not held, hence the energy calls only
        // when isPass is true.
        auto fresh = std::make_unique<UserActivityInfo_BattlePass>();
        fresh->is_pass = isPass;
        fresh->event_id = EventId(EActivityType::BattlePass);
        fresh->cycling = 0;
        // Ownership moves away here, so fresh is null afterwards and the code below tests isPass
        // instead of the record.
        SetUserActivityInfo(EventId(EActivityType::BattlePass), std::move(fresh));
        if (isPass) {
            SetEnergyRecoverMax();
            FillEnergy(kBattlePassFillReason, true);
        }
    }
    SetUserDataDirtyBase();
}

bool UserDataManager::GetBattlePassActivityPassState() const {
    const UserActivityInfo_BattlePass* info = GetBattlePassActivityData();
    return info && info->is_pass;
}

bool UserDataManager::ClaimBattlePassProgressAward(std::int32_t level, bool isFree) {
    UserActivityInfo_BattlePass* info = GetBattlePassActivityData();
    bool result = false;
    std::string error;
    if (!info) {
        error = "没有通行证活动数据";
    } else {
        // Free and pass rewards are tracked in separate lists, so level 3 can be claimed once in
        // each. This must stay a reference: a copy would lose the push_back below.
        std::vector<std::int32_t>& list = isFree ? info->ClaimedFreeAward : info->ClaimedBattlePassAward;
        // Each level may appear once per list; a repeated claim returns false and leaves the list
        // as it was.
        if (std::find(list.begin(), list.end(), level) != list.end()) {
            error = "已经领取过这个奖励";
        } else {
            list.push_back(level);
            result = true;
        }
    }
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("ClaimBattlePassProgressAward level = {0} result = {1} errStr = {2}", level,
                           result ? "True" : "False", error);
    return result;
}

void UserDataManager::JoinBattlePassActivity() {
    // This flag lives in userData_ and not in the event record, so joining works without a record
    // and replacing the record does not reset it.
    if (userData_.IsJoinedBattlePassActivity) return;
    userData_.IsJoinedBattlePassActivity = true;
    SetUserDataDirtyBase();
}

}  // namespace m3
