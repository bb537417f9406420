// The game program run in-process, headless, on the build's packed data and config tables.

#include "app/GameApp.h"

#include "app/tests/SilentServer.h"

#include "launcher/HotfixStaterUI.h"
#include "sdk/hub/RecordManager.h"
#include "shell/SceneLoader.h"

#include "data/UserDataManager.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_Tips.h"

#include "core/app/GameManager.h"
#include "core/config/ChannelSettings.h"

#include "platform/Platform.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/storage/FileReader.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace m3::app {
namespace game_app_test {

namespace fs = std::filesystem;

// ---- The command line ----

struct ArgsCase {
    std::vector<std::string> args;
    ParsedArgs::Outcome outcome;
    std::string error;  // a part of the message for Bad
};

TEST(GameArgsTest, EachOptionReadsOrIsRefusedWithItsName) {
    const ArgsCase cases[] = {
        {{}, ParsedArgs::Outcome::Run, ""},
        {{"--help"}, ParsedArgs::Outcome::Help, ""},
        {{"--headless", "--frames", "5", "-h"}, ParsedArgs::Outcome::Help, ""},
        {{"--frames", "0"}, ParsedArgs::Outcome::Bad, "--frames"},
        {{"--frames", "-3"}, ParsedArgs::Outcome::Bad, "--frames"},
        {{"--frames", "12x"}, ParsedArgs::Outcome::Bad, "--frames"},
        {{"--frames", "99999999999999999999999"}, ParsedArgs::Outcome::Bad, "--frames"},
        {{"--seed", "+1"}, ParsedArgs::Outcome::Bad, "--seed"},
        {{"--seed"}, ParsedArgs::Outcome::Bad, "--seed needs a value"},
        {{"--data", ""}, ParsedArgs::Outcome::Bad, "--data needs a value"},
        {{"--headless", "--headless"}, ParsedArgs::Outcome::Bad, "twice"},
        {{"--router", "ftp://127.0.0.1/r"}, ParsedArgs::Outcome::Bad, "--router"},
        {{"--window"}, ParsedArgs::Outcome::Bad, "\"--window\""},
        {{"play"}, ParsedArgs::Outcome::Bad, "\"play\""},
    };
    GameOptions defaults;
    defaults.data = "default-data";
    for (const ArgsCase& c : cases) {
        const ParsedArgs parsed = parseGameArgs(c.args, defaults);
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        EXPECT_EQ(parsed.outcome, c.outcome) << line;
        if (c.outcome == ParsedArgs::Outcome::Bad) {
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << line << parsed.error;
        }
    }
}

TEST(GameArgsTest, EveryOptionLandsInItsField) {
    GameOptions defaults;
    defaults.data = "default-data";
    defaults.shipped = "default-shipped";
    const ParsedArgs parsed =
        parseGameArgs({"--headless", "--data", "d", "--router", "https://127.0.0.1:9/GetRouter", "--ca-file",
                       "ca.pem", "--seed", "18446744073709551615", "--fixed-step", "--frames", "30",
                       "--screenshot", "out.png", "--sdk-keys", "keys.json"},
                      defaults);
    ASSERT_EQ(parsed.outcome, ParsedArgs::Outcome::Run) << parsed.error;
    const GameOptions& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.fixedStep);
    EXPECT_EQ(o.data, "d");
    EXPECT_EQ(o.shipped, "default-shipped");
    EXPECT_EQ(o.router, "https://127.0.0.1:9/GetRouter");
    EXPECT_EQ(o.caFile, "ca.pem");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.sdkKeys, "keys.json");
}

// ---- Headless runs ----

// A folder of its own under the system's temporary folder, removed at the end.
struct Folder {
    Folder() {
        std::random_device random;
        path = fs::temp_directory_path() / ("m3app-" + std::to_string(random()) + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

class GameAppRunTest : public ::testing::Test {
protected:
    GameOptions options(const fs::path& shipped = M3_PACKED_DIR) const {
        GameOptions o;
        o.headless = true;
        o.fixedStep = true;
        o.data = data.path;
        o.shipped = shipped;
        o.tables = M3_TABLE_DIR;
        o.seed = 7;
        return o;
    }
    // The packed data copied, for a run that damages it.
    fs::path copyOfShipped() const {
        const fs::path copy = scratch.path / "shipped";
        fs::copy(M3_PACKED_DIR, copy, fs::copy_options::recursive);
        return copy;
    }
    // Runs until the scene is reached (plus `after` frames) or `limit` frames, capturing the log;
    // the exit code.
    int runUntilScene(GameOptions o, const std::string& scene, int after, int limit) {
        o.frames = limit;
        GameApp app(o);
        int reachedAt = -1;
        const int code = app.run([&](plat::Platform& platform, std::int64_t frame) {
            if (frame == 0) platform.log().setCapture(true);
            if (reachedAt < 0 && platform.scenes().activeScene().name() == scene)
                reachedAt = static_cast<int>(frame);
            if (reachedAt >= 0 && frame == reachedAt + after) platform.app().quit();
            lastScene = platform.scenes().activeScene().name();
            tipsShown = ui::Permanent_Tips::instance() != nullptr && ui::Permanent_Tips::instance()->IsShow();
            ui::WindowHandler* windows = ui::WindowHandler::Current();
            privacyShown =
                privacyShown || (windows != nullptr && windows->GetWindow("Page_Privacy") != nullptr);
            if (frame > 0) lines = platform.log().lines();
        });
        frames = app.framesRun();
        return code;
    }
    // The settings of a player who accepted the privacy terms on an earlier start.
    void acceptTerms() const {
        std::ofstream(data.path / "prefs.json")
            << R"({"format": 1, "ints": {"AcceptPrivacyInfo": 1}, "floats": {}, "strings": {}})";
    }
    bool logged(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const plat::LogLine& line) {
            return line.text.find(part) != std::string::npos;
        });
    }
    static bool isPng(const fs::path& file) {
        auto bytes = plat::FileReader::read(file);
        return bytes && bytes.value().size() > 1000 && bytes.value().compare(1, 3, "PNG") == 0;
    }

    Folder data;
    Folder scratch;
    std::string lastScene;
    bool tipsShown = false;
    bool privacyShown = false;
    std::int64_t frames = 0;
    std::vector<plat::LogLine> lines;
};

TEST_F(GameAppRunTest, AFreshFolderAsksForThePrivacyTermsBeforeAnyScene) {
    GameOptions o = options();
    o.screenshot = scratch.path / "privacy.png";
    EXPECT_EQ(runUntilScene(o, "battleScene", 0, 400), kExitDone);
    EXPECT_EQ(frames, 400);
    EXPECT_EQ(lastScene, "startScene");
    EXPECT_TRUE(privacyShown);
    EXPECT_TRUE(isPng(o.screenshot));
}

// A run that writes a picture lays its texts out with the fonts the picture is drawn with: every
// text drawn in the last frame (the privacy terms) advances glyph by glyph as its font does.
TEST_F(GameAppRunTest, APictureRunLaysItsTextsOutWithTheFontsItDrawsThemWith) {
    plat::SdlFonts fonts;
    if (!fonts.ok()) GTEST_SKIP() << "the build's fonts are missing";
    GameOptions o = options();
    o.screenshot = scratch.path / "privacy.png";
    o.frames = 400;
    int texts = 0;
    std::string mismatch;
    GameApp app(o);
    ASSERT_EQ(app.run([&](plat::Platform& platform, std::int64_t frame) {
        if (frame != 400) return;
        for (const plat::DrawEntry& e : *platform.ui().drawList()) {
            const auto* text = dynamic_cast<const plat::TextGraphic*>(e.graphic);
            if (text == nullptr || text->text().empty()) continue;
            ++texts;
            if (mismatch.empty()) mismatch = plat::test::layoutMatchesFonts(*text, fonts);
        }
    }),
              kExitDone);
    EXPECT_GT(texts, 0);
    EXPECT_EQ(mismatch, "");
}

TEST_F(GameAppRunTest, ANewPlayerWhoAcceptedTheTermsGoesStraightIntoLevelOne) {
    acceptTerms();
    GameOptions o = options();
    o.screenshot = scratch.path / "board.png";
    ASSERT_EQ(runUntilScene(o, "battleScene", 120, 3000), kExitDone);
    EXPECT_EQ(lastScene, "battleScene");
    EXPECT_FALSE(privacyShown);
    // Two seconds into the battle no step of the change has failed (the engine and fish
    // configurations were found).
    EXPECT_FALSE(tipsShown);
    EXPECT_TRUE(isPng(o.screenshot));
    // The channel settings come from the shipped store: no read falls back.
    EXPECT_FALSE(logged("ChannelSettings error"));
    // The archive and the settings were written on the way out, each a whole file.
    const auto settings = plat::FileReader::read(data.path / "prefs.json");
    ASSERT_TRUE(settings) << settings.error();
    EXPECT_TRUE(nlohmann::json::parse(settings.value(), nullptr, false).is_object());
    const ArchiveRead archive = UserDataManager::ReadArchive((data.path / "UserData").string());
    EXPECT_EQ(archive.kind, ArchiveRead::Kind::Text) << archive.error;
    EXPECT_TRUE(nlohmann::json::parse(archive.text, nullptr, false).is_object());
}

// The account wipe removes the data folder's files one by one; a wipe killed after any of them
// leaves a folder the next start copes with (the privacy terms again once the settings are gone).
TEST_F(GameAppRunTest, AWipeKilledAfterAnyFileLeavesAGameThatStarts) {
    acceptTerms();
    ASSERT_EQ(runUntilScene(options(), "battleScene", 30, 3000), kExitDone);
    const fs::path saved = scratch.path / "saved";
    fs::copy(data.path, saved, fs::copy_options::recursive);
    std::vector<fs::path> order;  // the wipe's own order: every file or link as the folder lists it
    for (const auto& entry : fs::recursive_directory_iterator(data.path))
        if (!entry.is_directory() || entry.is_symlink())
            order.push_back(fs::relative(entry.path(), data.path));
    ASSERT_GE(order.size(), 2u);
    for (std::size_t cut = 1; cut < order.size(); ++cut) {
        SCOPED_TRACE(cut);
        fs::remove_all(data.path);
        fs::copy(saved, data.path, fs::copy_options::recursive);
        for (std::size_t i = 0; i < cut; ++i) fs::remove(data.path / order[i]);
        privacyShown = false;
        EXPECT_EQ(runUntilScene(options(), "battleScene", 0, 3000), kExitDone);
        EXPECT_TRUE(lastScene == "battleScene" || privacyShown) << lastScene << " " << order[cut - 1];
        EXPECT_FALSE(tipsShown);
    }
}

TEST_F(GameAppRunTest, TheLoadingScreenShowsFromTheFirstFrameUntilTheGameTakesItDown) {
    acceptTerms();
    GameOptions o = options();
    o.frames = 3000;
    bool shownAtFirst = false;
    std::size_t drawnAtFirst = 0;
    bool goneInBattle = false;
    GameApp app(o);
    ASSERT_EQ(app.run([&](plat::Platform& platform, std::int64_t frame) {
        if (frame == 1) {
            shownAtFirst = launcher::HotfixStaterUI::inst != nullptr;
            drawnAtFirst = platform.ui().drawList() != nullptr ? platform.ui().drawList()->size() : 0;
        }
        if (platform.scenes().activeScene().name() == "battleScene") {
            goneInBattle = launcher::HotfixStaterUI::inst == nullptr;
            platform.app().quit();
        }
    }),
              kExitDone);
    EXPECT_TRUE(shownAtFirst);
    EXPECT_GT(drawnAtFirst, 0u);
    EXPECT_TRUE(goneInBattle);
}

// The battle's pools are all made in the game as in the battle tool: its particle templates
// (ParticleEntity) load like its skeletons and views.
TEST_F(GameAppRunTest, TheFirstBattleMakesEveryPoolItsCatalogueNames) {
    acceptTerms();
    ASSERT_EQ(runUntilScene(options(), "battleScene", 600, 3600), kExitDone);
    ASSERT_TRUE(logged("LoadBattlePool start"));
    EXPECT_FALSE(logged("CreateObjectPools error"));
    EXPECT_FALSE(logged("播放粒子特效失败"));
}

TEST_F(GameAppRunTest, ATruncatedLevelBundleShowsTheNoticeInsteadOfTheBoard) {
    const fs::path shipped = copyOfShipped();
    const fs::path bundle = shipped / "AssetBundles" / "levels.ab";
    ASSERT_TRUE(fs::exists(bundle));
    fs::resize_file(bundle, fs::file_size(bundle) / 2);
    acceptTerms();
    GameOptions o = options(shipped);
    o.screenshot = scratch.path / "notice.png";
    // A step of the change that never completes ends, at the latest, at the flow's 30 s limit.
    EXPECT_EQ(runUntilScene(o, "no such scene", 0, 2400), kExitDone);
    EXPECT_TRUE(tipsShown) << lastScene;
    EXPECT_TRUE(isPng(o.screenshot));
}

TEST_F(GameAppRunTest, WithTheTemplateBundleMissingTheRunEndsWithALogLine) {
    const fs::path shipped = copyOfShipped();
    fs::remove(shipped / "AssetBundles" / "ui_templates.ab");
    acceptTerms();
    GameOptions o = options(shipped);
    EXPECT_EQ(runUntilScene(o, "no such scene", 0, 900), kExitDone);
    EXPECT_TRUE(logged("ui_templates.ab")) << lines.size();
}

TEST_F(GameAppRunTest, ARouterThatNeverAnswersLeavesTheGameOfflineAndQuitsAtOnce) {
    SilentServer server;
    ASSERT_GT(server.port(), 0);
    acceptTerms();
    GameOptions o = options();
    o.router = "https://127.0.0.1:" + std::to_string(server.port()) + "/GetRouter";
    o.screenshot = scratch.path / "offline.png";
    // Quit on the frame the battle scene is reached: the request to the router is still pending.
    ASSERT_EQ(runUntilScene(o, "battleScene", 0, 3000), kExitDone);
    EXPECT_EQ(lastScene, "battleScene");
    EXPECT_LT(frames, 3000);
    EXPECT_TRUE(isPng(o.screenshot));
}

TEST_F(GameAppRunTest, WithoutADisplayAndWithoutHeadlessTheRunIsRefused) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedWayland = wayland ? wayland : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    GameOptions o = options();
    o.headless = false;
    GameApp app(o);
    EXPECT_EQ(app.run(), kExitBadUse);
    EXPECT_EQ(app.framesRun(), 0);
    if (display) ::setenv("DISPLAY", saved.c_str(), 1);
    if (wayland) ::setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST_F(GameAppRunTest, AMalformedVendorKeysFileIsRefusedBeforeAnyFrame) {
    GameOptions o = options();
    o.sdkKeys = scratch.path / "keys.json";
    std::ofstream(o.sdkKeys) << R"({"Channels": {"VRDA": {"Adjust": {"AppTokn": "typo-value-1"}}}})";
    GameApp app(o);
    EXPECT_EQ(app.run(), kExitFailed);
    EXPECT_EQ(app.framesRun(), 0);
    o.sdkKeys = scratch.path;  // a folder
    GameApp folder(o);
    EXPECT_EQ(folder.run(), kExitFailed);
}

// The sample keys fill the channel record, reach the trackers once the terms are accepted, and
// never a log line.
TEST_F(GameAppRunTest, TheVendorKeysFillTheChannelAndStayOutOfTheLog) {
    acceptTerms();
    GameOptions o = options();
    o.sdkKeys = fs::path(M3_SOURCE_DIR) / "assets/config/sdk-keys.sample.json";
    std::string appToken;
    bool recorderSeen = false;
    o.frames = 240;
    GameApp app(o);
    const int code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        if (frame == 0) platform.log().setCapture(true);
        if (const ChannelSettings* settings = ChannelSettings::Instance();
            settings && settings->GetCurrentChannel())
            appToken = settings->GetCurrentChannel()->Adjust.AppToken;
        recorderSeen = recorderSeen || RecordManager::Instance() != nullptr;
        if (frame > 0) lines = platform.log().lines();
    });
    EXPECT_EQ(code, kExitDone);
    EXPECT_EQ(appToken, "dummy-allsdk-adjust-apptoken");
    EXPECT_TRUE(recorderSeen);
    EXPECT_TRUE(logged("ADJustSDK-init-complete"));
    EXPECT_FALSE(logged("dummy-"));
}

TEST_F(GameAppRunTest, ShippedDataThatIsNotThereIsRefusedBeforeAnyFrame) {
    GameApp app(options(scratch.path / "nothing"));
    EXPECT_EQ(app.run(), kExitFailed);
    EXPECT_EQ(app.framesRun(), 0);
}

}  // namespace game_app_test
}  // namespace m3::app
