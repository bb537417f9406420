/*
 * Checks how ActivityDataConverter turns event-list JSON into records and back: which class an
 * event id yields, which records count as invalid, what a write keeps, what a list read drops and
 * how a clone behaves. The two helpers build a battle-pass config that passes the validity check
 * when given freeSteps(), 5 and 30, and the failing cases are made by departing from it. Elements
 * are built in memory, so the tests need no server and share no state.
 */
#include "net/api/ActivityDataConverter.h"

#include "net/api/Activity_BattlePass.h"
#include "net/api/Activity_ChristmasGift.h"
#include "net/api/Activity_CollectionA.h"
#include "net/api/Activity_CollectionB.h"
#include "net/api/Activity_ContinueVictory.h"
#include "net/api/Activity_NewVersion.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace m3 {
namespace activity_data_converter_test {

// Gives the paid track one step for each free step, so the two tracks have equal length whatever
// is passed in; an empty free track therefore makes an empty paid one too. max_gold stays at 100,
// and a case that needs another value spells out its config by hand.
Json passConfig(Json free, int costKey, int getGold) {
    Json paid = Json::array();
    for (std::size_t i = 0; i < free.size(); ++i) paid.push_back({{"level", i}, {"award", "Prop_1=1"}});
    return {{"battlepass_award_free", free},
            {"battlepass_award_battlepass", paid},
            {"final_award", {{"max_gold", 100}, {"cost_key", costKey}, {"get_gold", getGold}}}};
}

// Two steps with counts 0 and 10, the valid track that the other cases start from.
Json freeSteps() {
    return Json::array({{{"level", 0}, {"count", 0}, {"award", "Gold=1"}},
                        {{"level", 1}, {"count", 10}, {"award", "Gold=2"}}});
}

TEST(ActivityDataConverterTest, TheEventIdChoosesTheRecordClassAsANumberOrAsText) {
    struct Case {
        Json id;
        // A reference, since type_info objects cannot be copied; those that typeid yields live
        // until the program ends.
        const std::type_info& type;
        // The event_id the record must hold after the read, which also decides below which config
        // the element gets.
        std::int32_t readAs;
    };
    // 18, 30 and 11 are well-formed ids that yield the base class and still keep their number,
    // unlike the unreadable ones, which become 0. 4294967324 is 2^32 + 28, so a read that merely
    // cut it to 32 bits would give 28 and wrongly choose the battle pass. Likewise true must not
    // become 1, the id of Activity_ContinueVictory.
    const Case cases[] = {
        {28, typeid(Activity_BattlePass), 28},
        {"28", typeid(Activity_BattlePass), 28},
        {1, typeid(Activity_ContinueVictory), 1},
        {"38", typeid(Activity_CollectionA), 38},
        {39, typeid(Activity_CollectionB), 39},
        {29, typeid(Activity_Collection), 29},
        {32, typeid(Activity_ChristmasGift), 32},
        {44, typeid(Activity_NewVersion), 44},
        {18, typeid(ActivityInfo), 18},
        {30, typeid(ActivityInfo), 30},
        {11, typeid(ActivityInfo), 11},
        // Text that does not parse, and numbers that are not whole or not 32-bit, read as 0.
        {"28a", typeid(ActivityInfo), 0},
        {" 28", typeid(ActivityInfo), 0},
        {28.0, typeid(ActivityInfo), 0},
        {true, typeid(ActivityInfo), 0},
        {4294967324LL, typeid(ActivityInfo), 0},
        {nullptr, typeid(ActivityInfo), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.dump());
        Json element = {{"event_id", c.id}, {"cycling", 3}};
        // The configs are there for the IsValid check at the end of the loop. Testing readAs and
        // not the id gives the text "28" its config as well as the number 28.
        if (c.readAs == 28) element["battlepass_config"] = passConfig(freeSteps(), 5, 30);
        if (c.readAs == 38 || c.readAs == 39 || c.readAs == 29)
            element["collection_config"] = {{"collection_targets", {{{"collection_count", 5}}}}};
        const auto record = ActivityDataConverter::Read(element);
        ASSERT_TRUE(record);
        const ActivityInfo& info = *record;
        // typeid on a reference to a polymorphic object names its dynamic class, so a record of a
        // derived class cannot pass for a plain ActivityInfo, nor the reverse.
        EXPECT_EQ(typeid(info), c.type);
        EXPECT_EQ(record->event_id, c.readAs);
        // cycling is set on every element, which shows the shared member is read whichever class
        // was chosen.
        EXPECT_EQ(record->cycling, 3);
        EXPECT_TRUE(record->IsValid()) << record->Invalid();
    }
}

TEST(ActivityDataConverterTest, RecordsThatBreakTheirRulesAreInvalidAndKeptAsTheyCame) {
    struct Case {
        const char* name;
        Json element;
    };
    // In "keys past 32 bits" each count fits alone, but 2000000000 + 2000000000 = 4000000000
    // exceeds the 32-bit maximum of 2147483647. "a million gold steps" has max_gold 1000000 at
    // get_gold 1, so 1000000 / 1 steps. The mistyped cases give text where a list (buff) or a
    // number (cycling) belongs.
    const Case cases[] = {
        {"get_gold 0", {{"event_id", 28}, {"battlepass_config", passConfig(freeSteps(), 5, 0)}}},
        {"cost_key 0", {{"event_id", 28}, {"battlepass_config", passConfig(freeSteps(), 0, 30)}}},
        {"empty free track", {{"event_id", 28}, {"battlepass_config", passConfig(Json::array(), 5, 30)}}},
        {"no paid steps",
         {{"event_id", 28},
          {"battlepass_config",
           {{"battlepass_award_free", freeSteps()}, {"final_award", {{"cost_key", 5}, {"get_gold", 30}}}}}}},
        {"negative step",
         {{"event_id", 28}, {"battlepass_config", passConfig(Json::array({{{"count", -1}}}), 5, 30)}}},
        {"keys past 32 bits",
         {{"event_id", 28},
          {"battlepass_config",
           passConfig(Json::array({{{"count", 2000000000}}, {{"count", 2000000000}}}), 5, 30)}}},
        {"a million gold steps",
         {{"event_id", 28},
          {"battlepass_config",
           {{"battlepass_award_free", freeSteps()},
            {"battlepass_award_battlepass", freeSteps()},
            {"final_award", {{"max_gold", 1000000}, {"cost_key", 1}, {"get_gold", 1}}}}}}},
        {"no targets", {{"event_id", 38}, {"collection_config", {{"collection_targets", Json::array()}}}}},
        {"no config", {{"event_id", "39"}}},
        {"negative target",
         {{"event_id", 38}, {"collection_config", {{"collection_targets", {{{"collection_count", -2}}}}}}}},
        {"mistyped member", {{"event_id", 1}, {"buff", "Prop_1=1"}}},
        {"mistyped base member", {{"event_id", 44}, {"cycling", "two"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json element = c.element;
        // A member outside the rules under test, added to show that an invalid record does not
        // lose what it cannot interpret.
        element["server_only"] = {{"room", {1, 2, 3}}};
        const auto record = ActivityDataConverter::Read(element);
        // Breaking a rule still yields a record, not null; the failure shows in IsValid and in the
        // reason text.
        ASSERT_TRUE(record);
        EXPECT_FALSE(record->IsValid());
        EXPECT_FALSE(record->Invalid().empty());
        // The stored copy keeps the element exactly.
        EXPECT_EQ(record->ToJson(), element);
    }
}

TEST(ActivityDataConverterTest, AListRoundTripsWithMembersNoClassKnows) {
    const Json list = Json::array({
        {{"event_id", "28"},
         {"cycling", 2},
         {"end_ts", 1700000000},
         {"battlepass_config", passConfig(freeSteps(), 5, 30)},
         {"room", {{"members", {{{"id", "a"}}, {{"id", "b"}}}}}}},
        {{"event_id", 26}, {"room_id", "r1"}, {"cycling", 4}},
        {{"event_id", 1}, {"buff", {"Prop_1=1"}}},
    });
    // Starts at 9 so that the 0 expected below proves ReadList sets the counter even when nothing
    // is dropped.
    std::size_t dropped = 9;
    const ActivityInfoList read = ActivityDataConverter::ReadList(list, &dropped);
    EXPECT_EQ(dropped, 0U);
    // ASSERT ends the test on a wrong size, before the indexing below relies on three records.
    ASSERT_EQ(read.size(), 3U);
    const Json written = ActivityDataConverter::WriteList(read);
    // event_id is written as a number; every other member as it came, the class's fields added.
    EXPECT_EQ(written[0]["event_id"], 28);
    EXPECT_EQ(written[0]["room"], list[0]["room"]);
    // Id 26 with a room_id: the member must survive the trip.
    EXPECT_EQ(written[1]["room_id"], "r1");
    EXPECT_EQ(written[0]["battlepass_config"]["battlepass_award_free"][1]["count"], 10);
    // The element had no limit_level, so this is a class field written with its default.
    EXPECT_EQ(written[2]["limit_level"], 0);
    // Read again, it writes the same text.
    EXPECT_EQ(ActivityDataConverter::WriteList(ActivityDataConverter::ReadList(written)), written);
}

TEST(ActivityDataConverterTest, ElementsThatAreNotObjectsAreDroppedAndCounted) {
    std::size_t dropped = 0;
    // 1, "x" and null are dropped, which makes three; the one object is kept.
    const auto list =
        ActivityDataConverter::ReadList(Json::array({1, "x", nullptr, {{"event_id", 11}}}), &dropped);
    EXPECT_EQ(list.size(), 1U);
    EXPECT_EQ(dropped, 3U);
    // A value that is no list at all reads as empty and counts as one drop. The counter still
    // holds 3 from the read before, so the 1 expected next shows that it is overwritten, not added
    // to.
    EXPECT_TRUE(ActivityDataConverter::ReadList(Json::object(), &dropped).empty());
    EXPECT_EQ(dropped, 1U);

    Json many = Json::array();
    // Five elements over the limit: the read stops at kMaxListElements and the surplus is counted
    // as dropped, although each element is valid by itself.
    for (std::size_t i = 0; i < ActivityDataConverter::kMaxListElements + 5; ++i)
        many.push_back({{"event_id", 11}});
    EXPECT_EQ(ActivityDataConverter::ReadList(many, &dropped).size(),
              ActivityDataConverter::kMaxListElements);
    EXPECT_EQ(dropped, 5U);
}

TEST(ActivityDataConverterTest, ACloneIsAnIndependentCopyOfTheSameClass) {
    ActivityInfoList list = ActivityDataConverter::ReadList(
        Json::array({{{"event_id", 28}, {"battlepass_config", passConfig(freeSteps(), 5, 30)}}}));
    const ActivityInfoList copy = ActivityDataConverter::CloneList(list);
    ASSERT_EQ(copy.size(), 1U);
    // Changes the original after cloning. Had the clone copied just the shared pointers, the copy
    // would show 1 here too.
    std::dynamic_pointer_cast<Activity_BattlePass>(list[0])->final_award = 1;
    const auto copied = std::dynamic_pointer_cast<Activity_BattlePass>(copy[0]);
    // The cast gives null if the clone was cut down to the base class, so this checks the class
    // and guards the two reads below.
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->final_award, 0);
    // Both free steps are present, so the nested config was cloned along with the plain fields.
    EXPECT_EQ(copied->battlepass_config.battlepass_award_free.size(), 2U);
}

}  // namespace activity_data_converter_test
}  // namespace m3
