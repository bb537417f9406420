#include "resources/BaseResourceLoader.h"

#include "resources/ResourcesLoader.h"
#include "resources/tests/ResourceFixture.h"

#include "platform/scene/Node.h"
#include "platform/testkit/HeapCount.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace base_resource_loader_test {

using ::testing::ElementsAre;

// The built-in loader over n text assets "t0" ... and a map naming them.
class BaseResourceLoaderTest : public test::ResourceFixture {
protected:
    // sharing: the manager over `shared`, an asset system made here (as the app makes its own).
    ResourceManager& start(int assets = 8, const std::vector<std::string>& extraNames = {},
                           bool sharing = false) {
        nlohmann::ordered_json map = nlohmann::ordered_json::object();
        for (int i = 0; i < assets; ++i) {
            const std::string name = "t" + std::to_string(i);
            builtin("texts/" + name, "texts/" + name + ".txt", "TextAsset", "text " + name);
            map[name] = "texts/" + name;
        }
        for (const std::string& name : extraNames)
            map[name] = "texts/" + name;  // in the map, not in the store
        builtin("resorcesmap", "resorcesmap.json", "TextAsset", map.dump());
        ship();
        if (sharing)
            shared = std::make_shared<plat::AssetSystem>(
                runner.platform(), plat::AssetSystemOptions{shipped.path() / "Resources", {}, 1});
        ResourceManager& manager = startManager(true, shared);
        loader = manager.Loader();
        return manager;
    }
    CachedAssetInfo& record(const std::string& name) { return *loader->GetCachedAssetInfo(name); }
    // Loads name asynchronously and runs frames until it arrives.
    plat::AssetPtr loadNow(ResourceManager& manager, const std::string& name, const std::string& group = {},
                           bool permanent = false, const plat::Object* reference = nullptr) {
        bool done = false;
        plat::AssetPtr got;
        manager.LoadAssetAsync(
            name, [&](plat::AssetPtr a) { got = std::move(a), done = true; }, group, permanent, reference);
        EXPECT_TRUE(runUntil([&] { return done; }));
        return got;
    }

    BaseResourceLoader* loader = nullptr;
    std::shared_ptr<plat::AssetSystem> shared;
};

// The app hands the manager its own asset system: the manager's loads go through that one's store
// (the very asset it holds), not through a second system reading the index again.
TEST_F(BaseResourceLoaderTest, AGivenAssetSystemIsTheOneItsLoadsGoThrough) {
    ResourceManager& manager = start(8, {}, true);
    EXPECT_EQ(&manager.Assets(), shared.get());
    const std::shared_ptr<plat::TextAsset> text = manager.LoadAsset<plat::TextAsset>("t0");
    ASSERT_TRUE(text);
    const plat::Result<plat::AssetPtr> held = shared->builtin().load("texts/t0");
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(held.value().get(), text.get());
}

TEST_F(BaseResourceLoaderTest, PermanenceOnceAskedForStaysForGood) {
    ResourceManager& manager = start();
    EXPECT_TRUE(manager.LoadAsset<plat::TextAsset>("t0", nullptr, {}, true));
    EXPECT_TRUE(record("t0").IsPermanent);
    EXPECT_TRUE(loadNow(manager, "t0", {}, false));
    EXPECT_TRUE(manager.LoadAsset<plat::TextAsset>("t0", nullptr, {}, false));
    EXPECT_TRUE(record("t0").IsPermanent);
    seconds(400);  // two idle checks later
    EXPECT_EQ(record("t0").LoadState, ECachedAssetLoadState::Loaded);
}

TEST_F(BaseResourceLoaderTest, GroupsKeepRecordsUntilReleasedThenTheIdleCheckFreesThemAfter121Seconds) {
    ResourceManager& manager = start();
    // The idle checks run at 10 s, 190 s, 370 s, 550 s of game time.
    ASSERT_TRUE(loadNow(manager, "t0", "Page_A"));
    ASSERT_TRUE(loadNow(manager, "t1", "Page_B"));
    ASSERT_TRUE(loadNow(manager, "t2"));  // no group: idle from the start
    plat::Node& holder = platform().scenes().activeScene().createRoot("Holder");
    ASSERT_TRUE(loadNow(manager, "t3", {}, false, &holder));
    seconds(200);
    EXPECT_EQ(record("t0").LoadState, ECachedAssetLoadState::Loaded);   // a group holds it, however long idle
    EXPECT_EQ(record("t2").LoadState, ECachedAssetLoadState::Release);  // released at 190 s
    EXPECT_EQ(record("t3").LoadState, ECachedAssetLoadState::Loaded);   // its object still exists
    manager.ReleaseAssetWithGroupName("Page_A");                        // last access 200 s
    seconds(60);
    manager.ReleaseAssetWithGroupName("Page_B");  // last access 260 s
    frames(2);
    EXPECT_FALSE(record("t0").HasGroupName());
    holder.destroy();
    seconds(120);  // 380 s: the check at 370 s saw t0 idle 170 s, t1 only 110 s
    EXPECT_EQ(record("t0").LoadState, ECachedAssetLoadState::Release);
    EXPECT_EQ(record("t1").LoadState, ECachedAssetLoadState::Loaded);
    EXPECT_EQ(record("t3").LoadState, ECachedAssetLoadState::Release);
    seconds(180);  // 560 s
    EXPECT_EQ(record("t1").LoadState, ECachedAssetLoadState::Release);
}

TEST_F(BaseResourceLoaderTest, ReferenceObjectsCountEachTimeAndFallOnlyWhenTheObjectIsGone) {
    ResourceManager& manager = start();
    plat::Node& image = platform().scenes().activeScene().createRoot("Img");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(manager.LoadAsset<plat::TextAsset>("t0", &image));
    EXPECT_EQ(record("t0").ReferenceCount(), 3);
    EXPECT_TRUE(record("t0").ExistReferenceObj());
    image.destroy();
    EXPECT_FALSE(record("t0").ExistReferenceObj());
    EXPECT_EQ(record("t0").ReferenceCount(), 0);
}

TEST_F(BaseResourceLoaderTest, ARequestRescuesARecordWaitingForRelease) {
    ResourceManager& manager = start();
    std::vector<CachedAssetInfo*> records;
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(loadNow(manager, "t" + std::to_string(i)));
        records.push_back(&record("t" + std::to_string(i)));
    }
    loader->ReleaseAssets(&records);  // five go at once, two wait for the next frame
    EXPECT_EQ(loader->WillReleaseAssets().size(), 2u);
    EXPECT_TRUE(manager.LoadAsset<plat::TextAsset>("t5"));
    EXPECT_EQ(loader->WillReleaseAssets().size(), 1u);
    EXPECT_TRUE(logs.contains("从待移除资源列表,移除掉资源:t5"));
    frames(1);
    EXPECT_EQ(record("t5").LoadState, ECachedAssetLoadState::Loaded);
    EXPECT_EQ(record("t6").LoadState, ECachedAssetLoadState::Release);
    EXPECT_TRUE(loader->WillReleaseAssets().empty());
}

TEST_F(BaseResourceLoaderTest, ReleaseAllAssetsAlsoFreesPermanentAndNeverLoadedRecords) {
    ResourceManager& manager = start(3);
    ASSERT_TRUE(loadNow(manager, "t0", "Page_A", true));
    manager.ReleaseAllAssets();
    frames(1);
    for (const char* name : {"t0", "t1", "t2"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(record(name).LoadState, ECachedAssetLoadState::Release);
        EXPECT_EQ(record(name).AssetObject, nullptr);
    }
    // A released record loads again on the next request.
    EXPECT_TRUE(loadNow(manager, "t0"));
    EXPECT_EQ(record("t0").LoadState, ECachedAssetLoadState::Loaded);
}

TEST_F(BaseResourceLoaderTest, AtMost150LoadsAreInFlightAndTheRestWaitOldestFirst) {
    ResourceManager& manager = start(200);
    std::vector<std::string> order;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "t" + std::to_string(i);
        manager.LoadAssetAsync(name, [&order, name](plat::AssetPtr a) {
            if (a) order.push_back(name);
        });
    }
    EXPECT_EQ(loader->QueuedCount(), 200u);
    frames(1);
    EXPECT_EQ(loader->LoadingCount(), 150);
    EXPECT_EQ(loader->QueuedCount(), 50u);
    frames(1);  // the dispatch finds the limit reached; then the first 150 arrive
    EXPECT_TRUE(logs.contains("DoAsyncLoadAssetCheck,达到加载数量上限,_assetLoadingCount = 150"));
    EXPECT_EQ(order.size(), 150u);
    EXPECT_EQ(loader->QueuedCount(), 50u);
    frames(1);
    EXPECT_EQ(loader->QueuedCount(), 0u);
    EXPECT_EQ(loader->LoadingCount(), 50);
    frames(1);
    ASSERT_EQ(order.size(), 200u);
    EXPECT_EQ(order.front(), "t0");
    EXPECT_EQ(order[150], "t150");
    EXPECT_EQ(loader->LoadingCount(), 0);
}

TEST_F(BaseResourceLoaderTest, ListLoadsDeliverOnceEveryNameHasArrived) {
    ResourceManager& manager = start();
    std::vector<int> progress;
    const AssetMap* seen = nullptr;
    std::size_t entries = 0;
    int calls = 0;
    const std::vector<std::string> names{"t0", "t0", "t1"};
    manager.LoadAssetListAsync(
        &names,
        [&](const AssetMap* map) {
            ++calls;
            seen = map;
            entries = map ? map->size() : 0;
        },
        [&](int n) { progress.push_back(n); });
    EXPECT_TRUE(runUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(entries, 2u);
    EXPECT_THAT(progress, ElementsAre(1, 2, 3));

    int emptyCalls = 0;
    bool absent = false;
    const std::vector<std::string> none;
    manager.LoadAssetListAsync(&none, [&](const AssetMap* map) { ++emptyCalls, absent = map == nullptr; });
    EXPECT_EQ(emptyCalls, 1);  // at once, before any frame
    EXPECT_TRUE(absent);
}

TEST_F(BaseResourceLoaderTest, EveryAsynchronousLoadEndsUnknownAndMissingOnesWithNothing) {
    ResourceManager& manager = start(2, {"ghost"});
    struct Case {
        const char* name;
        const char* log;
    };
    const Case cases[] = {
        {"nobody", "异步加载资源失败,assetName = nobody"},
        {"ghost", "不存在资源ghost"},  // in the map, not in the store
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        plat::AssetPtr got = std::make_shared<plat::TextAsset>("x", plat::AssetKind::TextAsset, "");
        manager.LoadAssetAsync(c.name, [&](plat::AssetPtr a) { ++calls, got = std::move(a); });
        EXPECT_TRUE(runUntil([&] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got, nullptr);
        EXPECT_TRUE(logs.contains(c.log));
        EXPECT_EQ(loader->LoadingCount(), 0);
    }
    // A failed built-in asset answers later requests with nothing at once, without a new load.
    int again = 0;
    manager.LoadAssetAsync("ghost", [&](plat::AssetPtr a) { again += a ? 10 : 1; });
    frames(1);
    EXPECT_EQ(again, 1);
}

TEST_F(BaseResourceLoaderTest, TwoRequestsInOneFrameShareOneStoreLoad) {
    ResourceManager& manager = start();
    plat::AssetPtr first;
    plat::AssetPtr second;
    manager.LoadAssetAsync("t0", [&](plat::AssetPtr a) { first = std::move(a); });
    manager.LoadAssetAsync("t0", [&](plat::AssetPtr a) { second = std::move(a); });
    EXPECT_TRUE(runUntil([&] { return first && second; }));
    EXPECT_EQ(first, second);
}

TEST_F(BaseResourceLoaderTest, SynchronousOnlyAssetsAreNeverChosenByTheIdleCheck) {
    ResourceManager& manager = start();
    ASSERT_TRUE(manager.LoadAsset<plat::TextAsset>("t0"));
    EXPECT_EQ(record("t0").LoadState, ECachedAssetLoadState::None);
    seconds(200);
    EXPECT_NE(record("t0").AssetObject, nullptr);
    EXPECT_TRUE(manager.GetAssetNameList([](const std::string&) { return false; }).empty());
    EXPECT_THAT(manager.GetAssetNameList([](const std::string& n) { return n == "t1"; }), ElementsAre("t1"));
}

// A synchronous load keeps its object in the record: the next load by name (a pooled view taking
// its sprite again) gets it without resolving or reading the file, and the record stays out of the
// idle check; a release drops the object, and the load after it reads the file again.
TEST_F(BaseResourceLoaderTest, ASynchronousLoadIsReadOnceUntilItsRecordIsReleased) {
    if (!plat::test::HeapCount::available()) GTEST_SKIP() << "counts through the AddressSanitizer allocator";
    const std::string name = "a_text_with_a_longer_name";
    builtin("texts/" + name, "texts/" + name + ".txt", "TextAsset", "long text");
    ResourceManager& manager = start(1, {name});
    const auto first = manager.LoadAsset<plat::TextAsset>(name);
    ASSERT_NE(first, nullptr);
    const std::int64_t before = plat::test::HeapCount::now();
    const auto again = manager.LoadAsset<plat::TextAsset>(name);
    EXPECT_EQ(plat::test::HeapCount::now() - before, 0) << "the second load resolved or read the file";
    EXPECT_EQ(again, first);
    EXPECT_EQ(record(name).LoadState, ECachedAssetLoadState::None);
    loader->ReleaseAssetImmediately(&record(name));
    EXPECT_EQ(record(name).AssetObject, nullptr);
    const auto reread = manager.LoadAsset<plat::TextAsset>(name);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->text(), "long text");
}

// A view reused all game long loads its sprite each time: each load counts as a reference, yet the
// record keeps one entry for the view, not one per load, and takes nothing from the heap.
TEST_F(BaseResourceLoaderTest, AnObjectLoadingOftenCountsEachTimeInOneEntry) {
    if (!plat::test::HeapCount::available()) GTEST_SKIP() << "counts through the AddressSanitizer allocator";
    ResourceManager& manager = start();
    plat::Node& image = platform().scenes().activeScene().createRoot("Img");
    plat::Node& other = platform().scenes().activeScene().createRoot("Other");
    ASSERT_TRUE(manager.LoadAsset<plat::TextAsset>("t0", &image));
    ASSERT_TRUE(manager.LoadAsset<plat::TextAsset>("t0", &other));
    const std::int64_t before = plat::test::HeapCount::now();
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(manager.LoadAsset<plat::TextAsset>("t0", i % 3 ? &image : &other));
    EXPECT_EQ(plat::test::HeapCount::now() - before, 0) << "the record grew a list entry per load";
    EXPECT_EQ(record("t0").ReferenceCount(), 1002);
    other.destroy();
    EXPECT_TRUE(record("t0").ExistReferenceObj());
    EXPECT_EQ(record("t0").ReferenceCount(), 667);
    image.destroy();
    EXPECT_FALSE(record("t0").ExistReferenceObj());
    EXPECT_EQ(record("t0").ReferenceCount(), 0);
}

TEST_F(BaseResourceLoaderTest, WrongTypeIsLoggedAndGivesNothing) {
    ResourceManager& manager = start();
    EXPECT_EQ(manager.LoadAsset<plat::SpriteAsset>("t0"), nullptr);
    EXPECT_TRUE(logs.contains("加载资源失败,资源不是目标类型,assetName = t0,type = TextAsset"));
    EXPECT_NE(record("t0").AssetObject, nullptr);  // the record keeps the asset
}

}  // namespace base_resource_loader_test
}  // namespace m3
