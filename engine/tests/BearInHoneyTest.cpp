// Honey and bears in honey on a live board: a bear is collected as soon as the honey above it
// breaks, the honey left in the zone is cleared when the level is won, and the bears a level asks
// for go under random free honey before the board is laid, as many as fit.
#include "engine/elements/BearInHoneyControl.h"
#include "engine/items/ItemBearInHoney.h"
#include "engine/items/ItemHoney.h"
#include "engine/tests/ElementLevelFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {
namespace bear_in_honey_test {

using MTy = MatchTypeEnum;
using O = OrderTypeEnum;
using M = MissionTypeEnum;

class BearInHoneyTest : public ElementLevelFixture {
protected:
    BearInHoneyTest() {
        context_.setWarningSink([this](std::string_view text) { warnings_.emplace_back(text); });
    }

    ItemHoney* honey(std::int32_t c, std::int32_t r) { return itemAt<ItemHoney>(c, r, O::OrderType_Top); }
    ItemBearInHoney* bear(std::int32_t c, std::int32_t r) { return itemAt<ItemBearInHoney>(c, r); }
    // The bears reported collected, in order.
    std::vector<const BlockBase*> collected() {
        std::vector<const BlockBase*> bears;
        for (const PostedMessage& m : posted(MT::Msg_ItemMatch)) {
            if (m.kinds[0] == MyElement::Ele_BearInHoney) {
                EXPECT_EQ(m.matchType, MTy::MatchType_None);
                bears.push_back(m.objects[0]);
            }
        }
        return bears;
    }

    std::vector<std::string> warnings_;
};

// Bears at (1, 1) under two-level honey and at (3, 1) under one-level honey, and one at (4, 2)
// with no honey; honey over the piece at (2, 2).
ElementLevel honeyBears(const std::string& mission) {
    ElementLevel level;
    level.rows = {
        "ACDA.",
        "C.A.D",
        "DCBAb",
    };
    level.elements[{1, 1}] = {41, 1, 40, 2};
    level.elements[{3, 1}] = {41, 1, 40, 1};
    level.elements[{4, 2}] = {41, 1};
    level.elements[{2, 2}] = {40, 1};
    level.mission = mission;
    return level;
}

TEST_F(BearInHoneyTest, ABearIsCollectedInTheFirstFrameItsHoneyIsBrokenWhileThatHoneyStillStands) {
    start(honeyBears("[28, 3]"));
    ItemBearInHoney* stuck = bear(1, 1);
    ItemHoney* cover = honey(1, 1);
    const std::int32_t score = pool().CurrentScore;

    hit(*cover);  // two levels: the first hit leaves it whole
    playTurn();
    EXPECT_EQ(cover->ItemLevel(), 1);
    EXPECT_TRUE(collected().empty());
    EXPECT_EQ(pool().CurrentScore, score);

    hit(*cover);
    ASSERT_EQ(cover->ItemLevel(), 0);
    director().setMatchState(GS::GameState_Matching);
    director().matchGameLoop(kFrame);
    EXPECT_EQ(collected(), std::vector<const BlockBase*>{stuck});
    EXPECT_EQ(honey(1, 1), cover);  // broken, still matching on the board
    EXPECT_EQ(progress(M::Mission_BearInHoney), 1);
    EXPECT_EQ(pool().CurrentScore - score, context_.config().Cof_Score_BearInHoney);
    EXPECT_EQ(registered(MyElement::Ele_BearInHoney), 2);

    ASSERT_GT(tickUntil(GS::GameState_WaitSwap), 0);
    EXPECT_EQ(bear(1, 1), nullptr);
    EXPECT_EQ(honey(1, 1), nullptr);
    EXPECT_EQ(collected().size(), 1u);  // once
    // A bear with no honey above it stays.
    EXPECT_NE(bear(4, 2), nullptr);
}

TEST_F(BearInHoneyTest, WinningWithBearsStuckClearsTheZonesHoneyOnlyWithTheSettingOn) {
    for (const bool clearing : {true, false}) {
        SCOPED_TRACE(clearing);
        director().exitGame();
        context_.config().Cof_HoneyBearClearWhenComplete = clearing;
        start(honeyBears("[28, 1]"));
        const ItemBearInHoney* first = bear(3, 1);
        const ItemBearInHoney* second = bear(1, 1);
        hit(*honey(3, 1));  // the last mission is met with this bear
        director().setMatchState(GS::GameState_Matching);
        for (int frame = 0; frame < 600 && director().MatchState() == GS::GameState_Matching; ++frame) {
            director().matchGameLoop(kFrame);
        }
        EXPECT_TRUE(director().isAllMissionHadComplete());
        const auto bears = collected();
        if (clearing) {
            EXPECT_EQ(bears, (std::vector<const BlockBase*>{first, second}));
            EXPECT_EQ(registered(MyElement::Ele_Honey), 0);
        } else {
            EXPECT_EQ(bears, std::vector<const BlockBase*>{first});
            EXPECT_EQ(registered(MyElement::Ele_Honey), 2);
        }
        EXPECT_EQ(registered(MyElement::Ele_BearInHoney), clearing ? 1 : 2);  // the one without honey stays
        context_.config().Cof_HoneyBearClearWhenComplete = true;
    }
}

// Honey at (0..4, 2); the level sets the pieces of (3, 2) and (4, 2) and leaves (2, 2) empty, so
// only (0, 2) and (1, 2) can take a bear.
ElementLevel honeyRow(const std::string& mission, std::int32_t honeyCells = 5) {
    ElementLevel level;
    level.rows = {
        "..-AC",
        "CDADB",
        "DCBAb",
    };
    for (std::int32_t c = 0; c < honeyCells; ++c) {
        level.elements[{c, 2}] = {40, 1};
    }
    level.mission = mission;
    return level;
}

TEST_F(BearInHoneyTest, MissingBearsGoUnderFreeHoneyAndWhatDoesNotFitIsReported) {
    struct Case {
        const char* name;
        std::string mission;
        std::int32_t honeyCells;
        std::int32_t placed;
        std::string warning;  // empty: none
    };
    const Case cases[] = {
        {"as many as fit", "[28, 2]", 5, 2, ""},
        {"more than fit", "[28, 4]", 5, 2, "placed 2 of 4"},
        {"honey, none of it free", "[28, 3]", 0, 0, "placed 0 of 3"},
        {"a huge target", "[28, 1000000]", 5, 2, "placed 2 of 1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().exitGame();
        warnings_.clear();
        ElementLevel level = honeyRow(c.mission, c.honeyCells);
        if (c.honeyCells == 0) {
            for (std::int32_t col = 2; col < 5; ++col) {
                level.elements[{col, 2}] = {40, 1};  // only on the set and empty cells
            }
        }
        start(level);
        EXPECT_EQ(registered(MyElement::Ele_BearInHoney), c.placed);
        for (std::int32_t col = 0; col < 5; ++col) {
            EXPECT_EQ(bear(col, 2) != nullptr, col < c.placed) << col;
        }
        if (c.warning.empty()) {
            EXPECT_TRUE(warnings_.empty());
        } else {
            ASSERT_EQ(warnings_.size(), 1u);
            EXPECT_NE(warnings_[0].find(c.warning), std::string::npos) << warnings_[0];
        }
    }
}

TEST_F(BearInHoneyTest, ABoardWithoutHoneyPlacesNoBearAndSaysSo) {
    ElementLevel level = honeyRow("[28, 3, 1, 500]", 0);
    start(level);
    EXPECT_EQ(registered(MyElement::Ele_BearInHoney), 0);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("placed 0 of 3"), std::string::npos) << warnings_[0];
}

TEST_F(BearInHoneyTest, BearsInTheLevelFileCountTowardsTheTarget) {
    ElementLevel level = honeyRow("[28, 2]");
    level.elements[{4, 1}] = {41, 1, 40, 1};
    level.rows[1] = "CDAD.";
    start(level);
    EXPECT_EQ(registered(MyElement::Ele_BearInHoney), 2);  // one more only
    EXPECT_EQ((bear(0, 2) != nullptr) + (bear(1, 2) != nullptr), 1);
    EXPECT_TRUE(warnings_.empty());
}

// An oversize board of two sections (rows 0..8 and 8..16): each section's bears go under its own
// honey, never under honey an earlier section already showed, and the zone goes back to the first.
TEST_F(BearInHoneyTest, EachSectionOfAnOversizeBoardGetsItsOwnBears) {
    ElementLevel level;
    level.rows.assign(17, ".........");
    for (const std::int32_t c : {1, 2, 3}) {
        level.elements[{c, 2}] = {40, 1};
    }
    level.elements[{1, 8}] = {40, 1};   // shown by both sections
    level.elements[{1, 12}] = {40, 1};  // the second section's only own honey
    level.extra = R"("focus": [4, 4, 4, 12], "multiCBRandomEle": [[[41, 1, 2]], [[41, 1, 1]]],)";
    level.mission = "[28, 3]";
    load(level);
    EXPECT_EQ(registered(MyElement::Ele_BearInHoney), 3);
    EXPECT_NE(bear(1, 12), nullptr);
    std::int32_t firstSection = 0;
    for (const auto& [c, r] :
         std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 2}, {2, 2}, {3, 2}, {1, 8}}) {
        firstSection += bear(c, r) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(firstSection, 2);
    EXPECT_EQ(context_.boardGlobals().MZ_EndRow, 8);
    EXPECT_TRUE(warnings_.empty());
}

}  // namespace bear_in_honey_test
}  // namespace m3
