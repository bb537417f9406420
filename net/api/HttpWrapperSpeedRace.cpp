// HttpWrapper: the speed race: the player joins a room, every counting win is one point towards
// the finish, and the first award places of the room take the awards.

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

#include <any>

namespace m3 {

namespace {

constexpr std::int32_t kSpeedRace = EventId(EActivityType::SpeedRace);
constexpr const char* kUpdateMessage = "UPDATE_SPEEDRACEACTIVITY_DATA";
constexpr const char* kAddRoomMessage = "SPEEDRACE_ADDROOM_STATE";

UserDataManager* player() {
    return UserDataManager::instance();
}

// Null without a user data manager or without a stored record, so callers test the result before
// reading it.
UserActivityInfo_SpeedRace* raceRecord() {
    UserDataManager* p = player();
    return p != nullptr ? p->GetSpeedRaceActivityData() : nullptr;
}

// Builds the player's record for the cycle of the given event. With a room, score and rank are
// taken from the player's own entry in it; without one they keep their default values.
std::unique_ptr<UserActivityInfo_SpeedRace> freshRecord(const Activity_SpeedCompetition& record) {
    auto fresh = std::make_unique<UserActivityInfo_SpeedRace>();
    fresh->cycling = record.cycling;
    if (record.room) {
        fresh->RoomData = room::ToStored(*record.room);
        fresh->Score = record.GetSelfScore();
        fresh->LastRank = record.GetSelfRank();
    }
    return fresh;
}

}  // namespace

// A held race is not dropped when its time is up: the end callback only sends the update message,
// and GetSpeedRaceActivityTimeState reports TimeOver from the record still held.
void HttpWrapper::SetSpeedRaceActivity(bool fromServer) {
    std::shared_ptr<Activity_SpeedCompetition> record = FindActivity<Activity_SpeedCompetition>(kSpeedRace);
    if (record) {
        const std::int64_t left =
            GetActivityTime(kSpeedRaceCountdown, GetActivityLeftTime(*record), fromServer);
        CheckSpeedRaceActivityCache(record);
        SetActivityTimer(kSpeedRaceCountdown, left, [this] { OnSpeedRaceActivityTimeEnd(); });
        return;
    }
    // Only a server list can end the race by leaving it out. A cached list, or a server list that
    // holds the event in invalid form, keeps the local data.
    if (fromServer && !ListHoldsInvalidEvent(kSpeedRace)) ClearSpeedRaceActivityLocalData();
    LogUtil::LogWarning("没有竞速活动!");
}

// Brings the stored player record in line with the new event record. Another cycle or another room
// replaces it, while the same room keeps it, so points already won locally are not lost.
void HttpWrapper::CheckSpeedRaceActivityCache(const std::shared_ptr<Activity_SpeedCompetition>& record) {
    // Compared before the assignment below, which overwrites the old cycle.
    if (SpeedRaceActivityInfo && SpeedRaceActivityInfo->cycling != record->cycling)
        ClearSpeedRaceActivityLocalData();
    SpeedRaceActivityInfo = record;
    UserDataManager* p = player();
    if (p == nullptr) return;
    UserActivityInfo_SpeedRace* info = p->GetSpeedRaceActivityData(record->cycling);
    if (info == nullptr) return;
    if (info->cycling != record->cycling) {
        // The manager takes over a new record here, so info must not be read after this call; the
        // return sees to that.
        p->SetSpeedRaceActivityData(freshRecord(*record));
        return;
    }
    if (!record->room) return;
    const SpeedRaceRoom stored = room::FromStored<SpeedRaceRoom>(&info->RoomData);
    if (stored.id == record->room->id) {
        // A stored score of 5 against 4 in the room means the last win is not in this list yet, so
        // the score is sent again. An equal or higher room score sends nothing.
        if (record->GetSelfScore() < info->Score && record->IsCanAddScore()) UpdateSpeedRaceData();
        return;
    }
    p->SetSpeedRaceActivityData(freshRecord(*record));
    MessageDispatcher::SendMessage(kUpdateMessage);
}

// Leaves the player's stored record alone; CheckSpeedRaceActivityCache replaces that one when the
// next cycle or room differs.
void HttpWrapper::ClearSpeedRaceActivityLocalData() {
    LogUtil::Log("清除本地缓存  ClearSpeedRaceActivityLocalData ");
    SpeedRaceActivityInfo.reset();
    SetActivityDirty();
    MemoryHelper::SetSpeedRaceActivityGetScore(0);
}

void HttpWrapper::OnSpeedRaceActivityTimeEnd() {
    MessageDispatcher::SendMessage(kUpdateMessage);
}

void HttpWrapper::SpeedRaceJoinRoom() {
    auto req = std::make_shared<Proto_SpeedRaceActivityReq>();
    req->action = "join";
    SendRoomReq<Proto_SpeedRaceActivityResp>(std::move(req),
                                             [](HttpWrapper& w, const Proto_SpeedRaceActivityResp& resp) {
                                                 w.OnReceiveSpeedRaceJoinRoomRespMsg(resp);
                                             });
}

// Sends the stored total and not the last gain, so a repeated request carries the same number.
// Without a held room the request has only its action.
void HttpWrapper::UpdateSpeedRaceData() {
    auto req = std::make_shared<Proto_SpeedRaceActivityReq>();
    req->action = "update";
    if (SpeedRaceActivityInfo && SpeedRaceActivityInfo->room) {
        req->cycling = SpeedRaceActivityInfo->cycling;
        const UserActivityInfo_SpeedRace* info = raceRecord();
        req->score = info != nullptr ? info->Score : 0;
        req->room_id = SpeedRaceActivityInfo->room->id;
    }
    SendRoomReq<Proto_SpeedRaceActivityResp>(std::move(req),
                                             [](HttpWrapper& w, const Proto_SpeedRaceActivityResp& resp) {
                                                 w.OnReceiveUpdateSpeedRaceDataRespMsg(resp);
                                             });
}

void HttpWrapper::OnReceiveSpeedRaceJoinRoomRespMsg(const Proto_SpeedRaceActivityResp& reply) {
    LogUtil::LogFormat("OnReceiveSpeedRaceJoinRoomRespMsg,status = {0}", reply.status);
    // Both statuses put the player in the room of the reply. Status 0 also sets the score to 0 and
    // announces the joining; status 1 keeps the score and sends only the update message.
    if (reply.status == 0 || reply.status == 1) {
        if (SpeedRaceActivityInfo) SpeedRaceActivityInfo->room = reply.room;
        if (UserDataManager* p = player()) {
            // A reply without a room stores a default-built one, so the rank and room data of an
            // earlier room do not stay behind.
            const SpeedRaceRoom joined = reply.room.value_or(SpeedRaceRoom());
            p->SetSpeedRaceLastRank(joined.GetSelfRank());
            p->SetSpeedRaceRoomData(room::ToStored(joined));
            if (reply.status == 0) p->SetSpeedRaceScore(0);
            p->SetSpeedRaceSpeedRaceIsClaimedRoomAward(false);
            p->SetSpeedRaceSpeedRaceIsShowPageOnRoomEnd(false);
        }
        MessageDispatcher::SendMessage(kUpdateMessage);
        if (reply.status == 0) MessageDispatcher::SendMessage(this, kAddRoomMessage, std::any(true));
        SetActivityDirty();
        return;
    }
    // Here the race is dropped and listeners are told that joining failed. Other statuses, or this
    // one with an empty action, change nothing.
    if (reply.status == 4 && !reply.action.empty()) {
        ClearSpeedRaceActivityLocalData();
        MessageDispatcher::SendMessage(kUpdateMessage);
        MessageDispatcher::SendMessage(this, kAddRoomMessage, std::any(false));
    }
}

void HttpWrapper::OnReceiveUpdateSpeedRaceDataRespMsg(const Proto_SpeedRaceActivityResp& reply) {
    LogUtil::LogFormat("OnReceiveUpdateSpeedRaceDataRespMsg,status = {0}", reply.status);
    if (reply.status == 0) {
        // Each accepted update schedules the reminder anew for weekday 6, at 13:00, or at 14:00
        // when TeamCollectionOpensOn(6) holds.
        const char* clock = TeamCollectionOpensOn(6) ? "14:00:00" : "13:00:00";
        ScheduleRoomReminder(10013, "push_021", WeekDayDelay(6, clock));
        if (SpeedRaceActivityInfo) {
            // Compared before the held room is overwritten. A different room id sets the stored
            // score to 0; a reply without a room counts as an empty id and so differs from a room
            // that has one. With no room held before, the score stays.
            const std::string replyId = reply.room ? reply.room->id : std::string();
            if (SpeedRaceActivityInfo->room && SpeedRaceActivityInfo->room->id != replyId)
                if (UserDataManager* p = player()) p->SetSpeedRaceScore(0);
            SpeedRaceActivityInfo->room = reply.room;
        }
        SetActivityDirty();
        MessageDispatcher::SendMessage(kUpdateMessage);
        return;
    }
    if (reply.status == 4 && !reply.action.empty()) ClearSpeedRaceActivityLocalData();
}

// None covers three cases: the switch is off, no race is held, or the player is below limit_level.
// Countdown therefore implies a held race, and SpeedRaceIsCanAddScore relies on that.
ESpeedRaceActivityTimeState HttpWrapper::GetSpeedRaceActivityTimeState() const {
    using S = ESpeedRaceActivityTimeState;
    if (!IsActivitySwitchOn(EActivityType::SpeedRace)) return S::None;
    S state = S::None;
    if (SpeedRaceActivityInfo && MaxUnlockLevel() >= SpeedRaceActivityInfo->limit_level)
        state = RoomCountdownLeft(kSpeedRaceCountdown) > 0 ? S::Countdown : S::TimeOver;
    LogUtil::LogFormat("GetSpeedRaceActivityTimeState: {0}", static_cast<std::int32_t>(state));
    return state;
}

bool HttpWrapper::SpeedRaceIsCanAddScore() const {
    if (GetSpeedRaceActivityTimeState() != ESpeedRaceActivityTimeState::Countdown) return false;
    if (!SpeedRaceActivityInfo->IsCanAddScore()) return false;
    const UserActivityInfo_SpeedRace* info = raceRecord();
    // With a max_score of 10, a player at 9 can still gain a point and a player at 10 cannot.
    return info != nullptr && info->Score < SpeedRaceActivityInfo->config.max_score;
}

void HttpWrapper::CheckSpeedRaceActivityWinBattle() {
    if (!SpeedRaceIsCanAddScore()) return;
    UserDataManager* p = player();
    if (p == nullptr) return;
    // -1 means that no test value is set. Any other value, 0 included, replaces the single point.
    const std::int32_t gain = _testSpeedRaceAddScore != -1 ? _testSpeedRaceAddScore : 1;
    // Added before the upload, because UpdateSpeedRaceData reads the stored score.
    p->AddSpeedRaceScore(gain);
    MemoryHelper::SetSpeedRaceActivityGetScore(gain);
    UpdateSpeedRaceData();
}

bool HttpWrapper::SpeedRaceIsCanClaimAward() const {
    const UserActivityInfo_SpeedRace* info = raceRecord();
    return info != nullptr && !info->IsMarkLeaveRoom && SpeedRaceActivityInfo &&
           SpeedRaceActivityInfo->IsCanClaimAward();
}

// The room in the race record is not enough: a player marked as having left has no room, even
// while the record still carries one.
bool HttpWrapper::SpeedRaceIsHaveRoom() const {
    const UserActivityInfo_SpeedRace* info = raceRecord();
    return SpeedRaceActivityInfo && SpeedRaceActivityInfo->room && info != nullptr && !info->IsMarkLeaveRoom;
}

// Works from the stored record alone, so it needs no held race. A null result means there is no
// room to name: no cycle from 1 up, a player who left, or an empty room id.
std::shared_ptr<SpeedRaceUserData> HttpWrapper::GetSpeedRaceListReqData() const {
    const UserActivityInfo_SpeedRace* info = raceRecord();
    if (info == nullptr || info->cycling < 1 || info->IsMarkLeaveRoom) return nullptr;
    const SpeedRaceRoom stored = room::FromStored<SpeedRaceRoom>(&info->RoomData);
    if (stored.id.empty()) return nullptr;
    auto entry = std::make_shared<SpeedRaceUserData>();
    entry->cycling = info->cycling;
    entry->room_id = stored.id;
    return entry;
}

}  // namespace m3
