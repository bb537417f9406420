#pragma once

// WebSocketClient: one connection attempt of the team socket over a platform web-socket client.
// Its handlers run on the platform client's I/O thread. Frames are logged by size only: their text
// holds the player's token and ids.

#include "platform/net/WebSocket.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace m3::team {

class WebSocketClient {
public:
    using Factory = std::function<std::unique_ptr<plat::IWebSocketClient>(const std::string& url)>;
    using LogSink = std::function<void(bool error, const std::string& line)>;

    // An empty address logs an error and leaves the client inert.
    WebSocketClient(const std::string& url, const Factory& factory, LogSink log);
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    bool IsConnected() const { return webSocket_ != nullptr && webSocket_->isConnected(); }
    const std::string& Url() const { return url_; }

    // Set before connecting; run on the I/O thread.
    std::function<void(const std::string&)> HandleOnMessageReceived;
    std::function<void(const std::string&)> HandleOnErrorOccurred;
    std::function<void(std::uint16_t)> HandleOnWebSocketClosed;

    void ConnectAsync(std::function<void()> onOpen);
    void Connect();
    void ReconnectAsync();
    void SendMessageAsync(std::string text, std::function<void(bool)> completed);
    void Ping();
    void Close();
    void Close(std::uint16_t code, const std::string& reason);
    void CloseAsync();
    void CloseAsync(std::uint16_t code, const std::string& reason);
    // Detaches the handlers, once; does not close. Waits for a handler running on the I/O thread.
    void Dispose();
    void InvokeConnectAsyncCompletedCallback();

private:
    std::string url_;
    LogSink log_;
    std::atomic<bool> disposed_{false};
    std::mutex callbackMutex_;
    std::function<void()> handleConnectCallback_;
    std::unique_ptr<plat::IWebSocketClient> webSocket_;
};

}  // namespace m3::team
