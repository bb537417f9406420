/*
 * Exercises a pool that hands out pointers to objects it owns, covering growth, order of reuse,
 * releases it must ignore, Reset and Resize. The constructor takes the starting length and the
 * growth step. Length counts all the objects, and Allocated and Available split that number into
 * used and free. Objects are mostly compared by address, because it matters which one comes back.
 */
#include "core/app/ObjectPool.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace m3 {
namespace object_pool_test {

struct Item {
    int value = 0;
};

TEST(ObjectPoolTest, FullPoolWithoutGrowthGivesNone) {
    // A growth step of 0 fixes the size, so the third request gets null.
    ObjectPool<Item> pool(2, 0);
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.Length(), 2);
    EXPECT_EQ(pool.Available(), 0);
}

TEST(ObjectPoolTest, GrowingKeepsHandedOutObjectsInTheirSlots) {
    ObjectPool<Item> pool(40, 10);
    std::vector<Item*> first;
    for (int i = 0; i < 40; ++i) {
        first.push_back(pool.Allocate());
        first.back()->value = i;
    }
    // The 41st request finds all 40 in use and adds 10: length 50, 41 out, 9 free.
    Item* grown = pool.Allocate();
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(pool.Length(), 50);
    EXPECT_EQ(pool.Available(), 9);
    EXPECT_EQ(pool.Allocated(), 41);
    EXPECT_EQ(std::set<Item*>(first.begin(), first.end()).count(grown), 0u);
    // The old objects are still the pool's and come back in order.
    for (int i = 40; i >= 0; --i) pool.Release(i == 40 ? grown : first[static_cast<std::size_t>(i)]);
    // The releases ran from the grown object down to slot 0, and the last one released is the
    // first handed out, so the originals return as 0, 1, 2 and so on.
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(pool.Allocate(), first[static_cast<std::size_t>(i)]);
        // Neither growing nor releasing clears an object; a user gets it back with its old
        // contents.
        EXPECT_EQ(first[static_cast<std::size_t>(i)]->value, i);
    }
}

TEST(ObjectPoolTest, DefaultGrowStepIsTwenty) {
    ObjectPool<Item> pool(1);
    EXPECT_EQ(pool.GrowSize(), 20);
    pool.Allocate();
    pool.Allocate();
    // The second request exceeds the single object and adds 20, hence 21.
    EXPECT_EQ(pool.Length(), 21);
}

TEST(ObjectPoolTest, ReleasedObjectIsTheNextHandedOut) {
    struct Case {
        const char* name;
        bool releaseBFirst;
        bool expectAFirst;
    };
    const Case cases[] = {
        {"release B then A", true, true},
        {"release A then B", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectPool<Item> pool(4, 0);
        Item* a = pool.Allocate();
        Item* b = pool.Allocate();
        if (c.releaseBFirst) {
            pool.Release(b);
            pool.Release(a);
        } else {
            pool.Release(a);
            pool.Release(b);
        }
        EXPECT_EQ(pool.Allocated(), 0);
        // The free objects behave like a stack: releasing B and then A leaves A on top.
        Item* first = pool.Allocate();
        Item* second = pool.Allocate();
        EXPECT_EQ(first, c.expectAFirst ? a : b);
        EXPECT_EQ(second, c.expectAFirst ? b : a);
    }
}

TEST(ObjectPoolTest, ReleaseOfAnythingNotHandedOutChangesNothing) {
    ObjectPool<Item> pool(3, 0);
    Item foreign;
    pool.Release(&foreign);  // nothing handed out
    EXPECT_EQ(pool.Allocated(), 0);

    Item* a = pool.Allocate();
    pool.Release(&foreign);
    pool.Release(nullptr);
    EXPECT_EQ(pool.Allocated(), 1);
    pool.Release(a);
    // If the second release counted, the object would be free twice and two users could later
    // share it.
    pool.Release(a);  // twice
    EXPECT_EQ(pool.Allocated(), 0);

    // Every object is handed out once only.
    std::set<Item*> seen;
    for (int i = 0; i < 3; ++i) seen.insert(pool.Allocate());
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.count(nullptr), 0u);
}

TEST(ObjectPoolTest, ResetMakesNewObjectsAndKeepsHandedOutOnesAlive) {
    ObjectPool<Item> pool(2, 0);
    Item* a = pool.Allocate();
    a->value = 7;
    // Replaces the objects instead of recycling them, so even the one still in use stops counting
    // as allocated.
    pool.Reset();
    EXPECT_EQ(pool.Allocated(), 0);
    EXPECT_EQ(pool.Length(), 2);
    Item* x = pool.Allocate();
    Item* y = pool.Allocate();
    EXPECT_NE(x, a);
    EXPECT_NE(y, a);
    EXPECT_EQ(x->value, 0);
    // The old object is still valid memory for its user, and is not taken back.
    a->value = 8;
    // This address no longer belongs to the pool; the count stays at 2 for x and y.
    pool.Release(a);
    EXPECT_EQ(pool.Allocated(), 2);
}

TEST(ObjectPoolTest, ResizeWithCopyKeepsTheFirstObjects) {
    ObjectPool<Item> pool(3, 0);
    Item* a = pool.Allocate();
    pool.Release(a);
    pool.Resize(5, true);
    EXPECT_EQ(pool.Length(), 5);
    EXPECT_EQ(pool.Allocate(), a);
    // Shrinks while the first object is out. It is kept and fills the only slot, so the next
    // request gets null.
    pool.Resize(1, true);
    EXPECT_EQ(pool.Length(), 1);
    EXPECT_EQ(pool.Allocated(), 1);
    EXPECT_EQ(pool.Allocate(), nullptr);
}

}  // namespace object_pool_test
}  // namespace m3
