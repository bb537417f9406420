#pragma once

// FakeWebSocket: an IWebSocketClient for tests. It records what its owner asks of it (connects,
// sent frames, pings, closes) and fires the events a test asks for, from whatever thread calls.
// A close asked for by the owner ends the link at once with that code, as a quick peer would.

#include "platform/net/WebSocket.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace m3::plat {

class FakeWebSocket final : public IWebSocketClient {
public:
    struct Close {
        std::uint16_t code = 0;
        std::string reason;
    };
    // What the owner did; a test may keep it after the owner has dropped the client.
    struct Journal {
        mutable std::mutex mutex;
        int connects = 0;
        int pings = 0;
        std::vector<std::string> sent;
        std::size_t binaries = 0;
        std::vector<Close> closes;
        bool destroyed = false;
    };

    explicit FakeWebSocket(std::string url)
        : IWebSocketClient(std::move(url)), journal_(std::make_shared<Journal>()) {}
    ~FakeWebSocket() override;
    std::shared_ptr<const Journal> journal() const { return journal_; }

    void connectAsync(std::function<void()> onOpen) override;
    void connect() override { connectAsync({}); }
    void sendText(std::string text, std::function<void(bool)> done) override;
    void sendBinary(std::vector<std::uint8_t> bytes, std::function<void(bool)> done) override;
    void ping(std::string payload) override;
    void close(std::uint16_t code, std::string reason) override;
    void closeAsync(std::uint16_t code, std::string reason) override { close(code, std::move(reason)); }
    using IWebSocketClient::close;
    using IWebSocketClient::closeAsync;

    // ---- the peer's side ----
    void open();  // opened, then the pending onOpen
    void receive(const std::string& text);
    void fail(const std::string& text);
    void peerClose(std::uint16_t code);  // the link ends with this code

    // ---- what the owner did ----
    int connectCount() const;
    std::vector<std::string> sentTexts() const;
    std::size_t binaryCount() const;
    int pingCount() const;
    std::vector<Close> closes() const;

private:
    std::shared_ptr<Journal> journal_;
    std::function<void()> onOpen_;  // under the journal's lock
};

}  // namespace m3::plat
