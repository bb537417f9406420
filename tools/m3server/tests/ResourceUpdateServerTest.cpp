// The launcher's resource update against the development server over loopback HTTPS: the hot-fix
// set in the server's folder, its list signed with a test key set.

#include "tools/m3server/GameServer.h"
#include "tools/m3server/ServerEndpoints.h"
#include "tools/m3server/tests/HotfixSetKit.h"
#include "tools/m3server/tests/ServerStartKit.h"

#include "launcher/BundleList.h"
#include "launcher/LauncherHelpers.h"
#include "launcher/ListSignature.h"
#include "launcher/ResourceUpdateManager.h"
#include "launcher/tests/LauncherTestKit.h"

#include "core/files/PathTool.h"
#include "core/tests/AppTestKit.h"

#include "platform/Platform.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <thread>

namespace m3 {
namespace resource_update_server_test {

namespace fs = std::filesystem;
using launcher::ABConfig;
using launcher::ResourceUpdateManager;

// Version 1 and version 2 of a bundle have the same length: bundleBytes(0, 2) is 21 characters of
// text and 300 of padding, 321 bytes. Only the content, and so the MD5, tells the versions apart.
std::string bundleBytes(int index, int version) {
    return "bundle " + std::to_string(index) + " of version " + std::to_string(version) +
           std::string(300, 'b');
}

// Each test gets its own server folder and client. publish() signs a set with the private key of
// the pair whose public key update() gives the manager.
class ResourceUpdateServerTest : public launcher::test::KeyedSuite {
protected:
    void SetUp() override {
        // A fatal failure inside the helper ends only the helper; the macro ends SetUp too, before
        // the null server is used.
        ASSERT_NO_FATAL_FAILURE(test::StartServerIn(serverFolder.path() / "server", server));
        // PathTool and GameConfig are static state that outlives a test, so both are reset here
        // and again in TearDown.
        PathTool::Reset();
        ASSERT_TRUE(PathTool::Init(kit.data.path().string(), kit.shipped.path().string()).ok());
        GameConfig::ResetCurrent();
        const nlohmann::json config = {{"VersionName", "1.0.0"},       {"VersionCode", "100000"},
                                       {"PackageName", "com.m3.test"}, {"RouterUrl", server->RouterUrl()},
                                       {"EnableNetwork", true},        {"ServerType", "release"}};
        ASSERT_TRUE(GameConfig::LoadCurrent(config.dump(), "test").ok());
        kit.platform().net().setCaFile(server->CaFile());
        // Only the list says version 1 is installed; no bundle file is written to the client's
        // folders.
        for (int i = 0; i < 3; ++i) installed.BundleInfoList.push_back(info(i, 1));
        installed.ResVersion = 1;
    }
    void TearDown() override {
        // TearDown also runs after a SetUp that failed, when there may be no server.
        if (server) server->Stop();
        GameConfig::ResetCurrent();
        PathTool::Reset();
    }

    // Taken from the same bytes publish() writes, so name, MD5 and size agree with the served
    // bundle of that version.
    static launcher::SingleBundleInfo info(int index, int version) {
        const std::string bytes = bundleBytes(index, version);
        return {"b" + std::to_string(index) + ".ab", launcher::test::md5Of(bytes), bytes.size()};
    }
    fs::path hotfix() const { return serverFolder.path() / "server" / std::string(kHotfixFolder); }
    // The server's hot-fix set at this version: the list, its signature and the bundles.
    ABConfig publish(int version) {
        std::vector<test::HotfixBundle> bundles;
        for (int i = 0; i < 3; ++i)
            bundles.push_back({"b" + std::to_string(i) + ".ab", bundleBytes(i, version)});
        return test::PublishHotfixSet(serverFolder.path() / "server", keys_->privateKeyXml, version, bundles);
    }
    // One update check from this list, to its answer.
    std::optional<bool> update(const ABConfig& local, const std::string& serverType = "release") {
        GameConfig::ResetCurrent();
        const nlohmann::json config = {{"VersionName", "1.0.0"},       {"VersionCode", "100000"},
                                       {"PackageName", "com.m3.test"}, {"RouterUrl", server->RouterUrl()},
                                       {"EnableNetwork", true},        {"ServerType", serverType}};
        EXPECT_TRUE(GameConfig::LoadCurrent(config.dump(), "test").ok());
        // A new manager for each check: what one check passes to the next lies on disk or in the
        // list given.
        plat::Node& root = kit.scene().createRoot("ResourceUpdateManager");
        auto& manager = root.addComponent<ResourceUpdateManager>();
        manager.SetPublicKey(keys_->publicKeyXml);
        manager.RequestRouter();
        // Stays empty if the check never answers, which the tests tell apart from an answer of
        // false.
        std::optional<bool> outcome;
        manager.RequestABUpdateCheck(local, [&outcome](bool ok) { outcome = ok; }, false, {}, {});
        // At most 6000 frames: 100 seconds of game time, but at least 3 seconds of real time,
        // because the server answers in real time while frames alone would rush past.
        for (int frame = 0; frame < 6000 && !outcome; ++frame) {
            kit.runner.advance(1, 1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // The callback holds a reference to the local outcome, so the manager goes before this
        // method returns.
        root.destroy();
        kit.runner.advance(1);
        return outcome;
    }
    // A missing file reads as an empty string, so the comparison fails instead of throwing.
    std::string inUse(int index) const {
        std::ifstream in(
            fs::path(PathTool::DownloadAssetBundlePath_Save()) / ("b" + std::to_string(index) + ".ab"),
            std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string hotfixList() const {
        std::ifstream in(PathTool::ABConfigPath_Persistent(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Declared before the server, so the folder is removed only after the server object is gone.
    plat::test::TempFolder serverFolder;
    std::unique_ptr<GameServer> server;
    test::AppTestKit kit;
    ABConfig installed;
};

TEST_F(ResourceUpdateServerTest, TheServersSignedListIsInstalledAndAReplayedOlderOneChangesNothing) {
    // Without a hot-fix set the check still answers, with nothing to fetch.
    EXPECT_EQ(update(installed), std::optional<bool>(true));
    // No list was saved, so the true above came without an install.
    EXPECT_FALSE(fs::exists(PathTool::ABConfigPath_Persistent()));

    const ABConfig two = publish(2);
    ASSERT_EQ(update(installed), std::optional<bool>(true));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(inUse(i), bundleBytes(i, 2)) << i;
    // The saved list must match the published one to the byte.
    EXPECT_EQ(hotfixList(), two.ToJson());

    // The old set comes back, signed as it was: on every server type nothing moves back.
    publish(1);
    for (const char* type : {"release", "debug"}) {
        SCOPED_TRACE(type);
        // Either answer will do here; what counts is that the bundles and the list stay at version
        // 2.
        EXPECT_TRUE(update(two, type).has_value());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(inUse(i), bundleBytes(i, 2)) << i;
        EXPECT_EQ(hotfixList(), two.ToJson());
    }
}

TEST_F(ResourceUpdateServerTest, OnlyPlainNamedRegularFilesOfTheFolderAreServed) {
    publish(2);
    fs::create_directories(hotfix() / "sub");
    // The link's target is itself served, as the next check shows, so a refusal of link.ab is due
    // to its being a link.
    fs::create_symlink(hotfix() / "b0.ab", hotfix() / "link.ab");
    const fs::path dataDir = serverFolder.path() / "server";
    EXPECT_EQ(ReadHotfixFile(dataDir, "b0.ab"), std::optional<std::string>(bundleBytes(0, 2)));
    // "sub" and "link.ab" exist in the folder and are refused for their kind; the others are
    // refused for their name or because nothing is there.
    for (const char* name : {"", ".", "..", "../server.db", "sub", "link.ab", "missing.ab", "a/b"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ReadHotfixFile(dataDir, name).has_value());
    }
}

}  // namespace resource_update_server_test
}  // namespace m3
