/*
 * Runs the team socket's life cycle: connect, log in, ping, detect a lost link and schedule the
 * next attempt, and it keeps the list of lives received. Socket callbacks parse frames and queue
 * them, or queue connect and close events, under two separate mutexes. Update, on the main thread,
 * fires the due timers, then takes at most one frame and one event per call. Broadcasts go to the
 * broadcast handlers, while answers go to the single handler registered for their action. Each
 * loss passes through OnDisconnected, which drops the client, the queues and the waiting handlers
 * together, so nothing from an old link is taken for an answer on the new one.
 */
#include "team/net/WebSocketWrapper.h"

#include "team/net/SocketJson.h"

#include <algorithm>
#include <charconv>

namespace m3::team {

// A close with code 1006 gives "Flag = Close,Data = 1006"; a connect event has no code, so its
// text ends after "Data = ".
std::string SocketEvent::ToString() const {
    return "Flag = " + Flag + ",Data = " + (Data ? std::to_string(*Data) : std::string());
}

WebSocketWrapper::WebSocketWrapper(TeamSocketHost& host, TeamStateServices& team)
    : host_(host), team_(team), table_(SocketActionTable::Instance()) {
    const double now = host_.Now();
    lastUpdate_ = now;
    nextPingAt_ = now + kFirstPingDelay;
    nextPlayerRankAt_ = now + kRankFirstDelay;
    nextTeamRankAt_ = now + kRankFirstDelay;
    PlayerRankInfo = std::make_shared<Proto_UserRankResp>(host_.LoadUserRank());
    for (std::string& id : host_.LoadUsedLives()) usedLives_.insert(std::move(id));
}

WebSocketWrapper::~WebSocketWrapper() {
    DropClient(true);
}

// ---- Frame step ----

void WebSocketWrapper::Update() {
    const double now = host_.Now();
    // Clamped at zero, so a clock that steps back cannot shrink the response timer.
    const auto frameSeconds = static_cast<float>(std::max(0.0, now - lastUpdate_));
    lastUpdate_ = now;
    if (now >= nextPingAt_) {
        nextPingAt_ += PING_REPEAT_TIME;
        // Pings keep their 15 s rhythm unless a whole period was missed. Due at 10 and run at
        // 10.02, the next is at 25; run at 40, 25 is already past, so the next is at 55 and no
        // burst of late pings follows.
        if (nextPingAt_ <= now) nextPingAt_ = now + PING_REPEAT_TIME;
        Ping();
    }
    if (now >= nextPlayerRankAt_) {
        nextPlayerRankAt_ = now + kRankRepeatTime;
        RequestPlayerRank();
    }
    if (now >= nextTeamRankAt_) {
        nextTeamRankAt_ = now + kRankRepeatTime;
        RequestTeamRank();
    }
    if (reconnectAt_ && now >= *reconnectAt_) {
        reconnectAt_.reset();
        Connect();
    }
    if (loginAt_ && now >= *loginAt_) {
        loginAt_.reset();
        Login();
    }
    if (receivedOverflow_.exchange(false)) {
        // A flood the main thread cannot take: the link is made again, and the log-in answer's
        // history brings back the lines dropped here.
        Error("websocket接收队列已满,重新连接");
        CloseSpinner();
        OnDisconnected();
    }
    // One waiting frame is handled before the event step, because a close event there clears all
    // frames still queued.
    HandleMsg();
    HandleSocketEvent();
    // Tested again here, since the steps above may have dropped the client.
    if (socket_) DoCheckSendMsgRespState(frameSeconds);
}

// ---- Connection ----

bool WebSocketWrapper::IsNeedConnect() const {
    // True with no client at all, which includes the wait before a scheduled reconnect. A client
    // that exists but is not connected counts only while no reconnect has been made since the last
    // successful open.
    return !socket_ || (!socket_->IsConnected() && reconnectCount_.load() == 0);
}

void WebSocketWrapper::Connect() {
    Info("开始连接WebSocket!");
    if (WebSocketUrl.empty()) {
        Info("WebSocket无效");
        return;
    }
    DropClient(true);
    auto client = std::make_unique<WebSocketClient>(
        WebSocketUrl, [this](const std::string& url) { return host_.CreateSocket(url); },
        [this](bool error, const std::string& line) { host_.Log(error, line); });
    // Both handlers are in place before ConnectAsync, as they run on the I/O thread once the link
    // is up.
    client->HandleOnMessageReceived = [this](const std::string& data) { OnSocketMessage(data); };
    client->HandleOnWebSocketClosed = [this](std::uint16_t code) { OnSocketClosed(code); };
    socket_ = std::move(client);
    waitingForRespTimer_ = 0.0F;
    // Runs on the I/O thread, so it touches only an atomic and the locked event queue. The log-in
    // itself waits until HandleSocketEvent picks the event up on the main thread.
    socket_->ConnectAsync([this] {
        host_.Log(false, "WebSocketClient连接成功!!!");
        reconnectCount_.store(0);
        std::lock_guard lock(eventsMutex_);
        socketEvents_.push_back({SOCKET_CONNECT_SUCCESS_EVENT, std::nullopt});
    });
}

// Dispose waits for a handler still running on the I/O thread, and that handler may need
// receivedMutex_ or eventsMutex_. Calling this with either one held could deadlock.
void WebSocketWrapper::DropClient(bool closeFirst) {
    if (!socket_) return;
    // Detached first: nothing the old link still delivers reaches the queues.
    socket_->Dispose();
    if (closeFirst) socket_->CloseAsync();
    socket_.reset();
}

void WebSocketWrapper::OnSocketMessage(const std::string& data) {
    if (data.empty()) {
        host_.Log(true, "协议解析错误,data 为空!!!");
        return;
    }
    if (host_.LogFrames())
        host_.Log(false, "处理websocket接收消息:data size = " + std::to_string(data.size()));
    // The bound first: past it the link is made again, so a frame that will not be queued is
    // not worth reading (a flood costs no parsing).
    if (!HasRoomFor(data.size())) return;
    const std::optional<Json> frame = SocketJson::Parse(data);
    if (!frame) {
        host_.Log(true, "协议解析错误,data size = " + std::to_string(data.size()));
        return;
    }
    const std::optional<std::string> action = SocketJson::ActionOf(*frame);
    if (!action) return;
    const SocketActionEntry* entry = table_.Find(*action);
    // Actions missing from the table are dropped here and take no room in the queue.
    if (entry == nullptr) return;
    std::shared_ptr<SocketProtoRespBase> record = entry->read(*frame);
    // An unreadable record is still queued, with null data, so that the request waiting for this
    // action is released instead of staying pending.
    if (!record) host_.Log(true, "协议解析错误,ProtoId = " + *action);
    std::lock_guard lock(receivedMutex_);
    // The lock was free during parsing, so the room is checked again before the frame is added.
    if (!HasRoomForLocked(data.size())) return;
    receivedBytes_ += data.size();
    receivedMsgs_.push_back({*action, std::move(record), data.size()});
}

bool WebSocketWrapper::HasRoomFor(std::size_t bytes) {
    std::lock_guard lock(receivedMutex_);
    return HasRoomForLocked(bytes);
}

bool WebSocketWrapper::HasRoomForLocked(std::size_t bytes) {
    // The byte bound is inclusive: with 8,388,000 bytes queued, a frame of 608 still fits
    // (8,388,608 in all) and one of 609 does not. A single frame above 8 MiB never fits, even in
    // an empty queue.
    if (receivedMsgs_.size() < kMaxQueuedFrames && receivedBytes_ + bytes <= kMaxQueuedBytes) return true;
    receivedOverflow_.store(true);
    return false;
}

void WebSocketWrapper::ReceiveMessage(const std::string& data) {
    OnSocketMessage(data);
}

void WebSocketWrapper::OnSocketClosed(std::uint16_t code) {
    // 1000 is a normal closure and 1005 means no status was given. Neither queues an event, so
    // neither starts a reconnect from here.
    if (code == 1000 || code == 1005) return;
    std::lock_guard lock(eventsMutex_);
    socketEvents_.push_back({SOCKET_CLOSE_EVENT, code});
}

std::size_t WebSocketWrapper::QueuedCount() const {
    std::lock_guard lock(receivedMutex_);
    return receivedMsgs_.size();
}

void WebSocketWrapper::HandleMsg() {
    if (host_.IsSceneLoading()) return;
    SocketMsgData msg;
    {
        std::lock_guard lock(receivedMutex_);
        if (receivedMsgs_.empty()) return;
        msg = std::move(receivedMsgs_.front());
        receivedMsgs_.pop_front();
        receivedBytes_ -= msg.Bytes;
    }
    // A pong is recognised by its type, as Ping registers no handler. Of the frames handled here,
    // only a pong resets the response timer.
    if (msg.Data && dynamic_cast<Proto_PingResp*>(msg.Data.get()) != nullptr) {
        waitingForRespTimer_ = 0.0F;
        Publish("SOCKET_PONG_STATE", false);
        return;
    }
    if (msg.Data && msg.Data->IsBroadcast()) {
        // Broadcasts that are taken from the queue before the log-in is accepted are discarded.
        if (!isLogined_) return;
        HandleEnergyBroadcast(msg.ProtoId, msg.Data);
        HandleChatBroadcast(msg.ProtoId, msg.Data);
        HandleTeamInfoBroadcast(msg.ProtoId, msg.Data);
        HandleTeamInfoPush(msg.ProtoId, msg.Data);
        HandleBattlePassBroadcast(msg.ProtoId, msg.Data);
        Publish("SOCKET_BROADCAST", std::vector<std::any>{msg.ProtoId, msg.Data});
        return;
    }
    // Answers are matched by action alone, which is why only one request of each kind may wait at
    // a time.
    const auto it = responseHandlers_.find(msg.ProtoId);
    if (it == responseHandlers_.end()) return;
    CloseSpinner();
    Handler handler = std::move(it->second);
    // Erased before the call, so the handler can send the same kind of request again, and so a
    // handler that clears the map does no harm to this iterator.
    responseHandlers_.erase(it);
    // Need throws when a record did not read; caught here, a bad answer ends its own handler and
    // not the frame step.
    try {
        handler(msg.Data);
    } catch (const std::exception& ex) {
        Error(std::string("websocket执行请求回调error,ex = ") + ex.what());
    }
}

void WebSocketWrapper::HandleSocketEvent() {
    if (host_.IsSceneLoading()) return;
    SocketEvent event;
    {
        std::lock_guard lock(eventsMutex_);
        if (socketEvents_.empty()) return;
        event = std::move(socketEvents_.front());
        socketEvents_.pop_front();
    }
    Info("HandleSocketEvent," + event.ToString());
    if (event.Flag == SOCKET_CLOSE_EVENT) {
        CloseSpinner();
        OnDisconnected();
    } else if (event.Flag == SOCKET_CONNECT_SUCCESS_EVENT) {
        OnConnectSuccess();
    }
}

void WebSocketWrapper::DoCheckSendMsgRespState(float frameSeconds) {
    waitingForRespTimer_ += frameSeconds;
    if (waitingForRespTimer_ > WAITING_FOR_RESP_MAXTIME) {
        Info("发送消息等待检测超时!");
        waitingForRespTimer_ = 0.0F;
        CloseSpinner();
        OnDisconnected();
    } else if (waitingForRespTimer_ > WAITING_FOR_RESP_LOADINGTIME &&
               waitingForRespTimer_ < WAITING_FOR_RESP_LOADINGTIME + frameSeconds * 3.0F) {
        Publish("SOCKET_PONG_STATE", true);
    }
}

void WebSocketWrapper::OnDisconnected() {
    // Published only when a logged-in link is lost, so failed retries do not repeat it.
    if (isLogined_) {
        isLogined_ = false;
        Publish("SOCKET_DISCONNECT");
    }
    ++failedConnectTimes_;
    Reconnect();
    if (host_.IsHttpLoggedIn()) {
        // The second increment of the same loss is what spaces the retries: the count goes 2, 4,
        // 6, giving 10, 20 and 30 s, and 8 would give 40 but is capped at 30. Without an HTTP
        // log-in no retry is scheduled.
        ++failedConnectTimes_;
        const float delay =
            std::min(RECONNECT_INTERVAL * static_cast<float>(failedConnectTimes_), kMaxReconnectDelay);
        reconnectAt_ = host_.Now() + delay;
    }
}

// Only tears the old link down; the new connection is made by Update when reconnectAt_ falls due.
// The client goes first, because a live one could refill the queues after they were cleared.
// Waiting handlers are discarded without being called.
void WebSocketWrapper::Reconnect() {
    Info("重新连接WebSocket!");
    DropClient(true);
    reconnectCount_.fetch_add(1);
    responseHandlers_.clear();
    ClearQueues();
    waitingForRespTimer_ = 0.0F;
}

// The two mutexes are taken one after the other and never held together, so no lock order has to
// be kept.
void WebSocketWrapper::ClearQueues() {
    {
        std::lock_guard lock(receivedMutex_);
        receivedMsgs_.clear();
        receivedBytes_ = 0;
    }
    receivedOverflow_.store(false);
    std::lock_guard lock(eventsMutex_);
    socketEvents_.clear();
}

void WebSocketWrapper::ClearAllWebSocketData() {
    Info("WebSocketWrapper--ClearAllWebSocketData!!!");
    if (socket_) {
        socket_->Dispose();
        socket_->Close();
    }
    socket_.reset();
    // Without these two resets, Update would connect or log in again after the log-out.
    reconnectAt_.reset();
    loginAt_.reset();
    isLogined_ = false;
    responseHandlers_.clear();
    ClearQueues();
    failedConnectTimes_ = 0;
    reconnectCount_.store(0);
    waitingForRespTimer_ = 0.0F;
    PlayerRankInfo = std::make_shared<Proto_UserRankResp>();
    FriendRankInfo.reset();
    OtherTeamInfo.reset();
    energyListData_.reset();
    paidHelps_.clear();
    paidHelpsOrder_.clear();
    grantedBoxes_.clear();
    grantedBoxesOrder_.clear();
}

void WebSocketWrapper::CloseWebSocket() {
    // Unlike DropClient, this leaves the handlers attached and the client in place.
    if (socket_) socket_->Close();
}

void WebSocketWrapper::CloseSpinner() {
    if (team_.IsInTeamWindow()) host_.CloseCircleLoading();
}

void WebSocketWrapper::Publish(std::string_view name, std::any payload) {
    host_.Publish(name, std::move(payload));
}

// ---- Log-in and heartbeat ----

void WebSocketWrapper::OnConnectSuccess() {
    // A successful open starts the retry delays again from 10 s.
    failedConnectTimes_ = 0;
    CloseSpinner();
    Login();
}

void WebSocketWrapper::Login() {
    Info("WebSocketClient开始登陆");
    Proto_LoginSocketReq req;
    req.ReloadBasicInfo();
    req.FillFromHeader();
    req.user_id = host_.PlayerId();
    req.member_name = host_.PlayerName();
    req.avatar = host_.PlayerHead();
    req.lv = team_.GetSelfLv();
    req.chat_index = host_.GetChatIndex();
    SendMessage<Proto_LoginSocketResp>(
        req, [this](std::shared_ptr<Proto_LoginSocketResp> resp) { OnLoginResp(resp); }, false);
}

void WebSocketWrapper::OnLoginResp(const std::shared_ptr<Proto_LoginSocketResp>& answer) {
    // Throws on a null record, which HandleMsg catches and logs.
    const auto resp = Need(answer);
    if (resp->isok) {
        Info("WebSocketClient登陆成功!!!");
        isLogined_ = true;
        // Used lives the answer no longer lists are settled; the rest stay and are not merged again.
        std::set<std::string> listed;
        for (const EnergyData& life : resp->energy_list) listed.insert(life.uuid);
        std::erase_if(usedLives_, [&](const std::string& id) { return listed.count(id) == 0; });
        host_.StoreUsedLives(std::vector<std::string>(usedLives_.begin(), usedLives_.end()));
        // With used lives a and b and an answer listing b and c, a is forgotten, b is taken out of
        // the answer, and only c is merged below. ReportUsedLives then sends b again. This must
        // run before the list is handed on, or b would come back as unused.
        std::erase_if(resp->energy_list,
                      [&](const EnergyData& life) { return usedLives_.count(life.uuid) > 0; });
        team_.OnLoginSuccess(*resp);
        UpDateEnergyListData(resp->energy_list);
        ReportUsedLives();
        Publish("SOCKET_LOGIN_SUCCESS");
        return;
    }
    Info("WebSocketClient登陆失败!!!");
    // Only the account clash sets a timer for another log-in, 3 s later.
    if (resp->error && resp->error->error_code == kAccountClashCode) {
        Info("账号冲突");
        host_.OpenAccountClashPage();
        loginAt_ = host_.Now() + kLoginRetryDelay;
    }
}

void WebSocketWrapper::Ping() {
    if (!socket_) return;
    Proto_PingReq req;
    SendMessage(req);
}

void WebSocketWrapper::SendMessage(SocketProtoReqBase& request) {
    if (!socket_) return;
    // Refreshed before ToFrame, which builds the frame from the request as it stands.
    request.ReloadBasicInfo();
    const Json frame = request.ToFrame();
    std::string text = frame.dump();
    Info("websocket发送消息,ProtoId = " + request.action() + "，size = " + std::to_string(text.size()));
    // The logged copy goes through Blanked; the text that is sent does not.
    if (host_.LogFrames()) Info("websocket发送消息,data = " + SocketProtoReqBase::Blanked(frame).dump());
    socket_->SendMessageAsync(std::move(text), [this](bool ok) {
        host_.Log(false, std::string("websocket发送消息，isSuccess = ") + (ok ? "True" : "False"));
    });
}

// ---- Lives ----

EnergyListData& WebSocketWrapper::GetEnergyListData() {
    // Loaded from the host on first use and again after ClearAllWebSocketData, which also ends the
    // life of any reference returned earlier.
    if (!energyListData_) energyListData_ = host_.LoadEnergyList();
    return *energyListData_;
}

void WebSocketWrapper::UpDateEnergyListData(const std::vector<EnergyData>& list) {
    EnergyListData& kept = GetEnergyListData();
    std::set<std::string> known;
    for (const EnergyData& life : kept.Datas) known.insert(life.uuid);
    for (const EnergyData& life : list) {
        // Skips lives already kept, lives already used, and, since known grows in the loop,
        // repeats inside the same list.
        if (known.count(life.uuid) > 0 || usedLives_.count(life.uuid) > 0) continue;
        EnergyData fresh = life;
        fresh.UseState = 0;  // only the player uses a life
        known.insert(fresh.uuid);
        kept.Datas.push_back(std::move(fresh));
    }
    CheckEnergyUseData();
}

void WebSocketWrapper::UseEnergyData(const std::vector<std::string>& ids) {
    EnergyListData& kept = GetEnergyListData();
    for (const std::string& id : ids) {
        const auto it = std::find_if(kept.Datas.begin(), kept.Datas.end(),
                                     [&](const EnergyData& life) { return life.uuid == id; });
        // Ids that are not in the list are ignored. The mark is only a step: CheckEnergyUseData
        // removes and reports the marked lives.
        if (it != kept.Datas.end()) it->UseState = 1;
    }
    CheckEnergyUseData();
}

void WebSocketWrapper::CheckEnergyUseData() {
    Info("检查体力使用状态!");
    EnergyListData& kept = GetEnergyListData();
    std::vector<std::string> used;
    // Collected before the erase below, from the back: with a used, b unused and c used, the
    // report lists c then a, and only b is kept.
    for (auto it = kept.Datas.rbegin(); it != kept.Datas.rend(); ++it)
        if (it->UseState == 1) used.push_back(it->uuid);
    std::erase_if(kept.Datas, [](const EnergyData& life) { return life.UseState == 1; });
    host_.StoreEnergyList(kept);
    if (!used.empty()) {
        // Remembered and stored before sending, so a report that gets lost is repeated by
        // ReportUsedLives after the next log-in, and the life is not merged again meanwhile.
        usedLives_.insert(used.begin(), used.end());
        host_.StoreUsedLives(std::vector<std::string>(usedLives_.begin(), usedLives_.end()));
        Proto_EnergyUseReq req;
        req.user_id = host_.PlayerId();
        req.energy_list = used;
        SendMessage(req);
    }
    Publish("TEAM_ENERGY_LIST_UPDATE");
}

void WebSocketWrapper::ReportUsedLives() {
    if (usedLives_.empty()) return;
    Proto_EnergyUseReq req;
    req.user_id = host_.PlayerId();
    req.energy_list.assign(usedLives_.begin(), usedLives_.end());
    SendMessage(req);
}

std::vector<EnergyData> WebSocketWrapper::GetNoUsedEnergyData() {
    std::vector<EnergyData> lives;
    for (const EnergyData& life : GetEnergyListData().Datas)
        if (life.UseState == 0) lives.push_back(life);
    // Oldest first; lives with the same created_ts keep their order in the list. The result holds
    // copies, so changing them does not alter the kept list.
    std::stable_sort(lives.begin(), lives.end(),
                     [](const EnergyData& a, const EnergyData& b) { return a.created_ts < b.created_ts; });
    return lives;
}

std::string WebSocketWrapper::GetHelpMemberId(const EnergyRequestData& r) {
    // Searched from helper8 down, so the highest filled slot wins: with helper1 and helper2 set,
    // helper2 is returned. An empty string means no slot is filled.
    for (const std::string* helper :
         {&r.helper8, &r.helper7, &r.helper6, &r.helper5, &r.helper4, &r.helper3, &r.helper2, &r.helper1})
        if (!helper->empty()) return *helper;
    return {};
}

bool WebSocketWrapper::Remember(std::set<std::string>& set, std::deque<std::string>& order,
                                const std::string& key) {
    // Returns true only for a key not currently remembered. The set answers the lookup and the
    // deque holds the age, so both must always change together. Adding the 1025th key drops the
    // oldest, which would then count as new again.
    if (!set.insert(key).second) return false;
    order.push_back(key);
    if (order.size() > kMaxRemembered) {
        set.erase(order.front());
        order.pop_front();
    }
    return true;
}

}  // namespace m3::team
