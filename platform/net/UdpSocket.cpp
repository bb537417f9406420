#include "platform/net/UdpSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace m3::plat {

namespace {
struct AddrInfoFree {
    void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}
}  // namespace

UdpSocket::~UdpSocket() {
    release();
}

Result<> UdpSocket::connect(const std::string& host, uint16_t port) {
    release();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
        return makeError("cannot resolve " + host + ": " + gai_strerror(rc));
    std::unique_ptr<addrinfo, AddrInfoFree> list(found);
    std::string failure = "no address for " + host;
    for (addrinfo* at = list.get(); at; at = at->ai_next) {
        const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0) {
            failure = systemError("cannot open a UDP socket");
            continue;
        }
        // connect() binds a free local port and filters datagrams to this peer.
        if (::connect(fd, at->ai_addr, at->ai_addrlen) != 0) {
            failure = systemError("cannot connect to " + host);
            ::close(fd);
            continue;
        }
        fd_.store(fd);
        closed_.store(false);
        return {};
    }
    return makeError(failure);
}

Result<> UdpSocket::send(const std::vector<uint8_t>& datagram) {
    const int fd = fd_.load();
    if (closed_.load() || fd < 0) return makeError("the socket is closed");
    const ssize_t sent = ::send(fd, datagram.data(), datagram.size(), MSG_NOSIGNAL);
    if (sent < 0) return makeError(systemError("cannot send"));
    if (static_cast<std::size_t>(sent) != datagram.size()) return makeError("the datagram was cut short");
    return {};
}

Result<std::vector<uint8_t>> UdpSocket::receive(std::chrono::milliseconds wait, std::size_t maxBytes) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int fd = fd_.load();
        if (closed_.load() || fd < 0) return makeError("the socket is closed");
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return makeError("no answer in time");
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        // Short slices, so a close() from another thread is seen soon.
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(std::min<int64_t>(left.count(), 100)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return makeError(systemError("cannot wait for an answer"));
        if (ready == 0) continue;
        std::vector<uint8_t> datagram(maxBytes);
        const ssize_t got = ::recv(fd, datagram.data(), datagram.size(), MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        if (got < 0) return makeError(systemError("cannot receive"));
        datagram.resize(static_cast<std::size_t>(got));
        return datagram;
    }
}

void UdpSocket::close() {
    closed_.store(true);
    // Wakes a waiting receive; the short poll slices see the flag even where shutdown does not.
    if (const int fd = fd_.load(); fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

void UdpSocket::release() {
    closed_.store(true);
    const int fd = fd_.exchange(-1);
    if (fd >= 0) ::close(fd);
}

uint16_t UdpSocket::localPort() const {
    const int fd = fd_.load();
    if (closed_.load() || fd < 0) return 0;
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return 0;
}

}  // namespace m3::plat
