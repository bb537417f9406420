#pragma once

// ShellTeamSocket: the team socket in the game. ShellTeamSocketHost answers the socket layer from the
// game's own parts (the platform clock, the scenes, the HTTP log-in, the player data, the overlays,
// the recorder); the components the start-up list makes under "WebSocketWrapper" and "TeamManager"
// own the one socket client of the run and the team manager it changes. ShellTeamManagerHost answers
// the team manager from the player data, the stores, the overlays and that socket client. Main thread.

#include "team/net/TeamSocketHost.h"
#include "team/net/WebSocketWrapper.h"
#include "team/state/TeamManager.h"

#include "core/app/SingletonBehaviour.h"

#include "platform/base/Services.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

class ShellTeamSocketHost : public team::TeamSocketHost {
public:
    explicit ShellTeamSocketHost(plat::Services& platform) : platform_(platform) {}

    double Now() const override;
    std::int64_t UnixSeconds() const override;
    // Plain ws only on the debug and local servers; the configured server CA when there is one.
    plat::WebSocketOptions SocketOptions() const override;
    bool LogFrames() const override;
    bool IsSceneLoading() const override;
    bool IsHttpLoggedIn() const override;
    bool HasNetwork() const override;
    std::string PlayerId() const override;
    std::string PlayerName() const override;
    std::string PlayerHead() const override;
    void ShowCircleLoading(float delaySeconds) override;
    void CloseCircleLoading() override;
    void OpenAccountClashPage() override;
    void ShowFloatTip(const std::string& textKey) override;
    // The one-button tips overlay; the keys are localised there.
    void ShowNoticeBox(const std::string& titleKey, const std::string& textKey,
                       const std::string& buttonKey) override;
    void RequestGetEmail() override;
    // Through the player's data, which records and saves the change.
    void AddGold(std::int32_t amount, std::int32_t source) override;
    void GrantAward(const std::string& award, const std::string& boxId) override;
    void RecordSundryEvent(std::int32_t eventId) override;

    // The team keys of the game's settings, so they outlive the run.
    std::int32_t GetChatIndex() const override;
    void SetRequestLifeTime(std::int64_t seconds) override;
    std::int64_t GetRequestLifeTime() const override;
    team::EnergyListData LoadEnergyList() const override;
    void StoreEnergyList(const team::EnergyListData& list) override;
    std::vector<std::string> LoadUsedLives() const override;
    void StoreUsedLives(const std::vector<std::string>& ids) override;
    team::Proto_UserRankResp LoadUserRank() const override;
    void StoreUserRank(const team::Proto_UserRankResp& rank) override;
    void StoreTeamRank(const std::vector<team::TeamRankData>& rows) override;

    static constexpr std::int32_t kGiftBoxAwardSource = 44;
    static constexpr std::string_view kUsedLivesKey = "TeamUsedEnergyIds";

private:
    plat::Services& platform_;
};

class ShellTeamManagerHost : public team::TeamManagerHost {
public:
    ShellTeamManagerHost(ShellTeamSocketHost& socketHost, plat::Object& owner)
        : socketHost_(socketHost), owner_(owner) {}
    void SetSocket(team::WebSocketWrapper* wrapper) { wrapper_ = wrapper; }

    std::int64_t UnixSeconds() const override { return socketHost_.UnixSeconds(); }
    std::int32_t MaxPassLevelId() const override;
    std::string UserName() const override { return socketHost_.PlayerName(); }
    std::string UserDefaultName() const override;
    void DoJoinTeamTimesCheck(std::int32_t joinTeamCount) override;
    void OnJoinTeamSuccess() override;
    std::string Localize(const std::string& key) const override;
    std::string FirstJoinTeamAward() const override;
    void ShowToast(const std::string& tag, const std::string& text) override;
    void RequestGetEmail() override { socketHost_.RequestGetEmail(); }
    void TeamCollectDataUpdate(bool joined) override;
    void RecordSundry(std::int32_t eventId) override { socketHost_.RecordSundryEvent(eventId); }
    std::string GetChatInfo() const override;
    void SetChatInfo(const std::string& text) override;
    void SetChatIndex(std::int32_t index) override;
    void SetRequestLifeTime(std::int64_t seconds) override { socketHost_.SetRequestLifeTime(seconds); }
    void LoadTeamRanks(std::function<void(std::vector<team::TeamRankData>)> done) override;
    bool IsLogined() const override { return wrapper_ && wrapper_->IsLogined(); }
    bool IsNeedConnect() const override { return wrapper_ && wrapper_->IsNeedConnect(); }
    void Connect() override;
    void RequestSelfTeamInfo() override;
    void RequestPlayerRank() override;
    void RequestTeamRank() override;
    void UpDateEnergyListData(const std::vector<EnergyData>& list) override;
    void RequestSetMyMemberInfo() override;

private:
    ShellTeamSocketHost& socketHost_;
    team::WebSocketWrapper* wrapper_ = nullptr;
    plat::Object& owner_;  // the component: a delivery after it is gone is skipped
};

class WebSocketWrapperBehaviour : public SingletonBehaviour<WebSocketWrapperBehaviour> {
public:
    // None before the component woke.
    team::WebSocketWrapper* Wrapper() const { return wrapper_.get(); }
    team::TeamManager* Team() const { return team_.get(); }
    // The router's address; kept for a component that wakes later.
    static void SetWebSocketUrl(const std::optional<std::string>& url);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    std::unique_ptr<ShellTeamSocketHost> host_;
    std::unique_ptr<ShellTeamManagerHost> teamHost_;
    std::unique_ptr<team::TeamManager> team_;
    std::unique_ptr<team::WebSocketWrapper> wrapper_;
};

// The team manager's calls the rest of the game makes, over the socket client's team state.
class TeamManagerBehaviour : public SingletonBehaviour<TeamManagerBehaviour> {
public:
    // None before the socket client's component woke.
    static team::TeamManager* Manager();
    static bool IsInTeam();
    // Connects the socket when it needs a link (after each game log-in).
    static void DoConnectServerCheck();
    // Sends the player's member record when the socket is logged in.
    static void SetMyMemberInfo();
};

}  // namespace m3
