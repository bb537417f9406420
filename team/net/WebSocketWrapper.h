#pragma once

// WebSocketWrapper: the team socket for the whole run. It connects after the HTTP log-in, logs the
// player in with the HTTP session's token, pings every 15 s, counts 21 s of silence as a lost link,
// reconnects after 10, 20, then 30 s, moves frames from the socket's thread to the main thread
// through bounded queues, handles one frame a game frame (none while a scene loads), and hands each
// answer to the one request of its kind that waits for it. The team requests, broadcasts, lives and
// ranks are here too. Main thread, except the receive and close steps.

#include "team/net/ChatData.h"
#include "team/net/SocketActionTable.h"
#include "team/net/SocketBroadcasts.h"
#include "team/net/SocketReplies.h"
#include "team/net/SocketRequests.h"
#include "team/net/TeamSocketHost.h"
#include "team/net/TeamStateServices.h"
#include "team/net/WebSocketClient.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace m3::team {

struct SocketMsgData {
    std::string ProtoId;
    std::shared_ptr<SocketProtoRespBase> Data;  // none when the record did not read
    std::size_t Bytes = 0;
};

struct SocketEvent {
    std::string Flag;  // "Close" or "SocketConnectSuccess"
    std::optional<std::uint16_t> Data;
    std::string ToString() const;
};

class WebSocketWrapper {
public:
    static constexpr float PING_REPEAT_TIME = 15.0F;
    static constexpr float WAITING_FOR_RESP_LOADINGTIME = 17.0F;
    static constexpr float WAITING_FOR_RESP_MAXTIME = 21.0F;
    static constexpr float RECONNECT_INTERVAL = 5.0F;
    static constexpr float kMaxReconnectDelay = 30.0F;
    static constexpr float kFirstPingDelay = 1.0F;
    static constexpr float kLoginRetryDelay = 3.0F;
    static constexpr float kRankFirstDelay = 1.0F;
    static constexpr float kRankRepeatTime = 600.0F;
    static constexpr const char* SOCKET_CLOSE_EVENT = "Close";
    static constexpr const char* SOCKET_CONNECT_SUCCESS_EVENT = "SocketConnectSuccess";
    // Past either bound the link is closed and made again; the log-in answer's history brings back
    // what was dropped.
    static constexpr std::size_t kMaxQueuedFrames = 4096;
    static constexpr std::size_t kMaxQueuedBytes = std::size_t{8} << 20;
    // Helped requests and claimed boxes remembered, so a reward is paid once.
    static constexpr std::size_t kMaxRemembered = 1024;
    static constexpr std::int32_t kAccountClashCode = 116;
    static constexpr std::int32_t kHelpGoldSource = 22;
    static constexpr std::int32_t kTeamLeftEvent = 133;

    WebSocketWrapper(TeamSocketHost& host, TeamStateServices& team);
    ~WebSocketWrapper();
    WebSocketWrapper(const WebSocketWrapper&) = delete;
    WebSocketWrapper& operator=(const WebSocketWrapper&) = delete;

    std::int32_t HelpLiftGold = 5;
    std::shared_ptr<Proto_TeamInfoResp> OtherTeamInfo;
    std::shared_ptr<Proto_UserRankResp> PlayerRankInfo;
    std::shared_ptr<Proto_FriendRankResp> FriendRankInfo;
    std::string WebSocketUrl;

    // ---- Connection ----
    // Each frame: the timers, then HandleMsg, HandleSocketEvent and DoCheckSendMsgRespState.
    void Update();
    void Connect();
    bool IsNeedConnect() const;
    bool IsLogined() const { return isLogined_; }
    void SendMessage(SocketProtoReqBase& request);
    template <class Reply>
    void SendMessage(SocketProtoReqBase& request, std::function<void(std::shared_ptr<Reply>)> callback,
                     bool showLoading);
    // Log-out: closes the link, cancels a reconnect and forgets this player's socket state.
    void ClearAllWebSocketData();
    void CloseWebSocket();
    void Login();

    // ---- What tests and the bench read ----
    float WaitingForRespTimer() const { return waitingForRespTimer_; }
    std::int32_t FailedConnectTimes() const { return failedConnectTimes_; }
    std::int32_t ReconnectCount() const { return reconnectCount_.load(); }
    std::optional<double> ReconnectAt() const { return reconnectAt_; }
    std::size_t PendingCount() const { return responseHandlers_.size(); }
    bool HasPending(const std::string& replyAction) const { return responseHandlers_.count(replyAction) > 0; }
    std::size_t QueuedCount() const;
    bool HasClient() const { return socket_ != nullptr; }
    // The receive step as the socket thread runs it (the bench drives it directly).
    void ReceiveMessage(const std::string& data);
    void HandleMsg();
    void HandleSocketEvent();
    void DoCheckSendMsgRespState(float frameSeconds);

    // ---- Team requests ----
    void RequsetCreateTeam(const std::string& teamName, const std::string& teamDes, std::int32_t teamBadge,
                           std::int32_t minLevelId, bool isOpen, std::function<void(bool)> callback);
    void RequestSearchTeam(const std::string& searchWord, std::int32_t start, std::int32_t end);
    void RequestTeamRecommend();
    void RequestSelfTeamInfo();
    void RequestOtherTeamInfo(const std::string& teamId);
    void RequestJoinTeam(const std::string& teamId);
    void RequestAnswerJoinTeam(const std::string& requestId, bool allowJoin, std::function<void()> callback);
    void ChangeTeam(const std::string& teamId, std::function<void(bool)> callBack);
    void RequestQuitTeam(std::function<void()> callback);
    void RequsetEditTeam(const std::string& teamDes, std::int32_t teamBadge, std::int32_t minLevelId,
                         bool isOpen, std::function<void()> callback);
    // callback(true) when the kick was granted; a refusal also tells the player.
    void RequsetKickMember(const std::string& memberId, std::function<void(bool)> callback);
    void RequsetChangeCaptain(const std::string& memberId, std::function<void(bool)> callback);
    void RequestSetMyMemberInfo();
    void RequestSendChat(const std::string& content);
    void RequestEnergy();
    void RequestSendEnergy(const std::string& teamMemberId);
    void RequestCheckBattlePassGift();
    void RequestClaimBattlePassGift(const std::string& boxId, std::function<void()> complete);
    void CheckExpiredBattlePassGift();

    // ---- Lives received ----
    EnergyListData& GetEnergyListData();
    void UpDateEnergyListData(const std::vector<EnergyData>& list);
    void UseEnergyData(const std::vector<std::string>& ids);
    std::vector<EnergyData> GetNoUsedEnergyData();
    static std::string GetHelpMemberId(const EnergyRequestData& request);
    const std::set<std::string>& UsedLives() const { return usedLives_; }

    // ---- Broadcasts ----
    void HandleEnergyBroadcast(const std::string& action, const std::shared_ptr<SocketProtoRespBase>& record);
    void HandleChatBroadcast(const std::string& action, const std::shared_ptr<SocketProtoRespBase>& record);
    void HandleTeamInfoBroadcast(const std::string& action,
                                 const std::shared_ptr<SocketProtoRespBase>& record);
    void HandleTeamInfoPush(const std::string& action, const std::shared_ptr<SocketProtoRespBase>& record);
    void HandleBattlePassBroadcast(const std::string& action,
                                   const std::shared_ptr<SocketProtoRespBase>& record);

    // ---- Ranks ----
    void RequestPlayerRank();
    void RequestTeamRank();
    void RequestFriendRank(std::function<void()> callback, const std::vector<std::string>& friends);
    void OnPlayerDataChange();

private:
    using Handler = std::function<void(const std::shared_ptr<SocketProtoRespBase>&)>;

    void OnSocketMessage(const std::string& data);
    // Whether a frame of that size still fits the received queue; when not, notes the overflow.
    bool HasRoomFor(std::size_t bytes);
    bool HasRoomForLocked(std::size_t bytes);  // receivedMutex_ held
    void OnSocketClosed(std::uint16_t code);
    void OnConnectSuccess();
    void OnLoginResp(const std::shared_ptr<Proto_LoginSocketResp>& resp);
    void OnDisconnected();
    void Reconnect();
    void Ping();
    void ClearQueues();
    void DropClient(bool closeFirst);
    void CloseSpinner();
    void Publish(std::string_view name, std::any payload = {});
    void Info(const std::string& line) { host_.Log(false, line); }
    void Error(const std::string& line) { host_.Log(true, line); }
    void CheckEnergyUseData();
    bool RankGuards() const;
    void ReportUsedLives();
    bool Remember(std::set<std::string>& set, std::deque<std::string>& order, const std::string& key);
    template <class T>
    static std::shared_ptr<T> Need(const std::shared_ptr<T>& record) {
        if (!record) throw std::runtime_error("the answer's record did not read");
        return record;
    }

    TeamSocketHost& host_;
    TeamStateServices& team_;
    const SocketActionTable& table_;
    std::optional<EnergyListData> energyListData_;
    bool isLogined_ = false;
    std::unique_ptr<WebSocketClient> socket_;
    std::map<std::string, Handler> responseHandlers_;

    mutable std::mutex receivedMutex_;
    std::deque<SocketMsgData> receivedMsgs_;
    std::size_t receivedBytes_ = 0;
    std::atomic<bool> receivedOverflow_{false};
    mutable std::mutex eventsMutex_;
    std::deque<SocketEvent> socketEvents_;

    std::int32_t failedConnectTimes_ = 0;
    std::atomic<std::int32_t> reconnectCount_{0};
    float waitingForRespTimer_ = 0.0F;

    double lastUpdate_ = 0.0;
    double nextPingAt_ = 0.0;
    double nextPlayerRankAt_ = 0.0;
    double nextTeamRankAt_ = 0.0;
    std::optional<double> reconnectAt_;
    std::optional<double> loginAt_;

    std::set<std::string> usedLives_;
    std::set<std::string> paidHelps_;
    std::deque<std::string> paidHelpsOrder_;
    std::set<std::string> grantedBoxes_;
    std::deque<std::string> grantedBoxesOrder_;
};

template <class Reply>
void WebSocketWrapper::SendMessage(SocketProtoReqBase& request,
                                   std::function<void(std::shared_ptr<Reply>)> callback, bool showLoading) {
    Info("发送消息!! ProtoId = " + request.action());
    if (!socket_) return;
    const std::optional<std::string> replyAction = table_.ActionOf(typeid(Reply));
    if (!replyAction) {
        Error(std::string("在已有的的协议返回列表里没有对应的类型") + typeid(Reply).name() + "!!!");
        return;
    }
    if (responseHandlers_.count(*replyAction) > 0) {
        Error("websocket发送消息失败，已有" + *replyAction + "正在请求还未返回");
        return;
    }
    responseHandlers_[*replyAction] =
        [callback = std::move(callback)](const std::shared_ptr<SocketProtoRespBase>& record) {
            if (callback) callback(std::dynamic_pointer_cast<Reply>(record));
        };
    if (showLoading && team_.IsInTeamWindow()) host_.ShowCircleLoading(1.0F);
    SendMessage(request);
}

}  // namespace m3::team
