// HttpWrapper: the one-hour PK: the player joins a room, counting wins add the points collected
// on the board until the room's or the event's end, whichever comes first, and the room's first
// place claims the award. Joining grants an hour of unlimited lives once per cycle.

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

#include <any>

namespace m3 {

namespace {

constexpr std::int32_t kAnHourPK = EventId(EActivityType::AnHourPK);
constexpr std::int32_t kJoinAwardSource = 48;
constexpr const char* kUpdateMessage = "UPDATE_ANHOURPK_ACTIVITY_DATA";
constexpr const char* kAddRoomMessage = "ANHOURPK_ADDROOM_STATE";

UserDataManager* player() {
    return UserDataManager::instance();
}

UserActivityInfo_AnHourPK* pkRecord() {
    UserDataManager* p = player();
    return p != nullptr ? p->GetAnHourPKActivityData() : nullptr;
}

// Gives an empty room instead of failing when there is no record, so callers test the room's id or
// member list and not a pointer.
AnHourPKRoom storedRoom(const UserActivityInfo_AnHourPK* info) {
    return info != nullptr ? room::FromStored<AnHourPKRoom>(&info->RoomData) : AnHourPKRoom();
}

// Builds a record for one cycle. Score and rank come from the player's own entry in the given
// room; without a room they keep their defaults, as do the leave and claim flags in either case.
std::unique_ptr<UserActivityInfo_AnHourPK> freshRecord(std::int32_t cycling,
                                                       const std::optional<AnHourPKRoom>& r) {
    auto fresh = std::make_unique<UserActivityInfo_AnHourPK>();
    fresh->cycling = cycling;
    if (r) {
        fresh->RoomData = room::ToStored(*r);
        fresh->Score = r->GetSelfScore();
        fresh->Rank = r->GetSelfRank();
    }
    return fresh;
}

}  // namespace

// The cache check must come before the left time is computed: it may replace the player's stored
// record, and the left time reads the room's end from that record.
void HttpWrapper::SetAnHourPKActivity(bool fromServer) {
    std::shared_ptr<Activity_AnHourPK> record = FindActivity<Activity_AnHourPK>(kAnHourPK);
    if (record) {
        CheckAnHourPKActivityCache(record);
        const std::int64_t left =
            GetActivityTime(kAnHourPKCountdown, GetAnHourPKActivityLeftTime(*record), fromServer);
        SetActivityTimer(kAnHourPKCountdown, left, [this] { OnAnHourPKActivityTimeEnd(); });
        return;
    }
    // Only a server list that really lacks the event clears the local data. A local refresh, or a
    // list whose entry for the event was invalid, leaves the player's room and score in place.
    if (fromServer && !ListHoldsInvalidEvent(kAnHourPK)) ClearAnHourPKActivityLocalData();
    LogUtil::LogWarning("没有一小时PK活动!");
}

// Brings the player's stored record in line with the server's: a new cycle or another room starts
// a new record, while the same room keeps the local score and sends it again if the server is
// behind.
void HttpWrapper::CheckAnHourPKActivityCache(const std::shared_ptr<Activity_AnHourPK>& record) {
    if (AnHourPKActivityInfo && AnHourPKActivityInfo->cycling != record->cycling)
        ClearAnHourPKActivityLocalData();
    AnHourPKActivityInfo = record;
    UserDataManager* p = player();
    if (p == nullptr) return;
    UserActivityInfo_AnHourPK* info = p->GetAnHourPKActivityData(record->cycling);
    if (info == nullptr) return;
    // The stored record belongs to another cycle, say 3 when the server now runs 4. Its score,
    // rank and claim flags must not carry over, so the record is replaced whole.
    if (info->cycling != record->cycling) {
        IsClaimedAward = false;
        p->SetAnHourPKActivityData(freshRecord(record->cycling, record->room));
        return;
    }
    // Without a room from the server there is nothing to compare, and the stored room stays as it
    // is.
    if (!record->room) return;
    // With 12 points stored and 9 known to the server, the update is sent again, provided the
    // player has not left the room and scores still count. A server score equal or higher sends
    // nothing and does not change the stored one.
    if (storedRoom(info).id == record->room->id) {
        if (!info->IsMarkLeaveRoom && record->room->GetSelfScore() < info->Score &&
            AnHourPKIsCanUpdateSocre())
            UpdateAnHourPKData();
        IsClaimedAward = p->GetAnHourPKIsMarkLeaveRoom();
    } else {
        // The ids differ, so the record is rebuilt from the server's room; points stored for the
        // former room are dropped.
        ResetAnHourPKData();
    }
    MessageDispatcher::SendMessage(kUpdateMessage);
}

// Drops the activity and writes a record with cycle 0. The next event with another cycle number
// then starts a new record in CheckAnHourPKActivityCache, and GetAnHourPKListReqData reports
// nothing meanwhile.
void HttpWrapper::ClearAnHourPKActivityLocalData() {
    LogUtil::Log("清除本地缓存  ClearAnHourPKActivityLocalData ");
    AnHourPKActivityInfo.reset();
    SetActivityDirty();
    IsClaimedAward = false;
    IsClickedAnHourPKRedPoint = false;
    MemoryHelper::SetAnHourPKActivityScore(0);
    if (UserDataManager* p = player()) p->SetAnHourPKActivityData(freshRecord(0, std::nullopt));
}

// Works in seconds, while the room's end is stored in milliseconds. With now = 1000, end_ts = 5000
// and a room end of 4600000, the event has 4000 left and the room 4600 - 1000 = 3600, so 3600 is
// returned. A past end gives 0.
std::int64_t HttpWrapper::GetAnHourPKActivityLeftTime(const Activity_AnHourPK& record) const {
    const std::int64_t now = GetCurrentTime();
    std::int64_t left = record.end_ts - now;
    if (left > 0 && AnHourPKIsHaveRoom()) {
        // A room without an end time (0 or absent) ends with the event, never at once.
        const std::int64_t roomEndMs = storedRoom(pkRecord()).end_time;
        if (roomEndMs > 0) left = std::min(left, roomEndMs / 1000 - now);
    }
    return std::max<std::int64_t>(0, left);
}

// Run after a join, because the room may end before the event and the running countdown was set
// without it.
void HttpWrapper::ResetAnHourPKLeftTime() {
    if (!AnHourPKActivityInfo) return;
    SetActivityTimer(kAnHourPKCountdown, GetAnHourPKActivityLeftTime(*AnHourPKActivityInfo),
                     [this] { OnAnHourPKActivityTimeEnd(); });
}

// No state is stored at the end of the countdown. GetAnHourPKActivityTimeState works it out anew
// on each call, so telling the listeners is enough.
void HttpWrapper::OnAnHourPKActivityTimeEnd() {
    MessageDispatcher::SendMessage(kUpdateMessage);
}

// A room counts by its members, not by its id: a stored room with an empty member list is treated
// as none.
bool HttpWrapper::AnHourPKIsHaveRoom() const {
    return !storedRoom(pkRecord()).member_list.empty();
}

bool HttpWrapper::AnHourPKIsCanUpdateSocre() const {
    // In a level, the level hooks' count says whether it is the highest unlocked one (an
    // endless-mode level counts as that); outside, the highest unlocked level is the one asked.
    const bool levelCounts = !inLevel_ || playingLevelCounts_;
    return levelCounts && GetAnHourPKActivityTimeState() == EAnHourPKActivityTimeState::Countdown &&
           AnHourPKIsHaveRoom();
}

void HttpWrapper::AnHourPKJoinRoom() {
    auto req = std::make_shared<Proto_AnHourPKActivityReq>();
    req->action = "join";
    SendRoomReq<Proto_AnHourPKActivityResp>(
        std::move(req),
        [](HttpWrapper& w, const Proto_AnHourPKActivityResp& r) { w.OnReceiveAnHourPKJoinRoomRespMsg(r); });
}

// Sends the whole stored score and not the last gain, so a later update also carries the points of
// one that failed. CheckAnHourPKActivityCache relies on this to catch up.
void HttpWrapper::UpdateAnHourPKData() {
    if (!AnHourPKActivityInfo || !AnHourPKActivityInfo->room) return;
    auto req = std::make_shared<Proto_AnHourPKActivityReq>();
    req->action = "update";
    const UserActivityInfo_AnHourPK* info = pkRecord();
    req->score = info != nullptr ? info->Score : 0;
    req->room_id = AnHourPKActivityInfo->room->id;
    SendRoomReq<Proto_AnHourPKActivityResp>(
        std::move(req),
        [](HttpWrapper& w, const Proto_AnHourPKActivityResp& r) { w.OnReceiveUpdateAnHourPKDataRespMsg(r); });
}

void HttpWrapper::ResetAnHourPKData() {
    UserDataManager* p = player();
    if (p == nullptr || !AnHourPKActivityInfo) return;
    p->SetAnHourPKActivityData(freshRecord(AnHourPKActivityInfo->cycling, AnHourPKActivityInfo->room));
}

// Status 0 and 1 both store the room and its rank. Only 0 also sets the score to zero, announces
// the join and plans the reminder; with 1 the points already collected stay.
void HttpWrapper::OnReceiveAnHourPKJoinRoomRespMsg(const Proto_AnHourPKActivityResp& reply) {
    LogUtil::LogFormat("OnReceiveAnHourPKJoinRoomRespMsg,status = {0}", reply.status);
    if (reply.status == 0 || reply.status == 1) {
        // An answer without a room stores an empty one in the player's record, while the activity
        // itself then holds no room.
        const AnHourPKRoom joined = reply.room.value_or(AnHourPKRoom());
        if (AnHourPKActivityInfo) AnHourPKActivityInfo->room = reply.room;
        if (UserDataManager* p = player()) {
            p->SetAnHourPKRank(joined.GetSelfRank());
            p->SetAnHourPKRoomData(room::ToStored(joined));
            if (reply.status == 0) p->SetAnHourPKScore(0);
            p->SetAnHourPKIsClaimedRoomAward(false);
        }
        MessageDispatcher::SendMessage(kUpdateMessage);
        if (reply.status == 0) MessageDispatcher::SendMessage(this, kAddRoomMessage, std::any(true));
        SetActivityDirty();
        if (reply.status == 0 && AnHourPKActivityInfo) {
            const std::int64_t now = GetCurrentTime();
            std::int64_t delay = AnHourPKActivityInfo->end_ts - now;
            if (delay > 0) {
                // The reminder follows whichever ends first: 4000 seconds to the event's end and
                // 3600 to the room's give 3600. A room without an end time leaves the event's end
                // in force.
                if (joined.end_time > 0) delay = std::min(delay, joined.end_time / 1000 - now);
                ScheduleRoomReminder(10011, "push_015", delay);
            }
        }
    } else if (reply.status == 4 && !reply.action.empty()) {
        // Clearing also resets AnHourPKActivityInfo, so the countdown restart at the end of this
        // method is passed over.
        ClearAnHourPKActivityLocalData();
        MessageDispatcher::SendMessage(kUpdateMessage);
        MessageDispatcher::SendMessage(this, kAddRoomMessage, std::any(false));
    }
    if (AnHourPKActivityInfo && AnHourPKActivityInfo->room) ResetAnHourPKLeftTime();
}

void HttpWrapper::OnReceiveUpdateAnHourPKDataRespMsg(const Proto_AnHourPKActivityResp& reply) {
    LogUtil::LogFormat("OnReceiveUpdateAnHourPKDataRespMsg,status = {0}", reply.status);
    const bool hasAction = !reply.action.empty();
    if (reply.status == 0) {
        const AnHourPKRoom updated = reply.room.value_or(AnHourPKRoom());
        if (UserDataManager* p = player()) {
            p->SetAnHourPKRoomData(room::ToStored(updated));
            p->SetAnHourPKRank(updated.GetSelfRank());
        }
        if (AnHourPKActivityInfo) AnHourPKActivityInfo->room = reply.room;
        SetActivityDirty();
    } else if (reply.status == 3 && hasAction) {
        // Here only the activity takes the room. The player's stored room and rank stay, and the
        // return skips the join award.
        if (AnHourPKActivityInfo) AnHourPKActivityInfo->room = reply.room;
        SetActivityDirty();
        return;
    } else if (hasAction && (reply.status == 1 || reply.status == 2 || reply.status == 4)) {
        return;
    }
    // The join award, once per cycle: its flag lives in the cycle's record.
    UserDataManager* p = player();
    // Read after the answer was stored, so a room that has just arrived already counts for the
    // join award.
    const UserActivityInfo_AnHourPK* info = pkRecord();
    if (p == nullptr || info == nullptr || info->IsCalimedEneryAward || storedRoom(info).id.empty()) return;
    // The flag is set before the lives are granted, so any later answer in this cycle stops at the
    // check above.
    p->SetAnHourPKIsClaimedEneryAward(true);
    p->ChangePropCount(std::string_view(JOIN_ANHOURPK_ACTIVITY_AWARD), kJoinAwardSource, true);
    MessageDispatcher::SendMessage(kUpdateMessage);
}

// None means switched off, no activity held, or a level too low: with limit_level 20, a player at
// 19 gets None and at 20 gets a state. From then on one second or more left is Countdown, and less
// is TimeOver.
EAnHourPKActivityTimeState HttpWrapper::GetAnHourPKActivityTimeState() const {
    using S = EAnHourPKActivityTimeState;
    if (!IsActivitySwitchOn(EActivityType::AnHourPK)) return S::None;
    S state = S::None;
    if (AnHourPKActivityInfo && MaxUnlockLevel() >= AnHourPKActivityInfo->limit_level)
        state = RoomCountdownLeft(kAnHourPKCountdown) >= 1 ? S::Countdown : S::TimeOver;
    LogUtil::LogFormat("GetAnHourPKActivityTimeState: {0}", static_cast<std::int32_t>(state));
    return state;
}

// The time state must be tested first: TimeOver arises only while AnHourPKActivityInfo is set, and
// the following terms dereference it without a test of their own.
bool HttpWrapper::GetAnHourPKActivityIsCanClaimedAward() const {
    const UserActivityInfo_AnHourPK* info = pkRecord();
    return GetAnHourPKActivityTimeState() == EAnHourPKActivityTimeState::TimeOver &&
           AnHourPKActivityInfo->room && AnHourPKActivityInfo->room->GetSelfRank() == 1 && info != nullptr &&
           !info->IsMarkLeaveRoom;
}

void HttpWrapper::CheckAnHourPKActivityWinBattle(std::int32_t pkCount) {
    if (!AnHourPKIsCanUpdateSocre()) return;
    UserDataManager* p = player();
    if (p == nullptr) return;
    // The value -1 means no test override, so pkCount is used; an override of 0 is a real value
    // and adds no points.
    const std::int32_t gain = _testAnHourPKAddScore != -1 ? _testAnHourPKAddScore : pkCount;
    MemoryHelper::SetAnHourPKActivityScore(gain);
    // The points must be in the record before the update, since UpdateAnHourPKData reads the score
    // to send from there.
    p->AddAnHourPKScore(gain);
    UpdateAnHourPKData();
}

// Describes the room from the player's stored record, not the server's copy. Null means nothing to
// report: no record, no cycle, a room left by the player, or a room without an id.
std::shared_ptr<AnHourPKActivityUserData> HttpWrapper::GetAnHourPKListReqData() const {
    const UserActivityInfo_AnHourPK* info = pkRecord();
    if (info == nullptr || info->cycling <= 0 || info->IsMarkLeaveRoom) return nullptr;
    const AnHourPKRoom stored = storedRoom(info);
    if (stored.id.empty()) return nullptr;
    auto entry = std::make_shared<AnHourPKActivityUserData>();
    entry->cycling = info->cycling;
    entry->room_id = stored.id;
    return entry;
}

}  // namespace m3
