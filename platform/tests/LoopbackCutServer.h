#pragma once

// LoopbackCutServer: a TCP server on 127.0.0.1 that takes one connection, reads a given number of
// bytes of what it is sent and then drops the connection, as a server that fails mid-upload does.

#include <arpa/inet.h>
#include <atomic>
#include <cstddef>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace m3::plat::test {

class LoopbackCutServer {
public:
    explicit LoopbackCutServer(std::size_t readBeforeCut) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        worker_ = std::thread([this, readBeforeCut] { serve(readBeforeCut); });
    }
    ~LoopbackCutServer() {
        stopping_ = true;
        if (worker_.joinable()) worker_.join();
        if (listener_ >= 0) ::close(listener_);
    }
    LoopbackCutServer(const LoopbackCutServer&) = delete;
    LoopbackCutServer& operator=(const LoopbackCutServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::size_t received() const { return received_; }

private:
    // Waits in short polls so that a test that never connects still ends.
    bool ready(int fd) const {
        pollfd one{fd, POLLIN, 0};
        for (int i = 0; i < 1000 && !stopping_; ++i)
            if (::poll(&one, 1, 10) > 0) return true;
        return false;
    }
    void serve(std::size_t readBeforeCut) {
        if (!ready(listener_)) return;
        const int peer = ::accept(listener_, nullptr, nullptr);
        if (peer < 0) return;
        char buffer[4096];
        while (received_ < readBeforeCut && ready(peer)) {
            const ssize_t got = ::recv(peer, buffer, sizeof(buffer), 0);
            if (got <= 0) break;
            received_ += static_cast<std::size_t>(got);
        }
        ::shutdown(peer, SHUT_RDWR);
        ::close(peer);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> received_{0};
    std::thread worker_;
};

}  // namespace m3::plat::test
