// The balloon-dog event record: its counters, the joined mark and the claim map of its reward
// stages. Claims only mark stages; the event page grants the rewards.

#include "data/ActivityRecordOps.h"
#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"
#include "core/storage/MemoryHelper.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace m3 {

namespace {

using BalloonDog = UserActivityInfo_BalloonDog;

// The claim map is mirrored into the stored settings under the record's cycle.
void mirrorClaims(const BalloonDog& info) {
    // Writes the whole map, not just the changed stage, as pairs in ascending stage order. Call it
    // after the map has been updated, or the stored copy will hold the old claims. The key is the
    // cycle the record has at that moment.
    MemoryHelper::SavetBalloonDogClaimAwardDic(
        info.cycling,
        std::vector<std::pair<std::int32_t, bool>>(info.ClaimAwardDic.begin(), info.ClaimAwardDic.end()));
}

}  // namespace

BalloonDog* UserDataManager::GetBalloonDogActivityData() const {
    return EventRecord<EActivityType::BalloonDog>();
}

// The cycle is left at the record's -1: the event's manager takes that as a fresh record.
BalloonDog* UserDataManager::GetBalloonDogActivityData(std::int32_t /*cycling*/) {
    // The empty lambda leaves a new record with its default fields, whereas the medal and battle
    // pass versions fill in cycle and event id.
    return EventRecordOrNew<EActivityType::BalloonDog>([](BalloonDog&) {});
}

// Ownership of the record passes in with the call. Pointers obtained earlier, including the map
// from GetBalloonDogActivityClaimAward, should be fetched again afterwards.
void UserDataManager::SetBalloonDogActivityData(std::unique_ptr<BalloonDog> info) {
    SetEventRecord<EActivityType::BalloonDog>(std::move(info), "SetBalloonDogActivityData");
}

void UserDataManager::SetBalloonDogActivtyProgress(std::int32_t progress) {
    // The member pointer selects the field, so the one-line setters differ only in that argument.
    // The record lookup can give null and is passed on unchecked, so the helper has to cope with
    // it.
    activity::Set(*this, GetBalloonDogActivityData(), &BalloonDog::Progress, progress);
}

void UserDataManager::AddBalloonDogActivtyProgress(std::int32_t progress) {
    // The argument is a difference, not a new total: with Progress at 10, passing 5 here leads to
    // 15, while the setter above would store 5.
    activity::Add(*this, GetBalloonDogActivityData(), &BalloonDog::Progress, progress);
}

std::int32_t UserDataManager::GetBalloonDogActivtyProgress() const {
    return activity::Get(GetBalloonDogActivityData(), &BalloonDog::Progress);
}

void UserDataManager::SetBalloonDogActivtyLastOpenProgress(std::int32_t progress) {
    // Kept apart from Progress: adding progress does not move this value, so the caller must set
    // it when the two should match again.
    activity::Set(*this, GetBalloonDogActivityData(), &BalloonDog::LastOpenProgerss, progress);
}

std::int32_t UserDataManager::GetBalloonDogActivtyLastOpenProgress() const {
    return activity::Get(GetBalloonDogActivityData(), &BalloonDog::LastOpenProgerss);
}

void UserDataManager::SetBalloonDogActivtyLastOpenBalloonCount(std::int32_t count) {
    activity::Set(*this, GetBalloonDogActivityData(), &BalloonDog::LastBalloonCout, count);
}

std::int32_t UserDataManager::GetBalloonDogActivtyLastOpenBalloonCount() const {
    return activity::Get(GetBalloonDogActivityData(), &BalloonDog::LastBalloonCout);
}

void UserDataManager::SetBalloonDogActivtyBalloonCount(std::int32_t count) {
    activity::Set(*this, GetBalloonDogActivityData(), &BalloonDog::BalloonCount, count);
}

void UserDataManager::AddBalloonDogActivtyBalloonCount(std::int32_t count) {
    activity::Add(*this, GetBalloonDogActivityData(), &BalloonDog::BalloonCount, count);
}

std::int32_t UserDataManager::GetBalloonDogActivtyBalloonCount() const {
    return activity::Get(GetBalloonDogActivityData(), &BalloonDog::BalloonCount);
}

void UserDataManager::SetBalloonDogActivityRank(std::int32_t rank) {
    activity::Set(*this, GetBalloonDogActivityData(), &BalloonDog::Rank, rank);
}

std::int32_t UserDataManager::GetBalloonDogActivityRank() const {
    return activity::Get(GetBalloonDogActivityData(), &BalloonDog::Rank);
}

void UserDataManager::SetBalloonDogActivityStage(std::int32_t stage) {
    activity::Set(*this, GetBalloonDogActivityData(), &BalloonDog::Stage, stage);
}

std::int32_t UserDataManager::GetBalloonDogActivityStage() const {
    // Stage getters pass an explicit 1, which the counter getters leave out.
    // GetBalloonDogActivityLastOpenStage does the same, so keep the two alike if either changes.
    return activity::Get(GetBalloonDogActivityData(), &BalloonDog::Stage, 1);
}

void UserDataManager::SetBalloonDogActivityLastOpenStage(std::int32_t stage) {
    activity::Set(*this, GetBalloonDogActivityData(), &BalloonDog::LastOpenStage, stage);
}

std::int32_t UserDataManager::GetBalloonDogActivityLastOpenStage() const {
    return activity::Get(GetBalloonDogActivityData(), &BalloonDog::LastOpenStage, 1);
}

void UserDataManager::SetBalloonDogActivityLevelChangeFlag(std::int32_t flag) {
    activity::Set(*this, GetBalloonDogActivityData(), &BalloonDog::LevelChangeFlag, flag);
}

std::int32_t UserDataManager::GetBalloonDogActivityLevelChangeFlag() const {
    return activity::Get(GetBalloonDogActivityData(), &BalloonDog::LevelChangeFlag);
}

void UserDataManager::SetBalloonDogActivityIsOpenPage(bool value) {
    activity::Set(*this, GetBalloonDogActivityData(), &BalloonDog::IsOpenPage, value);
}

bool UserDataManager::GetBalloonDogActivityIsOpenPage() const {
    return activity::Get(GetBalloonDogActivityData(), &BalloonDog::IsOpenPage);
}

void UserDataManager::SetBalloonDogActivityIsViewRewards(bool value) {
    activity::Set(*this, GetBalloonDogActivityData(), &BalloonDog::IsViewRewards, value);
}

bool UserDataManager::GetBalloonDogActivityIsViewRewards() const {
    return activity::Get(GetBalloonDogActivityData(), &BalloonDog::IsViewRewards);
}

void UserDataManager::SetBalloonDogActivityIsJoined(bool isJoin) {
    BalloonDog* info = GetBalloonDogActivityData();
    if (!info) return;
    // Must run before the assignment below, since it compares with the old flag. Joining twice
    // records once, but setting the flag to false and then true again records a second time.
    if (isJoin && !info->IsJoined) ActivityHooks().RecordSundry(kBalloonDogJoinReason, {info->Rank});
    info->IsJoined = isJoin;
    SetUserDataDirtyBase();
}

bool UserDataManager::GetBalloonDogActivityIsJoined() const {
    return activity::Get(GetBalloonDogActivityData(), &BalloonDog::IsJoined);
}

void UserDataManager::SetBalloonDogActivityClaimAward(std::int32_t stage, bool isClaim) {
    BalloonDog* info = GetBalloonDogActivityData();
    if (!info) return;
    // Uses find because operator[] would insert an unknown stage. The set of stages is fixed by
    // whoever filled the map; a stage outside it is logged and nothing is changed, mirrored or
    // recorded.
    auto it = info->ClaimAwardDic.find(stage);
    if (it == info->ClaimAwardDic.end()) {
        LogUtil::LogError("当前档次的气球狗活动不存在这个阶段 " + std::to_string(stage));
        return;
    }
    it->second = isClaim;
    SetUserDataDirtyBase();
    // Comes after the map write so that the stored copy includes this claim.
    mirrorClaims(*info);
    ActivityHooks().RecordSundry(kBalloonDogClaimReason, {info->Rank, stage});
}

void UserDataManager::SetBalloonDogActivityClaimAllAward() {
    BalloonDog* info = GetBalloonDogActivityData();
    if (!info) return;
    std::map<std::int32_t, bool>& claims = info->ClaimAwardDic;
    // The reward list and the claim map come from the same configuration; should their lengths
    // differ, only the entries both have are recorded.
    if (std::optional<std::vector<std::int32_t>> levels =
            ActivityHooks().BalloonDogRewardLevels(info->Rank)) {
        const std::size_t n = std::min(claims.size(), levels->size());
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t level = (*levels)[i];
            const auto it = claims.find(level);
            // With Stage 3, levels 1 to 4 and only stage 1 already claimed, levels 2 and 3 are
            // recorded: 1 is claimed and 4 is not yet reached. The lookup also guards against a
            // level that has no entry in the map.
            if (info->Stage >= level && it != claims.end() && !it->second)
                ActivityHooks().RecordSundry(kBalloonDogClaimReason, {info->Rank, level});
        }
    }
    // Walks the map itself, so every reached stage is marked even if the level list is shorter.
    // The binding is a reference, so the assignment changes the record. Stages above Stage stay
    // unclaimed.
    for (auto& [stage, claimed] : claims)
        if (!claimed && stage <= info->Stage) claimed = true;
    SetUserDataDirtyBase();
    // One write covers all the stages marked above, and it happens even if none of them changed.
    mirrorClaims(*info);
}

const std::map<std::int32_t, bool>* UserDataManager::GetBalloonDogActivityClaimAward() const {
    const BalloonDog* info = GetBalloonDogActivityData();
    // Null means there is no record, while an empty map means a record without stages. The pointer
    // leads into the live record, so later claims show through it and it must not outlive that
    // record.
    return info ? &info->ClaimAwardDic : nullptr;
}

}  // namespace m3
