/*
 * Binds a UDP socket in the constructor, then lets one background thread poll, receive, count and
 * answer until it is told to stop or its time runs out. Socket and port are settled before that
 * thread starts; after that, one atomic carries the stop request in and another carries the count
 * out. Calls of the answer function come one at a time, on that thread.
 */
#pragma once

// LoopbackUdpServer: a datagram server on 127.0.0.1 and a free port for one test. Each datagram
// received is handed to the answer function; what it returns (if anything) goes back to the
// sender. It stops when dropped, or by itself once its life is over.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace m3::plat::test {

class LoopbackUdpServer {
public:
    using Answer = std::function<std::optional<std::vector<uint8_t>>(const std::vector<uint8_t>&)>;

    explicit LoopbackUdpServer(Answer answer, std::chrono::seconds life = std::chrono::seconds(30))
        : answer_(std::move(answer)) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        // The port is known only after the bind, so it is read back from the socket. When a step
        // fails, port_ stays 0.
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, life] { serve(life); });
    }
    // Joins before closing, since the thread may still be inside poll or recvfrom on this socket.
    ~LoopbackUdpServer() {
        stopping_ = true;
        thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    LoopbackUdpServer(const LoopbackUdpServer&) = delete;
    LoopbackUdpServer& operator=(const LoopbackUdpServer&) = delete;

    uint16_t port() const { return port_; }
    int received() const { return received_.load(); }

private:
    void serve(std::chrono::seconds life) {
        const auto end = std::chrono::steady_clock::now() + life;
        while (!stopping_ && std::chrono::steady_clock::now() < end && fd_ >= 0) {
            pollfd watched{fd_, POLLIN, 0};
            // The 20 ms timeout makes an idle loop look at the stop flag and the end time again.
            if (::poll(&watched, 1, 20) <= 0) continue;
            std::vector<uint8_t> datagram(2048);
            sockaddr_in from{};
            socklen_t length = sizeof(from);
            const ssize_t got = ::recvfrom(fd_, datagram.data(), datagram.size(), 0,
                                           reinterpret_cast<sockaddr*>(&from), &length);
            if (got < 0) continue;
            datagram.resize(static_cast<std::size_t>(got));
            ++received_;
            // No value sends nothing; an empty vector sends an empty datagram. The count is raised
            // first, so a client holding its reply already finds it in received().
            if (auto reply = answer_(datagram))
                ::sendto(fd_, reply->data(), reply->size(), 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    }

    Answer answer_;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> received_{0};
    std::thread thread_;
};

}  // namespace m3::plat::test
