/*
 * Wraps one platform web-socket client, made by the factory, and turns its events into log lines
 * and calls to the public handlers. The handlers are looked up when an event fires, so they can be
 * assigned after construction. ConnectAsync parks a callback that the opened event takes out and
 * runs once. When the factory gave no client, there is nothing to act on and a send reports
 * failure.
 */
#include "team/net/WebSocketClient.h"

namespace m3::team {

WebSocketClient::WebSocketClient(const std::string& url, const Factory& factory, LogSink log)
    : url_(url), log_(std::move(log)) {
    if (url.empty()) {
        if (log_) log_(true, "初始化WebSocketClient失败,url 为空!!!");
        return;
    }
    webSocket_ = factory(url);
    if (!webSocket_) return;
    plat::WebSocketEvents events;
    events.opened = [this] {
        if (log_) log_(false, "Web socket connected!");
        InvokeConnectAsyncCompletedCallback();
    };
    events.message = [this](const std::string& text) {
        if (log_) log_(false, "Message received: " + std::to_string(text.size()) + " bytes");
        // This exact text is logged like any other message but never reaches
        // HandleOnMessageReceived.
        if (text == "Data sent.") return;
        if (HandleOnMessageReceived) HandleOnMessageReceived(text);
    };
    events.error = [this](const std::string& text) {
        if (log_) log_(true, "Web socket got error: " + text);
        if (HandleOnErrorOccurred) HandleOnErrorOccurred(text);
    };
    events.closed = [this](std::uint16_t code) {
        if (log_) log_(false, "Web socket closed! code=" + std::to_string(code));
        if (HandleOnWebSocketClosed) HandleOnWebSocketClosed(code);
    };
    webSocket_->setEvents(std::move(events));
}

WebSocketClient::~WebSocketClient() {
    Dispose();
    // The platform client ends its link and its thread as it goes.
    webSocket_.reset();
}

void WebSocketClient::ConnectAsync(std::function<void()> onOpen) {
    if (!webSocket_) return;
    {
        // Stored before connectAsync, because the opened event reads it on the I/O thread and may
        // fire at once.
        std::lock_guard lock(callbackMutex_);
        handleConnectCallback_ = std::move(onOpen);
    }
    webSocket_->connectAsync({});
}

void WebSocketClient::Connect() {
    if (webSocket_) webSocket_->connect();
}

void WebSocketClient::ReconnectAsync() {
    // A callback that an earlier open has used up is not run again; only ConnectAsync stores a new
    // one.
    if (webSocket_ && !webSocket_->isConnected()) webSocket_->connectAsync({});
}

void WebSocketClient::SendMessageAsync(std::string text, std::function<void(bool)> completed) {
    if (!webSocket_ || !webSocket_->isConnected()) {
        if (completed) completed(false);
        return;
    }
    if (log_) log_(false, "Send message=" + std::to_string(text.size()) + " bytes");
    webSocket_->sendText(std::move(text), std::move(completed));
}

void WebSocketClient::Ping() {
    if (webSocket_ && webSocket_->isConnected()) webSocket_->ping({});
}

void WebSocketClient::Close() {
    Close(static_cast<std::uint16_t>(plat::WebSocketCloseStatus::NormalClosure), {});
}

void WebSocketClient::Close(std::uint16_t code, const std::string& reason) {
    if (webSocket_) webSocket_->close(code, reason);
}

void WebSocketClient::CloseAsync() {
    CloseAsync(static_cast<std::uint16_t>(plat::WebSocketCloseStatus::NormalClosure), {});
}

void WebSocketClient::CloseAsync(std::uint16_t code, const std::string& reason) {
    if (webSocket_) webSocket_->closeAsync(code, reason);
}

void WebSocketClient::Dispose() {
    // The exchange lets only the first call through, so the destructor may follow an explicit
    // Dispose.
    if (disposed_.exchange(true)) return;
    if (webSocket_) webSocket_->dispose();
}

void WebSocketClient::InvokeConnectAsyncCompletedCallback() {
    std::function<void()> callback;
    {
        std::lock_guard lock(callbackMutex_);
        // Moved out under the lock but called after its release: a callback that calls
        // ConnectAsync would otherwise lock the same mutex twice.
        callback = std::move(handleConnectCallback_);
        handleConnectCallback_ = nullptr;
    }
    if (callback) callback();
}

}  // namespace m3::team
