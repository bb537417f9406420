#pragma once

// TeamPageServices: what the team pages need of the game above them: the team manager, the
// socket client's requests and the player's battle pass. The game installs one at start; until then (and in a
// game without a team socket) the pages show what they can and send nothing. Main thread only.

#include "net/api/EmailInfo.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace m3::team {

class TeamManager;
class TeamChatServices;
struct Proto_TeamInfoResp;

class TeamPageServices {
public:
    virtual ~TeamPageServices() = default;

    // None before the socket client's component woke.
    virtual TeamManager* Manager() const = 0;
    virtual void RequestOtherTeamInfo(const std::string& teamId) = 0;
    virtual void RequestTeamRecommend() = 0;
    virtual void RequestSearchTeam(const std::string& searchWord, std::int32_t start, std::int32_t end) = 0;
    // done(true) once the team exists; done(false) when refused.
    virtual void RequsetCreateTeam(const std::string& teamName, const std::string& teamDes,
                                   std::int32_t teamBadge, std::int32_t minLevelId, bool isOpen,
                                   std::function<void(bool)> done) = 0;
    // done(true) once the player is out of the team; done(false) when refused (the team stays).
    virtual void RequestQuitTeam(std::function<void(bool)> done) = 0;
    // The team socket is logged in.
    virtual bool IsOnline() const = 0;
    // The gold store (level type Normal) on the given page.
    virtual void ShowGoldStoreWindow(std::int32_t pageIndex) = 0;
    // The player's battle pass is bought and running.
    virtual bool IsBattlePassActivate() const = 0;
    // What the chat rows ask of the game (also the time and the records the window keeps); none: nothing.
    virtual TeamChatServices* ChatServices() = 0;
    virtual void RequestSendChat(const std::string& content) = 0;
    virtual void RequestEnergy() = 0;
    // The lives team mates sent that the player has not claimed.
    virtual std::size_t UnclaimedLives() const = 0;
    // The time (seconds) before which no new life request may be sent; 0 when never set.
    virtual std::int64_t RequestLifeTime() const = 0;
    // The last answer to RequestOtherTeamInfo; none before it (asking again clears it).
    virtual const Proto_TeamInfoResp* OtherTeamInfo() const = 0;
    virtual void RequestJoinTeam(const std::string& teamId) = 0;
    virtual void RequestSelfTeamInfo() = 0;
    // A player who never chose a name gets the name page first; next runs once a name is stored.
    virtual void CheckShowNameEditPage(bool mustCreate, std::function<void()> next) = 0;
    // done runs once the server took the change (the team record holds it by then).
    virtual void RequsetEditTeam(const std::string& teamDes, std::int32_t teamBadge, std::int32_t minLevelId,
                                 bool isOpen, std::function<void()> done) = 0;
    // done(true) once the server took the kick (the member leaves with its broadcast); done(false)
    // when refused (the socket client tells the player).
    virtual void RequsetKickMember(const std::string& memberId, std::function<void(bool)> done) = 0;
    // done(true) once the server took the hand-over; done(false) when refused.
    virtual void RequsetChangeCaptain(const std::string& memberId, std::function<void(bool)> done) = 0;
    // done(true) once the player is in the new team (the team record holds it); done(false) when refused.
    virtual void ChangeTeam(const std::string& teamId, std::function<void(bool)> done) = 0;
    // A button's analytics record; with a label its data is [0, label], without one it has none.
    virtual void RecordFuctionBtnClick(std::int32_t recordType, const std::string& label) = 0;
    // The lives team mates sent that the player has not claimed, oldest first.
    virtual std::vector<EnergyData> GetNoUsedEnergyData() = 0;
    // Marks the lives claimed, drops them from the kept list, reports them and sends
    // "TEAM_ENERGY_LIST_UPDATE".
    virtual void UseEnergyData(const std::vector<std::string>& ids) = 0;

    // The installed services, or none.
    static TeamPageServices* Current();
    // Installs services (none uninstalls); the caller keeps them alive while installed.
    static void Install(TeamPageServices* services);
};

}  // namespace m3::team
