#include "platform/net/FakeWebSocket.h"

namespace m3::plat {

void FakeWebSocket::connectAsync(std::function<void()> onOpen) {
    if (url().empty()) return;
    std::lock_guard lock(mutex_);
    ++connects_;
    onOpen_ = std::move(onOpen);
}

void FakeWebSocket::sendText(std::string text, std::function<void(bool)> done) {
    const bool open = isConnected();
    if (open) {
        std::lock_guard lock(mutex_);
        sent_.push_back(std::move(text));
    }
    if (done) done(open);
}

void FakeWebSocket::sendBinary(std::vector<std::uint8_t> bytes, std::function<void(bool)> done) {
    const bool open = isConnected();
    if (open) {
        std::lock_guard lock(mutex_);
        ++binaries_;
    }
    (void)bytes;
    if (done) done(open);
}

void FakeWebSocket::ping(std::string payload) {
    (void)payload;
    if (!isConnected()) return;
    std::lock_guard lock(mutex_);
    ++pings_;
}

void FakeWebSocket::close(std::uint16_t code, std::string reason) {
    {
        std::lock_guard lock(mutex_);
        closes_.push_back({code, std::move(reason)});
    }
    if (!isConnected()) return;
    setConnected(false);
    fireClosed(code);
}

void FakeWebSocket::open() {
    std::function<void()> onOpen;
    {
        std::lock_guard lock(mutex_);
        onOpen = std::move(onOpen_);
        onOpen_ = nullptr;
    }
    setConnected(true);
    fireOpened();
    if (onOpen) onOpen();
}

void FakeWebSocket::receive(const std::string& text) {
    fireMessage(text);
}

void FakeWebSocket::fail(const std::string& text) {
    fireError(text);
}

void FakeWebSocket::peerClose(std::uint16_t code) {
    setConnected(false);
    fireClosed(code);
}

int FakeWebSocket::connectCount() const {
    std::lock_guard lock(mutex_);
    return connects_;
}

std::vector<std::string> FakeWebSocket::sentTexts() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

std::size_t FakeWebSocket::binaryCount() const {
    std::lock_guard lock(mutex_);
    return binaries_;
}

int FakeWebSocket::pingCount() const {
    std::lock_guard lock(mutex_);
    return pings_;
}

std::vector<FakeWebSocket::Close> FakeWebSocket::closes() const {
    std::lock_guard lock(mutex_);
    return closes_;
}

}  // namespace m3::plat
