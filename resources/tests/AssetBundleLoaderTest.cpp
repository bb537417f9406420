/*
 * Runs the bundle loader through a ResourceManager over zip bundles on disk. A test describes
 * bundles with bundle(), puts them in place with their list through ship(), and then calls
 * startManager(). Files meant to affect start-up are changed between the last two steps.
 * Asynchronous results arrive over frames, so the tests advance them with runUntil or frames
 * before checking. The checks combine returned assets, bundle records and log lines, since several
 * refusals show up just as a log line and an unchanged record.
 */
#include "resources/AssetBundleLoader.h"

#include "resources/tests/ResourceFixture.h"

#include "platform/res/AssetSystem.h"
#include "platform/scene/Node.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace m3 {
namespace asset_bundle_loader_test {

using test::templateText;

class AssetBundleLoaderTest : public test::ResourceFixture {
protected:
    static std::string text(const plat::AssetPtr& asset) {
        const auto* t = dynamic_cast<const plat::TextAsset*>(asset.get());
        return t ? t->text() : std::string("<none>");
    }
    // Rewrites the shipped list with the bundles' files as they are now.
    void relist() {
        // Size and MD5 are taken anew from the files, so a bundle damaged on purpose passes the
        // list checks and the load gets as far as opening it.
        nlohmann::json list = nlohmann::json::array();
        for (const nlohmann::json& e : shippedList["BundleInfoList"])
            list.push_back(entryOf(e["bundleName"]));
        shipped.put("Resources/ABconfig.json",
                    nlohmann::json{{"ResVersion", "1"}, {"BundleInfoList", list}}.dump());
    }
    plat::AssetPtr loadAsync(ResourceManager& manager, const std::string& name,
                             const std::string& group = {}) {
        // Null is a valid answer for a failed load, so a separate flag records that the callback
        // has run.
        bool done = false;
        plat::AssetPtr got;
        manager.LoadAssetAsync(
            name, [&](plat::AssetPtr a) { got = std::move(a), done = true; }, group);
        EXPECT_TRUE(runUntil([&] { return done; }));
        return got;
    }
    bool hasGroup(AssetBundleLoader& loader, const std::string& bundle, const std::string& group) {
        // The bundle must have a record, because the pointer is used without a check.
        return loader.GetCachedABInfo(bundle)->HasCachedTheGroup(group);
    }
};

// same.ab has MD5 m1 in both lists, so the shipped path and size 10 win over the downloaded 99.
// changed.ab goes from m1 to m2 and takes the downloaded path and size 20. new.ab and old.ab stand
// in one list each and come from there.
TEST_F(AssetBundleLoaderTest, ShippedOrDownloadedBundleIsChosenByMd5) {
    bundle({"a.ab", {{"a/a.json", "a"}}});
    ship();
    AssetBundleLoader& loader = bundleLoader(startManager());
    const std::vector<SingleBundleInfo> shippedList = {
        {"same.ab", "m1", 10}, {"changed.ab", "m1", 10}, {"old.ab", "m1", 10}};
    const std::vector<SingleBundleInfo> downloaded = {
        {"same.ab", "m1", 99}, {"changed.ab", "m2", 20}, {"new.ab", "m3", 30}};
    loader.SetCachedABDic(shippedList, &downloaded);
    struct Case {
        const char* name;
        std::string folder;
        std::uint64_t size;
    };
    const Case cases[] = {
        {"same.ab", PathTool::AssetBundlePath(), 10},
        {"changed.ab", PathTool::DownloadAssetBundlePath_Save(), 20},
        {"new.ab", PathTool::DownloadAssetBundlePath_Save(), 30},
        {"old.ab", PathTool::AssetBundlePath(), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CachedABInfo* record = loader.GetCachedABInfo(c.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->LoadInfo->LoadPath, c.folder + "/" + c.name);
        EXPECT_EQ(record->Size, c.size);
    }
    // A second call replaces the dictionary instead of adding to it: new.ab disappears and the
    // three shipped names remain.
    loader.SetCachedABDic(shippedList, nullptr);
    EXPECT_EQ(loader.GetCachedABInfo("same.ab")->LoadInfo->LoadPath,
              PathTool::AssetBundlePath() + "/same.ab");
    EXPECT_EQ(loader.BundleCount(), 3u);
}

// Both copies of a.ab hold an asset called greeting with a different text, so the text that comes
// back tells which file was opened.
TEST_F(AssetBundleLoaderTest, TheDownloadedListLeadsToTheDownloadedBundle) {
    bundle({"a.ab", {{"a/greeting.json", "shipped"}}});
    ship();
    // The launcher's copy of a.ab, changed, with its own list entry.
    const std::filesystem::path downloaded = data.path() / "AssetBundles" / "a.ab";
    std::filesystem::create_directories(downloaded.parent_path());
    plat::ZipWriter zip;
    zip.add("a/greeting.json", "downloaded");
    zip.add("bundle.json",
            plat::bundleJsonText(
                {"a.ab", {}, {}, {{"a/greeting.json", "greeting", plat::AssetKind::TextAsset}}}));
    ASSERT_TRUE(zip.write(downloaded).ok());
    nlohmann::json list = shippedList;
    // The entry is computed from the zip just written. Its new MD5 makes the loader prefer the
    // download, and the same values let that file pass the size and MD5 checks when it is opened.
    list["BundleInfoList"][0] = {{"bundleName", "a.ab"},
                                 {"md5", FileHelper::GetMD5HashFromFilePath(downloaded.string()).value()},
                                 {"size", std::filesystem::file_size(downloaded)}};
    // The list has to be in the data folder before startManager, which reads it during start-up.
    data.put("ABconfig.json", list.dump());
    ResourceManager& manager = startManager();
    EXPECT_EQ(text(manager.LoadAsset<plat::TextAsset>("greeting")), "downloaded");
}

TEST_F(AssetBundleLoaderTest, AnEmptyDownloadedListCountsAsAbsentAndTheShippedBundlesServe) {
    bundle({"a.ab", {{"a/greeting.json", "shipped"}}});
    ship();
    // The file exists but is empty. The loader logs that, falls back to the shipped list, and
    // still gets a manifest for the dependency tree, as the missing second log line shows.
    data.put("ABconfig.json", "");
    ResourceManager& manager = startManager();
    EXPECT_EQ(text(manager.LoadAsset<plat::TextAsset>("greeting")), "shipped");
    EXPECT_TRUE(logs.contains("LoadCachedABDic失败，Persistent下的ABConfig加载出来是空值!"));
    EXPECT_FALSE(logs.contains("AssetBundleLoader--LoadDependenceTree error,manifest is null!"));
}

TEST_F(AssetBundleLoaderTest, ListNamesThatAreNotPlainFileNamesAreRefused) {
    bundle({"a.ab", {{"a/greeting.json", "shipped"}}});
    ship();
    AssetBundleLoader& loader = bundleLoader(startManager());
    // The names try a parent step, an absolute path and a subfolder. The same list goes in as
    // shipped and as downloaded, so both routes meet them. A final count of 1 means ok.ab was kept
    // and the a.ab from start-up was replaced.
    const std::vector<SingleBundleInfo> hostile = {
        {"../evil.ab", "m", 1}, {"/etc/evil.ab", "m", 1}, {"x/y.ab", "m", 1}, {"ok.ab", "m", 1}};
    loader.SetCachedABDic(hostile, &hostile);
    EXPECT_EQ(loader.BundleCount(), 1u);
    EXPECT_TRUE(logs.contains("SetCachedABDic: bundle name '../evil.ab' refused"));
}

TEST_F(AssetBundleLoaderTest, ContentPackBundlesWaitForAPathInsideTheirFolder) {
    bundle({"a.ab", {{"a/a.json", "a"}}});
    // Both rows name bundles that were not shipped. dlc_pack.ab gets a record with an empty path
    // to be filled in later, while gone.ab is reported as missing.
    ship({{{"AbName", "dlc_pack.ab"}, {"AssetPath", "dlc/pack.json"}},
          {{"AbName", "gone.ab"}, {"AssetPath", "x/gone.json"}}});
    ResourceManager& manager = startManager();
    AssetBundleLoader& loader = bundleLoader(manager);
    EXPECT_TRUE(logs.contains("GenerateAsset2ABDic 错误! gone.ab不存在!"));
    CachedABInfo* pack = loader.GetCachedABInfo("dlc_pack.ab");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->LoadInfo->LoadPath, "");

    const std::filesystem::path file =
        std::filesystem::path(PathTool::DlcRootDirPath()) / "pack1" / "dlc_pack.ab";
    std::filesystem::create_directories(file.parent_path());
    plat::ZipWriter zip;
    zip.add("dlc/pack.json", "pack");
    zip.add("bundle.json",
            plat::bundleJsonText(
                {"dlc_pack.ab", {}, {}, {{"dlc/pack.json", "pack", plat::AssetKind::TextAsset}}}));
    ASSERT_TRUE(zip.write(file).ok());
    // This file exists and is a real bundle, so its location is the reason for the refusal.
    manager.SetAssetLoadPath("dlc_pack.ab",
                             shipped.path().string() + "/AssetBundles/a.ab");  // outside: refused
    EXPECT_EQ(pack->LoadInfo->LoadPath, "");
    EXPECT_TRUE(logs.contains("is not inside the content-pack folder"));
    // The text begins with the content-pack folder, but pack1/../.. climbs out of it, leaving x.ab
    // beside that folder. A plain prefix comparison would let this path through.
    manager.SetAssetLoadPath(
        "dlc_pack.ab", (std::filesystem::path(PathTool::DlcRootDirPath()) / "pack1/../../x.ab").string());
    EXPECT_EQ(pack->LoadInfo->LoadPath, "");
    // The path inside the folder is accepted, and the asset loads in the same run without another
    // start-up.
    manager.SetAssetLoadPath("dlc_pack.ab", file.string());
    EXPECT_EQ(text(loadAsync(manager, "pack")), "pack");
}

// Two kinds of clash are covered, each with its own log line: icon occurs in two bundles, label
// twice within a.ab. The first entry wins both times, giving "from a" and "x".
TEST_F(AssetBundleLoaderTest, DuplicateAssetNamesKeepTheFirstIndexEntry) {
    bundle({"a.ab", {{"a/icon.json", "from a"}, {"a/x/label.json", "x"}, {"a/y/label.json", "y"}}});
    bundle({"b.ab", {{"b/icon.json", "from b"}}});
    ship();
    ResourceManager& manager = startManager();
    EXPECT_TRUE(logs.contains("GenerateAsset2ABDic error,Duplicated asset:icon"));
    EXPECT_TRUE(logs.contains("GenerateAsset2ABDic error,AB:a.ab has duplicated asset:label"));
    EXPECT_EQ(text(manager.LoadAsset<plat::TextAsset>("icon")), "from a");
    EXPECT_EQ(text(manager.LoadAsset<plat::TextAsset>("label")), "x");
}

TEST_F(AssetBundleLoaderTest, AGroupReachesTheBundleAndItsDependenciesAndLeavesThemTogether) {
    bundle({"a.ab", {{"a/a.json", "a"}}, {"b.ab"}});
    bundle({"b.ab", {{"b/b.json", "b"}}});
    ship();
    ResourceManager& manager = startManager();
    AssetBundleLoader& loader = bundleLoader(manager);
    // The group is given with a request for an asset of a.ab alone; b.ab gets it as a dependency
    // and is opened too.
    EXPECT_EQ(text(loadAsync(manager, "a", "Page_A")), "a");
    EXPECT_TRUE(hasGroup(loader, "a.ab", "Page_A"));
    EXPECT_TRUE(hasGroup(loader, "b.ab", "Page_A"));
    EXPECT_EQ(loader.GetCachedABInfo("b.ab")->LoadState, ECachedAssetLoadState::Loaded);
    EXPECT_FALSE(loader.GetCachedAssetInfo("a")->HasGroupName());  // the asset record itself takes none
    manager.ReleaseAssetWithGroupName("Page_A");
    EXPECT_TRUE(hasGroup(loader, "a.ab", "Page_A"));  // the selection runs on a worker, answered later
    EXPECT_TRUE(runUntil([&] { return !hasGroup(loader, "a.ab", "Page_A"); }));
    // No frame passes between the wait and this check, so b.ab has lost the group by the time a.ab
    // has.
    EXPECT_FALSE(hasGroup(loader, "b.ab", "Page_A"));
}

TEST_F(AssetBundleLoaderTest, ARequestUpdatesNineBundlesOfAChainOfTenAndLogsTheLoop) {
    for (int i = 0; i < 10; ++i) {
        std::vector<std::string> deps;
        // The last bundle, c9.ab, gets no dependency, so the chain has no real cycle. The loop
        // message comes from its length alone.
        if (i < 9) deps.push_back("c" + std::to_string(i + 1) + ".ab");
        bundle({"c" + std::to_string(i) + ".ab", {{"c/c" + std::to_string(i) + ".json", "c"}}, deps});
    }
    ship();
    ResourceManager& manager = startManager();
    AssetBundleLoader& loader = bundleLoader(manager);
    ASSERT_TRUE(manager.LoadAsset<plat::TextAsset>("c0", nullptr, "Chain"));
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // The request for c0 marks c0 to c8, nine bundles. c9 is the tenth step, where the walk
        // stops and logs c9.ab=>10.
        EXPECT_EQ(hasGroup(loader, "c" + std::to_string(i) + ".ab", "Chain"), i < 9);
    }
    EXPECT_TRUE(logs.contains("AssetBundleLoader--ChangeAssetInfo error,loop reference,c9.ab=>10"));
}

TEST_F(AssetBundleLoaderTest, ReleasingABundleReleasesTheBundlesThatDependOnItFirst) {
    bundle({"a.ab", {{"a/a.json", "a"}}, {"b.ab"}});
    bundle({"b.ab", {{"b/b.json", "b"}}});
    ship();
    ResourceManager& manager = startManager();
    AssetBundleLoader& loader = bundleLoader(manager);
    ASSERT_TRUE(manager.LoadAsset<plat::TextAsset>("a"));
    // Dropping the lines logged so far leaves just those of the release to be read for the order.
    logs.clear();
    // The records are passed with the dependency b.ab first, so the expected order a.ab, b.ab
    // cannot come from the order of the list.
    const std::vector<CachedAssetInfo*> records{loader.GetCachedABInfo("b.ab"),
                                                loader.GetCachedABInfo("a.ab")};
    loader.ReleaseAssets(&records);
    std::vector<std::string> order;
    for (const auto& line : logs.lines()) {
        const std::string head = "资源被释放了,info = AssetName = ";
        // rfind from position 0 tests whether the line starts with the head. Both bundle names
        // have four characters, so four are cut out.
        if (line.text.rfind(head, 0) == 0) order.push_back(line.text.substr(head.size(), 4));
    }
    EXPECT_THAT(order, ::testing::ElementsAre("a.ab", "b.ab"));
    // The asset's own record is reset along with its bundle; otherwise the last load could answer
    // from the record without opening a.ab again.
    EXPECT_EQ(loader.GetCachedAssetInfo("a")->LoadState, ECachedAssetLoadState::None);
    EXPECT_TRUE(loader.WillReleaseAssets().empty());
    EXPECT_EQ(text(manager.LoadAsset<plat::TextAsset>("a")), "a");  // opens again on the next request
}

TEST_F(AssetBundleLoaderTest, ASynchronousLoadTakesOverAPendingAsynchronousOpen) {
    bundle({"x.ab", {{"x/x.json", "x"}}});
    ship();
    ResourceManager& manager = startManager();
    // With three frames per asynchronous step, the open is still pending after the single frame
    // run below, which gives the synchronous load something to take over.
    manager.Assets().setAsyncFrames(3);
    AssetBundleLoader& loader = bundleLoader(manager);
    CachedABInfo* record = loader.GetCachedABInfo("x.ab");
    plat::AssetPtr fromAsync;
    bool done = false;
    manager.LoadAssetAsync("x", [&](plat::AssetPtr a) { fromAsync = std::move(a), done = true; });
    frames(1);
    // These two checks make sure that the open is really in flight; without them the test could
    // pass with no overlap at all.
    ASSERT_EQ(record->LoadState, ECachedAssetLoadState::Loading);
    ASSERT_NE(record->Request, nullptr);
    plat::AssetPtr now = manager.LoadAsset<plat::TextAsset>("x");
    EXPECT_EQ(text(now), "x");
    EXPECT_EQ(record->LoadState, ECachedAssetLoadState::Loaded);
    // The opened bundle is remembered, so the later comparison shows whether the asynchronous side
    // put another one in its place.
    const plat::BundlePtr opened = record->AB;
    EXPECT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(record->AB, opened);  // the asynchronous open left the record as the synchronous one set it
    EXPECT_FALSE(record->IsAsycLoadAborted);
    // Both callers end up with the same object, not with two equal copies.
    EXPECT_EQ(fromAsync, now);
}

TEST_F(AssetBundleLoaderTest, ABundleWhoseSizeOrMd5DiffersFromTheListIsNotOpened) {
    bundle({"x.ab", {{"x/x.json", "x"}}});
    bundle({"y.ab", {{"y/y.json", "y"}}});
    ship();
    // x.ab replaced by another sound bundle of a different size; y.ab changed in one byte.
    plat::ZipWriter other;
    // The replacement is a well-formed bundle with longer content, and the list is left as it was,
    // so the size comparison is what stops it.
    other.add("x/x.json", "something else entirely");
    other.add("bundle.json",
              plat::bundleJsonText({"x.ab", {}, {}, {{"x/x.json", "x", plat::AssetKind::TextAsset}}}));
    ASSERT_TRUE(other.write(bundlePath("x.ab")).ok());
    std::string y = test::readAll(bundlePath("y.ab"));
    // Flipping one bit keeps the length, so y.ab passes the size check and is caught by its MD5.
    y[y.size() - 30] ^= 1;
    std::ofstream(bundlePath("y.ab"), std::ios::binary | std::ios::trunc) << y;
    ResourceManager& manager = startManager();
    AssetBundleLoader& loader = bundleLoader(manager);
    struct Case {
        const char* asset;
        const char* bundle;
        const char* log;
    };
    const Case cases[] = {{"x", "x.ab", "bytes, the list says"}, {"y", "y.ab", "MD5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        EXPECT_EQ(manager.LoadAsset<plat::TextAsset>(c.asset), nullptr);
        // The refusal is kept in the bundle's record as LoadFailed, beyond the null returned for
        // the asset.
        EXPECT_EQ(loader.GetCachedABInfo(c.bundle)->LoadState, ECachedAssetLoadState::LoadFailed);
        EXPECT_TRUE(logs.contains(c.log));
    }
}

// The bundle is not a zip at all, and the list is made to match it, so the failure arises in the
// asynchronous open and not in the size or MD5 check.
TEST_F(AssetBundleLoaderTest, AFailedAsynchronousOpenMarksTheBundleFailed) {
    bundle({"x.ab", {{"x/x.json", "x"}}});
    ship();
    std::ofstream(bundlePath("x.ab"), std::ios::binary | std::ios::trunc) << "not a zip archive at all";
    relist();  // the list agrees with the damaged file, so only the open can fail
    ResourceManager& manager = startManager();
    AssetBundleLoader& loader = bundleLoader(manager);
    EXPECT_EQ(loadAsync(manager, "x"), nullptr);
    EXPECT_EQ(loader.GetCachedABInfo("x.ab")->LoadState, ECachedAssetLoadState::LoadFailed);
    EXPECT_TRUE(logs.contains("not a readable zip archive"));
    // Cleared so that the message expected next must come from the second request, which is
    // answered from the failed state.
    logs.clear();
    EXPECT_EQ(loadAsync(manager, "x"), nullptr);  // not tried again
    EXPECT_TRUE(logs.contains("AssetBundleLoader--ILoadABAsync error，ab:x.ab加载失败"));
}

// The unknown name must count as finished, or a task waiting for two results would stay at one.
// Progress is therefore reported twice, and the callback still runs.
TEST_F(AssetBundleLoaderTest, ABundleListLoadEndsAlsoWithAnUnknownName) {
    bundle({"a.ab", {{"a/a.json", "a"}}});
    ship();
    ResourceManager& manager = startManager();
    bool finished = false;
    std::vector<int> progress;
    plat::TaskHandle task = manager.startTask(manager.ILoadAssetbundleListAsync(
        {"a.ab", "nope.ab"}, [&] { finished = true; }, [&](int n) { progress.push_back(n); }));
    EXPECT_TRUE(runUntil([&] { return finished; }));
    EXPECT_FALSE(task.isRunning());
    EXPECT_EQ(progress.size(), 2u);
    EXPECT_TRUE(logs.contains("ILoadAssetbundleListAsync error,abName:nope.ab is not exist!"));
    EXPECT_EQ(bundleLoader(manager).GetCachedABInfo("a.ab")->LoadState, ECachedAssetLoadState::Loaded);
}

// Loading goes in two steps: an asset request under the scene's name opens cityscene.ab with its
// dependency ui.ab, and then the scene system loads the scene itself.
TEST_F(AssetBundleLoaderTest, ScenesLoadFromTheirBundlesAndReplaceEveryObjectNotKept) {
    bundle({"ui.ab", {{"ui/Page_A.tmpl.json", templateText("Page_A")}}});
    bundle({"cityscene.ab",
            {{"scenes/cityScene.scene.json",
              R"({"format": 1, "roots": [{"name": "RootCanvas"}, {"name": "Map"}]})"}},
            {"ui.ab"},
            {"cityScene"}});
    ship();
    ResourceManager& manager = startManager();
    AssetBundleLoader& loader = bundleLoader(manager);
    // The Ref watches the old root without keeping it alive, so alive() can show that the scene
    // change destroyed it.
    const plat::Ref<plat::Node> login(platform().scenes().activeScene().createRoot("LoginPage"));
    bool done = false;
    // Starts as a real object, so the null found below must have been delivered by the callback.
    plat::AssetPtr scene = std::make_shared<plat::TextAsset>("x", plat::AssetKind::TextAsset, "");
    (void)manager.startTask(manager.ILoadAssetAsync(
        "cityScene", [&](plat::AssetPtr a) { scene = std::move(a), done = true; }, "CityScene"));
    EXPECT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(scene, nullptr);  // a scene bundle's scene is not an asset: it opens the bundle only
    EXPECT_TRUE(hasGroup(loader, "cityscene.ab", "CityScene"));
    EXPECT_TRUE(hasGroup(loader, "ui.ab", "CityScene"));
    std::shared_ptr<plat::SceneLoadRequest> load = manager.Assets().scenes().loadAsync("cityScene");
    // Checked before waiting, so a scene the loader cannot find shows its error here and not as a
    // wait that runs out.
    EXPECT_TRUE(load->error().empty()) << load->error();
    EXPECT_TRUE(runUntil([&] { return load->isDone(); }));
    EXPECT_FALSE(login.alive());
    plat::Scene& city = platform().scenes().activeScene();
    // Two roots are exactly those in the scene text, so nothing of the old scene was carried into
    // the active one.
    ASSERT_EQ(city.rootCount(), 2u);
    EXPECT_EQ(city.root(1).name(), "Map");
    EXPECT_NE(ResourceManager::instance(), nullptr);  // kept across scenes
}

// A release drops the bundle's hold; copies made from its templates live on.
TEST_F(AssetBundleLoaderTest, ReleasingEverythingLeavesCopiesAlive) {
    bundle({"ui.ab", {{"ui/Page_A.tmpl.json", templateText("Page_A")}}});
    ship();
    ResourceManager& manager = startManager();
    plat::Node* copy = manager.LoadGameObject("Page_A", nullptr, {1.0f, 2.0f, 0.0f}, "Page_A");
    ASSERT_NE(copy, nullptr);
    // A Ref, so the test can ask after the release whether the copy still exists without touching
    // a destroyed node.
    const plat::Ref<plat::Node> live(*copy);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform().localPosition().y, 2.0f);
    manager.ReleaseAllAssets();
    // The release is not finished when ReleaseAllAssets returns, so the test waits for the
    // bundle's state to change.
    EXPECT_TRUE(runUntil([&] {
        return bundleLoader(manager).GetCachedABInfo("ui.ab")->LoadState == ECachedAssetLoadState::Release;
    }));
    // One more frame gives a destruction put off to the end of a frame time to happen before the
    // copy is checked.
    frames(1);
    ASSERT_TRUE(live.alive());
    EXPECT_NE(live->find("Child"), nullptr);
    EXPECT_NE(manager.LoadGameObject("Page_A"), nullptr);  // and the template loads again
    EXPECT_EQ(manager.LoadGameObject("Nope"), nullptr);
    EXPECT_TRUE(logs.contains("LoadGameObject error,Nope is not exist!"));
}

// Twelve bundles each depending on all the others: walked naively, one request would visit
// eleven to the ninth power bundles.
TEST_F(AssetBundleLoaderTest, ARequestThroughDenselyLinkedBundlesEndsQuickly) {
    for (int i = 0; i < 12; ++i) {
        std::vector<std::string> deps;
        for (int j = 0; j < 12; ++j) {
            // Leaving out only the bundle itself gives eleven dependencies each, so any two
            // bundles depend on each other.
            if (j != i) deps.push_back("d" + std::to_string(j) + ".ab");
        }
        bundle({"d" + std::to_string(i) + ".ab", {{"d/d" + std::to_string(i) + ".json", "d"}}, deps});
    }
    ship();
    ResourceManager& manager = startManager();
    AssetBundleLoader& loader = bundleLoader(manager);
    plat::Node& holder = platform().scenes().activeScene().createRoot("Holder");
    ASSERT_TRUE(manager.LoadAsset<plat::TextAsset>("d0", &holder, "Dense"));
    // Cutting the walk short must not leave bundles out: the group has to reach all twelve.
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(hasGroup(loader, "d" + std::to_string(i) + ".ab", "Dense"));
    // d5.ab can be reached through eleven others along very many routes; the bound shows that
    // holder is not counted anew for each route.
    EXPECT_LE(loader.GetCachedABInfo("d5.ab")->ReferenceCount(), 10);
    EXPECT_TRUE(logs.contains("loop reference"));
}

// Thousands of chained bundles (and a cycle back to the head) neither overflow the stack nor hang.
TEST_F(AssetBundleLoaderTest, AVeryLongDependencyChainIsLinkedAndOpenedWithoutRecursion) {
    bundle({"a.ab", {{"a/a.json", "a"}}});
    ship();
    AssetBundleLoader& loader = bundleLoader(startManager());
    // Long enough that a walk calling itself once per bundle would risk running out of stack.
    constexpr int kCount = 20000;
    plat::BundleManifest manifest;  // read as added: only the direct links are asked for
    for (int i = 0; i < kCount; ++i) {
        const std::string name = "k" + std::to_string(i) + ".ab";
        // The remainder closes the ring: k0 links to k1, and k19999 links back to k0.
        manifest.add(name, {"k" + std::to_string((i + 1) % kCount) + ".ab"});
        // The paths point into a folder that was not created, so opening fails without any bundles
        // having to be written.
        loader.AddCachedABDic(name, (data.path() / "missing" / name).string(), 0);
    }
    LogUtil::SetLogLevelQuiet(E_LogLevel::None);  // twenty thousand failures need no texts
    loader.LoadDependenceTree(&manifest);
    CachedABInfo* head = loader.GetCachedABInfo("k0.ab");
    // One child means that just the direct link was stored, not the whole ring behind it.
    ASSERT_EQ(head->Children.size(), 1u);
    EXPECT_EQ(head->Children[0]->Name, "k1.ab");
    loader.LoadSingleAB(head, {}, false, nullptr);  // no files: every one fails, once
    EXPECT_EQ(head->LoadState, ECachedAssetLoadState::LoadFailed);
    // k19999.ab is the far end of the ring, so its failed state shows that the walk from k0 went
    // through to the last bundle and ended despite the link back.
    EXPECT_EQ(loader.GetCachedABInfo("k19999.ab")->LoadState, ECachedAssetLoadState::LoadFailed);
}

// A template whose skeleton is itself, or a pair naming each other, is refused with a line; it
// used to recurse until the stack ran out.
TEST_F(AssetBundleLoaderTest, TemplatesNamingThemselvesAsTheirSkeletonAreRefused) {
    // Builds a template with a single node whose skeleton component refers to another template, or
    // to itself, by name.
    const auto naming = [](const std::string& name, const std::string& skeleton) {
        return R"({"format": 1, "root": {"name": ")" + name +
               R"(", "components": [{"type": "SkeletonAnimation", "skeletonData": ")" + skeleton + R"("}]}})";
    };
    // Fx_Self closes the circle in one step, while Fx_A and Fx_B need two: loading Fx_A asks for
    // Fx_B, which asks for Fx_A again. A check against a template's own name alone would miss the
    // pair.
    bundle({"fx.ab",
            {{"fx/Fx_Self.tmpl.json", naming("Fx_Self", "Fx_Self")},
             {"fx/Fx_A.tmpl.json", naming("Fx_A", "Fx_B")},
             {"fx/Fx_B.tmpl.json", naming("Fx_B", "Fx_A")}}});
    ship();
    ResourceManager& manager = startManager();
    for (const char* name : {"Fx_Self", "Fx_A"}) {
        SCOPED_TRACE(name);
        // The refusal reaches the caller as a null node, and the log lines below name the template
        // that was asked for.
        EXPECT_EQ(manager.LoadGameObject(name, nullptr, {0.0f, 0.0f, 0.0f}, name), nullptr);
    }
    EXPECT_TRUE(logs.contains("load asset:Fx_Self failed!"));
    EXPECT_TRUE(logs.contains("load asset:Fx_A failed!"));
}

}  // namespace asset_bundle_loader_test
}  // namespace m3
