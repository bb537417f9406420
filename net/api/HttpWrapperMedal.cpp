// HttpWrapper: the medal race: counting wins earn medals, the total goes up to the server, which
// places the player in a room; after the event and its settlement the player claims the award
// of their place.

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

#include <any>

namespace m3 {

namespace {

constexpr std::int32_t kMedal = EventId(EActivityType::Medal);
constexpr const char* kUpdateMessage = "UPDATE_MEDALACTIVITY_DATA";
// Sent for a room reply with status 0, even when no event is held and whatever IsSendMessage says.
constexpr const char* kRoomMessage = "GET_MEDALACTIVITY_ROOM_DATA";

UserDataManager* player() {
    return UserDataManager::instance();
}

// Null when there is no player, and the record may be missing as well, so callers test the result
// before using it.
UserActivityInfo_Medal* medalRecord() {
    UserDataManager* p = player();
    return p != nullptr ? p->GetMedalActivityData() : nullptr;
}

// A missing player or record counts as zero medals, which makes UpLoadMedalData return without a
// request.
std::int32_t localMedals() {
    const UserActivityInfo_Medal* info = medalRecord();
    return info != nullptr ? info->MedalCount : 0;
}

// Depends on the declared order of the enum: a state inserted between NoJoin and Account would
// count as in play.
bool inPlayRange(EMedalActivityTimeState s) {
    return s >= EMedalActivityTimeState::NoJoin && s <= EMedalActivityTimeState::Account;
}

}  // namespace

void HttpWrapper::SetMedalActivity(bool fromServer) {
    medalResentTotal_.reset();  // a list load may send the same total once more
    std::shared_ptr<Activity_Medal> record = FindActivity<Activity_Medal>(kMedal);
    if (record) {
        // The countdown runs past the end of the event and through the settlement. With 100
        // seconds left and an award_time of 50, it is 150 plus MEDAL_CLAIM_LOCAL_DELAY.
        const std::int64_t fromList = GetActivityLeftTime(*record) +
                                      record->new_medal_award_config.award_time + MEDAL_CLAIM_LOCAL_DELAY;
        const std::int64_t left = GetActivityTime(kMedalCountdown, fromList, fromServer);
        // The record is taken in before the message below is sent, so listeners read the new data.
        CheckMedalActivityCache(record);
        SetActivityTimer(kMedalCountdown, left, [this] { OnMedalActivityTimeEnd(); });
        MessageDispatcher::SendMessage(kUpdateMessage);
        return;
    }
    // An element of the event that does not read is not the event's end: the data stays.
    if (fromServer && !ListHoldsInvalidEvent(kMedal)) {
        ClearMedalActivityLocalData(true);
        MessageDispatcher::SendMessage(kUpdateMessage);
    }
    // Also reached when the list is not from the server or holds an unreadable event; in those
    // cases nothing has been cleared.
    LogUtil::LogWarning("没有勋章活动!");
}

void HttpWrapper::CheckMedalActivityCache(const std::shared_ptr<Activity_Medal>& record) {
    // Another cycling means another event. The old data must go before the new record is stored,
    // because the clearing resets MedalActivityInfo.
    if (MedalActivityInfo && MedalActivityInfo->cycling != record->cycling) {
        ClearMedalActivityLocalData(true);
        IsShowedMedalOpenPage = false;
        _medalActivityIntoBattleIsInMatch = false;
    }
    MedalActivityInfo = record;
    UserDataManager* p = player();
    if (p == nullptr) return;
    UserActivityInfo_Medal* info = p->GetMedalActivityData(record->cycling);
    if (info == nullptr) return;
    // Covers a player record of another event even when no event was held in memory, including one
    // that the clearing marked with -1. The pointer info must not be used after the replacement,
    // since the old record may no longer exist.
    if (info->cycling != record->cycling) {
        auto fresh = std::make_unique<UserActivityInfo_Medal>();
        fresh->cycling = record->cycling;
        p->SetMedalActivityData(std::move(fresh));
    }
    if (record->new_medal_room_data) {
        const Proto_MedalActivityResp& room = *record->new_medal_room_data;
        bool due = false;
        // The higher total wins here. With 5 medals locally and 8 in the room, the player gets 8;
        // with 10 locally, the 10 stays and an upload is due. For other values of final_award the
        // counts are left alone.
        if (room.final_award == 1) {
            if (p->GetMedalCount() <= room.medal_count)
                p->SetMedalCount(room.medal_count);
            else
                due = true;
        }
        p->SetMedalRoomId(room.id);
        SetActivityDirty();
        // Held back until the room id has been stored and the data marked as changed.
        if (due) UpLoadMedalData(true);
    } else {
        SetActivityDirty();
        // No room yet: a player with at least one medal sends the total, and the answer is stored
        // as the room data.
        if (p->GetMedalCount() >= 1) UpLoadMedalData(true);
    }
    CheckMedalRank();
}

// The flag decides only whether the event itself is dropped. The stored gain and the player's
// medal record are reset either way.
void HttpWrapper::ClearMedalActivityLocalData(bool isClear) {
    if (isClear) {
        LogUtil::Log("清除本地缓存  ClearMedalActivityLocalData ");
        MedalActivityInfo.reset();
        SetActivityDirty();
    }
    MemoryHelper::SetMedalActivityGetMedalCount(0);
    if (UserDataManager* p = player()) {
        auto fresh = std::make_unique<UserActivityInfo_Medal>();
        // No running event is expected to match -1, so the next CheckMedalActivityCache makes a
        // new record, and GetMedalActivityListReqData reports nothing meanwhile.
        fresh->cycling = -1;
        p->SetMedalActivityData(std::move(fresh));
    }
}

void HttpWrapper::ServerClearMedalActivity() {
    ClearMedalActivityLocalData(true);
    // No callback is passed, so this call arranges no status request for the event just cleared.
    if (countdowns_ != nullptr) SetActivityTimer(kMedalCountdown, 0, nullptr);
    MessageDispatcher::SendMessage(this, "SERVER_ACTIVITY_CLEAR", std::any(EActivityType::Medal));
    MessageDispatcher::SendMessage(kUpdateMessage);
}

void HttpWrapper::OnMedalActivityTimeEnd() {
    // The settled room is asked for when the countdown ends. The red dot is set at once, without
    // waiting for the answer.
    ReqMedalRoomState();
    MemoryHelper::SetMedalRedDot(true);
}

void HttpWrapper::ReqMedalRoomState() {
    if (!MedalActivityInfo) return;
    auto req = std::make_shared<Proto_MedalActivityReq>();
    req->action = "status";
    // A status request carries the cycling inside user_data and the room id only when a room is
    // known; no score goes with it.
    req->user_data.cycling = MedalActivityInfo->cycling;
    if (MedalActivityInfo->new_medal_room_data)
        req->user_data.room_id = MedalActivityInfo->new_medal_room_data->id;
    SendRoomReq<Proto_MedalActivityResp>(std::move(req),
                                         [](HttpWrapper& w, const Proto_MedalActivityResp& resp) {
                                             w.OnReceiveMedalActivityUpDateRespMsg(resp, true);
                                         });
}

void HttpWrapper::UpLoadMedalData(bool IsSendMessage) {
    // Sends the running total, not the latest gain. Below 1 there is nothing to report.
    const std::int32_t total = localMedals();
    if (total < 1) return;
    // Ranks the local room list with the new total first, so the place shown does not have to wait
    // for the server.
    UpdateMedalActivityRoomRankData();
    auto req = std::make_shared<Proto_MedalActivityReq>();
    req->action = "update_score";
    req->cycling = MedalActivityInfo ? MedalActivityInfo->cycling : 0;
    req->medal_count = total;
    req->level = MaxUnlockLevel();
    req->user_data.cycling = req->cycling;
    SendRoomReq<Proto_MedalActivityResp>(
        std::move(req), [IsSendMessage](HttpWrapper& w, const Proto_MedalActivityResp& resp) {
            w.OnReceiveMedalActivityUpDateRespMsg(resp, IsSendMessage);
        });
}

void HttpWrapper::OnReceiveMedalActivityUpDateRespMsg(const Proto_MedalActivityResp& reply,
                                                      bool IsSendMessage) {
    LogUtil::LogFormat("OnReceiveMedalActivityUpDateRespMsg,status = {0}", reply.status);
    if (reply.status == 0) {
        // A reply can arrive after the event was dropped. It is then not stored, though the
        // messages below are still sent.
        if (MedalActivityInfo) {
            UserDataManager* p = player();
            MedalActivityInfo->new_medal_room_data = reply;
            Proto_MedalActivityResp& room = *MedalActivityInfo->new_medal_room_data;
            room.RequestResult = EHttpRequestResult::None;
            const std::int32_t local = localMedals();
            // With 12 medals locally and 10 in the reply, the stored room is raised to 12 and 12
            // is uploaded once. If the next reply says 10 again, medalResentTotal_ already holds
            // 12 and no further request follows.
            if (room.final_award == 1 && local > room.medal_count) {
                room.medal_count = local;
                // Once per total: a server that keeps a lower value must not make a request loop.
                if (medalResentTotal_ != local) {
                    medalResentTotal_ = local;
                    UpLoadMedalData(true);
                }
            } else if (p != nullptr) {
                // Otherwise the server's count is taken over, even a lower one: 12 locally and 10
                // in the reply becomes 10 when final_award is not 1.
                p->SetMedalCount(room.medal_count);
            }
            if (p != nullptr) p->SetMedalRoomId(room.id);
            SetActivityDirty();
            CheckMedalRank();
        }
        if (IsSendMessage) MessageDispatcher::SendMessage(kUpdateMessage);
        MessageDispatcher::SendMessage(kRoomMessage);
        return;
    }
    // This one refusal drops the local event and the player's record, without sending a message.
    // Other failed replies change nothing.
    if (reply.status == 4 && reply.action == "update_score") ClearMedalActivityLocalData(true);
}

void HttpWrapper::UpdateMedalActivityRoomRankData() {
    if (!MedalActivityInfo || !MedalActivityInfo->IsHasRoom()) return;
    // Works on the stored member list in place, and needs a room, which the test above ensures.
    room::ReRank(MedalActivityInfo->new_medal_room_data->member_list, localMedals());
    SetActivityDirty();
}

void HttpWrapper::CheckMedalRank() {
    if (!MedalActivityInfo || !MedalActivityInfo->new_medal_room_data) return;
    // Copies the room's own rank field, not a place worked out from the member list.
    if (UserDataManager* p = player()) p->SetMedalRank(MedalActivityInfo->new_medal_room_data->rank);
}

// The switch comes first, then the level limit, then the room. Having a room outweighs the
// countdown: a player in a room gets Claimed, CanClaim or ServerJoin even after the time has run
// out.
EMedalActivityTimeState HttpWrapper::GetMedalActivityTimeState() const {
    using S = EMedalActivityTimeState;
    if (!IsActivitySwitchOn(EActivityType::Medal)) return S::None;
    S state = S::None;
    const UserActivityInfo_Medal* info = medalRecord();
    if (MedalActivityInfo && MaxUnlockLevel() >= MedalActivityInfo->limit_level) {
        if (MedalActivityInfo->IsHasRoom()) {
            // The player's own claim mark is tested before final_award, so room data that still
            // says 0 does not offer the award again.
            if (info != nullptr && info->IsClaimedFinalAward)
                state = S::Claimed;
            else
                state =
                    MedalActivityInfo->new_medal_room_data->final_award == 0 ? S::CanClaim : S::ServerJoin;
        } else if (RoomCountdownLeft(kMedalCountdown) < 1) {
            // Without a room, an expired countdown gives None even if medals were earned.
            state = S::None;
        } else if (localMedals() >= 1) {
            // Medals are there but the server has not yet assigned a room.
            state = S::ClientJoin;
        } else {
            state = MemoryHelper::IsShowedMedalOpenPage() ? S::ShowOpenPage : S::NoJoin;
        }
    }
    LogUtil::LogFormat("GetMedalActivityTimeState: {0}", static_cast<std::int32_t>(state));
    return state;
}

bool HttpWrapper::IsCanUploadMedalActivityData() const {
    return inPlayRange(GetMedalActivityTimeState());
}

void HttpWrapper::CheckMedalAcitvityIntoBattle(bool isCanAddScore) {
    // Only ever raises the mark. It stays up until ResetMedalAcitvityIntoBattle or a change of
    // event lowers it.
    if (isCanAddScore && inPlayRange(GetMedalActivityTimeState())) _medalActivityIntoBattleIsInMatch = true;
}

void HttpWrapper::ResetMedalAcitvityIntoBattle() {
    _medalActivityIntoBattleIsInMatch = false;
}

void HttpWrapper::CheckMedalAcitvityWinBattle(std::int32_t gain) {
    // The event must have been in play both when the battle began and now: one that opens or ends
    // during the battle earns nothing.
    if (!_medalActivityIntoBattleIsInMatch || !inPlayRange(GetMedalActivityTimeState())) return;
    UserDataManager* p = player();
    if (p == nullptr) return;
    // Must be tested before AddMedalCount, since zero is how the first medal is recognised. The
    // reminder is set on weekdays 1 and 3, an hour later when the team collection opens on that
    // day.
    if (p->GetMedalCount() == 0) {
        const std::int32_t weekDay = LocalWeekday(GetCurrentTime());
        if (weekDay == 1 || weekDay == 3) {
            const char* clock = TeamCollectionOpensOn(weekDay) ? "13:00:00" : "12:00:00";
            ScheduleRoomReminder(10015, "push_017", WeekDayDelay(weekDay, clock));
        }
    }
    // Stores this win's gain separately from the running total.
    MemoryHelper::SetMedalActivityGetMedalCount(gain);
    p->AddMedalCount(gain);
    // A new total may again be resent once, should the server answer with a lower one.
    medalResentTotal_.reset();
    UpLoadMedalData(true);
}

void HttpWrapper::AddMedalActivityCountByDouble(std::int32_t count) {
    // Adds to the total without testing the time state or the battle mark, and leaves the stored
    // gain of the win as it is. The upload passes false, so a good reply sends only the room
    // message.
    if (UserDataManager* p = player()) p->AddMedalCount(count);
    medalResentTotal_.reset();
    UpLoadMedalData(false);
}

std::int32_t HttpWrapper::MedalActivityAccountTime() const {
    // The same extension that SetMedalActivity adds to the event's remaining time. Without an
    // event only the local delay is left.
    return MedalActivityInfo ? MedalActivityInfo->new_medal_award_config.award_time + MEDAL_CLAIM_LOCAL_DELAY
                             : MEDAL_CLAIM_LOCAL_DELAY;
}

void HttpWrapper::ClaimMedalFinalAward() {
    if (MedalActivityInfo && MedalActivityInfo->new_medal_room_data) {
        // Moves the local room off 0, so GetMedalActivityTimeState stops answering CanClaim before
        // any new room data arrives.
        MedalActivityInfo->new_medal_room_data->final_award = 1;
        SetActivityDirty();
    }
    MemoryHelper::SetMedalActivityGetMedalCount(0);
    // The guard keeps a second call from claiming again on the player's record.
    if (UserDataManager* p = player(); p != nullptr && !p->IsClaimedMedalFinalAward())
        p->ClaimMedalFinalAward();
    MessageDispatcher::SendMessage(kUpdateMessage);
}

ActivityNewMedalAwardConfigItem HttpWrapper::GetMedalActivityRankAwardData(std::int32_t place) const {
    ActivityNewMedalAwardConfigItem empty;
    if (!MedalActivityInfo) return empty;
    const auto& awards = MedalActivityInfo->new_medal_award_config.final_awards;
    // The "default" list must exist even when the cycle has its own; without it the result is an
    // empty item. For cycling 7 the key "7" is preferred. A place that is not listed also gives an
    // empty item.
    const auto fallback = awards.find("default");
    if (fallback == awards.end()) return empty;
    const auto cycle = awards.find(std::to_string(MedalActivityInfo->cycling));
    const auto& list = cycle != awards.end() ? cycle->second : fallback->second;
    for (const ActivityNewMedalAwardConfigItem& item : list)
        if (item.rank == place) return item;
    return empty;
}

std::shared_ptr<MedalActivityUserData> HttpWrapper::GetMedalActivityListReqData() const {
    const UserActivityInfo_Medal* info = medalRecord();
    // Built from the player's record alone, so it works before an event list has been loaded. A
    // cleared record with cycling -1, no medals, no room or a claimed award gives null.
    if (info == nullptr || info->cycling < 1 || info->MedalCount < 1 || info->RoomId.empty() ||
        info->IsClaimedFinalAward)
        return nullptr;
    auto entry = std::make_shared<MedalActivityUserData>();
    entry->cycling = info->cycling;
    entry->room_id = info->RoomId;
    return entry;
}

}  // namespace m3
