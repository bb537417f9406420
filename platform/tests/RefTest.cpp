#include "platform/base/Ref.h"

#include "platform/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace m3::plat {
namespace ref_test {

class Marker : public Component {};

TEST(RefTest, StaleRefStaysDeadWhenItsSlotIsReused) {
    HeadlessRunner runner;
    Scene& scene = runner.platform().scenes().activeScene();
    Node& first = scene.createRoot("First");
    const Ref<Node> stale(first);
    const InstanceId firstId = first.instanceId();
    first.destroy();
    runner.advance(1);

    Node& second = scene.createRoot("Second");
    const Ref<Node> fresh(second);
    EXPECT_EQ(fresh.handle().slot, stale.handle().slot);  // the slot came back...
    EXPECT_FALSE(stale.alive());                          // ...but not the old handle
    EXPECT_EQ(stale.get(), nullptr);
    EXPECT_EQ(fresh.get(), &second);
    EXPECT_GT(second.instanceId(), firstId);  // ids are never reused
}

// Destroying turns every handle dead at once, for other threads too, though the object is freed
// (and its destroy hooks run) only at the end of the frame.
TEST(RefTest, DestroyKillsHandlesAtOnceAndFreesAtTheFlush) {
    HeadlessRunner runner;
    Node& node = runner.platform().scenes().activeScene().createRoot("Node");
    Marker& marker = node.addComponent<Marker>();
    const Ref<Node> nodeRef(node);
    const Ref<Marker> markerRef(marker);
    const std::size_t live = runner.platform().handles().liveCount();

    node.destroy();
    bool seenAliveElsewhere = true;
    std::thread([&] { seenAliveElsewhere = nodeRef.alive() || markerRef.alive(); }).join();
    EXPECT_FALSE(seenAliveElsewhere);
    EXPECT_EQ(nodeRef.get(), nullptr);
    EXPECT_EQ(markerRef.get(), nullptr);
    EXPECT_EQ(runner.platform().handles().liveCount(), live);  // not freed yet
    EXPECT_EQ(runner.platform().scenes().activeScene().rootCount(), 1u);

    runner.advance(1);
    EXPECT_EQ(runner.platform().handles().liveCount(), live - 2);
    EXPECT_EQ(runner.platform().scenes().activeScene().rootCount(), 0u);
}

TEST(RefTest, RefsConvertAndCastBetweenTypes) {
    HeadlessRunner runner;
    Node& node = runner.platform().scenes().activeScene().createRoot("Node");
    Marker& marker = node.addComponent<Marker>();
    const Ref<Marker> typed(marker);
    const Ref<Component> base = typed;
    const Ref<Object> object = base;
    EXPECT_EQ(base.get(), &marker);
    EXPECT_EQ(object.as<Marker>().get(), &marker);
    EXPECT_FALSE(object.as<Node>().alive());  // not a Node
    EXPECT_TRUE(typed == object);
    EXPECT_FALSE(Ref<Node>().alive());
}

TEST(RefTest, RefOutlivingThePlatformReadsDead) {
    Ref<Node> survivor;
    {
        HeadlessRunner runner;
        survivor = Ref<Node>(runner.platform().scenes().activeScene().createRoot("Node"));
        EXPECT_TRUE(survivor.alive());
    }
    EXPECT_FALSE(survivor.alive());
    EXPECT_EQ(survivor.get(), nullptr);
}

// Another thread (a vendor callback, a loader) asks alive() while the main thread destroys: every
// answer must be safe, and once an object reads dead it never reads alive again.
TEST(RefTest, AliveIsSafeFromAnotherThreadWhileTheMainThreadDestroys) {
    HeadlessRunner runner;
    Scene& scene = runner.platform().scenes().activeScene();
    constexpr int kCount = 400;
    std::vector<Ref<Node>> refs;
    for (int i = 0; i < kCount; ++i)
        refs.emplace_back(scene.createRoot(std::string("N").append(std::to_string(i))));

    std::atomic<bool> done{false};
    std::atomic<bool> resurrected{false};
    std::atomic<int> deadSeen{0};
    std::thread watcher([&] {
        std::vector<bool> dead(kCount, false);
        while (true) {
            const bool last = done.load();  // one full pass after the main thread is done
            for (int i = 0; i < kCount; ++i) {
                const bool alive = refs[i].alive();
                if (alive && dead[i]) resurrected = true;
                if (!alive) dead[i] = true;
            }
            if (last) break;
        }
        deadSeen = static_cast<int>(std::count(dead.begin(), dead.end(), true));
    });
    // Destroy in batches and make new objects that reuse the freed slots.
    for (int batch = 0; batch < kCount / 20; ++batch) {
        for (int i = 0; i < 20; ++i) refs[batch * 20 + i]->destroy();
        runner.advance(1);
        for (int i = 0; i < 20; ++i) scene.createRoot("Reuse");
    }
    done = true;
    watcher.join();
    EXPECT_EQ(deadSeen.load(), kCount);
    EXPECT_FALSE(resurrected.load());
}

}  // namespace ref_test
}  // namespace m3::plat
