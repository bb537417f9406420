/*
 * Drives HttpWrapper and MyHttpClient together over real HTTPS on the loopback address, with game
 * frames advanced by hand. A PathServer answers from scripted texts on its own threads, a Recorder
 * counts what the wrapper asks of the user interface, and the fixture joins both to a started
 * game. A test scripts the replies first, then calls start, which hands the router address to the
 * wrapper, and then pumps frames until a callback or a recorded socket address shows that the
 * exchange has ended. The checks cover which router entries are accepted, what a failed router
 * reply leaves in place, and how each sender hears its result.
 */
#include "net/api/HttpWrapper.h"

#include "net/api/ProtoRouter.h"

#include "core/tests/AppTestKit.h"

#include "platform/tests/LoopbackCertificate.h"
#include "platform/tests/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace m3 {
namespace http_wrapper_test {

// Each path answers with its list of texts in order, the last one repeating; a text "!503"
// answers that HTTP status instead.
struct PathServer {
    // Guards replies and hits: the POST handler runs on a server thread while the test thread
    // calls answer and hitsOf.
    std::mutex mutex;
    std::map<std::string, std::deque<std::string>> replies;
    std::map<std::string, int> hits;
    // Declared before http because members are built in declaration order and http takes the
    // certificate's file names in its initialiser.
    plat::test::LoopbackCertificate cert;
    plat::test::LoopbackHttpServer http{
        cert.certFile(), cert.keyFile(), [this](httplib::Server& server) {
            server.Get("/file", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("bytes", "application/octet-stream");
            });
            server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
            // The group captures the path without its slash, so "/GetRouter" looks up the key
            // "GetRouter", the same bare name that answer and hitsOf take.
            server.Post(R"(/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex);
                const std::string path = req.matches[1];
                ++hits[path];
                // An unscripted path gets an empty list here and so answers with an empty body,
                // not an error.
                auto& list = replies[path];
                const std::string reply = list.empty() ? std::string() : list.front();
                // The last text is left in the list, so {"a", "b"} answers a, b, b and so on.
                if (list.size() > 1) list.pop_front();
                // For "!503" the rest after the mark is read as the number 503 and the body stays
                // empty. The mark has to be followed by digits, since std::stoi throws otherwise.
                if (!reply.empty() && reply[0] == '!') {
                    res.status = std::stoi(reply.substr(1));
                } else {
                    res.set_content(reply, "application/json");
                }
            });
        }};
    void answer(const std::string& path, std::vector<std::string> texts) {
        std::lock_guard lock(mutex);
        replies[path].assign(texts.begin(), texts.end());
    }
    int hitsOf(const std::string& path) {
        std::lock_guard lock(mutex);
        return hits[path];
    }
};

// Stands in for the user interface. The vector of socket addresses also keeps empty optionals, so
// its size tells how often the wrapper reported, even when it had no address to give.
struct Recorder : ServerClientServices {
    std::vector<std::optional<std::string>> socketUrls;
    int shown = 0;
    int closed = 0;
    void ShowCircleLoading(float) override { ++shown; }
    void CloseCircleLoading() override { ++closed; }
    void OpenNoNetTips(const std::string&, const std::string&, const std::string&,
                       std::function<void()>) override {}
    void SetWebSocketUrl(const std::optional<std::string>& url) override { socketUrls.push_back(url); }
};

struct PingReq : ProtoReqBase {
    std::string ProtoId() const override { return "ping"; }
};

std::string networkedConfig() {
    std::string text = test::shippedGameConfig();
    const std::string off = "\"EnableNetwork\": false";
    // The shipped text must hold this exact spelling: if find returns npos, replace throws
    // std::out_of_range and the fixture fails at once instead of running without a network.
    text.replace(text.find(off), off.size(), "\"EnableNetwork\": true");
    return text;
}

std::string encoded(const nlohmann::json& json) {
    return MyHttpClient::GZipCompressString(json.dump());
}

class HttpWrapperTest : public ::testing::Test {
protected:
    // The changed config has to be in place before startGame, and the certificate file is set
    // before a request goes out, because the loopback server's certificate is the test's own.
    HttpWrapperTest() {
        kit.shipped.put("config/gameconfig.json", networkedConfig());
        kit.startGame();
        kit.platform().net().setCaFile(server.cert.certFile());
        plat::Node& root = kit.scene().createRoot("Server");
        client = &root.addComponent<MyHttpClient>();
        wrapper = &root.addComponent<HttpWrapper>();
        frames(2);
    }

    // The replies are scripted before Init because Init itself sends the first router request;
    // with the order reversed that request could meet an empty list.
    void start(std::vector<std::string> routerReplies) {
        server.answer("GetRouter", std::move(routerReplies));
        wrapper->Init(*client, recorder, server.http.url("/GetRouter"));
    }
    std::string routerList(const nlohmann::json& list, int status = 0) {
        return encoded({{"status", status}, {"router_list", list}});
    }
    void frames(int count, double seconds = 1e-3) { kit.runner.advance(count, seconds); }
    // Each round advances one frame and sleeps one real millisecond, so the server threads get
    // time to answer. The 3000 rounds give at least 3 seconds of real time, and game time of 3
    // seconds at the default step or 150 seconds at 0.05. The last call catches a condition met by
    // the final frame.
    bool waitFor(const std::function<bool()>& condition, double frameSeconds = 1e-3) {
        for (int i = 0; i < 3000; ++i) {
            if (condition()) return true;
            frames(1, frameSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    // The server and the recorder come before the kit, so they are destroyed after it and outlive
    // the components that use them.
    PathServer server;
    Recorder recorder;
    test::AppTestKit kit;
    MyHttpClient* client = nullptr;
    HttpWrapper* wrapper = nullptr;
};

TEST_F(HttpWrapperTest, RouterEntriesCountOnlyWhenCompleteAndOnTheRoutersHostOverHttps) {
    const std::string ping = server.http.url("/ping");
    // The port differs from the router's, yet the entry is expected in the map: the host has to
    // match, the port does not.
    const std::string socket = "wss://127.0.0.1:9/ws";
    // Only "ping" and "websocket" survive. In the "userinfo" entry the text before the @ is a user
    // name and the real host is example.com. The "sockethttps" entry has the right host, but a wss
    // address is taken only under the key "websocket".
    start({routerList(nlohmann::json::array({
        {{"key", "ping"}, {"url", ping}},
        {{"key", "nourl"}},
        {{"url", ping}},
        {{"key", "other"}, {"url", "https://example.com/x"}},
        {{"key", "plain"}, {"url", "http://127.0.0.1:1/x"}},
        {{"key", "userinfo"}, {"url", "https://127.0.0.1@example.com/x"}},
        {{"key", "number"}, {"url", 5}},
        {{"key", "websocket"}, {"url", socket}},
        {{"key", "sockethttps"}, {"url", "wss://127.0.0.1/ws"}},
        "text",
    }))});
    ASSERT_TRUE(waitFor([&] { return !recorder.socketUrls.empty(); }));
    // "GetRouter" is not in the reply; it is the address given to Init, which the reply must not
    // remove.
    const std::map<std::string, std::string> expected = {
        {"GetRouter", server.http.url("/GetRouter")}, {"ping", ping}, {"websocket", socket}};
    EXPECT_EQ(wrapper->ProtoId2UrlDic(), expected);
    EXPECT_EQ(recorder.socketUrls.back(), socket);
}

TEST_F(HttpWrapperTest, AnEmptyOrRefusingRouterReplyKeepsTheOldMap) {
    const std::string ping = server.http.url("/ping");
    start({routerList(nlohmann::json::array({{{"key", "ping"}, {"url", ping}}}))});
    ASSERT_TRUE(waitFor([&] { return recorder.socketUrls.size() == 1; }));
    const auto before = wrapper->ProtoId2UrlDic();
    // A reply has to bring status 0 and a filled list to replace the map. An absent status reads
    // as -1, so the third case is refused just like status 7.
    const struct {
        const char* name;
        std::string reply;
    } cases[] = {
        {"empty list", routerList(nlohmann::json::array())},
        {"status 7", routerList(nlohmann::json::array({{{"key", "x"}, {"url", ping}}}), 7)},
        {"no status", encoded({{"router_list", nlohmann::json::array({{{"key", "x"}, {"url", ping}}})}})},
        {"list of the wrong type", encoded({{"status", 0}, {"router_list", "x"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the new request, so that a size of 1 means this case's reply has been
        // handled.
        recorder.socketUrls.clear();
        server.answer("GetRouter", {c.reply});
        wrapper->RequestRouter();
        ASSERT_TRUE(waitFor([&] { return recorder.socketUrls.size() == 1; }));
        EXPECT_EQ(wrapper->ProtoId2UrlDic(), before);
        EXPECT_EQ(recorder.socketUrls[0], std::nullopt);  // none before either
        // Drops whatever the refused request left queued, so that a retry cannot run into the next
        // case and take its scripted reply.
        client->ClearQueue();
    }
}

TEST_F(HttpWrapperTest, QueuedSenderHearsEachFailureAsAMadeUpReplyAndThenTheServer) {
    const std::string ping = server.http.url("/ping");
    start({routerList(nlohmann::json::array({{{"key", "ping"}, {"url", ping}}}))});
    ASSERT_TRUE(waitFor([&] { return recorder.socketUrls.size() == 1; }));
    // One text per attempt: the HTTP error is heard as Failed, the body that does not open as
    // TimeOut, and the third attempt succeeds and ends the retries.
    server.answer("ping", {"!503", "garbled", encoded({{"status", 0}})});
    std::vector<std::pair<std::int32_t, EHttpRequestResult>> heard;
    HttpSendFlags flags;
    flags.enQueue = true;
    wrapper->HttpRequest<ProtoResponseBase>(
        std::make_shared<PingReq>(),
        [&heard](std::shared_ptr<ProtoResponseBase> resp) {
            heard.emplace_back(resp->status, resp->RequestResult);
        },
        flags);
    // Frames of 0.05 seconds let the retry delays pass in game time without the test waiting for
    // them in real time.
    ASSERT_TRUE(waitFor([&] { return heard.size() == 3; }, 0.05));
    const std::vector<std::pair<std::int32_t, EHttpRequestResult>> expected = {
        {kMadeUpReplyStatus, EHttpRequestResult::Failed},
        {kMadeUpReplyStatus, EHttpRequestResult::TimeOut},
        {0, EHttpRequestResult::Success},
    };
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(server.hitsOf("ping"), 3);
}

TEST_F(HttpWrapperTest, RequestWithoutAnAddressEndsWithNoUrlAndANullRequestSendsNothing) {
    // The router request fails, so "ping" never gets an address.
    start({"!503"});
    std::vector<EHttpRequestResult> heard;
    wrapper->HttpRequest<ProtoResponseBase>(std::make_shared<PingReq>(),
                                            [&heard](std::shared_ptr<ProtoResponseBase> resp) {
                                                EXPECT_EQ(resp->status, kMadeUpReplyStatus);
                                                heard.push_back(resp->RequestResult);
                                            });
    // Were this callback ever called, a None would appear in the list and the comparison below
    // would fail.
    wrapper->HttpRequest<ProtoResponseBase>(
        nullptr, [&heard](std::shared_ptr<ProtoResponseBase>) { heard.push_back(EHttpRequestResult::None); });
    ASSERT_TRUE(waitFor([&] { return !heard.empty(); }));
    // The further frames give a late or repeated callback the chance to show itself before the
    // exact comparison.
    frames(20);
    EXPECT_EQ(heard, std::vector<EHttpRequestResult>{EHttpRequestResult::NoURL});
    EXPECT_EQ(server.hitsOf("ping"), 0);
}

TEST_F(HttpWrapperTest, GetRequestEndsAndClosesItsSpinnerOnSuccessAndOnFailure) {
    start({"!503"});
    const struct {
        const char* path;
        bool succeeds;
    } cases[] = {{"/file", true}, {"/missing", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        recorder.shown = recorder.closed = 0;
        int succeeded = 0;
        int failed = 0;
        // Both callbacks only count, so the checks below can tell that exactly one of them ran,
        // and ran once.
        plat::TaskHandle task = wrapper->startTask(wrapper->IDoGetRequest(
            server.http.url(c.path), EGetResponseContentType::String,
            [&succeeded](const GetResponseContent&) { ++succeeded; },
            [&failed](const GetResponseContent&) { ++failed; }, ERequestRetryMode::NotRetry, true));
        // No frame has been advanced since startTask, so the spinner must be shown in the part of
        // the task that runs at once.
        EXPECT_EQ(recorder.shown, 1);
        ASSERT_TRUE(waitFor([&] { return !task.isRunning(); }, 0.05));
        EXPECT_EQ(succeeded, c.succeeds ? 1 : 0);
        EXPECT_EQ(failed, c.succeeds ? 0 : 1);
        EXPECT_EQ(recorder.closed, 1);
    }
}

}  // namespace http_wrapper_test
}  // namespace m3
