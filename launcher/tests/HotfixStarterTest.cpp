#include "launcher/HotfixStarter.h"

#include "launcher/HotfixStaterUI.h"
#include "launcher/LauncherHelpers.h"
#include "launcher/ListSignature.h"
#include "launcher/ResourceUpdateManager.h"
#include "launcher/tests/LauncherTestKit.h"
#include "launcher/tests/UpdateServerKit.h"

#include "core/files/FileHelper.h"
#include "core/tests/AppTestKit.h"
#include "core/tests/LogCapture.h"

#include "platform/app/CodeModule.h"
#include "platform/res/AssetSystem.h"
#include "platform/res/ZipWriter.h"
#include "platform/scene/Node.h"
#include "platform/tests/LoopbackHttpServer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace m3::launcher {
namespace hotfix_starter_test {

namespace fs = std::filesystem;

using test::readFile;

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

// A starter on a headless game with a scripted code-module runtime that holds the built-in
// "GameCode" module, whose SceneHandler.FirstSceneBundle records what it is given.
class StarterFixture {
public:
    explicit StarterFixture(const std::string& config) {
        EXPECT_TRUE(PathTool::Init(kit.data.path().string(), kit.shipped.path().string()).ok());
        EXPECT_TRUE(GameConfig::LoadCurrent(config, "test").ok());
        EXPECT_TRUE(Util::SetEncryKey("0123456789abcdefghijklmnopqrstuv").ok());
        builtin.addType("SceneHandler").addStaticField("FirstSceneBundle", [this](const std::any& value) {
            if (const auto* bundle = std::any_cast<plat::BundlePtr>(&value)) firstSceneBundle = *bundle;
            ++fieldSets;
        });
        HotfixStarter::hotfixDll = nullptr;
        starter = &kit.scene().createRoot("HotfixStarter").addComponent<HotfixStarter>();
        starter->Configure({&assets, std::nullopt, {}, &modules});
    }
    ~StarterFixture() { HotfixStarter::hotfixDll = nullptr; }

    // Writes bytes to path and gives its lower-case MD5.
    static std::string put(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return m3::FileHelper::GetMD5HashFromFilePath(path.string()).value();
    }
    // A scene bundle holding the start scene with one root of the given name.
    static fs::path putStartScene(const fs::path& path, const std::string& rootName) {
        plat::BundleDescription d{"startscene.ab", {"startScene"}, {}, {}};
        d.assets.push_back({"scenes/startScene.scene.json", "startScene", plat::AssetKind::SceneAsset});
        plat::ZipWriter zip;
        zip.add("scenes/startScene.scene.json",
                R"({"format": 1, "roots": [{"name": ")" + rootName + R"("}]})");
        zip.add("bundle.json", plat::bundleJsonText(d));
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(zip.write(path).ok());
        return path;
    }
    std::string firstRootOfActiveScene() {
        plat::Scene& scene = kit.platform().scenes().activeScene();
        return scene.rootCount() > 0 ? scene.root(0).name() : std::string();
    }

    // The built-in list as the shipped "ABconfig", read by LoadABConfig.
    void shipList(const ABConfig& list) {
        const fs::path store = kit.shipped.path() / "Resources";
        fs::create_directories(store);
        std::ofstream(store / "ABconfig.json") << list.ToJson();
        std::ofstream(store / "builtin.index.json")
            << R"({"format": 1, "assets": [{"path": "ABconfig", "file": "ABconfig.json", "kind": "TextAsset"}]})";
        EXPECT_TRUE(assets.builtin().reloadIndex().ok());
        starter->LoadABConfig();
    }

    m3::test::AppTestKit kit;
    m3::test::LogCapture log;  // after the kit, which resets the logger
    plat::AssetSystem assets{kit.platform(),
                             plat::AssetSystemOptions{kit.shipped.path() / "Resources", {}, 1}};
    plat::FakeCodeModuleRuntime modules;
    plat::CodeModule& builtin = modules.addBuiltin("GameCode");
    plat::CodeModule downloaded{"GameCode"};
    plat::BundlePtr firstSceneBundle;
    int fieldSets = 0;
    HotfixStarter* starter = nullptr;
};

std::string scrambled(std::string bytes) {
    std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
    EXPECT_TRUE(Util::Encry(raw, 0).ok());
    return {raw.begin(), raw.end()};
}

TEST(HotfixStarterTest, TheDownloadedModuleIsHandedOnOnlyOnDebugWhenItsFileMatchesTheListInForce) {
    enum class Module { Builtin, Downloaded };
    const struct {
        const char* name;
        int serverType;
        bool moduleOnDisk, moduleListed, moduleDigestRight, savedListHolds, runtimeLoads;
        Module inUse;
        std::size_t modulesHanded;
        bool savedListEmpty = false;
    } cases[] = {
        {"release never reads code files", 3, true, true, true, false, true, Module::Builtin, 0},
        {"local never reads code files", 1, true, true, true, false, true, Module::Builtin, 0},
        {"debug with a verified module", 0, true, true, true, false, true, Module::Downloaded, 1},
        {"debug, the saved list is the one in force", 0, true, true, true, true, true, Module::Downloaded, 1},
        {"debug, a digest that does not match", 0, true, true, false, false, true, Module::Builtin, 0},
        {"debug, a module the list does not name", 0, true, false, true, false, true, Module::Builtin, 0},
        {"debug, no module file", 0, false, true, true, false, true, Module::Builtin, 0},
        {"debug, the runtime refuses the module", 0, true, true, true, false, false, Module::Builtin, 1},
        {"debug, an empty saved list counts as none", 0, true, true, true, false, true, Module::Downloaded, 1,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StarterFixture f(R"({"VersionCode":"100000","ServerType":)" + std::to_string(c.serverType) + "}");
        if (c.runtimeLoads) f.modules.moduleResult = &f.downloaded;
        const fs::path folder = PathTool::DownloadAssetBundlePath_Save();
        const std::string plain = "module code";
        const fs::path modulePath = folder / "GameCode.dll.bytes";
        std::string md5 = f.put(modulePath, scrambled(plain));
        if (!c.moduleOnDisk) fs::remove(modulePath);
        if (!c.moduleDigestRight) md5 = std::string(32, '0');
        ABConfig list;
        list.ResVersion = 1;
        if (c.moduleListed) list.BundleInfoList.push_back({"GameCode.dll.bytes", md5, plain.size()});
        // The built-in list must not be the one checked once a saved list exists.
        ABConfig builtinList;
        builtinList.BundleInfoList.push_back({"GameCode.dll.bytes", std::string(32, '1'), plain.size()});
        if (c.savedListHolds) {
            std::ofstream(PathTool::ABConfigPath_Persistent()) << list.ToJson();
        }
        if (c.savedListEmpty) std::ofstream(PathTool::ABConfigPath_Persistent()).flush();
        f.shipList(c.savedListHolds ? builtinList : list);

        f.starter->InitHotfixDll();
        EXPECT_EQ(HotfixStarter::hotfixDll, c.inUse == Module::Builtin ? &f.builtin : &f.downloaded);
        ASSERT_EQ(f.modules.modulesLoaded.size(), c.modulesHanded);
        if (c.modulesHanded > 0) {
            // Handed on unscrambled.
            EXPECT_EQ(std::string(f.modules.modulesLoaded[0].begin(), f.modules.modulesLoaded[0].end()),
                      plain);
        }
    }
}

TEST(HotfixStarterTest, OnDebugOnlyListedMetadataWithTheRightDigestReachesTheRuntime) {
    StarterFixture f(R"({"VersionCode":"100000","ServerType":0})");
    f.modules.metadataResult = plat::MetadataResult::BadImage;
    const fs::path folder = PathTool::DownloadAssetBundlePath_Save();
    ABConfig list;
    auto add = [&](const std::string& name, const std::string& bytes, bool rightDigest) {
        const std::string md5 = f.put(folder / name, bytes);
        list.BundleInfoList.push_back({name, rightDigest ? md5 : std::string(32, 'a'), bytes.size()});
    };
    add("a.bytes", "meta a", true);
    add("b.bytes", "meta b", false);
    add("c_NoEncry.bytes", "meta c", true);
    add("e.ab", "bundle", true);
    f.put(folder / "d.bytes", "unlisted");
    f.shipList(list);

    f.starter->InitHotfixDll();
    ASSERT_EQ(f.modules.metadataLoaded.size(), 1u);
    EXPECT_EQ(std::string(f.modules.metadataLoaded[0].begin(), f.modules.metadataLoaded[0].end()), "meta a");
    // A rejected metadata file is logged and the module step still runs.
    EXPECT_TRUE(f.log.contains("Error to load meta BadImage"));
    EXPECT_TRUE(f.log.contains("load hotfixdll!"));
    EXPECT_EQ(HotfixStarter::hotfixDll, &f.builtin);
}

TEST(HotfixStarterTest, TheStartSceneOpensFromTheRightBundleWhateverTheUpdateGave) {
    const struct {
        const char* name;
        int channel;
        bool downloadedBundle, builtinHashedBundle;
        std::string firstRoot;  // empty: the scene does not change
        bool brokenDownload = false;
    } cases[] = {
        {"the shipped bundle", 0, false, false, "Shipped"},
        {"a downloaded bundle wins", 0, true, false, "Downloaded"},
        {"a downloaded bundle that does not open: the shipped one, the downloads set aside", 0, true, false,
         "Shipped", true},
        {"the mini-game reads the shipped bundle under its hashed name", 4, true, true, "ShippedHashed"},
        {"the mini-game without it stays on the loading screen", 4, true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StarterFixture f(R"({"VersionCode":"100000","ServerType":3,"ChannelType":)" +
                         std::to_string(c.channel) + "}");
        const fs::path shipped = PathTool::AssetBundlePath();
        f.putStartScene(shipped / "startscene.ab", "Shipped");
        const fs::path saved = PathTool::DownloadAssetBundlePath_Save();
        if (c.downloadedBundle) f.putStartScene(saved / "startscene.ab", "Downloaded");
        if (c.brokenDownload) {
            StarterFixture::put(saved / "startscene.ab", "");
            StarterFixture::put(PathTool::ABConfigPath_Persistent(), ABConfig{}.ToJson());
        }
        const std::string md5 = "0123456789abcdef0123456789abcdef";
        if (c.builtinHashedBundle) f.putStartScene(shipped / ("startscene_" + md5 + ".ab"), "ShippedHashed");
        ABConfig list;
        list.BundleInfoList.push_back({"startscene.ab", md5, 1});
        f.shipList(list);
        // The same app version: the install check keeps the downloads.
        std::ofstream(PathTool::HotfixInfoFile()) << R"({"VersionCode":"100000","NeedForceUpdate":false})";
        f.kit.platform().scenes().activeScene().createRoot("Loading").addComponent<HotfixStaterUI>();
        f.kit.platform().scenes().activeScene().createRoot("FirstSceneObject");

        // No network: the update fails, and the sequence still goes on to the start scene.
        for (int i = 0; i < 600 && f.firstRootOfActiveScene() != c.firstRoot; ++i) f.kit.runner.advance(1);
        f.kit.runner.advance(3);
        if (c.firstRoot.empty()) {
            EXPECT_EQ(f.firstRootOfActiveScene(), "FirstSceneObject");
            EXPECT_EQ(f.fieldSets, 0);
            EXPECT_TRUE(f.log.contains("HotfixStarter--ChangeScene_MINIGAME error"));
            continue;
        }
        EXPECT_EQ(f.kit.platform().scenes().activeScene().name(), "startScene");
        EXPECT_EQ(f.firstRootOfActiveScene(), c.firstRoot);
        EXPECT_EQ(f.fieldSets, 1);
        ASSERT_NE(f.firstSceneBundle, nullptr);
        EXPECT_TRUE(f.firstSceneBundle->isSceneBundle());
        EXPECT_EQ(HotfixStarter::hotfixDll, &f.builtin);
        // The launcher and its loading screen live on in the start scene, on its camera.
        ASSERT_NE(HotfixStaterUI::inst, nullptr);
        EXPECT_NE(HotfixStarter::inst, nullptr);
        EXPECT_TRUE(f.log.contains("SetCamera!"));
        if (c.brokenDownload) {
            // Nothing downloaded is in force for the next start, and nothing is lost.
            const fs::path aside =
                fs::path(PathTool::GamePersistentDataPath()) / HotfixStarter::kSetAsideFolder;
            EXPECT_FALSE(fs::exists(saved));
            EXPECT_FALSE(fs::exists(PathTool::ABConfigPath_Persistent()));
            EXPECT_TRUE(fs::exists(aside / "startscene.ab"));
            EXPECT_TRUE(fs::exists(aside / "ABconfig.json"));
            EXPECT_TRUE(f.log.contains("the downloaded bundles are set aside"));
        }
    }
}

class HotfixStarterUpdateTest : public test::KeyedSuite {};

template <class T>
plat::Ref<T> refAt(plat::Node& root, const char* path) {
    plat::Node* node = root.find(path);
    EXPECT_NE(node, nullptr) << path;
    T* component = node != nullptr ? node->getComponent<T>() : nullptr;
    return component != nullptr ? plat::Ref<T>(*component) : plat::Ref<T>();
}

// What the loading screen showed in one frame.
struct Shown {
    bool bar;
    float value, fill;
    std::string words;
};

TEST_F(HotfixStarterUpdateTest, TheLoadingScreenFollowsARealDownloadToItsEnd) {
    plat::test::PlainHttpAllowed plainAllowed;
    test::UpdateServerKit server;
    const nlohmann::json config = {{"VersionName", "1.0.0"},       {"VersionCode", "100000"},
                                   {"PackageName", "com.m3.test"}, {"RouterUrl", server.url("/router")},
                                   {"EnableNetwork", true},        {"ServerType", 3}};
    StarterFixture f(config.dump());
    f.starter->Configure({&f.assets, keys_->publicKeyXml, {}, &f.modules});

    // Seven changed bundles of different sizes; the last one holds until the bar is seen mid-way.
    ABConfig local, served;
    local.ResVersion = 1;
    served.ResVersion = 2;
    for (int i = 0; i < 7; ++i) {
        const std::string name = "b" + std::to_string(i) + ".ab";
        const std::string oldBytes = "old " + std::to_string(i);
        const std::string newBytes(1000 * (i + 1), static_cast<char>('a' + i));
        local.BundleInfoList.push_back({name, test::md5Of(oldBytes), oldBytes.size()});
        served.BundleInfoList.push_back({name, test::md5Of(newBytes), newBytes.size()});
        server.setFile(name, newBytes);
    }
    const std::string listText = served.ToJson();
    server.setFile("ABconfig.json", listText);
    auto signature = ListSignature::Sign(
        keys_->privateKeyXml,
        std::span(reinterpret_cast<const std::uint8_t*>(listText.data()), listText.size()));
    ASSERT_TRUE(signature.ok());
    server.setFile("ABconfig.json.sig", std::string(signature.value().begin(), signature.value().end()));
    server.setCheck("2");
    server.stall("b6.ab");
    f.shipList(local);

    // The screen from its template, bound as the first scene binds it.
    auto loaded = f.kit.platform().ui().templates().load(
        fs::path(M3_SOURCE_DIR) / "assets/ui/launcher/HotfixStaterUI.tmpl.json", nullptr);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    plat::Node& root = *loaded.value();
    root.find("Txt_ProcessInfo_china")->addComponent<WordsPonitAnimation>();
    root.find("Txt_ProcessInfo_gp")->addComponent<WordsPonitAnimation>();
    auto& ui = root.addComponent<HotfixStaterUI>();
    ui.Bind({refAt<WordsPonitAnimation>(root, "Txt_ProcessInfo_china"),
             refAt<WordsPonitAnimation>(root, "Txt_ProcessInfo_gp"),
             refAt<plat::Slider>(root, "Sld_Load"),
             refAt<plat::Text>(root, "Txt_Version"),
             plat::Ref<plat::Node>(*root.find("Img_Bg_china")),
             plat::Ref<plat::Node>(*root.find("Img_Bg_gp")),
             {}});
    const plat::Slider& bar = *root.find("Sld_Load")->getComponent<plat::Slider>();
    const plat::Image& fill = *root.find("Sld_Load/Fill")->getComponent<plat::Image>();
    const plat::Text& words = *root.find("Txt_ProcessInfo_gp")->getComponent<plat::Text>();

    std::vector<Shown> frames;
    int heldFrames = 0;  // shown part way while the last bundle holds: a second and a half
    for (int frame = 0; frame < 20000 && !f.log.contains("HotfixStarter--StartGame!"); ++frame) {
        f.kit.runner.advance(1, 1.0 / 60.0);
        // Real time for the loopback answers while the 3-s check limit runs on the virtual clock.
        const bool downloading = !frames.empty() && frames.back().bar;
        std::this_thread::sleep_for(std::chrono::microseconds(downloading ? 500 : 3000));
        frames.push_back({bar.node().activeSelf(), bar.value(), fill.fillAmount(), words.text()});
        if (frames.back().bar && frames.back().value > 0.5F && ++heldFrames == 90) server.releaseStalls();
    }
    ASSERT_TRUE(f.log.contains("HotfixStarter--StartGame!"));
    EXPECT_EQ(readFile(fs::path(PathTool::DownloadAssetBundlePath_Save()) / "b6.ab"), std::string(7000, 'g'));

    // The bar: hidden at the check, then shown, never below 5 % nor going back, the fill with it,
    // seen part way while the last bundle held, and full in the frame the start notice hid it.
    ASSERT_FALSE(frames.empty());
    EXPECT_FALSE(frames.front().bar);
    EXPECT_EQ(frames.front().words.rfind("Loading", 0), 0u);
    float last = 0.0F;
    bool partWay = false;
    for (const Shown& shown : frames) {
        EXPECT_FLOAT_EQ(shown.fill, shown.value);
        EXPECT_GE(shown.value, last);
        last = shown.value;
        if (!shown.bar) continue;
        EXPECT_GE(shown.value, 0.05F);
        partWay = partWay || (shown.value > 0.05F && shown.value < 1.0F);
    }
    EXPECT_TRUE(partWay);
    EXPECT_FLOAT_EQ(frames.back().value, 1.0F);
    EXPECT_FALSE(frames.back().bar);
    // The words: the dots moved while it ran, and the start notice restarted them at one.
    EXPECT_TRUE(
        std::any_of(frames.begin(), frames.end(), [](const Shown& s) { return s.words == "Loading..."; }));
    EXPECT_EQ(words.text(), "Loading.");
}

}  // namespace hotfix_starter_test
}  // namespace m3::launcher
