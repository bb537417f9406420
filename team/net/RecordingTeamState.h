/*
 * Lets the socket layer run against plain fields that a test can fill before and read after.
 * Getters return those fields and leave no trace in calls, while overrides that report or change
 * something add a line through note. Some only record, so a noted call does not always mean
 * changed state. Being in a team is derived from teamId alone, not from teamInfo or members.
 */
#pragma once

// RecordingTeamState: TeamStateServices with the least state the socket layer reads back (the
// player's member id and level, the team record and members, the chat entries) and a list of every
// call by name, in order, so the socket layer's tests can read what it asked of the team state.

#include "team/net/TeamStateServices.h"

#include <string>
#include <vector>

namespace m3::team {

class RecordingTeamState : public TeamStateServices {
public:
    // What the socket layer asked for, one name a call ("OnQuitTeam", "SetCaptain m2", ...).
    std::vector<std::string> calls;
    // Set by tests; no method here changes it.
    std::int32_t selfLv = 1;
    std::string myMemberId;
    // Empty means no team, and IsInTeam tests nothing else.
    std::string teamId;
    std::optional<TeamData> teamInfo;
    std::vector<MemberData> members;
    // All kinds in one list, oldest first. The objects are shared with whoever added them, so a
    // later change by the caller is visible here.
    std::vector<std::shared_ptr<ChatData>> chat;
    // Without a value until a list is set, which differs from a list that was set and is empty.
    std::optional<std::vector<TeamRecommendData>> recommend;
    std::vector<TeamRankData> teamRanks;
    // Returned as it stands by RequestEnergyCDTime; it does not count down, so a test that needs
    // another value assigns it.
    std::int64_t energyCd = 3600;
    bool inTeamWindow = false;

    bool Called(const std::string& call) const;
    std::size_t CountOf(const std::string& call) const;

    std::int32_t GetSelfLv() const override { return selfLv; }
    bool IsInTeam() const override { return !teamId.empty(); }
    bool IsInTeamWindow() const override { return inTeamWindow; }
    std::int64_t RequestEnergyCDTime() const override { return energyCd; }
    void OnLoginSuccess(const Proto_LoginSocketResp& resp) override;
    void OnCreateTeam(const Proto_CreateTeamResp& resp, const Proto_CreateTeamReq& req) override;
    void OnJoinTeamReqSended(const std::string& id) override { note("OnJoinTeamReqSended " + id); }
    void OnJoinTeam(const Proto_JoinTeamResp& resp) override;
    void OnChangeTeam(const Proto_ChangeTeamResp& resp) override;
    void OnQuitTeam(bool byServer) override;
    // Records the member id only. The matching row in members keeps its old values, so check the
    // call and not the list.
    void MemberInfoChange(const Proto_MemberInfoChangedBroadcast& b) override {
        note("MemberInfoChange " + b.member_id);
    }
    void OnRecieveJoinTeamPush(const Proto_JoinTeamRespPush& push) override;
    // Type and team name are joined with spaces; without a team name the text ends in a space,
    // which an exact comparison has to include.
    void AddTips(const TipsData& tips) override { note("AddTips " + tips.type + " " + tips.team_name); }
    void SetTeamRecommendDatas(std::optional<std::vector<TeamRecommendData>> datas) override;
    void SetTeamRankDatas(const std::vector<TeamRankData>& rows) override;

    std::string MyMemberId() const override { return myMemberId; }
    std::string TeamId() const override { return teamId; }
    void SetTeamId(const std::string& id) override;
    // Hands out a copy, so a caller that edits the result has to pass it to SetTeamInfo for the
    // change to count.
    std::optional<TeamData> TeamInfo() const override { return teamInfo; }
    void SetTeamInfo(const TeamData& info) override;
    void SetMemberDatas(const std::vector<MemberData>& list) override;
    void CheckCaptain() override { note("CheckCaptain"); }
    std::size_t MemberCount() const override { return members.size(); }
    void AddMember(const MemberData& member) override;
    void RemoveMember(const std::string& memberId) override;
    void SetCaptain(const std::string& memberId) override;
    // Going on or off line is recorded without changing members, so MemberCount stays the same.
    void TeamMemberOnLine(const std::string& memberId) override { note("TeamMemberOnLine " + memberId); }
    void TeamMemberOutLine(const std::string& memberId) override { note("TeamMemberOutLine " + memberId); }

    void AddWordsData(std::shared_ptr<ChatWordsData> data) override;
    void AddEnergyRequestData(std::shared_ptr<EnergyRequestData> data) override;
    std::shared_ptr<EnergyRequestData> FindEnergyRequest(std::int64_t ts) const override;
    void RemoveEnergyRequestChatData(const std::shared_ptr<EnergyRequestData>& data) override;
    // Unlike the overload above, this one is not noted, as adding a request also uses it
    // internally.
    void RemoveEnergyRequestChatData(const std::string& memberId) override;
    void UpdateChatData(const std::shared_ptr<ChatData>& data) override;
    void AddEventTeamData(std::shared_ptr<EventTeamData> data) override;
    void AddRequestTeamData(std::shared_ptr<RequestJoinTeamData> data) override;
    void AddRequestTeamDatas(std::vector<std::shared_ptr<RequestJoinTeamData>> datas) override;
    void RemoveAllRequestTeamData() override;
    void RemoveRequestJoinChatData(const std::string& requestId) override;
    void AddBattlePassGiftRequestData(std::shared_ptr<BattlePassGiftData> data) override;
    std::shared_ptr<BattlePassGiftData> FindBattlePassGift(const std::string& boxId) const override;
    void UpdateBattlePassGiftRequesttData(const std::shared_ptr<BattlePassGiftData>& data) override;
    void CheckExpiredBattlePassGiftChatData() override { note("CheckExpiredBattlePassGiftChatData"); }

private:
    void note(std::string call) { calls.push_back(std::move(call)); }
    // Defined in the source file, so it can be instantiated only there; a call from another file
    // would not link.
    template <class Join>
    void joined(const char* name, const Join& join);
};

}  // namespace m3::team
