#include "platform/net/WebSocket.h"

#include <cctype>

namespace m3::plat {

std::optional<WebSocketAddress> parseWebSocketAddress(const std::string& url) {
    WebSocketAddress address;
    std::string rest;
    if (url.rfind("wss://", 0) == 0) {
        rest = url.substr(6);
    } else if (url.rfind("ws://", 0) == 0) {
        address.secure = false;
        rest = url.substr(5);
    } else {
        return std::nullopt;
    }
    const std::size_t slash = rest.find_first_of("/?");
    std::string authority = rest.substr(0, slash);
    address.target = slash == std::string::npos ? "/" : rest.substr(slash);
    if (address.target.front() == '?') address.target.insert(0, "/");
    if (authority.find('@') != std::string::npos) return std::nullopt;  // no credentials in addresses
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string::npos && authority.find(']') == std::string::npos) {
        address.port = authority.substr(colon + 1);
        authority.resize(colon);
        if (address.port.empty() || address.port.size() > 5) return std::nullopt;
        for (char c : address.port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        const int port = std::stoi(address.port);
        if (port < 1 || port > 65535) return std::nullopt;
    } else {
        address.port = address.secure ? "443" : "80";
    }
    if (authority.empty()) return std::nullopt;
    for (char c : authority)
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
            return std::nullopt;
    address.host = authority;
    for (char c : address.target)
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
            return std::nullopt;
    return address;
}

void IWebSocketClient::setEvents(WebSocketEvents events) {
    std::lock_guard lock(eventsMutex_);
    if (!disposed_) events_ = std::move(events);
}

void IWebSocketClient::dispose() {
    std::lock_guard lock(eventsMutex_);
    if (disposed_) return;
    disposed_ = true;
    events_ = {};
}

bool IWebSocketClient::disposed() const {
    std::lock_guard lock(eventsMutex_);
    return disposed_;
}

void IWebSocketClient::fireOpened() {
    std::lock_guard lock(eventsMutex_);
    // A copy: the event may dispose of the client, which drops the stored handler.
    const auto handler = events_.opened;
    if (handler) handler();
}

void IWebSocketClient::fireMessage(const std::string& text) {
    std::lock_guard lock(eventsMutex_);
    const auto handler = events_.message;
    if (handler) handler(text);
}

void IWebSocketClient::fireError(const std::string& text) {
    std::lock_guard lock(eventsMutex_);
    const auto handler = events_.error;
    if (handler) handler(text);
}

void IWebSocketClient::fireClosed(std::uint16_t code) {
    std::lock_guard lock(eventsMutex_);
    const auto handler = events_.closed;
    if (handler) handler(code);
}

}  // namespace m3::plat
