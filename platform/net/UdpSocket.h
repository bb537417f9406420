#pragma once

// UdpSocket: one datagram socket connected to a server, for a single short query: the host name is
// resolved on each connect, the socket takes a free local port, and only datagrams from that server
// are received. Blocking calls, meant for a worker thread. close() may come from another thread
// while the owner sends or receives: it ends a waiting receive but keeps the descriptor until the
// owner connects again or destroys the socket, so the owner never waits on a number the process
// has given to another file. connect() and destruction belong to the owner's thread.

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
    bool isOpen() const { return !closed_.load(); }
    uint16_t localPort() const;

private:
    void release();  // the owner's: gives the descriptor back

    std::atomic<int> fd_{-1};
    std::atomic<bool> closed_{true};
};

}  // namespace m3::plat
