/*
 * Checks UdpSocket against a real server on the loopback interface: sending and receiving, giving
 * up after a wait, ignoring other senders, and closing from a second thread. The server's callback
 * decides the answer to a datagram; returning an empty optional keeps it silent, so a receive can
 * only end by timeout or close. The socket has to be connected before it sends or receives, and
 * after close both fail until it is connected again.
 */
#include "platform/net/UdpSocket.h"

#include "platform/tests/LoopbackUdpServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <thread>

namespace m3::plat {
namespace udp_socket_test {

using namespace std::chrono_literals;
using test::LoopbackUdpServer;

TEST(UdpSocketTest, SendsAndReceivesOneDatagramFromTheServer) {
    LoopbackUdpServer server([](const std::vector<uint8_t>& in) {
        // Reversing the bytes proves the answer came from the server's callback and is not the
        // sent data read back.
        std::vector<uint8_t> out(in.rbegin(), in.rend());
        return std::optional(out);
    });
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        UdpSocket socket;
        ASSERT_TRUE(socket.connect(host, server.port()));
        EXPECT_NE(socket.localPort(), 0);
        ASSERT_TRUE(socket.send({1, 2, 3}));
        auto answer = socket.receive(2s);
        ASSERT_TRUE(answer) << answer.error();
        EXPECT_EQ(answer.value(), (std::vector<uint8_t>{3, 2, 1}));
        socket.close();
        EXPECT_FALSE(socket.isOpen());
        EXPECT_FALSE(socket.send({1}));
    }
}

TEST(UdpSocketTest, ReceiveGivesUpAfterItsWait) {
    LoopbackUdpServer silent(
        [](const std::vector<uint8_t>&) { return std::optional<std::vector<uint8_t>>(); });
    UdpSocket socket;
    ASSERT_TRUE(socket.connect("127.0.0.1", silent.port()));
    ASSERT_TRUE(socket.send({1}));
    const auto start = std::chrono::steady_clock::now();
    auto answer = socket.receive(300ms);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(answer);
    // The lower bound shows that receive waited its full time; the upper one is loose to allow for
    // a slow machine.
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 2s);
}

TEST(UdpSocketTest, DatagramsFromOtherSendersAreNotReceived) {
    LoopbackUdpServer silent(
        [](const std::vector<uint8_t>&) { return std::optional<std::vector<uint8_t>>(); });
    UdpSocket socket;
    ASSERT_TRUE(socket.connect("127.0.0.1", silent.port()));
    UdpSocket stranger;
    // Both senders use the same address, so only the port sets the stranger apart from the
    // connected server.
    ASSERT_TRUE(stranger.connect("127.0.0.1", socket.localPort()));
    ASSERT_TRUE(stranger.send({9, 9}));
    EXPECT_FALSE(socket.receive(200ms));
}

TEST(UdpSocketTest, CloseFromAnotherThreadEndsAWaitingReceive) {
    LoopbackUdpServer silent(
        [](const std::vector<uint8_t>&) { return std::optional<std::vector<uint8_t>>(); });
    UdpSocket socket;
    ASSERT_TRUE(socket.connect("127.0.0.1", silent.port()));
    std::thread closer([&] {
        // The pause gives the main thread time to enter receive, so that close hits a wait in
        // progress.
        std::this_thread::sleep_for(100ms);
        socket.close();
    });
    const auto start = std::chrono::steady_clock::now();
    auto answer = socket.receive(5s);
    // The thread uses socket by reference and must finish before it goes out of scope; destroying
    // an unjoined std::thread would end the process.
    closer.join();
    EXPECT_FALSE(answer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

// A close from another thread must not free the descriptor under the owner: the process could hand
// the number to a new file while the owner still waits on it.
TEST(UdpSocketTest, CloseFromAnotherThreadKeepsTheDescriptorUntilTheOwnerLetsGo) {
    // Linux only. Listing the directory opens a descriptor of its own, which is in every count and
    // so cancels out in the comparisons.
    const auto openFiles = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    LoopbackUdpServer silent(
        [](const std::vector<uint8_t>&) { return std::optional<std::vector<uint8_t>>(); });
    // Counted after the server starts, so that what it holds open is already included.
    const auto before = openFiles();
    {
        UdpSocket socket;
        ASSERT_TRUE(socket.connect("127.0.0.1", silent.port()));
        // Joining at once means the close is complete before the checks below.
        std::thread([&] { socket.close(); }).join();
        EXPECT_FALSE(socket.isOpen());
        EXPECT_FALSE(socket.send({1}));
        EXPECT_FALSE(socket.receive(10ms));
        EXPECT_EQ(openFiles(), before + 1);
        ASSERT_TRUE(socket.connect("127.0.0.1", silent.port()));  // the owner may open it again
        EXPECT_TRUE(socket.isOpen());
        // Still one more than before: connecting again must not leave the old descriptor open
        // beside the new one.
        EXPECT_EQ(openFiles(), before + 1);
    }
    // The end of the block destroys the socket, which must give up its last descriptor.
    EXPECT_EQ(openFiles(), before);
}

}  // namespace udp_socket_test
}  // namespace m3::plat
