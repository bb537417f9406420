#include "platform/base/CallbackList.h"

#include "platform/HeadlessRunner.h"
#include "platform/testkit/HeapCount.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace m3::plat {
namespace callback_list_test {

using ::testing::ElementsAre;

class Listener : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void heard() { journal->push_back(label); }
};

class CallbackListTest : public ::testing::Test {
protected:
    Listener& listener(const std::string& label) {
        Listener& l = runner.platform().scenes().activeScene().createRoot(label).addComponent<Listener>();
        l.journal = &journal;
        l.label = label;
        return l;
    }
    static Delegate<> of(Listener& l) { return Delegate<>::bind(l, &Listener::heard); }

    HeadlessRunner runner;
    std::vector<std::string> journal;
    CallbackList<> list;
};

TEST_F(CallbackListTest, RunsInAddOrderAndTwiceWhenAddedTwice) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    list.add(of(a));
    list.add(of(b));
    list.add(of(a));
    list.run();
    EXPECT_THAT(journal, ElementsAre("a", "b", "a"));
    EXPECT_EQ(list.count(), 3u);
}

TEST_F(CallbackListTest, RemoveTakesTheMostRecentEqualEntryAndIgnoresMissingOnes) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    list.add(of(a));
    list.add(of(b));
    list.add(of(a));
    EXPECT_TRUE(list.remove(of(a)));  // a fresh, equal delegate finds the stored one
    list.run();
    EXPECT_THAT(journal, ElementsAre("a", "b"));
    EXPECT_TRUE(list.remove(of(a)));
    EXPECT_FALSE(list.remove(of(a)));
    EXPECT_FALSE(list.contains(of(a)));
    EXPECT_TRUE(list.contains(of(b)));
}

TEST_F(CallbackListTest, ChangesDuringARunApplyFromTheNextRun) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    Listener& c = listener("c");
    bool changed = false;
    list.add(Delegate<>::bind(a, "changer", [&] {
        journal.push_back("a");
        if (changed) return;
        changed = true;
        list.add(of(c));     // first called in the next run
        list.remove(of(b));  // not yet called in this run: still called in it
    }));
    list.add(of(b));
    list.run();
    list.run();
    EXPECT_THAT(journal, ElementsAre("a", "b", "a", "c"));
}

TEST_F(CallbackListTest, CallbackRemovingItselfCompletesThisRunAndIsNotCalledAgain) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    Delegate<> self = Delegate<>::bind(a, "once", [&] {
        journal.push_back("once");
        list.remove(self);
    });
    list.add(self);
    list.add(of(b));
    list.run();
    list.run();
    EXPECT_THAT(journal, ElementsAre("once", "b", "b"));
}

TEST_F(CallbackListTest, GoneOwnersAreSkippedAndDropped) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    list.add(of(a));
    list.add(of(b));
    a.node().destroy();
    list.run();
    runner.advance(1);
    list.run();
    EXPECT_THAT(journal, ElementsAre("b", "b"));
    EXPECT_EQ(list.count(), 1u);
}

TEST_F(CallbackListTest, ThrowingCallbackEndsTheRunAndTheNextRunStartsNormally) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    bool fail = true;
    list.add(Delegate<>::bind(a, "fails", [&] {
        if (fail) throw std::runtime_error("broken");
    }));
    list.add(of(b));
    EXPECT_THROW(list.run(), std::runtime_error);
    EXPECT_TRUE(journal.empty());
    fail = false;
    list.run();
    EXPECT_THAT(journal, ElementsAre("b"));
}

TEST_F(CallbackListTest, GuardedRunReportsEachFailureAndRunsTheRest) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    list.add(Delegate<>::bind(a, "fails", [] { throw std::runtime_error("broken"); }));
    list.add(of(b));
    list.add(Delegate<>::bind(b, "throws-int", [] { throw 7; }));
    list.add(of(a));
    std::vector<std::string> failures;
    list.runGuarded([&](std::string_view what) { failures.emplace_back(what); });
    EXPECT_THAT(journal, ElementsAre("b", "a"));
    EXPECT_THAT(failures, ElementsAre("broken", "an exception that is not a std::exception"));
    EXPECT_EQ(list.count(), 4u);  // failing callbacks stay subscribed
}

TEST_F(CallbackListTest, GuardedRunKeepsTheSnapshotRules) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    Listener& c = listener("c");
    // a removes b (not yet called: still runs) and adds c (first runs next time), then fails.
    list.add(Delegate<>::bind(a, "edits", [&] {
        journal.push_back("a");
        list.remove(of(b));
        list.add(of(c));
        throw std::runtime_error("after editing");
    }));
    list.add(of(b));
    int failures = 0;
    list.runGuarded([&](std::string_view) { ++failures; });
    EXPECT_THAT(journal, ElementsAre("a", "b"));
    journal.clear();
    list.runGuarded([&](std::string_view) { ++failures; });
    EXPECT_THAT(journal, ElementsAre("a", "c"));  // the c added now waits again
    EXPECT_EQ(failures, 2);
}

TEST_F(CallbackListTest, KeptGoneEntriesAreSkippedCountedAndRemovable) {
    CallbackList<> kept(GoneEntries::Keep);
    Listener& a = listener("a");
    Listener& b = listener("b");
    kept.add(of(a));
    kept.add(of(b));
    const Delegate<> staleA = of(a);  // made while a lives, as a page keeps the one it added
    a.node().destroy();
    kept.run();
    runner.advance(1);  // freed: a call now would be a use after free
    kept.run();
    EXPECT_THAT(journal, ElementsAre("b", "b"));
    EXPECT_EQ(kept.count(), 2u);
    EXPECT_TRUE(kept.remove(staleA));
    EXPECT_EQ(kept.count(), 1u);
}

TEST_F(CallbackListTest, RunEachHandsTheRunsCallbacksToTheWrapperInOrder) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    list.add(of(a));
    list.add(Delegate<>::bind(b, "adds", [&] {
        journal.push_back("adds");
        list.add(of(a));  // waits for the next run
    }));
    list.add(of(b));
    int wrapped = 0;
    list.runEach([&](const Delegate<>& d) {
        ++wrapped;
        d.call();
    });
    EXPECT_EQ(wrapped, 3);
    EXPECT_THAT(journal, ElementsAre("a", "adds", "b"));
    EXPECT_EQ(list.count(), 4u);
}

// A list that reaches a new size now and then (a busy frame's particles enabling) takes its
// entries in blocks that double: 300 hooks cost a handful of heap requests, and a list back at an
// earlier size takes none.
TEST_F(CallbackListTest, GrowingToNewSizesTakesTheHeapEverMoreRarely) {
    if (!test::HeapCount::available()) GTEST_SKIP() << "counts through the AddressSanitizer allocator";
    std::vector<Listener*> listeners;
    for (int i = 0; i < 300; ++i) listeners.push_back(&listener("l" + std::to_string(i)));
    const std::int64_t before = test::HeapCount::now();
    for (Listener* l : listeners) list.add(of(*l));
    const std::int64_t growing = test::HeapCount::now() - before;
    EXPECT_LE(growing, 4 * 8) << "a few per doubling (a block and its address lists), from 4 to 512";
    list.run();
    EXPECT_EQ(journal.size(), 300u);
    const std::int64_t again = test::HeapCount::now();
    for (int round = 0; round < 3; ++round) {
        for (auto l = listeners.rbegin(); l != listeners.rend(); ++l) EXPECT_TRUE(list.remove(of(**l)));
        for (Listener* l : listeners) list.add(of(*l));
    }
    EXPECT_EQ(test::HeapCount::now() - again, 0);
    EXPECT_EQ(list.count(), 300u);
}

// A view made fresh from a pool subscribes to lists of its own (a skeleton's completion hooks): a
// list made after another one went takes the entry blocks and address lists that one gave back.
TEST_F(CallbackListTest, AListMadeAfterAnotherWentTakesItsMemoryNotTheHeap) {
    if (!test::HeapCount::available()) GTEST_SKIP() << "counts through the AddressSanitizer allocator";
    std::vector<Listener*> listeners;
    for (int i = 0; i < 6; ++i) listeners.push_back(&listener("l" + std::to_string(i)));
    {
        CallbackList<> first;
        for (Listener* l : listeners) first.add(of(*l));
    }
    journal.reserve(listeners.size());
    const std::int64_t before = test::HeapCount::now();
    {
        CallbackList<> second;
        for (Listener* l : listeners) second.add(of(*l));
        second.run();
    }
    EXPECT_EQ(test::HeapCount::now() - before, 0);
    EXPECT_EQ(journal.size(), 6u);
}

// A list moved keeps its callbacks, their order and its spare entries; the one moved from is empty
// and takes new ones.
TEST_F(CallbackListTest, AMovedListKeepsItsCallbacksAndTheOneLeftStartsEmpty) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    for (int i = 0; i < 5; ++i) list.add(of(i % 2 == 0 ? a : b));
    EXPECT_TRUE(list.remove(of(b)));
    CallbackList<> moved(std::move(list));
    moved.run();
    EXPECT_THAT(journal, ElementsAre("a", "b", "a", "a"));
    EXPECT_EQ(list.count(), 0u);  // NOLINT(bugprone-use-after-move): a moved list is empty
    list.run();
    EXPECT_EQ(journal.size(), 4u);
    list.add(of(b));
    CallbackList<> other;
    other.add(of(a));
    other = std::move(moved);
    other.add(of(b));
    journal.clear();
    other.run();
    list.run();
    EXPECT_THAT(journal, ElementsAre("a", "b", "a", "a", "b", "b"));
}

}  // namespace callback_list_test
}  // namespace m3::plat
