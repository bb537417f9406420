/*
 * Checks the reward strings of CommonHelper, where items are joined by a plus sign and each is an
 * id, an equals sign and a count. Tests read such texts into awards, write awards back, merge
 * equal ids and pair awards with rows of an item table. Reading and pairing skip an entry they
 * cannot use, log one error for it and go on with the next. The award type is a template argument,
 * so a small local type stands in for a real one.
 */
#include "core/tests/LogCapture.h"
#include "core/util/CommonHelper.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace m3 {
namespace common_helper_reward_test {

// The reader is asked to build this type, so it offers a constructor from an id and a count, along
// with the public Id and Count that the other helpers work on.
struct TestAward {
    TestAward(std::string id, float count) : Id(std::move(id)), Count(count) {}
    std::string Id;
    float Count = 0.0f;
    // Compares the count exactly, without a tolerance. The write and read-back test therefore
    // demands the very same float.
    bool operator==(const TestAward&) const = default;
    friend void PrintTo(const TestAward& a, std::ostream* os) { *os << a.Id << "=" << a.Count; }
};

// Knows ids only. The lookup compares them as they are, so case and surrounding spaces matter.
class SetCatalog : public ItemCatalog {
public:
    explicit SetCatalog(std::set<std::string, std::less<>> ids) : ids_(std::move(ids)) {}
    std::optional<ItemRowView> FindItem(std::string_view id) const override {
        const auto it = ids_.find(id);
        if (it == ids_.end()) return std::nullopt;
        return ItemRowView{*it, {}, 0, 0};
    }

private:
    std::set<std::string, std::less<>> ids_;
};

class RewardStringTest : public ::testing::Test {
protected:
    std::vector<TestAward> parse(std::string_view text) {
        return CommonHelper::ConvertAwards<TestAward>(text, items);
    }
    test::LogCapture log;
    SetCatalog items{{"Gold", "Prop_2", "InfiniteEnergy", "Prop_1"}};
};

TEST_F(RewardStringTest, ParsesItemsInOrderAndSkipsEachMalformedOneWithItsMessage) {
    struct Case {
        const char* text;
        std::vector<TestAward> awards;
        const char* error;  // a part of the one error line expected, or null for none
    };
    // The text is split at plus signs first, and empty pieces are dropped without a message. That
    // is why a count of nothing in Gold=+Prop_2=1 is an error for Gold while Prop_2 still arrives.
    // Spaces around the count are accepted, but a space before the id makes it unknown. A comma in
    // a count only groups digits, so 1,000 is 1000. Zero and negative counts pass, while 1e40 is
    // refused because it exceeds a float's range.
    const Case cases[] = {
        {"", {}, nullptr},
        {"Gold=100", {{"Gold", 100}}, nullptr},
        {"Gold=100+Prop_2=1", {{"Gold", 100}, {"Prop_2", 1}}, nullptr},
        {"Gold=1++Prop_2=2", {{"Gold", 1}, {"Prop_2", 2}}, nullptr},
        {"Gold=1+Prop_2=2+", {{"Gold", 1}, {"Prop_2", 2}}, nullptr},
        {"+Gold=1", {{"Gold", 1}}, nullptr},
        {"Gold=1+Gold=2", {{"Gold", 1}, {"Gold", 2}}, nullptr},
        {"InfiniteEnergy=0.5", {{"InfiniteEnergy", 0.5f}}, nullptr},
        {"Gold=1,000", {{"Gold", 1000}}, nullptr},
        {"Gold= 7 ", {{"Gold", 7}}, nullptr},
        {"Gold=0+Prop_2=-1", {{"Gold", 0}, {"Prop_2", -1}}, nullptr},
        {"Gold=1=2+Prop_2=1", {{"Prop_2", 1}}, "转换奖品失败,奖励串错误,item = Gold=1=2"},
        {"Gold+Prop_2=1", {{"Prop_2", 1}}, "转换奖品失败,奖励串错误,item = Gold"},
        {" Gold=1+Prop_2=1", {{"Prop_2", 1}}, "转换奖品失败,无对应道具,item =  Gold=1"},
        {"gold=1+Prop_2=1", {{"Prop_2", 1}}, "转换奖品失败,无对应道具,item = gold=1"},
        {"Gold=abc+Prop_2=1", {{"Prop_2", 1}}, "转换奖品失败,数量不是float,count = abc,awardStr = Gold=abc"},
        {"Gold=+Prop_2=1", {{"Prop_2", 1}}, "转换奖品失败,数量不是float,count = ,awardStr = Gold="},
        {"Gold=NaN+Prop_2=1", {{"Prop_2", 1}}, "数量不是float"},
        {"Gold=1e40+Prop_2=1", {{"Prop_2", 1}}, "数量不是float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case must bring its own error, so messages from earlier texts are dropped first.
        log.clear();
        EXPECT_EQ(parse(c.text), c.awards);
        const auto errors = log.texts(LogSeverity::Error);
        if (c.error == nullptr) {
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            // Stops the test here if the number is wrong, since the next line reads the first
            // entry.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        }
    }
}

TEST_F(RewardStringTest, WrittenListsReadBackTheSameAwards) {
    // Includes a repeated id, a fraction, a negative count and very large and very small counts.
    // Writing must not merge the two Gold entries.
    const std::vector<std::vector<TestAward>> lists = {
        {},
        {{"Gold", 100}},
        {{"Gold", 100}, {"InfiniteEnergy", 0.5f}, {"Prop_2", 3}, {"Gold", 100}},
        {{"InfiniteEnergy", 1.25f}, {"Prop_1", -2}, {"Gold", 1e20f}, {"Prop_2", 1e-7f}},
    };
    for (const auto& list : lists) {
        const std::string text = CommonHelper::ConvertAwardStr(list);
        SCOPED_TRACE(text);
        EXPECT_EQ(parse(text), list);
    }
    EXPECT_EQ(CommonHelper::ConvertAwardStr(lists[1]), "Gold=100");
    EXPECT_EQ(CommonHelper::ConvertAwardStr(lists[2]), "Gold=100+InfiniteEnergy=0.5+Prop_2=3+Gold=100");
    // The large count is written as 1e20, without a plus in the exponent. With one, the reader
    // would split the text there and get 1e as the count.
    EXPECT_EQ(CommonHelper::ConvertAwardStr(lists[3]),
              "InfiniteEnergy=1.25+Prop_1=-2+Gold=1e20+Prop_2=1e-07");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(RewardStringTest, TheWriterTakesIdsTheReaderRefuses) {
    // The writer gets no item catalog and so cannot check ids. A list with an unknown id gives a
    // text that the reader would skip.
    const std::vector<TestAward> list = {{"Unknown", 1}};
    EXPECT_EQ(CommonHelper::ConvertAwardStr(list), "Unknown=1");
}

TEST_F(RewardStringTest, MergingSumsByIdInFirstSeenOrderAndLeavesTheInputAsItWas) {
    // By id: Gold 10 + 5 = 15, Prop_2 1 + 2 = 3, InfiniteEnergy 0.5 + 0.5 = 1. The result keeps
    // the order in which each id first appeared.
    const std::vector<TestAward> input =
        parse("Gold=10+Prop_2=1+Gold=5+InfiniteEnergy=0.5+Prop_2=2+InfiniteEnergy=0.5");
    // A copy to compare with afterwards, since summing into the input's own entries would change
    // them.
    const std::vector<TestAward> before = input;
    const std::vector<TestAward> merged = CommonHelper::MergeAwards(input);
    EXPECT_EQ(merged, (std::vector<TestAward>{{"Gold", 15}, {"Prop_2", 3}, {"InfiniteEnergy", 1}}));
    EXPECT_EQ(input, before);
    // Merging (or showing) the same list again gives the same sums, not doubled ones.
    EXPECT_EQ(CommonHelper::MergeAwards(input), merged);
    // With each id present once there is nothing left to add, so merging again changes nothing.
    EXPECT_EQ(CommonHelper::MergeAwards(merged), merged);
}

TEST_F(RewardStringTest, IdsCompareCaseSensitivelyWhenMerging) {
    // The two Gold entries give 1 + 3 = 4, and gold keeps its own 2.
    const std::vector<TestAward> input = {{"Gold", 1}, {"gold", 2}, {"Gold", 3}};
    EXPECT_EQ(CommonHelper::MergeAwards(input), (std::vector<TestAward>{{"Gold", 4}, {"gold", 2}}));
}

// An item table as the config tables' lookups answer it: the row of an id, or null.
struct ItemRow {
    std::string Id;
    std::int32_t Order = 0;
    bool operator==(const ItemRow&) const = default;
};
class RowTable {
public:
    std::map<std::string, ItemRow> rows;
    // The pointer leads into the map and is valid only while the row stays there.
    const ItemRow* Find(const std::string& id) const {
        const auto it = rows.find(id);
        return it == rows.end() ? nullptr : &it->second;
    }
};

TEST_F(RewardStringTest, PairingWithTableRowsKeepsKnownAwardsInOrderAndReportsTheOthers) {
    RowTable table;
    table.rows = {{"Gold", {"Gold", 1}}, {"Prop_2", {"Prop_2", 5}}};
    // Contains one id twice and two that the table lacks. Pairing does not merge, so Prop_2 comes
    // out twice, with counts 3 and 1.
    const std::vector<TestAward> awards = {
        {"Prop_2", 3}, {"Missing", 1}, {"Gold", 10}, {"Prop_2", 1}, {"gold", 2}};
    const auto configs = CommonHelper::AwardToAwardConfig(awards, table);
    // The loop below reads the expected array by the same index, so a wrong size must end the test
    // here.
    ASSERT_EQ(configs.size(), 3u);
    const std::pair<TestAward, ItemRow> expected[] = {
        {{"Prop_2", 3}, {"Prop_2", 5}}, {{"Gold", 10}, {"Gold", 1}}, {{"Prop_2", 1}, {"Prop_2", 5}}};
    for (std::size_t i = 0; i < configs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(configs[i].Award, expected[i].first);
        EXPECT_EQ(configs[i].Config, expected[i].second);
    }
    EXPECT_EQ(log.texts(LogSeverity::Error),
              (std::vector<std::string>{"加载奖励失败,道具不存在,award.Id = Missing",
                                        "加载奖励失败,道具不存在,award.Id = gold"}));
    // The rows are copies: the pairs outlive a change of the table.
    table.rows.clear();
    // The table is empty by now, so this order can only come from a row held by the pair itself.
    EXPECT_EQ(configs[0].Config.Order, 5);
}

}  // namespace common_helper_reward_test
}  // namespace m3
