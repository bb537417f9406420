#pragma once

// IWebSocketClient: one web-socket link carrying text frames. Events (opened, message, error,
// closed) run on the client's own I/O thread; dispose() detaches them and waits for one that is
// running, so nothing reaches a detached owner. Secure addresses only, unless plain ones are allowed
// (development servers); TLS 1.2 or later with the certificate and host name checked.
// Input is bounded: a frame over maxFrameBytes closes the link with 1009, a binary one with 1003.
// Protocol pings are answered by the link itself and never reported as messages.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace m3::plat {

enum class WebSocketCloseStatus : std::uint16_t {
    NormalClosure = 1000,
    EndpointUnavailable = 1001,
    ProtocolError = 1002,
    InvalidMessageType = 1003,
    Empty = 1005,     // the peer closed without a status
    Abnormal = 1006,  // the link broke without a close frame
    InvalidPayloadData = 1007,
    PolicyViolation = 1008,
    MessageTooBig = 1009,
    InternalServerError = 1011
};

struct WebSocketEvents {
    std::function<void()> opened;
    std::function<void(const std::string&)> message;  // one whole text frame
    std::function<void(const std::string&)> error;
    std::function<void(std::uint16_t)> closed;
};

struct WebSocketOptions {
    std::filesystem::path caFile;  // empty: the system's
    bool allowPlain = false;       // ws:// addresses too (debug and local servers only)
    std::size_t maxFrameBytes = std::size_t{1} << 20;
    double connectTimeoutSeconds = 10.0;  // TCP, TLS and the upgrade together
    double closeWaitSeconds = 5.0;        // a close handshake or a ping answer waits this long
    // Outgoing frames waiting to be written; a send past either bound completes with false.
    std::size_t maxQueuedFrames = 4096;
    std::size_t maxQueuedBytes = std::size_t{8} << 20;
};

// The parts of a ws:// or wss:// address; none for anything else.
struct WebSocketAddress {
    bool secure = true;
    std::string host;
    std::string port;
    std::string target;  // path and query, "/" at least
};
std::optional<WebSocketAddress> parseWebSocketAddress(const std::string& url);

class IWebSocketClient {
public:
    virtual ~IWebSocketClient() = default;
    IWebSocketClient() = default;
    IWebSocketClient(const IWebSocketClient&) = delete;
    IWebSocketClient& operator=(const IWebSocketClient&) = delete;

    // Starts connecting in the background; onOpen (may be empty) runs once on the I/O thread
    // right after the opened event. A failed attempt ends in closed(1006).
    virtual void connectAsync(std::function<void()> onOpen) = 0;
    // Connects and waits until the link is open and its opened event has run, or the attempt ended.
    virtual void connect() = 0;
    // done(false) at once when the link is not open; otherwise done runs once the frame is written
    // or the link ends. done runs on the I/O thread, or on the caller's at once.
    virtual void sendText(std::string text, std::function<void(bool)> done) = 0;
    virtual void sendBinary(std::vector<std::uint8_t> bytes, std::function<void(bool)> done) = 0;
    virtual void ping(std::string payload) = 0;  // a protocol ping when open
    // Closes with the code (the reason only when not empty) and waits for the close to end.
    virtual void close(std::uint16_t code, std::string reason) = 0;
    virtual void closeAsync(std::uint16_t code, std::string reason) = 0;
    void close(WebSocketCloseStatus status, std::string reason) {
        close(static_cast<std::uint16_t>(status), std::move(reason));
    }
    void closeAsync(WebSocketCloseStatus status, std::string reason) {
        closeAsync(static_cast<std::uint16_t>(status), std::move(reason));
    }

    const std::string& url() const { return url_; }
    bool isConnected() const { return connected_.load(); }

    void setEvents(WebSocketEvents events);
    // Detaches the events (once; no close). Waits for an event that runs on another thread.
    void dispose();
    bool disposed() const;

protected:
    explicit IWebSocketClient(std::string url) : url_(std::move(url)) {}
    void setConnected(bool connected) { connected_.store(connected); }
    void fireOpened();
    void fireMessage(const std::string& text);
    void fireError(const std::string& text);
    void fireClosed(std::uint16_t code);

private:
    std::string url_;
    std::atomic<bool> connected_{false};
    // Held while an event runs: dispose() waits for it; an event's own call to dispose() re-enters.
    mutable std::recursive_mutex eventsMutex_;
    WebSocketEvents events_;
    bool disposed_ = false;
};

// A client for the address: Boost.Beast with its own I/O thread. An empty or refused address gives
// an inert client (connect attempts end in closed(1006) with an error saying why).
std::unique_ptr<IWebSocketClient> createWebSocketClient(const std::string& url,
                                                        WebSocketOptions options = {});

}  // namespace m3::plat
