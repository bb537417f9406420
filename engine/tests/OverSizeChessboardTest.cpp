// An oversize board of two sections, rows 0..8 and 8..16 of a 9 by 17 board: section targets
// build on the progress reached so far, a done section holds the swap lock until the director
// moves the zone on, and the last section waits for the level's own goal.
#include "engine/board/MatchSwap.h"
#include "engine/director/OverSizeChessboardControl.h"
#include "engine/tests/ElementLevelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace m3 {
namespace over_size_chessboard_test {

using M = MissionTypeEnum;

class OverSizeChessboardTest : public ElementLevelFixture {
protected:
    void receiveMsg(MsgDispatchType kind, const MsgBase& msg) override {
        ElementLevelFixture::receiveMsg(kind, msg);
        if (kind == MT::Msg_ChessboardFocusChange) {
            const auto& m = static_cast<const MsgChessboardFocusChange&>(msg);
            focusMoves_.emplace_back(m.nextColumn, m.nextRow);
        } else if (kind == MT::Msg_GameStateChange) {
            states_.push_back(static_cast<const MsgGameStateChange&>(msg).nowState);
        }
        order_.push_back(kind);
    }

    // Nine ice in the first section (row 2), three in the second (row 12) and whatever extra
    // elements the case adds; the mission pairs as given.
    static ElementLevel twoSections(const std::string& mission) {
        ElementLevel level;
        level.rows.assign(17, ".........");
        for (std::int32_t c = 0; c < 9; ++c) {
            level.elements[{c, 2}] = {14, 1};
        }
        for (std::int32_t c = 0; c < 3; ++c) {
            level.elements[{c, 12}] = {14, 1};
        }
        level.extra = R"("focus": [4, 4, 4, 12],)";
        level.mission = mission;
        return level;
    }

    OverSizeChessboardControl& sections() {
        OverSizeChessboardControl* control = director().getOverSizeChessboardControl();
        EXPECT_NE(control, nullptr);
        return *control;
    }
    void setProgress(M kind, std::int32_t value) { pool().missionProgressList[kind] = value; }
    std::int32_t sectionTarget(M kind) {
        const std::int32_t* value = sections().getCurrentTargetList().tryGet(kind);
        return value != nullptr ? *value : -1;
    }
    // Finishes the first section's ice and moves on to the second section.
    void moveToSecondSection() {
        setProgress(M::Mission_Ice, 9);
        sections().update(kFrame);
        ASSERT_TRUE(sections().checkMoveChessboardFocus());
    }
    // A collectable in place of the cell's piece.
    void putCollectable(std::int32_t c, std::int32_t r) {
        pool().deletePieces(pool().getPiecesWithPos(c, r));
        ASSERT_NE(pool().createPiecesAtColumnRow(c, r, PiecesType::PiecesType_CollectA,
                                                 PiecesEffectType::PiecesEffect_None, 0),
                  nullptr);
    }
    const BoardGlobals& bounds() { return context_.boardGlobals(); }

    std::vector<std::pair<std::int32_t, std::int32_t>> focusMoves_;
    std::vector<GameState> states_;
    std::vector<MsgDispatchType> order_;
};

TEST_F(OverSizeChessboardTest, SectionTargetsAccumulateAndTheZoneMovesOnceASectionIsDone) {
    load(twoSections("[9, 12]"));
    EXPECT_EQ(sections().getFocusIndex(), 0);
    EXPECT_EQ(bounds().MZ_StartRow, 0);
    EXPECT_EQ(bounds().MZ_EndRow, 8);
    EXPECT_EQ(sectionTarget(M::Mission_Ice), 9);  // the first section's ice only

    setProgress(M::Mission_Ice, 8);
    sections().update(kFrame);
    EXPECT_FALSE(sections().isWillChangeFocus());
    EXPECT_FALSE(pool().isGlobalSwapLocked());
    EXPECT_FALSE(sections().checkMoveChessboardFocus());  // not done: nothing moves

    setProgress(M::Mission_Ice, 9);
    sections().update(kFrame);
    sections().update(kFrame);  // a done section takes the lock once
    EXPECT_TRUE(sections().isWillChangeFocus());
    EXPECT_EQ(pool().globalLockSwapTimes, 1);
    director().setMatchState(GS::GameState_WaitSwap);
    EXPECT_FALSE(director().trySwapPieces(0, 4, 1, 4));  // no swaps until the move

    ASSERT_TRUE(sections().checkMoveChessboardFocus());
    EXPECT_EQ(focusMoves_, (std::vector<std::pair<std::int32_t, std::int32_t>>{{4, 12}}));
    EXPECT_EQ(sections().getFocusIndex(), 1);
    EXPECT_EQ(bounds().MZ_StartRow, 8);
    EXPECT_EQ(bounds().MZ_EndRow, 16);
    EXPECT_EQ(pool().globalLockSwapTimes, 0);
    EXPECT_FALSE(sections().isWaitIntoNextZoneSet());
    // The first section's ice, out of the zone now, is not counted again.
    EXPECT_EQ(sectionTarget(M::Mission_Ice), 12);
    EXPECT_FALSE(sections().checkMoveChessboardFocus());  // the last section moves nowhere
    EXPECT_TRUE(director().trySwapPieces(0, 10, 1, 10));
}

// The last section is followed by nothing: a lock taken while another mission of the level is
// open would leave the level without swaps for ever.
TEST_F(OverSizeChessboardTest, OnTheLastSectionTheSwapLockWaitsForTheLevelGoal) {
    load(twoSections("[9, 12, 13, 5]"));  // ice, and bombs whose section target stays 0
    moveToSecondSection();
    setProgress(M::Mission_Ice, 12);
    ASSERT_TRUE(sections().isCurrentMissionComplete());

    sections().update(kFrame);
    EXPECT_FALSE(pool().isGlobalSwapLocked());
    EXPECT_FALSE(sections().isWillChangeFocus());

    setProgress(M::Mission_EffectBomb, 5);
    sections().update(kFrame);
    EXPECT_TRUE(pool().isGlobalSwapLocked());
    EXPECT_FALSE(sections().isWillChangeFocus());
}

TEST_F(OverSizeChessboardTest, AColourMissionHoldsEachSectionAtItsFullLevelTarget) {
    load(twoSections("[9, 12, 1, 40]"));
    EXPECT_EQ(sectionTarget(M::Mission_ColorA), 40);
    setProgress(M::Mission_Ice, 9);
    setProgress(M::Mission_ColorA, 39);
    EXPECT_FALSE(sections().isCurrentMissionComplete());
    setProgress(M::Mission_ColorA, 40);
    EXPECT_TRUE(sections().isCurrentMissionComplete());
}

// A collectable at rest in the zone must reach a hole before the zone moves away from it; one the
// next section still shows may wait. On the last section every resting one in the zone counts.
TEST_F(OverSizeChessboardTest, ARestingCollectableTheNextSectionLeavesBehindKeepsTheSectionOpen) {
    struct Case {
        const char* name;
        bool onLastSection;
        std::int32_t column, row;
        bool done;
    };
    const Case cases[] = {
        {"first section only", false, 3, 2, false},    {"shown by both sections", false, 3, 8, true},
        {"outside the zone", false, 3, 12, true},      {"last section, shared row", true, 3, 8, false},
        {"last section, own row", true, 3, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(twoSections("[9, 12, 7, 1]"));
        if (c.onLastSection) {
            moveToSecondSection();
            setProgress(M::Mission_Ice, 12);
        } else {
            setProgress(M::Mission_Ice, 9);
        }
        ASSERT_TRUE(sections().isCurrentMissionComplete());
        putCollectable(c.column, c.row);
        EXPECT_EQ(sections().isCurrentMissionDropCollectComplete(), c.done);
        EXPECT_EQ(sections().isCurrentMissionComplete(), c.done);
    }
}

TEST_F(OverSizeChessboardTest, RaisingALevelTargetRaisesTheCurrentSectionTargetToo) {
    load(twoSections("[9, 12]"));
    director().addMissionTargetNum(M::Mission_Ice, 2);
    EXPECT_EQ(target(M::Mission_Ice), 14);
    EXPECT_EQ(sectionTarget(M::Mission_Ice), 11);

    // A raise an element control writes straight into the level's table is picked up by the next
    // update, and one made through the director is not counted twice.
    pool().missionTargetList[M::Mission_Ice] += 3;
    sections().update(kFrame);
    EXPECT_EQ(sectionTarget(M::Mission_Ice), 14);
    director().addMissionTargetNum(M::Mission_Ice, 1);
    sections().update(kFrame);
    EXPECT_EQ(sectionTarget(M::Mission_Ice), 15);
    EXPECT_EQ(target(M::Mission_Ice), 18);

    // Both kinds of raise in one frame, the straight one first: neither is lost.
    pool().missionTargetList[M::Mission_Ice] += 4;
    director().addMissionTargetNum(M::Mission_Ice, 2);
    sections().update(kFrame);
    EXPECT_EQ(sectionTarget(M::Mission_Ice), 21);
    EXPECT_EQ(target(M::Mission_Ice), 24);

    director().addMissionTargetNum(M::Mission_ColorB, 3);  // not a mission of the level
    EXPECT_FALSE(pool().missionTargetList.contains(M::Mission_ColorB));
    EXPECT_EQ(sectionTarget(M::Mission_ColorB), -1);
}

// What the first section's zone holds sets its targets: a count, a sum of levels, the full level
// target, the zone's tiles, or the value reached so far.
TEST_F(OverSizeChessboardTest, EachMissionKindTakesItsSectionTargetFromTheZone) {
    ElementLevel level = twoSections("[9, 12, 27, 9, 1, 25, 13, 4, 25, 90]");
    level.elements[{0, 1}] = {39, 2};
    level.elements[{1, 1}] = {39, 3};
    level.elements[{2, 13}] = {39, 1};  // second section: not counted yet
    level.rows[16 - 5] = "###......";   // three holes in the first section's row 5
    level.elements[{5, 14}] = {34, 1};  // jam the second section holds: owed on top of the cells
    level.elements[{6, 15}] = {34, 1};
    level.elements[{5, 6}] = {34, 1};  // jam on a cell of the zone: that cell counts once
    load(level);
    struct Case {
        M mission;
        std::int32_t target;
    };
    const Case cases[] = {
        {M::Mission_Ice, 9},           // one per ice, whatever its level
        {M::Mission_PoppingCandy, 5},  // the levels, 2 + 3
        {M::Mission_ColorA, 25},       // the level's own target
        {M::Mission_EffectBomb, 0},    // left as it was
        {M::Mission_Jam, 80},          // the 81 cells of the zone but its 3 holes, two jam outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mission));
        EXPECT_EQ(sectionTarget(c.mission), c.target);
    }
    EXPECT_EQ(sections().getElementCountInChessboard(MyElement::Ele_PoppingCandy, false, 3), 1);
    EXPECT_EQ(sections().getElementCountInChessboard(MyElement::Ele_PoppingCandy, true, -1), 5);
}

// Played by the director: the first section is done at the first rest, the board pauses, and the
// zone moves with the pause under way; swaps come back on the second section.
TEST_F(OverSizeChessboardTest, TheDirectorMovesTheZoneAtRestAfterEnteringItsPause) {
    load(twoSections("[9, 12]"));
    setProgress(M::Mission_Ice, 9);
    director().gameStart();
    ASSERT_GT(tickUntil(GS::GameState_WaitSwap), 0);

    ASSERT_EQ(focusMoves_.size(), 1u);
    const auto focus = std::find(order_.begin(), order_.end(), MT::Msg_ChessboardFocusChange);
    ASSERT_NE(focus, order_.begin());
    EXPECT_EQ(*(focus - 1), MT::Msg_GameStateChange);
    EXPECT_NE(std::find(states_.begin(), states_.end(), GS::GameState_DelayToNext), states_.end());
    EXPECT_EQ(bounds().MZ_StartRow, 8);
    EXPECT_FALSE(pool().isGlobalSwapLocked());
}

// The bundled three-section level, played with the first possible move at every swap wait,
// moves through both later sections and reaches its game over.
TEST_F(OverSizeChessboardTest, TheBundledThreeSectionLevelPlaysThroughItsSectionsToItsEnd) {
    std::ifstream file(std::string(M3_SOURCE_DIR) + "/assets/levels/oversize_three_sections.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(director().loadLevelData(text).ok());
    director().gameStart();
    bool over = false;
    for (int frame = 0; frame < 60000 && !over; ++frame) {
        director().matchGameLoop(kFrame);
        over = !posted(MT::Msg_GameOver).empty();
        if (over || director().MatchState() != GS::GameState_WaitSwap ||
            !director().isCurrrentSwapPiecesEnable() || director().isCurrentSwapHandling()) {
            continue;
        }
        // The cells of every possible move, then the first one the director takes.
        std::vector<std::array<std::int32_t, 4>> moves;
        for (const MatchSwap& swap : director().getAllSwapEnableData()) {
            const Pieces* a = swap.PiecesA.get();
            const Pieces* b = swap.PiecesB.get();
            if (a != nullptr && (swap.clickMatch || b != nullptr)) {
                moves.push_back(
                    {a->Column, a->Row, swap.clickMatch ? -1 : b->Column, swap.clickMatch ? -1 : b->Row});
            }
        }
        for (const auto& m : moves) {
            if (m[2] < 0 ? director().tryClickEffectPiecesMatch(m[0], m[1])
                         : director().trySwapPieces(m[0], m[1], m[2], m[3])) {
                break;
            }
        }
    }
    EXPECT_TRUE(over);
    EXPECT_EQ(focusMoves_, (std::vector<std::pair<std::int32_t, std::int32_t>>{{4, 12}, {4, 20}}));
}

TEST_F(OverSizeChessboardTest, ALevelWithoutFocusPointsPlaysItsWholeBoard) {
    ElementLevel level;
    level.rows.assign(9, ".........");
    load(level);
    EXPECT_EQ(director().getOverSizeChessboardControl(), nullptr);
    EXPECT_EQ(bounds().MZ_StartRow, 0);
    EXPECT_EQ(bounds().MZ_EndRow, 8);
    EXPECT_EQ(bounds().MZ_EndColumn, 8);
}

}  // namespace over_size_chessboard_test
}  // namespace m3
