/*
 * Runs CountryCodeHandler against a loopback HTTPS service to check how often it asks, when it
 * stops, what it falls back to and that plain HTTP is refused. The fixture points the handler at
 * the service and supplies "FR" as the device's country; pass() moves game time and then gives the
 * real network threads time to finish. Tests set up the service before calling instance(), so that
 * the first request already meets the wanted answer.
 */
#include "net/address/CountryCodeHandler.h"

#include "core/app/HttpClient.h"
#include "core/app/Loom.h"
#include "core/tests/AppTestKit.h"

#include "platform/net/WebClient.h"
#include "platform/tests/LoopbackCertificate.h"
#include "platform/tests/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace m3 {
namespace country_code_handler_test {

using plat::test::LoopbackHttpServer;

// The address service over HTTPS: fails until `answerFrom` requests have come, then answers `body`.
struct Service {
    // Counted on the server's thread and read by the test, hence atomic. The plain members below
    // are set while no request is under way.
    std::atomic<int> hits{0};
    int answerFrom = 3;
    std::string body;
    // Declared before the server, which is built from its files.
    plat::test::LoopbackCertificate cert;
    LoopbackHttpServer http{cert.certFile(), cert.keyFile(), [this](httplib::Server& server) {
                                server.Get(CountryCodeHandler::kServicePath,
                                           [this](const httplib::Request&, httplib::Response& res) {
                                               // Counts first, then compares: with answerFrom at 3,
                                               // requests one and two get 503 and the third gets
                                               // the body. A value of 1 answers at once.
                                               if (++hits < answerFrom) {
                                                   res.status = 503;
                                                   return;
                                               }
                                               res.set_content(body, "application/json");
                                           });
                            }};
};

class CountryCodeHandlerTest : public ::testing::Test {
protected:
    CountryCodeHandlerTest() {
        kit.platform().types().add<CountryCodeHandler>("CountryCodeHandler");
        kit.startGame();
        kit.platform().net().setCaFile(service.cert.certFile());
        CountryCodeHandler::SetServiceHost("https://127.0.0.1:" + std::to_string(service.http.port()));
        CountryCodeHandler::SetDeviceCountrySource([this] {
            ++deviceAsked;
            return std::string("FR");
        });
    }
    ~CountryCodeHandlerTest() override {
        // Both settings are static and outlast the fixture, and the country source captures
        // `this`; clearing it keeps a later caller from reaching a destroyed fixture.
        CountryCodeHandler::SetServiceHost({});
        CountryCodeHandler::SetDeviceCountrySource({});
    }
    // Moves the clock by `seconds` in 0.1 s frames, then lets answers in: frames with real time
    // passing until no request or worker step is left (bounded).
    void pass(double seconds) {
        // Adding 0.5 rounds to the nearest frame count, so a product just under a whole number
        // does not lose a frame: 5.0 s is 50 frames.
        kit.runner.advance(static_cast<int>(seconds * 10 + 0.5), 0.1);
        Loom* loom = Loom::Instance();
        auto busy = [&] {
            return kit.platform().net().activeCount() > 0 ||
                   (loom != nullptr && (loom->RunningCount() > 0 || loom->QueuedCount() > 0));
        };
        // Even all 5000 frames add just 0.5 s of game time, too little to bring on another
        // five-second turn, while the sleeps give the threads at least 5 s of real time.
        for (int i = 0; i < 5000 && busy(); ++i) {
            kit.runner.advance(1, 1e-4);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        kit.runner.advance(1, 1e-4);
    }

    // Declared before the kit, so the server is destroyed after the app whose requests it answers.
    Service service;
    test::AppTestKit kit;
    int deviceAsked = 0;
};

TEST_F(CountryCodeHandlerTest, AsksEveryFiveSecondsUntilACountryArrives) {
    service.body = R"({"status":0,"data":{"country":"DE","region":"BE","city":"Berlin","ll":[52.5,13.4]}})";
    CountryCodeHandler* handler = CountryCodeHandler::instance();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->node().name(), "CountryCodeHandler");
    EXPECT_EQ(handler->GetCountryCode(), "FR");
    // The first request falls within the first second and the next ones five seconds apart, so the
    // checks at about 1, 6 and 11 s see one, two and three hits.
    pass(1.0);
    EXPECT_EQ(service.hits, 1);
    EXPECT_EQ(handler->GetCountryCode(), "FR");
    pass(5.0);
    EXPECT_EQ(service.hits, 2);
    pass(5.0);
    EXPECT_EQ(service.hits, 3);
    EXPECT_EQ(handler->GetCountryCode(), "DE");
    EXPECT_EQ(handler->GetRegion(), "BE");
    EXPECT_EQ(handler->GetCity(), "Berlin");
    pass(15.0);
    EXPECT_EQ(service.hits, 3);  // never asked again
    // The device's country was returned twice above but fetched once, so the handler keeps it.
    EXPECT_EQ(deviceAsked, 1);
}

TEST_F(CountryCodeHandlerTest, AnAnswerWithoutACountryKeepsItAsking) {
    struct Case {
        const char* name;
        std::string body;
        std::string region;
    };
    // A region is taken even when the country beside it is empty. Values of the wrong type, such
    // as a number for the country, count as absent.
    const Case cases[] = {
        {"empty country", R"({"data":{"country":"","region":"BE","city":"Berlin"}})", "BE"},
        {"no data", R"({"status":0})", ""},
        {"not JSON", "<html>", ""},
        {"mistyped", R"({"data":{"country":7,"region":["x"]}})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.answerFrom = 1;
        service.body = c.body;
        // The service is shared by all cases, so its count starts again for each.
        service.hits = 0;
        CountryCodeHandler* handler = CountryCodeHandler::instance();
        pass(1.0);
        pass(5.0);
        EXPECT_EQ(service.hits, 2);
        EXPECT_EQ(handler->GetRegion(), c.region);
        EXPECT_EQ(handler->GetCountryCode(), "FR");
        // Destroying the node and running a frame keeps the next case's instance() from meeting
        // this handler with its stored region.
        handler->node().destroy();
        kit.runner.advance(1);
    }
}

// Release builds refuse plain HTTP by default; debug builds allow it until told otherwise.
TEST_F(CountryCodeHandlerTest, APlainHttpServiceIsNeverAskedUnlessAllowed) {
    // The switch is static, so its value is kept and put back for the tests that follow.
    const bool allowedBefore = HttpClient::AllowPlainHttp();
#ifdef NDEBUG
    ASSERT_FALSE(allowedBefore);
#else
    HttpClient::SetAllowPlainHttp(false);
#endif
    std::atomic<int> plainHits{0};
    LoopbackHttpServer plain([&plainHits](httplib::Server& server) {
        server.Get(CountryCodeHandler::kServicePath,
                   [&plainHits](const httplib::Request&, httplib::Response& res) {
                       ++plainHits;
                       res.set_content(R"({"data":{"country":"DE"}})", "application/json");
                   });
    });
    CountryCodeHandler::SetServiceHost("http://127.0.0.1:" + std::to_string(plain.port()));
    CountryCodeHandler* handler = CountryCodeHandler::instance();
    pass(1.0);
    pass(5.0);
    HttpClient::SetAllowPlainHttp(allowedBefore);
    EXPECT_EQ(plainHits, 0);
    EXPECT_EQ(handler->GetCountryCode(), "FR");
    EXPECT_GE(kit.errorCount(), 2U);  // refused at each turn
}

}  // namespace country_code_handler_test
}  // namespace m3
