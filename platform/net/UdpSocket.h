#pragma once

// UdpSocket: one datagram socket connected to a server, for a single short query: the host name is
// resolved on each connect, the socket takes a free local port, and only datagrams from that server
// are received. Blocking calls, meant for a worker thread; close() may come from another thread.

#include "platform/base/Result.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace m3::plat {

class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Resolves host, opens a socket on a free local port and connects it to host:port.
    Result<> connect(const std::string& host, uint16_t port);
    Result<> send(const std::vector<uint8_t>& datagram);
    // One datagram of at most maxBytes, waiting at most `wait`.
    Result<std::vector<uint8_t>> receive(std::chrono::milliseconds wait, std::size_t maxBytes = 2048);
    void close();
    bool isOpen() const { return fd_.load() >= 0; }
    uint16_t localPort() const;

private:
    std::atomic<int> fd_{-1};
};

}  // namespace m3::plat
