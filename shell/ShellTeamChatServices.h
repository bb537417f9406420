#pragma once

// ShellTeamChatServices: what the team chat's row widgets ask of the game, answered at call time
// by the socket client and the team manager of the run, the player data, the pass state, the
// recorder, the toasts and the open windows. The chat list's item creator hands Shared() to each
// row. Main thread.

#include "team/pages/TeamChatWidget.h"

namespace m3 {

class ShellTeamChatServices final : public team::TeamChatServices {
public:
    static ShellTeamChatServices& Shared();

    std::int64_t NowSeconds() const override;
    std::string MemberName(const std::string& memberId, const std::string& name) const override;
    std::string MyMemberId() const override;
    std::int64_t JoinTeamTs() const override;
    void RemoveEnergyRequest(const std::shared_ptr<team::EnergyRequestData>& request) override;
    std::string UserName() const override;
    std::string MyHead() const override;
    bool IsBattlePassActive() const override;
    bool ShowHead(plat::Node& slot, const std::string& head, const std::string& frame) override;
    std::optional<double> FirstAwardCount(const std::string& award) const override;
    void RequestSendEnergy(const std::string& memberId) override;
    void RequestAnswerJoinTeam(const std::string& requestId, bool allowJoin) override;
    void RequestClaimBattlePassGift(const std::string& boxId, std::function<void()> complete) override;
    std::int32_t HelpLiftGold() const override;
    void RecordFunctionBtnClick(std::int32_t buttonId) override;
    void RecordSundry(std::int32_t eventId) override;
    void ShowCenterToast(const std::string& textKey) override;
    std::optional<std::int32_t> CitySortingOrder() const override;
};

}  // namespace m3
