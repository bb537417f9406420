/*
 * Drives three small controls one update at a time on the fixture's shared pool_, and checks the
 * default hooks, the queue of delayed state changes, the mission countdown and the tile count. A
 * queued change goes from addTaskChangeState through update into the board's state counters, where
 * getExistStateAtColumnRow reads it back. The handleComplete answers show which pending work holds
 * the turn and which does not.
 */
#include "engine/board/TaskControl.h"
#include "engine/director/TileControl.h"
#include "engine/director/TimeControl.h"
#include "engine/tests/MatchDataPoolTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace m3 {
namespace control_framework_test {

constexpr auto kFill = ChessBoardStateEnum::ChessBoardState_ForbidFill;
constexpr auto kSingle = ChessBoardStateEnum::ChessBoardState_SingleMatch;

using ControlFrameworkTest = MatchDataPoolFixture;

TEST_F(ControlFrameworkTest, DefaultHooksKeepAControlAtRestAndNeverRestartTheBoard) {
    TileControl tiles(pool_);  // keeps every default hook
    for (int frame = 0; frame < 3; ++frame) {
        tiles.update(0.016f);
        EXPECT_TRUE(tiles.handleComplete());
        EXPECT_FALSE(tiles.afterHandleComplete());
    }
}

TEST_F(ControlFrameworkTest, TaskIsAppliedOnlyByTheUpdateThatBringsItsDelayToZero) {
    TaskControl tasks(pool_);
    tasks.addTaskChangeState(0.0f, 2, 3, kFill, false);
    // A task with no delay still waits for the next update.
    EXPECT_FALSE(pool_.getExistStateAtColumnRow(2, 3, kFill));
    // The waiting task alone makes this false, before any update has run.
    EXPECT_FALSE(tasks.handleComplete());

    tasks.addTaskChangeState(0.05f, 4, 4, kSingle, false);
    // One update serves both tasks: the first has no delay left and is applied, the second goes
    // from 0.05 to 0.03 and stays in the list.
    tasks.update(0.02f);
    EXPECT_TRUE(pool_.getExistStateAtColumnRow(2, 3, kFill));
    EXPECT_FALSE(pool_.getExistStateAtColumnRow(4, 4, kSingle));
    ASSERT_EQ(tasks.getChangeStateTaskList().size(), 1u);
    EXPECT_FLOAT_EQ(tasks.getChangeStateTaskList()[0].delay, 0.03f);
    EXPECT_FALSE(tasks.handleComplete());  // the turn cannot end while a change is pending

    // 0.03 - 0.04 is below zero, so a frame that overshoots the delay applies the task just as an
    // exact hit would.
    tasks.update(0.04f);
    EXPECT_TRUE(pool_.getExistStateAtColumnRow(4, 4, kSingle));
    EXPECT_TRUE(tasks.handleComplete());
}

// Raising then lowering a counter leaves the state off; lowering a missing state first does
// nothing and the raise then turns it on. So the end state tells the order of application.
TEST_F(ControlFrameworkTest, TasksDueInOneFrameAreAppliedInTheOrderAdded) {
    struct Case {
        const char* name;
        int column;
        // Last argument of the first task; the second task gets the opposite, so each case holds
        // one raise and one lower.
        bool firstDecrease;
        bool stateAfter;
    };
    const Case cases[] = {
        {"raise then lower", 5, false, false},
        {"lower then raise", 6, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskControl tasks(pool_);
        // The task added first has the longer delay, yet both fall due within the 0.05 frame. A
        // queue sorted by delay would apply them the other way round and flip stateAfter.
        tasks.addTaskChangeState(0.04f, c.column, 1, kFill, c.firstDecrease);
        tasks.addTaskChangeState(0.01f, c.column, 1, kFill, !c.firstDecrease);
        tasks.addTaskChangeState(1.0f, 0, 0, kFill, false);  // not due: stays, order kept
        tasks.update(0.05f);
        EXPECT_EQ(pool_.getExistStateAtColumnRow(c.column, 1, kFill), c.stateAfter);
        ASSERT_EQ(tasks.getChangeStateTaskList().size(), 1u);
        EXPECT_EQ(tasks.getChangeStateTaskList()[0].column, 0);
    }
}

TEST_F(ControlFrameworkTest, TimeCountdownAtZeroStaysAtZero) {
    TimeControl time(pool_);
    // Subtracting the frame without a check would leave -0.5 here.
    time.update(0.5f);
    EXPECT_FLOAT_EQ(time.getTimeWithDelayCompleteMission(), 0.0f);
    EXPECT_TRUE(time.handleComplete());
}

// A countdown started where the test needs it.
class StartedTimeControl : public TimeControl {
public:
    StartedTimeControl(MatchDataPool& level, float seconds) : TimeControl(level) {
        // The base constructor has already run, so this value replaces whatever it set.
        timeWithDelayCompleteMission = seconds;
    }
};

TEST_F(ControlFrameworkTest, TimeCountdownFallsByTheFrameTimeStopsAtZeroAndLeavesATinyRestAlone) {
    const struct {
        float start;
        std::vector<float> frames;
        float left;
    } kCases[] = {
        {0.5f, {0.2f}, 0.3f},         {0.5f, {0.2f, 0.2f}, 0.1f},
        {0.5f, {0.5f}, 0.0f},         {0.1f, {0.25f}, 0.0f},  // not below 0
        {0.3f, {0.5f, 0.5f}, 0.0f},                           // and stays there
        {0.0002f, {0.1f}, 0.0f},                              // just above the threshold still counts down
        {0.0001f, {0.1f}, 0.0001f},                           // at the threshold it is left alone
        {0.00005f, {0.1f}, 0.00005f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", " << c.frames.size() << " frames");
        StartedTimeControl time(pool_, c.start);
        for (const float dTime : c.frames) {
            time.update(dTime);
            EXPECT_GE(time.getTimeWithDelayCompleteMission(), 0.0f);
            // Unlike a pending task, a running countdown does not hold the turn: this is true even
            // with 0.3 seconds left.
            EXPECT_TRUE(time.handleComplete());
        }
        // The float comparison allows for rounding, which 0.5 - 0.2 - 0.2 against 0.1 needs.
        EXPECT_FLOAT_EQ(time.getTimeWithDelayCompleteMission(), c.left);
    }
}

TEST_F(ControlFrameworkTest, TileCountCoversOnlyTheMatchZoneAndSkipsHoles) {
    // Holes at (0, 0), (4, 4) and (8, 8).
    for (const auto& [column, row] : std::vector<std::pair<int, int>>{{0, 0}, {4, 4}, {8, 8}}) {
        pool_._tiles.at(column, row)->reset();
    }
    struct Case {
        const char* name;
        // Both ends are inclusive: columns 5 to 8 and rows 6 to 8 make 4 * 3 = 12 cells, less the
        // hole at (8, 8).
        int startColumn, endColumn, startRow, endRow;
        int expected;
    };
    const Case cases[] = {
        {"whole board", 0, 8, 0, 8, 81 - 3},         {"left-bottom quarter with a hole", 0, 3, 0, 3, 16 - 1},
        {"one column without holes", 2, 2, 0, 8, 9}, {"centre cell is a hole", 4, 4, 4, 4, 0},
        {"right-top block", 5, 8, 6, 8, 12 - 1},
    };
    TileControl tiles(pool_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The zone lives in globals, not in the control, so the one TileControl must read it anew
        // on each call. All four bounds are set per case because they carry over from the last
        // one.
        globals().MZ_StartColumn = c.startColumn;
        globals().MZ_EndColumn = c.endColumn;
        globals().MZ_StartRow = c.startRow;
        globals().MZ_EndRow = c.endRow;
        EXPECT_EQ(tiles.getCurChessBoardTileCount(), c.expected);
    }
}

}  // namespace control_framework_test
}  // namespace m3
