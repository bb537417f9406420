/*
 * Checks how server event lists become typed advert and shop records and how those are written
 * back. The fixture builds list elements that are open around the current moment, and the tests
 * either install them into the wrapper, whose record members are then read, or pass them straight
 * through ActivityDataConverter. The last test works on a single treasure step and its award
 * boxes, without a list.
 */
#include "net/api/Activity_NoobLimit.h"
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ActivityTestKit.h"

#include <gtest/gtest.h>

namespace m3 {
namespace monetisation_records_test {

using test::kDay;

class MonetisationRecordsTest : public test::ActivityTest {
protected:
    // Builds an element whose time window runs from one day before now to one day after, so it is
    // open during the test. Members of extra are copied last and therefore replace those of the
    // same name.
    Json element(int id, Json extra = Json::object()) {
        Json e = test::eventElement(id, 1, now - kDay, now + kDay);
        for (auto it = extra.begin(); it != extra.end(); ++it) e[it.key()] = it.value();
        return e;
    }
};

TEST_F(MonetisationRecordsTest, AdvertRecordsAreHeldByIdALaterEntryReplacingAndAMissingIdKeeping) {
    // Id 36 fills WheelAds, 15 InterstitialAds and 7 BattleAddStarAds. Id 15 comes twice to show
    // that the later entry wins, and id 7 has no extra members, so its values are defaults.
    install(Json::array({element(36, {{"day_max_count", 3}}), element(15, {{"paid_free", 1.5}}),
                         element(15, {{"paid_free", 9.5}}), element(7, {})}));
    ASSERT_TRUE(wrapper->WheelAds);
    EXPECT_EQ(wrapper->WheelAds->day_max_count, 3);
    ASSERT_TRUE(wrapper->InterstitialAds);
    EXPECT_FLOAT_EQ(wrapper->InterstitialAds->paid_free, 9.5F);  // the second entry
    ASSERT_TRUE(wrapper->BattleAddStarAds);
    EXPECT_EQ(wrapper->BattleAddStarAds->gift_ad_count, 5);  // the key's default
    // Holds on to the record itself, so the comparison after the second install shows that the
    // very same object was kept, not an equal one built anew.
    const auto wheel = wrapper->WheelAds;
    // A later list without the wheel keeps it; a wrong-typed star record is held as none.
    install(Json::array({element(7, {{"gift_ad_count", "five"}}), element(5, {{"gold_enough_free", true}})}));
    EXPECT_EQ(wrapper->WheelAds, wheel);
    // An id that is present but cannot be read clears the earlier record, while an id that is
    // absent leaves it alone.
    EXPECT_FALSE(wrapper->BattleAddStarAds);
    ASSERT_TRUE(wrapper->RebornAds);
    EXPECT_TRUE(wrapper->RebornAds->gold_enough_free);
    EXPECT_TRUE(wrapper->RebornAds->data_split_by_level.empty());
}

TEST_F(MonetisationRecordsTest, EveryRecordReadsItsFieldsAndWritesThemBack) {
    // Five ids that map to five different record types, each with nested members that its own
    // reader has to understand.
    const Json list = Json::array(
        {element(12, {{"reward", "Gold=5:1,Prop_1=1:3"},
                      {"config", {{{"step", 4}, {"probability", 0.25}}}},
                      {"data_split_by_level",
                       {{{"min_level", 3},
                         {"max_level", 9},
                         {"reward_list", {"Gold=1"}},
                         {"trigger_level_win", true}}}}}),
         element(49, {{"config",
                       {{"duration_time", 3600},
                        {"levels",
                         {{"30", {{"name", "pack_c"}, {"price", 4.99}}},
                          {"10", {{"name", "pack_a"}, {"old_price", "$9.99"}}},
                          {"x", {{"name", "pack_b"}, {"discount", 35}}}}}}}}),
         element(43, {{"config", {{"shop_list", {{"default", {"a", "b"}}}}, {"coin", {"a"}}}}}),
         element(48, {{"paid_free", 2}, {"config", {{{"iap_name", "e1"}, {"award2", "Gold=3"}}}}}),
         element(14, {{"config", {{"name", "n1"}}}, {"purchase_left_time", 99}})});
    const ActivityInfoList read = ActivityDataConverter::ReadList(list);
    ASSERT_EQ(read.size(), 5U);
    // On failure the message names the event and the reason given by Invalid.
    for (const auto& info : read) EXPECT_TRUE(info->IsValid()) << info->event_id << ": " << info->Invalid();
    // ReadList returns base pointers in the list's order. The cast gives null if the id was mapped
    // to another type, so the assertion has to come before the first use.
    const auto* gift = dynamic_cast<const Activity_BattleInGiftAds*>(read[0].get());
    ASSERT_NE(gift, nullptr);
    ASSERT_EQ(gift->config.size(), 1U);
    EXPECT_EQ(gift->config[0].step, 4);
    ASSERT_EQ(gift->data_split_by_level.size(), 1U);
    EXPECT_EQ(gift->data_split_by_level[0].max_level, 9);
    EXPECT_TRUE(gift->data_split_by_level[0].trigger_level_win);
    const auto* daily = dynamic_cast<const Activity_DailyLimitPack*>(read[1].get());
    ASSERT_NE(daily, nullptr);
    std::vector<std::string> keys;
    // Joins key and name, so one comparison checks the order as well as the pairing. A container
    // sorted by key would put "10" before "30" and fail.
    for (const auto& [key, item] : daily->config.levels) keys.push_back(key + "=" + item.name);
    EXPECT_EQ(keys, (std::vector<std::string>{"30=pack_c", "10=pack_a", "x=pack_b"}));  // the server's order
    EXPECT_NE(dynamic_cast<const Activity_ShopSorting*>(read[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<const Activity_EndlessAds*>(read[3].get()), nullptr);
    const auto* noob = dynamic_cast<const Activity_NoobLimit*>(read[4].get());
    ASSERT_NE(noob, nullptr);
    EXPECT_EQ(noob->purchase_left_time, 99);
    // The stored copy reads back the same.
    const Json written = ActivityDataConverter::WriteList(read);
    // Compares the written form with its own second pass, not with the input, because a record may
    // also write members that the input left out.
    EXPECT_EQ(ActivityDataConverter::WriteList(ActivityDataConverter::ReadList(written)), written);
    EXPECT_EQ(written[1]["config"]["levels"].begin().key(), "30");
}

TEST_F(MonetisationRecordsTest, AStepsAwardBoxesAreItsFilledAwardsBuiltOnce) {
    struct Case {
        const char* name;
        // The five texts end with the award type and then the three awards; the type belongs to
        // the first award only.
        EndlessTreasureData step;
        std::vector<std::pair<std::string, std::string>> boxes;  // type, award
    };
    // Empty awards are skipped and the order is kept. An award in second or third place gets a box
    // with an empty type, even when the step names one, as "only award2" shows with "gold".
    const Case cases[] = {
        {"only award2", {"p", "gold", "", "Gold=2", ""}, {{"", "Gold=2"}}},
        {"all three",
         {"p", "gold", "Gold=1", "Prop_1=1", "Prop_2=1"},
         {{"gold", "Gold=1"}, {"", "Prop_1=1"}, {"", "Prop_2=1"}}},
        {"first without a type", {"p", "", "Gold=1", "", "Prop_2=1"}, {{"", "Gold=1"}, {"", "Prop_2=1"}}},
        {"none", {"p", "gold", "", "", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy is needed because ClientAward stores the list it builds in the step, and the
        // table's cases are const.
        EndlessTreasureData step = c.step;
        std::vector<std::pair<std::string, std::string>> boxes;
        for (const AwardBoxBaseData& box : step.ClientAward()) boxes.emplace_back(box.award_type, box.award);
        EXPECT_EQ(boxes, c.boxes);
        // Built once: later changes to the texts do not rebuild a filled list.
        step.award1 = "Gold=999";
        // An empty list does not count as built. In the case "none" the new award1 is therefore
        // picked up and gives 1 box, while "all three" stays at 3.
        EXPECT_EQ(step.ClientAward().size(), c.boxes.empty() ? 1U : c.boxes.size());
    }
}

}  // namespace monetisation_records_test
}  // namespace m3
