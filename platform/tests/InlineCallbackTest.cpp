#include "platform/base/InlineCallback.h"

#include "platform/testkit/HeapCount.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace m3::plat {
namespace inline_callback_test {

// A callable that counts its calls in a shared counter and holds `Extra` bytes besides, so the
// same steps run for one kept inside and one taken to the heap.
template <std::size_t Extra>
struct Counter {
    std::shared_ptr<int> calls;
    std::array<char, Extra> ballast{};
    void operator()() const { ++*calls; }
};

template <class T>
class InlineCallbackTest : public ::testing::Test {};

using Sizes = ::testing::Types<Counter<8>, Counter<InlineCallback::kCapacity>>;
TYPED_TEST_SUITE(InlineCallbackTest, Sizes);

TYPED_TEST(InlineCallbackTest, CopiesMovesAndCallsAsStdFunctionAndReleasesWhatItHolds) {
    auto calls = std::make_shared<int>(0);
    {
        InlineCallback a(TypeParam{calls});
        a();
        InlineCallback b = a;  // an independent copy
        b();
        EXPECT_EQ(*calls, 2);
        EXPECT_EQ(calls.use_count(), 3);
        InlineCallback c = std::move(a);
        EXPECT_FALSE(a);
        c();
        InlineCallback d;
        d = std::move(c);
        EXPECT_FALSE(c);
        d();
        d = b;
        d();
        EXPECT_EQ(*calls, 5);
        EXPECT_EQ(calls.use_count(), 3);  // b and d
        d = nullptr;
        EXPECT_FALSE(d);
        EXPECT_EQ(calls.use_count(), 2);
    }
    EXPECT_EQ(calls.use_count(), 1);  // nothing left behind by the destructors
}

TEST(InlineCallbackEmptyTest, EmptyFunctionsAndNullPointersMakeItEmptyAndCallingThatThrows) {
    const std::function<void()> none;
    void (*null)() = nullptr;
    const InlineCallback fromFunction(none);
    const InlineCallback fromPointer(null);
    const InlineCallback fromNull(nullptr);
    EXPECT_FALSE(fromFunction);
    EXPECT_FALSE(fromPointer);
    EXPECT_FALSE(fromNull);
    EXPECT_THROW(fromFunction(), std::bad_function_call);
    int calls = 0;
    const std::function<void()> some = [&calls] { ++calls; };
    const InlineCallback wrapped(some);
    wrapped();
    EXPECT_EQ(calls, 1);
}

TEST(InlineCallbackEmptyTest, CapturesUpToItsCapacityTakeNothingFromTheHeap) {
    if (!test::HeapCount::available()) GTEST_SKIP() << "counts through the AddressSanitizer allocator";
    auto held = std::make_shared<int>(0);
    std::function<void()> completion = [count = held.get()] {
        ++*count;
    };  // kept inside it (a const copy would not move without throwing)
    const std::int64_t before = test::HeapCount::now();
    {
        // What a delayed despawn holds: a weak pool, a handle, a use count and a completion.
        InlineCallback a([weak = std::weak_ptr<int>(held), held, use = 7u, completion] {
            if (!weak.expired() && use == 7u) completion();
        });
        InlineCallback b = std::move(a);
        InlineCallback c;
        c = std::move(b);
        c();
    }
    EXPECT_EQ(test::HeapCount::now() - before, 0);
    EXPECT_EQ(*held, 1);
    const std::int64_t beforeLarge = test::HeapCount::now();
    const std::array<char, InlineCallback::kCapacity> ballast{};
    InlineCallback large([ballast, completion] { completion(); });  // over the capacity
    EXPECT_GT(test::HeapCount::now() - beforeLarge, 0);
}

// The general form takes arguments and gives results as std::function does; its void form drops
// what the callable returns.
TEST(InlineFunctionTest, PassesArgumentsAndResultsAsStdFunction) {
    std::string seen;
    InlineFunction<int(int, std::string&), 64> add = [base = 10](int n, std::string& text) {
        text += "x";
        return base + n;
    };
    EXPECT_EQ(add(5, seen), 15);
    const auto copy = add;
    EXPECT_EQ(copy(7, seen), 17);
    EXPECT_EQ(seen, "xx");

    int bumps = 0;
    const InlineFunction<void(int&), 32> bump = [](int& n) { return ++n; };
    bump(bumps);
    EXPECT_EQ(bumps, 1);

    const std::array<char, 64> ballast{'a'};
    const InlineFunction<char(std::size_t), 32> onHeap = [ballast](std::size_t i) { return ballast[i]; };
    EXPECT_EQ(onHeap(0), 'a');

    const InlineFunction<int(int), 32> none = std::function<int(int)>();
    EXPECT_FALSE(none);
    EXPECT_THROW(none(1), std::bad_function_call);
}

}  // namespace inline_callback_test
}  // namespace m3::plat
