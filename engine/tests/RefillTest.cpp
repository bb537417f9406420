/*
 * Exercises the creation of new pieces at spawners: which kind may drop, at what level, after what
 * gap and up to what number. A test writes drop rules and counters into the pool, places spawners
 * whose level is a mask of allowed kinds, and calls initData, which gathers the kinds in play.
 * Then piecesCreateNew fills the emptied spawner cells, drawing from the board's random stream.
 * The recording control notes where a new piece is handed over instead of moving it, and the fake
 * host supplies the state of the goal and collects the marked pieces.
 */
#include "engine/items/ItemIceBox.h"
#include "engine/refill/DropControlBase.h"
#include "engine/tests/DropControlTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace m3 {
namespace refill_test {

using D = DropElementTypeEnum;
using E = MyElement;

// Joins kinds into the mask that spawner() takes as the spawner's level. A kind left out may not
// drop there, and a mask of one kind makes a spawner dedicated to it, which follows looser rules
// than a mixed one.
constexpr std::int32_t bits(std::initializer_list<D> kinds) {
    std::int32_t value = 0;
    for (const D kind : kinds) value |= static_cast<std::int32_t>(kind);
    return value;
}

// The base rules with the two model slots recorded.
class RecordingDropControl : public DropControlBase {
public:
    using DropControlBase::DropControlBase;
    // The pointer is not owned. createAt deletes the piece in the spawner's cell before making the
    // next, so an older entry may name a piece that is gone and must not be followed.
    struct Start {
        Pieces* pieces;
        CoordinateInt direction;
    };
    struct Fall {
        Pieces* pieces;
        DropType dropType;
        bool transDrop;
        bool checkFollowBefore;
    };
    // Reached with DropVersionCode 2. Nothing is moved here, so a test still finds the new piece
    // at its starting position.
    void piecesStartingMove(Pieces& pieces, CoordinateInt moveDirection) override {
        starts.push_back({&pieces, moveDirection});
    }
    // Reached with DropVersionCode 1 in place of piecesStartingMove. The flags are kept so that a
    // test can check with which arguments the fall begins.
    void piecesIntoDropping(Pieces& pieces, DropType dropType, bool transDrop,
                            bool checkFollowBefore) override {
        falls.push_back({&pieces, dropType, transDrop, checkFollowBefore});
    }
    std::vector<Start> starts;
    std::vector<Fall> falls;
};

class RefillTest : public DropControlFixture {
public:
    // On the 9 by 9 board row 8 is the top row, where most tests put their spawners. Version 2 is
    // the default here, and a test of the other way of starting a piece has to switch it.
    RefillTest() {
        plainBoard(9, 9);
        drop_.DropVersionCode = 2;
    }

    // A spawn rule for the kind: count wanted on the board, gap range, level weights.
    ElementDropControlData& rule(D kind, std::int32_t minNum, std::int32_t minGap, std::int32_t maxGap,
                                 std::vector<std::pair<std::int32_t, std::int32_t>> levels = {{1, 100}}) {
        // The level table goes into the default exit data, which serves spawners without an entry
        // for their own cell. A default gap of 0 to 0 lets the kind drop again at once.
        ElementDropControlData data(kind, minNum, minGap, maxGap);
        data.defaultExitData.levelProbability = std::move(levels);
        pool_.elementDropControlInfoMap[kind] = std::move(data);
        // Returns the pool's own entry, so per-cell data added through the reference reaches the
        // drop code. A second call for the same kind overwrites the whole entry.
        return pool_.elementDropControlInfoMap[kind];
    }
    // The encoded cell is the key for a spawner's own exit data and for its scripted pieces alike,
    // so both have to be stored under this number.
    std::int32_t cellOf(const ItemPiecesCreate& s) const { return pool_.getEncodeColumnRow(s.Column, s.Row); }

    // Empties the spawner's cell and lets it create one piece; the new piece.
    Pieces* createAt(ItemPiecesCreate& s) {
        pool_.deletePieces(pool_.getPiecesWithPos(s.Column, s.Row));
        // The ice box is an element of its own and does not go with the call that deletes the
        // piece. Left in place, the box of the last creation would still lie on the cell of the
        // next one.
        if (ItemBase* box = pool_.getFixedElement(E::Ele_IceBox, s.Column, s.Row)) {
            pool_.deleteItem(box);
        }
        std::vector<ItemPiecesCreate*> list{&s};
        // piecesCreateNew takes spawners out of the list as it serves them, hence the local list
        // and the check that it ends empty. With one entry the spawner pick is certain but still
        // uses up a random draw.
        drop_.piecesCreateNew(list);
        EXPECT_TRUE(list.empty());
        return pool_.getPiecesWithPos(s.Column, s.Row);
    }
    // n creations in a row at the spawner; the piece types made.
    std::vector<PiecesType> createMany(ItemPiecesCreate& s, std::int32_t n) {
        // Types are stored rather than pointers because each creation deletes the piece before it;
        // just the last one is still on the board afterwards. A failed creation shows up as
        // PiecesType_None, so the list has n entries in any case.
        std::vector<PiecesType> made;
        for (std::int32_t i = 0; i < n; ++i) {
            Pieces* p = createAt(s);
            made.push_back(p != nullptr ? p->PiecesType : PiecesType::PiecesType_None);
        }
        return made;
    }
    bool hasIceBox(const Pieces& p) const {
        const auto* box =
            static_cast<const ItemIceBox*>(pool_.getFixedElement(E::Ele_IceBox, p.Column, p.Row));
        // A box on the right cell is not enough: it must be attached to this very piece, or a box
        // belonging to another piece would count.
        return box != nullptr && box->AttachPieces == &p;
    }

    // Declared before drop_, which takes its address: members are built in this order and
    // destroyed in reverse, so the host outlives the control.
    FakeDropHost host_;
    RecordingDropControl drop_{pool_, &host_};
};

TEST_F(RefillTest, InitDataListsCollectThenChameleonThenTheLevelsRuleKindsInOrder) {
    rule(D::DropElementType_Coin, 1, 0, 0);
    rule(D::DropElementType_Walnut, 1, 0, 0);
    pool_.CollectMinNum = 1;
    pool_.ChameleonNum = 2;
    drop_.initData();
    EXPECT_EQ(drop_.existDropInfoElementList,
              (std::vector<D>{D::DropElementType_Collect, D::DropElementType_ChameleonPieces,
                              D::DropElementType_Coin, D::DropElementType_Walnut}));
    // The second initData has to rebuild the list, not add to it. With both numbers at 0 the two
    // leading kinds vanish while the rule kinds stay.
    pool_.CollectMinNum = 0;
    pool_.ChameleonNum = 0;
    drop_.initData();
    EXPECT_EQ(drop_.existDropInfoElementList,
              (std::vector<D>{D::DropElementType_Coin, D::DropElementType_Walnut}));
}

TEST_F(RefillTest, RemainingNumberOfEachKind) {
    struct Case {
        const char* name;
        D kind;
        std::function<void(RefillTest&)> setUp;
        std::int32_t expected;
    };
    const auto pieceOf = [](RefillTest& t, std::int32_t c, PiecesType type) { t.piece(c, 0, type); };
    // Counted kinds give the wanted number minus the pieces present: 5 liquorice with 2 on the
    // board leave 3, 4 coins with 1 leave 3, and 1 walnut with 3 present is held at 0 instead of
    // -2. Collectables and chameleons use the pool's counters of pieces still needed. Boosters
    // ignore the wanted number, 0 here, and report 99999 until the goal is met.
    const Case cases[] = {
        {"collectables still needed", D::DropElementType_Collect,
         [](RefillTest& t) { t.pool_.NeedCreateCollectNum = 3; }, 3},
        {"a collection creator on the board makes them itself", D::DropElementType_Collect,
         [](RefillTest& t) {
             t.pool_.NeedCreateCollectNum = 3;
             ASSERT_NE(t.element(4, 4, E::Ele_CollectionCreator, 4), nullptr);
         },
         0},
        {"liquorice: wanted minus those in the match zone", D::DropElementType_Liquorice,
         [&](RefillTest& t) {
             t.rule(D::DropElementType_Liquorice, 5, 0, 0);
             pieceOf(t, 0, PiecesType::PiecesType_Liquorice);
             pieceOf(t, 1, PiecesType::PiecesType_Liquorice);
         },
         3},
        {"liquorice stops once one was matched under obstacle control 1", D::DropElementType_Liquorice,
         [](RefillTest& t) {
             t.rule(D::DropElementType_Liquorice, 5, 0, 0);
             // Both halves are needed to stop liquorice: the control value 1 and the flag that one
             // was matched. The next row keeps the flag, changes the value to 2 and gets the full
             // 5 again.
             t.config().Cof_ObstacleControl = 1;
             t.pool_.HavePiecesObstacleMatched = true;
         },
         0},
        {"other obstacle controls keep liquorice coming", D::DropElementType_Liquorice,
         [](RefillTest& t) {
             t.rule(D::DropElementType_Liquorice, 5, 0, 0);
             t.config().Cof_ObstacleControl = 2;
             t.pool_.HavePiecesObstacleMatched = true;
         },
         5},
        {"walnuts never below 0", D::DropElementType_Walnut,
         [&](RefillTest& t) {
             t.rule(D::DropElementType_Walnut, 1, 0, 0);
             for (std::int32_t c = 0; c < 3; ++c) pieceOf(t, c, PiecesType::PiecesType_Walnut);
         },
         0},
        {"coins", D::DropElementType_Coin,
         [&](RefillTest& t) {
             t.rule(D::DropElementType_Coin, 4, 0, 0);
             pieceOf(t, 0, PiecesType::PiecesType_Coin);
         },
         3},
        {"ice boxes", D::DropElementType_IceBox,
         [](RefillTest& t) { t.rule(D::DropElementType_IceBox, 2, 0, 0); }, 2},
        {"chameleons still needed", D::DropElementType_ChameleonPieces,
         [](RefillTest& t) {
             t.pool_.ChameleonNum = 4;
             t.pool_.NeedCreateChameleonNum = 2;
         },
         2},
        {"boosters while the goal is unmet", D::DropElementType_Booster,
         [](RefillTest& t) { t.rule(D::DropElementType_Booster, 0, 0, 0); }, 99999},
        {"no boosters once it is met", D::DropElementType_Booster,
         [](RefillTest& t) {
             t.rule(D::DropElementType_Booster, 0, 0, 0);
             t.host_.missionsComplete = true;
         },
         0},
        {"a kind the level does not drop", D::DropElementType_Walnut, [](RefillTest&) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefillTest& t = *this;
        // Clears the pieces and rules of the row before, which would otherwise be counted again.
        // The host is no part of the pool, so its goal flag is put back separately, and the
        // numbers after it are set to a known start before the row's own setup.
        t.pool_.initData();
        t.pool_.CollectMinNum = 1;
        t.pool_.ChameleonNum = 0;
        t.pool_.HavePiecesObstacleMatched = false;
        t.host_.missionsComplete = false;
        c.setUp(t);
        // The order matters: the setup writes the rules, initData lists the kinds found in them,
        // and updateRemainDropNum then counts for the listed kinds. A kind that is not listed
        // reads as 0.
        t.drop_.initData();
        t.drop_.updateRemainDropNum();
        EXPECT_EQ(t.drop_.getRemainDropNum(c.kind), c.expected);
    }
}

TEST_F(RefillTest, RemainingNumberDropsByOneAndStopsAtZero) {
    rule(D::DropElementType_Coin, 2, 0, 0);
    drop_.initData();
    drop_.updateRemainDropNum();
    drop_.decreaseRemainDropNum(D::DropElementType_Coin);
    EXPECT_EQ(drop_.getRemainDropNum(D::DropElementType_Coin), 1);
    drop_.decreaseRemainDropNum(D::DropElementType_Coin);
    // The count is 0 already when this third call comes, so it must stay there and not turn to -1.
    drop_.decreaseRemainDropNum(D::DropElementType_Coin);
    EXPECT_EQ(drop_.getRemainDropNum(D::DropElementType_Coin), 0);
    drop_.decreaseRemainDropNum(D::DropElementType_Walnut);  // no entry: nothing happens
    EXPECT_EQ(drop_.getRemainDropNum(D::DropElementType_Walnut), 0);
}

// The pieces made between two drops of a kind number exactly the gap drawn for it.
TEST_F(RefillTest, SpawnerGapSpacesTheDropsOfAKind) {
    struct Case {
        std::int32_t minGap, maxGap;
    };
    const Case cases[] = {{0, 0}, {2, 2}, {3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.minGap << ".." << c.maxGap);
        pool_.initData();
        for (auto type : {PiecesType::PiecesType_A, PiecesType::PiecesType_B, PiecesType::PiecesType_C}) {
            pool_.normalPiecesTypeEnable[type] = true;
        }
        // With 1000 wanted, the remaining number cannot run out during the 60 creations, which
        // leaves the gap as the sole thing that holds a walnut back.
        rule(D::DropElementType_Walnut, 1000, c.minGap, c.maxGap);
        ItemPiecesCreate* s = spawner(4, 8, bits({D::DropElementType_Pieces, D::DropElementType_Walnut}));
        drop_.initData();
        // Each entry counts the plain pieces made before one walnut, and the last entry is the run
        // still growing. With a gap of 2 the spawner makes plain, plain, walnut, which gives runs
        // {2, 0} and gaps {2}.
        std::vector<std::int32_t> runs{0};
        std::vector<std::int32_t> gaps;
        std::int32_t heldGap = -1;
        for (std::int32_t i = 0; i < 60; ++i) {
            const Pieces* p = createAt(*s);
            ASSERT_NE(p, nullptr);
            if (p->PiecesType == PiecesType::PiecesType_Walnut) {
                EXPECT_EQ(s->getIntervalWithElementDrop(D::DropElementType_Walnut), -1)
                    << "a drop forgets its gap";
                // No plain piece since the last walnut means that no gap was ever seen, which is
                // the same as a gap of 0.
                gaps.push_back(heldGap == -1 ? 0 : heldGap);
                runs.push_back(0);
                heldGap = -1;
            } else {
                // Read after each plain piece: the spawner keeps the drawn gap until the walnut
                // falls, so the value last seen is the one the walnut answers to.
                heldGap = s->getIntervalWithElementDrop(D::DropElementType_Walnut);
                EXPECT_GE(heldGap, c.minGap);
                EXPECT_LE(heldGap, c.maxGap);
                ++runs.back();
            }
        }
        // No walnut has closed this run, so it has no gap to be compared with, and without the
        // removal runs would be one longer than gaps.
        runs.pop_back();  // the run still open
        ASSERT_EQ(runs.size(), gaps.size());
        // Even with a gap of 5 each time a walnut comes once in six pieces, so 60 creations give
        // 10 and the bound of 8 holds for any draw.
        ASSERT_GE(runs.size(), 8u);
        EXPECT_EQ(runs, gaps);
        EXPECT_EQ(s->getSumElementDrop(D::DropElementType_Walnut), static_cast<std::int32_t>(gaps.size()));
        EXPECT_EQ(s->totalDropCount, 60);
        if (c.maxGap > c.minGap) {
            EXPECT_GT(std::set<std::int32_t>(gaps.begin(), gaps.end()).size(), 1u) << "the gap is drawn anew";
        }
    }
}

// Under a fixed seed the first gap is the stream's second draw of the call: the spawner pick
// comes first, then the gap, before the plain piece's colour.
TEST_F(RefillTest, GapOfThreeToFiveIsDrawnFromTheBoardStreamInOrder) {
    rule(D::DropElementType_Walnut, 1000, 3, 5);
    ItemPiecesCreate* s = spawner(4, 8, bits({D::DropElementType_Pieces, D::DropElementType_Walnut}));
    drop_.initData();
    for (const std::uint64_t seed : {1u, 77u, 4242u, 99991u}) {
        SCOPED_TRACE(seed);
        // Setting the same level again is done for its side effect. Without it the gap and counts
        // left by the previous seed would decide the first piece, and no new gap would be drawn.
        s->setItemLevel(s->ItemLevel());  // the spawner's counters back to the start
        s->totalDropCount = 0;
        pool_.setChessBoardSeed(seed);
        std::int32_t expectedGap = 0;
        std::int32_t expectedColour = 0;
        {
            // The replay runs in a context of its own, so its draws do not advance the stream
            // under test. The block ends the scope before the real creation starts.
            EngineContext other;
            EngineContext::Scope scope(other);
            MatchDataPool replay(other);
            replay.setChessBoardSeed(seed);
            // The result can only be 0, but the call still moves the stream on. Leaving it out
            // would put the gap and the colour one draw too early.
            replay.RandomInt(0, 0);                   // the spawner of a one-spawner list
            expectedGap = replay.RandomInt(3, 5);     // its walnut gap
            expectedColour = replay.RandomInt(0, 3);  // the plain piece's colour among A-D
        }
        const Pieces* p = createAt(*s);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(s->getIntervalWithElementDrop(D::DropElementType_Walnut), expectedGap);
        EXPECT_EQ(p->PiecesType, pool_.NormalPiecesTypeOrder[static_cast<std::size_t>(expectedColour)]);
        // One plain piece is already out, so the walnut is the last of the next expectedGap
        // pieces. For a gap of 3 they are plain, plain, walnut, which makes three plain pieces in
        // all.
        const std::vector<PiecesType> rest = createMany(*s, expectedGap);
        EXPECT_EQ(rest.back(), PiecesType::PiecesType_Walnut);
        for (std::size_t i = 0; i + 1 < rest.size(); ++i) {
            EXPECT_NE(rest[i], PiecesType::PiecesType_Walnut);
        }
    }
}

TEST_F(RefillTest, MaximumComesOnlyFromTheSpawnersOwnRule) {
    ElementDropControlData& walnuts = rule(D::DropElementType_Walnut, 1000, 0, 0);
    ItemPiecesCreate* capped = spawner(3, 8, bits({D::DropElementType_Pieces, D::DropElementType_Walnut}));
    ItemPiecesCreate* free = spawner(5, 8, bits({D::DropElementType_Pieces, D::DropElementType_Walnut}));
    ElementDropExitData own;
    own.maxCreateNum = 2;
    own.levelProbability = {{1, 100}};
    // The entry applies to this one cell. It brings its own level table along with the maximum,
    // since a spawner's own table is used in place of the default one.
    walnuts.fixedExitData[cellOf(*capped)] = own;
    walnuts.defaultExitData.maxCreateNum = 1;  // never read: the default rule sets no maximum
    drop_.initData();

    const std::vector<PiecesType> fromCapped = createMany(*capped, 5);
    EXPECT_EQ(fromCapped[0], PiecesType::PiecesType_Walnut);
    EXPECT_EQ(fromCapped[1], PiecesType::PiecesType_Walnut);
    for (std::size_t i = 2; i < fromCapped.size(); ++i)
        EXPECT_NE(fromCapped[i], PiecesType::PiecesType_Walnut) << i;
    // After two walnuts the capped spawner has reached its maximum of 2. The free one has no entry
    // of its own, so it is never at a maximum and makes five walnuts in a row despite the 1 in the
    // default data.
    EXPECT_TRUE(drop_.isDropElementHadToMax(*capped, D::DropElementType_Walnut));
    EXPECT_FALSE(drop_.isDropElementHadToMax(*free, D::DropElementType_Walnut));
    for (const PiecesType t : createMany(*free, 5)) EXPECT_EQ(t, PiecesType::PiecesType_Walnut);
}

TEST_F(RefillTest, SpawnerDedicatedToAKindIgnoresRemainingGapAndMaximum) {
    // None wanted on the board, a long gap and a maximum of 1: a mixed spawner makes no walnut.
    ElementDropControlData& walnuts = rule(D::DropElementType_Walnut, 0, 5, 5);
    ItemPiecesCreate* dedicated = spawner(3, 8, bits({D::DropElementType_Walnut}));
    ItemPiecesCreate* mixed = spawner(5, 8, bits({D::DropElementType_Pieces, D::DropElementType_Walnut}));
    ElementDropExitData own;
    own.maxCreateNum = 1;
    own.levelProbability = {{2, 100}};
    // The maximum of 1 is stored for the dedicated spawner, which still makes four walnuts below.
    // The level 2 shows that its own table is nevertheless read.
    walnuts.fixedExitData[cellOf(*dedicated)] = own;
    drop_.initData();

    for (std::int32_t i = 0; i < 4; ++i) {
        const Pieces* p = createAt(*dedicated);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->PiecesType, PiecesType::PiecesType_Walnut);
        EXPECT_EQ(p->ItemLevel(), 2) << "at the level its table gives";
    }
    for (const PiecesType t : createMany(*mixed, 6)) EXPECT_NE(t, PiecesType::PiecesType_Walnut);

    // A level table that yields no positive level: a plain piece, even from the dedicated spawner.
    walnuts.fixedExitData[cellOf(*dedicated)].levelProbability = {{0, 100}};
    const Pieces* p = createAt(*dedicated);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isBaseColorTypePieces());
}

// The mask allows these kinds, but permission alone is not enough: without an entry in the pool's
// rule map a kind is passed over and the spawner makes a plain piece.
TEST_F(RefillTest, KindWithoutASpawnRuleNeverDrops) {
    ItemPiecesCreate* s =
        spawner(4, 8,
                bits({D::DropElementType_Pieces, D::DropElementType_Liquorice, D::DropElementType_Walnut,
                      D::DropElementType_Coin, D::DropElementType_IceBox, D::DropElementType_Booster}));
    drop_.initData();
    for (std::int32_t i = 0; i < 10; ++i) {
        const Pieces* p = createAt(*s);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isBaseColorTypePieces());
        EXPECT_TRUE(p->isEffectNone());
        EXPECT_FALSE(hasIceBox(*p));
    }
    std::int32_t level = 7;
    EXPECT_FALSE(drop_.checkCreateElement(*s, D::DropElementType_Walnut, level));
    EXPECT_EQ(level, 7) << "written only on success";
}

// A single pair is taken as it stands, whatever its weight, and costs no draw. With {1, 0} and {4,
// 10} a draw is made, yet level 1 has weight 0 and can never win, so the expected level is certain
// under any seed.
TEST_F(RefillTest, LevelTableDraws) {
    ItemPiecesCreate* s = spawner(4, 8, 1);
    struct Case {
        const char* name;
        std::vector<std::pair<std::int32_t, std::int32_t>> defaults;
        std::vector<std::pair<std::int32_t, std::int32_t>> own;  // the spawner cell's rule; empty none
        bool ok;
        std::int32_t level;  // when ok and no draw decides
        bool draws;
    };
    const Case cases[] = {
        {"a single pair gives its level without a draw", {{3, 5}}, {}, true, 3, false},
        {"the spawner's own table wins", {{3, 5}}, {{2, 1}}, true, 2, false},
        {"an empty table gives nothing", {}, {}, false, 0, false},
        {"level 0 gives nothing", {{0, 1}}, {}, false, 0, false},
        {"several pairs draw by weight", {{1, 0}, {4, 10}}, {}, true, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementDropControlData& coins = rule(D::DropElementType_Coin, 1, 0, 0, c.defaults);
        // A cell without an entry falls back to the default table, so the own entry is stored only
        // for rows that give one.
        coins.fixedExitData.clear();
        if (!c.own.empty()) {
            ElementDropExitData own;
            own.levelProbability = c.own;
            coins.fixedExitData[cellOf(*s)] = own;
        }
        // The stream's state changes with each draw, so comparing it before and after tells
        // whether one was made without knowing its value.
        const std::uint64_t before = globals().random_next;
        // The odd start value shows whether the level was written: a failed lookup has to leave -5
        // in place.
        std::int32_t level = -5;
        EXPECT_EQ(drop_.getCreateElementLevel(cellOf(*s), D::DropElementType_Coin, level), c.ok);
        EXPECT_EQ(level, c.ok ? c.level : -5);
        EXPECT_EQ(globals().random_next != before, c.draws);
    }
    std::int32_t level = -5;
    EXPECT_FALSE(drop_.getCreateElementLevel(cellOf(*s), D::DropElementType_Walnut, level)) << "no rule";
}

TEST_F(RefillTest, BoostersStopOnceTheGoalIsMetExceptFromADedicatedSpawner) {
    // The default table is empty, so a booster can come only from the tables stored for the two
    // cells below.
    ElementDropControlData& boosters = rule(D::DropElementType_Booster, 0, 0, 0, {});
    ItemPiecesCreate* mixed = spawner(3, 8, bits({D::DropElementType_Pieces, D::DropElementType_Booster}));
    ItemPiecesCreate* dedicated = spawner(5, 8, bits({D::DropElementType_Booster}));
    ElementDropExitData bombs;
    bombs.levelProbability = {{static_cast<std::int32_t>(PiecesEffectType::PiecesEffect_Bomb), 100}};
    boosters.fixedExitData[cellOf(*mixed)] = bombs;
    boosters.fixedExitData[cellOf(*dedicated)] = bombs;
    drop_.initData();

    for (ItemPiecesCreate* s : {mixed, dedicated}) {
        const Pieces* p = createAt(*s);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getEffectType(), PiecesEffectType::PiecesEffect_Bomb);
    }
    // Set after initData and noticed at the next creation, so the state of the goal is asked for
    // anew. The mixed spawner finds no boosters remaining, whereas a dedicated one does not look
    // at that number.
    host_.missionsComplete = true;
    EXPECT_EQ(createAt(*mixed)->getEffectType(), PiecesEffectType::PiecesEffect_None);
    EXPECT_EQ(createAt(*dedicated)->getEffectType(), PiecesEffectType::PiecesEffect_Bomb);
}

TEST_F(RefillTest, BoosterLevelIsTheEffectNumber) {
    ElementDropControlData& boosters = rule(D::DropElementType_Booster, 0, 0, 0, {});
    ItemPiecesCreate* s = spawner(4, 8, bits({D::DropElementType_Booster}));
    drop_.initData();
    const std::pair<std::int32_t, PiecesEffectType> cases[] = {
        {1, PiecesEffectType::PiecesEffect_Fish},       {2, PiecesEffectType::PiecesEffect_Vertical},
        {3, PiecesEffectType::PiecesEffect_Horizontal}, {4, PiecesEffectType::PiecesEffect_Bomb},
        {5, PiecesEffectType::PiecesEffect_Color},
    };
    // The table is replaced between creations, each time with a single pair, so the level is fixed
    // and no weighting comes into play. The dedicated spawner keeps gaps and remaining numbers out
    // of the test.
    for (const auto& [level, effect] : cases) {
        SCOPED_TRACE(level);
        ElementDropExitData own;
        own.levelProbability = {{level, 1}};
        boosters.fixedExitData[cellOf(*s)] = own;
        const Pieces* p = createAt(*s);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getEffectType(), effect);
    }
}

TEST_F(RefillTest, ScriptedPiecesDropFirstFromTheFrontThenTheRulesResume) {
    config().Cof_EffectWithColor = 1;  // line and bomb pieces keep their colour
    // Both rules would let their kind drop at the first creation. That the first three pieces show
    // neither proves that the script goes before the rules.
    rule(D::DropElementType_Walnut, 1000, 0, 0);
    rule(D::DropElementType_IceBox, 1000, 0, 0);
    ItemPiecesCreate* s = spawner(
        4, 8, bits({D::DropElementType_Pieces, D::DropElementType_Walnut, D::DropElementType_IceBox}));
    // Each pair is a colour number and an effect, taken from the front: 2 gives B, 1 gives A and 3
    // gives C. The key is the spawner's cell, so other spawners would not use this list.
    pool_.fixedDropOutDataList[cellOf(*s)] = {{2, PiecesEffectType::PiecesEffect_None},
                                              {1, PiecesEffectType::PiecesEffect_Bomb},
                                              {3, PiecesEffectType::PiecesEffect_Vertical}};
    drop_.initData();

    const std::pair<PiecesType, PiecesEffectType> expected[] = {
        {PiecesType::PiecesType_B, PiecesEffectType::PiecesEffect_None},
        {PiecesType::PiecesType_A, PiecesEffectType::PiecesEffect_Bomb},
        {PiecesType::PiecesType_C, PiecesEffectType::PiecesEffect_Vertical},
    };
    for (const auto& [type, effect] : expected) {
        const Pieces* p = createAt(*s);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->PiecesType, type);
        EXPECT_EQ(p->getEffectType(), effect);
        EXPECT_FALSE(hasIceBox(*p)) << "a scripted piece never gets an ice box";
        EXPECT_EQ(host_.marked.back(), p);
    }
    EXPECT_FALSE(pool_.fixedDropOutDataList.contains(cellOf(*s))) << "the spent list is removed";
    EXPECT_EQ(s->totalDropCount, 3);
    EXPECT_EQ(s->getSumElementDrop(D::DropElementType_Walnut), 0) << "scripted pieces count as no kind";
    EXPECT_EQ(s->getSumElementDrop(D::DropElementType_IceBox), 0);

    // The list is spent, and since scripted pieces did not count towards the walnuts, the first
    // piece under the rules is a walnut. Its lack of an ice box is due to its kind, as the ice box
    // rule is in force again.
    const Pieces* next = createAt(*s);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->PiecesType, PiecesType::PiecesType_Walnut);
    EXPECT_FALSE(hasIceBox(*next));
}

TEST_F(RefillTest, ScriptedPairWithoutAColourKeepsItsEffectOnARuleChosenPiece) {
    config().Cof_EffectWithColor = 1;
    ItemPiecesCreate* s = spawner(4, 8, 1);
    // Neither 0 nor 99 names a colour. The piece is then chosen by the usual rules, here a plain
    // one, and the scripted effect is put on it, so the pair is used up and not skipped.
    pool_.fixedDropOutDataList[cellOf(*s)] = {{0, PiecesEffectType::PiecesEffect_Bomb},
                                              {99, PiecesEffectType::PiecesEffect_Fish}};
    drop_.initData();
    for (const PiecesEffectType effect :
         {PiecesEffectType::PiecesEffect_Bomb, PiecesEffectType::PiecesEffect_Fish}) {
        const Pieces* p = createAt(*s);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isBaseColorTypePieces());
        EXPECT_EQ(p->getEffectType(), effect);
    }
    EXPECT_FALSE(pool_.fixedDropOutDataList.contains(cellOf(*s)));
}

TEST_F(RefillTest, CollectablesNeedARemainingNumberAnOpenMissionAndPermission) {
    pool_.missionTargetList[MissionTypeEnum::Mission_CollectA] = 5;
    pool_.CollectMinNum = 1;
    pool_.NeedCreateCollectNum = 2;
    ItemPiecesCreate* allowed = spawner(3, 8, bits({D::DropElementType_Pieces, D::DropElementType_Collect}));
    ItemPiecesCreate* plainOnly = spawner(5, 8, 1);
    drop_.initData();

    EXPECT_TRUE(createAt(*plainOnly)->isBaseColorTypePieces()) << "the spawner may not drop them";
    // Two are needed, so the counter goes 2, 1, 0 and the third piece is plain. Each collectable
    // also adds one to the current count of its mission, which ends at 2.
    const std::vector<PiecesType> made = createMany(*allowed, 3);
    EXPECT_EQ(made[0], PiecesType::PiecesType_CollectA);
    EXPECT_EQ(made[1], PiecesType::PiecesType_CollectA);
    EXPECT_TRUE(pool_.getPiecesWithPos(3, 8)->isBaseColorTypePieces()) << "none needed any more";
    EXPECT_EQ(pool_.NeedCreateCollectNum, 0);
    EXPECT_EQ(pool_.collectCurrentList.at(MissionTypeEnum::Mission_CollectA), 2);
    EXPECT_EQ(allowed->getSumElementDrop(D::DropElementType_Collect), 2);

    // A collection creator on the board: none, however many are needed.
    pool_.NeedCreateCollectNum = 2;
    // The creator supplies the collectables itself, so the spawner holds back. The needed number
    // must stay at 2, because the plain piece made instead covers none of it.
    ASSERT_NE(element(4, 4, E::Ele_CollectionCreator, 4), nullptr);
    EXPECT_TRUE(createAt(*allowed)->isBaseColorTypePieces());
    EXPECT_EQ(pool_.NeedCreateCollectNum, 2);
}

TEST_F(RefillTest, WithoutAnOpenCollectMissionAPlainPieceCountsAsNoCollectable) {
    pool_.missionTargetList[MissionTypeEnum::Mission_CollectA] = 1;
    pool_.missionProgressList[MissionTypeEnum::Mission_CollectA] = 1;  // already met
    pool_.CollectMinNum = 1;
    pool_.NeedCreateCollectNum = 2;
    ItemPiecesCreate* s = spawner(4, 8, bits({D::DropElementType_Pieces, D::DropElementType_Collect}));
    drop_.initData();
    const Pieces* p = createAt(*s);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isBaseColorTypePieces());
    // The kind is allowed and still needed, but with the mission met no collectable type can be
    // chosen. The plain piece that comes instead must leave the counters alone, and nothing may be
    // booked under Mission_None either.
    EXPECT_EQ(pool_.NeedCreateCollectNum, 2);
    EXPECT_EQ(s->getSumElementDrop(D::DropElementType_Collect), 0);
    EXPECT_FALSE(pool_.collectCurrentList.contains(MissionTypeEnum::Mission_None));
    EXPECT_FALSE(pool_.collectCurrentList.contains(MissionTypeEnum::Mission_CollectA));
}

TEST_F(RefillTest, ChameleonsNeedARemainingNumberAndPermission) {
    pool_.ChameleonNum = 3;
    pool_.NeedCreateChameleonNum = 2;
    ItemPiecesCreate* s =
        spawner(4, 8, bits({D::DropElementType_Pieces, D::DropElementType_ChameleonPieces}));
    ItemPiecesCreate* plainOnly = spawner(5, 8, 1);
    drop_.initData();
    EXPECT_EQ(createAt(*plainOnly)->getEffectType(), PiecesEffectType::PiecesEffect_None);
    // A chameleon is a colour piece carrying an effect, so both are checked. Each one lowers the
    // needed number, and after two it is 0 and the next piece has no effect.
    for (std::int32_t i = 0; i < 2; ++i) {
        const Pieces* p = createAt(*s);
        EXPECT_TRUE(p->isBaseColorTypePieces());
        EXPECT_EQ(p->getEffectType(), PiecesEffectType::PiecesEffect_Chameleon);
    }
    EXPECT_EQ(createAt(*s)->getEffectType(), PiecesEffectType::PiecesEffect_None);
    EXPECT_EQ(pool_.NeedCreateChameleonNum, 0);
}

TEST_F(RefillTest, IceBoxSitsOnlyOnPlainChameleonAndBoosterPieces) {
    struct Case {
        const char* name;
        std::int32_t level;  // the spawner's kinds besides IceBox
        std::function<void(RefillTest&)> setUp;
        bool iceBox;
    };
    const Case cases[] = {
        {"plain", bits({D::DropElementType_Pieces}), [](RefillTest&) {}, true},
        {"chameleon", bits({D::DropElementType_ChameleonPieces}),
         [](RefillTest& t) { t.pool_.ChameleonNum = t.pool_.NeedCreateChameleonNum = 5; }, true},
        {"booster", bits({D::DropElementType_Booster}),
         [](RefillTest& t) {
             t.rule(D::DropElementType_Booster, 0, 0, 0, {{2, 1}});
         },
         true},
        {"collectable", bits({D::DropElementType_Collect}),
         [](RefillTest& t) {
             t.pool_.missionTargetList[MissionTypeEnum::Mission_CollectB] = 9;
             t.pool_.NeedCreateCollectNum = 5;
         },
         false},
        {"liquorice", bits({D::DropElementType_Liquorice}),
         [](RefillTest& t) { t.rule(D::DropElementType_Liquorice, 50, 0, 0); }, false},
        {"walnut", bits({D::DropElementType_Walnut}),
         [](RefillTest& t) { t.rule(D::DropElementType_Walnut, 50, 0, 0); }, false},
        {"coin", bits({D::DropElementType_Coin}),
         [](RefillTest& t) { t.rule(D::DropElementType_Coin, 50, 0, 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefillTest& t = *this;
        // A fresh pool for each row takes away the rules and the piece of the row before; the
        // colours have to be enabled again afterwards, or plain pieces would have nothing to
        // choose from.
        t.pool_.initData();
        for (auto type : {PiecesType::PiecesType_A, PiecesType::PiecesType_B, PiecesType::PiecesType_C}) {
            t.pool_.normalPiecesTypeEnable[type] = true;
        }
        t.pool_.CollectMinNum = 1;
        t.host_.marked.clear();
        t.rule(D::DropElementType_IceBox, 50, 0, 0, {{2, 1}});
        c.setUp(t);
        // Adding IceBox to the mask makes each spawner a mixed one, so the remaining numbers
        // count. That is why the rows ask for 50 of their kind or set the needed number to 5.
        ItemPiecesCreate* s = t.spawner(4, 8, c.level | bits({D::DropElementType_IceBox}));
        t.drop_.initData();
        Pieces* p = t.createAt(*s);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(t.hasIceBox(*p), c.iceBox);
        // Box and custom mark exclude each other: a boxed piece leaves the host's list empty,
        // while an unboxed one is marked exactly once. The box must also take level 2 from its own
        // rule and be counted as a drop of its own kind.
        if (c.iceBox) {
            const ItemBase* box = t.pool_.getFixedElement(E::Ele_IceBox, 4, 8);
            EXPECT_EQ(box->ItemLevel(), 2);
            EXPECT_EQ(box->CurrentPos, p->CurrentPos) << "the box starts where its piece does";
            EXPECT_TRUE(t.host_.marked.empty()) << "a boxed piece gets no custom mark";
            EXPECT_EQ(s->getSumElementDrop(D::DropElementType_IceBox), 1);
        } else {
            EXPECT_EQ(t.host_.marked, std::vector<Pieces*>{p});
        }
    }
}

TEST_F(RefillTest, SpawnersAreServedInRandomOrderSoEitherMayTakeTheLastDrop) {
    std::set<std::int32_t> winners;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        pool_.initData();
        for (auto type : {PiecesType::PiecesType_A, PiecesType::PiecesType_B, PiecesType::PiecesType_C}) {
            pool_.normalPiecesTypeEnable[type] = true;
        }
        rule(D::DropElementType_Walnut, 1, 0, 0);  // one walnut wanted
        ItemPiecesCreate* left = spawner(3, 8, bits({D::DropElementType_Pieces, D::DropElementType_Walnut}));
        ItemPiecesCreate* right = spawner(5, 8, bits({D::DropElementType_Pieces, D::DropElementType_Walnut}));
        drop_.initData();
        pool_.setChessBoardSeed(seed);
        // Looks ahead at the spawner pick and puts the state back, so piecesCreateNew makes the
        // same draw. With two spawners in the list, 0 means the left one is served first and 1 the
        // right one.
        const std::uint64_t state = globals().random_next;
        const std::int32_t first = pool_.RandomInt(0, 1);
        globals().random_next = state;

        std::vector<ItemPiecesCreate*> list{left, right};
        // Both are served in one call, and the remaining number falls between them: the first
        // takes the one walnut wanted, the second finds none left and makes a plain piece.
        drop_.piecesCreateNew(list);
        const ItemPiecesCreate* served = first == 0 ? left : right;
        const ItemPiecesCreate* other = first == 0 ? right : left;
        EXPECT_EQ(pool_.getPiecesWithPos(served->Column, served->Row)->PiecesType,
                  PiecesType::PiecesType_Walnut);
        EXPECT_TRUE(pool_.getPiecesWithPos(other->Column, other->Row)->isBaseColorTypePieces());
        winners.insert(served->Column);
    }
    // Over the twelve seeds each column has to win at least once, which a fixed order of service
    // could not achieve.
    EXPECT_EQ(winners.size(), 2u);
}

TEST_F(RefillTest, NewPieceStartsOneCellUpstreamAndGoesToTheModel) {
    road(4, 4, 2);  // the spawner's tile points right
    ItemPiecesCreate* sideways = spawner(4, 4, 1);
    ItemPiecesCreate* down = spawner(6, 8, 1);
    drop_.initData();

    const Pieces* a = createAt(*sideways);
    ASSERT_NE(a, nullptr);
    // The tile points right, so upstream is one column to the left. The piece starts there and
    // moves by (1, 0) into the spawner's own cell.
    EXPECT_EQ(a->CurrentPos, centre(3, 4));
    ASSERT_EQ(drop_.starts.size(), 1u);
    EXPECT_EQ(drop_.starts[0].pieces, a);
    EXPECT_EQ(drop_.starts[0].direction, CoordinateInt(1, 0));

    // The version is read at each creation, so it can be switched after initData. The next piece
    // is handed to piecesIntoDropping instead.
    drop_.DropVersionCode = 1;
    const Pieces* b = createAt(*down);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->CurrentPos, centre(6, 9)) << "above the board";
    ASSERT_EQ(drop_.falls.size(), 1u);
    EXPECT_EQ(drop_.falls[0].pieces, b);
    EXPECT_EQ(drop_.falls[0].dropType, DropType::DropType_Vertical);
    EXPECT_FALSE(drop_.falls[0].transDrop);
    EXPECT_TRUE(drop_.falls[0].checkFollowBefore);
    // Still the entry of the first piece: under version 1 the new piece is handed over once, not
    // to both methods.
    EXPECT_EQ(drop_.starts.size(), 1u);
    EXPECT_EQ(sideways->totalDropCount, 1);
    EXPECT_EQ(down->totalDropCount, 1);
}

}  // namespace refill_test
}  // namespace m3
