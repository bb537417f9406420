// Cats and nests: a hit on an occupied nest sends the cat into hiding; it comes out in a free
// neighbouring nest or its own, or is collected when it has no nest left.
#include "engine/core/EngineMessages.h"
#include "engine/elements/CatControl.h"
#include "engine/items/ItemCat.h"
#include "engine/items/ItemCatNest.h"
#include "engine/items/ItemCurtain.h"
#include "engine/tests/ElementDirectorTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace m3 {
namespace cat_test {

using MT = MsgDispatchType;
// A row of nine cells with nothing in them.
const std::string kEmpty = "[[],[],[],[],[],[],[],[],[]]";

// Adds a log of cats coming out and cats collected to the element fixture, with shortcuts to the
// items and the cat control. The logs grow until a test clears them, so a test that loads several
// levels has to empty the ones it counts.
class CatTest : public ElementDirectorFixture {
public:
    struct Appear {
        ItemCat* cat;
        ItemCatNest* nest;
    };
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        // The fixture's own handling has to go on, so the message is passed to it first.
        ElementDirectorFixture::receiveMsg(msgType, msgData);
        if (msgType == MT::Msg_CatAppear) {
            const auto& msg = static_cast<const MsgCatAppear&>(msgData);
            appeared.push_back({msg.itemCat, msg.itemCatNest});
        } else if (msgType == MT::Msg_ItemMatch) {
            const auto& msg = static_cast<const MsgItemMatch&>(msgData);
            if (msg.matchItem->ElementType() == MyElement::Ele_Cat) {
                // A cat is collected for want of a nest and not by a match, so its message must
                // carry no match type. This holds for every test of the class.
                EXPECT_EQ(msg.matchType, MatchTypeEnum::MatchType_None);
                collected.push_back(msg.matchItem);
            }
        }
    }
    CatControl& control() { return *director().getCatControl(); }
    ItemCatNest* nest(std::int32_t column, std::int32_t row) {
        return static_cast<ItemCatNest*>(itemAt(column, row, MyElement::Ele_CatNest));
    }
    // Gives null when no cat is in the cell, which tests use to show that a cat has left.
    ItemCat* cat(std::int32_t column, std::int32_t row) {
        return static_cast<ItemCat*>(itemAt(column, row, MyElement::Ele_Cat));
    }
    void curtainOver(std::int32_t column, std::int32_t row) {
        // The pool takes ownership of the curtain and hands back a plain pointer, which is then
        // needed to record the element.
        auto* made =
            pool().addNewItemAtColumnRow(std::make_unique<ItemCurtain>(pool().uuidCreator(), column, row, 1,
                                                                       1, PiecesType::PiecesType_A, 3),
                                         column, row);
        pool().recordElement(*made);
    }
    // Frames (with the match control's timers) until the cat control is at rest; -1 past 100.
    int untilRest() {
        // At least one frame runs before the first check, so a control already at rest gives 1 and
        // any result above 0 means success. At 0.05 s a frame the limit is 5 s, which turns a cat
        // that never settles into a failure instead of an endless loop.
        for (int frame = 1; frame <= 100; ++frame) {
            frames(control(), 1);
            if (control().handleComplete()) return frame;
        }
        return -1;
    }

    std::vector<Appear> appeared;
    std::vector<ItemBase*> collected;
};

// A cat in a level-2 nest at (4, 4); row4 may add neighbours on its row.
std::string catLevel(const std::string& row4 = "[[],[],[],[],[56,2,1],[],[],[],[]]",
                     const std::string& row5 = kEmpty) {
    // Strings are listed from row 0 up, so row4 is the fifth. In a nest's entry the second number
    // is its level and a third number, 1, puts a cat in it: [56,2,1] is a level-2 nest with a cat,
    // [56,1] a free level-1 nest.
    return ElementDirectorFixture::level({kEmpty, kEmpty, kEmpty, kEmpty, row4, row5}, "39, 1");
}

TEST_F(CatTest, HitCatHidesAndComesBackToItsOwnNestOnceHidingAndRecoveryAreOver) {
    struct Case {
        const char* name;
        std::string row4;
        std::string row5;
        std::function<void(CatTest&)> setUp;
    };
    // Each case rules out the neighbours in another way, so the cat's own nest is the one place
    // left to come out.
    const Case cases[] = {
        {"no neighbouring nest", "[[],[],[],[],[56,2,1],[],[],[],[]]", kEmpty, nullptr},
        {"the neighbour holds a cat", "[[],[],[],[],[56,2,1],[56,1,1],[],[],[]]", kEmpty, nullptr},
        {"the neighbour lies under a curtain", "[[],[],[],[],[56,2,1],[],[],[],[]]",
         "[[],[],[],[],[56,1],[],[],[],[]]", [](CatTest& t) { t.curtainOver(4, 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(catLevel(c.row4, c.row5));
        // The same fixture object serves all cases, and the count below must cover this case
        // alone.
        appeared.clear();
        // A case without extra set-up holds an empty function, which must not be called.
        if (c.setUp) c.setUp(*this);
        ItemCatNest* own = nest(4, 4);
        ItemCat* hiding = cat(4, 4);
        ASSERT_TRUE(own && hiding && own->ExistCat);
        // The hit takes the nest from level 2 to 1, so the nest outlives it and the cat has a home
        // to return to.
        hit(own);
        EXPECT_EQ(own->ItemLevel(), 1);
        EXPECT_FALSE(own->ExistCat);
        EXPECT_TRUE(hiding->getIsHide());
        EXPECT_FALSE(control().handleComplete()) << "a hiding cat holds the turn";

        ASSERT_GT(untilRest(), 0);
        ASSERT_EQ(appeared.size(), 1u);
        EXPECT_EQ(appeared[0].cat, hiding);
        EXPECT_EQ(appeared[0].nest, own);
        EXPECT_EQ(cat(4, 4), hiding);
        EXPECT_TRUE(own->ExistCat);
        EXPECT_FALSE(hiding->getIsHide());
        EXPECT_TRUE(collected.empty());
    }
}

TEST_F(CatTest, CatWaitsForItsOwnNestToRecover) {
    // Set before the level is loaded and hit, so the recovery started by the hit already runs for
    // the longer time.
    config().Cof_MatchTime_ItemCatNest = 1.0f;  // recovery outlasts the 0.25 s of hiding
    load(catLevel());
    ItemCatNest* own = nest(4, 4);
    hit(own);
    // Hiding is over after about 5 of these 10 frames, while recovery needs 1.0 s. A cat that
    // waited for its hiding time alone would have come out by now.
    frames(control(), 10);  // 0.5 s
    EXPECT_TRUE(appeared.empty());
    EXPECT_FALSE(own->isMatchRecoverStateNone());
    EXPECT_FALSE(control().handleComplete());
    ASSERT_GT(untilRest(), 0);
    ASSERT_EQ(appeared.size(), 1u);
    EXPECT_EQ(appeared[0].nest, own);
}

TEST_F(CatTest, NestIgnoresHitsWhileItsCatComesOut) {
    load(catLevel());
    ItemCatNest* own = nest(4, 4);
    hit(own);
    // Hiding (0.25 s) and recovery (0.25 s) run side by side; the cat comes out on the first frame
    // after both.
    while (appeared.empty()) {
        frames(control(), 1);
        ASSERT_LT(posted.size(), 10000u);
    }
    // The appear message comes at the start of coming out: the nest stays locked, and the turn
    // held, until the control is at rest.
    EXPECT_TRUE(own->isBeMatchLocked());
    EXPECT_FALSE(control().handleComplete());
    hit(own);
    EXPECT_EQ(own->ItemLevel(), 1) << "locked while the cat comes out";
    ASSERT_GT(untilRest(), 0);
    EXPECT_FALSE(own->isBeMatchLocked());
    // The same hit counts again once the lock is gone. Over the three hits the level goes from 2
    // to 1, stays at 1, then drops to 0.
    hit(own);
    EXPECT_EQ(own->ItemLevel(), 0);
}

TEST_F(CatTest, HiddenCatMovesToARandomFreeNeighbourReproduciblyBySeed) {
    // Free level-1 nests left (3, 4) and right (5, 4) of the cat's nest.
    const std::string row4 = "[[],[],[],[56,1],[56,2,1],[56,1],[],[],[]]";
    std::set<std::int32_t> chosenColumns;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::int32_t first = -1;
        // Two runs with the same seed and the same steps must pick the same nest; the second is
        // compared with the first.
        for (int run = 0; run < 2; ++run) {
            // Seeded before the load, so whatever the level draws on the way to the cat's choice
            // is the same in both runs.
            pool().setChessBoardSeed(seed);
            load(catLevel(row4));
            appeared.clear();
            ItemCat* hiding = cat(4, 4);
            hit(nest(4, 4));
            ASSERT_GT(untilRest(), 0);
            ASSERT_EQ(appeared.size(), 1u);
            EXPECT_EQ(appeared[0].cat, hiding);
            const std::int32_t column = appeared[0].nest->Column;
            EXPECT_TRUE(column == 3 || column == 5);
            // The same cat object is now found in the new cell and no longer in the old one, so it
            // was moved and not replaced by a copy.
            EXPECT_EQ(cat(column, 4), hiding) << "the cat moved into the nest's cell";
            EXPECT_EQ(cat(4, 4), nullptr);
            EXPECT_TRUE(appeared[0].nest->ExistCat);
            EXPECT_FALSE(nest(4, 4)->ExistCat);
            if (run == 0) {
                first = column;
            } else {
                EXPECT_EQ(column, first);
            }
        }
        chosenColumns.insert(first);
    }
    // Columns 3 and 5 must both turn up among the 12 seeds; a fixed preference for one side would
    // leave a single entry.
    EXPECT_EQ(chosenColumns.size(), 2u) << "the draw picks either nest";
}

TEST_F(CatTest, CatWithoutANestLeftIsCollectedOnceWithScoreAndMission) {
    load(ElementDirectorFixture::level({kEmpty, kEmpty, kEmpty, kEmpty, "[[],[],[],[],[56,1,1],[],[],[],[]]"},
                                       "39, 1"));
    ItemCat* hiding = cat(4, 4);
    const std::int32_t score = pool().CurrentScore;
    hit(nest(4, 4));  // its last layer
    EXPECT_TRUE(hiding->getIsHide());
    // Read between the nest's hit and the cat's collection, so the points for each can be told
    // apart: the rest of the gain must be exactly the cat's score.
    const std::int32_t afterNest = pool().CurrentScore;
    EXPECT_GT(afterNest, score);
    ASSERT_GT(untilRest(), 0);
    // Only pointers are compared, so it does not matter whether the cat still exists once it has
    // been collected.
    EXPECT_EQ(collected, std::vector<ItemBase*>{hiding});
    EXPECT_EQ(progress(MissionTypeEnum::Mission_Cat), 1);
    EXPECT_EQ(pool().CurrentScore - afterNest, config().Cof_Score_ItemCat);
    EXPECT_EQ(pool().getElementCount(MyElement::Ele_Cat), 0);
    EXPECT_TRUE(appeared.empty());
    // Another second of frames would bring out a second collection of the same cat.
    frames(control(), 20);
    EXPECT_EQ(collected.size(), 1u);
}

TEST_F(CatTest, HiddenCatUnderACurtainWaitsUntilTheCurtainIsGone) {
    load(catLevel());
    ItemCat* hiding = cat(4, 4);
    hit(nest(4, 4));
    // The curtain comes after the hit, so the nest has already dropped to level 1 and the cat is
    // hiding when it is covered.
    curtainOver(4, 4);
    // 40 frames are 2 s, well past the 0.25 s of hiding and the 0.25 s of recovery, so the curtain
    // alone still holds the cat back.
    frames(control(), 40);
    EXPECT_TRUE(hiding->getIsHide());
    EXPECT_LE(hiding->getHideRemainTime(), 0.0f) << "its time has run out";
    EXPECT_TRUE(appeared.empty());
    EXPECT_FALSE(control().handleComplete());
    // Removing the curtain is the only change made, and it is enough to let the cat out.
    pool().deleteItem(itemAt(4, 4, MyElement::Ele_Curtain));
    ASSERT_GT(untilRest(), 0);
    EXPECT_EQ(appeared.size(), 1u);
}

}  // namespace cat_test
}  // namespace m3
