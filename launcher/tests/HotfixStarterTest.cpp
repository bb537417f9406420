#include "launcher/HotfixStarter.h"

#include "launcher/LauncherHelpers.h"

#include "core/tests/AppTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace m3::launcher {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(HotfixStarterTest, TheInstallCheckClearsCachedDownloadsOnlyAfterAnAppUpdate) {
    const std::string fresh = R"({"VersionCode":"100000","NeedForceUpdate":false})";
    const struct {
        const char* name;
        std::optional<std::string> record;  // none: no file
        bool cleared;
        std::string after;
    } cases[] = {
        {"first run", std::nullopt, true, fresh},
        {"an older app version", R"({"VersionCode":"99999","NeedForceUpdate":true})", true, fresh},
        {"the same version keeps a pending forced update",
         R"({"VersionCode":"100000","NeedForceUpdate":true})", false,
         R"({"VersionCode":"100000","NeedForceUpdate":true})"},
        {"a newer version", R"({"VersionCode":"100001","NeedForceUpdate":false})", false,
         R"({"VersionCode":"100001","NeedForceUpdate":false})"},
        {"an empty record counts as missing", "", true, fresh},
        {"a record that does not read counts as missing", "{\"VersionCode\":", true, fresh},
        {"a version code that is no number counts as missing", R"({"VersionCode":"x"})", true, fresh},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m3::test::AppTestKit kit;
        if (!PathTool::IsInitialized()) {
            ASSERT_TRUE(PathTool::Init(kit.data.path().string(), kit.shipped.path().string()).ok());
        }
        ASSERT_TRUE(GameConfig::LoadCurrent(R"({"VersionCode":"100000"})", "test").ok());
        const fs::path saved = PathTool::DownloadAssetBundlePath_Save();
        const fs::path downloads = PathTool::DownloadAssetBundlePath_Download();
        fs::create_directories(saved);
        fs::create_directories(downloads);
        std::ofstream(saved / "a.ab") << "a";
        std::ofstream(downloads / "b.ab") << "b";
        std::ofstream(PathTool::ABConfigPath_Persistent()) << R"({"ResVersion":3,"BundleInfoList":[]})";
        if (c.record) std::ofstream(PathTool::HotfixInfoFile()) << *c.record;

        auto& starter = kit.scene().createRoot("HotfixStarter").addComponent<HotfixStarter>();
        starter.LoadABConfig();
        ASSERT_TRUE(starter.HotfixABConfig().has_value());
        starter.DoAssetbundleDeleteCheck();
        EXPECT_EQ(fs::exists(saved), !c.cleared);
        EXPECT_EQ(fs::exists(downloads), !c.cleared);
        EXPECT_EQ(fs::exists(PathTool::ABConfigPath_Persistent()), !c.cleared);
        EXPECT_EQ(starter.HotfixABConfig().has_value(), !c.cleared);
        EXPECT_EQ(readFile(PathTool::HotfixInfoFile()), c.after);
        PathTool::Reset();
        GameConfig::ResetCurrent();
    }
}

}  // namespace
}  // namespace m3::launcher
