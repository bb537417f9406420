// The team socket over the real Beast client against a scripted wss server that misbehaves. The
// wrapper runs on a virtual clock; the server's script runs in real time on its own thread, and a
// case waits on it in short real steps. Every line the server acknowledged (sent with a chat index)
// reaches the team state once, as its broadcast or in the next log-in answer's history.

#include "team/state/TeamManager.h"
#include "team/tests/TeamSocketFixture.h"

#include "platform/tests/LoopbackWebSocketServer.h"

#include <boost/asio/write.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace m3::team::test {
namespace web_socket_wrapper_hostile_server_test {

using plat::test::LoopbackWebSocketServer;
using Peer = LoopbackWebSocketServer::Peer;

Json chatLine(std::int32_t index, const std::string& content = "hi") {
    return {{"action", "chat_broadcast"}, {"isok", true},    {"chat_index", index},
            {"content", content},         {"from_id", "m2"}, {"from_name", "Bob"},
            {"ts", 1700000000 + index},   {"avatar", "a"},   {"user_tag", 0}};
}

// The team manager's stores, in memory.
class MemoryTeamHost : public TeamManagerHost {
public:
    std::int64_t UnixSeconds() const override { return 1700000000; }
    std::string GetChatInfo() const override { return chatInfo; }
    void SetChatInfo(const std::string& text) override { chatInfo = text; }
    void SetChatIndex(std::int32_t index) override { chatIndex = index; }
    void SetRequestLifeTime(std::int64_t) override {}
    std::string chatInfo;
    std::int32_t chatIndex = 0;
};

// The real team manager, counting every line it was handed by chat index. It saves the history
// after each line (as its timer would, given time), so the next log-in reports the newest index.
struct TeamStore {
    MemoryTeamHost store;  // made before the manager that uses it
};

class CountingTeamState : private TeamStore, public TeamManager {
public:
    CountingTeamState() : TeamManager(store) {}
    void OnLoginSuccess(const Proto_LoginSocketResp& resp) override {
        TeamManager::OnLoginSuccess(resp);
        std::lock_guard lock(mutex);
        for (const ChatWordsData& words : resp.chat_history) count(words.chat_index);
    }
    void AddWordsData(std::shared_ptr<ChatWordsData> data) override {
        {
            std::lock_guard lock(mutex);
            count(data->chat_index);
        }
        TeamManager::AddWordsData(std::move(data));
        SaveChatHistoryData();
    }
    std::int32_t newest() const {
        std::lock_guard lock(mutex);
        return lines.empty() ? 0 : lines.rbegin()->first;
    }
    std::map<std::int32_t, int> delivered() const {
        std::lock_guard lock(mutex);
        return lines;
    }
    void forget() {
        std::lock_guard lock(mutex);
        lines.clear();
        OnLogout();
        store.chatInfo.clear();
        store.chatIndex = 0;
    }
    // Each word line the chat list holds, and each the store holds, by index.
    std::map<std::int32_t, int> shown() const {
        std::map<std::int32_t, int> out;
        if (GetMyTeamData())
            for (const auto& e : GetMyTeamData()->ChatDatas)
                if (const auto* w = dynamic_cast<const ChatWordsData*>(e.get())) ++out[w->chat_index];
        return out;
    }
    std::map<std::int32_t, int> saved() const {
        std::map<std::int32_t, int> out;
        for (const ChatWordsData& w : ReadChatInfo(store.chatInfo)) ++out[w.chat_index];
        return out;
    }
    std::vector<std::shared_ptr<ChatData>> chat() const {
        return GetMyTeamData() ? GetMyTeamData()->ChatDatas : std::vector<std::shared_ptr<ChatData>>{};
    }

private:
    void count(std::int32_t index) { ++lines[index]; }
    mutable std::mutex mutex;
    std::map<std::int32_t, int> lines;
};

// Real sockets that trust the loopback server; log lines come from the I/O thread too.
class LoopbackHost : public RecordingHost {
public:
    LoopbackHost(plat::VirtualClock& clock, const CountingTeamState& team)
        : RecordingHost(clock), team_(team) {}
    std::unique_ptr<plat::IWebSocketClient> CreateSocket(const std::string& url) override {
        plat::WebSocketOptions options;
        options.caFile = caFile;
        return plat::createWebSocketClient(url, options);
    }
    void Log(bool error, const std::string& line) override {
        std::lock_guard lock(mutex_);
        RecordingHost::Log(error, line);
    }
    std::int32_t GetChatIndex() const override { return team_.newest(); }
    std::size_t ErrorsWith(const std::string& fragment) {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count_if(logs.begin(), logs.end(), [&](const std::string& l) {
            return l.rfind("E ", 0) == 0 && l.find(fragment) != std::string::npos;
        }));
    }

    std::string Tail(std::size_t lines) {
        std::lock_guard lock(mutex_);
        std::string text;
        for (std::size_t i = logs.size() > lines ? logs.size() - lines : 0; i < logs.size(); ++i)
            text += logs[i] + "\n";
        return text;
    }
    void ClearLogs() {
        std::lock_guard lock(mutex_);
        logs.clear();
    }

    std::string caFile;

private:
    const CountingTeamState& team_;
    std::mutex mutex_;
};

// The server's side of one case: the first link misbehaves after the log-in, the second logs the
// player in again with the acknowledged lines after the index it reports.
class ScriptedServer {
public:
    using Act = std::function<void(Peer&, ScriptedServer&)>;

    // beforeEnd ends the player's link, so the scripts that read until it ends can end.
    ScriptedServer(Act firstLink, std::function<void()> beforeEnd)
        : act_(std::move(firstLink)),
          beforeEnd_(std::move(beforeEnd)),
          server_([this](Peer& peer) { serve(peer); }) {}
    ~ScriptedServer() {
        release();
        if (beforeEnd_) beforeEnd_();
    }

    std::string url() const { return server_.url(); }
    std::string caFile() const { return server_.caFile(); }
    int links() const { return links_.load(); }
    std::vector<std::int32_t> loginIndexes() const {
        std::lock_guard lock(mutex_);
        return loginIndexes_;
    }
    // Lines the server numbered; the second log-in answer's history holds those after its index.
    void acknowledge(std::int32_t upTo) { acknowledged_.store(std::max(acknowledged_.load(), upTo)); }
    std::int32_t acknowledged() const { return acknowledged_.load(); }
    // Ends a script that waits (a stalled reader or a trickle).
    void release() { released_.store(true); }
    bool released() const { return released_.load(); }

private:
    void serve(Peer& peer) {
        const int link = ++links_;
        if (!peer.upgrade()) return;
        // A ping may come before the log-in.
        Json login;
        for (int i = 0; i < 16 && !login.is_object(); ++i) {
            Json frame = Json::parse(peer.read(), nullptr, false);
            if (peer.ended()) return;
            if (frame.is_object() && frame.value("action", "") == "login_req") login = std::move(frame);
        }
        if (!login.is_object()) return;
        {
            std::lock_guard lock(mutex_);
            loginIndexes_.push_back(login.value("chat_index", 0));
        }
        Json answer = {{"action", "login_resp"}, {"isok", true}, {"member_id", "me"}, {"team_id", "t1"}};
        Json history = Json::array();
        for (std::int32_t i = acknowledged_.load(); i > login.value("chat_index", 0); --i)
            history.push_back(chatLine(i));
        answer["chat_history"] = history;
        peer.sendText(answer.dump());
        if (link == 1) {
            peer.read();  // the client's first frame after the log-in: it has the answer
            act_(peer, *this);
        } else {
            while (!peer.ended()) peer.read();  // until the player ends the link
        }
    }

    Act act_;
    std::function<void()> beforeEnd_;
    std::atomic<int> links_{0};
    std::atomic<std::int32_t> acknowledged_{0};
    std::atomic<bool> released_{false};
    mutable std::mutex mutex_;
    std::vector<std::int32_t> loginIndexes_;
    LoopbackWebSocketServer server_;  // last: its threads end before the rest goes
};

// Raw bytes of one unmasked server frame header (text, fin as given) for a payload of `size`.
std::string frameHeader(std::uint8_t opcode, bool fin, std::size_t size) {
    std::string header;
    header.push_back(static_cast<char>((fin ? 0x80 : 0x00) | opcode));
    if (size < 126) {
        header.push_back(static_cast<char>(size));
    } else if (size <= 0xFFFF) {
        header.push_back(126);
        header.push_back(static_cast<char>(size >> 8));
        header.push_back(static_cast<char>(size & 0xFF));
    } else {
        header.push_back(127);
        for (int shift = 56; shift >= 0; shift -= 8)
            header.push_back(static_cast<char>((size >> shift) & 0xFF));
    }
    return header;
}

// Bytes below the web-socket layer, through TLS.
void writeRaw(Peer& peer, const std::string& bytes) {
    peer.with([&](auto& ws) {
        boost::beast::error_code ec;
        boost::asio::write(ws.next_layer(), boost::asio::buffer(bytes), ec);
        return 0;
    });
}

// One text message in `count` fragments of `piece` bytes of its payload.
void sendFragmented(Peer& peer, const std::string& payload, std::size_t count) {
    const std::size_t piece = (payload.size() + count - 1) / count;
    peer.with([&](auto& ws) {
        boost::beast::error_code ec;
        ws.text(true);
        ws.auto_fragment(false);
        for (std::size_t at = 0; at < payload.size() && !ec; at += piece) {
            const std::size_t n = std::min(piece, payload.size() - at);
            ws.write_some(at + n == payload.size(), boost::asio::buffer(payload.data() + at, n), ec);
        }
        return 0;
    });
}

void sendLines(Peer& peer, ScriptedServer& server, std::int32_t from, std::int32_t to) {
    for (std::int32_t i = from; i <= to; ++i) {
        server.acknowledge(i);
        peer.sendText(chatLine(i).dump());
    }
}

void waitUntilReleased(Peer& peer, ScriptedServer& server) {
    (void)peer;
    while (!server.released()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

class WebSocketWrapperHostileServerTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.05;

    WebSocketWrapperHostileServerTest() : host(clock, team), wrapper(host, team) {}

    // Frames of the virtual clock, each after a short real pause so the socket's thread moves.
    bool runUntil(const std::function<bool()>& done, double virtualSeconds = 120.0, double step = kFrame) {
        const auto realDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (double t = 0; t < virtualSeconds && std::chrono::steady_clock::now() < realDeadline; t += step) {
            clock.advance(step);
            wrapper.Update();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Real frames without moving the virtual clock, until done() holds.
    bool pumpUntil(const std::function<bool()>& done) { return runUntil(done, 120.0, 0.0) || done(); }
    bool pumpFor(int frames) {
        for (int i = 0; i < frames; ++i) {
            wrapper.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Logged in over the server's first link; the frame after the log-in tells its script so.
    std::function<void()> ending() {
        return [this] { wrapper.ClearAllWebSocketData(); };
    }
    void start(ScriptedServer& server) {
        host.caFile = server.caFile();
        wrapper.WebSocketUrl = server.url();
        wrapper.Connect();
        ASSERT_TRUE(pumpUntil([&] { return wrapper.IsLogined(); }));
        wrapper.RequestSendChat("ready");
    }

    plat::VirtualClock clock;
    CountingTeamState team;
    LoopbackHost host;
    WebSocketWrapper wrapper;
};

TEST_F(WebSocketWrapperHostileServerTest,
       AHostileLinkIsRemadeAfterTheBackOffAndEveryAcknowledgedLineArrivesOnce) {
    const std::string big(2 << 20, 'x');
    struct Case {
        const char* name;
        ScriptedServer::Act act;
        const char* errorLine;  // the one clear error the wrapper's log shows
        int clientLines = 0;    // chat lines of 3 KB the player sends meanwhile
    };
    const Case cases[] = {
        {"a 2 MiB frame",
         [&big](Peer& p, ScriptedServer& s) {
             sendLines(p, s, 1, 3);
             s.acknowledge(4);
             p.sendText(chatLine(4, big).dump());
             p.read();
         },
         "frame over"},
        {"a frame in 10,000 fragments past the bound",
         [&big](Peer& p, ScriptedServer& s) {
             sendLines(p, s, 1, 3);
             s.acknowledge(4);
             sendFragmented(p, chatLine(4, big).dump(), 10000);
             p.read();
         },
         nullptr},
        {"a binary frame",
         [](Peer& p, ScriptedServer& s) {
             sendLines(p, s, 1, 3);
             p.sendBinary("\x01\x02");
             p.read();
         },
         "binary frame refused"},
        {"50,000 frames at once",
         [](Peer& p, ScriptedServer& s) {
             sendLines(p, s, 1, 3);
             s.acknowledge(4);
             const std::string online = Json{{"action", "login_broadcast"}, {"member_id", "m2"}}.dump();
             for (int i = 0; i < 50000 && !s.released(); ++i)
                 if (!p.sendText(online)) break;
             p.sendText(chatLine(4).dump());
             waitUntilReleased(p, s);
         },
         nullptr},
        {"one byte a second",
         [](Peer& p, ScriptedServer& s) {
             sendLines(p, s, 1, 3);
             s.acknowledge(4);
             const std::string line = chatLine(4).dump();
             const std::string bytes = frameHeader(0x1, true, line.size()) + line;
             for (std::size_t i = 0; i < bytes.size() && !s.released(); ++i) {
                 writeRaw(p, bytes.substr(i, 1));
                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
             }
         },
         nullptr},
        {"a server that never reads",
         [](Peer& p, ScriptedServer& s) {
             sendLines(p, s, 1, 3);
             waitUntilReleased(p, s);
         },
         nullptr, 3000},
        {"TCP dropped mid-frame",
         [](Peer& p, ScriptedServer& s) {
             sendLines(p, s, 1, 3);
             s.acknowledge(4);
             const std::string line = chatLine(4).dump();
             writeRaw(p, frameHeader(0x1, true, line.size()) + line.substr(0, line.size() / 2));
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
             p.drop();
         },
         "read:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wrapper.ClearAllWebSocketData();
        team.forget();
        host.ClearLogs();
        ScriptedServer server(c.act, ending());
        start(server);
        for (int i = 0; i < c.clientLines; ++i) wrapper.RequestSendChat(std::string(3000, 'c'));
        // The link fails one way or another; the wrapper gives up on it (a close, a flood, or
        // silence past 21 s) and waits its back-off before the next link.
        ASSERT_TRUE(runUntil([&] { return !wrapper.IsLogined(); }, 40.0));
        ASSERT_TRUE(wrapper.ReconnectAt());
        const double reconnectAt = *wrapper.ReconnectAt();
        EXPECT_NEAR(reconnectAt - clock.realSeconds(), 10.0, 1e-6);
        server.release();
        ASSERT_TRUE(runUntil([&] { return clock.realSeconds() >= reconnectAt - 2 * kFrame; }, 20.0));
        EXPECT_EQ(server.links(), 1) << "no link before the back-off ends";
        ASSERT_TRUE(runUntil([&] { return wrapper.IsLogined(); }, 60.0)) << server.links() << " links\n"
                                                                         << host.Tail(60);
        EXPECT_EQ(server.links(), 2);
        pumpFor(20);
        std::map<std::int32_t, int> expected;
        for (std::int32_t i = 1; i <= server.acknowledged(); ++i) expected[i] = 1;
        EXPECT_EQ(team.delivered(), expected);
        EXPECT_EQ(team.shown(), expected);
        EXPECT_EQ(team.saved(), expected);
        if (c.errorLine != nullptr) {
            EXPECT_EQ(host.ErrorsWith(c.errorLine), 1U);
        }
        wrapper.ClearAllWebSocketData();
    }
}

TEST_F(WebSocketWrapperHostileServerTest, TenThousandFragmentsOfOneLineArriveAsOneWholeLine) {
    const std::string words(20000, 'w');
    ScriptedServer server(
        [&](Peer& p, ScriptedServer& s) {
            s.acknowledge(1);
            sendFragmented(p, chatLine(1, words).dump(), 10000);
            while (!p.ended() && !s.released()) p.read();
        },
        ending());
    start(server);
    ASSERT_TRUE(pumpUntil([&] { return !team.delivered().empty(); }));
    pumpFor(20);
    EXPECT_EQ(team.delivered(), (std::map<std::int32_t, int>{{1, 1}}));
    const auto* line = dynamic_cast<const ChatWordsData*>(team.chat().back().get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->content, words);
    EXPECT_TRUE(wrapper.IsLogined());
    EXPECT_EQ(server.links(), 1);
}

TEST_F(WebSocketWrapperHostileServerTest, MalformedJsonIsLoggedOnceAndTheLinkStays) {
    ScriptedServer server(
        [](Peer& p, ScriptedServer& s) {
            p.sendText("{\"action\":\"chat_broadcast\",");
            sendLines(p, s, 1, 1);
            while (!p.ended() && !s.released()) p.read();
        },
        ending());
    start(server);
    ASSERT_TRUE(pumpUntil([&] { return !team.delivered().empty(); }));
    EXPECT_EQ(host.ErrorsWith("协议解析错误"), 1U);
    EXPECT_TRUE(wrapper.IsLogined());
    EXPECT_EQ(server.links(), 1);
}

}  // namespace web_socket_wrapper_hostile_server_test
}  // namespace m3::team::test
