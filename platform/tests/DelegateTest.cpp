/*
 * Checks a delegate that pairs a callback with an identity for comparison and a notion of when it
 * is gone. Bound to a component, it turns Gone once that component's node is destroyed; a free
 * function, plain object or address gives an identity but no lifetime, so such a delegate stays
 * callable unless an aliveWhile condition ends it. Equality looks at the owner or address plus the
 * member or key, not at the lambda itself. The tests read counters next to the result of call() to
 * see whether the target ran. The last test measures the heap use of a keyed lambda.
 */
#include "platform/base/Delegate.h"

#include "platform/HeadlessRunner.h"
#include "platform/testkit/HeapCount.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace m3::plat {
namespace delegate_test {

class Counter : public Component {
public:
    void bump() { ++count; }
    void add(int n) { count += n; }
    int peek() const { return count; }
    int count = 0;
};

TEST(DelegateTest, CallToDestroyedOwnerDoesNothingAndReportsGone) {
    HeadlessRunner runner;
    Node& node = runner.platform().scenes().activeScene().createRoot("Owner");
    Counter& counter = node.addComponent<Counter>();
    const auto bound = Delegate<int>::bind(counter, &Counter::add);
    // Lambdas cannot be compared with each other, so the key stands in as the identity.
    const auto lambda = Delegate<>::bind(counter, "bump-twice", [&counter] { counter.count += 2; });

    EXPECT_EQ(bound.call(3), CallResult::Done);
    EXPECT_EQ(lambda.call(), CallResult::Done);
    EXPECT_EQ(counter.count, 5);

    node.destroy();  // destroying: the callbacks already count as gone
    EXPECT_EQ(bound.call(3), CallResult::Gone);
    // Still 3 + 2 from the first two calls: a Gone result means the target did not run.
    EXPECT_EQ(counter.count, 5);
    runner.advance(1);  // freed: calling must not touch the freed object
    EXPECT_EQ(bound.call(3), CallResult::Gone);
    EXPECT_EQ(lambda.call(), CallResult::Gone);
    EXPECT_TRUE(bound.isGone());
    EXPECT_EQ(Delegate<>().call(), CallResult::Gone);  // an empty delegate has no owner either
}

TEST(DelegateTest, EqualityFollowsOwnerAndMemberOrKey) {
    HeadlessRunner runner;
    Scene& scene = runner.platform().scenes().activeScene();
    Counter& a = scene.createRoot("A").addComponent<Counter>();
    Counter& b = scene.createRoot("B").addComponent<Counter>();
    const auto noop = [] {};

    struct Case {
        const char* what;
        Delegate<> left;
        Delegate<> right;
        bool equal;
    };
    // Keyed rows share one lambda, so an unequal result cannot come from the callable. The last
    // row uses the member's own name as its key and must still differ: members and keys are
    // separate kinds of identity.
    const Case cases[] = {
        {"same owner and member", Delegate<>::bind(a, &Counter::bump), Delegate<>::bind(a, &Counter::bump),
         true},
        {"other owner", Delegate<>::bind(a, &Counter::bump), Delegate<>::bind(b, &Counter::bump), false},
        {"same owner and key", Delegate<>::bind(a, "k", noop), Delegate<>::bind(a, "k", noop), true},
        {"other key", Delegate<>::bind(a, "k", noop), Delegate<>::bind(a, "j", noop), false},
        {"member versus key", Delegate<>::bind(a, &Counter::bump), Delegate<>::bind(a, "bump", noop), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.left == c.right, c.equal);
    }
    EXPECT_FALSE(Delegate<int>::bind(a, &Counter::add) == Delegate<int>::bind(a, "add", [](int) {}));
    // The int that peek returns is dropped; call() reports just whether the target ran.
    const auto constBound = Delegate<>::bind(a, &Counter::peek);
    EXPECT_EQ(constBound.call(), CallResult::Done);
}

// A free function has no object to count in, so the count is global and is set to 0 before use.
int freeCalls = 0;
void freeBump() {
    ++freeCalls;
}
void freeOther() {}

// An object the platform does not track: its holders unsubscribe before it dies.
struct Plain {
    int count = 0;
    void bump() { ++count; }
    void other() {}
};
// Inherits bump, so a child and its Plain part must give the same identity.
struct PlainChild : Plain {};

TEST(DelegateTest, UnownedFormsAreNamedByFunctionOrAddressAndNeverTurnGone) {
    Plain a, b;
    PlainChild child;
    const auto noop = [] {};
    struct Case {
        const char* what;
        Delegate<> left;
        Delegate<> right;
        bool equal;
    };
    // The last two rows pair an empty key with another form, once at a null address and once at
    // the same object; a comparison of address and key alone could take them for equal.
    const Case cases[] = {
        {"same free function", Delegate<>::bind(&freeBump), Delegate<>::bind(&freeBump), true},
        {"other free function", Delegate<>::bind(&freeBump), Delegate<>::bind(&freeOther), false},
        {"same object and member", Delegate<>::bindUnowned(a, &Plain::bump),
         Delegate<>::bindUnowned(a, &Plain::bump), true},
        {"other object", Delegate<>::bindUnowned(a, &Plain::bump), Delegate<>::bindUnowned(b, &Plain::bump),
         false},
        {"other member", Delegate<>::bindUnowned(a, &Plain::bump), Delegate<>::bindUnowned(a, &Plain::other),
         false},
        {"a member reached through the derived class", Delegate<>::bindUnowned(child, &Plain::bump),
         Delegate<>::bindUnowned(static_cast<Plain&>(child), &Plain::bump), true},
        {"same address and key", Delegate<>::bindUnowned(&a, "k", noop),
         Delegate<>::bindUnowned(&a, "k", noop), true},
        {"other key", Delegate<>::bindUnowned(&a, "k", noop), Delegate<>::bindUnowned(&a, "j", noop), false},
        {"no address, same key", Delegate<>::bindUnowned(nullptr, "k", noop),
         Delegate<>::bindUnowned(nullptr, "k", noop), true},
        {"free function versus a keyed lambda with no address or key", Delegate<>::bind(&freeBump),
         Delegate<>::bindUnowned(nullptr, "", &freeBump), false},
        {"member versus keyed on the same address", Delegate<>::bindUnowned(a, &Plain::bump),
         Delegate<>::bindUnowned(&a, "", noop), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.left == c.right, c.equal);
        // Holds for the null-address rows too: the address serves for comparison and says nothing
        // about lifetime.
        EXPECT_FALSE(c.left.isGone());
    }

    freeCalls = 0;
    EXPECT_EQ(Delegate<>::bind(&freeBump).call(), CallResult::Done);
    EXPECT_EQ(Delegate<>::bindUnowned(a, &Plain::bump).call(), CallResult::Done);
    EXPECT_EQ(freeCalls, 1);
    EXPECT_EQ(a.count, 1);

    // Null callables make empty delegates, which are gone and equal to each other.
    void (*none)() = nullptr;
    EXPECT_TRUE(Delegate<>::bind(none).isEmpty());
    EXPECT_TRUE(Delegate<>::bindUnowned(&a, "k", std::function<void()>()).isEmpty());
    EXPECT_EQ(Delegate<>::bindUnowned(&a, "k", std::function<void()>()).call(), CallResult::Gone);
    EXPECT_TRUE(Delegate<>::bind(none) == Delegate<>());
}

TEST(DelegateTest, AliveWhileSkipsTheCallOnceItAnswersFalseAndKeepsTheIdentity) {
    HeadlessRunner runner;
    Counter& counter = runner.platform().scenes().activeScene().createRoot("Owner").addComponent<Counter>();
    bool alive = true;
    Plain plain;
    Delegate<> unowned = Delegate<>::bindUnowned(plain, &Plain::bump);
    // The condition reads alive by reference, so setting the flag later reaches both delegates
    // without binding again.
    unowned.aliveWhile([&] { return alive; });
    Delegate<int> owned = Delegate<int>::bind(counter, &Counter::add);
    owned.aliveWhile([&] { return alive; });

    EXPECT_EQ(unowned.call(), CallResult::Done);
    EXPECT_EQ(owned.call(2), CallResult::Done);
    // The owner node still exists, so Gone below comes from the condition alone.
    alive = false;
    EXPECT_EQ(unowned.call(), CallResult::Gone);
    EXPECT_EQ(owned.call(2), CallResult::Gone);
    EXPECT_EQ(plain.count, 1);
    EXPECT_EQ(counter.count, 2);
    // The fresh delegates carry no condition, and equality must not see the difference.
    EXPECT_TRUE(unowned == Delegate<>::bindUnowned(plain, &Plain::bump));
    EXPECT_TRUE(owned == Delegate<int>::bind(counter, &Counter::add));
}

// What a skeleton's completion subscribes with each play (a key, the animation's name, the data
// kept alive, the caller's callback) stays inside the delegate, copies and moves included.
TEST(DelegateTest, AKeyedLambdaWithinItsRoomTakesNothingFromTheHeap) {
    if (!test::HeapCount::available()) GTEST_SKIP() << "counts through the AddressSanitizer allocator";
    HeadlessRunner runner;
    Counter& counter = runner.platform().scenes().activeScene().createRoot("Owner").addComponent<Counter>();
    // Not const: a lambda's copy of a const string cannot move without throwing, so it would go to
    // the heap (as std::function's would).
    std::string key = "#12";
    std::string name = "short_name";
    auto data = std::make_shared<int>(4);
    std::function<void()> done = [&counter] { ++counter.count; };
    // Taken after the strings, shared data and callback exist, so what they took is outside the
    // count.
    const std::int64_t before = test::HeapCount::now();
    {
        // The lambda copies key, name, data and done. Both strings are short and done captures a
        // single reference, so in the common standard libraries these copies need no heap block of
        // their own.
        auto bound = Delegate<int>::bind(counter, key, [key, name, data, done, &counter](int n) {
            // name has 10 characters, so its term is 0; it makes the call read the copied string.
            counter.count += n + *data + static_cast<int>(name.size() - 10);
            done();
        });
        const Delegate<int> copy = bound;
        Delegate<int> moved = std::move(bound);
        EXPECT_EQ(copy.call(1), CallResult::Done);
        EXPECT_EQ(moved.call(2), CallResult::Done);
        EXPECT_TRUE(copy == moved);
    }
    EXPECT_EQ(test::HeapCount::now() - before, 0);
    // copy.call(1) adds 1 + 4 and done adds 1; moved.call(2) adds 2 + 4 and done adds 1: 6 + 7 =
    // 13.
    EXPECT_EQ(counter.count, 1 + 4 + 1 + 2 + 4 + 1);
    EXPECT_EQ(data.use_count(), 1);  // what the copies held went with them
}

}  // namespace delegate_test
}  // namespace m3::plat
