/*
 * Drives the city's action queue frame by frame and checks which action runs, when, and what stops
 * it. An action is accepted or refused by its table row, picked as the current one in table order,
 * started once its delay has passed and the gates are open, and stays current until it is
 * completed or cleared away. The fixture supplies the gates, clock, table and input switch as
 * plain members, so a test changes a member and calls an update to see the effect.
 */
#include "pages/city/CityActionQueue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace m3 {
namespace city_action_queue_test {

using Id = ECityActionId;
using Type = ECityActionType;

// A queue on a clock the test moves, its gates as plain switches, the input switch recorded and a
// small table of its own.
class CityActionQueueTest : public ::testing::Test {
protected:
    // Medal and speed race share order 4 to test ties, and ShowRate has a row that is switched
    // off. The rows are filled after the queue member is built, which works because the Row gate
    // looks them up at each call.
    CityActionQueueTest() {
        for (auto [id, order] : std::vector<std::pair<Id, int>>{{Id::ShowLevelHeadMove, 1},
                                                                {Id::ShowLevelBox, 2},
                                                                {Id::OpenLevelDetailWindow, 3},
                                                                {Id::ShowMedalActivityAni, 4},
                                                                {Id::ShowSpeedRaceAddAni, 4},
                                                                {Id::ShowSignIn, 10},
                                                                {Id::ShowWheel, 11},
                                                                {Id::BattlePassActivitFirstJoinGuide, 20},
                                                                {Id::BattlePassActivityGuide, 21},
                                                                {Id::BattlePassActivityActivate, 22},
                                                                {Id::ShowBattlePassActivityAni, 23},
                                                                {Id::BattlePassActivityClaimFinal, 24},
                                                                {Id::ChangeCollectActivityBtnBar, 30}})
            add(id, order, 1);
        add(Id::ShowRate, 12, 0);
    }

    void add(Id id, int order, int open) {
        ConfigCityAction row;
        row.Id = std::string(NameOf(id));
        row.Order = order;
        row.IsOpen = open;
        rows[row.Id] = row;
    }

    // Each gate reads its member when called, so flipping a switch reaches queues that already
    // exist. Queues built inside a test share the switches, clock and records with the fixture's
    // own, which is why several loops clear the records between cases.
    CityActionGates gates() {
        CityActionGates g;
        g.IsFocus = [this] { return focus; };
        g.IsLoadingScene = [this] { return loading; };
        g.IsSpinnerShown = [this] { return spinner; };
        g.IsTipsShown = [this] { return tips; };
        g.IsCityBlocked = [this] { return cityBlock; };
        g.BlockInteract = [this](bool on) {
            blocked = on;
            switches.push_back(on);
        };
        g.RealTime = [this] { return now; };
        g.Row = [this](const std::string& name) -> const ConfigCityAction* {
            auto it = rows.find(name);
            // A missing row is null, which the queue takes as a refusal. The pointer leads into
            // the map, whose nodes stay put while other rows are added.
            return it == rows.end() ? nullptr : &it->second;
        };
        return g;
    }

    // An action whose handler records its start; it completes only when the test says so.
    CityActionData action(Id id, Type type = Type::Normal) {
        return CityActionData(id, type, [this, id](CityActionData& a) {
            started.push_back(id);
            // A copy is kept, so completion is later reported through a different object than the
            // queued one.
            running.push_back(a);
        });
    }
    void frame(double seconds = 0.0) {
        now += seconds;
        queue.UpdateCityAction();
    }
    void completeLast() {
        // Calling back() on an empty vector is undefined, so the helper stops here when nothing
        // has started.
        ASSERT_FALSE(running.empty());
        queue.CompleteCityAction(running.back());
    }

public:  // the gate table points at the switches
    // Test bodies are members of classes derived from this one, and such a class cannot form a
    // pointer to a protected member through the base's name.
    std::map<std::string, ConfigCityAction> rows;
    bool focus = true, loading = false, spinner = false, tips = false, cityBlock = false;
    bool blocked = false;
    std::vector<bool> switches;
    double now = 100.0;
    std::vector<Id> started;
    std::vector<CityActionData> running;
    // Declared last, so it is destroyed before the switches and records its gates refer to.
    CityActionQueue queue{gates()};
};

TEST_F(CityActionQueueTest, TheQueuedCopysFlagDecidesWhetherASecondOfItsIdIsQueued) {
    struct Case {
        const char* name;
        bool firstAllows;
        bool secondAllows;
        std::size_t queued;
    } cases[] = {{"neither allows", false, false, 1},
                 {"only the new one allows", false, true, 1},
                 {"the queued one allows", true, false, 2},
                 {"both allow", true, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new queue per case, so that an action left from the case before cannot refuse this
        // one's.
        CityActionQueue q{gates()};
        CityActionData first = action(Id::ChangeCollectActivityBtnBar);
        first.IsAllowDumplicated = c.firstAllows;
        CityActionData second = action(Id::ChangeCollectActivityBtnBar);
        second.IsAllowDumplicated = c.secondAllows;
        EXPECT_TRUE(q.AddCityAction(first));
        EXPECT_EQ(q.AddCityAction(second), c.queued == 2);
        EXPECT_EQ(q.Count(), c.queued);
    }
}

TEST_F(CityActionQueueTest, AnActionWithoutARowOrSwitchedOffIsRefusedAndNeverRuns) {
    EXPECT_FALSE(queue.AddCityAction(action(Id::ShowRate)));       // IsOpen 0
    EXPECT_FALSE(queue.AddCityAction(action(Id::ShowNoadsPage)));  // no row
    EXPECT_EQ(queue.Count(), 0u);
    frame(1.0);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(queue.CanDoCityAction());
}

TEST_F(CityActionQueueTest, ActionsRunInConfiguredOrderAndEqualOrdersInQueueOrder) {
    // Speed race is added before medal although the table lists medal first, so at equal order 4
    // the result must follow the adding order.
    for (Id id : {Id::ShowWheel, Id::ShowSpeedRaceAddAni, Id::ShowSignIn, Id::ShowMedalActivityAni,
                  Id::ShowLevelHeadMove})
        ASSERT_TRUE(queue.AddCityAction(action(id)));
    for (int i = 0; i < 5; ++i) {
        // One update picks and starts an action without a delay; completing it frees the place for
        // the next round.
        frame();
        completeLast();
    }
    EXPECT_EQ(started, (std::vector<Id>{Id::ShowLevelHeadMove, Id::ShowSpeedRaceAddAni,
                                        Id::ShowMedalActivityAni, Id::ShowSignIn, Id::ShowWheel}));
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_EQ(queue.Current(), nullptr);
}

TEST_F(CityActionQueueTest, AStartDelayRunsOnTheRealClockFromThePick) {
    CityActionData sign = action(Id::ShowSignIn, Type::OpenWindow);
    sign.StartDelay = 0.7f;
    queue.AddCityAction(sign);
    frame();  // picked
    ASSERT_NE(queue.Current(), nullptr);
    // The pick was at 100.0, so at 100.69 the 0.7 s are not over; the next frame at 100.701 is
    // just past them.
    frame(0.69);
    EXPECT_TRUE(started.empty());
    frame(0.011);
    EXPECT_EQ(started, std::vector<Id>{Id::ShowSignIn});
    // No delay: picked and started in one frame.
    completeLast();
    queue.AddCityAction(action(Id::ShowWheel));
    frame();
    EXPECT_EQ(started.back(), Id::ShowWheel);
}

TEST_F(CityActionQueueTest, EachGateHoldsThePickAndTheFirstOpenFrameStartsIt) {
    // The closed field is the value that shuts the gate: false for focus, which must be present,
    // and true for the other four.
    struct Case {
        const char* name;
        bool CityActionQueueTest::*gate;
        bool closed;
    } cases[] = {{"tips", &CityActionQueueTest::tips, true},
                 {"spinner", &CityActionQueueTest::spinner, true},
                 {"focus", &CityActionQueueTest::focus, false},
                 {"loading", &CityActionQueueTest::loading, true},
                 {"city block", &CityActionQueueTest::cityBlock, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        started.clear();
        CityActionQueue q{gates()};
        CityActionData sign = action(Id::ShowSignIn);
        sign.StartDelay = 0.5f;
        q.AddCityAction(sign);
        this->*c.gate = c.closed;
        now += 1.0;
        q.UpdateCityAction();
        EXPECT_EQ(q.Current(), nullptr) << "picked behind a closed gate";
        // Picked while open, then the gate closes before its delay has passed.
        this->*c.gate = !c.closed;
        q.UpdateCityAction();
        ASSERT_NE(q.Current(), nullptr);
        this->*c.gate = c.closed;
        // Two seconds outlast the 0.5 s delay, so only the gate can be holding the start. When it
        // opens, the action starts without a further wait: the delay ran on behind the closed
        // gate.
        now += 2.0;
        q.UpdateCityAction();
        EXPECT_TRUE(started.empty()) << "started behind a closed gate";
        this->*c.gate = !c.closed;
        q.UpdateCityAction();
        EXPECT_EQ(started, std::vector<Id>{Id::ShowSignIn});
    }
}

TEST_F(CityActionQueueTest, AScoreAnimationHoldsAPopUpForItsTimeButNotAnotherScoreAnimation) {
    struct Case {
        const char* name;
        Id next;
        Type nextType;
        double heldFor;
    } cases[] = {{"a pop-up waits 1.5 s", Id::ShowSignIn, Type::OpenWindow, 1.5},
                 {"a score animation goes on at once", Id::ShowSpeedRaceAddAni, Type::AddScore, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        started.clear();
        running.clear();
        CityActionQueue q{gates()};
        CityActionData score = action(Id::ShowMedalActivityAni, Type::AddScore);
        score.ActionTime = 1.5f;
        q.AddCityAction(score);
        q.AddCityAction(action(c.next, c.nextType));
        // Medal goes first in both cases: its order 4 comes before the sign-in's 10, and it was
        // added before the speed race, which also has 4.
        q.UpdateCityAction();
        ASSERT_EQ(started.size(), 1u);
        q.CompleteCityAction(running.back());
        if (c.heldFor > 0) {
            now += c.heldFor - 0.01;
            q.UpdateCityAction();
            // After its completion is reported, the score animation is still current at 1.49 s, in
            // state DelayComplete; at 1.5 s a single update both ends it and starts the pop-up.
            EXPECT_EQ(started.size(), 1u);
            EXPECT_EQ(q.Current()->CityActionState, ECityActionState::DelayComplete);
            now += 0.01;
        }
        q.UpdateCityAction();
        EXPECT_EQ(started, (std::vector<Id>{Id::ShowMedalActivityAni, c.next}));
    }
}

TEST_F(CityActionQueueTest, APageOpenedByOtherMeansDropsItsWaitingActionButNeverTheCurrent) {
    CityActionData wheel = action(Id::ShowWheel, Type::OpenWindow);
    wheel.OpenWindowName = "Page_Wheel";
    wheel.IsRemoveWhenOpenSameWindow = true;
    CityActionData kept = wheel;  // same page, not flagged
    // Another id is needed, or the queue would refuse this copy as a second ShowWheel.
    kept.CityActionId = Id::ShowSignIn;
    kept.IsRemoveWhenOpenSameWindow = false;
    queue.AddCityAction(wheel);
    queue.AddCityAction(kept);
    queue.RemoveOpenWindowCityActionCheck("Page_Other");
    EXPECT_EQ(queue.Count(), 2u);
    queue.RemoveOpenWindowCityActionCheck("Page_Wheel");
    EXPECT_EQ(queue.QueuedIds(), std::vector<Id>{Id::ShowSignIn});

    // The current action stays, whatever page opens.
    CityActionQueue q{gates()};
    q.AddCityAction(wheel);
    q.UpdateCityAction();
    ASSERT_NE(q.Current(), nullptr);
    q.RemoveOpenWindowCityActionCheck("Page_Wheel");
    // The count includes the current action, which is why it is 1 and not 0.
    EXPECT_EQ(q.Count(), 1u);
}

TEST_F(CityActionQueueTest, ClearingTheBattlePassCompletesItsCurrentGuideAndTheQueueMovesOn) {
    const Id pass[] = {Id::BattlePassActivitFirstJoinGuide, Id::BattlePassActivityGuide,
                       Id::BattlePassActivityActivate, Id::ShowBattlePassActivityAni,
                       Id::BattlePassActivityClaimFinal};
    queue.AddCityAction(action(Id::BattlePassActivityGuide));
    frame();
    ASSERT_TRUE(queue.IsActionExcuting(Id::BattlePassActivityGuide));
    // The running guide's id is among those added, so clearing has to deal with the current action
    // as well as with waiting ones.
    for (Id id : pass) queue.AddCityAction(action(id));
    queue.AddCityAction(action(Id::ShowWheel));
    queue.ClearActions(pass);
    EXPECT_EQ(queue.Current(), nullptr);
    EXPECT_EQ(queue.QueuedIds(), std::vector<Id>{Id::ShowWheel});
    // Clearing already freed the current place, so the wheel starts on the next update with no
    // completion reported by the test.
    frame();
    EXPECT_EQ(started.back(), Id::ShowWheel);
    // An empty list changes nothing.
    queue.ClearActions({});
    EXPECT_TRUE(queue.IsActionExcuting(Id::ShowWheel));
}

TEST_F(CityActionQueueTest, APickedActionThatBlockedInputLetsItGoWhenItNeverStarts) {
    struct Case {
        const char* name;
        void (*drop)(CityActionQueue&);
    } cases[] = {
        {"removed", [](CityActionQueue& q) { q.RemoveCityAction(Id::ShowLevelBox); }},
        {"cleared", [](CityActionQueue& q) { q.ClearActions(std::vector<Id>{Id::ShowLevelBox}); }},
        {"released", [](CityActionQueue& q) { q.Release(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        started.clear();
        CityActionQueue q{gates()};
        CityActionData box = action(Id::ShowLevelBox, Type::OpenWindow);
        box.IsBlockInteractOnStart = true;
        // The one-second delay keeps the action picked but not started, the state in which input
        // is blocked and the handler has not run.
        box.StartDelay = 1.0f;
        q.AddCityAction(box);
        q.UpdateCityAction();
        ASSERT_TRUE(blocked);
        c.drop(q);
        EXPECT_FALSE(blocked);
        EXPECT_EQ(q.Current(), nullptr);
        now += 5.0;
        q.UpdateCityAction();
        EXPECT_TRUE(started.empty()) << "a dropped action ran";
    }
}

TEST_F(CityActionQueueTest, InputBlockedFromThePickIsOnAgainAtTheStart) {
    CityActionData head = action(Id::ShowLevelHeadMove);
    head.IsBlockInteractOnStart = true;
    head.StartDelay = 0.3f;
    queue.AddCityAction(head);
    frame();
    EXPECT_TRUE(blocked);
    frame(0.29);
    EXPECT_TRUE(blocked);
    frame(0.02);
    EXPECT_FALSE(blocked);
    // Exactly two switches: on at the pick and off at the start, with none repeated on the frame
    // between.
    EXPECT_EQ(switches, (std::vector<bool>{true, false}));
}

TEST_F(CityActionQueueTest, ADelayedCompletionNeverOutlivesTheQueueNorRunsTwice) {
    CityActionData score = action(Id::ShowMedalActivityAni, Type::AddScore);
    score.ActionTime = 1.0f;
    queue.AddCityAction(score);
    queue.AddCityAction(action(Id::ShowSignIn, Type::OpenWindow));
    frame();
    completeLast();
    completeLast();  // a second report changes nothing
    // The action is held, not finished, because a pop-up waits behind it; the second report must
    // not add another entry.
    EXPECT_EQ(queue.PendingCompletions(), 1u);
    frame(1.0);
    EXPECT_EQ(queue.PendingCompletions(), 0u);
    EXPECT_EQ(started.back(), Id::ShowSignIn);

    CityActionData again = action(Id::ShowMedalActivityAni, Type::AddScore);
    again.ActionTime = 1.0f;
    queue.AddCityAction(again);
    queue.AddCityAction(action(Id::ShowWheel, Type::OpenWindow));
    // Sign-in has no ActionTime, so it completes at once and the next frame can start the medal
    // animation ahead of the wheel, order 4 before 11.
    completeLast();  // the sign-in
    frame();
    completeLast();  // the score animation: held
    EXPECT_EQ(queue.PendingCompletions(), 1u);
    queue.Release();
    EXPECT_EQ(queue.PendingCompletions(), 0u);
}

TEST_F(CityActionQueueTest, WaitsOutOfRangeAreBoundedSoNoActionStopsTheQueue) {
    // Unbounded, a NaN delay would fail every comparison with the clock and 1e30 s would never
    // pass, and either would hold up the actions behind it. Whatever the value, the action must
    // have started by 10 s after the pick, and only once.
    for (float delay : {std::numeric_limits<float>::quiet_NaN(), -3.0f, 1e30f}) {
        SCOPED_TRACE(delay);
        started.clear();
        CityActionQueue q{gates()};
        CityActionData sign = action(Id::ShowSignIn);
        sign.StartDelay = delay;
        q.AddCityAction(sign);
        q.UpdateCityAction();
        now += 10.0;
        q.UpdateCityAction();
        EXPECT_EQ(started, std::vector<Id>{Id::ShowSignIn});
    }
}

}  // namespace city_action_queue_test
}  // namespace m3
