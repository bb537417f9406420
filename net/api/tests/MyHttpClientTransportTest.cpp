/*
 * Sends real requests through MyHttpClient to a loopback HTTPS server and checks what goes over
 * the wire, what the sender hears and what stays queued or cached. The fixture installs a header
 * source, starts a networked game and gives the client its services and address lookup. A test
 * scripts the bodies, builds a message whose handler appends to answers, calls Request and pumps
 * frames until the expected number of answers is there. The server keeps the bodies it receives,
 * so a test can open the envelope again and read the JSON that was sent.
 */
#include "net/api/MyHttpClient.h"
#include "net/api/ProtoReqBase.h"
#include "net/api/ServerClientServices.h"

#include "core/tests/AppTestKit.h"

#include "platform/tests/LoopbackCertificate.h"
#include "platform/tests/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

namespace m3 {
namespace my_http_client_transport_test {

using MsgPtr = HttpClient::MsgPtr;

// Answers "/reply" with the bodies it is given, in order (the last one repeats); keeps what it
// was sent.
struct ReplyServer {
    // Guards replies and bodies, which the handler changes on a server thread while tests script
    // and read them.
    std::mutex mutex;
    std::deque<std::string> replies;
    std::vector<std::string> bodies;
    // Atomic because the tests read the count directly, without taking the mutex.
    std::atomic<int> hits{0};
    plat::test::LoopbackCertificate cert;
    plat::test::LoopbackHttpServer http{
        cert.certFile(), cert.keyFile(), [this](httplib::Server& server) {
            server.Post("/reply", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex);
                bodies.push_back(req.body);
                ++hits;
                std::string reply = replies.empty() ? std::string() : replies.front();
                // Keeps the final body for good; if nothing was scripted, the reply is empty.
                if (replies.size() > 1) replies.pop_front();
                res.set_content(reply, "application/json");
            });
        }};
    void answer(std::vector<std::string> texts) {
        std::lock_guard lock(mutex);
        replies.assign(texts.begin(), texts.end());
    }
    std::vector<std::string> sent() {
        // Returns a copy made under the lock, so the caller can read it while further requests
        // arrive.
        std::lock_guard lock(mutex);
        return bodies;
    }
};

struct Recorder : ServerClientServices {
    int shown = 0;
    int closed = 0;
    std::vector<std::string> tips;  // text keys
    void ShowCircleLoading(float) override { ++shown; }
    void CloseCircleLoading() override { ++closed; }
    void OpenNoNetTips(const std::string&, const std::string& textKey, const std::string&,
                       std::function<void()>) override {
        tips.push_back(textKey);
    }
    void SetWebSocketUrl(const std::optional<std::string>&) override {}
};

struct Source : ProtoHeaderSource {
    ProtoHeaderValues values;
    // Returns the values as they are at the time of the call, so a test can change them between
    // building a message and sending it.
    ProtoHeaderValues Read() const override { return values; }
};

struct PingReq : ProtoReqBase {
    std::string ProtoId() const override { return "ping"; }
};

std::string networkedConfig() {
    std::string text = test::shippedGameConfig();
    const std::string off = "\"EnableNetwork\": false";
    text.replace(text.find(off), off.size(), "\"EnableNetwork\": true");
    return text;
}

const std::string kDeviceId = "device-7f3a9c";

class MyHttpClientTransportTest : public ::testing::Test {
protected:
    MyHttpClientTransportTest() {
        source.values.device_id = kDeviceId;
        source.values.user_id = "u1";
        source.values.client_time = 100;
        // Only the address of source is handed over, so the destructor below has to withdraw it
        // before the member is gone.
        ProtoHeaderSource::Install(&source);
        kit.shipped.put("config/gameconfig.json", networkedConfig());
        kit.startGame();
        kit.platform().net().setCaFile(server.cert.certFile());
        client = &kit.scene().createRoot("Http").addComponent<MyHttpClient>();
        client->SetServices(&recorder);
        // Only "ping" has an address; any other id gets an empty text.
        client->SetUrlLookup(
            [this](std::string_view id) { return id == "ping" ? server.http.url("/reply") : ""; });
        frames(2);
    }
    // Runs before the members are destroyed, so no later fixture meets a pointer to a dead source.
    ~MyHttpClientTransportTest() override { ProtoHeaderSource::Install(nullptr); }

    void frames(int count, double seconds = 1e-3) { kit.runner.advance(count, seconds); }
    // Returns as soon as the condition holds, which lets a test look at the state between two
    // attempts. A larger frame step makes game time, and with it the retry delays, pass faster for
    // the same real wait.
    bool waitFor(const std::function<bool()>& condition, double frameSeconds = 1e-3) {
        for (int i = 0; i < 3000; ++i) {
            if (condition()) return true;
            frames(1, frameSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
    MsgPtr message() {
        auto msg = std::make_shared<HttpRequestMsg>();
        msg->ProtoId = "ping";
        // The handler is stored in the message itself, so it captures a raw pointer: a shared one
        // would make the message own itself and never be freed. ResultCode is read when the
        // handler runs, which gives each attempt its own result.
        msg->HandleResponse = [this, raw = msg.get()](std::shared_ptr<ProtoResponseBase> record) {
            answers.push_back({std::move(record), raw->ResultCode});
        };
        // The record is attached with the header values of this moment; the first test shows that
        // they are read again on sending.
        client->AttachRecord(msg, std::make_shared<PingReq>());
        return msg;
    }
    bool logHolds(const std::string& text) {
        const auto lines = kit.platform().log().lines();
        return std::any_of(lines.begin(), lines.end(), [&text](const plat::LogLine& line) {
            return line.text.find(text) != std::string::npos;
        });
    }

    // The source, server and recorder are declared before the kit and therefore outlive the game
    // and the client in it.
    Source source;
    ReplyServer server;
    Recorder recorder;
    test::AppTestKit kit;
    MyHttpClient* client = nullptr;
    struct Answer {
        std::shared_ptr<ProtoResponseBase> record;
        EHttpRequestResult result;
    };
    std::vector<Answer> answers;
};

const std::string& goodReply() {
    static const std::string text = MyHttpClient::GZipCompressString(R"({"status":0})");
    return text;
}

TEST_F(MyHttpClientTransportTest, RequestGoesOutAsTheEnvelopeOfTheFreshHeader) {
    server.answer({goodReply()});
    MsgPtr msg = message();
    // The message was built with client_time 100. Finding 160 in the sent JSON proves that the
    // header is filled in by Request or later.
    source.values.client_time = 160;  // the moment of sending, not of building
    client->Request(msg);
    ASSERT_TRUE(waitFor([&] { return answers.size() == 1; }));
    ASSERT_TRUE(answers[0].record);
    EXPECT_EQ(answers[0].record->status, 0);
    EXPECT_EQ(answers[0].result, EHttpRequestResult::Success);
    // The way back from the wire: parse the envelope, take its payload, undo the Base64 and gzip,
    // and parse the inner JSON.
    const auto body = nlohmann::json::parse(server.sent().at(0));
    const auto json = nlohmann::json::parse(
        MyHttpClient::GZipDecompressString(body.at("payload").get<std::string>()).value());
    EXPECT_EQ(json.at("client_time"), 160);
    EXPECT_EQ(json.at("Priority"), 2);
    EXPECT_EQ(json.at("device_id"), kDeviceId);
    // Neither the request nor the reply reaches the log.
    EXPECT_FALSE(logHolds(kDeviceId));
    // A prefix is enough to catch a log line that holds only the start of the payload. Sixteen
    // characters stand for 12 bytes, just past the 10-byte gzip header.
    EXPECT_FALSE(logHolds(body.at("payload").get<std::string>().substr(0, 16)));
    EXPECT_FALSE(logHolds(goodReply().substr(0, 16)));
}

TEST_F(MyHttpClientTransportTest, AHeaderTextThatIsNotUtf8StillGoesOutWithTheBadBytesReplaced) {
    server.answer({goodReply()});
    // The byte 0xc3 opens a two-byte character whose second byte is missing. It is expected as the
    // three bytes ef bf bd, the replacement character U+FFFD, while the other members go out
    // unchanged.
    source.values.fb_name = std::string("Ren\xc3");  // a profile name cut inside a character
    client->Request(message());
    ASSERT_TRUE(waitFor([&] { return answers.size() == 1; }));
    ASSERT_TRUE(answers[0].record);
    const auto body = nlohmann::json::parse(server.sent().at(0));
    const auto json = nlohmann::json::parse(
        MyHttpClient::GZipDecompressString(body.at("payload").get<std::string>()).value());
    EXPECT_EQ(json.at("fb_name"), "Ren\xef\xbf\xbd");
    EXPECT_EQ(json.at("device_id"), kDeviceId);
}

TEST_F(MyHttpClientTransportTest, QueuedRequestWithABodyThatDoesNotOpenIsRetriedAndAnsweredEachTime) {
    const std::string truncated =
        MyHttpClient::GZipCompressString("x").substr(0, 8);  // a Base64 text of a cut stream
    // The bodies fail at different depths: the alphabet, the emptiness, the gzip stream or the
    // JSON inside. The sender must see the same result for all of them.
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"garbled", "not the envelope at all!"},
        {"empty", ""},
        {"quoted nothing", "\"\""},
        {"wrong types", MyHttpClient::GZipCompressString(R"({"status":"0"})")},
        {"truncated gzip", truncated},
        {"an array", MyHttpClient::GZipCompressString("[0]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        // Two bad bodies and a good one make three attempts: two answers without a record, then
        // one with status 0.
        server.answer({c.body, c.body, goodReply()});
        // The server lives through all cases and its count is never reset, so each case measures
        // from here.
        const int before = server.hits;
        MsgPtr msg = message();
        msg->IsEnqueue = true;
        client->Request(msg);
        // The small default frames stop the wait right after the first answer, before the retry
        // delay has passed, so the checks that follow see the message still queued with one retry
        // counted.
        ASSERT_TRUE(waitFor([&] { return answers.size() == 1; }));
        EXPECT_FALSE(answers[0].record);
        EXPECT_EQ(answers[0].result, EHttpRequestResult::TimeOut);
        EXPECT_EQ(msg->RetryTimes, 1);
        EXPECT_FLOAT_EQ(msg->Delay, 2.0F);
        EXPECT_EQ(client->QueueCount(), 1U);
        // Larger frames carry the game clock over the delays of both retries.
        ASSERT_TRUE(waitFor([&] { return answers.size() == 3; }, 0.05));
        EXPECT_FALSE(answers[1].record);
        ASSERT_TRUE(answers[2].record);
        EXPECT_EQ(answers[2].record->status, 0);
        EXPECT_EQ(answers[2].result, EHttpRequestResult::Success);
        EXPECT_EQ(server.hits - before, 3);
        EXPECT_EQ(client->QueueCount(), 0U);
    }
}

TEST_F(MyHttpClientTransportTest, ARefusedRequestKeepsItsPlaceAtTheHeadOfTheQueue) {
    // The good reply repeats, so the three hits are head refused, head accepted and behind
    // accepted. If the refused message went to the back of the queue, "behind" would be answered
    // second.
    server.answer({"garbled", goodReply()});
    std::vector<std::string> order;
    auto queued = [&](const std::string& name) {
        MsgPtr msg = message();
        msg->IsEnqueue = true;
        // Retries without an interval, so the default short frames are enough for all three
        // answers.
        msg->RetryMode = ERequestRetryMode::IntervalNone;
        // Replaces the handler set by message(), so these results go to order and answers stays
        // empty. The name is captured by value because the parameter ends with the call.
        msg->HandleResponse = [&order, name, raw = msg.get()](std::shared_ptr<ProtoResponseBase> record) {
            order.push_back(name + (record ? ":record" : ":none") + ":" + m3::ToString(raw->ResultCode));
        };
        return msg;
    };
    MsgPtr head = queued("head");
    MsgPtr behind = queued("behind");
    client->Request(head);
    client->Request(behind);
    ASSERT_TRUE(waitFor([&] { return order.size() == 3; }));
    const std::vector<std::string> expected = {"head:none:TimeOut", "head:record:Success",
                                               "behind:record:Success"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(head->RetryTimes, 1);
    EXPECT_EQ(server.hits, 3);
    EXPECT_EQ(client->QueueCount(), 0U);
}

TEST_F(MyHttpClientTransportTest, CachedRequestStaysCachedUntilItsReplyOpens) {
    server.answer({"garbled"});
    MsgPtr msg = message();
    msg->IsCached = true;
    // Stores the request without its personal members, as a cached copy is kept, so the test can
    // tell the stored form from the one that is sent.
    msg->RequestData = ProtoReqBase::WithoutPersonalMembers(PingReq().ToJson());
    client->Request(msg);
    ASSERT_TRUE(waitFor([&] { return answers.size() == 1; }));
    EXPECT_FALSE(answers[0].record);
    // The request is cached but not queued: after a body that does not open it stays in the list,
    // and the test sends it a second time itself.
    EXPECT_EQ(client->CachedReqList().size(), 1U);
    // The stored copy leaves the device id out; the wire copy has it filled in.
    EXPECT_FALSE(client->CachedReqList()[0]->RequestData->contains("device_id"));
    const auto body = nlohmann::json::parse(server.sent().back());
    const auto json = nlohmann::json::parse(
        MyHttpClient::GZipDecompressString(body.at("payload").get<std::string>()).value());
    EXPECT_EQ(json.at("device_id"), kDeviceId);

    // The new body has to be scripted before the second Request, since "garbled" would go on
    // repeating.
    server.answer({goodReply()});
    client->Request(msg);
    ASSERT_TRUE(waitFor([&] { return answers.size() == 2; }));
    ASSERT_TRUE(answers[1].record);
    // Only a reply that opens removes the entry from the cache.
    EXPECT_TRUE(client->CachedReqList().empty());
}

TEST_F(MyHttpClientTransportTest, SpinnerAndTipsFollowTheFlagsAndTheFailure) {
    const struct {
        const char* name;
        std::string body;
        std::vector<std::string> tips;
    } cases[] = {
        {"reply opens", goodReply(), {}},
        {"reply does not open", "garbled", {"common_timed_out"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        // Assigning resets the counts but keeps the object's address, so the pointer given to
        // SetServices stays valid.
        recorder = Recorder{};
        server.answer({c.body});
        MsgPtr msg = message();
        msg->IsShowLoading = true;
        msg->IsShowDefaultRequestFailedTips = true;
        client->Request(msg);
        ASSERT_TRUE(waitFor([&] { return answers.size() == 1; }));
        // The spinner must open once and close once in both cases, since one left open after a
        // failure would stay on the screen. The tip is expected only for the body that does not
        // open.
        EXPECT_EQ(recorder.shown, 1);
        EXPECT_EQ(recorder.closed, 1);
        EXPECT_EQ(recorder.tips, c.tips);
    }
}

}  // namespace my_http_client_transport_test
}  // namespace m3
