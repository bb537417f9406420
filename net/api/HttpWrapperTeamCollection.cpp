// HttpWrapper: the team collection: counting wins add to the player's score and, through the
// server, to the team's; the team's total opens the boxes of its level, and after the event the
// ranked members claim a personal award by their place in the team.

#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

namespace m3 {

namespace {

constexpr std::int32_t kTeamCollection = EventId(EActivityType::TeamCollection);
constexpr std::int32_t kRankAwardSource = 46;
constexpr const char* kUpdateMessage = "UPDATE_TEAM_COLLECTACTIVITY_DATA";

UserDataManager* player() {
    return UserDataManager::instance();
}

// Null without a user data manager or a stored record. claimedBoxes accepts that null and counts
// it as no boxes.
UserActivityInfo_TeamCollection* teamRecord() {
    UserDataManager* p = player();
    return p != nullptr ? p->GetTeamCollectionActivityData() : nullptr;
}

// The number of claimed boxes is the number of stored TeamAwards entries. It is sent as
// award_progress and compared with the steps the team has reached.
std::int32_t claimedBoxes(const UserActivityInfo_TeamCollection* info) {
    return info != nullptr ? static_cast<std::int32_t>(info->TeamAwards.size()) : 0;
}

// The player's own ranked member; none without one.
const ActivityTeamCollectionRoomMemberData* rankedSelf(const std::shared_ptr<Activity_TeamCollection>& held) {
    return held && held->room ? room::FindSelf(held->room->member_list) : nullptr;
}

}  // namespace

void HttpWrapper::SetTeamCollectionActivity(bool fromServer) {
    // A new list allows GetTeamCollectionActivityTimeState one more status query.
    teamStatusAsked_ = false;
    std::shared_ptr<Activity_TeamCollection> record = FindActivity<Activity_TeamCollection>(kTeamCollection);
    if (record) {
        const std::int64_t left =
            GetActivityTime(kTeamCollectionCountdown, GetActivityLeftTime(*record), fromServer);
        CheckTeamCollectionActivityCache(record);
        SetActivityTimer(kTeamCollectionCountdown, left, [this] { OnTeamCollectionActivityTimeEnd(); });
        // An award already marked as claimed when a list arrives closes the event for this player,
        // and GetTeamCollectionActivityTimeState then answers CompleteOver.
        if (UserDataManager* p = player(); p != nullptr && p->GetTeamCollectIsCliamedFinalAwards())
            p->SetTeamCollectIsCompleteOver(true);
        MessageDispatcher::SendMessage(kUpdateMessage);
        return;
    }
    // As with the speed race, only a server list that lacks the event altogether clears it; a
    // cached list or an invalid entry does not.
    if (fromServer && !ListHoldsInvalidEvent(kTeamCollection)) {
        ClearTeamCollectionActivityLocalData(true);
        MessageDispatcher::SendMessage(kUpdateMessage);
    }
    LogUtil::LogWarning("没有团队收集活动!");
}

// Settles three things in order: the held event, the player's record for its cycle, and the team
// that record belongs to. The last step decides whether the stored score is uploaded, set to 0 or
// left alone.
void HttpWrapper::CheckTeamCollectionActivityCache(const std::shared_ptr<Activity_TeamCollection>& record) {
    // Tested before the new record is held. A new cycle also resets the battle flag and the icon
    // animation, which would otherwise carry over from the old one.
    if (TeamCollectionActivityInfo && TeamCollectionActivityInfo->cycling != record->cycling) {
        ClearTeamCollectionActivityLocalData(true);
        _teamCollectActivityIntoBattleIsInMatch = false;
        IsNeedShowIconNormal2OpenAni = false;
    }
    TeamCollectionActivityInfo = record;
    UserDataManager* p = player();
    if (p == nullptr) return;
    UserActivityInfo_TeamCollection* info = p->GetTeamCollectionActivityData(record->cycling);
    if (info == nullptr) return;
    // Boxes count only if the stored record is from this cycle. A record from another cycle is
    // replaced by a fresh one without boxes, so claimed stays 0.
    std::int32_t claimed = 0;
    if (info->cycling == record->cycling) {
        claimed = claimedBoxes(info);
    } else {
        auto fresh = std::make_unique<UserActivityInfo_TeamCollection>();
        fresh->cycling = record->cycling;
        if (record->room) fresh->TeamID = record->room->team_id;
        p->SetTeamCollectionActivityData(std::move(fresh));
    }
    const std::int64_t left = RoomCountdownLeft(kTeamCollectionCountdown);
    if (record->room) {
        // In the same team the stored score is uploaded while time is left. In another team it
        // first goes back to 0.
        if (record->room->team_id == p->GetTeamCollectTeamID()) {
            SetActivityDirty();
            if (left >= 1) UpLoadTeamCollectionData();
        } else {
            // Stored before TeamCollectDataUpdate, because the upload started there takes its team
            // id from the stored record.
            p->SetTeamCollectTeamID(record->room->team_id);
            TeamCollectDataUpdate(true);
            // Boxes already taken in this cycle bar the player from scoring for another team:
            // UpLoadTeamCollectionData stops at IsBlack.
            if (claimed >= 1) p->SetTeamCollectIsBlack(true);
            SetActivityDirty();
            UpLoadTeamCollectionData();
        }
    } else {
        // The team id is dropped only while the event runs. After the end it stays, since
        // GetTeamCollectionActivityListReqData returns nothing for an empty TeamID.
        if (left > 0) p->SetTeamCollectTeamID("");
        SetActivityDirty();
    }
}

// With isClear false the held event stays and only the player's side is reset. The record is
// replaced by an empty one rather than removed.
void HttpWrapper::ClearTeamCollectionActivityLocalData(bool isClear) {
    if (isClear) {
        LogUtil::Log("清除本地缓存  ClearTeamCollectionActivityLocalData ");
        TeamCollectionActivityInfo.reset();
        SetActivityDirty();
    }
    MemoryHelper::SetTeamCollectActivityGetScore(0);
    MemoryHelper::SetIsFirstUploadTeamCollectActivityScore(true);
    if (UserDataManager* p = player())
        p->SetTeamCollectionActivityData(std::make_unique<UserActivityInfo_TeamCollection>());
}

// Handles a change of team. The score returns to 0 and claimed boxes bar the player in both
// directions; joining then uploads, while leaving lets go of the room.
void HttpWrapper::TeamCollectDataUpdate(bool isJoinTeam) {
    if (!TeamCollectionActivityInfo) return;
    UserDataManager* p = player();
    if (p == nullptr) return;
    p->SetTeamCollectionActivityScore(0);
    if (claimedBoxes(teamRecord()) >= 1) p->SetTeamCollectIsBlack(true);
    // Leaving after the end keeps the room, which the ranking and the personal award are read
    // from.
    if (isJoinTeam) {
        UpLoadTeamCollectionData();
    } else if (RoomCountdownLeft(kTeamCollectionCountdown) >= 1) {
        TeamCollectionActivityInfo->room.reset();
        SetActivityDirty();
        p->SetTeamCollectTeamID("");
        MessageDispatcher::SendMessage(kUpdateMessage);
    }
}

void HttpWrapper::UpLoadTeamCollectionData() {
    using S = ETeamCollectionActivityTimeState;
    // NoShowOpenPage, NoScore and HaveScore are the states that let an upload through. The others
    // mean that there is no team to score for, or that the time is up.
    const S state = GetTeamCollectionActivityTimeState();
    if (state == S::None || state == S::NoJoinTeam || state == S::TimeOver ||
        state == S::CanClaimFinalAward || state == S::CompleteOver)
        return;
    const UserActivityInfo_TeamCollection* info = teamRecord();
    if (info == nullptr || info->IsBlack) return;
    auto req = std::make_shared<Proto_TeamCollectionActivityReq>();
    req->action = "update";
    // The whole stored score is sent, not the last gain, so a later upload also covers one that
    // failed.
    req->score = info->Score;
    req->award_progress = claimedBoxes(info);
    req->is_blacklist = info->IsBlack;
    req->team_id = info->TeamID;
    req->cycling = info->cycling;
    req->user_data.cycling = info->cycling;
    req->user_data.team_id = info->TeamID;
    // Noted before sending, to compare with the state after the reply. If no award could be
    // claimed before and one can be now, the icon animation is requested; an award that was
    // already waiting does not request it again.
    const bool noneYet = !IsCanGetTeamCollectAnyAwards();
    SendRoomReq<Proto_TeamCollectionActivityResp>(
        std::move(req), [noneYet](HttpWrapper& w, const Proto_TeamCollectionActivityResp& r) {
            w.OnReceiveTeamCollectionActivityUpDateRespMsg(r, [&w, noneYet] {
                if (noneYet) w.IsNeedShowIconNormal2OpenAni = true;
            });
        });
}

// Names the cycle and team from the held event, while the upload takes them from the stored
// record. No score is sent, so this also serves after the end, when uploads are refused.
void HttpWrapper::QueryTeamCollectActivityStatus() {
    auto req = std::make_shared<Proto_TeamCollectionActivityReq>();
    req->action = "status";
    if (TeamCollectionActivityInfo) {
        req->user_data.cycling = TeamCollectionActivityInfo->cycling;
        if (TeamCollectionActivityInfo->room)
            req->user_data.team_id = TeamCollectionActivityInfo->room->team_id;
    }
    const bool noneYet = !IsCanGetTeamCollectAnyAwards();
    SendRoomReq<Proto_TeamCollectionActivityResp>(
        std::move(req), [noneYet](HttpWrapper& w, const Proto_TeamCollectionActivityResp& r) {
            w.OnreceiveTeamCollectActivityQueryRespMsg(r, [&w, noneYet] {
                if (noneYet) w.IsNeedShowIconNormal2OpenAni = true;
            });
        });
}

void HttpWrapper::OnreceiveTeamCollectActivityQueryRespMsg(const Proto_TeamCollectionActivityResp& reply,
                                                           const std::function<void()>& callback) {
    LogUtil::LogFormat("OnreceiveTeamCollectActivityQueryRespMsg,status = {0}", reply.status);
    // A failed query leaves teamStatusAsked_ as it is, so the state check does not ask again at
    // every call.
    if (reply.status != 0) return;
    teamStatusAsked_ = false;
    if (TeamCollectionActivityInfo) {
        TeamCollectionActivityInfo->room = reply.room;
        // A reply without a room also empties the stored team id, so the two do not disagree.
        if (UserDataManager* p = player())
            p->SetTeamCollectTeamID(reply.room ? reply.room->team_id : std::string());
        TeamCollectionActivityInfo->final_award = reply.final_award;
        SetActivityDirty();
    }
    // Tested only after room and final_award are replaced, because both checks read them. The
    // callback runs before the message, so listeners see its flag.
    if ((IsCanGetTeamCollectTeamAwards() || IsCanGetTeamCollectRankAwards()) && callback) callback();
    MessageDispatcher::SendMessage(kUpdateMessage);
}

void HttpWrapper::OnReceiveTeamCollectionActivityUpDateRespMsg(const Proto_TeamCollectionActivityResp& reply,
                                                               const std::function<void()>& callback) {
    LogUtil::LogFormat("OnReceiveTeamCollectionActivityUpDateRespMsg,status = {0}", reply.status);
    UserDataManager* p = player();
    const bool update = reply.action == "update";
    if (reply.status == 0) {
        teamStatusAsked_ = false;
        if (TeamCollectionActivityInfo) {
            TeamCollectionActivityInfo->room = reply.room;
            // A bar reported by the server is copied into the stored record, where
            // UpLoadTeamCollectionData looks for it.
            if (reply.room &&
                reply.room->GetCurTeamCollectionJoinState() == ETeamCollectionJoinState::Black &&
                p != nullptr)
                p->SetTeamCollectIsBlack(true);
            SetActivityDirty();
            TeamCollectionActivityInfo->final_award = reply.final_award;
        }
        // The red dot is set once, with the first accepted upload.
        // ClearTeamCollectionActivityLocalData arms the flag again.
        if (MemoryHelper::GetIsFirstUploadTeamCollectActivityScore()) {
            MemoryHelper::SetIsFirstUploadTeamCollectActivityScore(false);
            MemoryHelper::SetTeamCollectRedDot(true);
        }
        if ((IsCanGetTeamCollectTeamAwards() || IsCanGetTeamCollectRankAwards()) && callback) callback();
        MessageDispatcher::SendMessage(kUpdateMessage);
        return;
    }
    // Statuses 1 to 4 are only handled as answers to an update; with any other action they change
    // nothing.
    if (reply.status >= 1 && reply.status <= 4 && !update) return;
    switch (reply.status) {
        case 1: LogUtil::LogWarning("团队收集: 不在活动时间内"); break;
        case 2: LogUtil::LogWarning("团队收集: 玩家没有队伍"); break;
        // The server has the player in another team. The record is copied so that claimed boxes
        // survive, then the scores restart: a score of 7 with one box becomes score 0, still one
        // box, and barred.
        case 3: {
            LogUtil::LogWarning("团队收集: 队伍不一致");
            if (p == nullptr || !TeamCollectionActivityInfo) break;
            const UserActivityInfo_TeamCollection* info = teamRecord();
            auto fresh = std::make_unique<UserActivityInfo_TeamCollection>();
            if (info != nullptr) *fresh = *info;
            fresh->Score = 0;
            fresh->LastTeamScore = 0;
            fresh->IsBlack = (info != nullptr && info->IsBlack) || claimedBoxes(info) >= 1;
            fresh->TeamID = reply.team_id;
            fresh->IsShowOpenPage = true;
            fresh->cycling = TeamCollectionActivityInfo->cycling;
            p->SetTeamCollectionActivityData(std::move(fresh));
            break;
        }
        case 4: LogUtil::LogWarning("团队收集: 周期不一致 " + reply.error); break;
        default: LogUtil::LogWarning("团队收集: " + reply.error); break;
    }
}

// Runs when the countdown ends. A player with no room, no place in it or no score is marked as
// having claimed, so ClaimTeamCollectFinalAwards turns back at once. The query then fetches the
// final room and final_award.
void HttpWrapper::OnTeamCollectionActivityTimeEnd() {
    if (!TeamCollectionActivityInfo) return;
    UserDataManager* p = player();
    const ActivityTeamCollectionRoomMemberData* self = rankedSelf(TeamCollectionActivityInfo);
    if (p != nullptr && (!TeamCollectionActivityInfo->room || self == nullptr || self->score < 1))
        p->SetTeamCollectIsCliamedFinalAwards(true);
    QueryTeamCollectActivityStatus();
}

// The first test that matches decides, so the order matters: CompleteOver hides everything else.
// Without a held event, a stored record or the needed level the answer is None.
ETeamCollectionActivityTimeState HttpWrapper::GetTeamCollectionActivityTimeState() {
    using S = ETeamCollectionActivityTimeState;
    if (!IsActivitySwitchOn(EActivityType::TeamCollection)) return S::None;
    S state = S::None;
    const UserActivityInfo_TeamCollection* info = teamRecord();
    if (TeamCollectionActivityInfo && info != nullptr &&
        MaxUnlockLevel() >= TeamCollectionActivityInfo->limit_level) {
        const auto& held = *TeamCollectionActivityInfo;
        const bool inTeam = services_ != nullptr && services_->IsInTeam();
        if (info->IsCompleteOver) {
            state = S::CompleteOver;
        } else if (!held.room && !inTeam) {
            // Either a room or a current team is enough to get past this test.
            state = S::NoJoinTeam;
        } else if (!MemoryHelper::GetIsShowTeamCollectionOpenPage()) {
            // Comes before the time check, so a player who has not seen the opening page stays in
            // this state even after the end.
            state = S::NoShowOpenPage;
        } else if (RoomCountdownLeft(kTeamCollectionCountdown) <= 0) {
            // After the end, only a final_award of 0 opens the personal award.
            state = held.final_award == 0 ? S::CanClaimFinalAward : S::TimeOver;
        } else if (!held.room) {
            state = S::NoScore;
        } else {
            switch (held.room->GetCurTeamCollectionJoinState()) {
                case ETeamCollectionJoinState::Join: state = S::HaveScore; break;
                // Both give NoScore, so callers that need to tell them apart also read IsBlack, as
                // IsCanUploadTeamCollectionActivityData does.
                case ETeamCollectionJoinState::NoJoin:
                case ETeamCollectionJoinState::Black: state = S::NoScore; break;
                case ETeamCollectionJoinState::None:
                    // One snapshot without the player is no reason to wipe the progress: ask again.
                    LogUtil::LogWarning("团队收集: 房间里没有玩家");
                    state = S::NoScore;
                    if (!teamStatusAsked_) {
                        // Raised before the query, so that reading the state again meanwhile does
                        // not send a second one. An accepted reply or the next list lowers it.
                        teamStatusAsked_ = true;
                        QueryTeamCollectActivityStatus();
                    }
                    break;
            }
        }
    }
    LogUtil::LogFormat("GetTeamCollectionActivityTimeState: {0}", static_cast<std::int32_t>(state));
    return state;
}

bool HttpWrapper::IsCanUploadTeamCollectionActivityData() {
    using S = ETeamCollectionActivityTimeState;
    const S state = GetTeamCollectionActivityTimeState();
    if (state == S::NoShowOpenPage || state == S::HaveScore) return true;
    const UserActivityInfo_TeamCollection* info = teamRecord();
    return state == S::NoScore && info != nullptr && !info->IsBlack;
}

// Decided on the way into a battle and read by CheckTeamCollectionActivityWinBattle. Clearing it
// first keeps the answer of an earlier battle from counting for this one.
void HttpWrapper::CheckTeamCollectAcitvityIntoBattle(bool isCanAddScore) {
    _teamCollectActivityIntoBattleIsInMatch = false;
    if (isCanAddScore && IsCanUploadTeamCollectionActivityData())
        _teamCollectActivityIntoBattleIsInMatch = true;
}

void HttpWrapper::CheckTeamCollectionActivityWinBattle(std::int32_t gain) {
    // A full team score ends the gains for all its members. IsCanUploadTeamCollectionActivityData
    // is true only with a held event, which is why start_ts can be read further down without a
    // test.
    if (IsFullTeamCollectTeamScore() || !IsCanUploadTeamCollectionActivityData() ||
        !_teamCollectActivityIntoBattleIsInMatch)
        return;
    UserDataManager* p = player();
    if (p == nullptr) return;
    // The reminder is scheduled with the first points only, while the stored score is still 0.
    if (p->GetTeamCollectionActivityScore() == 0) {
        // Indexed by the local weekday, 0 to 6: index 0 gives 12:00 and index 6 gives 15:00. The
        // day is three days, or 259200 seconds, after the start.
        static constexpr const char* kClock[] = {"12:00:00", "16:00:00", "13:00:00", "16:00:00",
                                                 "13:00:00", "15:00:00", "15:00:00"};
        const std::int64_t third = TeamCollectionActivityInfo->start_ts + 3 * 86400;
        const std::int32_t weekDay = LocalWeekday(third);
        ScheduleRoomReminder(10017, "push_019", LocalClockOn(third, kClock[weekDay]) - GetCurrentTime());
    }
    // -1 means that no test value is set; any other value replaces the gain of the battle.
    const std::int32_t add = _testTeamCollectAddScore != -1 ? _testTeamCollectAddScore : gain;
    MemoryHelper::SetTeamCollectActivityGetScore(add);
    AddTeamCollectScore(add);
}

// Gives the server time at which the local clock shows the given time on the local day of
// serverSeconds. With an offset of 28800, 100000 becomes local 128800, whose day starts at 86400;
// "13:00:00" adds 46800, and taking the offset off again gives 104400.
std::int64_t HttpWrapper::LocalClockOn(std::int64_t serverSeconds, const char* clock) const {
    const std::int64_t offset = platform().time().localOffset().count();
    const std::int64_t local = serverSeconds + offset;
    // Integer division rounds towards zero, so times below zero need the shift to reach the start
    // of their own day: -1 gives -86400 and not 0.
    const std::int64_t dayStart = (local >= 0 ? local / 86400 : (local - 86399) / 86400) * 86400;
    int h = 0, m = 0, s = 0;
    // A clock text that does not parse counts as midnight.
    if (std::sscanf(clock, "%d:%d:%d", &h, &m, &s) != 3) h = m = s = 0;
    return dayStart + h * 3600 + m * 60 + s - offset;
}

// With steps at 10, 20 and 30, a score of 25 is not full and 30 is. A level without steps counts
// as full, so wins add nothing there.
bool HttpWrapper::IsFullTeamCollectTeamScore() const {
    if (!TeamCollectionActivityInfo || !TeamCollectionActivityInfo->room) return false;
    const auto& r = *TeamCollectionActivityInfo->room;
    for (const auto& step : TeamCollectionActivityInfo->config.GetRoomLevel(std::to_string(r.level)))
        if (r.score < step.score) return false;
    return true;
}

// Added locally first, because the upload reads the stored score.
void HttpWrapper::AddTeamCollectScore(std::int32_t score) {
    if (UserDataManager* p = player()) p->AddTeamCollectionActivityScore(score);
    UpLoadTeamCollectionData();
}

// Counts the steps reached, which is also the number of boxes open to the team: a score of 25
// against 10, 20 and 30 gives 2.
std::int32_t HttpWrapper::GetTeamCollectScoreProgress() const {
    if (!TeamCollectionActivityInfo || !TeamCollectionActivityInfo->room) return 0;
    const auto& r = *TeamCollectionActivityInfo->room;
    std::int32_t reached = 0;
    for (const auto& step : TeamCollectionActivityInfo->config.GetRoomLevel(std::to_string(r.level)))
        reached += r.score >= step.score ? 1 : 0;
    return reached;
}

// The server value comes from the room's member list and decides about awards; the local one may
// be ahead of it until an upload is answered. A negative server score reads as 0.
std::int32_t HttpWrapper::GetTeamCollectMyScore(bool isFormServer) const {
    if (!isFormServer) {
        const UserDataManager* p = player();
        return p != nullptr ? p->GetTeamCollectionActivityScore() : 0;
    }
    const ActivityTeamCollectionRoomMemberData* self = rankedSelf(TeamCollectionActivityInfo);
    return self != nullptr ? std::max(0, self->score) : 0;
}

// The player must have scored for the team as the server sees it. With two steps reached and one
// box claimed there is one left to take; with two claimed there is none.
bool HttpWrapper::IsCanGetTeamCollectTeamAwards() const {
    return GetTeamCollectMyScore(true) >= 1 && claimedBoxes(teamRecord()) < GetTeamCollectScoreProgress();
}

bool HttpWrapper::IsClaimedTeamCollectAllBoxAwards() const {
    // Three claimed boxes count as all of them.
    return claimedBoxes(teamRecord()) > 2;
}

bool HttpWrapper::IsCanGetTeamCollectRankAwards() {
    if (GetTeamCollectMyScore(true) < 1) return false;
    const UserActivityInfo_TeamCollection* info = teamRecord();
    if (info == nullptr || info->IsClaimedPersonalAward) return false;
    // Once the final award is open, team boxes still waiting come first. In the other states the
    // personal award needs all boxes claimed.
    if (GetTeamCollectionActivityTimeState() == ETeamCollectionActivityTimeState::CanClaimFinalAward)
        return !IsCanGetTeamCollectTeamAwards();
    return IsClaimedTeamCollectAllBoxAwards();
}

bool HttpWrapper::IsCanGetTeamCollectAnyAwards() {
    return IsCanGetTeamCollectTeamAwards() || IsCanGetTeamCollectRankAwards();
}

std::vector<Award> HttpWrapper::GetTeamCollectionRankAward(std::int32_t place) const {
    if (!TeamCollectionActivityInfo || !TeamCollectionActivityInfo->room) return {};
    const auto& awards = TeamCollectionActivityInfo->config.final_awards;
    const auto found = awards.find("default");
    if (found == awards.end()) return {};
    const ActivityTeamCollectionAwardConfigItem* last = nullptr;
    // The loop does not stop at a match, so if a place is listed twice the later entry is used. A
    // place that is not listed gives an empty list.
    for (const auto& item : found->second)
        if (item.rank == place) last = &item;
    if (last == nullptr) return {};
    // Stands in when no itemCatalog_ is set; static, so it is built once and shared by later
    // calls.
    static const TableItemCatalog tableItems;
    const ItemCatalog& items = itemCatalog_ ? *itemCatalog_ : static_cast<const ItemCatalog&>(tableItems);
    return CommonHelper::ConvertAwards<Award>(last->award, items);
}

void HttpWrapper::ClaimTeamCollectFinalAwards() {
    UserDataManager* p = player();
    if (p == nullptr) return;
    if (p->GetTeamCollectIsCliamedFinalAwards()) {
        LogUtil::LogWarning("团队收集: 个人奖励已领取");
        return;
    }
    // Marked before anything is paid, so a second call stops at the check above and the award is
    // not granted twice.
    p->SetTeamCollectIsCliamedFinalAwards(true);
    const ActivityTeamCollectionRoomMemberData* self = rankedSelf(TeamCollectionActivityInfo);
    // Without a scoring member there is nothing to pay. The mark stays, and the message goes out
    // at once since no award window will send it.
    if (self == nullptr || self->score < 1) {
        MessageDispatcher::SendMessage(kUpdateMessage);
        return;
    }
    const std::vector<Award> awards = GetTeamCollectionRankAward(self->rank);
    if (awards.empty()) return;
    p->ChangePropCount(&awards, kRankAwardSource, true);
    if (services_ != nullptr) {
        GeneralAwardData data;
        data.Awards = awards;
        data.ShowType = EGeneralAwardShowType::AppearInPlace;
        // With an award window, listeners are told when the player closes it, not at the moment of
        // the grant.
        data.HandleOnCloseAction = [] { MessageDispatcher::SendMessage(kUpdateMessage); };
        services_->OpenAwardGeneral(std::move(data));
    }
}

std::shared_ptr<TeamCollectionActivityUserData> HttpWrapper::GetTeamCollectionActivityListReqData() const {
    const UserDataManager* p = player();
    if (p == nullptr) return nullptr;
    // Asks for cycle 0 when no event is held. The entry is left out for a record without a cycle
    // or team, and once the personal award is claimed.
    const UserActivityInfo_TeamCollection* info = p->GetTeamCollectionActivityDataIgnoreNull(
        TeamCollectionActivityInfo ? TeamCollectionActivityInfo->cycling : 0);
    if (info == nullptr || info->cycling < 1 || info->IsClaimedPersonalAward || info->TeamID.empty())
        return nullptr;
    auto entry = std::make_shared<TeamCollectionActivityUserData>();
    entry->cycling = info->cycling;
    entry->team_id = info->TeamID;
    return entry;
}

// Taken from the start time of the held event; without one there is no value rather than a weekday
// that could be mistaken for a real one.
std::optional<std::int32_t> HttpWrapper::TeamCollectionOpenWeekdayOfHeld() const {
    if (!TeamCollectionActivityInfo) return std::nullopt;
    return LocalWeekday(TeamCollectionActivityInfo->start_ts);
}

}  // namespace m3
