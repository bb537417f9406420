/*
 * Checks how jam spreads along a one-row board, carried by an effect's hit or laid by a match. A
 * line's hit is one MatchInfoDef passed from cell to cell: its attackJam flag is set at a jammed
 * cell, jams the cells after it and is dropped at a blocker, so cells must be visited in order
 * with the same object. Results are read in three places: the jam left in pool_, the mission
 * credits in host_ and the messages in log_. The tests that create jam compare them cell for cell,
 * so a skipped cell must be missing from all three.
 */
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemCurtain.h"
#include "engine/items/ItemJam.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlHost.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace m3 {
namespace jam_test {

using E = MyElement;
using M = MissionTypeEnum;
using MT = MatchTypeEnum;
using PT = PiecesType;

// Records the mission credits the match control hands out.
class CreditHost : public MatchControlHost {
public:
    // A credit for any other mission kind fails the test. Cells are kept in call order and with
    // duplicates, so a cell credited twice shows up when a test compares the whole list.
    void completeFixedTypeMission(MissionTypeEnum missionType, std::int32_t column,
                                  std::int32_t row) override {
        EXPECT_EQ(missionType, M::Mission_Jam);
        credits.emplace_back(column, row);
    }
    std::vector<CoordinateInt> credits;
};

// Keeps the cells of every MsgCreateJam.
class JamLog : public MsgDispatchDelegate {
public:
    // Coordinates are copied out of the jam items, so the log holds no pointers into the board.
    // Each message makes one entry, which lets a test tell one message for two cells from two
    // messages of one cell each.
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        if (msgType != MsgDispatchType::Msg_CreateJam) {
            return;
        }
        std::vector<CoordinateInt> cells;
        for (const ItemJam* jam : static_cast<const MsgCreateJam&>(msgData).newCreateJamList) {
            cells.emplace_back(jam->Column, jam->Row);
        }
        posts.push_back(cells);
    }
    std::vector<std::vector<CoordinateInt>> posts;
};

class JamTest : public MatchControlFixture {
public:
    JamTest() {
        control_.setHost(&host_);
        context_.msgDispatch().registMsgReceive(log_);
    }
    // host_ and log_ are members of this class and are destroyed before the inherited control_ and
    // context_, so both have to be unhooked here while they still exist.
    ~JamTest() override {
        context_.msgDispatch().removeMsgReceive(log_);
        control_.setHost(nullptr);
    }

    // A failed ASSERT ends this helper, not the calling test, which then goes on without the jam.
    void jam(std::int32_t c, std::int32_t r) { ASSERT_NE(element(c, r, E::Ele_Jam, 1), nullptr); }
    // A cell without an item stack gives a null pointer and counts as having no jam, so jamRow can
    // ask about holes too.
    bool hasJam(std::int32_t c, std::int32_t r) {
        const MatchItem* items = pool_.getItemsAtColumnRow(c, r);
        return items != nullptr && items->isHaveFixedItem(E::Ele_Jam);
    }
    // The jammed cells of row 0, as a string: 'j' jam, '-' none.
    std::string jamRow() {
        std::string row;
        for (std::int32_t c = 0; c < globals().TotalNumColumns; ++c) {
            row += hasJam(c, 0) ? 'j' : '-';
        }
        return row;
    }

    CreditHost host_;
    JamLog log_;
};

// ---- An effect entering cells ----

struct WalkCase {
    const char* name;
    const char* board;                    // one row
    const char* jamBefore;                // 'j' where jam lies before the walk
    std::function<void(JamTest&)> setup;  // extra elements
    MT matchType;
    bool startsWithJam;          // the hit carries jam from the start
    bool ignoreObstacleAtStart;  // the cross prop's line start
    const char* jamAfter;
    // The value of attackJam after the last column, which shows whether the jam was still carried
    // or was lost on the way.
    bool carriesAtEnd;
};

// Walks one hit over the columns from left to right. In the first case column 0 holds jam, so the
// line picks it up and jams columns 1 and 2; the walnut in column 3 takes the jam away, and
// columns 4 and 5 stay clean: "jjj---" with attackJam false.
TEST_F(JamTest, AnEffectWalkingCellsCarriesJamByTheRules) {
    const auto none = [](JamTest&) {};
    const WalkCase cases[] = {
        {"a line from a jammed cell jams up to a walnut", "AAAwAA", "j-----", none, MT::MatchType_Horizontal,
         false, false, "jjj---", false},
        {"a line from a clean cell picks jam up on the way", "AAAAAA", "--j---", none,
         MT::MatchType_Horizontal, false, false, "--jjjj", true},
        {"a vertical line follows the same rule", "AAAAAA", "--j---", none, MT::MatchType_Vertical, false,
         false, "--jjjj", true},
        {"a line loses its jam at a jam-stopping item", "AA.AA", "-----",
         [](JamTest& t) { t.element(2, 0, E::Ele_Egg, 1); }, MT::MatchType_Horizontal, true, false, "jj-__",
         false},
        {"a drill jams behind obstacle pieces too", "AAwAA", "j----", none, MT::MatchType_Drill, false, false,
         "jjjjj", true},
        {"a bomb's jam passes obstacles without being lost", "wAwA", "----", none, MT::MatchType_Bomb, true,
         false, "-j-j", true},
        {"a bomb does not pick jam up", "AAAA", "-j--", none, MT::MatchType_Bomb, false, false, "-j--",
         false},
        {"a cross prop's line starts with the jam under a liquorice", "LAA", "j--", none,
         MT::MatchType_Horizontal, false, true, "jjj", true},
        {"any other line stops at the liquorice", "LAA", "j--", none, MT::MatchType_Horizontal, false, false,
         "j--", false},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string board = c.board;
        std::string expected = c.jamAfter;
        // An underscore in an expected row means the same as '-', because jamRow writes '-' for
        // each cell without jam.
        std::replace(expected.begin(), expected.end(), '_', '-');
        const bool liquorice = board[0] == 'L';
        // 'L' is a mark of this table, looked for in column 0 alone. It is turned into an empty
        // cell for setBoard, and the liquorice is put there as a piece once the board exists.
        if (liquorice) {
            board[0] = '.';
        }
        setBoard({board});
        if (liquorice) {
            piece(0, 0, PT::PiecesType_Liquorice, PiecesEffectType::PiecesEffect_None, 1);
        }
        for (std::int32_t col = 0; c.jamBefore[col] != '\0'; ++col) {
            if (c.jamBefore[col] == 'j') {
                jam(col, 0);
            }
        }
        // Runs after the pieces and the jam are in place, so an extra element is added to an
        // otherwise finished board.
        c.setup(*this);
        MatchInfoDef hit(c.matchType);
        hit.attackJam = c.startsWithJam;
        for (std::int32_t col = 0; col < globals().TotalNumColumns; ++col) {
            // The same hit object goes to each column, as the control changes its attackJam on the
            // way. The obstacle exception is passed for column 0 alone, so a later obstacle still
            // stops the line.
            control_.handleEffectMatchCreateJam(col, 0, hit, col == 0 && c.ignoreObstacleAtStart);
        }
        EXPECT_EQ(jamRow(), expected);
        EXPECT_EQ(hit.attackJam, c.carriesAtEnd);
    }
}

// The hit reaches column 0 while still clean and leaves it so, picks the jam up at column 1 and
// lays it on 2 and 3. A new MatchInfoDef for each cell would lose what was picked up.
TEST_F(JamTest, AStrikeKeepsTheJamItPicksUpForTheCellsAfterIt) {
    setBoard({"AAAA"});
    jam(1, 0);
    MatchInfoDef lineHit(MT::MatchType_Horizontal);
    for (std::int32_t c = 0; c < 4; ++c) {
        control_.fixedPosHappenEffectMatch(lineHit, c, 0, true);
    }
    EXPECT_EQ(jamRow(), "-jjj");
    EXPECT_TRUE(lineHit.attackJam);
}

// Fires a real line effect from column 0 and runs the board to rest. Column 0 held jam before the
// shot, so it earns no credit; columns 1 and 2 are credited in the order they are struck, and the
// walnut in column 3 ends the spread.
TEST_F(JamTest, ALineFiredFromJamJamsTheCellsItStrikesUpToAWalnut) {
    setBoard({"hAAwAA"});
    jam(0, 0);
    control_.effectHorizontalPiecesMatch(0, 0, EffectSwapEnum::EffectSwap_None, MatchWayEnum::MatchWay_None);
    ASSERT_GT(runToRest(), 0);
    EXPECT_EQ(jamRow(), "jjj---");
    EXPECT_EQ(host_.credits, (std::vector<CoordinateInt>{{1, 0}, {2, 0}}));
}

// ---- Creating jam ----

TEST_F(JamTest, ANormalMatchOnJamJamsTheOtherCellsOnceWithOneMessage) {
    setBoard({"AAAB"});
    jam(1, 0);
    control_.update(0.01f);
    EXPECT_EQ(jamRow(), "jjj-");
    EXPECT_EQ(host_.credits, (std::vector<CoordinateInt>{{0, 0}, {2, 0}}));
    ASSERT_EQ(log_.posts.size(), 1u);
    EXPECT_EQ(log_.posts[0], (std::vector<CoordinateInt>{{0, 0}, {2, 0}}));
}

TEST_F(JamTest, ListedCellsSpreadJamOnlyWhenOneHoldsIt) {
    const std::vector<CoordinateInt> cells{{0, 0}, {1, 0}, {2, 0}};

    setBoard({"AAA"});
    // The function is called directly with the cells, without a match being run. With no jam among
    // them it returns false and leaves the row clean.
    EXPECT_FALSE(control_.handleNormalMatchCreateJam(cells));
    EXPECT_EQ(jamRow(), "---");

    // Every cell jammed already: the spread happens but creates nothing and posts nothing.
    setBoard({"AAA"});
    for (const CoordinateInt& pos : cells) {
        jam(pos.column, pos.row);
    }
    // The return value tells that a listed cell held jam, not that new jam was made: here it is
    // true while the count stays at 3.
    EXPECT_TRUE(control_.handleNormalMatchCreateJam(cells));
    EXPECT_TRUE(log_.posts.empty());
    EXPECT_TRUE(host_.credits.empty());
    EXPECT_EQ(pool_.getElementCount(E::Ele_Jam), 3);
}

struct TakeCase {
    const char* name;
    std::function<void(JamTest&)> setup;  // makes (1, 0) unable to take jam
};

// Each case blocks (1, 0) in another way and tries both entry points on it, the single cell with
// checks on and the list. Neither may change the jam count, post a message or give a credit.
TEST_F(JamTest, CellsThatCannotTakeJamAreSkippedSilently) {
    const TakeCase cases[] = {
        {"a hole", [](JamTest& t) { t.pool_._tiles.at(1, 0)->reset(); }},
        {"a walnut",
         [](JamTest& t) { t.piece(1, 0, PT::PiecesType_Walnut, PiecesEffectType::PiecesEffect_None, 1); }},
        {"a jam-stopping item", [](JamTest& t) { t.element(1, 0, E::Ele_Egg, 1); }},
        {"jam already", [](JamTest& t) { t.jam(1, 0); }},
        {"a curtain",
         [](JamTest& t) {
             // The curtain is put on the cell and then recorded with the pool in a separate step,
             // which needs the pointer the first call returns.
             auto* curtain = t.pool_.addNewItemAtColumnRow(
                 std::make_unique<ItemCurtain>(t.pool_.uuidCreator(), 1, 0, 1, 1, PT::PiecesType_A, 3), 1, 0);
             t.pool_.recordElement(*curtain);
         }},
        {"outside the zone", [](JamTest& t) { t.pool_.boardGlobals().MZ_EndColumn = 0; }},
    };
    for (const TakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"..."});
        c.setup(*this);
        // Taken after the setup, because the case with jam already there starts at 1 and not at 0.
        const std::int32_t before = pool_.getElementCount(E::Ele_Jam);
        log_.posts.clear();
        host_.credits.clear();

        control_.tryCreateJamAtColumnRow(1, 0, true);
        control_.tryCreateJamWithPos({{1, 0}});
        EXPECT_EQ(pool_.getElementCount(E::Ele_Jam), before);
        EXPECT_TRUE(log_.posts.empty());
        EXPECT_TRUE(host_.credits.empty());

        // A cell beside it still takes jam, with one message of its own.
        control_.tryCreateJamWithPos({{1, 0}, {0, 0}});
        EXPECT_TRUE(hasJam(0, 0));
        // The blocked cell comes first in the list and must neither end the loop nor appear in the
        // message: the one post names (0, 0) alone.
        EXPECT_EQ(log_.posts, (std::vector<std::vector<CoordinateInt>>{{{0, 0}}}));
        EXPECT_EQ(host_.credits, (std::vector<CoordinateInt>{{0, 0}}));
        // Puts the end of the match zone back to the last column, 2 on this board, after the case
        // that moved it to 0.
        pool_.boardGlobals().MZ_EndColumn = globals().TotalNumColumns - 1;
    }
}

// With the last argument false the walnut no longer keeps jam out, yet the new jam is credited and
// announced as any other.
TEST_F(JamTest, TheCallerMayPutJamWithoutTheChecks) {
    setBoard({"w.."});
    control_.tryCreateJamAtColumnRow(0, 0, false);  // the caller has decided: under the walnut
    EXPECT_TRUE(hasJam(0, 0));
    EXPECT_EQ(host_.credits, (std::vector<CoordinateInt>{{0, 0}}));
    EXPECT_EQ(log_.posts, (std::vector<std::vector<CoordinateInt>>{{{0, 0}}}));

    // Off the board nothing can be made, so nothing is announced or credited.
    control_.tryCreateJamAtColumnRow(9, 0, false);
    // Column 9 lies outside the three columns of this board. Both logs keep the single entry from
    // the walnut cell.
    EXPECT_EQ(log_.posts.size(), 1u);
    EXPECT_EQ(host_.credits.size(), 1u);
}

}  // namespace jam_test
}  // namespace m3
