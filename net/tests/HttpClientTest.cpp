#include "core/app/HttpClient.h"

#include "core/storage/MemoryHelper.h"
#include "core/tests/AppTestKit.h"

#include "platform/tests/LoopbackCertificate.h"
#include "platform/tests/LoopbackHttpServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace m3 {
namespace http_client_test {

using plat::test::LoopbackHttpServer;
using MsgPtr = HttpClient::MsgPtr;

// Refuses the first `refusals` bodies it is asked about; keeps every text it saw.
struct CountingJudge : IReplyBodyJudge {
    int refusals = 0;
    std::vector<std::string> seen;
    bool AcceptReplyBody(HttpRequestMsg& msg) override {
        seen.push_back(msg.ResponseStr);
        if (refusals == 0) return true;
        --refusals;
        return false;
    }
};

// Records the frame of every complete hook; the body sent is the message's ready-made text.
class ProbeClient : public HttpClient {
public:
    std::vector<std::int64_t> completedAt;

protected:
    plat::Task HandleOnRequestStart(MsgPtr msg) override {
        if (msg->RequestDataStr)
            msg->RequestDatas.assign(msg->RequestDataStr->begin(), msg->RequestDataStr->end());
        co_return;
    }
    void HandleOnRequestComplete(MsgPtr msg) override {
        completedAt.push_back(platform().time().frameCount());
        HttpClient::HandleOnRequestComplete(std::move(msg));
    }
};

// The loopback game server, over HTTPS that the client verifies: answers "/ok" with {"status":0}, "/fail"
// with 500 until healthy,
// "/status/N" with N, "/body/..." with fixed bodies, "/moved" with a redirect to "/ok",
// "/padded/N" with an N-byte answer; records the bodies it was sent in order.
struct Server {
    std::mutex mutex;
    std::vector<std::string> bodies;
    std::atomic<int> hits{0};
    std::atomic<bool> healthy{false};
    plat::test::LoopbackCertificate cert;
    LoopbackHttpServer http{
        cert.certFile(), cert.keyFile(), [this](httplib::Server& server) {
            server.Post(R"(/(\w+)(?:/(\w*))?)", [this](const httplib::Request& req, httplib::Response& res) {
                {
                    std::lock_guard lock(mutex);
                    bodies.push_back(req.body);
                }
                ++hits;
                const std::string route = req.matches[1];
                const std::string arg = req.matches[2];
                if (route == "ok" || (route == "fail" && healthy)) {
                    res.set_content(R"({"status":0})", "application/json");
                } else if (route == "status") {
                    res.status = std::stoi(arg);
                } else if (route == "body") {
                    if (arg == "empty") res.set_content("", "application/json");
                    if (arg == "mistyped") res.set_content(R"({"status":"zero"})", "application/json");
                    if (arg == "array") res.set_content(R"([1,2])", "application/json");
                    if (arg == "refused") res.set_content(R"({"status":7})", "application/json");
                } else if (route == "moved") {
                    res.set_redirect("/ok", 307);
                } else if (route == "padded") {
                    // {"status":0} padded with spaces to the asked size.
                    std::string text = R"({"status":0})";
                    text.resize(std::max<std::size_t>(text.size(), std::stoul(arg)), ' ');
                    res.set_content(text, "application/json");
                } else {
                    res.status = 500;
                }
            });
        }};
    std::vector<std::string> sent() {
        std::lock_guard lock(mutex);
        return bodies;
    }
};

std::string networkedConfig() {
    std::string text = test::shippedGameConfig();
    const std::string off = "\"EnableNetwork\": false";
    text.replace(text.find(off), off.size(), "\"EnableNetwork\": true");
    return text;
}

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        kit.shipped.put("config/gameconfig.json", networkedConfig());
        kit.startGame();
        kit.platform().net().setCaFile(server.cert.certFile());
        client = &addClient();
        frames(2);
    }

    ProbeClient& addClient() { return kit.scene().createRoot("Http").addComponent<ProbeClient>(); }

    void frames(int count, double seconds = 1e-3) { kit.runner.advance(count, seconds); }
    // Frames with real time passing, for the loopback server's answers and the Loom's workers.
    // Bounded by the wall clock, not a count of frames: an 8 MiB answer under the sanitizers on a
    // loaded machine can take seconds.
    bool waitFor(const std::function<bool()>& condition, double frameSeconds = 1e-3) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            frames(1, frameSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    MsgPtr message(const std::string& path, std::string body = "{}") {
        auto msg = std::make_shared<HttpRequestMsg>();
        msg->ProtoId = "Proto" + path;
        msg->Url = path.empty() ? std::string() : server.http.url(path);
        msg->RequestDataStr = std::move(body);
        msg->HandleResponse = [this, raw = msg.get()](std::shared_ptr<ProtoResponseBase> record) {
            answers.push_back({raw, std::move(record), raw->ResultCode});
        };
        return msg;
    }
    int answersOf(const MsgPtr& msg) const {
        return static_cast<int>(std::count_if(answers.begin(), answers.end(), [&msg](const Answer& answer) {
            return answer.msg == msg.get();
        }));
    }
    std::string stored() { return MemoryHelper::GetCachedReqContent().value_or(""); }
    bool logHolds(const std::string& text) {
        const auto lines = kit.platform().log().lines();
        return std::any_of(lines.begin(), lines.end(), [&text](const plat::LogLine& line) {
            return line.text.find(text) != std::string::npos;
        });
    }

    Server server;
    test::AppTestKit kit;
    ProbeClient* client = nullptr;
    struct Answer {
        const HttpRequestMsg* msg;
        std::shared_ptr<ProtoResponseBase> record;
        EHttpRequestResult result;  // the message's when it answered
    };
    std::vector<Answer> answers;
};

TEST_F(HttpClientTest, QueuedRetriesWaitDoublingUpTo32SecondsOnTheVirtualClock) {
    MsgPtr msg = message("/fail");
    msg->IsEnqueue = true;
    client->Request(msg);
    EXPECT_EQ(msg->RetryMode, ERequestRetryMode::IntervalMultiply2);
    const int waits[] = {2, 4, 8, 16, 32, 32};
    for (int retry = 1; retry <= 6; ++retry) {
        const int waitSeconds = waits[retry - 1];
        SCOPED_TRACE(waitSeconds);
        ASSERT_TRUE(waitFor([&] { return msg->RetryTimes == retry; }));
        EXPECT_FLOAT_EQ(msg->Delay, static_cast<float>(waitSeconds));
        const int before = server.hits;
        frames(waitSeconds * 10 - 2, 0.1);  // just short of the wait
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        frames(3);
        EXPECT_EQ(server.hits, before);
        frames(3, 0.1);
        ASSERT_TRUE(waitFor([&] { return server.hits == before + 1; }));
    }
    EXPECT_EQ(client->QueueCount(), 1U);
}

TEST_F(HttpClientTest, QueuedRequestsGoOneAtATimeAndInOrder) {
    MsgPtr first = message("/fail", "first");
    MsgPtr second = message("/ok", "second");
    first->IsEnqueue = second->IsEnqueue = true;
    first->RetryMode = second->RetryMode = ERequestRetryMode::IntervalNone;
    client->Request(first);
    client->Request(second);
    EXPECT_TRUE(client->ExistRequest("Proto/ok"));
    ASSERT_TRUE(waitFor([&] { return server.hits >= 3; }));
    EXPECT_EQ(second->ResultCode, EHttpRequestResult::None);  // waits behind the failing head
    server.healthy = true;
    ASSERT_TRUE(waitFor([&] { return answersOf(second) == 1; }));
    const std::vector<std::string> sent = server.sent();
    ASSERT_GE(sent.size(), 4U);
    EXPECT_EQ(sent.back(), "second");
    for (std::size_t i = 0; i + 1 < sent.size(); ++i) EXPECT_EQ(sent[i], "first");
    EXPECT_EQ(answersOf(first), static_cast<int>(sent.size()) - 1);  // one answer per attempt
    EXPECT_EQ(client->QueueCount(), 0U);
    EXPECT_FALSE(client->ExistRequest("Proto/ok"));
}

struct FailureCase {
    const char* name;
    std::string path;  // empty: no address
    bool offline;
    EHttpRequestResult result;
    bool final;  // taken off the queue, never retried
};

TEST_F(HttpClientTest, FailuresRetryUnlessTheyCanNeverSucceed) {
    const FailureCase cases[] = {
        {"no internet", "/ok", true, EHttpRequestResult::NoInternet, false},
        {"no address", "", false, EHttpRequestResult::NoURL, true},
        {"server error", "/status/503", false, EHttpRequestResult::Failed, false},
        {"not found", "/status/404", false, EHttpRequestResult::Failed, true},
        {"request timeout", "/status/408", false, EHttpRequestResult::Failed, false},
        {"too many requests", "/status/429", false, EHttpRequestResult::Failed, false},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        client->ClearQueue();
        answers.clear();
        kit.platform().net().setReachability(c.offline ? plat::NetworkReachability::NotReachable
                                                       : plat::NetworkReachability::ViaLocalAreaNetwork);
        const int before = server.hits;
        MsgPtr msg = message(c.path);
        msg->IsEnqueue = true;
        MsgPtr behind = message("/ok");
        behind->IsEnqueue = true;
        client->Request(msg);
        client->Request(behind);
        ASSERT_TRUE(waitFor([&] { return answersOf(msg) == 1; }));
        EXPECT_EQ(answers[0].result, c.result);
        EXPECT_EQ(server.hits - before, c.offline || c.path.empty() ? 0 : 1);
        if (c.final) {
            ASSERT_TRUE(waitFor([&] { return answersOf(behind) == 1; }));  // the queue moves on
            EXPECT_EQ(behind->ResultCode, EHttpRequestResult::Success);
            EXPECT_EQ(answersOf(msg), 1);
        } else {
            EXPECT_FLOAT_EQ(msg->Delay, 2.0F);
            EXPECT_EQ(client->QueueCount(), 2U);
            EXPECT_EQ(behind->ResultCode, EHttpRequestResult::None);
        }
    }
}

struct BodyCase {
    const char* path;
    bool record;
    std::int32_t status;
};

TEST_F(HttpClientTest, EveryAnswerReachesTheCallerOnceWhateverItsBody) {
    const BodyCase cases[] = {
        {"/ok", true, 0},          {"/body/refused", true, 7},
        {"/body/empty", false, 0}, {"/body/mistyped", false, 0},
        {"/body/array", false, 0},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.path);
        answers.clear();
        MsgPtr msg = message(c.path);
        client->Request(msg);
        ASSERT_TRUE(waitFor([&] { return !answers.empty(); }));
        frames(3);
        ASSERT_EQ(answersOf(msg), 1);
        EXPECT_EQ(msg->ResultCode, EHttpRequestResult::Success);
        EXPECT_EQ(answers[0].record != nullptr, c.record);
        if (c.record) {
            EXPECT_EQ(answers[0].record->status, c.status);
            EXPECT_EQ(answers[0].record->RequestResult, EHttpRequestResult::Success);
        }
    }
    EXPECT_TRUE(
        logHolds("服务器返回的数据类型与客户端接收的数据类型不一致!Proto/body/empty--ProtoResponseBase"));
}

TEST_F(HttpClientTest, HeldBackAnswersAreHandledOneFrameLater) {
    auto framesFromEndToHook = [&](bool enable) {
        client->SetEnableHandleMsg(enable);
        client->completedAt.clear();
        client->Request(message("/ok"));
        EXPECT_EQ(kit.platform().net().activeCount(), 1U);
        std::int64_t ended = -1;
        for (int i = 0; i < 3000 && client->completedAt.empty(); ++i) {
            frames(1);
            if (ended < 0 && kit.platform().net().activeCount() == 0)
                ended = kit.platform().time().frameCount();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GE(ended, 0);
        return client->completedAt.empty() ? -100 : client->completedAt[0] - ended;
    };
    const std::int64_t handled = framesFromEndToHook(true);
    EXPECT_EQ(framesFromEndToHook(false), handled + 1);
}

TEST_F(HttpClientTest, CachedRequestsSurviveARestartAndGoOutForTheirOwnerOnly) {
    client->SetLoggedInPlayer("alice");
    MsgPtr msg = message("/fail", R"({"secret":"s3cr3t"})");
    msg->IsCached = msg->IsEnqueue = true;
    msg->RequestDataStr = R"({"secret":"s3cr3t"})";
    client->Request(msg);
    ASSERT_TRUE(
        waitFor([&] { return answersOf(msg) == 1 && stored().find("Proto/fail") != std::string::npos; }));
    // Sent again while it waits in the queue: not queued twice.
    client->HandleCachedReqList();
    EXPECT_EQ(client->QueueCount(), 1U);
    EXPECT_FALSE(logHolds("s3cr3t"));  // the log holds counts and sizes, not bodies
    client->ClearQueue();

    for (const char* player : {"bob", "alice"}) {
        SCOPED_TRACE(player);
        // A restart: a fresh client reads the stored list.
        server.healthy = true;
        const int before = server.hits;
        const std::string storedBefore = stored();
        ProbeClient& restarted = addClient();
        ASSERT_TRUE(waitFor([&] { return restarted.CachedReqListLoaded(); }));
        ASSERT_EQ(restarted.CachedReqList().size(), 1U);
        restarted.SetLoggedInPlayer(player);
        restarted.HandleCachedReqList();
        if (std::string(player) == "bob") {
            EXPECT_TRUE(restarted.CachedReqList().empty());
            frames(5);
            EXPECT_EQ(server.hits, before);
            // Put back the stored list for alice's turn.
            ASSERT_TRUE(waitFor([&] { return stored() == "[]"; }));
            MemoryHelper::SetCachedReqContent(storedBefore);
        } else {
            ASSERT_TRUE(waitFor([&] { return stored() == "[]"; }));
            EXPECT_EQ(server.hits, before + 1);
            EXPECT_EQ(server.sent().back(), R"({"secret":"s3cr3t"})");
            EXPECT_TRUE(restarted.CachedReqList().empty());
        }
    }
}

TEST_F(HttpClientTest, StoredEntriesNamingAnUnknownAnswerTypeAreDropped) {
    MemoryHelper::SetCachedReqContent(
        R"([{"ProtoId":"a","Url":"https://127.0.0.1:1/a","ResponseType":"ProtoResponseBase","IsCached":true},)"
        R"({"ProtoId":"b","ResponseType":"std::system"},{"ProtoId":"c","RetryMode":99},7,)"
        R"({"ProtoId":"d","IsEnqueue":"yes"}])");
    ProbeClient& restarted = addClient();
    ASSERT_TRUE(waitFor([&] { return restarted.CachedReqListLoaded(); }));
    ASSERT_EQ(restarted.CachedReqList().size(), 1U);
    EXPECT_EQ(restarted.CachedReqList()[0]->ProtoId, "a");
}

TEST_F(HttpClientTest, LogoutEmptiesQueueAndCachedListWhileTheFlightEndsQuietly) {
    MsgPtr running = message("/ok");
    running->IsEnqueue = running->IsCached = true;
    MsgPtr waiting = message("/ok");
    waiting->IsEnqueue = true;
    client->Request(running);
    client->Request(waiting);
    client->Logout();
    client->Request(waiting);  // queued again after the log-out, behind nothing
    ASSERT_TRUE(waitFor([&] { return answersOf(running) == 1 && answersOf(waiting) == 1; }));
    EXPECT_EQ(client->QueueCount(), 0U);
    EXPECT_TRUE(client->CachedReqList().empty());
    ASSERT_TRUE(waitFor([&] { return stored() == "[]"; }));
}

// Holds back the worker steps while `hold` is set, so a test decides the order they end in.
class HeldWorkClient : public ProbeClient {
public:
    bool hold = false;
    std::vector<std::pair<std::function<void()>, std::function<void()>>> held;

protected:
    void RunWork(std::function<void()> work, std::function<void()> then) override {
        if (!hold) {
            HttpClient::RunWork(std::move(work), std::move(then));
            return;
        }
        held.emplace_back(std::move(work), std::move(then));
    }
};

TEST_F(HttpClientTest, AnOlderSaveOfTheCachedListNeverOverwritesANewerOne) {
    struct Case {
        const char* name;
        std::vector<std::size_t> order;  // in which the held saves come back
    };
    const Case cases[] = {{"in order", {0, 1}}, {"newest first", {1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryHelper::SetCachedReqContent("");
        HeldWorkClient& held = kit.scene().createRoot("Held").addComponent<HeldWorkClient>();
        ASSERT_TRUE(waitFor([&] { return held.CachedReqListLoaded(); }));
        kit.platform().net().setReachability(plat::NetworkReachability::NotReachable);  // nothing leaves
        held.hold = true;
        MsgPtr first = message("/ok");
        first->ProtoId = "First";
        first->IsCached = true;
        MsgPtr second = message("/ok");
        second->ProtoId = "Second";
        second->IsCached = true;
        held.Request(first);
        held.Request(second);
        ASSERT_EQ(held.held.size(), 2U);  // one save per request
        held.hold = false;
        for (const std::size_t i : c.order) held.held[i].first();  // the workers may end in any order
        for (const std::size_t i : c.order) held.held[i].second();
        EXPECT_NE(stored().find("First"), std::string::npos) << stored();
        EXPECT_NE(stored().find("Second"), std::string::npos) << stored();
        held.node().destroy();
        frames(1);
    }
}

// Holds every worker step from its first one, the read of the stored list included.
class HeldFromStartClient : public HeldWorkClient {
public:
    HeldFromStartClient() { hold = true; }
};

TEST_F(HttpClientTest, AClientGoingAwayWritesTheCachedListASaveStillOnAWorkerWouldHave) {
    struct Case {
        const char* name;
        bool loaded;       // the stored list was read before the requests
        bool logout;       // logged out instead of a second request
        const char* want;  // ProtoIds the store holds after the client went, in order
    };
    const Case cases[] = {
        {"a newer save still on a worker", true, false, "First,Second"},
        {"the stored list not yet read", false, false, "Old,First,Second"},
        {"logged out before the list was read", false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit.platform().net().setReachability(plat::NetworkReachability::NotReachable);  // nothing leaves
        MemoryHelper::SetCachedReqContent(
            R"([{"ProtoId":"Old","Url":"https://127.0.0.1:1/a","IsCached":true}])");
        HeldWorkClient* held = nullptr;
        if (c.loaded) {
            MemoryHelper::SetCachedReqContent("");
            held = &kit.scene().createRoot("Held").addComponent<HeldWorkClient>();
            ASSERT_TRUE(waitFor([&] { return held->CachedReqListLoaded(); }));
            held->hold = true;
        } else {
            held = &kit.scene().createRoot("Held").addComponent<HeldFromStartClient>();
            ASSERT_EQ(held->held.size(), 1U);  // the read of the stored list
        }
        const std::size_t before = held->held.size();
        MsgPtr first = message("/ok");
        first->ProtoId = "First";
        first->IsCached = true;
        held->Request(first);
        if (c.logout) {
            held->Logout();
        } else {
            MsgPtr second = message("/ok");
            second->ProtoId = "Second";
            second->IsCached = true;
            held->Request(second);
        }
        if (c.loaded) {
            ASSERT_EQ(held->held.size(), before + 2);  // one save per request
            held->held[before].first();                // the older save ends; the newer is still out
            held->held[before].second();
        }
        held->node().destroy();  // its follow-ups still held are never run, as with a real worker
        frames(1);
        std::string ids;
        const nlohmann::json list = nlohmann::json::parse(stored(), nullptr, false);
        ASSERT_TRUE(list.is_array()) << stored();
        for (const nlohmann::json& entry : list)
            ids += (ids.empty() ? "" : ",") + entry.value("ProtoId", std::string());
        EXPECT_EQ(ids, c.want);
    }
}

// Release builds refuse plain HTTP by default; debug builds allow it until told otherwise.
TEST_F(HttpClientTest, PlainHttpIsAFinalFailureUnlessAllowed) {
    const bool allowedBefore = HttpClient::AllowPlainHttp();
#ifdef NDEBUG
    ASSERT_FALSE(allowedBefore);
#else
    ASSERT_TRUE(allowedBefore);
    HttpClient::SetAllowPlainHttp(false);
#endif
    std::atomic<int> plainHits{0};
    LoopbackHttpServer plain([&plainHits](httplib::Server& server) {
        server.Post("/ok", [&plainHits](const httplib::Request&, httplib::Response& res) {
            ++plainHits;
            res.set_content(R"({"status":0})", "application/json");
        });
    });
    client->SetLoggedInPlayer("alice");
    MsgPtr msg = message("/ok");
    msg->Url = plain.url("/ok");
    msg->IsEnqueue = msg->IsCached = true;
    MsgPtr behind = message("/ok");  // over HTTPS
    behind->IsEnqueue = true;
    client->Request(msg);
    client->Request(behind);
    const bool answered = waitFor([&] { return answersOf(msg) == 1 && answersOf(behind) == 1; });
    frames(3);
    HttpClient::SetAllowPlainHttp(allowedBefore);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answersOf(msg), 1);  // reported once, never retried
    EXPECT_EQ(msg->ResultCode, EHttpRequestResult::Failed);
    EXPECT_EQ(plainHits, 0);
    EXPECT_EQ(behind->ResultCode, EHttpRequestResult::Success);  // the queue moved on
    EXPECT_EQ(client->QueueCount(), 0U);
    EXPECT_TRUE(client->CachedReqList().empty());
    EXPECT_TRUE(logHolds("address refused: only HTTPS is allowed"));
}

// A queued, cached POST whose HTTPS address redirects to plain HTTP: not followed, reported once,
// never retried, and the plain server never sees the body.
TEST_F(HttpClientTest, ARedirectFromHttpsToPlainHttpIsAFinalFailure) {
    std::atomic<int> plainHits{0};
    LoopbackHttpServer plain([&plainHits](httplib::Server& server) {
        server.Post("/ok", [&plainHits](const httplib::Request&, httplib::Response& res) {
            ++plainHits;
            res.set_content(R"({"status":0})", "application/json");
        });
    });
    plat::test::LoopbackCertificate cert;
    LoopbackHttpServer tls(cert.certFile(), cert.keyFile(), [&plain](httplib::Server& server) {
        server.Post("/down", [&plain](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(plain.url("/ok"), 307);  // 307 keeps the method and the body
        });
    });
    kit.platform().net().setCaFile(cert.certFile());
    client->SetLoggedInPlayer("alice");
    MsgPtr msg = message("/ok", R"({"secret":1})");
    msg->Url = tls.url("/down");
    msg->IsEnqueue = msg->IsCached = true;
    client->Request(msg);
    const bool answered = waitFor([&] { return answersOf(msg) == 1; });
    frames(3);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answersOf(msg), 1);
    EXPECT_EQ(msg->ResultCode, EHttpRequestResult::Failed);
    EXPECT_TRUE(msg->ResponseStr.empty());
    EXPECT_EQ(plainHits, 0);
    EXPECT_EQ(client->QueueCount(), 0U);
    EXPECT_TRUE(logHolds("HTTP/1.1 307"));  // not followed at all
}

TEST_F(HttpClientTest, ARefusedBodyKeepsTheQueuedRequestAtTheHeadAndCachedUntilAccepted) {
    CountingJudge judge;
    judge.refusals = 2;
    client->SetReplyBodyJudge(&judge);
    client->SetLoggedInPlayer("alice");
    MsgPtr msg = message("/body/refused");
    msg->IsEnqueue = msg->IsCached = true;
    msg->RetryMode = ERequestRetryMode::Interval1;
    MsgPtr behind = message("/ok", "behind");
    behind->IsEnqueue = true;
    client->Request(msg);
    client->Request(behind);
    ASSERT_TRUE(waitFor([&] { return answersOf(msg) == 1; }));
    EXPECT_EQ(answers[0].result, EHttpRequestResult::TimeOut);
    EXPECT_FALSE(answers[0].record);
    EXPECT_EQ(msg->RetryTimes, 1);
    EXPECT_FLOAT_EQ(msg->Delay, 1.0F);
    EXPECT_EQ(client->QueueCount(), 2U);
    EXPECT_EQ(behind->ResultCode, EHttpRequestResult::None);  // still waits behind the head
    EXPECT_EQ(client->CachedReqList().size(), 1U);

    ASSERT_TRUE(waitFor([&] { return answersOf(behind) == 1; }, 0.05));
    ASSERT_EQ(answers.size(), 4U);
    const HttpRequestMsg* order[] = {msg.get(), msg.get(), msg.get(), behind.get()};
    for (std::size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i].msg, order[i]) << i;
    EXPECT_EQ(answers[1].result, EHttpRequestResult::TimeOut);
    EXPECT_EQ(answers[2].result, EHttpRequestResult::Success);
    ASSERT_TRUE(answers[2].record);
    EXPECT_EQ(answers[2].record->status, 7);
    EXPECT_TRUE(client->CachedReqList().empty());
    EXPECT_EQ(client->QueueCount(), 0U);
    const std::vector<std::string> seen = {R"({"status":7})", R"({"status":7})", R"({"status":7})",
                                           R"({"status":0})"};
    EXPECT_EQ(judge.seen, seen);
    client->SetReplyBodyJudge(nullptr);
}

TEST_F(HttpClientTest, TheJudgeIsAskedOnlyAboutA200AndARefusedSideRequestStaysCached) {
    CountingJudge judge;
    judge.refusals = 1;
    client->SetReplyBodyJudge(&judge);
    client->SetLoggedInPlayer("alice");
    MsgPtr failing = message("/status/503");
    client->Request(failing);
    ASSERT_TRUE(waitFor([&] { return answersOf(failing) == 1; }));
    EXPECT_TRUE(judge.seen.empty());
    MsgPtr cached = message("/ok");
    cached->IsCached = true;
    client->Request(cached);
    ASSERT_TRUE(waitFor([&] { return answersOf(cached) == 1; }));
    EXPECT_EQ(cached->ResultCode, EHttpRequestResult::TimeOut);
    EXPECT_EQ(client->CachedReqList().size(), 1U);
    client->Request(cached);
    ASSERT_TRUE(waitFor([&] { return answersOf(cached) == 2; }));
    EXPECT_EQ(cached->ResultCode, EHttpRequestResult::Success);
    EXPECT_TRUE(client->CachedReqList().empty());
    EXPECT_EQ(judge.seen.size(), 2U);
    client->SetReplyBodyJudge(nullptr);
}

TEST_F(HttpClientTest, APostFollowsNoRedirectAndReadsAtMostEightMebibytes) {
    struct Case {
        const char* name;
        std::string path;
        EHttpRequestResult result;
        bool final;  // off the queue after the first attempt
    };
    const std::size_t cap = std::size_t{8} << 20;
    const Case cases[] = {
        {"a redirect", "/moved", EHttpRequestResult::Failed, true},
        {"exactly the cap", "/padded/" + std::to_string(cap), EHttpRequestResult::Success, true},
        {"one byte over", "/padded/" + std::to_string(cap + 1), EHttpRequestResult::Failed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client->ClearQueue();
        answers.clear();
        const int before = server.hits;
        MsgPtr msg = message(c.path);
        msg->IsEnqueue = true;
        client->Request(msg);
        ASSERT_TRUE(waitFor([&] { return answersOf(msg) == 1; }));
        EXPECT_EQ(answers[0].result, c.result);
        EXPECT_EQ(server.hits - before, 1);  // the redirect's target is never asked
        EXPECT_EQ(client->QueueCount(), c.final ? 0U : 1U);
        if (c.result == EHttpRequestResult::Success) {
            EXPECT_EQ(msg->ResponseStr.size(), cap);
            ASSERT_TRUE(answers[0].record);
            EXPECT_EQ(answers[0].record->status, 0);
        } else {
            EXPECT_TRUE(msg->ResponseStr.empty());
        }
    }
    client->ClearQueue();
    EXPECT_TRUE(logHolds("HTTP/1.1 307"));
    EXPECT_TRUE(logHolds("the answer is larger than 8388608 bytes"));
}

TEST(HttpClientRetryTest, IntervalTable) {
    struct Case {
        ERequestRetryMode mode;
        std::int32_t retry;
        float seconds;
    };
    const Case cases[] = {
        {ERequestRetryMode::NotRetry, 1, std::numeric_limits<float>::max()},
        {ERequestRetryMode::IntervalNone, 3, 0.0F},
        {ERequestRetryMode::IntervalMultiply2, 1, 2.0F},
        {ERequestRetryMode::IntervalMultiply2, 5, 32.0F},
        {ERequestRetryMode::IntervalMultiply2, 6, 32.0F},
        {ERequestRetryMode::IntervalMultiply2, 1000, 32.0F},
        {ERequestRetryMode::Interval1, 9, 1.0F},
        {ERequestRetryMode::Interval5, 1, 5.0F},
        {ERequestRetryMode::Interval30, 1, 30.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.retry));
        EXPECT_EQ(HttpClient::GetAutoRetryInterval(c.mode, c.retry), c.seconds);
    }
}

}  // namespace http_client_test
}  // namespace m3
