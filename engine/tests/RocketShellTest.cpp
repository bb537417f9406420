// Rocket shells: charging under hits, the launch wait, the line they fire and the re-arm.
#include "engine/elements/RocketShellControl.h"
#include "engine/items/ItemRocketShell.h"
#include "engine/tests/EffectBlastTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {
namespace rocket_shell_test {

using E = MyElement;
using RS = EleRSState;
using MT = MatchTypeEnum;
using Cell = CoordinateInt;

// Two-frame timers and updates of one kFrame let the tests count state changes in ticks. hit()
// moves no timer forward; only tick() does.
class RocketShellTest : public EffectBlastFixture {
public:
    RocketShellTest() {
        // Both timers last exactly two frames, so a countdown set by the last hit reaches 0 after
        // two tick() calls and the state changes on the third.
        config().Cof_RocketShellWaitLuanchTime = 2 * kFrame;
        config().Cof_RocketShellRecoverTime = 2 * kFrame;
        config().Cof_MatchRecoverTime_RocketShell = kFrame;
        rockets_.setMatchServices(&control_, nullptr);
        setBoard({"ABABABA", "BABABAB", "ABABABA"});
    }

    ItemRocketShell* shell(std::int32_t c, std::int32_t r, std::int32_t level,
                           PlaceTypeEnum place = PlaceTypeEnum::Place_Horizontal) {
        // The cast is unchecked, so element() has to hand back an ItemRocketShell for
        // Ele_RocketShell. The place value goes in as a plain integer and decides whether the
        // launch posts a horizontal or a vertical match.
        return static_cast<ItemRocketShell*>(
            element(c, r, E::Ele_RocketShell, level, static_cast<std::int32_t>(place)));
    }
    // One hit as a line would strike it, then its recover window is let run out.
    void hit(ItemRocketShell& s, MT type = MT::MatchType_Horizontal) {
        control_.itemIntoMatchStart(s, MatchInfoDef(type));
        // Set by hand so that several hits can land with no tick() between them, as the charging
        // loop of the re-arm test needs.
        s.MatchRecoverState = MatchRecoverState::MatchRecover_None;
    }
    // One frame of the shells' timers; the launches it posted (the cells of their lines).
    std::vector<Cell> tick() {
        // posted keeps growing over the test, so its size before the update marks where this
        // frame's messages begin.
        const std::size_t before = posted.size();
        rockets_.update(kFrame);
        std::vector<Cell> launched;
        for (std::size_t i = before; i < posted.size(); ++i) {
            if (posted[i].type == MsgDispatchType::Msg_HorizontalMatch ||
                posted[i].type == MsgDispatchType::Msg_VerticalMatch) {
                launched.push_back(posted[i].cell);
            }
        }
        return launched;
    }
    std::int32_t launchMessages() const {
        return static_cast<std::int32_t>(postedOf(MsgDispatchType::Msg_RocketShellLuanch).size());
    }

    RocketShellControl rockets_{pool_};
};

TEST_F(RocketShellTest, StateChangesOnTheUpdateAfterTheCountdownReachedZero) {
    ItemRocketShell* s = shell(3, 1, 1);
    hit(*s);
    ASSERT_EQ(s->RocketShellState, RS::RS_State_WaitLaunch);
    EXPECT_EQ(s->ItemLevel(), 1);
    EXPECT_FALSE(rockets_.handleComplete());
    struct Expect {
        RS state;
        bool fires;
    };
    // Two frames of wait run the countdown to 0; the third finds it there and fires. The same for
    // the re-arm.
    const Expect frames[] = {{RS::RS_State_WaitLaunch, false}, {RS::RS_State_WaitLaunch, false},
                             {RS::Rs_State_Recovering, true},  {RS::Rs_State_Recovering, false},
                             {RS::Rs_State_Recovering, false}, {RS::RS_State_Normal, false}};
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE("update " + std::to_string(i + 1));
        const std::vector<Cell> launched = tick();
        EXPECT_EQ(s->RocketShellState, frames[i].state);
        EXPECT_EQ(launched.size(), frames[i].fires ? 1u : 0u);
        if (frames[i].fires && !launched.empty()) {
            EXPECT_EQ(launched[0], Cell(3, 1));
        }
        // Complete goes back to true on the sixth update, together with the return to Normal;
        // until then both busy states hold it at false.
        EXPECT_EQ(rockets_.handleComplete(), frames[i].state == RS::RS_State_Normal);
    }
    EXPECT_EQ(launchMessages(), 1);
    EXPECT_EQ(s->ItemLevel(), 3);  // re-armed at 3 whatever it was placed at
}

TEST_F(RocketShellTest, HitsNeededForALaunchByPlacedLevelAndAfterReArming) {
    struct Case {
        std::int32_t placed;
        std::int32_t firstLaunchHits;
    };
    // A shell needs as many hits as its placed level for the first launch, then 3 for the next.
    // Placed at 5 it takes 5 hits, fires, re-arms and takes 3.
    for (const Case c : {Case{1, 1}, Case{5, 5}}) {
        SCOPED_TRACE("placed at level " + std::to_string(c.placed));
        setBoard({"ABABABA", "BABABAB", "ABABABA"});
        ItemRocketShell* s = shell(3, 1, c.placed);
        for (const std::int32_t needed : {c.firstLaunchHits, 3}) {
            std::int32_t hits = 0;
            // The cap of 10 ends the loop if hits never move the shell out of Normal, so the test
            // fails on the count and does not hang.
            while (s->RocketShellState == RS::RS_State_Normal && hits < 10) {
                hit(*s);
                ++hits;
            }
            EXPECT_EQ(hits, needed);
            // Three updates up to the launch and three for the re-arm bring the shell back to
            // Normal.
            for (std::int32_t i = 0; i < 6; ++i) tick();
            ASSERT_EQ(s->RocketShellState, RS::RS_State_Normal);
        }
    }
}

TEST_F(RocketShellTest, HitsWhileBusyAreRefusedAndAHeavyHitTakesOneLevel) {
    ItemRocketShell* heavy = shell(1, 1, 4);
    hit(*heavy, MT::MatchType_StepToEffect);  // 999 damage
    EXPECT_EQ(heavy->ItemLevel(), 3);

    ItemRocketShell* s = shell(5, 1, 1);
    hit(*s);
    // Drops what the charging hit itself credited, so the checks below see the refused hits alone.
    credits.clear();
    for (const RS busy : {RS::RS_State_WaitLaunch, RS::Rs_State_Recovering}) {
        SCOPED_TRACE(static_cast<int>(busy));
        while (s->RocketShellState != busy) tick();
        const float countdown = s->CutDownTime;
        hit(*s);
        EXPECT_EQ(s->CutDownTime, countdown);
        EXPECT_EQ(s->ItemLevel(), 1);
        EXPECT_TRUE(credits.empty());  // nothing scored or counted
    }
}

TEST_F(RocketShellTest, ShellsChargedTogetherFireInRegistryOrderEachAfterItsOwnCountdown) {
    ItemRocketShell* first = shell(1, 1, 1, PlaceTypeEnum::Place_Vertical);
    ItemRocketShell* second = shell(5, 1, 1);
    ItemRocketShell* third = shell(3, 2, 1);
    hit(*third);  // charged one frame before the others
    tick();
    hit(*second);
    hit(*first);
    std::vector<std::vector<Cell>> launches;
    for (std::int32_t i = 0; i < 3; ++i) launches.push_back(tick());
    // third has used one frame of its wait before the loop, so it fires on the second pass and the
    // other two on the third. second was hit before first, yet (1, 1) comes ahead of (5, 1): hit
    // order does not decide.
    EXPECT_EQ(launches, (std::vector<std::vector<Cell>>{{}, {{3, 2}}, {{1, 1}, {5, 1}}}));
    EXPECT_EQ(postedOf(MsgDispatchType::Msg_VerticalMatch).size(), 1u);  // the vertical one's line
}

}  // namespace rocket_shell_test
}  // namespace m3
