// Spawner cells (ItemPiecesCreate: the kinds a level allows, single-kind spawners, the gap between
// special drops) and portals (ItemTransmit: the "transmit" entries of a level file, shown and
// hidden ends, the order of the exits, pieces passing a hidden pair).
#include "engine/items/ItemPiecesCreate.h"
#include "engine/items/ItemTransmit.h"
#include "engine/refill/DropControlBase.h"
#include "engine/refill/DropControlV2.h"
#include "engine/tests/DropControlTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace m3 {
namespace spawner_portal_test {

using D = DropElementTypeEnum;
using E = MyElement;

// Kinds are single bits, so a spawner's level is a mask of them: 16 is walnuts alone and 17 is
// pieces (1) plus walnuts (16).
constexpr std::int32_t bit(D kind) {
    return static_cast<std::int32_t>(kind);
}

// The shared spawner rules with the two movement slots left empty: a new piece stays on its
// spawner's cell.
class StillDropControl : public DropControlBase {
public:
    using DropControlBase::DropControlBase;
    // createAt relies on this: as nothing moves the new piece, it can be read back from the
    // spawner's own cell.
    void piecesStartingMove(Pieces& /*pieces*/, CoordinateInt /*moveDirection*/) override {}
    void piecesIntoDropping(Pieces& /*pieces*/, DropType /*dropType*/, bool /*transDrop*/,
                            bool /*checkFollowBefore*/) override {}
};

class SpawnerPortalTest : public DropControlFixture {
public:
    // A level text of the given size and extra keys; spawners and the rest go in the keys.
    static std::string levelText(std::int32_t columns, std::int32_t rows, const std::string& keys) {
        // The keys are pasted in as they are, after a comma, so they must be one or more complete
        // JSON members; an empty string would leave a trailing comma and break the text.
        return R"({"eVersion": 4, "column": )" + std::to_string(columns) + R"(, "row": )" +
               std::to_string(rows) + R"(, "colorEnable": [1, 1, 1, 1], )" + keys + "}";
    }
    ItemPiecesCreate* spawnerAt(std::int32_t column, std::int32_t row) {
        // The cast is unchecked and relies on the element kind asked for; a null result stays
        // null, so callers can test it.
        return static_cast<ItemPiecesCreate*>(pool_.getFixedElement(E::Ele_PiecesCreate, column, row));
    }
    // Empties the spawner's cell and lets it create one piece; the piece made.
    Pieces* createAt(ItemPiecesCreate& spawner) {
        // The old piece goes first, so the one read back at the end can only be the new one. The
        // list holds a single spawner, which keeps other spawners of the level from creating
        // pieces and drawing random numbers in between.
        pool_.deletePieces(pool_.getPiecesWithPos(spawner.Column, spawner.Row));
        std::vector<ItemPiecesCreate*> list{&spawner};
        drop_.piecesCreateNew(list);
        return pool_.getPiecesWithPos(spawner.Column, spawner.Row);
    }
    bool itemsAtIsEmpty(std::int32_t column, std::int32_t row) const {
        const MatchItem* stack = pool_.getItemsAtColumnRow(column, row);
        // A cell without a stack gives false, so a wrong position cannot pass as an empty cell.
        return stack != nullptr && stack->getWholeItems().empty();
    }
    std::vector<const ItemTransmit*> ends(E kind) const {
        std::vector<const ItemTransmit*> out;
        // Keeps the order of the pool's list, which the test of the exit order depends on.
        for (const auto& ref : *pool_.getElementList(kind)) {
            out.push_back(static_cast<const ItemTransmit*>(ref.get()));
        }
        return out;
    }

    // Declared before drop_, which keeps its address: members are destroyed in reverse order, so
    // the host outlives the drop control.
    FakeDropHost host_;
    StillDropControl drop_{pool_, &host_};
};

// ---- Spawners ----

TEST_F(SpawnerPortalTest, SpawnerLevelAllowsExactlyTheKindsOfItsBits) {
    // Covers no bit (0), single bits (1, 16, 64), mixtures (3, 5, 129, 161) and all eight low bits
    // (255).
    const std::int32_t levels[] = {0, 1, 3, 16, 5, 64, 129, 255, 1 | 32 | 128};
    for (const std::int32_t level : levels) {
        SCOPED_TRACE(level);
        ItemPiecesCreate spawner(pool_.uuidCreator(), 4, 8);
        spawner.setItemLevel(level);
        EXPECT_EQ(spawner.ItemLevel(), level);
        for (const D kind : TotalDropAvailableList) {
            SCOPED_TRACE(bit(kind));
            const bool allowed = (level & bit(kind)) != 0;
            EXPECT_EQ(spawner.checkDropAvailable(kind), allowed);
            // Being the only kind means equality with the level, not just a set bit: for walnuts
            // 16 passes, while 255 allows them but is not walnut-only.
            EXPECT_EQ(spawner.checkDropElementOnly(kind), level == bit(kind));
            if (allowed) {
                EXPECT_EQ(spawner.getTotalDropWhenLastDrop(kind), 0);
                EXPECT_EQ(spawner.getIntervalWithElementDrop(kind), -1) << "no gap drawn yet";
                EXPECT_EQ(spawner.getSumElementDrop(kind), 0);
            }
        }
        // Checked for each level, 255 included: no mask makes "none" a kind that can drop.
        EXPECT_FALSE(spawner.checkDropAvailable(D::DropElementType_None));
    }
}

TEST_F(SpawnerPortalTest, NewLevelRestartsTheCountersOfTheKindsItAllowsAndLeavesTheOthers) {
    ItemPiecesCreate spawner(pool_.uuidCreator(), 4, 8);
    spawner.setItemLevel(bit(D::DropElementType_Pieces) | bit(D::DropElementType_Liquorice));
    // The values 7, 4 and 1 all differ from the fresh state of 0, -1 and 0, so a restart and a
    // counter left alone cannot be confused.
    for (const D kind : {D::DropElementType_Pieces, D::DropElementType_Liquorice}) {
        spawner.setTotalDropWhenLastDrop(kind, 7);
        spawner.setIntervalWithElementDrop(kind, 4);
        spawner.increaseSumElementDrop(kind);
    }
    spawner.increaseCreateEleCount(7);

    // The second level covers three cases: pieces are dropped from the mask, liquorice stays in it
    // and walnuts are new. Liquorice shows that a kind allowed before and after is restarted too.
    spawner.setItemLevel(bit(D::DropElementType_Liquorice) | bit(D::DropElementType_Walnut));
    EXPECT_FALSE(spawner.checkDropAvailable(D::DropElementType_Pieces));
    EXPECT_EQ(spawner.getTotalDropWhenLastDrop(D::DropElementType_Pieces), 7) << "left as it was";
    EXPECT_EQ(spawner.getIntervalWithElementDrop(D::DropElementType_Pieces), 4);
    EXPECT_EQ(spawner.getSumElementDrop(D::DropElementType_Pieces), 1);
    for (const D kind : {D::DropElementType_Liquorice, D::DropElementType_Walnut}) {
        EXPECT_TRUE(spawner.checkDropAvailable(kind));
        EXPECT_EQ(spawner.getTotalDropWhenLastDrop(kind), 0);
        EXPECT_EQ(spawner.getIntervalWithElementDrop(kind), -1);
        EXPECT_EQ(spawner.getSumElementDrop(kind), 0);
    }
    EXPECT_EQ(spawner.totalDropCount, 7) << "the total is not a per-kind counter";
}

// Level 16 drops walnuts only: none wanted on the board, no permission test, no gap, no maximum.
// A spawner of pieces and walnuts (17) under the same rule makes none. Without a positive level
// in the table even the walnut-only spawner falls back to a plain piece.
TEST_F(SpawnerPortalTest, WalnutOnlySpawnerDropsWalnutsAsLongAsTheTableGivesALevel) {
    struct Case {
        const char* name;
        const char* weights;
        std::set<std::int32_t> levels;  // the walnut levels it may make; empty: no walnut
    };
    // The keys give the walnut level in their suffix and its weight as the value, so a weight of 0
    // leaves no level to pick.
    const Case cases[] = {
        {"level 2 only", R"("walPro_2": 100)", {2}},
        {"levels 1 and 3", R"("walPro_1": 40, "walPro_3": 60)", {1, 3}},
        {"no weights", R"("walPro_1": 0)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Row 2 of "element" puts a walnut-only spawner (16) at column 0 and a mixed one (17) at
        // column 1. The wanted count of 0 and the gap of 9 would hold walnuts back under the
        // shared rules, so whatever the first spawner drops shows that it bypasses them.
        loadLevelText(levelText(3, 3,
                                std::string(R"("walMinCount": 0, "walMinGap": 9, "walMaxGap": 9, )") +
                                    c.weights + R"(, "element": [[], [], [[1, 16], [1, 17], []]])"));
        drop_.initData();
        ItemPiecesCreate* only = spawnerAt(0, 2);
        ItemPiecesCreate* mixed = spawnerAt(1, 2);
        ASSERT_NE(only, nullptr);
        ASSERT_NE(mixed, nullptr);
        ASSERT_TRUE(only->checkDropElementOnly(D::DropElementType_Walnut));
        // Twelve rounds run past the gap of 9, so the mixed spawner's lack of walnuts is not just
        // a gap still running.
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            const Pieces* fromOnly = createAt(*only);
            const Pieces* fromMixed = createAt(*mixed);
            ASSERT_NE(fromOnly, nullptr);
            ASSERT_NE(fromMixed, nullptr);
            // Compares two booleans, so it fails both when a walnut is missing and when one
            // appears without any weight.
            EXPECT_EQ(fromOnly->PiecesType == PiecesType::PiecesType_Walnut, !c.levels.empty());
            if (!c.levels.empty()) {
                EXPECT_EQ(c.levels.count(fromOnly->ItemLevel()), 1u) << fromOnly->ItemLevel();
            }
            EXPECT_NE(fromMixed->PiecesType, PiecesType::PiecesType_Walnut);
        }
        // Plain fallback pieces count in the total as well, which is why it is 12 in all three
        // cases while the walnut sum is 12 or 0.
        EXPECT_EQ(only->totalDropCount, 12);
        EXPECT_EQ(only->getSumElementDrop(D::DropElementType_Walnut), c.levels.empty() ? 0 : 12);
    }
}

// With gap bounds 3 and 5, a spawner that just dropped a liquorice piece makes none among the next
// gap pieces (gap drawn from the board stream, 3 to 5) and makes one right after. Same seed, same
// pieces; over the seeds every gap of the range turns up.
TEST_F(SpawnerPortalTest, LiquoriceGapIsDrawnFromThreeToFiveAndKeptUntilTheNextLiquorice) {
    // The wanted count of 100 is more than the nine cells can hold, so the demand for liquorice
    // never ends and the gap alone decides when one comes. Spawner level 5 is pieces (1) plus
    // liquorice (4).
    const std::string text = levelText(
        3, 3, R"("liqMinCount": 100, "liqMinGap": 3, "liqMaxGap": 5, "element": [[], [], [[], [1, 5], []]])");
    const auto play = [&](std::uint64_t seed, std::vector<std::int32_t>& gaps) {
        // Reloading gives a spawner with fresh counters. The seed is set last, so draws made while
        // loading or in initData cannot shift the stream, and two plays of one seed start alike.
        loadLevelText(text);
        drop_.initData();
        pool_.setChessBoardSeed(seed);
        ItemPiecesCreate* spawner = spawnerAt(1, 2);
        std::vector<PiecesType> made;
        // run counts the plain pieces since the last liquorice, and heldGap is the gap the spawner
        // held after the latest of them. Both restart after a liquorice.
        std::int32_t run = 0;
        std::int32_t heldGap = -1;
        for (int i = 0; i < 80; ++i) {
            const Pieces* p = createAt(*spawner);
            if (p == nullptr) {
                // The lambda returns a value, so a fatal ASSERT, which returns nothing, cannot be
                // used here; the loop breaks instead.
                ADD_FAILURE() << "no piece";
                break;
            }
            made.push_back(p->PiecesType);
            if (p->PiecesType == PiecesType::PiecesType_Liquorice) {
                // With a drawn gap of 3, three plain pieces bring run to 3 and the fourth piece
                // must be the liquorice. The first gap is held to the same rule: a liquorice as
                // the very first piece would compare 0 with -1 and fail.
                EXPECT_EQ(run, heldGap) << "a liquorice exactly when the drawn gap has passed";
                EXPECT_EQ(spawner->getIntervalWithElementDrop(D::DropElementType_Liquorice), -1)
                    << "the gap is drawn anew after each";
                // The total already includes the liquorice just made, so the next gap is measured
                // from that piece.
                EXPECT_EQ(spawner->getTotalDropWhenLastDrop(D::DropElementType_Liquorice),
                          spawner->totalDropCount);
                gaps.push_back(run);
                run = 0;
                heldGap = -1;
            } else {
                EXPECT_TRUE(p->isBaseColorTypePieces());
                // Read after the piece is made, because the gap is drawn while creating; from the
                // first plain piece on it must lie within the bounds.
                heldGap = spawner->getIntervalWithElementDrop(D::DropElementType_Liquorice);
                EXPECT_GE(heldGap, 3);
                EXPECT_LE(heldGap, 5);
                ++run;
            }
        }
        EXPECT_EQ(spawner->getSumElementDrop(D::DropElementType_Liquorice),
                  static_cast<std::int32_t>(gaps.size()));
        return made;
    };
    std::set<std::int32_t> seen;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::vector<std::int32_t> gaps;
        const std::vector<PiecesType> first = play(seed, gaps);
        // The longest cycle is five plain pieces and one liquorice, six in all, so 80 pieces hold
        // at least 13 full cycles (78 pieces).
        ASSERT_GE(gaps.size(), 13u) << "80 pieces hold at least 13 gaps of 5";
        for (const std::int32_t gap : gaps) {
            EXPECT_GE(gap, 3);
            EXPECT_LE(gap, 5);
            seen.insert(gap);
        }
        std::vector<std::int32_t> again;
        // The whole sequence of types is compared, so a stray extra draw from the stream that
        // changed any piece would show, not just a changed gap.
        EXPECT_EQ(play(seed, again), first) << "same seed, same pieces";
        EXPECT_EQ(again, gaps);
    }
    // Checks both ways: no gap outside the range, and all three lengths met over the 20 seeds.
    EXPECT_EQ(seen, (std::set<std::int32_t>{3, 4, 5}));
}

// ---- Portals ----

TEST_F(SpawnerPortalTest, PortalEntryNeedsFourValuesAndOnlyAFifthValueOfOneOrNoneShowsIt) {
    struct Case {
        const char* entry;
        bool made;
        bool shown;
    };
    // An entry reads entrance column, entrance row, exit column, exit row, then the optional shown
    // flag. Values such as 2 and -1 check that the flag is compared with 1 and not just with zero,
    // and the six-value entry that a further value is ignored.
    const Case cases[] = {
        {"[1, 5, 2, 2]", true, true},
        {"[1, 5, 2, 2, 1]", true, true},
        {"[1, 5, 2, 2, 0]", true, false},
        {"[1, 5, 2, 2, 2]", true, false},
        {"[1, 5, 2, 2, -1]", true, false},
        {"[1, 5, 2, 2, 1, 0]", true, true},
        {"[1, 5, 2]", false, false},
        {"[1]", false, false},
        {"[]", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        loadLevelText(levelText(4, 7, std::string(R"("transmit": [)") + c.entry + "]"));
        const auto ins = ends(E::Ele_Transmit_In);
        const auto outs = ends(E::Ele_Transmit_Out);
        if (!c.made) {
            // A short entry must leave nothing behind, neither half a pair in the lists nor an
            // item on the cell that its first two values name.
            EXPECT_TRUE(ins.empty());
            EXPECT_TRUE(outs.empty());
            EXPECT_TRUE(itemsAtIsEmpty(1, 5));
            continue;
        }
        ASSERT_EQ(ins.size(), 1u);
        ASSERT_EQ(outs.size(), 1u);
        const ItemTransmit* in = ins[0];
        const ItemTransmit* out = outs[0];
        EXPECT_EQ(in->TransmitType, ItemTransmitTypeEnum::TransmitType_In);
        EXPECT_EQ(out->TransmitType, ItemTransmitTypeEnum::TransmitType_Out);
        EXPECT_EQ(CoordinateInt(in->Column, in->Row), CoordinateInt(1, 5));
        // The two ends point at each other: the entrance at (1, 5) names (2, 2) as its partner,
        // and the exit at (2, 2) names (1, 5).
        EXPECT_EQ(CoordinateInt(in->PartnerColumn, in->PartnerRow), CoordinateInt(2, 2));
        EXPECT_EQ(CoordinateInt(out->Column, out->Row), CoordinateInt(2, 2));
        EXPECT_EQ(CoordinateInt(out->PartnerColumn, out->PartnerRow), CoordinateInt(1, 5));
        EXPECT_EQ(in->IsShowOnChessboard, c.shown);
        EXPECT_EQ(out->IsShowOnChessboard, c.shown) << "both ends alike";
        // Pointer equality shows that the pool's list and the cell's stack refer to the same
        // object, not to two copies.
        EXPECT_EQ(pool_.getFixedElement(E::Ele_Transmit_In, 1, 5), in) << "on its cell's stack";
        EXPECT_EQ(pool_.getFixedElement(E::Ele_Transmit_Out, 2, 2), out);
        EXPECT_EQ(in->ItemLevel(), 0);
        EXPECT_EQ(in->OrderType(), OrderTypeEnum::OrderType_None);
    }
}

TEST_F(SpawnerPortalTest, PortalExitsAreListedByRowThenColumnAndEntrancesInFileOrder) {
    loadLevelText(levelText(7, 9, R"("transmit": [[0, 8, 6, 5], [1, 8, 4, 2], [2, 8, 3], [3, 8, 1, 2, 0],
                                                 [4, 8, 0, 7], [5, 8, 2, 5]])"));
    std::vector<CoordinateInt> exits;
    for (const ItemTransmit* out : ends(E::Ele_Transmit_Out)) exits.emplace_back(out->Column, out->Row);
    // In file order the exits are (6, 5), (4, 2), (1, 2), (0, 7) and (2, 5). Sorting by row gives
    // 2, 2, 5, 5, 7, and within a row the lower column comes first, so (1, 2) precedes (4, 2).
    EXPECT_EQ(exits, (std::vector<CoordinateInt>{{1, 2}, {4, 2}, {2, 5}, {6, 5}, {0, 7}}));
    std::vector<std::int32_t> entranceColumns;
    for (const ItemTransmit* in : ends(E::Ele_Transmit_In)) entranceColumns.push_back(in->Column);
    EXPECT_EQ(entranceColumns, (std::vector<std::int32_t>{0, 1, 3, 4, 5}))
        << "the three-value entry is skipped";
    // Each exit still knows its own entrance after the sort.
    for (const ItemTransmit* out : ends(E::Ele_Transmit_Out)) {
        // Goes back through the partner's position rather than the list index, because the two
        // lists are in different orders and equal indexes do not make a pair.
        const ItemBase* in = pool_.getFixedElement(E::Ele_Transmit_In, out->PartnerColumn, out->PartnerRow);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(CoordinateInt(static_cast<const ItemTransmit*>(in)->PartnerColumn,
                                static_cast<const ItemTransmit*>(in)->PartnerRow),
                  CoordinateInt(out->Column, out->Row));
    }
}

// Showing is for the views only: a hidden pair carries pieces past a hole exactly like a shown one.
TEST_F(SpawnerPortalTest, HiddenPortalCarriesPiecesLikeAShownOne) {
    // Two columns split by a row of holes; each column's pair bridges the gap.
    const std::string text = levelText(2, 6, R"("transmit": [[0, 3, 0, 1], [1, 3, 1, 1, 0]],
        "element": [[], [], [[2, 1], [2, 1]], [], [], [[1, 1], [1, 1]]])");
    loadLevelText(text);
    // The first pair has no fifth value and is shown, the second ends in 0 and is hidden. Checking
    // this first makes sure that the comparison below really has one of each.
    EXPECT_TRUE(static_cast<const ItemTransmit*>(pool_.getFixedElement(E::Ele_Transmit_In, 0, 3))
                    ->IsShowOnChessboard);
    EXPECT_FALSE(static_cast<const ItemTransmit*>(pool_.getFixedElement(E::Ele_Transmit_In, 1, 3))
                     ->IsShowOnChessboard);
    // This test needs pieces that really move, so it uses its own drop control in place of the
    // fixture's drop_, whose movement slots are empty.
    DropControlV2 drop(pool_, &host_);
    drop.initData();
    std::int32_t frames = 0;
    // The limit of 2000 frames, about 33 seconds of board time, keeps a refill that never settles
    // from hanging the test. Completion reported in the first frame is not accepted, as the refill
    // may not have got going yet.
    for (; frames < 2000; ++frames) {
        drop.update(1.0f / 60.0f);
        if (drop.handleComplete() && frames > 0) break;
    }
    ASSERT_LT(frames, 2000) << "the refill settles";
    for (const std::int32_t column : {0, 1}) {
        SCOPED_TRACE(column);
        // Row 2 is left out because it is the row of holes; rows 0 and 1 lie below it and row 5
        // holds the spawners.
        for (const std::int32_t row : {0, 1, 3, 4, 5}) {
            EXPECT_NE(pool_.getPiecesWithPos(column, row), nullptr) << "row " << row;
        }
    }
    std::int32_t startsAtHidden = 0;
    std::int32_t startsAtShown = 0;
    // Each recorded start is sorted by its entrance's flag. Rows 0 and 1 are cut off from the
    // spawners, so two pieces per column have to pass the portal, which gives two starts for each
    // pair.
    for (const auto& [in, out] : recorder_.transmitStarts) {
        (in->IsShowOnChessboard ? startsAtShown : startsAtHidden) += 1;
    }
    EXPECT_EQ(startsAtHidden, startsAtShown);
    EXPECT_EQ(startsAtHidden, 2) << "two cells below each gap";
}

}  // namespace spawner_portal_test
}  // namespace m3
