// The shop channel against the development server over HTTPS: the catalogue's round trip, how
// each kind of answer maps to a status, retries and their caps on the virtual clock, throttling,
// refusals, and the final failure answering what waits behind it.

#include "tools/m3server/GameServer.h"
#include "tools/m3server/tests/GameClientKit.h"

#include "sdk/shop/NetworkManager.h"
#include "sdk/shop/ProductionInfo.h"
#include "sdk/shop/Protocols.h"

#include "core/tests/AppTestKit.h"
#include "core/tests/LogCapture.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shop_transport_server_test {

using namespace m3;
using namespace m3::shop;

// The common fields of a device that has a bound social account with an e-mail.
struct DeviceData : ILocalData {
    std::string UserID() const override { return "u-1"; }
    std::string DeviceID() const override { return "device-shop"; }
    std::string PackageName() const override { return "com.example.game"; }
    std::string AppVersion() const override { return "1.0.0"; }
    std::string Platform() const override { return "android"; }
    std::string PushID() const override { return ""; }
    std::string Channel() const override { return "GooglePlay"; }
    std::string AppName() const override { return "game"; }
    std::string OnsignalPlayerid() const override { return ""; }
    std::string SystemVersion() const override { return "13"; }
    std::string DeviceModle() const override { return "phone"; }
    std::string AdjustAdID() const override { return ""; }
    std::string AdjustGPsadID() const override { return ""; }
    std::string AdjustIDfa() const override { return ""; }
    std::string SocialType() const override { return "facebook"; }
    std::string SocialID() const override { return "fb-77"; }
    std::string SocialName() const override { return "Pat"; }
    // This address and the social id are distinctive on purpose: the first test searches the log
    // for both.
    std::string SocialEmail() const override { return "pat.secret@example.org"; }
    std::string Country() const override { return "US"; }
    std::int64_t TimezoneOffset() const override { return 0; }
    std::string Location() const override { return ""; }
    std::int64_t LocalTimestamp() const override { return 1704268800; }
};

// The info is empty when the answer was not a catalogue record, which is different from a
// catalogue with no products.
struct Answered {
    std::int32_t status = 0;
    std::uint32_t requestID = 0;
    std::optional<std::vector<ProductionInfo>> info;
    double at = 0.0;  // the platform clock when it came
};

class ShopTransportServerTest : public ::testing::Test {
protected:
    ShopTransportServerTest() {
        ILocalData::Install(&device);
        GameServerOptions options;
        options.DataDir = temp.path() / "data";
        server = std::move(GameServer::Open(options)).value();
        // The server's clock is fixed before it starts, independent of the virtual clock the
        // channel's waits and retries run on.
        server->SetNowMs(test::kWednesday8Ms);
        server->Start().value();
        kit.platform().net().setCaFile(server->CaFile().string());
        channel = &kit.scene().createRoot("IAP Network Manager").addComponent<NetworkManager>();
        kit.runner.advance(1, 1e-3);
        // The channel needs an address for each protocol. Without this line every catalogue
        // request would end like the "no_address" case further down.
        channel->AddProtocolUrl(Protocols::kGetShopInfo, server->Url("get_shop_info"));
    }
    // The installed pointer refers to a member of this fixture, so it is cleared before that
    // member goes.
    ~ShopTransportServerTest() override { ILocalData::Install(nullptr); }

    double now() { return kit.platform().time().realtimeSinceStartup(); }

    // A catalogue request whose answer lands in `into`.
    std::int32_t ask(std::optional<Answered>& into, std::shared_ptr<RequestData> data = nullptr) {
        // The catalogue protocol takes only its own record type, so the default has to be a
        // GetShopInfoSendData and not a blank record.
        if (!data) {
            auto shop = std::make_shared<GetShopInfoSendData>();
            shop->api_version = 1;
            data = shop;
        }
        // The returned id is above 0 when the request was taken and -1 when it was refused. On a
        // refusal the callback has already run by the time this returns.
        return channel->Request(
            Protocols::kGetShopInfo, std::move(data),
            [this, &into](const ResponseData& reply, const RequestData&) {
                // The time is read inside the callback, so it is the moment of the answer and not
                // the moment the test notices it.
                Answered a{reply.status, reply.requestID, std::nullopt, now()};
                // A failure may be answered with the plain base record; the cast then gives null
                // and info stays empty.
                if (const auto* catalogue = dynamic_cast<const GetShopInfoReceiveData*>(&reply))
                    a.info = catalogue->info;
                // The callback writes into the caller's variable by reference, so that variable
                // must live until the answer has come.
                into = std::move(a);
            },
            true);
    }
    bool waitFor(const std::function<bool()>& condition, double frameSeconds = 0.01, int limit = 6000) {
        return test::RunFramesUntil(kit, condition, frameSeconds, limit);
    }
    // A protocol without parameters or throttle, read as the plain reply.
    static void addPlainProtocol(const std::string& name) {
        ProtocolCfg row;
        row.name = name;
        // A block time of zero turns the throttle off, so a test can send the same protocol twice
        // in a row.
        row.blockTime = 0.0F;
        Protocols::Add(row);
    }
    // Counts the tries that reached the server: every retry adds one, a request refused by the
    // channel adds none.
    int hits() {
        int n = 0;
        for (const GameServerRequest& seen : server->Requests())
            if (seen.Id == "get_shop_info") ++n;
        return n;
    }

    DeviceData device;
    plat::test::TempFolder temp;
    test::AppTestKit kit;
    test::LogCapture log;
    std::unique_ptr<GameServer> server;
    NetworkManager* channel = nullptr;
};

TEST_F(ShopTransportServerTest, CatalogueRoundTripsThroughTheEnvelopeWithTheBuiltInProducts) {
    std::optional<Answered> answer;
    const std::int32_t id = ask(answer);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->status, 0);
    // The answer carries the id that Request returned, which is how a caller matches the two.
    EXPECT_EQ(answer->requestID, static_cast<std::uint32_t>(id));
    ASSERT_TRUE(answer->info);
    // The data folder holds no shop.json in this test, so these are the server's built-in
    // products.
    ASSERT_EQ(answer->info->size(), 24U);
    int subscriptions = 0;
    for (const ProductionInfo& product : *answer->info) {
        SCOPED_TRACE(product.identifier);
        EXPECT_GT(product.price, 0.0);
        EXPECT_GT(product.price_cn, product.price);
        EXPECT_FALSE(product.content.empty());
        // Products whose id starts with shop_jinbi_ carry a first_multiple of 2; all others must
        // carry 0, not merely leave it out of the check.
        EXPECT_EQ(product.first_multiple, product.identifier.starts_with("shop_jinbi_") ? 2 : 0);
        if (product.Subscription()) {
            ++subscriptions;
            EXPECT_EQ(product.identifier, "vip");
            EXPECT_EQ(product.type, "vip");  // the type the shop rules know the VIP item by
        }
    }
    // Counted outside the loop, because the checks inside it would also pass if there were no
    // subscription at all.
    EXPECT_EQ(subscriptions, 1);
    // The server opened the enveloped request with its common fields and the API version.
    const std::vector<GameServerRequest> seen = server->Requests();
    // One request for one answer: the good reply was not followed by a retry.
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].HttpStatus, 200);
    EXPECT_EQ(seen[0].Request.value("api_version", 0), 1);
    EXPECT_EQ(seen[0].Request.value("device_id", ""), "device-shop");
    // The shop channel identifies the device by its common fields alone and sends no session
    // token.
    EXPECT_FALSE(seen[0].TokenSent);
    // Nothing personal of the header reaches the log.
    EXPECT_FALSE(log.contains("pat.secret@example.org"));
    EXPECT_FALSE(log.contains("fb-77"));
}

TEST_F(ShopTransportServerTest, TheDataFoldersCatalogueIsServedWhenItReads) {
    // The file is written after the server has started and is still served, so the server must not
    // settle on a catalogue at start-up. The temporary stream closes at the end of this statement,
    // so the file is complete before the request goes out.
    std::ofstream(temp.path() / "data" / "shop.json", std::ios::binary)
        << R"({"info":[{"identifier":"gold_x","price":2.5,"price_tag":"$","price_cn":17,"price_tag_cn":"¥"}]})";
    std::optional<Answered> answer;
    ask(answer);
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->info);
    // One product and not 25: the file replaces the built-in catalogue and is not merged into it.
    ASSERT_EQ(answer->info->size(), 1U);
    EXPECT_EQ((*answer->info)[0].identifier, "gold_x");
    EXPECT_DOUBLE_EQ((*answer->info)[0].price_cn, 17.0);
}

TEST_F(ShopTransportServerTest, AnswersMapToStatusesWithoutRetries) {
    struct Case {
        const char* name;
        GameServerFault fault;
        std::int32_t status;
    };
    // None of these answers is retried. HTTP errors map by their code, and a body that cannot be
    // read counts as a server error even though the server did answer. A quoted reply is still
    // understood, and a status set by the service, such as 7, reaches the caller unchanged. 401 is
    // missing here because it is retried, as the next test shows.
    const std::vector<Case> cases = {
        {"forbidden", {.HttpStatus = 403}, NetworkErrorCodes::FORBIDDEN},
        {"not found", {.HttpStatus = 404}, NetworkErrorCodes::NOT_FOUND},
        {"server error", {.HttpStatus = 500}, NetworkErrorCodes::SERVER_ERROR},
        {"unavailable", {.HttpStatus = 503}, NetworkErrorCodes::SERVER_ERROR},
        {"undecodable body", {.Body = ReplyBodyFault::Garbled}, NetworkErrorCodes::SERVER_ERROR},
        {"empty body", {.Body = ReplyBodyFault::Empty}, NetworkErrorCodes::SERVER_ERROR},
        {"mistyped members", {.Body = ReplyBodyFault::WrongTypes}, NetworkErrorCodes::SERVER_ERROR},
        {"cut gzip", {.Body = ReplyBodyFault::TruncatedGzip}, NetworkErrorCodes::SERVER_ERROR},
        {"quoted reply", {.Body = ReplyBodyFault::Quoted}, NetworkErrorCodes::NO_ERROR},
        {"a refusal by the service", {.Status = 7}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is emptied for each case so that hits() counts this case's tries alone.
        server->ClearRequests();
        GameServerFault fault = c.fault;
        // The fault is used up by one request. A retry would therefore succeed and show as status
        // 0 and a second hit, and the follow-up request below gets a normal answer.
        fault.Times = 1;
        server->SetFault("get_shop_info", fault);
        std::optional<Answered> answer;
        ASSERT_GT(ask(answer), 0);
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->status, c.status);
        EXPECT_EQ(hits(), 1);
        // The next request is served as usual: nothing stalls behind a bad answer.
        test::RunFramesWithRealTime(kit, 60, 0.01);
        std::optional<Answered> next;
        ASSERT_GT(ask(next), 0);
        ASSERT_TRUE(waitFor([&] { return next.has_value(); }));
        EXPECT_EQ(next->status, 0);
        ASSERT_TRUE(next->info);
        // 60 frames of 0.01 s make 0.6 s, just past the half second in which the channel refuses
        // the same protocol again. The same wait stands before the follow-up request above.
        test::RunFramesWithRealTime(kit, 60, 0.01);
    }
}

TEST_F(ShopTransportServerTest, AFailedTryIsRetriedThreeTimesASecondApartThenAnswersTimeOut) {
    // No Times is given, so the fault meets the retries as well as the first try.
    server->SetFault("get_shop_info", {.HttpStatus = 401});
    std::optional<Answered> answer;
    const double start = now();
    ask(answer);
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 0.05));
    EXPECT_EQ(answer->status, NetworkErrorCodes::TIME_OUT);
    // The first try and three retries make four.
    EXPECT_EQ(hits(), 4);
    // Three waits of one second give at least 3.0 s. The upper bound leaves room for the round
    // trips, which also take frames of 0.05 s each.
    EXPECT_GE(answer->at - start, 3.0);
    EXPECT_LT(answer->at - start, 8.0);
}

TEST_F(ShopTransportServerTest, TriesThatRunIntoTheirTimeOutEndAfterThirtySeconds) {
    // The delay is far longer than a try may last, so each try ends by its own time-out and never
    // by an answer.
    server->SetFault("get_shop_info", {.Delay = std::chrono::seconds(120)});
    std::optional<Answered> answer;
    const double start = now();
    ask(answer);
    // Larger frames keep this quick: about 32 s of virtual time is some 128 frames of 0.25 s.
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 0.25, 400));
    EXPECT_EQ(answer->status, NetworkErrorCodes::TIME_OUT);
    // Three tries of 10 s with a second between them: past 30 s once the third ends.
    EXPECT_GE(answer->at - start, 30.0);
    // Three tries of 10 s and two waits of 1 s come to 32 s. A fourth try would bring it to about
    // 43 s, so this bound shows that there was none.
    EXPECT_LT(answer->at - start, 34.0);
    std::size_t retries = 0;
    for (const auto& line : log.lines())
        if (line.text.starts_with("retring [get_shop_info]")) ++retries;
    // Two retries and not the three of the test before: here the total time ends the request
    // before the number of retries does.
    EXPECT_EQ(retries, 2U);
    server->ClearFaults();
    server->Stop();  // cuts the held answers short
}

TEST_F(ShopTransportServerTest, ARequestWithinHalfASecondOfTheLastIsRefused) {
    std::optional<Answered> first, second, third;
    ASSERT_GT(ask(first), 0);
    // Only 0.2 s pass, which is inside the half second.
    kit.runner.advance(1, 0.2);
    EXPECT_EQ(ask(second), -1);
    // No frame has run since the call, so the refusal must have been answered from within Request
    // itself.
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, NetworkErrorCodes::TIME_OUT);
    ASSERT_TRUE(waitFor([&] { return first.has_value(); }));
    // With the 0.2 s from before, at least 0.7 s have passed since the first request was sent, so
    // the third is let through.
    kit.runner.advance(1, 0.5);
    EXPECT_GT(ask(third), 0);
    ASSERT_TRUE(waitFor([&] { return third.has_value(); }));
    EXPECT_EQ(third->status, 0);
    // The first and the third; the refused one never left the client.
    EXPECT_EQ(hits(), 2);
}

TEST_F(ShopTransportServerTest, RefusedRequestsAnswerAtOnceAndSendNothing) {
    addPlainProtocol("no_address");
    struct Case {
        const char* name;
        std::string protocol;
        std::shared_ptr<RequestData> data;
        bool queued;  // refused only when its send would start
    };
    // The first three fail the checks on the protocol and its record, so they get no id. The last
    // passes them and gets one, and fails only when the channel looks for an address to send to.
    const std::vector<Case> cases = {
        {"a record of another type", std::string(Protocols::kGetShopInfo),
         std::make_shared<BlankRequestData>(), false},
        {"a protocol not in the table", "no_such_protocol", nullptr, false},
        {"parameters to a protocol without them", "no_address", std::make_shared<GetShopInfoSendData>(),
         false},
        {"a protocol without an address", "no_address", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ResponseData> answer;
        const std::int32_t id = channel->Request(
            c.protocol, c.data, [&](const ResponseData& reply, const RequestData&) { answer = reply; }, true);
        EXPECT_EQ(id > 0, c.queued);
        // Even the queued case is answered here without a frame having run, because an idle
        // channel starts the send within Request.
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, NetworkErrorCodes::TIME_OUT);
        // A refusal must leave the channel idle, or the next request would wait behind something
        // that never ends.
        EXPECT_FALSE(channel->Busy());
    }
    // Frames are run before counting, since a request sent by mistake would need some time to show
    // up at the server.
    test::RunFramesWithRealTime(kit, 20, 0.01);
    EXPECT_EQ(hits(), 0);
}

TEST_F(ShopTransportServerTest, WithoutNetworkARequestIsRefusedAtOnceWithItsOwnRecord) {
    kit.platform().net().setReachability(plat::NetworkReachability::NotReachable);
    auto shop = std::make_shared<GetShopInfoSendData>();
    // Different from the 1 that ask() sends, so finding 9 in the callback shows that it was handed
    // this very record.
    shop->api_version = 9;
    std::optional<std::int32_t> status, version;
    EXPECT_EQ(channel->Request(
                  Protocols::kGetShopInfo, shop,
                  [&](const ResponseData& reply, const RequestData& request) {
                      status = reply.status;
                      if (const auto* sent = dynamic_cast<const GetShopInfoSendData*>(&request))
                          version = sent->api_version;
                  },
                  true),
              -1);
    EXPECT_EQ(status, NetworkErrorCodes::TIME_OUT);
    EXPECT_EQ(version, 9);
    // The network comes back before the count, to show that the refused request was dropped and
    // not kept for a later send.
    kit.platform().net().setReachability(plat::NetworkReachability::ViaLocalAreaNetwork);
    test::RunFramesWithRealTime(kit, 20, 0.01);
    EXPECT_EQ(hits(), 0);
}

TEST_F(ShopTransportServerTest, TheFinalFailureAnswersEveryQueuedRequestAndEmptiesTheQueue) {
    addPlainProtocol("other_proto");
    // The address is a working one, so if the queued requests were sent they would show up at the
    // server.
    channel->AddProtocolUrl("other_proto", server->Url("get_server_timestamp"));
    server->SetFault("get_shop_info", {.HttpStatus = 401});
    std::optional<Answered> first;
    ask(first);
    std::vector<std::int32_t> queued;
    for (int i = 0; i < 2; ++i)
        channel->Request(
            "other_proto", nullptr,
            [&](const ResponseData& reply, const RequestData&) { queued.push_back(reply.status); }, false);
    // The first request is already being sent and does not count as queued.
    EXPECT_EQ(channel->QueuedCount(), 2U);
    ASSERT_TRUE(waitFor([&] { return first.has_value(); }, 0.05));
    EXPECT_EQ(first->status, NetworkErrorCodes::TIME_OUT);
    // Both waiting requests are answered, each exactly once and with -1, by the time the first
    // one's failure is seen.
    EXPECT_EQ(queued, (std::vector<std::int32_t>{-1, -1}));
    EXPECT_FALSE(channel->Busy());
    test::RunFramesWithRealTime(kit, 20, 0.01);
    // The only requests the server saw are the tries of the first one. Those behind it were
    // answered without being sent, even after more frames.
    for (const GameServerRequest& seen : server->Requests()) EXPECT_EQ(seen.Id, "get_shop_info");
}

}  // namespace shop_transport_server_test
