// HttpWrapper: the endless-mode race: after the last level of the map the player plays a
// sequence of endless levels, each won one a point in a server room, and claims the award of
// their place when the room is settled.

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

namespace m3 {

namespace {

// Runs the endless race on the client: the held EndlessModeActivityInfo carries the server's room
// and award flag, while the player's stored record carries score, level and a copy of the room. A
// list update goes through SetEndlessModeActivity, which settles the cycle, starts the countdown
// and tells the screens. A win raises the stored score and uploads it; the reply handler then
// takes over the room, settles which score is newer and stores the rank. The record must be
// changed before an upload, because the request is built from it. GetEndlessModeActivityTimeState
// derives the state from these two sources on each call.
constexpr std::int32_t kEndlessMode = EventId(EActivityType::EndlessMode);
constexpr const char* kUpdateMessage = "UPDATE_ENDLESSMODE_ACTIVITY_DATA";
constexpr const char* kRoomMessage = "GET_ENDLESSMODE_LACTIVITY_ROOM_DATA";

UserDataManager* player() {
    return UserDataManager::instance();
}

UserActivityInfo_EndlessMode* endlessRecord() {
    UserDataManager* p = player();
    return p != nullptr ? p->GetEndlessModeActivityData() : nullptr;
}

// Without a record this gives a default room, so callers can read its id and compare without a
// null check.
EndlessModeRoom storedRoom(const UserActivityInfo_EndlessMode* info) {
    return info != nullptr ? room::FromStored<EndlessModeRoom>(&info->RoomData) : EndlessModeRoom();
}

// A missing record counts as score 0, the value the ranking and the reply handler then work with.
std::int32_t localScore() {
    const UserActivityInfo_EndlessMode* info = endlessRecord();
    return info != nullptr ? info->Score : 0;
}

}  // namespace

// The sum is done in 64 bits, so a level near the top of the 32-bit range cannot overflow. Level 5
// gives "5-" followed by 5 plus ENDLESSMODE_LEVEL_RANGE.
std::string HttpWrapper::EndlessModeLvRange(std::int32_t lv) {
    return std::to_string(lv) + "-" + std::to_string(std::int64_t{lv} + ENDLESSMODE_LEVEL_RANGE);
}

void HttpWrapper::SetEndlessModeActivity(bool fromServer) {
    // A new list allows one more resend of a score the server holds too low; see the reply
    // handler.
    endlessResentScore_.reset();
    std::shared_ptr<Activity_EndlessMode> record = FindActivity<Activity_EndlessMode>(kEndlessMode);
    if (record) {
        if (fromServer)
            if (UserDataManager* p = player()) p->SetShopMaxLevel(record->config.shop_max_level);
        const std::int64_t left =
            GetActivityTime(kEndlessModeCountdown, GetActivityLeftTime(*record), fromServer);
        // Settle the cycle before the timer and the message: the timer's callback uploads the
        // stored record, and listeners read the held activity.
        CheckEndlessModeActivityCache(record);
        SetActivityTimer(kEndlessModeCountdown, left, [this] { OnEndlessModeActivityTimeEnd(); });
        MessageDispatcher::SendMessage(kUpdateMessage);
        return;
    }
    // Only a list from the server that has neither a usable entry nor one reported by
    // ListHoldsInvalidEvent wipes the local race. A local list without the event leaves score and
    // room alone.
    if (fromServer && !ListHoldsInvalidEvent(kEndlessMode)) ClearEndlessModeActivityLocalData(true);
    LogUtil::LogWarning("没有无尽模式活动!");
}

void HttpWrapper::CheckEndlessModeActivityCache(const std::shared_ptr<Activity_EndlessMode>& record) {
    // Covers a cycle change while the game runs. After a restart nothing is held, so the
    // comparison of the stored record's cycling further down has to catch the change.
    if (EndlessModeActivityInfo && EndlessModeActivityInfo->cycling != record->cycling)
        ClearEndlessModeActivityLocalData(true);
    EndlessModeActivityInfo = record;
    UserDataManager* p = player();
    if (p == nullptr) return;
    UserActivityInfo_EndlessMode* info = p->GetEndlessModeActivityData(record->cycling);
    if (info == nullptr) return;
    if (info->cycling != record->cycling) {
        // The new record replaces the one info was read from, so info must not be used after this.
        auto fresh = std::make_unique<UserActivityInfo_EndlessMode>();
        fresh->cycling = record->cycling;
        p->SetEndlessModeActivityData(std::move(fresh));
    }
    if (record->room) {
        p->SetEndlessModeRoomData(room::ToStored(*record->room));
        // While final_award is 1 the higher score wins. With 4 in the server's room and 6 stored,
        // 6 is uploaded; with 8 in the room and 6 stored, the stored score becomes 8.
        if (record->final_award == 1) {
            if (record->room->GetSelfScore() < p->GetEndlessModeScore()) {
                // The early return skips the call at the end, so the list is marked for saving
                // here.
                SetActivityDirty();
                UpLoadEndlessModeData(true);
                return;
            }
            p->SetEndlessModeScore(record->room->GetSelfScore());
        }
    }
    SetActivityDirty();
}

// With isClear false the held activity survives and only the player's side is reset. Both ways end
// with the update message.
void HttpWrapper::ClearEndlessModeActivityLocalData(bool isClear) {
    if (isClear) {
        LogUtil::Log("清除本地缓存  ClearEndlessModeActivityLocalData ");
        EndlessModeActivityInfo.reset();
        SetActivityDirty();
    }
    MemoryHelper::SetEndlessModeActivityGetScore(0);
    if (UserDataManager* p = player()) {
        p->SetEndlessModeLv(0);
        auto fresh = std::make_unique<UserActivityInfo_EndlessMode>();
        // A cycling of -1 keeps GetEndlessModeActivityListReqData from sending an entry, as that
        // needs a value above 0.
        fresh->cycling = -1;
        p->SetEndlessModeActivityData(std::move(fresh));
    }
    MessageDispatcher::SendMessage(kUpdateMessage);
}

// The join request carries only the action. Its reply goes to the same handler as an upload, which
// tells the two apart by reply.action when the status is not 0.
void HttpWrapper::JoinEndlessModeRoom() {
    auto req = std::make_shared<Proto_EndlessModeActivityReq>();
    req->action = "join";
    SendRoomReq<Proto_EndlessModeActivityResp>(std::move(req),
                                               [](HttpWrapper& w, const Proto_EndlessModeActivityResp& r) {
                                                   w.OnReceiveEndlessModeActivityUpDateRespMsg(r, true);
                                               });
}

void HttpWrapper::UpLoadEndlessModeData(bool IsSendMessage) {
    const UserActivityInfo_EndlessMode* info = endlessRecord();
    // No record or a negative score sends nothing, so callers need not check first.
    if (info == nullptr || info->Score < 0) return;
    // Reorders the held room with the new score at once, so the ranking does not wait for the
    // reply.
    UpdateEndlessModeActivityRoomRankData();
    auto req = std::make_shared<Proto_EndlessModeActivityReq>();
    req->action = "update";
    req->score = info->Score;
    req->user_data.cycling = info->cycling;
    // The room id comes from the player's stored copy, not from the held activity, so an upload
    // still names its room when nothing is held.
    req->user_data.room_id = storedRoom(info).id;
    req->user_data.lv_range = EndlessModeLvRange(info->Lv);
    SendRoomReq<Proto_EndlessModeActivityResp>(
        std::move(req), [IsSendMessage](HttpWrapper& w, const Proto_EndlessModeActivityResp& r) {
            w.OnReceiveEndlessModeActivityUpDateRespMsg(r, IsSendMessage);
        });
}

void HttpWrapper::OnEndlessModeActivityTimeEnd() {
    // Sends the last score when the countdown ends; the reply then brings the room's current award
    // flag.
    UpLoadEndlessModeData(true);
}

void HttpWrapper::OnReceiveEndlessModeActivityUpDateRespMsg(const Proto_EndlessModeActivityResp& reply,
                                                            bool IsSendMessage) {
    LogUtil::LogFormat("OnReceiveEndlessModeActivityUpDateRespMsg,status = {0}", reply.status);
    // The room message goes out on each call, the update message only when the sender of the
    // request asked for it.
    const auto messages = [IsSendMessage] {
        if (IsSendMessage) MessageDispatcher::SendMessage(kUpdateMessage);
        MessageDispatcher::SendMessage(kRoomMessage);
    };
    // Dereferences the held activity, so each caller checks EndlessModeActivityInfo first.
    const auto takeRoom = [this, &reply] {
        EndlessModeActivityInfo->room = reply.room;
        EndlessModeActivityInfo->final_award = reply.final_award;
    };
    if (reply.status == 0) {
        if (EndlessModeActivityInfo) {
            takeRoom();
            // An empty level list in the reply keeps the levels already held.
            if (!reply.levels.empty()) EndlessModeActivityInfo->config.levels = reply.levels;
            UserDataManager* p = player();
            const EndlessModeRoom updated = reply.room.value_or(EndlessModeRoom());
            // Read before the server's score can overwrite it below.
            const std::int32_t local = localScore();
            if (reply.final_award == 1) {
                if (updated.GetSelfScore() < local) {
                    // Once per score: a server that keeps a lower value must not make a request loop.
                    if (endlessResentScore_ != local) {
                        endlessResentScore_ = local;
                        UpLoadEndlessModeData(true);
                    }
                } else if (p != nullptr) {
                    p->SetEndlessModeScore(updated.GetSelfScore());
                }
            }
            if (p != nullptr) p->SetEndlessModeRoomData(room::ToStored(updated));
            SetActivityDirty();
            CheckEndlessModeRank();
        }
        messages();
        return;
    }
    // The other statuses mean different things for a join and an update, so a reply that does not
    // name its action is dropped.
    if (reply.action.empty()) return;
    const bool join = reply.action == "join";
    const bool update = reply.action == "update";
    switch (reply.status) {
        case 1:
            // Status 1 still brings a room for a join, but for an update it ends the local race
            // and wipes the record.
            if (join && EndlessModeActivityInfo) {
                takeRoom();
                SetActivityDirty();
                messages();
            } else if (update) {
                ClearEndlessModeActivityLocalData(true);
            }
            break;
        case 2: LogUtil::LogWarning("OnReceiveEndlessModeActivityUpDateRespMsg: status 2"); break;
        case 3:
            // The room is taken over here without comparing scores, so the stored score stays as
            // it is.
            if (update && EndlessModeActivityInfo) {
                takeRoom();
                SetActivityDirty();
                messages();
            }
            break;
        case 4:
            // The clear sends the update message itself; the room message that follows goes out
            // for an update too.
            if (join) ClearEndlessModeActivityLocalData(true);
            MessageDispatcher::SendMessage(kRoomMessage);
            break;
        default: break;
    }
}

void HttpWrapper::UpdateEndlessModeActivityRoomRankData() {
    if (!EndlessModeActivityInfo || !EndlessModeActivityInfo->room) return;
    // Uses the stored score for the player's own place, which may be ahead of what the server last
    // reported.
    room::ReRank(EndlessModeActivityInfo->room->member_list, localScore());
    SetActivityDirty();
}

// Copies the player's place in the held room to the stored record; without a room the last rank
// stays.
void HttpWrapper::CheckEndlessModeRank() {
    if (!EndlessModeActivityInfo || !EndlessModeActivityInfo->room) return;
    if (UserDataManager* p = player()) p->SetEndlessModeRank(EndlessModeActivityInfo->room->GetSelfRank());
}

// With a room, the leave mark comes first, then the award flag. A final_award of 1 gives Join with
// 100 left and Finish with 0 left, while 0 gives CanClaim whatever the countdown says. Without a
// room, NoJoin needs time left, the last level of the map passed and no new package to update to.
// All else is None.
EEndlessModeActivityTimeState HttpWrapper::GetEndlessModeActivityTimeState() const {
    using S = EEndlessModeActivityTimeState;
    if (!IsActivitySwitchOn(EActivityType::EndlessMode)) return S::None;
    S state = S::None;
    UserDataManager* p = player();
    if (EndlessModeActivityInfo && MaxUnlockLevel() >= EndlessModeActivityInfo->limit_level && p != nullptr) {
        const std::int64_t left = RoomCountdownLeft(kEndlessModeCountdown);
        if (EndlessModeActivityInfo->room) {
            if (p->GetEndlessModeIsMarkLeaveRoom())
                state = S::Claimed;
            else if (EndlessModeActivityInfo->final_award != 0)
                state = left <= 0 ? S::Finish : S::Join;
            else
                state = S::CanClaim;
        } else if (left >= 1 && p->GetUserData().MaxPassLevelId == UserDataManager::MaxLevelId() &&
                   !(services_ != nullptr && services_->IsCanUpdateNewPackage())) {
            state = S::NoJoin;
        }
    }
    LogUtil::LogFormat("GetEndlessModeActivityTimeState: {0}", static_cast<std::int32_t>(state));
    return state;
}

bool HttpWrapper::IsEndlessModeActivityCanAddScore() const {
    return GetEndlessModeActivityTimeState() == EEndlessModeActivityTimeState::Join;
}

// Counts a win only in the Join state. The level rises by 1 whatever the gain is: with a test gain
// of 10, score 3 and level 3 become 13 and 4.
void HttpWrapper::CheckEndlessModeActivityWinBattle() {
    if (GetEndlessModeActivityTimeState() != EEndlessModeActivityTimeState::Join) return;
    UserDataManager* p = player();
    if (p == nullptr) return;
    // -1 means no test value is set; any other value, 0 included, replaces the normal single
    // point.
    const std::int32_t gain = _testEndlessModeAddScore != -1 ? _testEndlessModeAddScore : 1;
    p->AddEndlessModeScore(gain);
    p->AddEndlessModeLV(1);
    MemoryHelper::SetEndlessModeActivityGetScore(gain);
    endlessResentScore_.reset();
    UpLoadEndlessModeData(true);
    if (services_ != nullptr) services_->RefreshSocketPlayerData();
}

// Unlike a win, this checks no state and leaves the level unchanged.
void HttpWrapper::AddEndlessModeScore(std::int32_t score) {
    if (UserDataManager* p = player()) p->AddEndlessModeScore(score);
    endlessResentScore_.reset();
    UpLoadEndlessModeData(true);
    if (services_ != nullptr) services_->RefreshSocketPlayerData();
}

// Changes local data only and sends no room request. The held activity and its room stay.
void HttpWrapper::ClaimEndlessModeFinalAward() {
    if (UserDataManager* p = player()) {
        p->SetEndlessModeIsClaimedRoomAward(true);
        p->SetEndlessModeLv(0);
        p->SetEndlessModeScore(0);
    }
    MemoryHelper::SetEndlessModeActivityGetScore(0);
    MessageDispatcher::SendMessage(kUpdateMessage);
    if (services_ != nullptr) services_->RefreshSocketPlayerData();
}

ActivityEndlessModeAwardConfigItem HttpWrapper::GetEndlessModeActivityRankAwardData(
    std::int32_t place) const {
    // Places start at 1, so 0 has to be refused here: it would pass the size check and then index
    // far outside the list. With 3 awards, place 3 reads index 2 and place 4 gives an empty item.
    if (place < 1 || !EndlessModeActivityInfo || !EndlessModeActivityInfo->room) return {};
    const auto& awards = EndlessModeActivityInfo->room->awards;
    if (awards.size() < static_cast<std::size_t>(place)) return {};
    return awards[static_cast<std::size_t>(place) - 1];
}

std::optional<EndlessModeLevelData> HttpWrapper::GetEndlessModeLevelDataByLv(std::int32_t lv) const {
    if (!EndlessModeActivityInfo) return std::nullopt;
    for (const EndlessModeLevelData& level : EndlessModeActivityInfo->config.levels)
        if (level.lv == lv) return level;
    return std::nullopt;
}

// 0 is returned for an unknown level as well as for a step of 0; callers cannot tell them apart.
std::int32_t HttpWrapper::GetEndlessModeLevelDataOffsetStepByLevelId(std::int32_t levelId) const {
    if (!EndlessModeActivityInfo) return 0;
    for (const EndlessModeLevelData& level : EndlessModeActivityInfo->config.levels)
        if (level.id == levelId) return level.step;
    return 0;
}

std::shared_ptr<EndlessModeActivityUserData> HttpWrapper::GetEndlessModeActivityListReqData() const {
    const UserActivityInfo_EndlessMode* info = endlessRecord();
    // A cleared record fails on its cycling of -1, and a player marked as having left the room has
    // nothing to report.
    if (info == nullptr || info->cycling <= 0 || info->Score < 0 || info->IsMarkLeaveRoom) return nullptr;
    const EndlessModeRoom stored = storedRoom(info);
    if (stored.id.empty()) return nullptr;
    // Applies only when the room lists awards. An empty award list does not stop the entry; a
    // filled one without an award for the player's place does.
    if (EndlessModeActivityInfo && EndlessModeActivityInfo->room &&
        EndlessModeActivityInfo->final_award == 1 && !EndlessModeActivityInfo->room->awards.empty() &&
        GetEndlessModeActivityRankAwardData(EndlessModeActivityInfo->room->GetSelfRank()).award.empty()) {
        LogUtil::LogWarning("GetEndlessModeActivityListReqData: no award for the player's place");
        return nullptr;
    }
    auto entry = std::make_shared<EndlessModeActivityUserData>();
    entry->cycling = info->cycling;
    entry->room_id = stored.id;
    entry->lv_range = EndlessModeLvRange(info->Lv);
    return entry;
}

}  // namespace m3
