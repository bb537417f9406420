/*
 * Checks the design and progression events that GASDK sends for each kind of report. A table pairs
 * an optional change to the environment with one or more reports and the texts expected from them.
 * RunCase builds a new environment and tracker per row, applies the change, attaches, creates and
 * reports, and Sent turns the recorded calls into comparable text. A last test leaves out OnCreate
 * to show that nothing is sent before initialisation.
 */
#include "sdk/hub/GASDK.h"

#include "sdk/tests/SdkFixture.h"

#include <gtest/gtest.h>

namespace m3 {
namespace gasdk_test {

using sdk_test::FakeEnvironment;
using sdk_test::LogCapture;

// The stand-in's calls as short texts: "id", "id=value", "Start:level3", "Complete:level3:star2:900".
std::vector<std::string> Sent(const plat::sdk::GameAnalyticsSdk& sdk) {
    std::vector<std::string> out;
    for (const auto& call : sdk.calls()) {
        std::string text;
        if (call.operation == "designEvent") {
            // The value is optional: an event with an id alone stays "pass_join", one with a value
            // becomes "get_gold_from_shop=500".
            text = call.args[0] + (call.args.size() > 1 ? "=" + call.args[1] : "");
        } else if (call.operation == "progression") {
            // The separator is left out while the text is still empty, so "Complete", "level3",
            // "star2" and "900" join without a leading colon.
            for (const auto& a : call.args) text += (text.empty() ? "" : ":") + a;
        } else {
            // Other operations, such as the initialize call, are skipped so that startup does not
            // show up in the expected lists.
            continue;
        }
        out.push_back(text);
    }
    return out;
}

// One table row. setUp may be null when the defaults will do; report must be set, because calling
// an empty std::function throws.
struct Case {
    const char* name;
    std::function<void(FakeEnvironment&)> setUp;
    std::function<void(GASDK&)> report;
    std::vector<std::string> expected;
};

void RunCase(const Case& c) {
    SCOPED_TRACE(c.name);
    auto env = std::make_shared<FakeEnvironment>();
    // Runs before Attach, so the tracker never sees the environment without the row's changes.
    if (c.setUp) c.setUp(*env);
    GASDK ga;
    ga.Attach(env);
    ga.OnCreate();
    c.report(ga);
    EXPECT_EQ(Sent(env->Vendors().gameAnalytics), c.expected);
}

TEST(GASDKTest, ReportsBecomeTheirEventIds) {
    // Rows come in pairs around a limit where the mapping has one. Pass stages are padded to two
    // digits (7 gives 07), 0 means joining, and 40 or no data sends nothing. Dessert rewards count
    // from zero in the report and from one in the id, so 2 becomes dessert_reward3. Store row 6
    // ends a group as tier 3 and row 7 begins the next as tier 1.
    const Case cases[] = {
        {"gold from the shop",
         nullptr,
         [](GASDK& g) { g.RecordGainGold(Reason(11), 500, 900); },
         {"get_gold_from_shop=500", "get_gold_from_any=500"}},
        {"gold from a task",
         nullptr,
         [](GASDK& g) { g.RecordGainGold(Reason(2), 50, 900); },
         {"get_gold_from_any=50"}},
        {"pass stage 7", nullptr, [](GASDK& g) { g.RecordSundry(Reason(141), {7}); }, {"pass_stage_07"}},
        {"pass stage 12", nullptr, [](GASDK& g) { g.RecordSundry(Reason(141), {12}); }, {"pass_stage_12"}},
        {"pass 40 sends nothing", nullptr, [](GASDK& g) { g.RecordSundry(Reason(141), {40}); }, {}},
        {"pass join", nullptr, [](GASDK& g) { g.RecordSundry(Reason(141), {0}); }, {"pass_join"}},
        {"pass without data", nullptr, [](GASDK& g) { g.RecordSundry(Reason(141), {}); }, {}},
        {"dessert reward", nullptr, [](GASDK& g) { g.RecordSundry(Reason(138), {2}); }, {"dessert_reward3"}},
        {"balloon claim",
         nullptr,
         [](GASDK& g) {
             // The id needs both numbers; the following row passes only one and must send nothing,
             // not a shortened id.
             g.RecordSundry(Reason(147), {3, 2});
         },
         {"BalloonDog_Claim_3_2"}},
        {"balloon claim short", nullptr, [](GASDK& g) { g.RecordSundry(Reason(147), {3}); }, {}},
        {"store row 6 is tier 3",
         [](FakeEnvironment& e) { e.boosterRows[6] = "Prop_2"; },
         [](GASDK& g) { g.RecordShopTrade(Reason(86), Reason(87), "Prop_2", "x", 1, 100, 6); },
         {"get_Prop_2_3"}},
        {"store row 7 is tier 1",
         [](FakeEnvironment& e) { e.boosterRows[7] = "Prop_3"; },
         [](GASDK& g) { g.RecordShopTrade(Reason(86), Reason(87), "Prop_3", "x", 1, 100, 7); },
         {"get_Prop_3_1"}},
        {"rating at 50",
         [](FakeEnvironment& e) { e.user.MaxPassLevelId = 50; },
         [](GASDK& g) {
             // The highest passed level picks the rating event: at 50 both buttons report under
             // comment_2, while the next row shows that 51 sends nothing.
             g.RecordFuctionBtnClick(Reason(95), {});
             g.RecordFuctionBtnClick(Reason(96), {});
         },
         {"comment_2_close", "comment_2_goto"}},
        {"rating at 51",
         [](FakeEnvironment& e) { e.user.MaxPassLevelId = 51; },
         [](GASDK& g) { g.RecordFuctionBtnClick(Reason(95), {}); },
         {}},
        {"placement 3 finish either way",
         nullptr,
         [](GASDK& g) {
             // The finish event ignores whether the advert was rewarded. The number in the id is
             // not the placement's either: placement 3 reports as video 1 and placement 2 as video
             // 2.
             g.RecordAdsShowEnd(Placement(3), true, "");
             g.RecordAdsShowEnd(Placement(3), false, "");
             g.RecordAdsBtnClick(Placement(2));
         },
         {"RewardVideo1Finish", "RewardVideo1Finish", "RewardVideo2Click"}},
        {"placement 9 sends nothing",
         nullptr,
         [](GASDK& g) { g.RecordAdsShowEnd(Placement(9), true, ""); },
         {}},
        {"booster bought",
         nullptr,
         [](GASDK& g) { g.RecordConsumeGold(Reason(79), 90, 10, "Prop_4", 3); },
         {"LevelBuff_get", "LevelBuff_get_Prop_4=3"}},
        {"level start with the win streak",
         [](FakeEnvironment& e) { e.winStreak = 2; },
         [](GASDK& g) { g.RecordLevelStart(0, 12, 5, 0); },
         {"level_12_in", "soar_high2", "Start:level12"}},
        {"level won and lost",
         nullptr,
         [](GASDK& g) {
             // A win sends a design event and a progression, a loss just the progression.
             LevelEndReport r;
             r.endType = Reason(88);
             r.level_id = 3;
             r.star = 2;
             r.score = 900;
             g.RecordLevelEnd(r);
             // Only the end type changes, so the lost level still carries the star and score set
             // above, as the Fail text shows.
             r.endType = Reason(90);
             g.RecordLevelEnd(r);
         },
         {"level_3_victory", "Complete:level3:star2:900", "Fail:level3:star2:900"}},
        {"daily task rewards",
         nullptr,
         [](GASDK& g) {
             // Three reports give two events: the rewards yield task60suc once between them, and
             // the finished mission 7 yields task7suc.
             g.RecordMissionReward("每日任务", 2, "", 0);
             g.RecordMissionReward("每日任务", 4, "", 0);
             g.RecordMissionEnd("每日任务", 7, "t", 0);
         },
         {"task60suc", "task7suc"}},
        {"apple binding sends nothing",
         nullptr,
         [](GASDK& g) {
             // Of the two account kinds only facebook has an event, so the apple call must leave
             // no trace.
             g.RecordBindSocialAccount("apple");
             g.RecordBindSocialAccount("facebook");
         },
         {"FB_FirstLogin"}},
        {"purchase on release",
         [](FakeEnvironment& e) { e.titles["p1"] = "Gold Pack "; },
         [](GASDK& g) {
             // The id is the product's title followed directly by "start" or "finish"; the space
             // between them comes from the end of the title itself. Of the four purchases below
             // just the first sends: the others are a failure, a test order and a product without
             // a title.
             g.RecordPurchaseStart("p1", "", 1, 0.99);
             g.RecordPurchase("p1", "", 1, true, 0.99, 6, false);
             g.RecordPurchase("p1", "", 1, false, 0.99, 6, false);
             g.RecordPurchase("p1", "", 1, true, 0.99, 6, true);
             g.RecordPurchase("unknown", "", 1, true, 0.99, 6, false);
         },
         {"Gold Pack start", "Gold Pack finish"}},
        {"purchase off release",
         [](FakeEnvironment& e) {
             // The title is set here too, so the server type alone accounts for the missing event.
             e.titles["p1"] = "Gold Pack ";
             e.server = EServerType::awstest;
         },
         [](GASDK& g) { g.RecordPurchase("p1", "", 1, true, 0.99, 6, false); },
         {}},
    };
    for (const Case& c : cases) RunCase(c);
}

TEST(GASDKTest, EventsBeforeInitialisationAreLoggedNotSent) {
    LogCapture log;
    auto env = std::make_shared<FakeEnvironment>();
    GASDK ga;
    ga.Attach(env);
    // OnCreate was left out on purpose. The report still reaches the tracker, which writes the
    // event's id to the log and makes no call.
    ga.RecordSundry(Reason(148), {});
    EXPECT_TRUE(env->Vendors().gameAnalytics.calls().empty());
    EXPECT_TRUE(log.Contains("RecordGA -- IsInitialized=False eventId=GemSweeper_Join"));
}

}  // namespace gasdk_test
}  // namespace m3
