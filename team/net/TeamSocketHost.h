#pragma once

// TeamSocketHost: what the team socket needs of the game around it: the platform clock and socket,
// the scene and log-in state, the player's facts, overlays and pages, the message bus, the mail
// request, gold, analytics and the stored keys. Each default does nothing visible (or keeps the value
// in memory), so a part of the game that is not there yet costs nothing.

#include "team/net/ChatData.h"
#include "team/net/SocketReplies.h"

#include "platform/net/WebSocket.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::team {

class TeamSocketHost {
public:
    virtual ~TeamSocketHost() = default;

    // ---- Platform ----
    virtual double Now() const = 0;  // the platform clock, seconds
    virtual std::int64_t UnixSeconds() const = 0;
    // A platform client for the address: wss only, ws only on the debug and local servers.
    virtual std::unique_ptr<plat::IWebSocketClient> CreateSocket(const std::string& url);
    virtual plat::WebSocketOptions SocketOptions() const { return {}; }
    virtual void Log(bool error, const std::string& line);
    // Whole frames are logged only at debug level, and blanked.
    virtual bool LogFrames() const { return false; }
    virtual void Publish(std::string_view name, std::any payload);

    // ---- Game state ----
    virtual bool IsSceneLoading() const { return false; }
    virtual bool IsHttpLoggedIn() const { return false; }
    virtual bool HasServerApi() const { return true; }
    virtual bool HasNetwork() const { return true; }
    virtual std::string PlayerId() const { return {}; }
    virtual std::string PlayerName() const { return {}; }
    virtual std::string PlayerHead() const { return {}; }
    virtual std::int32_t EndlessScore() const { return 0; }
    virtual std::string StoredSocialId() const { return {}; }

    // ---- Overlays, pages and other subsystems ----
    virtual void ShowCircleLoading(float /*delaySeconds*/) {}
    virtual void CloseCircleLoading() {}
    virtual void OpenAccountClashPage() {}
    virtual void ShowFloatTip(const std::string& /*textKey*/) {}
    virtual void ShowNoticeBox(const std::string& /*titleKey*/, const std::string& /*textKey*/,
                               const std::string& /*buttonKey*/) {}
    virtual void RequestGetEmail() {}
    // Gold (or another award) granted with its source; the award text of a gift box.
    virtual void AddGold(std::int32_t /*amount*/, std::int32_t /*source*/) {}
    virtual void GrantAward(const std::string& /*award*/, const std::string& /*boxId*/) {}
    // Analytics (the SDK hub's record manager): a sundry event by number.
    virtual void RecordSundryEvent(std::int32_t /*eventId*/) {}

    // ---- Stored keys ----
    virtual std::int32_t GetChatIndex() const { return chatIndex_; }
    virtual void SetRequestLifeTime(std::int64_t seconds) { requestLifeTime_ = seconds; }
    virtual std::int64_t GetRequestLifeTime() const { return requestLifeTime_; }
    virtual EnergyListData LoadEnergyList() const { return energyList_; }
    virtual void StoreEnergyList(const EnergyListData& list) { energyList_ = list; }
    // Lives the player used that no log-in answer has confirmed yet.
    virtual std::vector<std::string> LoadUsedLives() const { return usedLives_; }
    virtual void StoreUsedLives(const std::vector<std::string>& ids) { usedLives_ = ids; }
    virtual Proto_UserRankResp LoadUserRank() const { return userRank_; }
    virtual void StoreUserRank(const Proto_UserRankResp& rank) { userRank_ = rank; }
    virtual void StoreTeamRank(const std::vector<TeamRankData>& rows) { teamRank_ = rows; }

protected:
    std::int32_t chatIndex_ = 0;
    std::int64_t requestLifeTime_ = 0;
    EnergyListData energyList_;
    std::vector<std::string> usedLives_;
    Proto_UserRankResp userRank_;
    std::vector<TeamRankData> teamRank_;
};

}  // namespace m3::team
