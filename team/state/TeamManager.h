#pragma once

// TeamManager: the player's team state for the whole run: the team record, the team ranks, the
// recommended teams, the join count, the server's tips and the life-request cool-down. It answers
// the socket client's team calls, writes the chat history to the store (5 s after start, then every
// 30 s, and after each membership change, only when words came) and forgets everything at log-out.
// What it needs of the game comes through TeamManagerHost. Main thread only.

#include "team/net/TeamStateServices.h"
#include "team/state/MyTeamData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3::team {

class TeamManagerHost {
public:
    virtual ~TeamManagerHost() = default;

    virtual std::int64_t UnixSeconds() const = 0;
    // ---- The player ----
    virtual std::int32_t MaxPassLevelId() const { return 0; }
    virtual std::string UserName() const { return {}; }
    virtual std::string UserDefaultName() const { return {}; }
    virtual void DoJoinTeamTimesCheck(std::int32_t /*joinTeamCount*/) {}
    virtual void OnJoinTeamSuccess() {}
    // ---- Texts, toasts, mail, activities, analytics ----
    virtual std::string Localize(const std::string& key) const { return key; }
    virtual std::string FirstJoinTeamAward() const { return {}; }  // the config row's value
    virtual void ShowToast(const std::string& /*tag*/, const std::string& /*text*/) {}
    virtual void RequestGetEmail() {}
    virtual void TeamCollectDataUpdate(bool /*joined*/) {}
    virtual void RecordGroup(const std::string& /*type*/, const std::string& /*teamId*/,
                             const std::string& /*teamName*/) {}
    virtual void RecordSundry(std::int32_t /*eventId*/) {}
    // ---- Stored keys ----
    virtual std::string GetChatInfo() const = 0;
    virtual void SetChatInfo(const std::string& text) = 0;
    virtual void SetChatIndex(std::int32_t index) = 0;
    virtual void SetRequestLifeTime(std::int64_t seconds) = 0;
    // The stored team ranks, handed over later on the main thread; never called when none are stored.
    virtual void LoadTeamRanks(std::function<void(std::vector<TeamRankData>)> /*done*/) {}
    // ---- The socket client ----
    virtual bool IsLogined() const { return false; }
    virtual bool IsNeedConnect() const { return false; }
    virtual void Connect() {}
    virtual void RequestSelfTeamInfo() {}
    virtual void RequestPlayerRank() {}
    virtual void RequestTeamRank() {}
    virtual void UpDateEnergyListData(const std::vector<EnergyData>& /*list*/) {}
    virtual void RequestSetMyMemberInfo() {}
};

class TeamManager : public TeamStateServices {
public:
    static constexpr std::int64_t kDefaultEnergyCdSeconds = 14400;
    static constexpr std::size_t kMaxSavedWords = 1000;
    static constexpr std::size_t kMaxTips = 100;  // the newest pushed tips
    static constexpr double kFirstSaveSeconds = 5.0;
    static constexpr double kSaveEverySeconds = 30.0;
    static constexpr std::int32_t kCreateTeamEvent = 132;

    explicit TeamManager(TeamManagerHost& host);

    // The save timer: called each frame with the real clock.
    void Update(double nowSeconds);
    // A log-out (an account switch among them): nothing of that account's team is kept.
    void OnLogout();

    std::shared_ptr<MyTeamData> GetMyTeamData() const { return myTeamData_; }
    void SetMyTeamData(std::shared_ptr<MyTeamData> data) { myTeamData_ = std::move(data); }
    std::int32_t JoinTeamCount = 0;
    std::int64_t RequestEnergyCDTimeSeconds = kDefaultEnergyCdSeconds;
    const std::optional<std::vector<TeamRankData>>& TeamRankDatas() const { return teamRankDatas_; }
    const std::optional<std::vector<TeamRecommendData>>& TeamRecommendDatas() const { return recommend_; }
    const std::vector<TipsData>& Tips() const { return tips_; }

    bool IsOnline() const { return host_.IsLogined(); }
    void DoConnectServerCheck();
    void SetMyMemberInfo();
    void SaveChatHistoryData();
    // The name shown for a member: the member's own, else the given one, else the default name.
    std::string GetMemberNameById(const std::string& id, const std::string& name) const;

    // ---- The socket client's calls ----
    std::int32_t GetSelfLv() const override { return host_.MaxPassLevelId() + 1; }
    bool IsInTeam() const override { return myTeamData_ && !myTeamData_->TeamId.empty(); }
    std::int64_t RequestEnergyCDTime() const override { return RequestEnergyCDTimeSeconds; }
    void OnLoginSuccess(const Proto_LoginSocketResp& resp) override;
    void OnCreateTeam(const Proto_CreateTeamResp& resp, const Proto_CreateTeamReq& req) override;
    void OnJoinTeamReqSended(const std::string& teamId) override;
    void OnJoinTeam(const Proto_JoinTeamResp& resp) override;
    void OnChangeTeam(const Proto_ChangeTeamResp& resp) override;
    void OnQuitTeam(bool isChangeTeam) override;
    void MemberInfoChange(const Proto_MemberInfoChangedBroadcast& data) override;
    void OnRecieveJoinTeamPush(const Proto_JoinTeamRespPush& push) override;
    void AddTips(const TipsData& tip) override;
    void SetTeamRecommendDatas(std::optional<std::vector<TeamRecommendData>> datas) override;
    void SetTeamRankDatas(const std::vector<TeamRankData>& rows) override { teamRankDatas_ = rows; }

    // ---- The team record's, while there is one ----
    std::string MyMemberId() const override;
    std::string TeamId() const override;
    void SetTeamId(const std::string& teamId) override;
    std::optional<TeamData> TeamInfo() const override;
    void SetTeamInfo(const TeamData& info) override;
    void SetMemberDatas(const std::vector<MemberData>& members) override;
    void CheckCaptain() override;
    std::size_t MemberCount() const override;
    void AddMember(const MemberData& member) override;
    void RemoveMember(const std::string& memberId) override;
    void SetCaptain(const std::string& memberId) override;
    void TeamMemberOnLine(const std::string& memberId) override;
    void TeamMemberOutLine(const std::string& memberId) override;
    void AddWordsData(std::shared_ptr<ChatWordsData> data) override;
    void AddEnergyRequestData(std::shared_ptr<EnergyRequestData> data) override;
    std::shared_ptr<EnergyRequestData> FindEnergyRequest(std::int64_t ts) const override;
    void RemoveEnergyRequestChatData(const std::shared_ptr<EnergyRequestData>& data) override;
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
    void CheckExpiredBattlePassGiftChatData() override;

    // The stored history: "ChatInfo" decoded, newest first; empty when it is empty or does not read.
    static std::vector<ChatWordsData> ReadChatInfo(const std::string& text);
    static std::string WriteChatInfo(const std::vector<std::shared_ptr<ChatWordsData>>& words);

private:
    template <class Join>
    void becomeMember(const Join& join, const std::vector<EventTeamData>* events, const char* toastTag);
    MyTeamData& ensureData();

    TeamManagerHost& host_;
    std::shared_ptr<MyTeamData> myTeamData_;
    std::optional<std::vector<TeamRankData>> teamRankDatas_;
    std::optional<std::vector<TeamRecommendData>> recommend_;
    std::vector<TipsData> tips_;
    std::optional<double> nextSave_;
    std::uint64_t generation_ = 0;  // a log-out drops stored ranks still on their way
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace m3::team
