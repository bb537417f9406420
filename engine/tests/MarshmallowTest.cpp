// Marshmallow on a live board: a turn that consumed a move and left every lump and net alone
// grows it once, a lump spreading to a free neighbour or a net forming over a lump as one draw of
// the board stream decides, each falling back on the other; a clear-all mission grows with every
// new lump.
#include "engine/elements/MarshmallowControl.h"
#include "engine/items/ItemMarshmallowLump.h"
#include "engine/items/ItemMarshmallowNet.h"
#include "engine/tests/ElementLevelFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {
namespace marshmallow_test {

using O = OrderTypeEnum;
using M = MissionTypeEnum;

// The board stream's next output from a state (the same generator as the board model's).
std::int32_t step(std::uint64_t& state) {
    state = state * 1103515245ULL + 12345ULL;
    return static_cast<std::int32_t>((state >> 16) & 0x7FFFULL);
}

class MarshmallowTest : public ElementLevelFixture {
protected:
    ItemMarshmallowLump* lump(std::int32_t c, std::int32_t r) {
        return itemAt<ItemMarshmallowLump>(c, r, O::OrderType_Bottom);
    }
    ItemMarshmallowNet* net(std::int32_t c, std::int32_t r) {
        return itemAt<ItemMarshmallowNet>(c, r, O::OrderType_Top);
    }

    MarshmallowControl* control() {
        for (const auto& c : director().getControlerList()) {
            if (auto* found = dynamic_cast<MarshmallowControl*>(c.get())) {
                return found;
            }
        }
        return nullptr;
    }

    // One growth at rest: how many draws the board stream made and what the first was (0..99);
    // -1 draws when more than 16. (The drop model draws as it runs, so a whole turn would not do.)
    std::pair<int, std::int32_t> growCountingDraws() {
        MarshmallowControl* marshmallow = control();
        if (marshmallow == nullptr) {
            ADD_FAILURE() << "no marshmallow control";
            return {-1, -1};
        }
        const std::uint64_t before = context_.boardGlobals().random_next;
        marshmallow->tryCreateMarshmallow();
        const std::uint64_t after = context_.boardGlobals().random_next;
        std::uint64_t state = before;
        std::int32_t first = -1;
        for (int draws = 0; draws <= 16; ++draws) {
            if (state == after) {
                return {draws, first};
            }
            const std::int32_t r = step(state);
            if (draws == 0) {
                first = r % 100;
            }
        }
        return {-1, first};
    }
};

// One lump at (1, 1) among set pieces, with its net too when asked; the bomb gives a move.
ElementLevel oneLump(bool netted, const std::vector<std::string>& rows = {"ACD", "C.A", "bCB"}) {
    ElementLevel level;
    level.rows = rows;
    level.elements[{1, 1}] = {38, netted ? 2 : 1};  // level 2 in the file: a lump with its net
    level.mission = "[26, 999]";
    return level;
}

TEST_F(MarshmallowTest, OneDrawChoosesSpreadOrNetAndEachFallsBackOnTheOther) {
    struct Case {
        const char* name;
        bool netted;
        std::vector<std::string> rows;
        // What grows, and the draws made, for a first draw of 51 or more (spread first) and below
        // it (net first). A net attempt draws its start even when no lump takes a net.
        MsgDispatchType whenHigh;
        int drawsHigh;
        MsgDispatchType whenLow;
        int drawsLow;
    };
    const MsgDispatchType spread = MT::Msg_MarshmallowSpread;
    const MsgDispatchType grow = MT::Msg_MarshmallowGrow;
    const MsgDispatchType none = MT::Msg_MatchSystem_Start;
    const std::vector<std::string> open = {"ACD", "C.A", "bCB"};
    const std::vector<std::string> walled = {"A#C", "#.#", "b#B"};
    const Case cases[] = {
        {"both possible", false, open, spread, 2, grow, 2},
        {"no free neighbour: the net", false, walled, grow, 2, grow, 2},
        {"the lump already netted: the spread", true, open, spread, 2, spread, 3},
        {"neither", true, walled, none, 2, none, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two seeds, so that both draws come up in every case.
        bool sawHigh = false;
        bool sawLow = false;
        for (std::uint64_t seed = 1; seed < 40 && !(sawHigh && sawLow); ++seed) {
            director().exitGame();
            context_.boardGlobals().random_next = seed * 7919;
            ElementLevel level = oneLump(c.netted, c.rows);
            start(level);
            const std::int32_t targetBefore = target(M::Mission_Marshmallow);
            const auto [draws, first] = growCountingDraws();
            const bool high = first >= 51;
            (high ? sawHigh : sawLow) = true;
            const MsgDispatchType expected = high ? c.whenHigh : c.whenLow;
            SCOPED_TRACE(first);
            EXPECT_EQ(draws, high ? c.drawsHigh : c.drawsLow);
            EXPECT_EQ(posted(spread).size(), expected == spread ? 1u : 0u);
            EXPECT_EQ(posted(grow).size(), expected == grow ? 1u : 0u);
            // A clear-all target grows with a new lump only.
            EXPECT_EQ(target(M::Mission_Marshmallow), targetBefore + (expected == spread ? 1 : 0));
            if (expected == spread) {
                const PostedMessage m = posted(spread)[0];
                EXPECT_EQ(m.objects[0], lump(1, 1));  // the source
                EXPECT_EQ(m.kinds[1], MyElement::Ele_Marshmallow_Lump);
            }
            if (expected == grow) {
                EXPECT_EQ(posted(grow)[0].objects[0], net(1, 1));
            }
        }
        EXPECT_TRUE(sawHigh && sawLow);
    }
}

TEST_F(MarshmallowTest, ATurnThatTouchedMarshmallowOrMadeSomeGrowsNothing) {
    struct Case {
        const char* name;
        bool hitLump;
        bool hitNet;
        bool created;
        bool consumeStep;
    };
    const Case cases[] = {
        {"a lump hit", true, false, false, true},
        {"a net hit", false, true, false, true},
        {"marshmallow made by a gift", false, false, true, true},
        {"no move consumed", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().exitGame();
        ElementLevel level = oneLump(true, {"ACD", "C.A", ".bB"});
        level.elements[{0, 0}] = {38, 1};  // a second lump, to be hit
        start(level);
        if (c.hitLump) {
            hit(*lump(0, 0));
        }
        if (c.hitNet) {
            hit(*net(1, 1));
        }
        if (c.created) {
            pool().CreateMarshmallowNum = 1;
        }
        playTurn(c.consumeStep);
        EXPECT_TRUE(posted(MT::Msg_MarshmallowSpread).empty());
        EXPECT_TRUE(posted(MT::Msg_MarshmallowGrow).empty());
        // The next turn left alone grows again.
        posted_.clear();
        playTurn();
        EXPECT_EQ(posted(MT::Msg_MarshmallowSpread).size() + posted(MT::Msg_MarshmallowGrow).size(), 1u);
    }
}

// Two netted lumps at (1, 2) and (2, 1) around the one free cell (1, 1): the spread must go there,
// and it names the lump above it (top before right).
TEST_F(MarshmallowTest, ANewLumpTouchingTwoNamesTheFirstInTopBottomLeftRightOrder) {
    ElementLevel level;
    level.rows = {
        "#A#",
        "CDB",
        "bC#",
    };
    level.elements[{1, 2}] = {38, 2};
    level.elements[{2, 1}] = {38, 2};
    level.mission = "[26, 999]";
    start(level);
    ASSERT_EQ(target(M::Mission_Marshmallow), 2);
    ItemBase* above = lump(1, 2);
    playTurn();
    const auto spreads = posted(MT::Msg_MarshmallowSpread);
    ASSERT_EQ(spreads.size(), 1u);
    EXPECT_EQ(spreads[0].objects[0], above);
    EXPECT_EQ(spreads[0].objects[1], lump(1, 1));
    EXPECT_EQ(target(M::Mission_Marshmallow), 3);
    EXPECT_EQ(registered(MyElement::Ele_Marshmallow_Lump), 3);
}

TEST_F(MarshmallowTest, ANewLumpOrNetShrugsOffHitsWhileItGrowsAndHoldsTheTurn) {
    // Netted: the growth can only be a spread, onto (0, 1) or (2, 1) or (1, 0) or (1, 2).
    start(oneLump(true));
    director().consumeStep();
    director().setMatchState(GS::GameState_Matching);
    director().matchGameLoop(kFrame);
    const auto spreads = posted(MT::Msg_MarshmallowSpread);
    ASSERT_EQ(spreads.size(), 1u);
    auto* grown =
        const_cast<ItemMarshmallowLump*>(static_cast<const ItemMarshmallowLump*>(spreads[0].objects[1]));
    EXPECT_TRUE(grown->IsGrowing);
    EXPECT_EQ(director().MatchState(), GS::GameState_Matching);

    const float spreadTime = context_.config().Cof_Time_MarshmallowSpread;
    int frames = 0;
    while (grown->isBeMatchLocked() && frames < 600) {
        hit(*grown);
        ASSERT_EQ(grown->ItemLevel(), 1);
        director().matchGameLoop(kFrame);
        ++frames;
        if (grown->isBeMatchLocked()) {
            EXPECT_EQ(director().MatchState(), GS::GameState_Matching);
        }
    }
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, spreadTime, 1.5f * kFrame);
    EXPECT_FALSE(grown->IsGrowing);
    hit(*grown);
    EXPECT_EQ(grown->ItemLevel(), 0);
}

TEST_F(MarshmallowTest, WithoutAnyLumpNothingGrowsAndNothingIsDrawn) {
    ElementLevel level;
    level.rows = {"ACD", "CAA", "bCB"};
    start(level);
    const auto [draws, first] = growCountingDraws();
    EXPECT_EQ(draws, 0);
    EXPECT_TRUE(posted(MT::Msg_MarshmallowSpread).empty());
}

// A lump never spreads onto a cell whose bottom layer is taken: it would push the ice there off
// the board while the ice stays counted.
TEST_F(MarshmallowTest, ALumpDoesNotSpreadOntoIce) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::int32_t, std::int32_t>> iced;
        bool spreads;
    };
    const Case cases[] = {
        {"ice on three sides", {{1, 2}, {1, 0}, {0, 1}}, true},
        {"ice on every side", {{1, 2}, {1, 0}, {0, 1}, {2, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().exitGame();
        ElementLevel level = oneLump(true);  // netted: a spread is the only growth
        for (const auto& cell : c.iced) {
            level.elements[cell] = {14, 1};
        }
        start(level);
        playTurn();
        const auto spreads = posted(MT::Msg_MarshmallowSpread);
        ASSERT_EQ(spreads.size(), c.spreads ? 1u : 0u);
        if (c.spreads) {
            EXPECT_EQ(spreads[0].objects[1], lump(2, 1));
        }
        EXPECT_EQ(registered(MyElement::Ele_Ice), static_cast<std::int32_t>(c.iced.size()));
        for (const auto& [col, row] : c.iced) {
            ItemBase* bottom = layer(col, row, O::OrderType_Bottom);
            EXPECT_TRUE(bottom != nullptr && bottom->ElementType() == MyElement::Ele_Ice)
                << col << "," << row;
        }
    }
}

}  // namespace marshmallow_test
}  // namespace m3
