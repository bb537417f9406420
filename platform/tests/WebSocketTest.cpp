/*
 * Checks the address parser, the real WebSocket client against a scripted loopback server, and the
 * fake client. In a typical link test a script plays the peer, an Events object collects what the
 * client reports, and the test waits there for the message or close it expects. Reports come from
 * the client's I/O thread, so they are stored under a mutex and announced through a condition
 * variable. Events are attached before connecting, so that the first report is not missed.
 */
#include "platform/net/WebSocket.h"

#include "platform/net/FakeWebSocket.h"
#include "platform/tests/LoopbackWebSocketServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <thread>

namespace m3::plat {
namespace web_socket_test {

using test::LoopbackWebSocketServer;
using Peer = LoopbackWebSocketServer::Peer;

// What a client reported, from its I/O thread.
class Events {
public:
    // The callbacks keep a pointer to this object, so it must outlive the client's reports. Tests
    // with a real client therefore declare it before the client, which makes it go last.
    WebSocketEvents attach() {
        WebSocketEvents events;
        events.opened = [this] { add([&] { ++opened; }); };
        events.message = [this](const std::string& text) { add([&] { messages.push_back(text); }); };
        events.error = [this](const std::string& text) { add([&] { errors.push_back(text); }); };
        events.closed = [this](std::uint16_t code) { add([&] { closes.push_back(code); }); };
        return events;
    }
    // Calls pred with the mutex held, so pred may read the fields but must not lock the mutex
    // again. Returns false if pred still fails when the time is up.
    template <class Pred>
    bool waitFor(Pred pred, double seconds = 10.0) {
        std::unique_lock lock(mutex);
        return condition.wait_for(lock, std::chrono::milliseconds(static_cast<int>(seconds * 1000)),
                                  [&] { return pred(); });
    }
    bool waitClosed(double seconds = 10.0) {
        return waitFor([&] { return !closes.empty(); }, seconds);
    }

    // Public so that a test can guard a counter of its own with the same lock and wait for it
    // through waitFor().
    std::mutex mutex;
    std::condition_variable condition;
    int opened = 0;
    std::vector<std::string> messages;
    std::vector<std::string> errors;
    std::vector<std::uint16_t> closes;

private:
    // Changes the data under the lock and notifies after releasing it, so a woken waiter can take
    // the mutex at once. As waiters test their condition under the same mutex, no change slips in
    // between test and wait.
    template <class Change>
    void add(Change change) {
        {
            std::lock_guard lock(mutex);
            change();
        }
        condition.notify_all();
    }
};

// Without this authority file the client refuses the loopback certificate, as the "untrusted
// certificate" case shows.
WebSocketOptions trusting(const LoopbackWebSocketServer& server) {
    WebSocketOptions options;
    options.caFile = server.caFile();
    return options;
}

// The default peer. A test that needs the server to close first sends "close 4001"; any other text
// comes back with "echo " in front.
void echoUntilClosed(Peer& peer) {
    if (!peer.upgrade()) return;
    for (;;) {
        const std::string text = peer.read();
        // Must come before the text is used: once the link has ended, what read() returned is not
        // a message.
        if (peer.ended()) return;
        if (text == "close 4001") return peer.close(4001);
        peer.sendText("echo " + text);
    }
}

TEST(WebSocketAddressTest, ReadsSecureAndPlainAddressesAndRefusesTheRest) {
    struct Case {
        const char* url;
        bool valid;
        bool secure;
        const char* host;
        const char* port;
        const char* target;
    };
    // Missing parts are filled in: port 443 for wss, "/" as the target, and "?x" becomes "/?x".
    // Ports 0, 70000 and 12a, user data before the host, blanks and other schemes are refused.
    const Case cases[] = {
        {"wss://127.0.0.1:4433/team", true, true, "127.0.0.1", "4433", "/team"},
        {"wss://example.test", true, true, "example.test", "443", "/"},
        {"ws://localhost:80/a?b=1", true, false, "localhost", "80", "/a?b=1"},
        {"wss://host?x", true, true, "host", "443", "/?x"},
        {"https://host/", false, false, "", "", ""},
        {"", false, false, "", "", ""},
        {"wss://", false, false, "", "", ""},
        {"wss://host:0/", false, false, "", "", ""},
        {"wss://host:70000/", false, false, "", "", ""},
        {"wss://host:12a/", false, false, "", "", ""},
        {"wss://user:pw@host/", false, false, "", "", ""},
        {"wss://ho st/", false, false, "", "", ""},
        {"wss://host/a b", false, false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto address = parseWebSocketAddress(c.url);
        ASSERT_EQ(address.has_value(), c.valid);
        // A refused address has no fields to compare.
        if (!address) continue;
        EXPECT_EQ(address->secure, c.secure);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->target, c.target);
    }
}

TEST(WebSocketTest, TextFramesTravelBothWaysOverTlsAndANormalCloseIsReported) {
    LoopbackWebSocketServer server(echoUntilClosed);
    Events events;
    auto client = createWebSocketClient(server.url(), trusting(server));
    client->setEvents(events.attach());
    int onOpenCalls = 0;  // under events.mutex: onOpen runs just after the opened event
    client->connectAsync([&] {
        {
            std::lock_guard lock(events.mutex);
            ++onOpenCalls;
        }
        // The counter is not changed through Events, so the waiter has to be woken by hand.
        events.condition.notify_all();
    });
    // Waits for both because onOpen follows the opened event; waiting for the event alone could
    // find the counter still at 0.
    ASSERT_TRUE(events.waitFor([&] { return events.opened == 1 && onOpenCalls > 0; }));
    EXPECT_TRUE(client->isConnected());
    std::atomic<int> written{0};
    // A success adds 1 and a failure 100, so a total of 2 can only mean that both sends succeeded;
    // one failure would give 101.
    client->sendText("one", [&](bool ok) { written += ok ? 1 : 100; });
    client->sendText("two", [&](bool ok) { written += ok ? 1 : 100; });
    ASSERT_TRUE(events.waitFor([&] { return events.messages.size() == 2; }));
    EXPECT_EQ(events.messages, (std::vector<std::string>{"echo one", "echo two"}));
    EXPECT_EQ(written.load(), 2);
    client->close(WebSocketCloseStatus::NormalClosure, "");
    // The client counts as disconnected as soon as close() returns, without waiting for the closed
    // event.
    EXPECT_FALSE(client->isConnected());
    ASSERT_TRUE(events.waitClosed());
    EXPECT_EQ(events.closes, (std::vector<std::uint16_t>{1000}));
    EXPECT_TRUE(events.errors.empty());
    std::lock_guard lock(events.mutex);
    EXPECT_EQ(onOpenCalls, 1);
}

TEST(WebSocketTest, ASendWhileClosedCompletesWithFalseAtOnce) {
    LoopbackWebSocketServer server(echoUntilClosed);
    auto client = createWebSocketClient(server.url(), trusting(server));
    bool called = false;
    // Starts as the opposite of what is expected. Plain variables suffice because the callback
    // runs inside sendText().
    bool outcome = true;
    client->sendText("early", [&](bool ok) {
        called = true;
        outcome = ok;
    });
    EXPECT_TRUE(called);
    EXPECT_FALSE(outcome);
}

TEST(WebSocketTest, TheServersCloseCodeReachesTheClient) {
    LoopbackWebSocketServer server(echoUntilClosed);
    Events events;
    auto client = createWebSocketClient(server.url(), trusting(server));
    client->setEvents(events.attach());
    // The blocking form: the link is up when it returns, so the next line needs no wait.
    client->connect();
    ASSERT_TRUE(client->isConnected());
    client->sendText("close 4001", {});
    ASSERT_TRUE(events.waitClosed());
    EXPECT_EQ(events.closes, (std::vector<std::uint16_t>{4001}));
}

// Links a client cannot trust, or a peer that misbehaves: each ends in one close event with the
// code that says why, and an error line.
TEST(WebSocketTest, RefusedAndHostileLinksEndWithTheirCloseCode) {
    struct Case {
        const char* name;
        LoopbackWebSocketServer::Script script;
        bool secure;
        bool trust;
        bool allowPlain;
        const char* host;  // the address's host instead of 127.0.0.1
        std::uint16_t code;
        bool opens;
    };
    // 2 << 20 is 2097152 bytes, enough to exceed the client's bound for one frame.
    const std::string big(2 << 20, 'x');
    // The codes tell the endings apart: 1006 for a link that failed without a close frame, 1009
    // for a message too big, 1003 for a kind of data not accepted, 1005 for a close that carried
    // no status. The first three rows fail before the link opens, the others after.
    const Case cases[] = {
        {"untrusted certificate", echoUntilClosed, true, false, false, nullptr, 1006, false},
        {"host name not in the certificate", echoUntilClosed, true, true, false, "localhost", 1006, false},
        {"plain address refused", echoUntilClosed, false, true, false, nullptr, 1006, false},
        {"plain address allowed, then dropped",
         [](Peer& p) {
             if (p.upgrade()) p.drop();
         },
         false, true, true, nullptr, 1006, true},
        {"frame over the bound",
         [&big](Peer& p) {
             if (!p.upgrade()) return;
             p.sendText(big);
             // Keeps the script on the link until the client reacts, so that the client is the one
             // to end it.
             p.read();
         },
         true, true, false, nullptr, 1009, true},
        {"binary frame",
         [](Peer& p) {
             if (!p.upgrade()) return;
             p.sendBinary("\x01\x02");
             p.read();
         },
         true, true, false, nullptr, 1003, true},
        {"close without a status",
         [](Peer& p) {
             if (!p.upgrade()) return;
             p.with([](auto& ws) {
                 boost::beast::error_code ec;
                 // A default close_reason holds no code, so the close frame goes out without a
                 // status.
                 ws.close(boost::beast::websocket::close_reason(), ec);
                 return 0;
             });
             p.read();
         },
         true, true, false, nullptr, 1005, true},
        {"TCP dropped mid-link",
         [](Peer& p) {
             if (p.upgrade()) p.drop();
         },
         true, true, false, nullptr, 1006, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackWebSocketServer server(c.script, c.secure);
        WebSocketOptions options;
        if (c.trust) options.caFile = server.caFile();
        options.allowPlain = c.allowPlain;
        std::string url = server.url();
        if (c.host != nullptr) url.replace(url.find("127.0.0.1"), 9, c.host);
        Events events;
        auto client = createWebSocketClient(url, options);
        client->setEvents(events.attach());
        client->connectAsync({});
        ASSERT_TRUE(events.waitClosed());
        // Comparing the whole list also proves that the close was reported once and not twice.
        EXPECT_EQ(events.closes, (std::vector<std::uint16_t>{c.code}))
            << ::testing::PrintToString(events.errors);
        EXPECT_EQ(events.opened, c.opens ? 1 : 0);
        if (c.code != 1005) {
            EXPECT_FALSE(events.errors.empty());
        }
        EXPECT_FALSE(client->isConnected());
    }
}

TEST(WebSocketTest, AStalledHandshakeEndsAtTheConnectTimeOut) {
    std::atomic<bool> release{false};
    // The script never answers the upgrade, so only the client's own time limit can end the
    // attempt.
    LoopbackWebSocketServer server([&](Peer&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    WebSocketOptions options = trusting(server);
    options.connectTimeoutSeconds = 0.3;
    Events events;
    auto client = createWebSocketClient(server.url(), options);
    client->setEvents(events.attach());
    client->connectAsync({});
    // Not an ASSERT: leaving the test here would skip the release below, and the script would loop
    // on.
    EXPECT_TRUE(events.waitClosed(5.0));
    release = true;
    EXPECT_EQ(events.closes, (std::vector<std::uint16_t>{1006}));
    EXPECT_EQ(events.opened, 0);
}

TEST(WebSocketTest, ProtocolPingsAreAnsweredAndNeverReportedAsText) {
    LoopbackWebSocketServer server([](Peer& p) {
        if (!p.upgrade()) return;
        p.ping();
        // Frames arrive in order, so once this text is reported the ping has been dealt with, and
        // a list holding only the text shows that the ping was not passed on.
        p.sendText("after ping");
        p.read();
    });
    Events events;
    auto client = createWebSocketClient(server.url(), trusting(server));
    client->setEvents(events.attach());
    client->connectAsync({});
    ASSERT_TRUE(events.waitFor([&] { return !events.messages.empty(); }));
    EXPECT_EQ(events.messages, (std::vector<std::string>{"after ping"}));
}

TEST(WebSocketTest, ADisposedClientReportsNothingMore) {
    // Holds back the peer's text and close until the client has been disposed, so that both arrive
    // too late to be reported.
    std::atomic<bool> go{false};
    LoopbackWebSocketServer server([&](Peer& p) {
        if (!p.upgrade()) return;
        while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        p.sendText("late");
        p.close(1011);
    });
    Events events;
    auto client = createWebSocketClient(server.url(), trusting(server));
    client->setEvents(events.attach());
    client->connect();
    ASSERT_TRUE(client->isConnected());
    client->dispose();
    // A second call must change nothing.
    client->dispose();
    EXPECT_TRUE(client->disposed());
    go = true;
    // The link still ends: the close wait is over once the server's close arrived.
    client->close(1000, "");
    // That nothing is reported can only be seen by waiting; this gives a late callback time to
    // show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::lock_guard lock(events.mutex);
    EXPECT_EQ(events.opened, 1);
    EXPECT_TRUE(events.messages.empty());
    EXPECT_TRUE(events.closes.empty());
}

TEST(WebSocketTest, AnEmptyAddressGivesAnInertClient) {
    Events events;
    auto client = createWebSocketClient("");
    client->setEvents(events.attach());
    client->connectAsync({});
    client->connect();
    client->ping("x");
    client->closeAsync(1000, "");
    // None of the calls above may report anything, not even an error; the pause gives a report
    // from another thread time to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard lock(events.mutex);
    EXPECT_EQ(events.opened, 0);
    EXPECT_TRUE(events.closes.empty());
    EXPECT_TRUE(events.errors.empty());
}

TEST(FakeWebSocketTest, RecordsSendsOnlyWhileOpenAndReportsTheOwnersClose) {
    FakeWebSocket fake("wss://fake/team");
    Events events;
    fake.setEvents(events.attach());
    // Starts true, so a false afterwards proves that the callback ran.
    bool early = true;
    fake.sendText("before", [&](bool ok) { early = ok; });
    EXPECT_FALSE(early);
    bool opened = false;
    fake.connectAsync([&] { opened = true; });
    EXPECT_EQ(fake.connectCount(), 1);
    // Opens from another thread, as the real client reports from its own. After the join the
    // results can be read without a lock.
    std::thread peer([&] { fake.open(); });
    peer.join();
    EXPECT_TRUE(opened);
    fake.sendText("after", {});
    fake.ping("");
    fake.receive("hello");
    // The owner's close is both recorded with its reason and reported through the closed event.
    fake.close(1000, "bye");
    EXPECT_EQ(fake.sentTexts(), (std::vector<std::string>{"after"}));
    EXPECT_EQ(fake.pingCount(), 1);
    ASSERT_EQ(fake.closes().size(), 1U);
    EXPECT_EQ(fake.closes()[0].reason, "bye");
    EXPECT_EQ(events.messages, (std::vector<std::string>{"hello"}));
    EXPECT_EQ(events.closes, (std::vector<std::uint16_t>{1000}));
}

}  // namespace web_socket_test
}  // namespace m3::plat
