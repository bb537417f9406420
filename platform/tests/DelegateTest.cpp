#include "platform/base/Delegate.h"

#include "platform/HeadlessRunner.h"

#include <gtest/gtest.h>

namespace m3::plat {
namespace {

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
    const auto lambda = Delegate<>::bind(counter, "bump-twice", [&counter] { counter.count += 2; });

    EXPECT_EQ(bound.call(3), CallResult::Done);
    EXPECT_EQ(lambda.call(), CallResult::Done);
    EXPECT_EQ(counter.count, 5);

    node.destroy();  // destroying: the callbacks already count as gone
    EXPECT_EQ(bound.call(3), CallResult::Gone);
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
    const auto constBound = Delegate<>::bind(a, &Counter::peek);
    EXPECT_EQ(constBound.call(), CallResult::Done);
}

}  // namespace
}  // namespace m3::plat
