/*
 * Forwards the team pages' requests to the run's socket client, and takes their answers from the
 * team manager, the HTTP client, the stored team keys and the same socket client. No pointer to
 * these owners is kept between calls, so the one service object can be installed before the socket
 * component exists and can outlive it. While an owner is missing, a request is dropped without a
 * log line, its callback uncalled, and a question gets a neutral answer: null, false, zero or an
 * empty list. A page therefore has to treat such answers as "not known yet" as well.
 */
#include "shell/ShellTeamPages.h"

#include "sdk/hub/RecordManager.h"
#include "shell/ShellSdkServices.h"
#include "shell/ShellTeamChatServices.h"
#include "shell/ShellTeamSocket.h"
#include "shell/UIController.h"
#include "team/pages/TeamPageServices.h"

#include "data/ELevelType.h"
#include "net/api/HttpWrapper.h"

#include "core/storage/TeamKeys.h"

namespace m3 {

namespace {

// Null in two cases: no component instance, or a component that holds no wrapper because awake has
// not made it or onDestroy has reset it. The component keeps ownership, so callers use the pointer
// within the call and look it up again next time.
team::WebSocketWrapper* socketClient() {
    const WebSocketWrapperBehaviour* socket = WebSocketWrapperBehaviour::instance();
    return socket ? socket->Wrapper() : nullptr;
}

// Holds no data members, so one instance can serve all the team pages and carries nothing over
// from one team to the next.
class ShellTeamPageServices final : public team::TeamPageServices {
public:
    team::TeamManager* Manager() const override { return TeamManagerBehaviour::Manager(); }
    void RequestOtherTeamInfo(const std::string& teamId) override {
        if (team::WebSocketWrapper* socket = socketClient()) socket->RequestOtherTeamInfo(teamId);
    }
    // A missing HTTP client reads as an inactive pass.
    bool IsBattlePassActivate() const override {
        const HttpWrapper* http = HttpWrapper::instance();
        return http && http->IsBattlePassActivate();
    }
    void RequestTeamRecommend() override {
        if (team::WebSocketWrapper* socket = socketClient()) socket->RequestTeamRecommend();
    }
    void RequestSearchTeam(const std::string& searchWord, std::int32_t start, std::int32_t end) override {
        if (team::WebSocketWrapper* socket = socketClient())
            socket->RequestSearchTeam(searchWord, start, end);
    }
    // The callback moves into the socket client only when there is one. Otherwise it is destroyed
    // uncalled, so a page cannot count on done alone to end a waiting state; IsOnline tells
    // beforehand whether the client is logged in.
    void RequsetCreateTeam(const std::string& teamName, const std::string& teamDes, std::int32_t teamBadge,
                           std::int32_t minLevelId, bool isOpen, std::function<void(bool)> done) override {
        if (team::WebSocketWrapper* socket = socketClient())
            socket->RequsetCreateTeam(teamName, teamDes, teamBadge, minLevelId, isOpen, std::move(done));
    }
    // The socket answers a quit without its outcome; a granted quit has left the team by then.
    void RequestQuitTeam(std::function<void(bool)> done) override {
        team::WebSocketWrapper* socket = socketClient();
        if (!socket) return;
        // The socket's callback has no argument, so the page's bool is worked out when the answer
        // comes. The manager is looked up again at that moment rather than captured, since the
        // component may have gone meanwhile: no manager or still in a team gives false, out of the
        // team gives true.
        socket->RequestQuitTeam([done = std::move(done)] {
            const team::TeamManager* manager = TeamManagerBehaviour::Manager();
            if (done) done(manager && !manager->IsInTeam());
        });
    }
    // Log-in decides, not the mere presence of a client: a component that woke but has not logged
    // in still counts as offline.
    bool IsOnline() const override {
        const team::WebSocketWrapper* socket = socketClient();
        return socket && socket->IsLogined();
    }
    void ShowGoldStoreWindow(std::int32_t pageIndex) override {
        if (UIController* controller = UIController::instance())
            controller->ShowGoldStoreWindow(ELevelType::Normal, pageIndex);
    }
    team::TeamChatServices* ChatServices() override { return &ShellTeamChatServices::Shared(); }
    void RequestSendChat(const std::string& content) override {
        if (team::WebSocketWrapper* socket = socketClient()) socket->RequestSendChat(content);
    }
    void RequestEnergy() override {
        if (team::WebSocketWrapper* socket = socketClient()) socket->RequestEnergy();
    }
    // Counts the same list GetNoUsedEnergyData returns, so a badge and the list behind it agree
    // when read together.
    std::size_t UnclaimedLives() const override {
        team::WebSocketWrapper* socket = socketClient();
        return socket ? socket->GetNoUsedEnergyData().size() : 0;
    }
    // Needs no socket: this is the stored value that the socket host and the team manager's host
    // also write.
    std::int64_t RequestLifeTime() const override { return TeamKeys::GetRequestLifeTime(); }
    // A borrowed pointer into an object the socket client owns, null while it holds none. Read it
    // at once; it must not be kept past a later change of that object or the end of the component.
    const team::Proto_TeamInfoResp* OtherTeamInfo() const override {
        const team::WebSocketWrapper* socket = socketClient();
        return socket ? socket->OtherTeamInfo.get() : nullptr;
    }
    void RequestJoinTeam(const std::string& teamId) override {
        if (team::WebSocketWrapper* socket = socketClient()) socket->RequestJoinTeam(teamId);
    }
    void RequestSelfTeamInfo() override {
        if (team::WebSocketWrapper* socket = socketClient()) socket->RequestSelfTeamInfo();
    }
    void RequsetEditTeam(const std::string& teamDes, std::int32_t teamBadge, std::int32_t minLevelId,
                         bool isOpen, std::function<void()> done) override {
        if (team::WebSocketWrapper* socket = socketClient())
            socket->RequsetEditTeam(teamDes, teamBadge, minLevelId, isOpen, std::move(done));
    }
    void CheckShowNameEditPage(bool mustCreate, std::function<void()> next) override {
        if (UIController* controller = UIController::instance())
            controller->CheckShowNameEditPage(mustCreate, std::move(next));
    }
    void RequsetKickMember(const std::string& memberId, std::function<void(bool)> done) override {
        if (team::WebSocketWrapper* socket = socketClient())
            socket->RequsetKickMember(memberId, std::move(done));
    }
    void RequsetChangeCaptain(const std::string& memberId, std::function<void(bool)> done) override {
        if (team::WebSocketWrapper* socket = socketClient())
            socket->RequsetChangeCaptain(memberId, std::move(done));
    }
    void ChangeTeam(const std::string& teamId, std::function<void(bool)> done) override {
        if (team::WebSocketWrapper* socket = socketClient()) socket->ChangeTeam(teamId, std::move(done));
    }
    // A labelled click carries two entries, the integer 0 and then the label: "join" gives {0,
    // "join"}. An empty label sends no entries at all, not a 0 with an empty text. The caller's
    // number is cast to Reason as it is.
    void RecordFuctionBtnClick(std::int32_t recordType, const std::string& label) override {
        RecordManager* recorder = shell_sdk::Recorder();
        if (!recorder) return;
        RecordDatas datas;
        if (!label.empty()) datas = {RecordData(std::int32_t{0}), RecordData(label)};
        recorder->RecordFuctionBtnClick(Reason(recordType), datas);
    }
    std::vector<EnergyData> GetNoUsedEnergyData() override {
        team::WebSocketWrapper* socket = socketClient();
        return socket ? socket->GetNoUsedEnergyData() : std::vector<EnergyData>{};
    }
    void UseEnergyData(const std::vector<std::string>& ids) override {
        if (team::WebSocketWrapper* socket = socketClient()) socket->UseEnergyData(ids);
    }
};

}  // namespace

// The function-local static is built on the first call and lives until the program ends, so the
// raw pointer handed to Install stays valid. Later calls install the same address again.
void InstallShellTeamPages() {
    static ShellTeamPageServices services;
    team::TeamPageServices::Install(&services);
}

}  // namespace m3
