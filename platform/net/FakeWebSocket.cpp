#include "platform/net/FakeWebSocket.h"

namespace m3::plat {

FakeWebSocket::~FakeWebSocket() {
    std::lock_guard lock(journal_->mutex);
    journal_->destroyed = true;
}

void FakeWebSocket::connectAsync(std::function<void()> onOpen) {
    if (url().empty()) return;
    std::lock_guard lock(journal_->mutex);
    ++journal_->connects;
    onOpen_ = std::move(onOpen);
}

void FakeWebSocket::sendText(std::string text, std::function<void(bool)> done) {
    const bool open = isConnected();
    if (open) {
        std::lock_guard lock(journal_->mutex);
        journal_->sent.push_back(std::move(text));
    }
    if (done) done(open);
}

void FakeWebSocket::sendBinary(std::vector<std::uint8_t> bytes, std::function<void(bool)> done) {
    const bool open = isConnected();
    if (open) {
        std::lock_guard lock(journal_->mutex);
        ++journal_->binaries;
    }
    (void)bytes;
    if (done) done(open);
}

void FakeWebSocket::ping(std::string payload) {
    (void)payload;
    if (!isConnected()) return;
    std::lock_guard lock(journal_->mutex);
    ++journal_->pings;
}

void FakeWebSocket::close(std::uint16_t code, std::string reason) {
    {
        std::lock_guard lock(journal_->mutex);
        journal_->closes.push_back({code, std::move(reason)});
    }
    if (!isConnected()) return;
    setConnected(false);
    fireClosed(code);
}

void FakeWebSocket::open() {
    std::function<void()> onOpen;
    {
        std::lock_guard lock(journal_->mutex);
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
    std::lock_guard lock(journal_->mutex);
    return journal_->connects;
}

std::vector<std::string> FakeWebSocket::sentTexts() const {
    std::lock_guard lock(journal_->mutex);
    return journal_->sent;
}

std::size_t FakeWebSocket::binaryCount() const {
    std::lock_guard lock(journal_->mutex);
    return journal_->binaries;
}

int FakeWebSocket::pingCount() const {
    std::lock_guard lock(journal_->mutex);
    return journal_->pings;
}

std::vector<FakeWebSocket::Close> FakeWebSocket::closes() const {
    std::lock_guard lock(journal_->mutex);
    return journal_->closes;
}

}  // namespace m3::plat
