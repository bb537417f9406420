/*
 * The socket layer reaches the team model only through this abstract class, so either side can be
 * replaced without the other. Data arrives as decoded replies and broadcasts or as shared chat
 * records; the queries let the socket layer read back what it needs to decide its next step.
 * Handlers for whole answers sit beside finer operations on members, chat entries and gifts.
 */
#pragma once

// TeamStateServices: the team manager's and the team state's operations that the socket layer
// calls when answers, broadcasts and pushes arrive. The team model answers them; until it does,
// RecordingTeamState keeps the little state the socket layer reads back and notes every call.

#include "team/net/ChatData.h"
#include "team/net/SocketBroadcasts.h"
#include "team/net/SocketReplies.h"
#include "team/net/SocketRequests.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3::team {

// Apart from the destructor and IsInTeamWindow(), every method is pure, so adding one obliges each
// concrete implementation to define it.
class TeamStateServices {
public:
    virtual ~TeamStateServices() = default;

    // ---- The team manager ----
    virtual std::int32_t GetSelfLv() const = 0;
    virtual bool IsInTeam() const = 0;
    // Has a default so that an implementation with no window behaves as if it were closed.
    virtual bool IsInTeamWindow() const { return false; }
    virtual std::int64_t RequestEnergyCDTime() const = 0;  // seconds between two life requests
    virtual void OnLoginSuccess(const Proto_LoginSocketResp& resp) = 0;
    // Takes the request as well, so the values the player chose are at hand when the answer is
    // handled.
    virtual void OnCreateTeam(const Proto_CreateTeamResp& resp, const Proto_CreateTeamReq& req) = 0;
    virtual void OnJoinTeamReqSended(const std::string& teamId) = 0;
    virtual void OnJoinTeam(const Proto_JoinTeamResp& resp) = 0;
    virtual void OnChangeTeam(const Proto_ChangeTeamResp& resp) = 0;
    // The flag separates a removal the server decided from a departure the player asked for.
    virtual void OnQuitTeam(bool byServer) = 0;
    virtual void MemberInfoChange(const Proto_MemberInfoChangedBroadcast& broadcast) = 0;
    virtual void OnRecieveJoinTeamPush(const Proto_JoinTeamRespPush& push) = 0;
    virtual void AddTips(const TipsData& tips) = 0;
    // None while a suggestion request waits for its answer.
    virtual void SetTeamRecommendDatas(std::optional<std::vector<TeamRecommendData>> datas) = 0;
    virtual void SetTeamRankDatas(const std::vector<TeamRankData>& rows) = 0;

    // ---- The team state ----
    virtual std::string MyMemberId() const = 0;
    virtual std::string TeamId() const = 0;
    virtual void SetTeamId(const std::string& teamId) = 0;
    // Empty when there is no team record to give, so test it before reading a field.
    virtual std::optional<TeamData> TeamInfo() const = 0;
    virtual void SetTeamInfo(const TeamData& info) = 0;
    virtual void SetMemberDatas(const std::vector<MemberData>& members) = 0;
    virtual void CheckCaptain() = 0;
    virtual std::size_t MemberCount() const = 0;
    virtual void AddMember(const MemberData& member) = 0;
    virtual void RemoveMember(const std::string& memberId) = 0;
    virtual void SetCaptain(const std::string& memberId) = 0;
    virtual void TeamMemberOnLine(const std::string& memberId) = 0;
    virtual void TeamMemberOutLine(const std::string& memberId) = 0;

    // Chat records are passed as shared pointers, so the model and the caller can hold the same
    // object and a change made through one is seen through the other.
    virtual void AddWordsData(std::shared_ptr<ChatWordsData> data) = 0;
    virtual void AddEnergyRequestData(std::shared_ptr<EnergyRequestData> data) = 0;
    // Looks a request up by its timestamp; a null pointer can stand for no match, so check the
    // result before use.
    virtual std::shared_ptr<EnergyRequestData> FindEnergyRequest(std::int64_t ts) const = 0;
    virtual void RemoveEnergyRequestChatData(const std::shared_ptr<EnergyRequestData>& data) = 0;
    // For callers that know only the member; the overload above takes the record itself.
    virtual void RemoveEnergyRequestChatData(const std::string& memberId) = 0;
    virtual void UpdateChatData(const std::shared_ptr<ChatData>& data) = 0;
    virtual void AddEventTeamData(std::shared_ptr<EventTeamData> data) = 0;
    virtual void AddRequestTeamData(std::shared_ptr<RequestJoinTeamData> data) = 0;
    virtual void AddRequestTeamDatas(std::vector<std::shared_ptr<RequestJoinTeamData>> datas) = 0;
    virtual void RemoveAllRequestTeamData() = 0;
    virtual void RemoveRequestJoinChatData(const std::string& requestId) = 0;
    virtual void AddBattlePassGiftRequestData(std::shared_ptr<BattlePassGiftData> data) = 0;
    virtual std::shared_ptr<BattlePassGiftData> FindBattlePassGift(const std::string& boxId) const = 0;
    // Meant to follow a change to a record, such as one from FindBattlePassGift(): the pointer is
    // const, but the gift behind it is not.
    virtual void UpdateBattlePassGiftRequesttData(const std::shared_ptr<BattlePassGiftData>& data) = 0;
    virtual void CheckExpiredBattlePassGiftChatData() = 0;
};

}  // namespace m3::team
