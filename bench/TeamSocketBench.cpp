// The team socket's receive and dispatch: chat frames through both readings, the queue and the
// frame step; and the read of a log-in answer holding a thousand chat lines.

#include "team/net/RecordingTeamState.h"
#include "team/net/SocketJson.h"
#include "team/net/SocketReplies.h"
#include "team/net/WebSocketWrapper.h"

#include "platform/net/FakeWebSocket.h"

#include <benchmark/benchmark.h>

#include <string>

namespace m3::team {
namespace team_socket_bench {

// Supplies the wrapper with a fixed clock and a fake socket, and drops logs and published events
// so that they add no cost of their own.
class QuietHost : public TeamSocketHost {
public:
    double Now() const override { return now; }
    std::int64_t UnixSeconds() const override { return 1700000000; }
    std::unique_ptr<plat::IWebSocketClient> CreateSocket(const std::string& url) override {
        auto fake = std::make_unique<plat::FakeWebSocket>(url);
        // Ownership goes to the caller with the returned pointer; this raw copy lets the bench
        // open the socket, and is valid only while the caller keeps it.
        socket = fake.get();
        return fake;
    }
    plat::FakeWebSocket* socket = nullptr;
    void Log(bool, const std::string&) override {}
    void Publish(std::string_view, std::any) override {}
    // Nothing here advances this, so no time passes for the wrapper however many iterations run.
    double now = 0.0;
};

// The stand-in team state, without its call list: the bench measures the socket layer.
class QuietTeam : public RecordingTeamState {
public:
    // Only the latest line is held, so memory does not grow with the iteration count.
    void AddWordsData(std::shared_ptr<ChatWordsData> data) override { last = std::move(data); }
    std::shared_ptr<ChatWordsData> last;
};

// The index is spliced in as a bare number: 42 gives "chat_index":42 followed by the avatar field.
std::string chatFrame(int index) {
    return R"({"action":"chat_broadcast","isok":true,"content":"see you at the next level, team!","from_id":"m2",)"
           R"("from_name":"Bob","ts":1700000000123,"chat_index":)" +
           std::to_string(index) + R"(,"avatar":"7","head_frame":"2","user_tag":2})";
}

void BM_TeamSocketDispatch(benchmark::State& state) {
    QuietHost host;
    QuietTeam team;
    WebSocketWrapper wrapper(host, team);
    wrapper.WebSocketUrl = "wss://bench/team";
    wrapper.Connect();
    // Connect comes first, since host.socket is null until a socket has been created through the
    // host.
    host.socket->open();
    wrapper.HandleSocketEvent();  // the log-in goes out
    wrapper.ReceiveMessage(R"({"action":"login_resp","isok":true,"member_id":"me"})");
    wrapper.HandleMsg();
    // An error set before the loop keeps it from being entered, so no return is needed.
    if (!wrapper.IsLogined()) state.SkipWithError("not logged in");
    const std::string frame = chatFrame(42);
    for (auto _ : state) {
        wrapper.ReceiveMessage(frame);
        wrapper.HandleMsg();
        benchmark::DoNotOptimize(team.last);
    }
    // One frame is handled per iteration, so the items per second are chat messages per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TeamSocketDispatch);

void BM_TeamSocketLoginReplyOfAThousandLines(benchmark::State& state) {
    std::string text =
        R"({"action":"login_resp","isok":true,"member_id":"me","team_id":"t1","chat_history":[)";
    // Indices run down from 1000 to 1, and each line but the first is preceded by a comma.
    for (int i = 1000; i >= 1; --i) {
        if (i != 1000) text += ",";
        text += R"({"content":"see you at the next level, team!","from_id":"m2","from_name":"Bob",)"
                R"("ts":1700000000123,"chat_index":)" +
                std::to_string(i) + R"(,"avatar":"7","head_frame":"2","user_tag":2})";
    }
    text += "]}";
    for (auto _ : state) {
        // Both steps are timed: parsing the text, then filling the typed record from it.
        const auto json = SocketJson::Parse(text);
        auto record = SocketJson::ReadRecord<Proto_LoginSocketResp>(*json);
        benchmark::DoNotOptimize(record);
        // The count is checked so that a record with lines missing does not pass for a fast read.
        if (!record || record->chat_history.size() != 1000) state.SkipWithError("the answer did not read");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TeamSocketLoginReplyOfAThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace team_socket_bench
}  // namespace m3::team
