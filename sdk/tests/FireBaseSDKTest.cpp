/*
 * Checks how FireBaseSDK turns game reports into analytics events with parameters, and how it
 * behaves when its start fails. Startup finishes on a worker thread, so Start joins that worker
 * before it clears the recorder and a test begins reporting. Logged flattens the recorded events
 * into text, which lets a test compare names, parameters and order at once. Running advert totals
 * are kept in the environment's stored values, while user totals and the clock are set there
 * before a report.
 */
#include "sdk/hub/FireBaseSDK.h"

#include "sdk/tests/SdkFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace m3 {
namespace firebase_sdk_test {

using sdk_test::FakeEnvironment;
using sdk_test::LogCapture;

// Each logged event as "name" or "name|param=value|...".
std::vector<std::string> Logged(const plat::sdk::AnalyticsSdk& sdk) {
    std::vector<std::string> out;
    for (const auto& call : sdk.callsTo("logEvent")) {
        std::string text = call.args[0];
        // Parameters arrive already written as param=value, so joining is enough: iaprevenue2x
        // with a currency and a value becomes "iaprevenue2x|currency=USD|value=4".
        for (std::size_t i = 1; i < call.args.size(); ++i) text += "|" + call.args[i];
        out.push_back(text);
    }
    return out;
}

class FireBaseSDKTest : public ::testing::Test {
protected:
    void Start() {
        firebase.Attach(env);
        firebase.OnCreate();
        // Joining comes before clearing: the worker's answer decides whether the tracker is
        // started, and calls it makes late would otherwise land in the test's own record.
        env->Vendors().analytics.join();
        env->Vendors().analytics.clear();
    }
    std::shared_ptr<FakeEnvironment> env = std::make_shared<FakeEnvironment>();
    LogCapture log;
    FireBaseSDK firebase;
};

TEST_F(FireBaseSDKTest, StartsOnTheWorkersAnswerAndNeverLogsTheToken) {
    firebase.Attach(env);
    firebase.OnCreate();
    // Without the join the next check would race the worker, since OnCreate can return before the
    // dependency answer is in.
    env->Vendors().analytics.join();
    EXPECT_TRUE(firebase.IsInitialized());
    EXPECT_EQ(env->Vendors().analytics.count("requestToken"), 1u);
    env->Vendors().analytics.deliverToken("fcmTokenSecret123");
    EXPECT_FALSE(log.Contains("fcmTokenSecret123"));
    EXPECT_TRUE(log.Contains("FireBaseSDK-init-task.Result = available"));
}

TEST_F(FireBaseSDKTest, AFailedDependencyCheckLeavesItStopped) {
    // Has to be scripted before Start, because OnCreate is what sets off the dependency check.
    env->Vendors().analytics.scriptDependencyStatus("missing");
    Start();
    EXPECT_FALSE(firebase.IsInitialized());
    firebase.RecordAdsBtnClick(Placement(3));
    firebase.RecordAdRevenuePaid({"max", "net", "unit", "INTER", 0.5, "p", "USD"});
    // Start has cleared the startup calls, so an empty record proves that neither the click nor
    // the revenue got through. The revenue also leaves a log line, since money is being dropped.
    EXPECT_TRUE(env->Vendors().analytics.calls().empty());
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: missing"));
    EXPECT_TRUE(log.Contains("RecordFireBase-RecordAdRevenuePaid dropped,the tracker is not started"));
}

TEST_F(FireBaseSDKTest, AdRevenueThresholdsAndRunningTotals) {
    Start();
    firebase.RecordAdRevenuePaid({"max", "net", "unit", "INTER", 0.015, "p", "USD"});
    std::vector<std::string> names;
    // For an event without parameters find returns npos, and substr then takes the whole text.
    for (const std::string& e : Logged(env->Vendors().analytics)) names.push_back(e.substr(0, e.find('|')));
    EXPECT_EQ(names, (std::vector<std::string>{"ad_impression", "Ad_Impression_Revenue", "iaarevenue",
                                               "Single_Ads_Revenue_001", "Total_Ads_Revenue_001",
                                               "IAAIAP_Revenue"}));
    EXPECT_EQ(Logged(env->Vendors().analytics)[4], "Total_Ads_Revenue_001|value=0.015|currency=USD");
    // A total that goes out starts again from zero. The 0.015 is enough for the 001 total, which
    // is sent and reset, but not for 002, which keeps the 0.015 for later.
    EXPECT_EQ(env->stored.at("Total_Ads_Revenue_001"), 0.0);
    EXPECT_DOUBLE_EQ(env->stored.at("Total_Ads_Revenue_002"), 0.015);

    // Stored after every record, also when no total event goes out.
    env->Vendors().analytics.clear();
    firebase.RecordAdRevenuePaid({"max", "net", "unit", "INTER", 0.001, "p", "USD"});
    EXPECT_DOUBLE_EQ(env->stored.at("Total_Ads_Revenue_001"), 0.001);
    // The two totals now run apart: 001 holds just the new 0.001, while 002 has 0.015 + 0.001 =
    // 0.016. The sum is compared with a tolerance because these decimals have no exact binary
    // form.
    EXPECT_DOUBLE_EQ(env->stored.at("Total_Ads_Revenue_002"), 0.016);
}

TEST_F(FireBaseSDKTest, PurchasesCountOnReleaseOnly) {
    env->shopNames["p1"] = "bundle_pack_6";
    Start();
    // Changed after Start, so the server type is looked at for each purchase and not fixed at
    // startup.
    env->server = EServerType::debug;
    firebase.RecordPurchase("p1", "", 1, true, 2.0, 12, false);
    EXPECT_TRUE(env->Vendors().analytics.calls().empty());
    env->server = EServerType::release;
    firebase.RecordPurchase("p1", "", 1, true, 2.0, 12, false);
    const std::vector<std::string> events = Logged(env->Vendors().analytics);
    // Stops the test here if events are lacking, since the lines below index up to 5.
    ASSERT_GE(events.size(), 6u);
    EXPECT_EQ(events[0], "purchase|transaction_id=p1|affiliation=Google Store|currency=USD|value=2");
    EXPECT_EQ(events[1], "iaprevenue|currency=USD|value=2");
    // The multiplied events scale the value and are sent once: a price of 2.0 gives 4 and 10. The
    // iap5x, iap10x and iap20x events below work the other way round, with no value but that many
    // repeats.
    EXPECT_EQ(events[2], "iaprevenue2x|currency=USD|value=4");
    EXPECT_EQ(events[3], "iaprevenue5x|currency=USD|value=10");
    EXPECT_EQ(events[4], "IAAIAP_Revenue|currency=USD|value=2");
    EXPECT_EQ(events[5], "iappack9999");
    EXPECT_EQ(std::count(events.begin(), events.end(), "iap5x"), 5);
    EXPECT_EQ(std::count(events.begin(), events.end(), "iap10x"), 10);
    EXPECT_EQ(std::count(events.begin(), events.end(), "iap20x"), 20);
    // Six single events and 5 + 10 + 20 repeats make 41.
    EXPECT_EQ(events.size(), 41u);
}

TEST_F(FireBaseSDKTest, ReportsBecomeTheirEvents) {
    struct Case {
        const char* name;
        std::function<void(FireBaseSDK&, FakeEnvironment&)> report;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"gold 90 to 320",
         [](FireBaseSDK& f, FakeEnvironment& e) {
             // The user totals are set before the report, as the tracker compares them: from 90 to
             // 320 the steps 100 and 300 are passed.
             e.user.ConsumeGold = 320;
             e.user.RecordConsumeGold = 90;
             f.RecordConsumeGold(Reason(79), 230, 0, "Prop_1", 1);
         },
         {"usecoin", "usecoin100", "usecoin300"}},
        {"a gold continue",
         [](FireBaseSDK& f, FakeEnvironment&) { f.RecordLevelReborn(Reason(81), 0, 4, 1); },
         {"reborncoins|time=1", "reborn"}},
        {"an advert continue",
         [](FireBaseSDK& f, FakeEnvironment&) { f.RecordLevelReborn(Reason(82), 0, 4, 1); },
         {"reborn"}},
        {"apple binding", [](FireBaseSDK& f, FakeEnvironment&) { f.RecordBindSocialAccount("apple"); }, {}},
        {"first-day minutes",
         [](FireBaseSDK& f, FakeEnvironment&) {
             // The previous total is already 600, so the ten-minute step was passed earlier and
             // must not be sent twice.
             f.RecordSundry(Reason(143), {605, 600});
         },
         {}},
        {"first-day ten minutes",
         [](FireBaseSDK& f, FakeEnvironment&) {
             // Reaching 600 exactly counts as passing it, coming from 595.
             f.RecordSundry(Reason(143), {600, 595});
         },
         {"oned10min"}},
        {"first win of level 5",
         [](FireBaseSDK& f, FakeEnvironment& e) {
             // Sixty seconds before a clock that stands 4000 seconds into the day keeps the
             // account inside the same UTC day as well as the 24-hour and 2-hour windows.
             e.user.UserCreateTime = e.now - 60;
             LevelEndReport r;
             r.endType = Reason(88);
             r.level_id = 5;
             f.RecordLevelEnd(r);
         },
         {"levelup", "completelevel5", "onedlevel5", "h24level5", "h2level5"}},
        {"booster used in a level",
         [](FireBaseSDK& f, FakeEnvironment& e) {
             e.user.ConsumePropTime = 1;
             f.RecordConsumeProp(Reason(64), "Prop_1", 0, 1);
         },
         {"LevelBuff_use", "useitem1"}},
        {"unrewarded close",
         [](FireBaseSDK& f, FakeEnvironment&) { f.RecordAdsShowEnd(Placement(3), false, ""); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own environment, since several of them change user totals that would
        // alter the events of the next.
        env = std::make_shared<FakeEnvironment>();
        env->now = (env->now / 86400) * 86400 + 4000;
        Start();
        c.report(firebase, *env);
        EXPECT_EQ(Logged(env->Vendors().analytics), c.expected);
    }
}

}  // namespace firebase_sdk_test
}  // namespace m3
