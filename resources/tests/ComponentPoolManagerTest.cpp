/*
 * Drives the component pool manager through pre-warming, spawning, returning and destroying clones
 * of one template. Pools are first declared by name, then filled by a load call that does its
 * first step at once and spreads the rest over frames, so the tests advance frames and count
 * clones to see the per-frame budgets. Completion callbacks carry an error text that is empty on
 * success. The remaining tests cover reuse order, static pools, heap use on return and the errors
 * logged on misuse.
 */
#include "resources/ComponentPoolManager.h"

#include "resources/tests/ResourceFixture.h"

#include "platform/scene/Node.h"
#include "platform/testkit/HeapCount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {
namespace component_pool_manager_test {

class Piece : public plat::Cloneable<Piece> {};
// Never attached to the prefab, so pools and spawns that ask for it take the wrong-type paths.
class Other : public plat::Cloneable<Other> {};

class ComponentPoolManagerTest : public test::ResourceFixture {
protected:
    // The manager lives on a node of the active scene, while the prefab is a template carrying
    // Piece, the component the pools look for on each clone.
    ComponentPoolManagerTest() {
        pools = &platform().scenes().activeScene().createRoot("Pools").addComponent<ComponentPoolManager>();
        prefab = &platform().scenes().createTemplate("PiecePrefab");
        prefab->addComponent<Piece>();
    }
    void add(const std::string& name, int count, bool isStatic = false) {
        pools->AddComponentPool(name, prefab, count, ComponentKind::of<Piece>("Piece"), isStatic);
    }
    // Per-frame totals of free clones over the named pools while fn's work runs to its end.
    std::vector<int> framesUntil(const bool& done, const std::vector<std::string>& names,
                                 bool counting_free = true) {
        std::vector<int> totals;
        auto total = [&] {
            int n = 0;
            for (const std::string& name : names) {
                if (ComponentPool* p = pools->FindPool(name))
                    n += counting_free ? p->GetCanSpawnCount() : p->GetAllItemCount();
            }
            return n;
        };
        // The first entry is taken before any frame runs, so it shows what the load call did by
        // itself. The flag comes in by reference, so the callback's write ends the loop; the cap
        // of 20 frames turns a load that never completes into a failed check instead of a hang.
        totals.push_back(total());
        for (int i = 0; i < 20 && !done; ++i) {
            frames(1);
            totals.push_back(total());
        }
        return totals;
    }

    ComponentPoolManager* pools = nullptr;
    plat::Node* prefab = nullptr;
};

TEST_F(ComponentPoolManagerTest, PreWarmMakesAtMost100ClonesAFrameAcrossPools) {
    struct Case {
        std::vector<int> counts;
        std::vector<int> perFrame;  // free clones after each frame of the pre-warm
    };
    // The budget of 100 is shared by the pools, not given to each. A pool of 250 shows 100, 200,
    // 250; two pools of 60 show 100 and then 120, the second pool getting 40 clones in the first
    // step and 20 in the next.
    const Case cases[] = {{{250}, {100, 200, 250}}, {{60, 60}, {100, 120}}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(round);
        std::vector<std::string> names;
        for (int count : c.counts) {
            // The round number is part of the name, so a name from one round cannot clash with one
            // from the next.
            names.push_back("p" + std::to_string(round) + "_" + std::to_string(names.size()));
            add(names.back(), count);
        }
        bool done = false;
        std::string error = "unset";
        std::vector<std::string> remaining;
        for (const std::string& n : names) remaining.push_back(n);
        pools->LoadComponentPools([&](const std::string& e) { done = true, error = e; });
        const std::vector<int> totals = framesUntil(done, names);
        EXPECT_EQ(totals, c.perFrame);
        EXPECT_TRUE(done);
        EXPECT_EQ(error, "");
        // The logged count leaves out the step done inside the call: three totals for 250 clones
        // mean two frames, two totals for 120 mean one.
        EXPECT_TRUE(
            logs.contains("StartLoadComponentPools,frameCount = " + std::to_string(c.perFrame.size() - 1)));
        // The round's pools go before the next begins. At 30 clones a step, 250 need nine steps,
        // the first inside the call, so 20 frames are ample.
        pools->DestroyPools(&remaining);
        frames(20);
        ++round;
    }
}

TEST_F(ComponentPoolManagerTest, DestructionTakesAtMost30ClonesAFrameAndForgetsTheNamesAtOnce) {
    add("a", 20);
    add("b", 20);
    add("c", 5);
    bool warmed = false;
    pools->LoadComponentPools([&](const std::string&) { warmed = true; });
    ASSERT_TRUE(warmed);  // 45 clones fit in the first step
    bool done = false;
    const std::vector<std::string> names{"a", "b", "c"};
    auto liveClones = [&] {
        int n = 0;
        plat::Node* root = pools->ComponentPoolRoot();
        // A destroyed node may still be listed under its parent for a while, so children already
        // marked as going are left out of the count.
        for (std::size_t i = 0; i < root->childCount(); ++i) n += root->child(i).isDestroying() ? 0 : 1;
        return n;
    };
    ASSERT_EQ(liveClones(), 45);
    pools->DestroyPools(&names, [&](const std::string& e) { done = e.empty(); });
    EXPECT_EQ(pools->PoolCount(), 0u);  // the names go at once
    EXPECT_EQ(liveClones(), 15);        // the first 30 go in the first step: all of a, ten of b
    EXPECT_FALSE(done);
    // The 15 clones left are under the budget of 30, so one more frame finishes the work and
    // brings the completion.
    frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(liveClones(), 0);
}

TEST_F(ComponentPoolManagerTest, SpawnDespawnAndStaticPoolsKeepTheirClones) {
    add("dyn", 2);
    add("fixed", 1, true);
    pools->LoadComponentPools();
    Piece* a = pools->SpawnComponent<Piece>("dyn");
    Piece* b = pools->SpawnComponent<Piece>("dyn");
    Piece* c = pools->SpawnComponent<Piece>("dyn");  // none free: one more, capacity 3
    Piece* s = pools->SpawnComponent<Piece>("fixed");
    ASSERT_TRUE(a && b && c && s);
    EXPECT_TRUE(c->node().activeSelf());
    EXPECT_EQ(pools->FindPool("dyn")->Capacity(), 3);
    EXPECT_TRUE(logs.contains("Spawn pool is run out, Create item. Pool name = PiecePrefab"));
    // The comparison fixes the order too: the pools as they were added, and within a pool the
    // order of spawning.
    EXPECT_EQ(pools->GetAllSpawnedComponents(), (std::vector<plat::Component*>{a, b, c, s}));

    pools->DespawnComponent(b);
    // Clearing the log first makes the emptiness check speak for the second return alone.
    logs.clear();
    pools->DespawnComponent(b);  // a second return changes nothing and logs nothing
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_FALSE(b->node().activeSelf());
    EXPECT_EQ(b->node().parent(), pools->ComponentPoolRoot());
    EXPECT_EQ(pools->SpawnComponent<Piece>("dyn"), b);  // last in, first out

    // With false the static pool is skipped and its clone stays active, while a, b and c all come
    // back, giving three free. With true the static clone is returned as well.
    pools->DespawnAllPool(false);
    EXPECT_TRUE(s->node().activeSelf());
    EXPECT_EQ(pools->FindPool("dyn")->GetCanSpawnCount(), 3);
    pools->DespawnAllPool(true);
    EXPECT_FALSE(s->node().activeSelf());
    // Returning everything destroys nothing: the clone added when the pool ran out stays, so the
    // pool still owns three.
    EXPECT_EQ(pools->FindPool("dyn")->GetAllItemCount(), 3);
}

// A pool that ran out in play made its copies then (the one hitch); they all come back later
// without growing the pool's lists, for this run out and the next few.
TEST_F(ComponentPoolManagerTest, CopiesMadeWhenAPoolRanOutComeBackWithoutTheHeap) {
    // Where heap counting is not available the allocation check is skipped, but the capacity and
    // free-count checks still run.
    const bool counting = plat::test::HeapCount::available();
    add("dyn", 4);
    pools->LoadComponentPools();
    std::vector<Piece*> out;
    // The pool starts with 4 clones. Taking 6 makes two more; once those are back, taking 7 reuses
    // six and makes one, so the capacity follows the number wanted in both rounds.
    for (const int wanted : {6, 7}) {
        SCOPED_TRACE(std::to_string(wanted) + " out");
        while (static_cast<int>(out.size()) < wanted) out.push_back(pools->SpawnComponent<Piece>("dyn"));
        ASSERT_EQ(pools->FindPool("dyn")->Capacity(), wanted);
        pools->DespawnComponent(out.back());  // a first return: the scene's own kept lists warm
        ASSERT_EQ(pools->SpawnComponent<Piece>("dyn"), out.back());
        // Read after the spawning and the warming return, so the difference covers the returns
        // alone.
        const std::int64_t before = plat::test::HeapCount::now();
        for (Piece* piece : out) pools->DespawnComponent(piece);
        if (counting) {
            EXPECT_EQ(plat::test::HeapCount::now() - before, 0);
        }
        EXPECT_EQ(pools->FindPool("dyn")->GetCanSpawnCount(), wanted);
        // These pieces are back in the pool. Dropping the pointers makes the next round spawn its
        // full number from an empty list.
        out.clear();
    }
}

TEST_F(ComponentPoolManagerTest, MisuseIsLoggedAndEveryCompletionStillComes) {
    struct Completion {
        bool called = false;
        std::string error;
    };
    Completion load;
    // No frame is run before the checks, so the completion has to arrive inside the call even when
    // there is nothing to load.
    pools->LoadComponentPools([&](const std::string& e) { load = {true, e}; });
    EXPECT_TRUE(load.called);
    EXPECT_EQ(load.error, "LoadComponentPools error,_objectPools is empty!");
    Completion destroy;
    const std::vector<std::string> none;
    pools->DestroyPools(&none, [&](const std::string& e) { destroy = {true, e}; });
    EXPECT_EQ(destroy.error, "DestroyPools error,poolNames is empty!");

    // A template without the pool's component: the pre-warm ends with that error.
    pools->AddComponentPool("bad", prefab, 3, ComponentKind::of<Other>("Other"), false);
    Completion bad;
    pools->LoadComponentPools([&](const std::string& e) { bad = {true, e}; });
    EXPECT_TRUE(bad.called);
    EXPECT_EQ(bad.error, "CreateItem failed,Has no component Other.PoolName = bad");
    EXPECT_EQ(pools->SpawnComponent("bad"), nullptr);

    // The failed pre-warm leaves the pool registered, so its name is still taken and a second
    // declaration is refused.
    add("bad", 1);
    EXPECT_TRUE(logs.contains("AddComponentPools error,bad is already exist in prefabPools"));
    EXPECT_EQ(pools->SpawnComponent(""), nullptr);
    EXPECT_EQ(pools->SpawnComponent("nope"), nullptr);
    EXPECT_TRUE(logs.contains("SpawnComponent error,nope is not exist in prefabPools"));
    add("ok", 1);
    pools->LoadComponentPools();
    // The pool exists and holds Piece clones, so asking for another component type gives null and
    // a log line, not a wrongly typed pointer.
    EXPECT_EQ(pools->SpawnComponent<Other>("ok"), nullptr);
    EXPECT_TRUE(logs.contains("SpawnComponent error,ok is not Type"));
}

}  // namespace component_pool_manager_test
}  // namespace m3
