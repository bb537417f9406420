/*
 * Checks how the awards of the levels below a given level become one strip: equal items are
 * merged, boxes stand as entries of their own, and everything is put in rank order.
 * `PushStripEntries` takes the award parser and the item lookup as arguments, so the small `parse`
 * and `kindOf` here stand in for the game's tables. `step` builds the input and `awards` turns the
 * result into short labels to compare.
 */
#include "pages/events/battle_pass/BattlePassPushStrip.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace m3::events::battlepass {
namespace battle_pass_push_strip_test {

// Items named by their kind: "t<type>s<sub>", e.g. "t9s1"; "ghost" is not in the table.
std::optional<ItemKind> kindOf(const std::string& id) {
    if (id == "ghost") return std::nullopt;
    // For "t9s1" the 's' is at 2, so the type is the one character after the 't', 9, and the rest
    // gives the sub type, 1.
    const std::size_t s = id.find('s');
    return ItemKind{std::stoi(id.substr(1, s - 1)), std::stoi(id.substr(s + 1))};
}

std::vector<m3::Award> parse(const std::string& text) {
    std::vector<m3::Award> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t plus = text.find('+', at);
        const std::string item = text.substr(at, plus == std::string::npos ? std::string::npos : plus - at);
        const std::size_t eq = item.find('=');
        out.emplace_back(item.substr(0, eq), std::stof(item.substr(eq + 1)));
        // The last item has no '+' after it. Without this stop, `npos + 1` would wrap to 0 and the
        // loop would start over forever.
        if (plus == std::string::npos) break;
        at = plus + 1;
    }
    return out;
}

ActivityBattlePassAwardConfigData step(std::string award, std::string box = "") {
    ActivityBattlePassAwardConfigData d;
    d.award = std::move(award);
    d.award_type = std::move(box);
    return d;
}

std::vector<std::string> awards(const std::vector<ActivityBattlePassAwardConfigData>& strip) {
    std::vector<std::string> out;
    // A box is labelled by its box type, so its inner award never appears in a comparison.
    for (const auto& e : strip) out.push_back(e.award_type.empty() ? e.award : "box:" + e.award_type);
    return out;
}

TEST(BattlePassPushStripTest, TheSameItemTwiceBelowTheLevelMergesIntoOneEntry) {
    const std::vector<ActivityBattlePassAwardConfigData> track = {step("t5s0=10"), step("t5s0=20"),
                                                                  step("t5s0=99")};
    // Level 2 takes the steps at index 0 and 1, so 10 + 20 = 30 and the 99 stays out.
    EXPECT_EQ(awards(PushStripEntries(track, 2, parse, kindOf)), std::vector<std::string>{"t5s0=30"});
    EXPECT_TRUE(PushStripEntries(track, 0, parse, kindOf).empty());  // a count inside level 0
    EXPECT_TRUE(PushStripEntries(track, -3, parse, kindOf).empty());
    EXPECT_EQ(PushStripEntries(track, 1000, parse, kindOf).size(), 1u);  // past the track
}

TEST(BattlePassPushStripTest, TypesRankEightDownToThreeThenNineThenOneAndTwoWithBoxesBeforeTheLast) {
    const std::vector<ActivityBattlePassAwardConfigData> track = {
        step("t1s0=1+t9s1=1"),  step("t3s0=1", "commonGifttype1_03"),
        step("t2s1=1+t8s0=1"),  step("t5s0=1+t2s0=1"),
        step("ghost=1+t1s2=1"),
    };
    // Types 1 and 2 share the last group, where the higher sub type goes first and then the higher
    // type: t1s2, t2s1, t2s0, t1s0. The unknown "ghost" is dropped, and the boxed step shows its
    // box instead of t3s0.
    EXPECT_EQ(awards(PushStripEntries(track, 5, parse, kindOf)),
              (std::vector<std::string>{"t8s0=1", "t5s0=1", "t9s1=1", "box:commonGifttype1_03", "t1s2=1",
                                        "t2s1=1", "t2s0=1", "t1s0=1"}));
}

TEST(BattlePassPushStripTest, ATypeAboveNineRanksAmongThreeToEightByTypeInEveryInputOrder) {
    // Every order of the same items gives one strip: the rank is a strict order.
    std::vector<std::string> items = {"t10s0", "t9s1", "t4s0", "t12s0", "t1s0", "t8s0"};
    // `next_permutation` ends at the last sorted order, so only a sorted start visits all 6! = 720
    // orders.
    std::sort(items.begin(), items.end());
    const std::vector<std::string> expected = {"t12s0=1", "t10s0=1", "t8s0=1", "t4s0=1", "t9s1=1", "t1s0=1"};
    int orders = 0;
    do {
        std::vector<ActivityBattlePassAwardConfigData> track;
        for (const std::string& id : items) track.push_back(step(id + "=1"));
        ASSERT_EQ(awards(PushStripEntries(track, 6, parse, kindOf)), expected);
        ++orders;
    } while (std::next_permutation(items.begin(), items.end()));
    EXPECT_EQ(orders, 720);
}

}  // namespace battle_pass_push_strip_test
}  // namespace m3::events::battlepass
