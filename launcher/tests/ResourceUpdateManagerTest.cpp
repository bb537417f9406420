/*
 * Runs the resource updater against a local server and checks what reaches the disk. The fixture
 * publishes a signed list with its bundles and adds a manager to a scene; check() then asks for
 * the router, starts the update and turns frames until the result arrives. Kill tests run the same
 * update in a fresh process that kills itself at a chosen instant, and the test carries on from
 * the folders it left. Game clock and network run at different speeds, so the loops advance
 * virtual time and also sleep for real. Config, paths and the install observer are process-wide.
 */
#include "launcher/ResourceUpdateManager.h"

#include "launcher/FileHelper.h"
#include "launcher/LauncherHelpers.h"
#include "launcher/ListSignature.h"
#include "launcher/tests/LauncherTestKit.h"
#include "launcher/tests/UpdateServerKit.h"

#include "core/tests/AppTestKit.h"
#include "core/tests/LogCapture.h"

#include "platform/Platform.h"
#include "platform/net/WebClient.h"
#include "platform/tests/FreshProcess.h"
#include "platform/tests/KillHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace m3::launcher {
namespace resource_update_manager_test {

namespace fs = std::filesystem;
using test::md5Of;
using test::readFile;
using test::UpdateServerKit;

// Both versions of a bundle have the same length, so only their content tells them apart. The
// length grows with the index: bundle 0 has 18 + 200 = 218 bytes and bundle 2 has 220.
std::string bundleBytes(int index, int version) {
    return "bundle " + std::to_string(index) + " version " + std::to_string(version) +
           std::string(200 + index, 'z');
}

// Hash and size come from the same bytes, so an entry matches its file unless a test changes one
// of them afterwards.
SingleBundleInfo infoOf(const std::string& name, const std::string& bytes) {
    return {name, md5Of(bytes), bytes.size()};
}

// Replaces the free space reading with a settable number, so results don't depend on the host's
// disk. The default is 2^40 bytes, and a test lowers it to have an update refused.
class TestManager : public ResourceUpdateManager {
public:
    std::uint64_t freeBytes = std::uint64_t{1} << 40;

protected:
    std::uint64_t FreeSpaceBytes() const override { return freeBytes; }
};

// The version code 100000 is what the forced-update test compares with the list's minimum, and
// package and version also appear in the debug folder's name. The deadline is in seconds.
std::string configText(const std::string& routerUrl, const std::string& serverType, int deadline) {
    const nlohmann::json config = {{"VersionName", "1.0.0"},       {"VersionCode", "100000"},
                                   {"PackageName", "com.m3.test"}, {"RouterUrl", routerUrl},
                                   {"EnableNetwork", true},        {"ServerType", serverType},
                                   {"UpdateDeadline", deadline}};
    return config.dump();
}

// The update a test kills, in a process of its own over the test's folders and server: a fork
// of the test would copy the locks the update server's threads held at that instant. `kill`
// names the instant: "downloads" (three bundles kept), "install" (three moved), or "part" (the
// part file of b2.ab at 50 bytes).
int killedUpdate(const std::string& argument, const std::function<void()>& ready) {
    // The argument is the JSON text built by runKilled, so the keys have to agree in both places.
    // Exit code 3 means the setup failed and 4 that the awaited instant did not come; the caller
    // accepts only death by SIGKILL.
    const nlohmann::json a = nlohmann::json::parse(argument);
    plat::test::PlainHttpAllowed plainAllowed;
    m3::test::AppTestKit kit(a.at("data").get<std::string>(), a.at("shipped").get<std::string>());
    if (!PathTool::Init(a.at("data").get<std::string>(), a.at("shipped").get<std::string>()).ok()) return 3;
    GameConfig::ResetCurrent();
    if (!GameConfig::LoadCurrent(configText(a.at("router").get<std::string>(), "release", 20), "test").ok())
        return 3;
    auto local = ABConfig::Parse(a.at("local").get<std::string>());
    if (!local.ok()) return 3;
    const std::string kill = a.at("kill").get<std::string>();
    // The observer is told how many files have been moved so far, so the process dies right after
    // the third move. SIGKILL can't be caught, so no destructor or cleanup runs.
    if (kill == "install")
        ResourceUpdateManager::SetInstallObserver([](std::size_t moved) {
            if (moved == 3) ::kill(getpid(), SIGKILL);
        });
    const fs::path part = fs::path(PathTool::DownloadAssetBundlePath_Download()) / "b2.ab.part";
    auto& manager = kit.scene().createRoot("ResourceUpdateManager").addComponent<TestManager>();
    manager.SetPublicKey(a.at("key").get<std::string>());
    manager.RequestRouter();
    manager.RequestABUpdateCheck(local.value(), [](bool) {}, false, {}, {});
    ready();
    // Each turn gives the game 1/60 of a virtual second and the network threads a real
    // millisecond. The bound ends the process if the awaited instant does not come.
    for (int frame = 0; frame < 20000; ++frame) {
        kit.runner.advance(1, 1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The part file doesn't exist at first. The overload with an error code then reports an
        // error instead of throwing, and the loop tries again in the next frame.
        std::error_code ec;
        if ((kill == "downloads" && manager.DownloadedNames().size() >= 3) ||
            (kill == "part" && fs::file_size(part, ec) == 50 && !ec))
            ::kill(getpid(), SIGKILL);
    }
    return 4;  // never killed
}

// Runs while the program's globals are set up, so the role is registered when a fresh process is
// told to play it.
const bool kKilledUpdateAdded = plat::test::addFreshRole("killed-update", killedUpdate);

// Delivery is kept apart from success, so a callback that did not come can't be mistaken for a
// reported failure.
struct Outcome {
    bool delivered = false;
    bool success = false;
    double at = 0;  // virtual seconds since the check began
};

// Public: the tables' arrange steps reach the fixture through a reference.
class ResourceUpdateTest : public test::KeyedSuite {
public:
    void SetUp() override {
        // The paths are process-wide and are set here only if nothing, such as the kit, has set
        // them already.
        if (!PathTool::IsInitialized()) {
            ASSERT_TRUE(PathTool::Init(kit.data.path().string(), kit.shipped.path().string()).ok());
        }
        configure("release");
    }
    // The observer is static and would otherwise be called by installs in later tests.
    void TearDown() override { ResourceUpdateManager::SetInstallObserver({}); }

    // The old config is dropped before the new one is loaded, so a test can switch server type or
    // deadline halfway.
    void configure(const std::string& serverType, int deadline = 20) {
        GameConfig::ResetCurrent();
        ASSERT_TRUE(
            GameConfig::LoadCurrent(configText(server.url("/router"), serverType, deadline), "test").ok());
    }

    // Seven bundles at version 1 (the local list) and their version-2 files, all published.
    void sevenBundles() {
        // Both lists are built from scratch, so tests that loop over cases can call this again and
        // lose the changes of the case before.
        local = ABConfig{};
        local.ResVersion = 1;
        served = ABConfig{};
        served.ResVersion = 2;
        for (int i = 0; i < 7; ++i) {
            const std::string name = "b" + std::to_string(i) + ".ab";
            local.BundleInfoList.push_back(infoOf(name, bundleBytes(i, 1)));
            served.BundleInfoList.push_back(infoOf(name, bundleBytes(i, 2)));
            server.setFile(name, bundleBytes(i, 2));
        }
        // The local list doesn't have this entry. It is published all the same, so its absence
        // after an update shows that the updater left it out and not that the server lacked it.
        served.BundleInfoList.push_back(infoOf("dlc_pack.ab", "content pack"));
        server.setFile("dlc_pack.ab", "content pack");
        publish(served.ToJson());
        server.setCheck("2");
    }
    // Debug server types fetch under a folder of the package and version.
    static constexpr const char* kDebugFolder = "android_com.m3.test_1.0.0/hotfixAB_debug/";
    // Signs exactly the text it is given, even a broken one. A garbled or oversized list therefore
    // carries a valid signature and has to be refused for its content. Whoever changes the served
    // list afterwards must publish it again, or the server keeps the old text.
    void publish(const std::string& listText, bool sign = true, const std::string& folder = {}) {
        server.setFile(folder + "ABconfig.json", listText);
        if (!sign) return;
        const auto signature = ListSignature::Sign(
            keys_->privateKeyXml,
            std::span(reinterpret_cast<const std::uint8_t*>(listText.data()), listText.size()));
        ASSERT_TRUE(signature.ok());
        server.setFile(folder + "ABconfig.json.sig",
                       std::string(signature.value().begin(), signature.value().end()));
    }

    // The scene owns the manager and the fixture only keeps a pointer, so tests that start several
    // destroy each one before the next.
    TestManager& startManager(bool withKey = true) {
        manager = &kit.scene().createRoot("ResourceUpdateManager").addComponent<TestManager>();
        if (withKey) manager->SetPublicKey(keys_->publicKeyXml);
        return *manager;
    }

    // Runs the check to its completion (and `after` more virtual seconds).
    Outcome check(double after = 0.0, double limit = 40.0,
                  ResourceUpdateManager::ProgressCallback progress = {}) {
        Outcome outcome;
        // The router comes first, because its answer supplies the address that the update check is
        // sent to.
        manager->RequestRouter();
        // The start is taken just before the check, so the outcome's time compares directly with
        // the updater's limits.
        const double start = kit.platform().time().realtimeSinceStartup();
        manager->RequestABUpdateCheck(
            local,
            [&outcome, this, start](bool ok) {
                outcome = {true, ok, kit.platform().time().realtimeSinceStartup() - start};
            },
            false, std::move(progress), {});
        // A negative end means that no result has come yet. On delivery it becomes the present
        // time plus `after`: a result at 6 s with 2 s after it keeps the frames running until
        // about 8 s.
        double end = -1;
        // The limit bounds the whole run, including the extra time after delivery.
        while (kit.platform().time().realtimeSinceStartup() - start < limit) {
            kit.runner.advance(1, 1.0 / 60.0);
            // Gives the server's threads real time to answer. One frame is 16.7 virtual
            // milliseconds for 1.5 real ones, so the game clock runs up to about eleven times
            // faster than the network.
            std::this_thread::sleep_for(std::chrono::microseconds(1500));
            if (outcome.delivered && end < 0) end = kit.platform().time().realtimeSinceStartup() + after;
            if (end >= 0 && kit.platform().time().realtimeSinceStartup() >= end) break;
        }
        return outcome;
    }

    // The update run until killed at `kill`, as a fresh process; its wait status.
    int runKilled(const std::string& kill) {
        EXPECT_TRUE(kKilledUpdateAdded);
        // The fresh process shares no memory with the test, so everything it needs goes along as
        // text: folders, router address, public key and local list.
        const nlohmann::json argument = {
            {"data", kit.data.path().string()}, {"shipped", kit.shipped.path().string()},
            {"router", server.url("/router")},  {"key", keys_->publicKeyXml},
            {"local", local.ToJson()},          {"kill", kill}};
        plat::test::FreshProcess run("killed-update", argument.dump());
        EXPECT_TRUE(run.started());
        return run.wait();
    }

    fs::path persistent() const { return fs::path(PathTool::GamePersistentDataPath()); }
    fs::path saved() const { return fs::path(PathTool::DownloadAssetBundlePath_Save()); }
    fs::path downloads() const { return fs::path(PathTool::DownloadAssetBundlePath_Download()); }

    void expectInstalled() {
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(readFile(saved() / ("b" + std::to_string(i) + ".ab")), bundleBytes(i, 2)) << i;
        // The saved list has to equal the served one byte for byte. The download folder must be
        // gone as well, since its presence would mean an unfinished install.
        EXPECT_EQ(readFile(persistent() / "ABconfig.json"), served.ToJson());
        EXPECT_FALSE(fs::exists(downloads()));
        EXPECT_FALSE(fs::exists(saved() / "dlc_pack.ab"));
    }

    plat::test::PlainHttpAllowed plainAllowed;
    UpdateServerKit server;
    m3::test::AppTestKit kit;
    m3::test::LogCapture log;
    TestManager* manager = nullptr;
    ABConfig local;
    ABConfig served;
};

TEST_F(ResourceUpdateTest, ANewerVersionDownloadsChecksAndInstallsTheChangedBundles) {
    sevenBundles();
    startManager();
    const Outcome outcome = check();
    ASSERT_TRUE(outcome.delivered);
    EXPECT_TRUE(outcome.success);
    expectInstalled();
    EXPECT_EQ(manager->ResVersion(), "2");
    // The list, its signature and seven bundles make nine requests, so a repeated or needless
    // fetch fails the count.
    const auto asked = server.fileRequests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "dlc_pack.ab"), 0);
    EXPECT_EQ(asked.size(), 2u + 7u);  // the list, its signature and each bundle once
    // The check named the installed version.
    EXPECT_EQ(server.checkVersions(), std::vector<std::string>{"1"});
}

TEST_F(ResourceUpdateTest, ARestartAfterAKillFetchesOnlyTheBundlesNotYetKept) {
    sevenBundles();
    // With these four held back, just b0, b1 and b2 can finish, which is the state the kill waits
    // for.
    for (int i = 3; i < 7; ++i) server.stall("b" + std::to_string(i) + ".ab");
    ASSERT_TRUE(plat::test::killedBySigkill(runKilled("downloads")));
    // The stalls are lifted and the log of requests emptied, so the second run can finish and only
    // its own fetches are counted.
    server.releaseStalls();
    server.clearRequests();
    ASSERT_TRUE(fs::exists(downloads()));

    startManager();
    const Outcome outcome = check();
    ASSERT_TRUE(outcome.delivered);
    EXPECT_TRUE(outcome.success);
    std::vector<std::string> bundles;
    for (const std::string& name : server.fileRequests())
        if (name.ends_with(".ab")) bundles.push_back(name);
    // Downloads may be asked for in any order, so the names are sorted before they are compared.
    std::sort(bundles.begin(), bundles.end());
    EXPECT_EQ(bundles, (std::vector<std::string>{"b3.ab", "b4.ab", "b5.ab", "b6.ab"}));
    expectInstalled();
}

TEST_F(ResourceUpdateTest, BundlesKeptBeforeAKillAreCheckedAgainAndOnlyTheBadOnesFetched) {
    const struct {
        const char* name;
        int torn;  // the kept file that went bad since, or -1
        std::vector<std::string> fetched;
    } cases[] = {{"all kept and whole: installed without a fetch", -1, {}},
                 {"one torn: only it is fetched", 4, {"b4.ab"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, or the files installed by the case before would
        // leave nothing to update.
        fs::remove_all(persistent());
        sevenBundles();
        // What a kill after the seventh download, before the install, leaves.
        fs::create_directories(downloads());
        ABConfig kept;
        kept.ResVersion = 2;
        for (int i = 0; i < 7; ++i) {
            const std::string name = "b" + std::to_string(i) + ".ab";
            std::ofstream(downloads() / name, std::ios::binary)
                << (i == c.torn ? std::string("torn") : bundleBytes(i, 2));
            // The kept list names the torn bundle like the others, so only checking the file
            // itself can show that it is bad.
            kept.BundleInfoList.push_back(served.BundleInfoList[static_cast<std::size_t>(i)]);
        }
        std::ofstream(downloads() / "ABconfig.json", std::ios::binary) << kept.ToJson();
        server.clearRequests();
        startManager();
        const Outcome outcome = check();
        ASSERT_TRUE(outcome.delivered);
        EXPECT_TRUE(outcome.success);
        std::vector<std::string> bundles;
        for (const std::string& name : server.fileRequests())
            if (name.ends_with(".ab")) bundles.push_back(name);
        EXPECT_EQ(bundles, c.fetched);
        expectInstalled();
        // The manager is destroyed and a frame run before the next case adds its own, so that two
        // managers don't work on the same folders.
        manager->node().destroy();
        kit.runner.advance(1);
    }
}

TEST_F(ResourceUpdateTest, AKillDuringInstallLeavesEachBundleWholeAndTheNextStartFinishes) {
    sevenBundles();
    fs::create_directories(saved());
    // Version 1 of each bundle is already in place, so the install has to replace files and not
    // just add them.
    for (int i = 0; i < 7; ++i) {
        std::ofstream(saved() / ("b" + std::to_string(i) + ".ab"), std::ios::binary) << bundleBytes(i, 1);
    }
    ASSERT_TRUE(plat::test::killedBySigkill(runKilled("install")));
    // Killed with three moved: every bundle in use is old or new, never a part.
    int moved = 0;
    for (int i = 0; i < 7; ++i) {
        const std::string bytes = readFile(saved() / ("b" + std::to_string(i) + ".ab"));
        EXPECT_TRUE(bytes == bundleBytes(i, 1) || bytes == bundleBytes(i, 2)) << i;
        moved += bytes == bundleBytes(i, 2) ? 1 : 0;
    }
    // The child died at its third move, so exactly three bundles are new and four are still old.
    EXPECT_EQ(moved, 3);
    // The next start finishes the install before anything reads the lists.
    ASSERT_TRUE(ResourceUpdateManager::ResumeInstall().ok());
    expectInstalled();
}

TEST_F(ResourceUpdateTest, AStartRemovesWhatTheUpdatersKilledWritesLeftAndNothingElse) {
    sevenBundles();
    const fs::path p = persistent();
    fs::create_directories(downloads());
    fs::create_directories(saved());
    std::ofstream(p / "ABconfig.json", std::ios::binary) << local.ToJson();
    const struct {
        fs::path file;
        bool removed;
    } cases[] = {
        {p / ".ABconfig.json.tmp-Ab12Cd", true},  // the list in force, cut short at its write
        {p / ".HotfixInfoFile.json.tmp-x9Y8z7", true},
        {downloads() / ".ABconfig.json.tmp-Qw12Er", true},  // the list of what was fetched so far
        {downloads() / ".Install.json.tmp-Zx9Yw8", true},
        {saved() / ".b0.bytes.tmp-Mn34Op", true},            // a copied bundle
        {p / ".UserData.tmp-a1B2c3", false},                 // the archive's own, its owner's business
        {p / ".ABconfig.json.tmp-longer-than-ours", false},  // not the shape of one
        {p / "ABconfig.json.tmp-Ab12Cd", false},
        {p / ".ABconfig.json.tmp-Folder", false},  // a folder
        {p / ".ABconfig.json.tmp-Linked", false},  // a link
    };
    for (const auto& c : cases) {
        // Folder and Linked have six letters, like the endings of real leftovers, so these two
        // names fit the pattern. Only the kind of entry can save them from removal.
        if (c.file.filename() == ".ABconfig.json.tmp-Folder") {
            fs::create_directories(c.file);
        } else if (c.file.filename() == ".ABconfig.json.tmp-Linked") {
            fs::create_symlink(p / "ABconfig.json", c.file);
        } else {
            std::ofstream(c.file, std::ios::binary) << "{\"ResVersion\":";
        }
    }
    ASSERT_TRUE(ResourceUpdateManager::ResumeInstall().ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        // Looks at the entry itself and does not follow the link, so what is tested is the link
        // and not the list it points to.
        EXPECT_EQ(!fs::exists(fs::symlink_status(c.file)), c.removed);
    }
    EXPECT_EQ(readFile(p / "ABconfig.json"), local.ToJson());  // what the names point at stays
    // A second pass finds nothing more to remove and returns a count of 0.
    EXPECT_EQ(ResourceUpdateManager::RemoveUnfinishedWrites(), 0);
}

TEST_F(ResourceUpdateTest, RefusedListsAndBundlesChangeNothingOutsideTheDownloadFolder) {
    // Has the length and characters of an MD5 text, so an entry built with it is not refused for
    // the hash's form.
    const std::string good = std::string(32, 'a');
    auto listWith = [&](const std::string& name) {
        return R"({"ResVersion":2,"BundleInfoList":[{"bundleName":")" + name + R"(","md5":")" + good +
               R"(","size":3}]})";
    };
    std::string huge = listWith("b0.ab");
    // The spaces go in after the opening brace, where JSON allows them. The text stays a
    // well-formed list, and its size alone is the reason to refuse it.
    huge.insert(1, ABConfig::kMaxListBytes, ' ');
    const struct {
        const char* name;
        std::function<void(ResourceUpdateTest&)> arrange;
        bool key;
    } cases[] = {
        {"wrong md5", [](ResourceUpdateTest& t) { t.server.setFile("b0.ab", "not what the list says"); },
         true},
        {"missing signature", [](ResourceUpdateTest& t) { t.server.removeFile("ABconfig.json.sig"); }, true},
        {"bad signature",
         [](ResourceUpdateTest& t) { t.server.setFile("ABconfig.json.sig", std::string(128, 'x')); }, true},
        {"no key", [](ResourceUpdateTest&) {}, false},
        {"garbled", [](ResourceUpdateTest& t) { t.publish("{\"ResVersion\":2,\"BundleInfoList\":["); }, true},
        {"huge", [huge](ResourceUpdateTest& t) { t.publish(huge); }, true},
        {"parent", [listWith](ResourceUpdateTest& t) { t.publish(listWith("../x")); }, true},
        {"inner parent", [listWith](ResourceUpdateTest& t) { t.publish(listWith("a/../../x")); }, true},
        // Inside this test's own folder, so the listing below sees whatever it wrote.
        {"absolute",
         [listWith](ResourceUpdateTest& t) { t.publish(listWith((t.persistent() / "x").string())); }, true},
        {"no free space", [](ResourceUpdateTest& t) { t.manager->freeBytes = 100; }, true},
        {"plain http elsewhere",
         [](ResourceUpdateTest& t) { t.server.setCheck("2", false, "http://example.com/files"); }, true},
        // Old lists stay signed: a replay over a newer install, or one other than announced.
        {"replayed older list over a newer install",
         [](ResourceUpdateTest& t) {
             // The check announces version 7, but the list that arrives is a validly signed
             // version 5, older than the installed 6.
             t.local.ResVersion = 6;
             t.server.setCheck("7");
             t.served.ResVersion = 5;
             t.publish(t.served.ToJson());
         },
         true},
        {"list other than the version announced",
         [](ResourceUpdateTest& t) {
             // The check still announces 2, so a correctly signed list of version 3 doesn't match
             // it.
             t.served.ResVersion = 3;
             t.publish(t.served.ToJson());
         },
         true},
        {"debug server: list and check not newer than the install",
         [](ResourceUpdateTest& t) {
             // List, signature and bundles are all in place in the debug folder and agree with
             // each other. Only the version, 5 against the installed 6, stands against the update.
             t.configure("debug");
             t.local.ResVersion = 6;
             t.server.setCheck("5");
             t.served.ResVersion = 5;
             t.publish(t.served.ToJson(), true, kDebugFolder);
             for (int i = 0; i < 7; ++i)
                 t.server.setFile(kDebugFolder + ("b" + std::to_string(i) + ".ab"), bundleBytes(i, 2));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(persistent());
        fs::create_directories(saved());
        std::ofstream(saved() / "b0.ab", std::ios::binary) << bundleBytes(0, 1);
        configure("release");
        sevenBundles();
        startManager(c.key);
        // Runs after the normal setup, because a case spoils one thing in an otherwise good
        // update, and the free space case needs the manager to exist.
        c.arrange(*this);
        server.clearRequests();
        const Outcome outcome = check();
        ASSERT_TRUE(outcome.delivered);
        EXPECT_FALSE(outcome.success);
        // The bundle in use stays, no list is saved, and nothing else is written.
        EXPECT_EQ(readFile(saved() / "b0.ab"), bundleBytes(0, 1));
        // Only the folders for installed and for downloaded bundles may appear here, so a saved
        // list or a stray file fails the case by its name.
        for (const auto& entry : fs::directory_iterator(persistent())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "AssetBundles" || name == "AssetBundles_Downloaded") << name;
        }
        // The one file in the folder is the old b0.ab put there above.
        EXPECT_EQ(std::distance(fs::directory_iterator(saved()), fs::directory_iterator()), 1);
        // This is the very path that the absolute bundle name points to.
        EXPECT_FALSE(fs::exists(persistent() / "x"));
        manager->node().destroy();
        kit.runner.advance(1);
    }
}

TEST_F(ResourceUpdateTest, AnEntryDeclaredOverTheSizeCapIsRefusedBeforeAnyBundleIsAsked) {
    sevenBundles();
    // Only the declared size is raised and the file on the server stays small, so the refusal has
    // to come from the list. The signature covers the list's text, so it is published again.
    served.BundleInfoList[3].size = ResourceUpdateManager::kMaxBundleBytes + 1;
    publish(served.ToJson());
    startManager();
    server.clearRequests();
    const Outcome outcome = check();
    ASSERT_TRUE(outcome.delivered);
    EXPECT_FALSE(outcome.success);
    // The list and its signature are the only files asked for, which shows that the size is
    // checked before any download starts.
    EXPECT_EQ(server.fileRequests(), (std::vector<std::string>{"ABconfig.json", "ABconfig.json.sig"}));
    EXPECT_FALSE(fs::exists(downloads()));
}

TEST_F(ResourceUpdateTest, AMismatchedBundleIsFetchedAgainAtMostThreeTimes) {
    sevenBundles();
    // With the length right, a size check passes and only the hash can tell that the content is
    // wrong.
    const std::string damaged(bundleBytes(0, 2).size(), 'x');  // the right length, the wrong bytes
    server.setFile("b0.ab", damaged);
    startManager();
    std::uint64_t received = 0, total = 0;
    const Outcome outcome = check(0.0, 40.0, [&](std::uint64_t r, std::uint64_t t) {
        // The count of received bytes may not fall, even when a bad bundle is thrown away and
        // fetched again.
        EXPECT_GE(r, received);
        received = r;
        total = t;
    });
    ASSERT_TRUE(outcome.delivered);
    EXPECT_FALSE(outcome.success);
    const auto asked = server.fileRequests();
    // One first fetch and three repeats make four requests.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "b0.ab"), 4);
    // The progress counts each fetch of b0 once, not the four together.
    std::uint64_t good = 0;
    for (int i = 1; i < 7; ++i) good += bundleBytes(i, 2).size();
    // The total is 218 bytes for b0 and 1329 for the other six, 1547 in all. Counting each of the
    // four fetches of b0 would give 2201.
    EXPECT_EQ(total, good + bundleBytes(0, 2).size());
    EXPECT_GE(received, good);
    EXPECT_LE(received, total);
    // The mismatched file must not stay among the kept ones, and without b0 no list may be saved.
    EXPECT_FALSE(fs::exists(downloads() / "b0.ab"));
    EXPECT_FALSE(fs::exists(persistent() / "ABconfig.json"));
    // The six good ones are kept for the next start.
    EXPECT_TRUE(fs::exists(downloads() / "b1.ab"));
}

TEST_F(ResourceUpdateTest, ACutBodyIsResumedFromTheBytesThatCame) {
    sevenBundles();
    // The cut happens once, so the next request for the same file can bring the rest.
    server.cutOnce("b2.ab", 50);
    startManager();
    const Outcome outcome = check();
    ASSERT_TRUE(outcome.delivered);
    EXPECT_TRUE(outcome.success);
    expectInstalled();
}

TEST_F(ResourceUpdateTest, ACutBundleWaitsInItsPartFileAndAStartAfterAKillAsksOnlyForTheRest) {
    sevenBundles();
    server.cutOnce("b2.ab", 50);
    const fs::path part = downloads() / "b2.ab.part";
    ASSERT_TRUE(plat::test::killedBySigkill(runKilled("part")));
    // The part file holds the first 50 bytes of the right content, so a later start can append to
    // it.
    EXPECT_EQ(readFile(part), bundleBytes(2, 2).substr(0, 50));
    server.clearRequests();
    startManager();
    const Outcome outcome = check();
    ASSERT_TRUE(outcome.delivered);
    EXPECT_TRUE(outcome.success);
    // Ranges count from 0 and include their end: b2 has 220 bytes, so the rest is bytes=50-219.
    // Exactly one such request is expected after the restart.
    const std::string last = std::to_string(bundleBytes(2, 2).size() - 1);
    EXPECT_EQ(server.rangesOf("b2.ab"), (std::vector<std::string>{"bytes=50-" + last}));
    expectInstalled();
}

TEST_F(ResourceUpdateTest, OneDeadlineEndsTheWholeUpdateAndNothingIsInstalledAfterIt) {
    const struct {
        const char* name;
        const char* stalled;
    } cases[] = {{"a stalled list", "ABconfig.json"},
                 {"a stalled signature", "ABconfig.json.sig"},
                 {"a stalled bundle", "b3.ab"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(persistent());
        fs::create_directories(saved());
        std::ofstream(saved() / "b0.ab", std::ios::binary) << bundleBytes(0, 1);
        // A deadline of 6 s replaces the usual 20 and covers the whole update, whichever file is
        // the one that stalls.
        configure("release", 6);
        sevenBundles();
        server.stall(c.stalled);
        startManager();
        // Two more seconds run after the result, so anything still going on past the deadline
        // would show in the folders.
        const Outcome outcome = check(2.0);
        ASSERT_TRUE(outcome.delivered);
        EXPECT_FALSE(outcome.success);
        EXPECT_GE(outcome.at, 6.0);
        // Half a second of slack allows for the frame in which the deadline is noticed.
        EXPECT_LE(outcome.at, 6.5);
        // The stalled answer comes at last: the game has started, so nothing moves under it.
        server.releaseStalls();
        // 300 frames give the late answer five virtual seconds to arrive and be ignored.
        for (int i = 0; i < 300; ++i) {
            kit.runner.advance(1, 1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(readFile(saved() / "b0.ab"), bundleBytes(0, 1));
        EXPECT_FALSE(fs::exists(persistent() / "ABconfig.json"));
        manager->node().destroy();
        kit.runner.advance(1);
    }
}

TEST_F(ResourceUpdateTest, TimeLimitsMinimumDelayAndFailedAttempts) {
    const struct {
        const char* name;
        const char* serverType;
        std::function<void(ResourceUpdateTest&)> arrange;
        bool success;
        double earliest, latest;
    } cases[] = {
        {"router without the check's address, release", "release",
         [](ResourceUpdateTest& t) {
             // The router answers properly but doesn't list the check's address, so the update can
             // only wait for its limit: 3 s for the release type and 10 s for debug.
             t.server.setRouterList(nlohmann::json::array({{{"key", "x"}, {"url", "https://x"}}}));
         },
         false, 3.0, 3.3},
        {"router without the check's address, debug", "debug",
         [](ResourceUpdateTest& t) {
             t.server.setRouterList(nlohmann::json::array({{{"key", "x"}, {"url", "https://x"}}}));
         },
         false, 10.0, 10.3},
        {"failed check attempts are no answer", "release",
         [](ResourceUpdateTest& t) { t.server.failNextChecks(100000); }, false, 3.0, 3.3},
        // Not before 1 s; the loopback answer itself may come later on the virtual clock of a busy host.
        {"same version: done, but not before 1 s", "release",
         [](ResourceUpdateTest& t) { t.server.setCheck("1"); }, true, 1.0, 2.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.serverType);
        sevenBundles();
        // Undoes what the case before arranged on the shared server: null brings back the usual
        // router list, and 0 ends the failing checks. This has to come before the case's own
        // arrangement.
        server.setRouterList(nullptr);
        server.failNextChecks(0);
        startManager();
        c.arrange(*this);
        // The server's counter runs on through all cases, so only the difference belongs to this
        // one.
        const int checksBefore = server.checks();
        const Outcome outcome = check(3.0);
        ASSERT_TRUE(outcome.delivered);
        EXPECT_EQ(outcome.success, c.success);
        EXPECT_GE(outcome.at, c.earliest);
        EXPECT_LE(outcome.at, c.latest);
        if (std::string(c.name).starts_with("failed")) {
            // Sent again each second until the limit, then never again.
            EXPECT_GE(server.checks() - checksBefore, 2);
            const int atEnd = server.checks();
            kit.runner.advance(120, 1.0 / 60.0);
            // In two virtual seconds a repeat each second would add two checks. One is allowed for
            // a request that was already on its way.
            EXPECT_LE(server.checks() - atEnd, 1);
        }
        // Holds for the successful case too: with the same version there is nothing to install and
        // no list is written.
        EXPECT_FALSE(fs::exists(persistent() / "ABconfig.json"));
        manager->node().destroy();
        kit.runner.advance(1);
    }
}

TEST_F(ResourceUpdateTest, AForcedUpdateIsTakenOnlyFromTheSignedList) {
    // The whole text of the record that is expected. It carries the app's own code, 100000, not
    // the 100001 that the list demands.
    const std::string forced = R"({"VersionCode":"100000","NeedForceUpdate":true})";
    const struct {
        const char* name;
        bool answerFlag;
        int delayMs;               // of the check's answer
        std::int32_t listMinCode;  // signed into the list
        bool recordWritten;
        bool installed;
    } cases[] = {
        {"the answer's flag alone is not taken; the update goes on", true, 0, 0, false, true},
        {"a late answer's flag is not taken either", true, 1200, 0, false, false},
        {"the signed list's version code above the app's", true, 0, 100001, true, false},
        {"the signed list's alone is enough", false, 0, 100001, true, false},
        {"the app at the list's version code plays on", false, 0, 100000, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(persistent());
        fs::create_directories(persistent());
        sevenBundles();
        // The minimum is part of the signed text, so the list has to be signed and published again
        // after the change.
        served.MinVersionCode = c.listMinCode;
        publish(served.ToJson());
        server.setCheck("2", c.answerFlag);
        // The delay is real time. The release limit of 3 virtual seconds is 180 frames, or about
        // 0.27 s of sleeping, so an answer after 1.2 s normally comes too late.
        server.setCheckDelay(std::chrono::milliseconds(c.delayMs));
        startManager();
        const Outcome outcome = check(2.0);
        ASSERT_TRUE(outcome.delivered);
        // Only the late case waits here, until its answer has come and the log says that the flag
        // was ignored. Otherwise the checks below could run before the answer arrived.
        for (int i = 0; c.delayMs > 0 && i < 3000 && !log.contains("forced-update flag: ignored"); ++i) {
            kit.runner.advance(1, 1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (c.delayMs > 0) {
            EXPECT_TRUE(log.contains("an unsigned forced-update flag: ignored"));
        }
        // An update is forced only if the list's minimum is above the app's code: 100001 against
        // 100000 writes the record, an equal 100000 does not.
        EXPECT_EQ(fs::exists(PathTool::HotfixInfoFile()) && readFile(PathTool::HotfixInfoFile()) == forced,
                  c.recordWritten);
        EXPECT_EQ(fs::exists(persistent() / "ABconfig.json"), c.installed);
        if (c.recordWritten) {
            // A forced update stops before the install, so no bundle may have been put in use.
            EXPECT_FALSE(fs::exists(saved() / "b0.ab"));
        }
        manager->node().destroy();
        kit.runner.advance(1);
    }
    server.setCheckDelay(std::chrono::milliseconds(0));
}

TEST_F(ResourceUpdateTest, ARouterReplyOfTheWrongTypeIsAFailedAttemptAndStaysQueued) {
    sevenBundles();
    // Valid JSON, but an object where a list is expected, so the reply arrives and still can't be
    // used.
    server.setRouterList(nlohmann::json{{"not", "a list"}});
    startManager();
    manager->RequestRouter();
    // A second request at the server shows that the first reply counted as a failed attempt and
    // was sent again.
    for (int i = 0; i < 3000 && server.routers() < 2; ++i) {
        kit.runner.advance(1, 1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(server.routers(), 2);
    EXPECT_FALSE(manager->GetProtoUrl("hot_update_check").has_value());
    // The usual list is back, but RequestRouter isn't called again. The address can only come from
    // the request still in the queue.
    server.setRouterList(nullptr);
    for (int i = 0; i < 3000 && !manager->GetProtoUrl("hot_update_check"); ++i) {
        kit.runner.advance(1, 1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(manager->GetProtoUrl("hot_update_check"), server.url("/check"));
}

TEST_F(ResourceUpdateTest, TypedRequestsTellEveryFailedAttemptByTheLargestStatus) {
    sevenBundles();
    server.failNextChecks(2);
    startManager();
    manager->RequestRouter();  // adds the transport; its answer maps the check's address
    // The address has to be known before the cases run, or the second would hear NoURL in place of
    // the failed attempts.
    for (int i = 0; i < 3000 && !manager->GetProtoUrl("hot_update_check"); ++i) {
        kit.runner.advance(1, 1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const struct {
        const char* name;
        const char* protoId;
        std::vector<std::pair<std::int32_t, EHttpRequestResult>> heard;  // in order, until the first answer
    } cases[] = {
        {"no address", "nowhere", {{kFailedAttemptStatus, EHttpRequestResult::NoURL}}},
        {"two failed attempts, then the answer",
         "hot_update_check",
         {{kFailedAttemptStatus, EHttpRequestResult::Failed},
          {kFailedAttemptStatus, EHttpRequestResult::Failed},
          {0, EHttpRequestResult::Success}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::int32_t, EHttpRequestResult>> heard;
        // The callback runs for each failed attempt as well as for the answer, so one request can
        // add several entries. Two failures and a success give three.
        manager->HttpRequest<Proto_UpdateABResp>(c.protoId, [&heard](const Proto_UpdateABResp& resp) {
            heard.emplace_back(resp.status, resp.RequestResult);
        });
        // Stops as soon as the expected number has been heard.
        for (int i = 0; i < 3000 && heard.size() < c.heard.size(); ++i) {
            kit.runner.advance(1, 1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(heard, c.heard);
        // The callback holds a reference to this case's `heard`. Emptying the queue keeps a
        // repeated request from calling it after the list is gone.
        manager->Client()->ClearQueue();
    }
}

TEST(ResourceUpdateAddressTest, OnlyHttpsOrLoopbackWhereAllowed) {
    // The setting is shared by the whole process, so its value is kept here and put back after the
    // last case.
    const bool before = plat::WebClient::plainHttpAllowed();
    const struct {
        const char* url;
        bool plainAllowed;
        bool allowed;
    } cases[] = {
        {"https://cdn.example.com/x", false, true},
        {"HTTPS://cdn.example.com", false, true},
        {"http://cdn.example.com/x", true, false},
        {"http://127.0.0.1:8080/x", true, true},
        {"http://127.0.0.1:8080/x", false, false},
        {"http://127.0.0.1.evil.com/x", true, false},
        {"http://localhost/x", true, true},
        {"ftp://127.0.0.1/x", true, false},
        {"", true, false},
        {"https://", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Plain HTTP needs both this setting and a loopback host, while HTTPS passes without it.
        plat::WebClient::setPlainHttpAllowed(c.plainAllowed);
        EXPECT_EQ(ResourceUpdateManager::IsAllowedAddress(c.url), c.allowed);
    }
    plat::WebClient::setPlainHttpAllowed(before);
}

}  // namespace resource_update_manager_test
}  // namespace m3::launcher
