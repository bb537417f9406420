// Event records of the ranking events: team collection, speed race, one-hour PK and endless mode.

#include "data/ActivityRecordOps.h"
#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"

#include <algorithm>

namespace m3 {

namespace {

using TeamCollection = UserActivityInfo_TeamCollection;
using SpeedRace = UserActivityInfo_SpeedRace;
using AnHourPK = UserActivityInfo_AnHourPK;
using EndlessMode = UserActivityInfo_EndlessMode;

}  // namespace

// ---- Team collection ----

TeamCollection* UserDataManager::GetTeamCollectionActivityData() const {
    // The method is const, yet its pointer allows writing to the live record. It may be null,
    // which the box-award methods below check. A direct write through it marks nothing for saving,
    // so follow it with SetUserDataDirtyBase as SetTeamCollectBoxAwardProgress does.
    return EventRecord<EActivityType::TeamCollection>();
}

// The overload with a cycle is not const, because it may have to put a new record in place. The
// lambda holds the starting values: for cycling 3 it writes cycling 3, the event id of this type,
// and the open-page flag off. It sets no other field, Score among them.
TeamCollection* UserDataManager::GetTeamCollectionActivityData(std::int32_t cycling) {
    return EventRecordOrNew<EActivityType::TeamCollection>([cycling](TeamCollection& r) {
        r.IsShowOpenPage = false;
        r.cycling = cycling;
        r.event_id = EventId(EActivityType::TeamCollection);
    });
}

TeamCollection* UserDataManager::GetTeamCollectionActivityDataIgnoreNull(std::int32_t cycling) const {
    return EventRecordOfCycle<EActivityType::TeamCollection>(cycling);
}

void UserDataManager::SetTeamCollectionActivityData(std::unique_ptr<TeamCollection> info) {
    SetEventRecord<EActivityType::TeamCollection>(std::move(info), "SetTeamCollectionActivityData");
}

// The setters here hand the helper the manager, the record and a pointer to the field, so each
// differs from its neighbours only in the field it names. When copying one, check that the getter
// names the same field.
void UserDataManager::SetTeamCollectionActivityScore(std::int32_t score) {
    activity::SetIfChanged(*this, GetTeamCollectionActivityData(), &TeamCollection::Score, score);
}

void UserDataManager::AddTeamCollectionActivityScore(std::int32_t score) {
    activity::Add(*this, GetTeamCollectionActivityData(), &TeamCollection::Score, score);
}

std::int32_t UserDataManager::GetTeamCollectionActivityScore() const {
    return activity::Get(GetTeamCollectionActivityData(), &TeamCollection::Score);
}

void UserDataManager::SetTeamCollectBoxAwardProgress(std::int32_t value) {
    TeamCollection* info = GetTeamCollectionActivityData();
    // A missing record and a value already in the list end the same way, with no change and no
    // save mark. With TeamAwards at 1, 3, a second 3 returns here, while 5 makes it 1, 3, 5;
    // values stay in the order they were added.
    if (!info || std::find(info->TeamAwards.begin(), info->TeamAwards.end(), value) != info->TeamAwards.end())
        return;
    info->TeamAwards.push_back(value);
    SetUserDataDirtyBase();
}

// Returns a copy, so changing the result does not claim anything; use
// SetTeamCollectBoxAwardProgress for that.
std::vector<std::int32_t> UserDataManager::GetTeamCollectBoxAwardProgress() const {
    return activity::Get(GetTeamCollectionActivityData(), &TeamCollection::TeamAwards);
}

bool UserDataManager::CheckTeamCollectBoxAwardProgressIsClaimed(std::int32_t value) const {
    const TeamCollection* info = GetTeamCollectionActivityData();
    return info &&
           std::find(info->TeamAwards.begin(), info->TeamAwards.end(), value) != info->TeamAwards.end();
}

void UserDataManager::SetTeamCollectTeamID(const std::string& teamId) {
    activity::SetIfChanged(*this, GetTeamCollectionActivityData(), &TeamCollection::TeamID, teamId);
}

std::string UserDataManager::GetTeamCollectTeamID() const {
    return activity::Get(GetTeamCollectionActivityData(), &TeamCollection::TeamID);
}

// The flag behind this name is IsClaimedPersonalAward; search for that field to find its other
// uses.
void UserDataManager::SetTeamCollectIsCliamedFinalAwards(bool claimed) {
    activity::SetIfChanged(*this, GetTeamCollectionActivityData(), &TeamCollection::IsClaimedPersonalAward,
                           claimed);
}

bool UserDataManager::GetTeamCollectIsCliamedFinalAwards() const {
    return activity::Get(GetTeamCollectionActivityData(), &TeamCollection::IsClaimedPersonalAward);
}

void UserDataManager::SetTeamCollectIsBlack(bool value) {
    activity::SetIfChanged(*this, GetTeamCollectionActivityData(), &TeamCollection::IsBlack, value);
}

bool UserDataManager::GetTeamCollectIsBlack() const {
    return activity::Get(GetTeamCollectionActivityData(), &TeamCollection::IsBlack);
}

void UserDataManager::SetTeamCollectIsCompleteOver(bool value) {
    activity::SetIfChanged(*this, GetTeamCollectionActivityData(), &TeamCollection::IsCompleteOver, value);
}

bool UserDataManager::GetTeamCollectIsCompleteOver() const {
    return activity::Get(GetTeamCollectionActivityData(), &TeamCollection::IsCompleteOver);
}

void UserDataManager::SetTeamCollectIsShowedTimeOverRedRot(bool value) {
    activity::SetIfChanged(*this, GetTeamCollectionActivityData(), &TeamCollection::IsShowedTimeOverRedRot,
                           value);
}

bool UserDataManager::GetTeamCollectIsShowedTimeOverRedRot() const {
    return activity::Get(GetTeamCollectionActivityData(), &TeamCollection::IsShowedTimeOverRedRot);
}

// LastTeamScore is a separate field from Score: neither this setter nor
// AddTeamCollectionActivityScore updates the other one.
void UserDataManager::SetTeamCollectionActivityLastTeamScore(std::int32_t score) {
    activity::SetIfChanged(*this, GetTeamCollectionActivityData(), &TeamCollection::LastTeamScore, score);
}

std::int32_t UserDataManager::GetTeamCollectionActivityLastTeamScore() const {
    return activity::Get(GetTeamCollectionActivityData(), &TeamCollection::LastTeamScore);
}

// ---- Speed race ----

SpeedRace* UserDataManager::GetSpeedRaceActivityData() const {
    return EventRecord<EActivityType::SpeedRace>();
}

SpeedRace* UserDataManager::GetSpeedRaceActivityData(std::int32_t cycling) {
    // The score is set to 0 along with the cycle and id, which the team collection's lambda leaves
    // out.
    return EventRecordOrNew<EActivityType::SpeedRace>([cycling](SpeedRace& r) {
        r.cycling = cycling;
        r.event_id = EventId(EActivityType::SpeedRace);
        r.Score = 0;
    });
}

void UserDataManager::SetSpeedRaceActivityData(std::unique_ptr<SpeedRace> info) {
    if (!info) {
        LogUtil::LogError("SetSpeedRaceActivityData: no record");
        return;
    }
    // The id is read into a local first, because the order in which arguments are evaluated is not
    // fixed and the move could empty info before info->event_id is read. The record is filed under
    // its own event_id, so that must be filled in before the call; the lambda above does so with
    // EventId.
    const std::int32_t type = info->event_id;
    SetUserActivityInfo(type, std::move(info));
}

void UserDataManager::SetSpeedRaceScore(std::int32_t score) {
    activity::SetIfChanged(*this, GetSpeedRaceActivityData(), &SpeedRace::Score, score);
}

void UserDataManager::AddSpeedRaceScore(std::int32_t score) {
    activity::Add(*this, GetSpeedRaceActivityData(), &SpeedRace::Score, score);
}

std::int32_t UserDataManager::GetSpeedRaceScore() const {
    return activity::Get(GetSpeedRaceActivityData(), &SpeedRace::Score);
}

void UserDataManager::SetSpeedRaceRoomData(const Json& room) {
    activity::SetIfChanged(*this, GetSpeedRaceActivityData(), &SpeedRace::RoomData, room);
}

// Points into the record instead of copying the JSON, and is null when there is no record. The
// pointer is tied to that record, so fetch it again after SetSpeedRaceActivityData has put another
// one in place rather than keeping it.
const Json* UserDataManager::GetSpeedRaceRoomData() const {
    const SpeedRace* info = GetSpeedRaceActivityData();
    return info ? &info->RoomData : nullptr;
}

void UserDataManager::SetSpeedRaceIsOpenedPage(bool value) {
    activity::SetIfChanged(*this, GetSpeedRaceActivityData(), &SpeedRace::IsOpenedPage, value);
}

bool UserDataManager::GetSpeedRaceIsOpenedPage() const {
    return activity::Get(GetSpeedRaceActivityData(), &SpeedRace::IsOpenedPage);
}

// Despite the name, this writes IsMarkLeaveRoom, the field that
// GetSpeedRaceSpeedRaceIsMarkLeaveRoom reads. Marking the room award as claimed and marking the
// room as left are thus one state, and setting false clears both.
void UserDataManager::SetSpeedRaceSpeedRaceIsClaimedRoomAward(bool value) {
    activity::SetIfChanged(*this, GetSpeedRaceActivityData(), &SpeedRace::IsMarkLeaveRoom, value);
}

bool UserDataManager::GetSpeedRaceSpeedRaceIsMarkLeaveRoom() const {
    return activity::Get(GetSpeedRaceActivityData(), &SpeedRace::IsMarkLeaveRoom);
}

void UserDataManager::SetSpeedRaceSpeedRaceIsShowPageOnRoomEnd(bool value) {
    activity::SetIfChanged(*this, GetSpeedRaceActivityData(), &SpeedRace::IsShowPageOnRoomEnd, value);
}

bool UserDataManager::GetSpeedRaceSpeedRaceIsShowPageOnRoomEnd() const {
    return activity::Get(GetSpeedRaceActivityData(), &SpeedRace::IsShowPageOnRoomEnd);
}

void UserDataManager::SetSpeedRaceLastRank(std::int32_t rank) {
    activity::SetIfChanged(*this, GetSpeedRaceActivityData(), &SpeedRace::LastRank, rank);
}

std::int32_t UserDataManager::GetSpeedRaceLastRank() const {
    return activity::Get(GetSpeedRaceActivityData(), &SpeedRace::LastRank);
}

// ---- One-hour PK ----

AnHourPK* UserDataManager::GetAnHourPKActivityData() const {
    // The call without an argument is the one the accessors below use, so a getter or setter does
    // not start a record for a new cycle.
    return EventRecord<EActivityType::AnHourPK>();
}

AnHourPK* UserDataManager::GetAnHourPKActivityData(std::int32_t cycling) {
    return EventRecordOrNew<EActivityType::AnHourPK>([cycling](AnHourPK& r) {
        r.Score = 0;
        r.cycling = cycling;
        r.event_id = EventId(EActivityType::AnHourPK);
    });
}

void UserDataManager::SetAnHourPKActivityData(std::unique_ptr<AnHourPK> info) {
    if (!info) {
        LogUtil::LogError("SetAnHourPKActivityData: no record");
        return;
    }
    const std::int32_t type = info->event_id;
    SetUserActivityInfo(type, std::move(info));
}

void UserDataManager::SetAnHourPKRank(std::int32_t rank) {
    activity::SetIfChanged(*this, GetAnHourPKActivityData(), &AnHourPK::Rank, rank);
}

std::int32_t UserDataManager::GetAnHourPKRank() const {
    return activity::Get(GetAnHourPKActivityData(), &AnHourPK::Rank);
}

// Room data goes through Set here and in endless mode, while the speed race passes it to
// SetIfChanged; keep that in mind before merging the three.
void UserDataManager::SetAnHourPKRoomData(const Json& room) {
    activity::Set(*this, GetAnHourPKActivityData(), &AnHourPK::RoomData, room);
}

const Json* UserDataManager::GetAnHourPKRoomData() const {
    const AnHourPK* info = GetAnHourPKActivityData();
    return info ? &info->RoomData : nullptr;
}

void UserDataManager::SetAnHourPKScore(std::int32_t score) {
    activity::SetIfChanged(*this, GetAnHourPKActivityData(), &AnHourPK::Score, score);
}

void UserDataManager::AddAnHourPKScore(std::int32_t score) {
    activity::Add(*this, GetAnHourPKActivityData(), &AnHourPK::Score, score);
}

std::int32_t UserDataManager::GetAnHourPKScore() const {
    return activity::Get(GetAnHourPKActivityData(), &AnHourPK::Score);
}

// Writes IsMarkLeaveRoom, so it and GetAnHourPKIsMarkLeaveRoom are a pair in spite of their names.
void UserDataManager::SetAnHourPKIsClaimedRoomAward(bool value) {
    activity::SetIfChanged(*this, GetAnHourPKActivityData(), &AnHourPK::IsMarkLeaveRoom, value);
}

bool UserDataManager::GetAnHourPKIsMarkLeaveRoom() const {
    return activity::Get(GetAnHourPKActivityData(), &AnHourPK::IsMarkLeaveRoom);
}

// This award has its own flag, IsCalimedEneryAward, spelled that way in the record, so it can be
// claimed apart from the room award.
void UserDataManager::SetAnHourPKIsClaimedEneryAward(bool value) {
    activity::SetIfChanged(*this, GetAnHourPKActivityData(), &AnHourPK::IsCalimedEneryAward, value);
}

bool UserDataManager::GetAnHourPKIsClaimedEneryAward() const {
    return activity::Get(GetAnHourPKActivityData(), &AnHourPK::IsCalimedEneryAward);
}

// ---- Endless mode ----

EndlessMode* UserDataManager::GetEndlessModeActivityData() const {
    return EventRecord<EActivityType::EndlessMode>();
}

EndlessMode* UserDataManager::GetEndlessModeActivityData(std::int32_t cycling) {
    // The lambda copies cycling in and starts Score at 0; it does not touch Rank or RoomData.
    return EventRecordOrNew<EActivityType::EndlessMode>([cycling](EndlessMode& r) {
        r.Score = 0;
        r.cycling = cycling;
        r.event_id = EventId(EActivityType::EndlessMode);
    });
}

// An empty pointer is logged and ignored, leaving the present record in place, so passing null is
// no way to remove a record.
void UserDataManager::SetEndlessModeActivityData(std::unique_ptr<EndlessMode> info) {
    if (!info) {
        LogUtil::LogError("SetEndlessModeActivityData: no record");
        return;
    }
    const std::int32_t type = info->event_id;
    SetUserActivityInfo(type, std::move(info));
}

void UserDataManager::SetEndlessModeRank(std::int32_t rank) {
    activity::SetIfChanged(*this, GetEndlessModeActivityData(), &EndlessMode::Rank, rank);
}

std::int32_t UserDataManager::GetEndlessModeRank() const {
    return activity::Get(GetEndlessModeActivityData(), &EndlessMode::Rank);
}

void UserDataManager::SetEndlessModeRoomData(const Json& room) {
    activity::Set(*this, GetEndlessModeActivityData(), &EndlessMode::RoomData, room);
}

// Null means no record, while an existing record gives a pointer even if its RoomData was never
// filled. Callers have to tell these apart before they read fields.
const Json* UserDataManager::GetEndlessModeRoomData() const {
    const EndlessMode* info = GetEndlessModeActivityData();
    return info ? &info->RoomData : nullptr;
}

void UserDataManager::SetEndlessModeScore(std::int32_t score) {
    activity::SetIfChanged(*this, GetEndlessModeActivityData(), &EndlessMode::Score, score);
}

// Takes a difference, where SetEndlessModeScore takes the new total, so passing a total here would
// count earlier points twice.
void UserDataManager::AddEndlessModeScore(std::int32_t score) {
    activity::Add(*this, GetEndlessModeActivityData(), &EndlessMode::Score, score);
}

std::int32_t UserDataManager::GetEndlessModeScore() const {
    return activity::Get(GetEndlessModeActivityData(), &EndlessMode::Score);
}

void UserDataManager::SetEndlessModeLv(std::int32_t lv) {
    activity::SetIfChanged(*this, GetEndlessModeActivityData(), &EndlessMode::Lv, lv);
}

void UserDataManager::AddEndlessModeLV(std::int32_t lv) {
    activity::Add(*this, GetEndlessModeActivityData(), &EndlessMode::Lv, lv);
}

std::int32_t UserDataManager::GetEndlessModeLv() const {
    return activity::Get(GetEndlessModeActivityData(), &EndlessMode::Lv);
}

// Sets the same field that the next getter reads, IsMarkLeaveRoom; these methods keep no separate
// flag for a claimed room award.
void UserDataManager::SetEndlessModeIsClaimedRoomAward(bool value) {
    activity::SetIfChanged(*this, GetEndlessModeActivityData(), &EndlessMode::IsMarkLeaveRoom, value);
}

bool UserDataManager::GetEndlessModeIsMarkLeaveRoom() const {
    return activity::Get(GetEndlessModeActivityData(), &EndlessMode::IsMarkLeaveRoom);
}

}  // namespace m3
