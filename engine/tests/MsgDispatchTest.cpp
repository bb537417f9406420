/*
 * Checks the message bus: which kinds a limit list lets through, in what order receivers are
 * called, how changes to the receivers during a post take effect, and that each engine context has
 * its own bus. The recorders of a test write to one log, so the order of its entries shows how
 * receivers and nested posts interleave. A typical test registers recorders, posts, and compares
 * takeLog(), which also empties the log for the next check. Actions placed in onReceive run inside
 * the delivery itself and may change the bus or post again.
 */
#include "engine/core/MsgDispatch.h"

#include "engine/core/EngineContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace m3 {
namespace msg_dispatch_test {

using Kind = MsgDispatchType;

// One delivery as a receiver saw it.
struct Delivery {
    std::string receiver;
    Kind kind;
    bool operator==(const Delivery&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Delivery. A failed comparison then prints entries such as a:7.
void PrintTo(const Delivery& d, std::ostream* os) {
    *os << d.receiver << ":" << static_cast<int>(d.kind);
}

// Logs every delivery into a shared log and runs an optional action inside receiveMsg.
class Recorder : public MsgDispatchDelegate {
public:
    Recorder(std::string name, std::vector<Delivery>& log) : name_(std::move(name)), log_(log) {}

    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        EXPECT_EQ(msgType, msgData.MsgType);
        // Logged before the action runs: entries of a nested post follow the entry of the call
        // that started it, and a receiver that throws has still left its own entry.
        log_.push_back({name_, msgType});
        // Calling an empty std::function would throw std::bad_function_call.
        if (onReceive) {
            onReceive(msgType);
        }
    }

    std::function<void(Kind)> onReceive;

private:
    std::string name_;
    // Borrowed, so the log must outlive the recorder.
    std::vector<Delivery>& log_;
};

void post(MsgDispatch& bus, Kind kind) {
    // The message is a temporary that lives until postMsg returns. That is enough here because
    // receivers are called within the post.
    bus.postMsg(kind, MsgBase(kind));
}

class MsgDispatchTest : public ::testing::Test {
public:  // the table cases below act on the fixture from outside its members
    // Declared ahead of the recorders, which keep references to it, so it is destroyed after them.
    std::vector<Delivery> log;
    Recorder a{"a", log};
    Recorder b{"b", log};
    Recorder c{"c", log};
    Recorder d{"d", log};
    // Declared last and so destroyed first, while the recorders registered on it still exist.
    MsgDispatch bus;

    void registerABC() {
        bus.registMsgReceive(a);
        bus.registMsgReceive(b);
        bus.registMsgReceive(c);
    }
    // Hands over the entries since the last call and leaves the log empty, so consecutive checks
    // do not see each other's deliveries.
    std::vector<Delivery> takeLog() { return std::exchange(log, {}); }

    // A change a makes to the receivers while it gets the first of two posts, and who gets each.
    struct ChangeDuringPost {
        const char* name;
        // Gets the fixture as an argument, so the case tables can use lambdas that capture
        // nothing.
        std::function<void(MsgDispatchTest&)> actionOfA;  // run by a on the first post only
        // Receiver names in order of delivery, including those reached by a post nested inside
        // this one.
        std::vector<std::string> firstPost;
        std::vector<std::string> secondPost;
    };
    // Posts twice to the receivers registered now, a acting on the first post.
    void expectTwoPosts(const ChangeDuringPost& change) {
        bool first = true;
        a.onReceive = [&](Kind) {
            // The flag drops before the action runs. If the action posts again, a is called once
            // more but does not repeat it; otherwise such a case would recurse without end.
            if (std::exchange(first, false)) {
                change.actionOfA(*this);
            }
        };
        std::vector<std::string> seen[2];
        for (std::vector<std::string>& names : seen) {
            post(bus, Kind::Msg_IntoNextTurn);
            for (const Delivery& delivery : takeLog()) {
                names.push_back(delivery.receiver);
            }
        }
        EXPECT_EQ(seen[0], change.firstPost);
        EXPECT_EQ(seen[1], change.secondPost);
        // The lambda refers to locals of this function, and a goes on to be used by the next case.
        a.onReceive = nullptr;
    }
};

// ---- Filtering ----

TEST_F(MsgDispatchTest, LimitListLetsThroughOnlyListedKindsAndTheTwoBrackets) {
    registerABC();
    bus.setMsgDispatchLimit({Kind::Msg_PiecesMatch, Kind::Msg_GameOver});
    struct Case {
        Kind kind;
        bool delivered;
    };
    // Msg_MatchSystem_Start and Msg_MatchSystem_End are not on the list, yet they are expected to
    // arrive.
    const Case cases[] = {
        {Kind::Msg_GameStateChange, false},   {Kind::Msg_GameOver, true},
        {Kind::Msg_PiecesMatch, true},        {Kind::Msg_MatchSystem_Start, true},
        {Kind::Msg_MatchSystem_End, true},    {Kind::Msg_ChessBoardWillChange, false},
        {Kind::Msg_CustomMarkCollect, false}, {Kind::Msg_NormalMatchChain, false},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(static_cast<int>(cs.kind));
        post(bus, cs.kind);
        const std::vector<Delivery> expected =
            cs.delivered ? std::vector<Delivery>{{"a", cs.kind}, {"b", cs.kind}, {"c", cs.kind}}
                         : std::vector<Delivery>{};
        EXPECT_EQ(takeLog(), expected);
    }
}

TEST_F(MsgDispatchTest, EmptyLimitListLetsEveryKindThrough) {
    bus.registMsgReceive(a);
    for (int kind = 0; kind < MsgDispatchTypeCount; ++kind) {
        SCOPED_TRACE(kind);
        post(bus, static_cast<Kind>(kind));
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        EXPECT_EQ(takeLog(), (std::vector<Delivery>{{"a", static_cast<Kind>(kind)}}));
    }
}

TEST_F(MsgDispatchTest, ClearLimitLetsEveryKindThroughAndLeavesCallersListAlone) {
    bus.registMsgReceive(a);
    const std::vector<Kind> limit{Kind::Msg_PiecesMatch, Kind::Msg_GameOver};
    bus.setMsgDispatchLimit(limit);
    // Shows that the limit is in force first, so the delivery after the clear can be credited to
    // the clear.
    post(bus, Kind::Msg_GameStateChange);
    EXPECT_TRUE(takeLog().empty());

    bus.clearMsgDispatchLimit();
    post(bus, Kind::Msg_GameStateChange);
    EXPECT_EQ(takeLog(), (std::vector<Delivery>{{"a", Kind::Msg_GameStateChange}}));
    EXPECT_EQ(limit, (std::vector<Kind>{Kind::Msg_PiecesMatch, Kind::Msg_GameOver}));
}

TEST_F(MsgDispatchTest, LimitListIsCopiedSoLaterChangesToTheCallersListDoNotCount) {
    bus.registMsgReceive(a);
    {
        std::vector<Kind> limit{Kind::Msg_GameOver};
        bus.setMsgDispatchLimit(limit);
        limit.push_back(Kind::Msg_GameStateChange);  // not seen by the bus
        post(bus, Kind::Msg_GameStateChange);
        EXPECT_TRUE(takeLog().empty());
        limit.clear();  // would let everything through if the bus borrowed it
        post(bus, Kind::Msg_Shuffle);
        EXPECT_TRUE(takeLog().empty());
    }
    // The caller's list is gone; the bus still filters with its own copy.
    post(bus, Kind::Msg_GameOver);
    // Held back by the copy, which still lists just Msg_GameOver; the single entry expected below
    // is the post before this one.
    post(bus, Kind::Msg_Shuffle);
    EXPECT_EQ(takeLog(), (std::vector<Delivery>{{"a", Kind::Msg_GameOver}}));
}

TEST_F(MsgDispatchTest, SettingALimitListReplacesThePreviousOne) {
    bus.registMsgReceive(a);
    // Were the lists merged instead of replaced, the Msg_GameOver post below would get through.
    bus.setMsgDispatchLimit({Kind::Msg_GameOver});
    bus.setMsgDispatchLimit({Kind::Msg_Shuffle});
    post(bus, Kind::Msg_GameOver);
    post(bus, Kind::Msg_Shuffle);
    EXPECT_EQ(takeLog(), (std::vector<Delivery>{{"a", Kind::Msg_Shuffle}}));
}

TEST_F(MsgDispatchTest, EachLimitListDecidesEveryKindByItself) {
    bus.registMsgReceive(a);
    struct Case {
        const char* name;
        std::vector<int> listed;
    };
    const Case cases[] = {
        {"the first and last kinds that can be held back", {1, 100}},
        {"kinds on both sides of 64", {63, 64, 65}},
        {"one kind", {30}},
        {"only a bracket: every other kind is held back", {0}},
        {"none: every kind passes", {}},
        {"a kind listed twice", {7, 7}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        std::vector<Kind> limit;
        for (const int kind : cs.listed) {
            limit.push_back(static_cast<Kind>(kind));
        }
        // Replaces the list of the case before, so no clear is needed in between.
        bus.setMsgDispatchLimit(limit);
        for (int kind = 0; kind < MsgDispatchTypeCount; ++kind) {
            SCOPED_TRACE(kind);
            post(bus, static_cast<Kind>(kind));
            const bool listed = std::find(cs.listed.begin(), cs.listed.end(), kind) != cs.listed.end();
            // An empty list passes everything, while {0} is not empty and so holds back all but
            // kind 0 and the last one. For {7, 7}, kinds 0, 7 and the last arrive.
            const bool delivered =
                cs.listed.empty() || listed || kind == 0 || kind == MsgDispatchTypeCount - 1;
            // The size is compared with 1, so a kind listed twice must still be delivered once.
            EXPECT_EQ(takeLog().size(), delivered ? 1U : 0U);
        }
    }
}

// ---- Registration and delivery order ----

TEST_F(MsgDispatchTest, ReceiversGetEachPostOnceInRegistrationOrder) {
    bus.registMsgReceive(c);
    bus.registMsgReceive(a);
    bus.registMsgReceive(c);  // already there: keeps its first place
    bus.registMsgReceive(b);
    post(bus, Kind::Msg_IntoNextTurn);
    EXPECT_EQ(takeLog(), (std::vector<Delivery>{{"c", Kind::Msg_IntoNextTurn},
                                                {"a", Kind::Msg_IntoNextTurn},
                                                {"b", Kind::Msg_IntoNextTurn}}));
}

TEST_F(MsgDispatchTest, RemoveAndClearTakeReceiversOutAndKeepTheOthersInOrder) {
    registerABC();
    bus.removeMsgReceive(d);  // not registered: nothing happens
    bus.removeMsgReceive(b);
    post(bus, Kind::Msg_AllComplete);
    EXPECT_EQ(takeLog(), (std::vector<Delivery>{{"a", Kind::Msg_AllComplete}, {"c", Kind::Msg_AllComplete}}));

    // A removed receiver does not get its old place back: b stood between a and c and now follows
    // c.
    bus.registMsgReceive(b);  // back at the end
    post(bus, Kind::Msg_AllComplete);
    EXPECT_EQ(takeLog(),
              (std::vector<Delivery>{
                  {"a", Kind::Msg_AllComplete}, {"c", Kind::Msg_AllComplete}, {"b", Kind::Msg_AllComplete}}));

    bus.clearMsgReceive();
    post(bus, Kind::Msg_AllComplete);
    EXPECT_TRUE(takeLog().empty());
}

// ---- Changes to the receiver list during a post ----

TEST_F(MsgDispatchTest, ChangesDuringAPostFollowTheSnapshotRules) {
    using Case = ChangeDuringPost;
    // Here a acts while b and c are still to be called. Removals count at once: b, taken out by a,
    // is skipped. Additions wait: d is first called in the second post. Taking b out and putting
    // it back combines both, so the running post gives a, c and the next one a, c, b, with b now
    // at the end.
    const Case cases[] = {
        {"removing a later receiver skips it",
         [](MsgDispatchTest& t) { t.bus.removeMsgReceive(t.b); },
         {"a", "c"},
         {"a", "c"}},
        {"removing itself finishes its own call",
         [](MsgDispatchTest& t) { t.bus.removeMsgReceive(t.a); },
         {"a", "b", "c"},
         {"b", "c"}},
        {"clearing skips everyone after", [](MsgDispatchTest& t) { t.bus.clearMsgReceive(); }, {"a"}, {}},
        {"a receiver added gets the next post",
         [](MsgDispatchTest& t) { t.bus.registMsgReceive(t.d); },
         {"a", "b", "c"},
         {"a", "b", "c", "d"}},
        {"registering a present receiver changes nothing",
         [](MsgDispatchTest& t) { t.bus.registMsgReceive(t.c); },
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"removed and added again waits for the next post",
         [](MsgDispatchTest& t) {
             t.bus.removeMsgReceive(t.b);
             t.bus.registMsgReceive(t.b);
         },
         {"a", "c"},
         {"a", "c", "b"}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        // The cases share one bus. Clearing first drops a d left by an earlier case and restores
        // the order a, b, c, since registering a receiver already present would not move it.
        bus.clearMsgReceive();
        registerABC();
        expectTwoPosts(cs);
    }
}

TEST_F(MsgDispatchTest, ChangesDuringAPostToALoneReceiverFollowTheSameRules) {
    using Case = ChangeDuringPost;
    const Case cases[] = {
        {"a receiver added gets the next post",
         [](MsgDispatchTest& t) { t.bus.registMsgReceive(t.d); },
         {"a"},
         {"a", "d"}},
        {"removing itself for another",
         [](MsgDispatchTest& t) {
             // The list is empty for a moment and then holds d alone. The running post still does
             // not call d; the next post calls nobody else.
             t.bus.removeMsgReceive(t.a);
             t.bus.registMsgReceive(t.d);
         },
         {"a"},
         {"d"}},
        {"a post nested after an addition reaches both",
         [](MsgDispatchTest& t) {
             // The outer post logs a. The nested one starts after d joined, so it logs a and d.
             // Back in the outer post, d is not called, which leaves a, a, d.
             t.bus.registMsgReceive(t.d);
             post(t.bus, Kind::Msg_AllComplete);
         },
         {"a", "a", "d"},
         {"a", "d"}},
        {"clearing", [](MsgDispatchTest& t) { t.bus.clearMsgReceive(); }, {"a"}, {}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        bus.clearMsgReceive();
        bus.registMsgReceive(a);
        expectTwoPosts(cs);
    }
}

TEST_F(MsgDispatchTest, ReceiverPostingDuringAPostGetsItDeliveredInsideItsCall) {
    registerABC();
    b.onReceive = [&](Kind kind) {
        // b also receives the kind it posts, so without this test each nested post would start
        // another. The nested post runs to its end before c gets Msg_GameOver, which puts c's two
        // entries in reverse order of posting.
        if (kind == Kind::Msg_GameOver) {
            post(bus, Kind::Msg_AllComplete);
        }
    };
    post(bus, Kind::Msg_GameOver);
    EXPECT_EQ(takeLog(), (std::vector<Delivery>{{"a", Kind::Msg_GameOver},
                                                {"b", Kind::Msg_GameOver},
                                                {"a", Kind::Msg_AllComplete},
                                                {"b", Kind::Msg_AllComplete},
                                                {"c", Kind::Msg_AllComplete},
                                                {"c", Kind::Msg_GameOver}}));
}

TEST_F(MsgDispatchTest, NestedPostSeesChangesOfTheOuterPostAndTheOuterPostSeesItsRemovals) {
    registerABC();
    // a registers d and then posts: d joined before the nested post started, so it gets that
    // one, but not the outer post. Inside the nested post, b removes c, whom the outer post
    // has not reached yet: c is skipped by both.
    a.onReceive = [&](Kind kind) {
        if (kind == Kind::Msg_GameOver) {
            bus.registMsgReceive(d);
            post(bus, Kind::Msg_AllComplete);
        }
    };
    b.onReceive = [&](Kind kind) {
        // b first hears of the nested post, because a starts it before the outer post has moved on
        // to b. The removal therefore happens while c is still ahead in both posts.
        if (kind == Kind::Msg_AllComplete) {
            bus.removeMsgReceive(c);
        }
    };
    post(bus, Kind::Msg_GameOver);
    EXPECT_EQ(takeLog(), (std::vector<Delivery>{{"a", Kind::Msg_GameOver},
                                                {"a", Kind::Msg_AllComplete},
                                                {"b", Kind::Msg_AllComplete},
                                                {"d", Kind::Msg_AllComplete},
                                                {"b", Kind::Msg_GameOver}}));
}

TEST_F(MsgDispatchTest, DeeplyNestedPostsUnwindCleanly) {
    // Each level of nesting adds a frame to the snapshot buffer (and may grow it while the
    // outer posts are iterating): every outer post must still reach its remaining receivers.
    registerABC();
    int depth = 0;
    a.onReceive = [&](Kind) {
        // The depth is not lowered on the way back, so a posts in its first 20 calls and not in
        // the 21st. This gives one chain of posts rather than a branching tree.
        if (depth < 20) {
            ++depth;
            post(bus, Kind::Msg_IntoNextTurn);
        }
    };
    post(bus, Kind::Msg_IntoNextTurn);
    const std::vector<Delivery> deliveries = takeLog();
    // The outer post and 20 nested ones, each reaching three receivers, make 63 deliveries.
    ASSERT_EQ(deliveries.size(), 21u * 3u);
    int countB = 0;
    int countC = 0;
    // a is called before each nested post begins, so its count would say little. b and c are
    // called after the nested post returns, so 21 entries for each show that every outer post went
    // on correctly.
    for (const Delivery& delivery : deliveries) {
        countB += delivery.receiver == "b";
        countC += delivery.receiver == "c";
    }
    EXPECT_EQ(countB, 21);
    EXPECT_EQ(countC, 21);
    // And the bus is back to normal afterwards.
    a.onReceive = nullptr;
    post(bus, Kind::Msg_Shuffle);
    EXPECT_EQ(takeLog().size(), 3u);
}

TEST_F(MsgDispatchTest, ReceiverFailureStopsThePostAndLeavesTheBusUsable) {
    registerABC();
    b.onReceive = [&](Kind kind) {
        // Limited to one kind so that b can take the later Msg_Shuffle without throwing.
        if (kind == Kind::Msg_GameOver) {
            throw std::runtime_error("view failed");
        }
    };
    // The exception leaves through postMsg to the caller, and c, next in order, is not called.
    EXPECT_THROW(post(bus, Kind::Msg_GameOver), std::runtime_error);
    EXPECT_EQ(takeLog(), (std::vector<Delivery>{{"a", Kind::Msg_GameOver}, {"b", Kind::Msg_GameOver}}));

    // After the failure b is still registered and the order is unchanged: the broken post left
    // nothing behind that affects this one.
    post(bus, Kind::Msg_Shuffle);
    EXPECT_EQ(takeLog(), (std::vector<Delivery>{
                             {"a", Kind::Msg_Shuffle}, {"b", Kind::Msg_Shuffle}, {"c", Kind::Msg_Shuffle}}));
}

TEST_F(MsgDispatchTest, PostWithoutReceiversDoesNothing) {
    post(bus, Kind::Msg_GameOver);
    EXPECT_TRUE(log.empty());
}

// ---- The context's bus ----

TEST(MsgDispatchInstanceTest, GetInstanceServesTheContextsBusAndDestroyInstanceEmptiesIt) {
    // The log and the recorder come before the context, so they outlive the bus that refers to
    // them.
    std::vector<Delivery> log;
    Recorder a("a", log);
    EngineContext context;
    // Makes this context the one getInstance() serves for the rest of the test.
    const EngineContext::Scope scope(context);

    MsgDispatch& bus = MsgDispatch::getInstance();
    EXPECT_EQ(&bus, &MsgDispatch::getInstance());
    EXPECT_EQ(&bus, &context.msgDispatch());
    bus.registMsgReceive(a);
    bus.setMsgDispatchLimit({Kind::Msg_GameOver});

    MsgDispatch::destroyInstance();
    // Fetched again instead of going on with the earlier reference, which is not used after
    // destroyInstance().
    MsgDispatch& fresh = MsgDispatch::getInstance();
    fresh.postMsg(Kind::Msg_Shuffle, MsgBase(Kind::Msg_Shuffle));
    EXPECT_TRUE(log.empty());  // no receivers were carried over

    // Msg_Shuffle was not on the earlier limit list, so the empty log above could also come from
    // filtering. The same kind arriving now rules that out and shows that both the receivers and
    // the list were gone.
    fresh.registMsgReceive(a);
    fresh.postMsg(Kind::Msg_Shuffle, MsgBase(Kind::Msg_Shuffle));
    EXPECT_EQ(log, (std::vector<Delivery>{{"a", Kind::Msg_Shuffle}}));  // nor the limit list
}

TEST(MsgDispatchInstanceTest, EngineContextsOnTwoThreadsHaveTheirOwnBus) {
    // Each thread registers its receiver on its own context's bus and posts its own kind;
    // neither sees the other's posts or receivers.
    struct Run {
        Kind kind;
        // Each run has a log of its own, so the two threads write to separate vectors and need no
        // lock.
        std::vector<Delivery> log;
    };
    Run runs[2] = {{Kind::Msg_GameOver, {}}, {Kind::Msg_Shuffle, {}}};
    auto body = [](Run& run) {
        // Context and scope are created inside the thread, so getInstance() below finds this
        // thread's bus.
        EngineContext context;
        const EngineContext::Scope scope(context);
        Recorder receiver("r", run.log);
        MsgDispatch::getInstance().registMsgReceive(receiver);
        for (int i = 0; i < 1000; ++i) {
            MsgDispatch::getInstance().postMsg(run.kind, MsgBase(run.kind));
        }
        // Taken out while the receiver still exists; it is destroyed before the context that owns
        // the bus.
        MsgDispatch::getInstance().removeMsgReceive(receiver);
    };
    // std::thread copies its arguments, and a copy would not bind to Run&. std::ref passes the run
    // itself, so its log can be read here later.
    std::thread first(body, std::ref(runs[0]));
    std::thread second(body, std::ref(runs[1]));
    // Both joins come before the logs are read, since join() makes the writes of the finished
    // thread visible here.
    first.join();
    second.join();
    for (const Run& run : runs) {
        SCOPED_TRACE(static_cast<int>(run.kind));
        // With a shared bus, a log could also hold posts of the other thread, giving more than
        // 1000 entries or a foreign kind.
        ASSERT_EQ(run.log.size(), 1000u);
        for (const Delivery& delivery : run.log) {
            ASSERT_EQ(delivery.kind, run.kind);
        }
    }
}

}  // namespace msg_dispatch_test
}  // namespace m3
