// What a client can do to the server's connections: bodies without a length, connections that
// send a byte now and then, many connections from one peer, a second server on a taken port.

#include "tools/m3server/GameServer.h"
#include "tools/m3server/tests/ServerStartKit.h"
#include "tools/m3server/tests/ServerTestClient.h"

#include "net/api/MyHttpClient.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdint>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace m3 {
namespace server_connection_test {

using nlohmann::json;
using test::HeaderedRequest;
using test::ServerReply;

// A plain TCP connection that starts a TLS handshake record of 16 KiB and then sends its bytes
// one at a time, so the server's handshake always waits for more.
class Trickler {
public:
    explicit Trickler(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return;
        const unsigned char record[] = {0x16, 0x03, 0x01, 0x40, 0x00, 0x01};
        ::send(fd_, record, sizeof(record), MSG_NOSIGNAL);
    }
    ~Trickler() { ::close(fd_); }
    Trickler(const Trickler&) = delete;
    Trickler& operator=(const Trickler&) = delete;

    void SendAByte() const {
        const char byte = 0;
        ::send(fd_, &byte, 1, MSG_NOSIGNAL);
    }
    // Whether the server has ended the connection (no wait).
    bool ClosedByServer() const {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return false;
        char byte = 0;
        return ::recv(fd_, &byte, 1, MSG_DONTWAIT) <= 0;
    }

private:
    int fd_ = -1;
};

// Tricklers that each send a byte every 300 ms until dropped.
class Trickle {
public:
    Trickle(int port, int count) {
        for (int i = 0; i < count; ++i) connections_.push_back(std::make_unique<Trickler>(port));
        thread_ = std::thread([this] {
            while (!stop_) {
                for (const auto& connection : connections_) connection->SendAByte();
                for (int i = 0; i < 6 && !stop_; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~Trickle() {
        stop_ = true;
        thread_.join();
    }
    Trickle(const Trickle&) = delete;
    Trickle& operator=(const Trickle&) = delete;
    std::size_t ClosedByServer() const {
        std::size_t closed = 0;
        for (const auto& connection : connections_) closed += connection->ClosedByServer() ? 1 : 0;
        return closed;
    }

private:
    std::vector<std::unique_ptr<Trickler>> connections_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The backlog the kernel keeps for the listening socket on 127.0.0.1:port; -1 when not found.
int listenBacklog(int port) {
    const int sock = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (sock < 0) return -1;
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof(message);
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.request.sdiag_family = AF_INET;
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = 1U << 10;  // listening
    int backlog = -1;
    if (::send(sock, &message, sizeof(message), 0) == static_cast<ssize_t>(sizeof(message))) {
        alignas(nlmsghdr) char buffer[16384];
        bool done = false;
        while (!done) {
            const ssize_t got = ::recv(sock, buffer, sizeof(buffer), 0);
            if (got <= 0) break;
            int left = static_cast<int>(got);
            for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
                if (h->nlmsg_type == NLMSG_DONE || h->nlmsg_type == NLMSG_ERROR) {
                    done = true;
                    break;
                }
                const auto* entry = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
                if (ntohs(entry->id.idiag_sport) == port) backlog = static_cast<int>(entry->idiag_wqueue);
            }
        }
    }
    ::close(sock);
    return backlog;
}

class ServerConnectionTest : public ::testing::Test {
protected:
    void Start(ConnectionLimits limits = {}) {
        GameServerOptions options;
        options.Limits = limits;
        ASSERT_NO_FATAL_FAILURE(test::StartServerIn(temp.path() / "data", server, std::move(options)));
        client = std::make_unique<test::ServerTestClient>(server->CaFile());
    }
    void SetUp() override { Start(); }

    ServerReply router(std::chrono::seconds limit = std::chrono::seconds(30)) {
        return client->Post(server->RouterUrl(), MyHttpClient::EnvelopeBody(HeaderedRequest("dev-1").dump()),
                            limit);
    }
    std::unique_ptr<httplib::SSLClient> httpsClient() const {
        auto https = std::make_unique<httplib::SSLClient>("127.0.0.1", server->Port());
        https->set_ca_cert_path(server->CaFile().c_str());
        https->enable_server_certificate_verification(true);
        return https;
    }

    plat::test::TempFolder temp;
    std::unique_ptr<GameServer> server;
    std::unique_ptr<test::ServerTestClient> client;
};

TEST_F(ServerConnectionTest, AChunkedBodyIsCutAtTheCapAndOneWithinItIsAnswered) {
    constexpr std::size_t kAttackBytes = std::size_t{64} << 20;
    const std::string piece(std::size_t{64} << 10, 'x');
    std::size_t sent = 0;
    auto attacker = httpsClient();
    const httplib::Result cut = attacker->Post(
        "/GetRouter",
        [&](std::size_t, httplib::DataSink& sink) {
            if (sent >= kAttackBytes) {
                sink.done();
                return true;
            }
            if (!sink.write(piece.data(), piece.size())) return false;
            sent += piece.size();
            return true;
        },
        "text/plain");
    EXPECT_LT(sent, kAttackBytes / 2) << "the server read the body past its cap";
    if (cut) {
        EXPECT_EQ(cut->status, 413);
    }

    const std::string envelope = MyHttpClient::EnvelopeBody(HeaderedRequest("dev-1").dump());
    auto honest = httpsClient();
    bool given = false;
    const httplib::Result answered = honest->Post(
        "/GetRouter",
        [&](std::size_t, httplib::DataSink& sink) {
            if (!given)
                sink.write(envelope.data(), envelope.size());
            else
                sink.done();
            given = true;
            return true;
        },
        "text/plain");
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->status, 200);
    EXPECT_EQ(router().Http, 200);
}

TEST_F(ServerConnectionTest, RequestsAreAnsweredWhileFiftyConnectionsTrickle) {
    const Trickle trickle(server->Port(), 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // each holds its worker by now
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(router(std::chrono::seconds(5)).Http, 200);
    }
    EXPECT_EQ(trickle.ClosedByServer(), 0U) << "within their deadline they are kept";
}

TEST_F(ServerConnectionTest, AConnectionIsCutAtItsDeadlineButASlowAnswerIsNot) {
    server.reset();
    ConnectionLimits limits;
    limits.RequestDeadline = std::chrono::milliseconds(1000);
    Start(limits);
    const Trickle trickle(server->Port(), 3);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (trickle.ClosedByServer() < 3 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(trickle.ClosedByServer(), 3U);

    // The deadline is for the client's part: an answer that takes longer is still given.
    server->SetFault("GetRouter", {.Delay = std::chrono::milliseconds(1800), .Times = 1});
    EXPECT_EQ(router().Http, 200);
}

TEST_F(ServerConnectionTest, APeerPastItsCountIsRefusedUntilItsConnectionsEnd) {
    server.reset();
    ConnectionLimits limits;
    limits.PerPeer = 3;
    Start(limits);
    {
        const Trickle trickle(server->Port(), 3);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(router(std::chrono::seconds(5)).Http, 0);
    }
    long http = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (http != 200 && std::chrono::steady_clock::now() < end) http = router(std::chrono::seconds(5)).Http;
    EXPECT_EQ(http, 200);
}

TEST_F(ServerConnectionTest, ASecondServerOnATakenPortCannotListen) {
    GameServerOptions options;
    options.DataDir = temp.path() / "second";
    auto second = GameServer::Open(options);
    ASSERT_TRUE(second) << second.error();
    auto started = second.value()->Start(server->Port());
    ASSERT_FALSE(started);
    EXPECT_NE(started.error().find("cannot listen"), std::string::npos) << started.error();
    EXPECT_EQ(router().Http, 200);
}

TEST_F(ServerConnectionTest, TheListeningSocketKeepsALongBacklog) {
    EXPECT_EQ(listenBacklog(server->Port()), GameServer::kListenBacklog);
}

}  // namespace server_connection_test
}  // namespace m3
