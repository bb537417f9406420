/*
 * Pins the exact JSON that SelfSDK sends for its reports, and the names it gives to reason and
 * placement numbers. Each table row runs its report against a new FakeEnvironment and compares the
 * bodies left once the common header is removed. The expected numbers come from the report that
 * Level builds, the arguments in the row and the environment's defaults; level_ver 3, for
 * instance, is its levelVersion. Changing one of those defaults means changing the table.
 */
#include "sdk/hub/SelfSDK.h"

#include "sdk/tests/SdkFixture.h"

#include <gtest/gtest.h>

namespace m3 {
namespace self_sdk_test {

using nlohmann::json;
using sdk_test::FakeEnvironment;

// Builds the same report whatever the end type, so differences between the level rows come from
// SelfSDK's choice of members. The steps, time and score differ from one another, which exposes
// members that were swapped.
LevelEndReport Level(std::int32_t endType) {
    LevelEndReport r;
    r.endType = Reason(endType);
    r.level_type = 0;
    r.level_id = 12;
    r.star = 2;
    r.use_time = 95;
    r.use_step = 18;
    r.score = 4200;
    r.remain_step = 4;
    r.used_helper_count = 1;
    r.reborn_time = 1;
    // Covers a target that was missed, one that was met and one that is not in use. The fourth is
    // not set here, and the rows expect 0 of 0 for it.
    r.target1_complete = 20, r.target1_total = 30;
    r.target2_complete = 5, r.target2_total = 5;
    r.target3_complete = 0, r.target3_total = 0;
    r.is_first_victory = true;
    r.create_time = 3600;
    return r;
}

// The report also receives the environment, so a row can change its state first. An empty list of
// bodies means that nothing may be sent.
struct Case {
    const char* name;
    std::function<void(SelfSDK&, FakeEnvironment&)> report;
    std::vector<json> bodies;
};

TEST(SelfSDKTest, EveryRecordKindHasItsGoldenBody) {
    const json targets = {{"target1_complete", 20}, {"target1_total", 30},   {"target2_complete", 5},
                          {"target2_total", 5},     {"target3_complete", 0}, {"target3_total", 0}};
    // Works on its own copy of the body and adds the six shared target members, which a lost and a
    // quit level have in common.
    auto withTargets = [&](json body) {
        body.update(targets);
        return body;
    };
    // Comparison is exact: a missing or additional member fails, while the order of members does
    // not matter. Victory carries star and score but no targets, defeat carries targets but no
    // steps, and quit has targets and steps. End type 87 sends nothing. In the booster row the
    // name and amount join into "Prop_4=3", while 90 and 310 become count and remain.
    const Case cases[] = {
        {"won",
         [](SelfSDK& s, FakeEnvironment&) { s.RecordLevelEnd(Level(88)); },
         {{{"id", "level_victory"},
           {"level_type", 0},
           {"level_ver", 3},
           {"level_id", 12},
           {"star", 2},
           {"use_time", 95},
           {"use_step", 18},
           {"score", 4200},
           {"remain_step", 4},
           {"used_helper_count", 1},
           {"level_ab", "a"},
           {"reborn_time", 1}}}},
        {"lost",
         [](SelfSDK& s, FakeEnvironment&) { s.RecordLevelEnd(Level(89)); },
         {withTargets({{"id", "level_defeat"},
                       {"level_type", 0},
                       {"level_ver", 3},
                       {"level_id", 12},
                       {"use_time", 95},
                       {"reborn_time", 1},
                       {"level_ab", "a"},
                       {"target4_complete", 0},
                       {"target4_total", 0}})}},
        {"left",
         [](SelfSDK& s, FakeEnvironment&) { s.RecordLevelEnd(Level(90)); },
         {withTargets({{"id", "level_quit"},
                       {"level_type", 0},
                       {"level_ver", 3},
                       {"level_id", 12},
                       {"use_time", 95},
                       {"use_step", 18},
                       {"remain_step", 4},
                       {"reborn_time", 1},
                       {"level_ab", "a"},
                       {"target4_complete", 0},
                       {"target4_total", 0}})}},
        {"another end kind", [](SelfSDK& s, FakeEnvironment&) { s.RecordLevelEnd(Level(87)); }, {}},
        {"continue of the pass",
         [](SelfSDK& s, FakeEnvironment&) { s.RecordLevelReborn(Reason(84), 1, 7, 2); },
         {{{"id", "level_reborn"},
           {"level_type", 1},
           {"level_ver", 3},
           {"level_id", 7},
           {"reborn_time", 2},
           {"reborn_mode", ""},
           {"level_ab", "a"}}}},
        {"booster bought",
         [](SelfSDK& s, FakeEnvironment&) { s.RecordConsumeGold(Reason(79), 90, 310, "Prop_4", 3); },
         {{{"id", "consume_gold"}, {"use_type", "Prop_4=3"}, {"count", 90}, {"remain", 310}}}},
        {"banner closed",
         [](SelfSDK& s, FakeEnvironment&) { s.RecordAdsShowEnd(Placement(22), true, ""); },
         {{{"id", "watch_video"}, {"video_pt", ""}, {"video_type", "unknown"}}}},
        {"level-won interstitial",
         [](SelfSDK& s, FakeEnvironment&) { s.RecordAdsShowEnd(Placement(16), true, ""); },
         {{{"id", "watch_video"}, {"video_pt", "battle_success"}, {"video_type", "in"}}}},
        {"gain gold and sign-in",
         [](SelfSDK& s, FakeEnvironment&) {
             // Two reports in one row also check that the records keep the order of the calls.
             s.RecordGainGold(Reason(5), 50, 150);
             s.RecordSignIn(4);
         },
         {{{"id", "gain_gold"}, {"from", "spin_award"}, {"count", 50}, {"remain", 150}},
          {{"id", "checkin"}, {"day", 4}}}},
        {"purchase off release",
         [](SelfSDK& s, FakeEnvironment& e) {
             // The server type decides the sandbox member: true here, false in the release row
             // that makes the same purchase.
             e.server = EServerType::debug;
             // This number returns as level_id. The release row leaves the user untouched and
             // expects 0.
             e.user.MaxPassLevelId = 33;
             e.inLevel = true;
             s.RecordPurchase("gold_1", "", 1, true, 0.99, 6, false);
             // With false in the fourth place the purchase sends no record, so one body is
             // expected from the two calls.
             s.RecordPurchase("gold_1", "", 1, false, 0.99, 6, false);
         },
         {{{"id", "purchase_success"},
           {"production_id", "gold_1"},
           {"sandbox", true},
           {"level_id", 33},
           {"in_level", true},
           {"level_ab", "a"}}}},
        {"purchase on release",
         [](SelfSDK& s, FakeEnvironment&) { s.RecordPurchase("gold_1", "", 1, true, 0.99, 6, false); },
         {{{"id", "purchase_success"},
           {"production_id", "gold_1"},
           {"sandbox", false},
           {"level_id", 0},
           {"in_level", false},
           {"level_ab", "a"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new environment per row keeps records and changed fields from reaching the next one.
        auto env = std::make_shared<FakeEnvironment>();
        SelfSDK self;
        // Has to precede the report, since the level version, the user and the sending of records
        // are all reached through the environment.
        self.Attach(env);
        c.report(self, *env);
        EXPECT_EQ(env->RecordBodies(), c.bodies);
        // All kinds share one ProtoId, so it is the body's id member that tells them apart.
        for (const auto& record : env->records) EXPECT_EQ(record->ProtoId(), "background_log");
    }
}

TEST(SelfSDKTest, ReasonAndPlacementNames) {
    EXPECT_EQ(SelfSDK::GetRecordStr(Reason(81), "", 0), "reborn_with_gold");
    // A reason without a name gives an empty text and no error. This is the empty reborn_mode in
    // the pass row above.
    EXPECT_EQ(SelfSDK::GetRecordStr(Reason(84), "", 0), "");
    EXPECT_EQ(SelfSDK::GetRecordStr(Reason(1), "", 0), "");
    // Placements follow the same rule: 10 has no name, while 7 below has one.
    EXPECT_EQ(SelfSDK::GetAdsPosStr(Placement(10)), "");
    EXPECT_EQ(SelfSDK::GetAdsPosStr(Placement(7)), "freegift_lift_ads");
}

}  // namespace self_sdk_test
}  // namespace m3
