// The team requests, the handlers of their answers, the broadcasts and pushes, and the ranks.

#include "team/net/WebSocketWrapper.h"

#include <charconv>

namespace m3::team {

namespace {

// An answer counts as granted only when isok is set and it carries no error, so isok with an error
// attached is still a refusal. The quit, edit and kick requests use this test, each after its own
// null check.
bool granted(const SocketProtoRespBase& resp) {
    return resp.isok && !resp.error;
}

// The cast yields null both for a null record and for a record of another type. Each handler that
// reads a field through it tests the pointer first and drops the message when it is null.
template <class T>
std::shared_ptr<T> as(const std::shared_ptr<SocketProtoRespBase>& record) {
    return std::dynamic_pointer_cast<T>(record);
}

// Overwrites all eight helper slots, including those the broadcast leaves empty, so the entry ends
// up mirroring the broadcast instead of merging with what it held before.
void copyHelpers(EnergyRequestData& to, const Proto_EnergyHelpBroadcast& from) {
    to.helper1 = from.helper1, to.helper1_name = from.helper1_name;
    to.helper2 = from.helper2, to.helper2_name = from.helper2_name;
    to.helper3 = from.helper3, to.helper3_name = from.helper3_name;
    to.helper4 = from.helper4, to.helper4_name = from.helper4_name;
    to.helper5 = from.helper5, to.helper5_name = from.helper5_name;
    to.helper6 = from.helper6, to.helper6_name = from.helper6_name;
    to.helper7 = from.helper7, to.helper7_name = from.helper7_name;
    to.helper8 = from.helper8, to.helper8_name = from.helper8_name;
}

}  // namespace

// ---- Requests ----

void WebSocketWrapper::RequsetCreateTeam(const std::string& teamName, const std::string& teamDes,
                                         std::int32_t teamBadge, std::int32_t minLevelId, bool isOpen,
                                         std::function<void(bool)> callback) {
    Info("请求创建团队!");
    // The request is held by a shared_ptr because the answer handler needs it again: OnCreateTeam
    // takes the name, badge and limits from the request along with the server's answer. A local
    // request would be gone by the time the answer comes.
    auto req = std::make_shared<Proto_CreateTeamReq>();
    req->name = teamName;
    req->des = teamDes;
    req->badge = teamBadge;
    req->min_lv = minLevelId;
    req->isopen = isOpen;
    SendMessage<Proto_CreateTeamResp>(
        *req,
        [this, req, callback](std::shared_ptr<Proto_CreateTeamResp> answer) {
            Info("请求创建团队返回!");
            const auto resp = Need(answer);
            // In this answer error is a plain number and 0 means success, unlike the answers whose
            // error is an object with an error_code. On failure the team state stays untouched and
            // the callback gets false.
            if (resp->error != 0) {
                Error("创建团队错误,resp.error = " + std::to_string(resp->error));
                if (callback) callback(false);
                return;
            }
            // The order matters: the team state is updated first, then the refresh is published,
            // then the callback runs. Listeners of the refresh read the team state to choose their
            // view, so publishing earlier would show them the player still without a team.
            team_.OnCreateTeam(*resp, *req);
            Publish("TEAM_PAGETEAM_REFERSH");
            if (callback) callback(true);
        },
        true);
}

// Both bounds are indices and end is included: the team page asks for start to start + count - 1,
// so a page of 20 from the beginning is 0 to 19.
void WebSocketWrapper::RequestSearchTeam(const std::string& searchWord, std::int32_t start,
                                         std::int32_t end) {
    Info("搜索团队!");
    Proto_SearchTeamReq req;
    req.search_word = searchWord;
    req.start = start;
    req.end = end;
    SendMessage<Proto_SearchTeamResp>(
        req,
        [this](std::shared_ptr<Proto_SearchTeamResp> resp) {
            Info("搜索团队返回!");
            // The answer itself travels as the message's data. Page_Team::OnRecieveSearchTeam
            // casts it to std::shared_ptr<Proto_SearchTeamResp>, and std::any matches exact types
            // only, so changing the payload type here would make the page ignore the message.
            Publish("RECIEVE_SEARCH_TEAM", Need(resp));
        },
        false);
}

void WebSocketWrapper::RequestTeamRecommend() {
    Info("请求推荐团队!");
    // nullopt stands for "no answer yet", which differs from an empty list, meaning "answered, no
    // teams". The page keeps its spinner for the first and shows its no-team panel for the second.
    team_.SetTeamRecommendDatas(std::nullopt);
    Proto_TeamRecommendReq req;
    SendMessage<Proto_TeamRecommendResp>(
        req,
        [this](std::shared_ptr<Proto_TeamRecommendResp> answer) {
            Info("请求推荐团队返回!");
            const auto resp = Need(answer);
            team_.SetTeamRecommendDatas(resp->team_list_info);
            Publish("RECIEVE_RECOMMEND_TEAM");
        },
        false);
}

void WebSocketWrapper::RequestSelfTeamInfo() {
    Info("请求团队信息!");
    Proto_TeamInfoReq req;
    req.team_id = team_.TeamId();
    SendMessage<Proto_TeamInfoResp>(
        req,
        [this](std::shared_ptr<Proto_TeamInfoResp> answer) {
            Info("请求团队信息返回!");
            const auto resp = Need(answer);
            resp->Format(team_.MyMemberId());
            team_.SetTeamId(resp->team_info.team_id);
            // This is a copy of the team as stored before the answer, taken before SetTeamInfo
            // replaces it, so the old join time can still be compared.
            const std::optional<TeamData> current = team_.TeamInfo();
            // A join time of 0 in the answer does not erase a known one. With 1700 stored and 0
            // received, 1700 is kept; a non-zero time in the answer replaces the stored one.
            if (current && current->join_team_ts > 0 && resp->team_info.join_team_ts == 0)
                resp->team_info.join_team_ts = current->join_team_ts;
            team_.SetTeamInfo(resp->team_info);
            team_.SetMemberDatas(resp->member_info);
            team_.CheckCaptain();
            Publish("REFRESH_TEAM_INFO");
        },
        false);
}

void WebSocketWrapper::RequestOtherTeamInfo(const std::string& teamId) {
    Info("请求其他团队信息!");
    // The previous team is dropped before the request goes out. Until a good answer arrives, and
    // also after error 118, OtherTeamInfo is therefore empty and no reader can take the old team
    // for the requested one.
    OtherTeamInfo.reset();
    Proto_TeamInfoReq req;
    req.team_id = teamId;
    SendMessage<Proto_TeamInfoResp>(
        req,
        [this](std::shared_ptr<Proto_TeamInfoResp> answer) {
            Info("请求其他团队信息返回!");
            const auto resp = Need(answer);
            if (resp->ErrorCode() == 118) {
                host_.ShowNoticeBox("common_notice", "team_exist", "common_ok");
                return;
            }
            resp->Format(team_.MyMemberId());
            // Stored before the message is published, because the message carries no data and its
            // listeners have to read the team from OtherTeamInfo.
            OtherTeamInfo = resp;
            Publish("RECIEVE_OTHERTEAM_TEAM");
        },
        false);
}

// Has four outcomes: error 118 shows a notice, a team id with is_waiting records a pending
// request, a team id without it joins at once, and an answer without a team id only refreshes the
// views.
void WebSocketWrapper::RequestJoinTeam(const std::string& teamId) {
    Info("请求加入团队!");
    Proto_JoinTeamReq req;
    req.team_id = teamId;
    SendMessage<Proto_JoinTeamResp>(
        req,
        [this, teamId](std::shared_ptr<Proto_JoinTeamResp> answer) {
            Info("请求加入团队返回!");
            const auto resp = Need(answer);
            if (resp->ErrorCode() == 118) {
                host_.ShowNoticeBox("common_notice", "team_exist", "common_ok");
                return;
            }
            // This test must come before the next one. Both need a non-empty team id, so in the
            // other order a request still waiting for approval would be handled as a finished
            // join.
            if (!resp->team_id.empty() && resp->is_waiting) {
                team_.OnJoinTeamReqSended(teamId);
                // The id sent is the requested one, as a std::string. The team page looks it up
                // among its search results and marks that row as waiting.
                Publish("TEAM_JOINREQ_CALLBACK", teamId);
                return;
            }
            if (!resp->team_id.empty()) {
                team_.OnJoinTeam(*resp);
                Publish("REFRESH_TEAM_INFO");
                Publish("TEAM_PAGETEAM_REFERSH");
                Publish("TEAM_JOIN_SUCCESS_NO_WAITING", resp);
                return;
            }
            Publish("REFRESH_TEAM_INFO");
            Publish("TEAM_PAGETEAM_REFERSH");
        },
        true);
}

void WebSocketWrapper::RequestAnswerJoinTeam(const std::string& requestId, bool allowJoin,
                                             std::function<void()> callback) {
    const std::optional<TeamData> info = team_.TeamInfo();
    // An open team takes members without approval, so there is nothing to answer: the pending
    // entry is removed, the callback runs and no request is sent.
    if (info && info->isopen) {
        host_.ShowFloatTip("team_mess_text1");
        team_.RemoveRequestJoinChatData(requestId);
        if (callback) callback();
        return;
    }
    Info("应答他人加入团队!");
    Proto_JoinTeamAnswerReq req;
    req.answer = allowJoin;
    req.request_id = requestId;
    SendMessage<Proto_JoinTeamAnswerResp>(
        req,
        [this, requestId, callback](std::shared_ptr<Proto_JoinTeamAnswerResp> resp) {
            // Errors 115 and 113 only choose a tip. Whatever the answer, even a null one, the
            // entry is removed from the chat and the callback runs, so an answered request does
            // not linger in the list.
            if (resp && !resp->isok) {
                if (resp->ErrorCode() == 115) host_.ShowFloatTip("team_mess_text2");
                if (resp->ErrorCode() == 113) host_.ShowFloatTip("team_mess_text1");
            }
            Info("应答他人加入团队返回!");
            team_.RemoveRequestJoinChatData(requestId);
            if (callback) callback();
        },
        true);
}

// The callback gets false when the answer carries an error, and then the team state is not
// touched. On success OnChangeTeam runs first, so the callback already sees the new team.
void WebSocketWrapper::ChangeTeam(const std::string& teamId, std::function<void(bool)> callBack) {
    Info("请求切换团队!");
    Proto_ChangeTeamReq req;
    req.target_team_id = teamId;
    SendMessage<Proto_ChangeTeamResp>(
        req,
        [this, callBack](std::shared_ptr<Proto_ChangeTeamResp> answer) {
            Info("请求切换团队返回!");
            const auto resp = Need(answer);
            if (resp->error) {
                if (callBack) callBack(false);
                return;
            }
            team_.OnChangeTeam(*resp);
            if (callBack) callBack(true);
        },
        true);
}

void WebSocketWrapper::RequestQuitTeam(std::function<void()> callback) {
    Info("请求离开团队!");
    Proto_QuitTeamReq req;
    SendMessage<Proto_QuitTeamResp>(
        req,
        [this, callback](std::shared_ptr<Proto_QuitTeamResp> resp) {
            Info("请求离开团队返回!");
            // A refusal keeps the player in the team.
            if (!resp || !granted(*resp)) {
                host_.ShowFloatTip("team_request_failed");
            } else {
                team_.OnQuitTeam(false);
                Publish("TEAM_PAGETEAM_REFERSH");
                host_.RecordSundryEvent(kTeamLeftEvent);
            }
            // The callback runs after a refusal as well as after success and gets no result, so a
            // caller that needs the outcome has to read the team state.
            if (callback) callback();
        },
        true);
}

// The new values are captured by the answer handler because they are stored from the request, not
// from the answer. They reach the local team only once the server has granted the edit.
void WebSocketWrapper::RequsetEditTeam(const std::string& teamDes, std::int32_t teamBadge,
                                       std::int32_t minLevelId, bool isOpen, std::function<void()> callback) {
    Info("请求编辑团队!");
    Proto_EditTeamInfoReq req;
    req.des = teamDes;
    req.isopen = isOpen;
    req.min_lv = minLevelId;
    req.badge = teamBadge;
    SendMessage<Proto_EditTeamResp>(
        req,
        [this, teamDes, teamBadge, minLevelId, isOpen, callback](std::shared_ptr<Proto_EditTeamResp> resp) {
            Info("请求编辑团队返回!");
            if (!resp || !granted(*resp)) {
                host_.ShowFloatTip("team_request_failed");
            } else if (std::optional<TeamData> info = team_.TeamInfo()) {
                info->des = teamDes;
                info->min_lv = minLevelId;
                info->isopen = isOpen;
                info->badge = teamBadge;
                // info is a local copy, so the edited fields take effect only through this call.
                // If the player has no team info by now, the whole step is skipped.
                team_.SetTeamInfo(*info);
            }
            if (callback) callback();
        },
        true);
}

void WebSocketWrapper::RequsetKickMember(const std::string& memberId, std::function<void(bool)> callback) {
    Info("请求踢出成员!");
    Proto_KickMemberReq req;
    req.member_id = memberId;
    SendMessage<Proto_KickMemberResp>(
        req,
        [this, callback](std::shared_ptr<Proto_KickMemberResp> resp) {
            // The member leaves the list with the broadcast; a refusal only tells the captain.
            const bool isOk = resp && granted(*resp);
            if (!isOk) host_.ShowFloatTip("team_request_failed");
            if (callback) callback(isOk);
        },
        true);
}

void WebSocketWrapper::RequsetChangeCaptain(const std::string& memberId, std::function<void(bool)> callback) {
    Info("请求改变队长!");
    Proto_ChangeCaptainReq req;
    req.change_member_id = memberId;
    SendMessage<Proto_ChangeCaptainResp>(
        req,
        [callback](std::shared_ptr<Proto_ChangeCaptainResp> resp) {
            // A null answer is reported as false. The local captain is not changed here; that
            // happens in HandleTeamInfoBroadcast when the change-captain broadcast arrives.
            if (callback) callback(resp && resp->isok);
        },
        true);
}

void WebSocketWrapper::RequestSetMyMemberInfo() {
    Info("RequestSetMyMemberInfo!!!");
    Proto_SetMemberInfoReq req;
    req.user_id = host_.PlayerId();
    req.member_name = host_.PlayerName();
    req.lv = team_.GetSelfLv();
    req.avatar = host_.PlayerHead();
    SendMessage<Proto_SetMemberInfoResp>(
        req,
        [this](std::shared_ptr<Proto_SetMemberInfoResp>) {
            // The answer's content is not read. Its arrival is the signal to bring the player's
            // own row in the cached rank up to date with the name, avatar and level.
            OnPlayerDataChange();
            Info("RequestSetMyMemberInfo Complete!!!");
        },
        false);
}

void WebSocketWrapper::RequestSendChat(const std::string& content) {
    Info("聊天发送请求!");
    Proto_ChatReq req;
    req.content = content;
    // No answer handler is given, and the text is not added to the chat here. Chat lines enter the
    // list through HandleChatBroadcast.
    SendMessage(req);
}

void WebSocketWrapper::RequestEnergy() {
    Info("请求体力!");
    Proto_EnergyReq req;
    SendMessage<Proto_EnergyResp>(
        req,
        [this](std::shared_ptr<Proto_EnergyResp> answer) {
            Info("请求体力返回!");
            const auto resp = Need(answer);
            const std::int64_t now = host_.UnixSeconds();
            std::int64_t next = 0;
            if (resp->isok) {
                // After a granted request the next one is allowed a full cooldown from now. With
                // now at 1000 and a cooldown of 600 seconds, the stored time is 1600.
                next = now + team_.RequestEnergyCDTime();
            } else {
                // Error 110 is the one refusal that goes on to the remaining wait in opt1. Any
                // other refusal returns here and leaves the stored request time as it was.
                if (!resp->error || resp->error->error_code != 110) return;
                const std::string& opt1 = resp->error->opt1;
                std::int64_t millis = 0;
                // from_chars does not throw and reports how far it read. Requiring the end of the
                // string rejects trailing characters, so "9000ms" is refused, as are an empty
                // string, a number too large for 64 bits and a negative one.
                const auto [end, ec] = std::from_chars(opt1.data(), opt1.data() + opt1.size(), millis);
                if (ec != std::errc() || end != opt1.data() + opt1.size() || millis < 0) {
                    Info("请求体力返回! resp.error.opt1 错误 " + opt1);
                    return;
                }
                Info("请求体力返回! residueTime " + std::to_string(millis / 1000));
                // opt1 is in milliseconds while the stored time is in seconds, and the division
                // drops the remainder: "90500" gives now + 90.
                next = now + millis / 1000;
            }
            host_.SetRequestLifeTime(next);
        },
        true);
}

void WebSocketWrapper::RequestSendEnergy(const std::string& teamMemberId) {
    Info("赠送体力!");
    Proto_EnergyHelpReq req;
    req.to_help_member_id = teamMemberId;
    // The answer is only logged. The request's count, its helpers and the gold for helping all
    // come with the energy help broadcast in HandleEnergyBroadcast.
    SendMessage<Proto_EnergyHelpResp>(
        req, [this](std::shared_ptr<Proto_EnergyHelpResp>) { Info("赠送体力返回!"); }, true);
}

void WebSocketWrapper::RequestCheckBattlePassGift() {
    Info("检查通行证宝箱!");
    Proto_CheckBattlePassGiftReq req;
    SendMessage(req);
}

void WebSocketWrapper::RequestClaimBattlePassGift(const std::string& boxId, std::function<void()> complete) {
    Info("领取通行证宝箱!");
    Proto_ClaimBattlePassGiftReq req;
    req.box_id = boxId;
    SendMessage<Proto_ClaimBattlePassGiftResp>(
        req,
        [this, boxId, complete](std::shared_ptr<Proto_ClaimBattlePassGiftResp> answer) {
            const auto resp = Need(answer);
            Info(std::string("领取通行证宝箱返回!  ") + (resp->isok ? "True" : "False"));
            // A refused claim ends here: the box stays unclaimed, nothing is paid and complete is
            // not called.
            if (resp->error || !resp->isok) return;
            Publish("TEAM_BATTLEPASSGIFT_CLAIM");
            const std::shared_ptr<BattlePassGiftData> box = team_.FindBattlePassGift(boxId);
            if (!box) {
                Info("领取通行证宝箱返回!  没有找到对应的通行证奖励数据 boxId " + boxId);
                return;
            }
            // The box is marked before it is handed to the team state and the chat, so both are
            // updated with the claimed state.
            box->is_claimed = true;
            team_.UpdateBattlePassGiftRequesttData(box);
            team_.UpdateChatData(box);
            // The award is the server's word for this box, paid once whatever arrives again.
            const std::string& award = resp->award.empty() ? box->award : resp->award;
            if (Remember(grantedBoxes_, grantedBoxesOrder_, boxId)) host_.GrantAward(award, boxId);
            Publish("TEAM_BATTLEPASSGIFT_CLAIM");
            if (complete) complete();
        },
        false);
}

void WebSocketWrapper::CheckExpiredBattlePassGift() {
    // Before login the call does nothing, so callers may run it at any time, for example from a
    // timer.
    if (isLogined_) team_.CheckExpiredBattlePassGiftChatData();
}

// ---- Broadcasts and pushes ----

void WebSocketWrapper::HandleEnergyBroadcast(const std::string& action,
                                             const std::shared_ptr<SocketProtoRespBase>& record) {
    // The action string picks the branch and the cast then confirms the record's type. A record
    // that does not match its action is dropped without a message.
    if (action == Proto_EnergyBroadcast::ACTION) {
        const auto b = as<Proto_EnergyBroadcast>(record);
        if (!b) return;
        auto request = std::make_shared<EnergyRequestData>();
        request->from_id = b->from_id;
        request->from_name = b->from_name;
        request->ts = b->ts;
        request->avatar = b->avatar;
        request->head_frame = b->head_frame;
        request->user_tag = b->user_tag;
        request->max_count = b->max_count;
        team_.AddEnergyRequestData(request);
        Publish("TEAM_LIFE_REQUEST");
    } else if (action == Proto_EnergyHelpBroadcast::ACTION) {
        const auto b = as<Proto_EnergyHelpBroadcast>(record);
        if (!b) return;
        // The help names its request by the request's time stamp, so ts has to stay the value that
        // came with the original energy broadcast.
        const std::shared_ptr<EnergyRequestData> entry = team_.FindEnergyRequest(b->ts);
        if (!entry) {
            Error("energy_help_broadcast 消息处理出错,本地没有对应的体力帮助消息!ts = " +
                  std::to_string(b->ts) + ",from_id = " + b->from_id + ",from_name = " + b->from_name);
        } else {
            // Here from_id is the member who asked for lives. When that is the player, someone has
            // just helped them, and the mail is fetched.
            if (b->from_id == team_.MyMemberId()) host_.RequestGetEmail();
            entry->from_id = b->from_id;
            entry->from_name = b->from_name;
            entry->ts = b->ts;
            entry->count = b->count;
            // entry is the stored request itself, shared with the team state, so these writes
            // change it in place; UpdateChatData then passes the change on to the chat.
            copyHelpers(*entry, *b);
            entry->max_count = b->max_count;
            team_.UpdateChatData(entry);
            // The check for an empty own id matters: without it, an unknown own id would equal an
            // empty helper id and the player would be paid for help they did not give.
            if (!team_.MyMemberId().empty() && GetHelpMemberId(*entry) == team_.MyMemberId()) {
                // Paid once per request: a repeated broadcast of the same help pays nothing more.
                if (Remember(paidHelps_, paidHelpsOrder_,
                             entry->from_id + "\n" + std::to_string(entry->ts))) {
                    host_.AddGold(HelpLiftGold, kHelpGoldSource);
                    Publish("TEAM_LIFE_HELP_SELF", entry);
                }
            } else if (b->count >= b->max_count) {
                // A request that has all its lives leaves the chat. This branch is taken only when
                // the helper check above did not match the player.
                team_.RemoveEnergyRequestChatData(entry);
            }
        }
        Publish("TEAM_LIFE_HELP");
    } else if (action == Proto_EnergyListBroadcast::ACTION) {
        // The list broadcast replaces single updates with a whole list, which UpDateEnergyListData
        // takes over. It returns without publishing TEAM_LIFE_HELP.
        if (const auto b = as<Proto_EnergyListBroadcast>(record)) UpDateEnergyListData(b->energy_list);
    }
}

void WebSocketWrapper::HandleChatBroadcast(const std::string& action,
                                           const std::shared_ptr<SocketProtoRespBase>& record) {
    if (action != Proto_ChatBroadcast::ACTION) return;
    const auto b = as<Proto_ChatBroadcast>(record);
    if (!b) return;
    auto words = std::make_shared<ChatWordsData>();
    words->content = b->content;
    words->from_id = b->from_id;
    words->from_name = b->from_name;
    words->ts = b->ts;
    words->chat_index = b->chat_index;
    words->avatar = b->avatar;
    words->head_frame = b->head_frame;
    words->user_tag = b->user_tag;
    team_.AddWordsData(words);
}

void WebSocketWrapper::HandleBattlePassBroadcast(const std::string& action,
                                                 const std::shared_ptr<SocketProtoRespBase>& record) {
    // Any other action is ignored, so a caller may offer this handler messages that are not meant
    // for it.
    if (action != Proto_BattlePassGiftBroadcast::ACTION) return;
    const auto b = as<Proto_BattlePassGiftBroadcast>(record);
    if (!b) return;
    auto box = std::make_shared<BattlePassGiftData>();
    box->from_id = b->from_id;
    box->from_name = b->from_name;
    box->ts = b->ts;
    box->expired_ts = b->expired_ts;
    box->box_id = b->box_id;
    box->is_claimed = b->is_claimed;
    box->award = b->award;
    team_.AddBattlePassGiftRequestData(box);
    Publish("TEAM_BATTLEPASSGIFT_ADD");
}

void WebSocketWrapper::HandleTeamInfoBroadcast(const std::string& action,
                                               const std::shared_ptr<SocketProtoRespBase>& record) {
    if (action == Proto_EditTeamInfoBroadcast::ACTION) {
        const auto b = as<Proto_EditTeamInfoBroadcast>(record);
        std::optional<TeamData> info = team_.TeamInfo();
        // The edit is applied on top of the stored team, so without one there is nothing to
        // change. Fields that are not set below, such as the name, keep their values.
        if (!b || !info) return;
        info->des = b->des;
        info->isopen = b->isopen;
        info->min_lv = b->min_lv;
        info->badge = b->badge;
        team_.SetTeamInfo(*info);
        Publish("BROADCAST_TEAM_INFO_UPDATE");
    } else if (action == Proto_QuitTeamRequestBroadcast::ACTION) {
        const auto b = as<Proto_QuitTeamRequestBroadcast>(record);
        if (!b) return;
        auto event = std::make_shared<EventTeamData>();
        event->type = "team_quit";
        // The time comes from the local clock, converted from seconds to milliseconds: 1700
        // becomes 1700000.
        event->ts = host_.UnixSeconds() * 1000;
        event->from_id = b->member_id;
        event->from_name = b->name;
        event->user_tag = b->user_tag;
        team_.AddEventTeamData(event);
        // The leaver's open energy requests go together with the member, so the chat does not keep
        // offering help to somebody who has left.
        team_.RemoveEnergyRequestChatData(b->member_id);
        team_.RemoveMember(b->member_id);
        Publish("BROADCAST_QUIT_TEAM", event);
        // The count is taken after the removal. A single remaining member can only be the player,
        // who therefore becomes captain without waiting for a captain broadcast.
        if (team_.MemberCount() == 1) {
            team_.SetCaptain(team_.MyMemberId());
            Publish("TEAM_PAGETEAM_REFERSH");
        }
    } else if (action == Proto_JoinTeamBroadcast::ACTION) {
        const auto b = as<Proto_JoinTeamBroadcast>(record);
        // The player's own join is skipped because it is handled elsewhere, by the join answer or
        // the join push. Handling it here too would announce the player to themselves.
        if (!b || !team_.IsInTeam() || b->member_id == team_.MyMemberId()) return;
        auto event = std::make_shared<EventTeamData>();
        event->type = "team_join";
        event->ts = b->ts;
        event->from_id = b->member_id;
        event->from_name = b->name;
        event->user_tag = b->user_tag;
        team_.AddEventTeamData(event);
        Publish("BROADCAST_JOIN_TEAM", event);
        MemberData member;
        member.member_id = b->member_id;
        member.name = b->name;
        member.avatar = b->avatar;
        member.lv = b->lv;
        member.head_frame = b->head_frame;
        member.user_tag = b->user_tag;
        // The broadcast has just reported the join, so the member starts as online; later login
        // and logout broadcasts change that.
        member.is_online = true;
        team_.AddMember(member);
    } else if (action == Proto_LoginBroadcast::ACTION) {
        if (const auto b = as<Proto_LoginBroadcast>(record)) team_.TeamMemberOnLine(b->member_id);
    } else if (action == Proto_LogoutBroadcast::ACTION) {
        if (const auto b = as<Proto_LogoutBroadcast>(record)) team_.TeamMemberOutLine(b->member_id);
    } else if (action == Proto_KickMemberBroadcast::ACTION) {
        const auto b = as<Proto_KickMemberBroadcast>(record);
        if (!b) return;
        team_.RemoveEnergyRequestChatData(b->member_id);
        team_.RemoveMember(b->member_id);
        // The member is removed locally at once, and the full team is then requested so that the
        // local list is replaced by the server's.
        RequestSelfTeamInfo();
        Publish("BROADCAST_MEMBER_KICK", b->member_id);
    } else if (action == Proto_MemberInfoChangedBroadcast::ACTION) {
        const auto b = as<Proto_MemberInfoChangedBroadcast>(record);
        if (!b) return;
        team_.MemberInfoChange(*b);
        Publish("BROADCAST_MEMBERINFO_CHANGE", b);
    } else if (action == Proto_ChangeCaptainBroadcast::ACTION) {
        const auto b = as<Proto_ChangeCaptainBroadcast>(record);
        if (!b || !team_.IsInTeam()) return;
        auto event = std::make_shared<EventTeamData>();
        event->type = "change_manager";
        event->ts = b->ts;
        event->from_id = b->member_id;
        // The event shows the new captain's name in from_name and the former captain's in
        // old_name; from_id is the broadcast's member_id.
        event->from_name = b->new_mg_name;
        event->old_name = b->name;
        event->auto_change = b->auto_change;
        team_.AddEventTeamData(event);
        team_.SetCaptain(b->new_mg_member_id);
        Publish("BROADCAST_JOIN_TEAM", event);
        Publish("REFRESH_TEAM_INFO");
        // When member_id is the player, the captaincy has passed away from them. Their pending
        // join requests are dropped, since answering them is now up to the new captain.
        if (b->member_id == team_.MyMemberId()) {
            team_.RemoveAllRequestTeamData();
            Publish("TEAM_PAGETEAM_REFERSH");
        }
    }
}

void WebSocketWrapper::HandleTeamInfoPush(const std::string& action,
                                          const std::shared_ptr<SocketProtoRespBase>& record) {
    if (action == Proto_JoinTeamRequestPush::ACTION) {
        const auto p = as<Proto_JoinTeamRequestPush>(record);
        if (!p) return;
        auto request = std::make_shared<RequestJoinTeamData>();
        request->request_id = p->request_id;
        request->name = p->name;
        request->lv = p->lv;
        request->ts = p->ts;
        request->avatar = p->avatar;
        request->user_tag = p->user_tag;
        team_.AddRequestTeamData(request);
    } else if (action == Proto_KickRespPush::ACTION) {
        TipsData tips;
        tips.type = "be_kicked";
        // The team name is read before OnQuitTeam below, while the team info is still that of the
        // team the player is being removed from. Without team info the tip has no name.
        if (const std::optional<TeamData> info = team_.TeamInfo()) tips.team_name = info->name;
        team_.AddTips(tips);
        team_.OnQuitTeam(false);
        Publish("TEAM_PAGETEAM_REFERSH");
    } else if (action == Proto_JoinTeamRespPush::ACTION) {
        const auto p = as<Proto_JoinTeamRespPush>(record);
        if (!p) return;
        team_.OnRecieveJoinTeamPush(*p);
        Publish("TEAM_PAGETEAM_REFERSH");
        Publish("REFRESH_TEAM_INFO");
    } else if (action == Proto_ChangeCaptainPush::ACTION) {
        const auto p = as<Proto_ChangeCaptainPush>(record);
        if (!p) return;
        // Each request from the history is copied into a shared object of its own, so the team
        // state can keep it after the push record is gone.
        std::vector<std::shared_ptr<RequestJoinTeamData>> requests;
        for (const RequestJoinTeamData& r : p->request_team_history) {
            auto copy = std::make_shared<RequestJoinTeamData>();
            copy->lv = r.lv;
            copy->request_id = r.request_id;
            copy->name = r.name;
            copy->ts = r.ts;
            copy->avatar = r.avatar;
            copy->user_tag = r.user_tag;
            requests.push_back(std::move(copy));
        }
        // An empty history is not passed on, so the requests already held stay as they are. The
        // team info is requested in either case.
        if (!requests.empty()) team_.AddRequestTeamDatas(std::move(requests));
        Publish("TEAM_PAGETEAM_REFERSH");
        RequestSelfTeamInfo();
    }
}

// ---- Ranks ----

bool WebSocketWrapper::RankGuards() const {
    return host_.HasNetwork() && host_.IsHttpLoggedIn() && isLogined_;
}

void WebSocketWrapper::RequestPlayerRank() {
    if (!host_.HasServerApi() || !RankGuards()) return;
    Info("请求玩家排行榜!");
    Proto_UserRankReq req;
    SendMessage<Proto_UserRankResp>(
        req,
        [this](std::shared_ptr<Proto_UserRankResp> answer) {
            Info("请求玩家排行榜返回!");
            const auto resp = Need(answer);
            resp->Format();
            // The page data and the cache share this one object. OnPlayerDataChange later edits
            // its rows in place, so Format has to run before it is stored.
            PlayerRankInfo = resp;
            host_.StoreUserRank(*resp);
            Publish("RECIVEVE_RANK_PLAYER");
        },
        true);
}

void WebSocketWrapper::RequestTeamRank() {
    if (!host_.HasServerApi() || !RankGuards()) return;
    Info("请求团队排行榜!");
    Proto_TeamRankReq req;
    SendMessage<Proto_TeamRankResp>(
        req,
        [this](std::shared_ptr<Proto_TeamRankResp> answer) {
            Info("请求团队排行榜返回!");
            const auto resp = Need(answer);
            resp->Format();
            team_.SetTeamRankDatas(resp->rank_info);
            host_.StoreTeamRank(resp->rank_info);
            Publish("RECIVEVE_RANK_TEAM");
        },
        true);
}

void WebSocketWrapper::RequestFriendRank(std::function<void()> callback,
                                         const std::vector<std::string>& friends) {
    // When the guards fail, the callback is not called, so a caller must not wait for it to close
    // a spinner or the like.
    if (!RankGuards()) return;
    Info("请求好友排行榜!");
    Proto_FriendRankReq req;
    req.friends = friends;
    SendMessage<Proto_FriendRankResp>(
        req,
        [this, callback](std::shared_ptr<Proto_FriendRankResp> answer) {
            Info("请求好友排行榜返回!");
            const auto resp = Need(answer);
            resp->Format(host_.StoredSocialId());
            FriendRankInfo = resp;
            if (callback) callback();
        },
        true);
}

void WebSocketWrapper::OnPlayerDataChange() {
    // Moves the player's row to its new place in the cached player rank without asking the server.
    // It does nothing until a rank has arrived, or when the rank has no row marked is_self.
    if (!PlayerRankInfo) return;
    std::vector<UserRankData>& rows = PlayerRankInfo->rank_info;
    const auto self = std::find_if(rows.begin(), rows.end(), [](const UserRankData& r) { return r.is_self; });
    if (self == rows.end()) return;
    // The row is copied before it is erased, because erase invalidates the iterator. Taking it out
    // first also keeps the search below from comparing the player with their own old row.
    UserRankData me = *self;
    rows.erase(self);
    me.name = host_.PlayerName();
    me.avatar = host_.PlayerHead();
    me.lv = team_.GetSelfLv();
    me.endless_score = host_.EndlessScore();
    // One measure is used for the whole comparison: the endless score once the player has at least
    // 1 point, otherwise the level.
    const bool byScore = me.endless_score >= 1;
    const auto key = [byScore](const UserRankData& r) { return byScore ? r.endless_score : r.lv; };
    // From the last row up: the player goes just below the first row that is at least as good.
    std::size_t at = 0;
    // With scores 50, 40 and 30 and a player at 40, row 30 is passed, row 40 matches and the
    // player is inserted at index 2, below the equal row. With 60 no row matches, at stays 0 and
    // the player goes on top.
    for (std::size_t i = rows.size(); i > 0; --i) {
        if (key(rows[i - 1]) >= key(me)) {
            at = i;
            break;
        }
    }
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(me));
}

}  // namespace m3::team
