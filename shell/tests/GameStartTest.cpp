// The game's own start: what the initializer does on creation, the preload lists, the launch
// background, the wiring of the server client, clocks and scene flow, and the first scene chosen,
// each driven by the real pipeline on a headless frame pump.

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "shell/LaunchBgUI.h"
#include "shell/ShellTeamChatServices.h"
#include "shell/ShellTeamSocket.h"
#include "shell/ShellWiring.h"
#include "shell/tests/StartUpFixture.h"
#include "team/state/TeamManager.h"

#include "data/ServerTimeManager.h"
#include "data/UserData.h"
#include "device/CustomTimer.h"
#include "device/NotificationManager.h"
#include "net/api/MyHttpClient.h"
#include "net/api/ProtoHeaderSource.h"
#include "net/api/tests/ServerClientTestKit.h"
#include "ui/framework/SceneHandler.h"

#include "core/config/ChannelSettings.h"
#include "core/files/PathTool.h"
#include "core/storage/MemoryHelper.h"

#include "platform/anim/AnimationState.h"
#include "platform/res/Asset.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace m3 {
namespace game_start_test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Shared by the page types below, which have no access to the fixture. Being static it outlives a
// single test, so the fixture clears it both when it is built and when it is torn down.
std::vector<std::string>& opened() {
    static std::vector<std::string> lines;
    return lines;
}

// A page of a later issue: notes that it opened.
template <int N>
class FlowPage : public MyUIBase {
public:
    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    // The node's name comes from the page template, so the recorded line is the page name, such as
    // "Page_Battle". The template number plays no part in it and only makes a distinct type for
    // each registration.
    void InitData(const ui::WindowArgs&) override { opened().push_back(node().name()); }
    void OnRelease() override {}
};

// Stands in for the channel settings asset. The requested name is ignored, and the answer is a
// small JSON object holding the channel as its enum number.
class TextChannelSettings : public ChannelSettingsLoader {
public:
    explicit TextChannelSettings(EChannelType channel) : channel_(channel) {}
    std::optional<std::string> LoadText(std::string_view) override {
        return R"({"CurrentChannelType": )" + std::to_string(static_cast<int>(channel_)) + "}";
    }

private:
    EChannelType channel_;
};

// Reads from the source tree, so the tests that use it run against the real assets and not against
// copies kept here.
std::string source(const std::string& relative) {
    return test::readAll(std::filesystem::path(M3_SOURCE_DIR) / relative);
}

// The smallest page that can be opened: a root stretched over its parent from anchor 0,0 to 1,1,
// with a canvas and a raycaster. The root carries the page name, which the opened list relies on.
std::string flowPageTemplate(const std::string& name) {
    return R"({"format": 1, "root": {"name": ")" + name +
           R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
             "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}]}})";
}

// What a test may vary before the game exists. The channel appears twice because the game
// configuration and the channel settings asset are separate sources, and a test can set them
// apart.
struct GameSetup {
    const char* serverType = "release";
    EChannelType configChannel = EChannelType::AllSDK;    // the game configuration's
    EChannelType settingsChannel = EChannelType::AllSDK;  // the channel settings asset's
    std::string routerUrl;
    bool network = false;
    // Kept as text because the table stores it as text. The value "(none)" leaves the row out of
    // the table altogether.
    std::string threshold = "3";
    bool privacyAccepted = true;
};

class GameStartTest : public test::StartUpFixture {
protected:
    // Static because it runs while the base class is still waiting for its constructor argument,
    // when no member of this fixture exists yet.
    static StartUpOptions optionsOf(const GameSetup& setup) {
        StartUpOptions options;
        options.serverType = setup.serverType;
        // The setup is captured by value: the function is kept in the options and called later,
        // when the caller's object may be gone.
        options.config = [setup](nlohmann::json& config) {
            config["ChannelType"] = static_cast<int>(setup.configChannel);
            config["RouterUrl"] = setup.routerUrl;
            config["EnableNetwork"] = setup.network;
        };
        for (const char* name :
             {"Page_Battle", "Page_Login", "Page_City", "Page_Privacy", "Page_UpdateVersion"})
            options.files.push_back({std::string("ui/") + name + ".tmpl.json", flowPageTemplate(name)});
        options.files.push_back(
            {"ui/LaunchBgUI.tmpl.json", source("assets/ui/templates/LaunchBgUI.tmpl.json")});
        for (const char* name : {"LaunchBg_Bg", "LaunchBg_Logo"})
            options.files.push_back({std::string("anim/") + name + ".skel.json",
                                     source(std::string("assets/anim/") + name + ".skel.json")});
        options.files.push_back({"levels/Level_1.json", source("assets/levels/Level_1.json")});
        // The engine configuration is a .yaml file in the source tree but is placed under a .txt
        // name for the game to load.
        options.files.push_back(
            {"config/MatchThreeConfig.txt", source("assets/engine/MatchThreeConfig.yaml")});
        options.files.push_back(
            {"config/FishBezierConfig.json", source("assets/battle/FishBezierConfig.json")});
        if (setup.threshold != "(none)")
            options.globals = R"({"Id":"MaxGotoBattleLevelId","Value":")" + setup.threshold + R"("},)";
        return options;
    }

    // Prepares the settings, the page types and the scenes but does not start the game. Derived
    // fixtures and tests can therefore still put archives or records on disk before they call
    // startUp.
    explicit GameStartTest(const GameSetup& setup = {}) : StartUpFixture(optionsOf(setup)) {
        opened().clear();
        ChannelSettings::ResetInstance();
        // The reset above comes first, so settings cached by an earlier test do not hide the
        // channel this loader supplies.
        ChannelSettings::SetLoader(std::make_unique<TextChannelSettings>(setup.settingsChannel));
        // Written before the start, since the scene choice depends on it. Left out, an ordinary
        // channel stops at the privacy page.
        if (setup.privacyAccepted) MemoryHelper::SetAcceptPrivacyInfo();
        plat::TypeRegistry& types = platform().types();
        types.add<FlowPage<1>, MyUIBase>("Page_Battle");
        types.add<FlowPage<2>, MyUIBase>("Page_Login");
        types.add<FlowPage<3>, MyUIBase>("Page_City");
        types.add<FlowPage<4>, MyUIBase>("Page_Privacy");
        types.add<FlowPage<5>, MyUIBase>("Page_UpdateVersion");
        // Each scene gets one root named after it, for example "citySceneRoot", so a change has
        // something real to load.
        for (const char* name : {"startScene", "loginScene", "cityScene", "battleScene"})
            platform().scenes().addScene(
                name, [name](plat::Scene& s) { s.createRoot(std::string(name) + "Root"); });
        // The root canvas has to survive scene changes, because the windows opened after a change
        // still hang from it.
        platform().scenes().dontDestroyOnLoad(*platform().scenes().activeScene().findByName("RootCanvas"));
    }
    ~GameStartTest() override {
        // The platform log is printed only for a failed test, and only when the environment
        // variable M3_SHOW_LOG is set.
        if (HasFailure() && std::getenv("M3_SHOW_LOG"))
            for (const plat::LogLine& line : platform().log().lines()) std::cerr << line.text << "\n";
        // A battle is left while the platform is still up, and two frames run before the static
        // settings and level sources are cleared beneath it. A test that never reached a battle
        // has no manager here.
        if (BattleManager* battle = BattleManager::getInstance()) battle->QuitGame();
        frames(2);
        ChannelSettings::ResetInstance();
        BattleHelper::SetLevelTextSource({});
        BattleHelper::ClearLevelRuntimeCache();
        opened().clear();
    }

    ui::WindowHandler* windows() const { return ui::WindowHandler::Current(); }
    // Yields nullptr when the game's scene object is missing or of another type, so polling code
    // tests the pointer before reading it.
    ui::SceneHandler* scenes() const { return dynamic_cast<ui::SceneHandler*>(game->Scene()); }
    // Frames of 50 ms until the first scene change has ended (or the limit of game time).
    bool firstScene(double limit = 20.0) {
        if (!startUp()) return false;
        // With the default limit this is at most 20 / 0.05 = 400 frames. Running out of them
        // returns false, as a failed start does, so callers assert the result.
        for (double t = 0; t < limit; t += 0.05) {
            frames(1, 0.05);
            const ui::SceneHandler* s = scenes();
            // Both conditions are needed: a handler that is merely not loading could also be one
            // whose first change has not begun yet.
            if (s && !s->IsLoadingScene && s->LoadingState == ui::ESceneLoadingState::Complete) return true;
        }
        return false;
    }
    // An archive of a player who has passed `passed` levels, on disk before the game starts.
    static void archiveOnDisk(std::int32_t passed) {
        UserData data;
        data.MaxPassLevelId = passed;
        // The folder may not exist yet, as nothing has been saved before the first start, so it is
        // made before the archive is written.
        std::filesystem::create_directories(std::filesystem::path(PathTool::UserDataPath()).parent_path());
        UserDataManager::WriteArchive(PathTool::UserDataPath(), data.ToArchiveText());
    }
    // Counts log lines, not occurrences: a line holding the fragment twice adds one. The log grows
    // through the test, so a check on one step has to subtract the count taken before it.
    std::size_t logged(std::string_view fragment) {
        std::size_t n = 0;
        for (const plat::LogLine& line : platform().log().lines())
            n += line.text.find(fragment) != std::string::npos;
        return n;
    }
};

// ---- Lists ----

TEST(GameStartListsTest, TheDeveloperAidsAreOffInAReleaseBuildAndOnTheReleaseServer) {
    struct Case {
        bool releaseBuild;
        EServerType server;
        bool aids;
    };
    // Either condition alone turns the aids off. The fourth row shows that a release build wins
    // even on the debug server, and the third that the release server wins in a development build.
    const Case cases[] = {{false, EServerType::debug, true},
                          {false, EServerType::awstest, true},
                          {false, EServerType::release, false},
                          {true, EServerType::debug, false},
                          {true, EServerType::release, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.releaseBuild) + " " + std::to_string(static_cast<int>(c.server)));
        EXPECT_EQ(MyGameInitializer::DeveloperAidsAllowed(c.releaseBuild, c.server), c.aids);
        // Compared as a whole vector, so the order counts as well as the names, and the Reporter
        // entry has to come last.
        std::vector<std::string> expected = {
            "sfx_click",  "bgm_battle", "bgm_main", "DirtyWords", "ShaderVariantCollection",
            "LaunchBgUI", "Sol_Loading"};
        if (c.aids) expected.emplace_back("Reporter");
        EXPECT_EQ(MyGameInitializer::PreloadAssets(c.releaseBuild, c.server), expected);
    }
    EXPECT_THAT(MyGameInitializer::PreloadBundles(),
                ElementsAre("common_icon.ab", "common_icon_rare.ab", "head.ab", "loading.ab", "props.ab",
                            "target.ab", "team_badge.ab", "level.ab", "sol_award.ab"));
}

TEST(GameStartListsTest, EveryPreloadedNameShipsInTheAssets) {
    // What a real run preloads is packed: each asset under assets/, each bundle in the pack list.
    const std::filesystem::path assets = std::filesystem::path(M3_SOURCE_DIR) / "assets";
    std::vector<std::string> stems;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        std::string name = entry.path().filename().string();
        // Cuts at the first dot, not the last, so "LaunchBgUI.tmpl.json" becomes "LaunchBgUI", the
        // form in which the preload list names it.
        stems.push_back(name.substr(0, name.find('.')));
    }
    // Asked for with the developer aids on, which gives the longer list, so the Reporter asset is
    // looked for too.
    for (const std::string& name : MyGameInitializer::PreloadAssets(false, EServerType::debug)) {
        SCOPED_TRACE(name);
        EXPECT_NE(std::find(stems.begin(), stems.end(), name), stems.end());
    }
    const std::string packed = source("assets/bundles.yaml");
    // The "name: " in front and the line break behind make this a match on the full name. Without
    // them "common_icon.ab" could be found inside some longer entry.
    for (const std::string& name : MyGameInitializer::PreloadBundles())
        EXPECT_THAT(packed, HasSubstr("name: " + name + "\n")) << name;
}

// ---- The threshold row ----

TEST_F(GameStartTest, AMissingOrMalformedThresholdReadsAsZeroAndIsLoggedOnce) {
    frames(2);
    struct Case {
        const char* value;
        std::int32_t read;
    };
    // The text must be a whole number from end to end, so "3x" and " 3" read as 0, as does
    // 99999999999, which exceeds the 32-bit maximum of 2147483647. A negative number is accepted
    // as it stands.
    const Case cases[] = {{"3", 3},   {"0", 0},  {"-2", -2}, {"", 0},
                          {"abc", 0}, {"3x", 0}, {" 3", 0},  {"99999999999", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        putTable("ConfigGlobal_TableData", std::string(R"j({"TableName":"ConfigGlobal_TableData","Datas":[
            {"Id":"MaxGotoBattleLevelId","Value":")j") +
                                               c.value + R"j("}]})j");
        // The table was rewritten on disk, so the cached one is dropped and a new source set.
        // Otherwise a case could read the value of the case before it.
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
        const std::size_t before = logged("MaxGotoBattleLevelId is missing or not a whole number");
        EXPECT_EQ(SceneLoader::MaxGotoBattleLevelId(), c.read);
        // The second read is deliberate: it must give the same value without adding another log
        // line, which the count below verifies.
        EXPECT_EQ(SceneLoader::MaxGotoBattleLevelId(), c.read);
        const std::size_t lines = logged("MaxGotoBattleLevelId is missing or not a whole number") - before;
        // A zero that was really written as "0" is valid and stays silent. A zero that came from
        // unusable text is reported once, and the readable values 3 and -2 log nothing.
        EXPECT_EQ(lines, c.read == 0 && std::string(c.value) != "0" ? 1u : 0u);
    }
}

// ---- Creation ----

TEST_F(GameStartTest, TheLocalDataIsWipedOnlyWhenTheStoredServerAddressChanged) {
    frames(2);
    const std::string configured = GameConfig::Current().RouterUrl;
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        bool wiped;
    };
    // With nothing stored there is no earlier server to differ from, so a first start keeps its
    // data. Only a stored address unlike the configured one leads to a wipe.
    const Case cases[] = {{"first start", std::nullopt, false},
                          {"same address", configured, false},
                          {"changed address", std::string("https://old.example.org/router"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryHelper::DeleteAll();
        if (c.stored) MemoryHelper::SetServerURL(c.stored);
        // Any number other than zero would do as a marker: it reads 7 if the stored values
        // survived and falls back to 0 if they were wiped.
        MemoryHelper::SetEnterGameTimes(7);
        archiveOnDisk(4);
        MyGameInitializer::DoLocalDataDeleteCheck();
        // The archive file and the stored values are checked separately, because a wipe has to
        // remove both.
        EXPECT_EQ(std::filesystem::exists(PathTool::UserDataPath()), !c.wiped);
        EXPECT_EQ(MemoryHelper::GetEnterGameTimes(), c.wiped ? 0 : 7);
        // Holds in all three cases, so the next start finds the same address and does not wipe
        // again.
        EXPECT_EQ(MemoryHelper::GetServerURL().value_or("(none)"), configured);
    }
}

TEST_F(GameStartTest, TheLanguageFollowsTheChannelThenTheStoredChoiceElseEnglish) {
    frames(2);
    struct Case {
        const char* name;
        EChannelType channel;
        std::optional<ELanguageType> stored;
        ELanguageType chosen;
    };
    // The first row stores English and still expects Chinese, which shows that the channel
    // outranks the stored choice. The last two rows use other channels, where the stored choice
    // counts and English is the fallback.
    const Case cases[] = {
        {"China", EChannelType::China, ELanguageType::English, ELanguageType::Zh_cn},
        {"mini game", EChannelType::WeChatMiniGame, std::nullopt, ELanguageType::Zh_cn},
        {"stored", EChannelType::AllSDK, ELanguageType::Zh_cn, ELanguageType::Zh_cn},
        {"nothing stored", EChannelType::VRDA, std::nullopt, ELanguageType::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json config = nlohmann::json::parse(test::shippedGameConfig());
        config["ChannelType"] = static_cast<int>(c.channel);
        // The current configuration is dropped first, so the channel of this case replaces the one
        // loaded for the case before.
        GameConfig::ResetCurrent();
        ASSERT_TRUE(GameConfig::LoadCurrent(config.dump(), "test").ok());
        MemoryHelper::DeleteAll();
        if (c.stored) MemoryHelper::SetLanguageType(*c.stored);
        // French is no expected result in the table, so a check that left the language untouched
        // could not pass by luck.
        game->SetLanguageType(ELanguageType::Fr);
        MyGameInitializer::DoLanguageCheck();
        EXPECT_EQ(game->LanguageType(), c.chosen);
        // The choice is written back even when nothing was stored, so the following start finds a
        // stored language.
        ASSERT_TRUE(MemoryHelper::IsSetLanguageType());
        EXPECT_EQ(MemoryHelper::GetLanguageType(), c.chosen);
    }
}

TEST_F(GameStartTest, EachStartIsCountedAndTheFrameRateIsTheStoredOneElseSixty) {
    // Stored before the start, so the expected 3 is 2 + 1 and proves that the count goes on from
    // the saved value instead of restarting at one.
    MemoryHelper::SetEnterGameTimes(2);
    ASSERT_TRUE(startUp());
    EXPECT_EQ(MemoryHelper::GetEnterGameTimes(), 3);
    EXPECT_EQ(initializer()->TargetFps(), 60);
    // The countdown texts were looked up in the current language at game start.
    EXPECT_GE(logged("key = key_day"), 1u);
}

TEST_F(GameStartTest, TheFontWarmUpTextHoldsEveryGlyphRangeAndGoesOffAfterOneSecond) {
    ASSERT_TRUE(startUp());
    plat::Node* warm = game->RootCanvas()->node().find(std::string(MyGameInitializer::kFontOccupationName));
    ASSERT_NE(warm, nullptr);
    const plat::Text* text = warm->getComponent<plat::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fontSize(), 90);
    // Far above the canvas centre, so the glyphs get rendered into the font without the player
    // seeing the line.
    EXPECT_EQ(warm->getComponent<plat::RectTransform>()->anchoredPosition().y, 5000.0f);
    // A glyph of each end of the ranges: ASCII, Latin extension B, IPA, Greek extended,
    // Cyrillic supplement, the euro sign, arrows and operators.
    for (const char* glyph : {"~", "\u024F", "\u02FF", "\u1FFF", "\u052F", "\u20AC", "\u21FF", "\u22FF"})
        EXPECT_NE(text->text().find(glyph), std::string::npos) << glyph;
    // U+2028 is the Unicode line separator and lies inside the punctuation block, so a range
    // filled without exceptions would include it.
    EXPECT_EQ(text->text().find("\u2028"), std::string::npos);  // no line break in the warm-up line
    EXPECT_TRUE(warm->activeSelf());
    // Holds a reference that can tell whether the node still exists. The text must be switched off
    // after its second, not destroyed, and a plain pointer could not show the difference.
    const plat::Ref<plat::Node> held(*warm);
    // The second runs out between these 50 frames and the 20 that follow: the text is still on at
    // the first check and off at the second.
    frames(50);
    ASSERT_TRUE(held.alive());
    EXPECT_TRUE(held->activeSelf());
    frames(20);
    ASSERT_TRUE(held.alive());
    EXPECT_FALSE(held->activeSelf());
}

// ---- Wiring ----

TEST_F(GameStartTest, AfterStartUpTheServerClientClocksAndSceneFlowAreWired) {
    ASSERT_TRUE(startUp());
    ShellWiring* wiring = ShellWiring::instance();
    ASSERT_NE(wiring, nullptr);
    EXPECT_TRUE(wiring->IsWired());
    HttpWrapper* http = HttpWrapper::instance();
    ASSERT_NE(http, nullptr);
    // The transport is the game manager's own client.
    EXPECT_EQ(static_cast<HttpClient*>(wiring->Client()), game->Http());
    EXPECT_NE(ProtoHeaderSource::Current(), nullptr);
    // Every event of the list has its module.
    using E = EActivityType;
    // The modules are looked up into a table with readable names, so a failure tells which one was
    // not wired instead of giving only an enum number.
    const std::pair<const char*, bool> filled[] = {
        {"task", http->FindActivityModule(std::int32_t(E::Task)) != nullptr},
        {"medal", http->FindActivityModule(std::int32_t(E::Medal)) != nullptr},
        {"speed race", http->FindActivityModule(std::int32_t(E::SpeedRace)) != nullptr},
        {"endless mode", http->FindActivityModule(std::int32_t(E::EndlessMode)) != nullptr},
        {"team collection", http->FindActivityModule(std::int32_t(E::TeamCollection)) != nullptr},
        {"one-hour PK", http->FindActivityModule(std::int32_t(E::AnHourPK)) != nullptr},
        {"balloon dog", http->FindActivityModule(std::int32_t(E::BalloonDog)) != nullptr},
        {"gem sweeper", http->FindActivityModule(std::int32_t(E::GemSweeper)) != nullptr},
        {"novice party", http->FindActivityModule(std::int32_t(E::NoviceParty)) != nullptr},
        {"medal tips", bool(http->GetActivitySlots().IsCanUploadMedalActivityData)},
    };
    for (const auto& [name, set] : filled) EXPECT_TRUE(set) << name;
    // The page shortcuts' and scene flow's calls reach the real client.
    const std::shared_ptr<ShellServices>& services = wiring->Services();
    ASSERT_NE(services, nullptr);
    // These are callbacks, and converting them to bool asks only whether a target was set. None of
    // them is called here, so the loop has no side effects.
    for (const auto& [name, set] :
         {std::pair{"HasNetwork", bool(services->HasNetwork)},
          {"IsLogin", bool(services->IsLogin)},
          {"RequestActivityList", bool(services->RequestActivityList)},
          {"endless state", bool(services->GetEndlessModeActivityTimeState)},
          {"endless level", bool(services->GetEndlessModeLevelDataByLv)},
          {"endless offset", bool(services->GetEndlessModeLevelDataOffsetStepByLevelId)},
          {"launch background", bool(services->ShowLaunchBg)}})
        EXPECT_TRUE(set) << name;
    EXPECT_FALSE(services->CallHasNetwork());  // the shipped configuration has no network
    // The countdowns read the server time through the initializer.
    ASSERT_NE(wiring->Countdowns(), nullptr);
    EXPECT_EQ(MyGameInitializer::GetServerTimestamp(), ServerTimeManager::NowSeconds());
}

// ---- The first scene ----

TEST_F(GameStartTest, AFreshDeviceGoesStraightIntoLevelOneWithTheLogInInTheBackground) {
    // There is no archive, so the highest unlocked level is 1, below the threshold of 3, and the
    // start goes into the battle and not to the log-in page.
    ASSERT_TRUE(firstScene());
    EXPECT_FALSE(initializer()->FailedStep().has_value());
    EXPECT_EQ(scenes()->CurrentSceneType, ESceneType::BattleScene);
    EXPECT_THAT(opened(), ElementsAre("Page_Battle"));
    // The battle controller was made and initialised in the engine context of the wiring.
    BattleManager* battle = BattleManager::getInstance();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->CurrentLevelId, 1);
    // No start step may have logged a failure, even though the background log-in cannot succeed
    // without a network.
    EXPECT_EQ(logged("failed at"), 0u);
    EXPECT_EQ(logged("StartGame--ChangeScene!!! MaxUnlockLevelId = 1"), 1u);
    // Offline: the log-in was asked for and failed in the background; the change did not wait.
    EXPECT_NE(HttpWrapper::instance()->LoginState(), ELoginState::LoginSuccess);
    // The launch background went with its logo-out animation.
    EXPECT_EQ(initializer()->LaunchBg(), nullptr);
}

class ReturningPlayerStartTest : public GameStartTest {
protected:
    // Runs after the base constructor, which has prepared the data folder, and before the test
    // body calls startUp, so the game finds the archive when it first reads its data.
    ReturningPlayerStartTest() { archiveOnDisk(3); }  // highest unlocked 4, above the threshold 3
};

TEST_F(ReturningPlayerStartTest, APlayerPastTheThresholdReachesTheLogInPage) {
    ASSERT_TRUE(firstScene());
    EXPECT_EQ(scenes()->CurrentSceneType, ESceneType::LoginScene);
    EXPECT_THAT(opened(), ElementsAre("Page_Login"));
    // The log-in route must not create a battle controller on the way.
    EXPECT_EQ(BattleManager::getInstance(), nullptr);
    // The launch background stays for the log-in page.
    ASSERT_NE(initializer()->LaunchBg(), nullptr);
    EXPECT_TRUE(initializer()->LaunchBg()->node().activeInHierarchy());
}

class ForcedUpdateStartTest : public GameStartTest {
protected:
    ForcedUpdateStartTest() {
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the record is complete on disk before the game starts.
        std::ofstream(PathTool::HotfixInfoFile()) << R"({"VersionCode":"7","NeedForceUpdate":true})";
    }
};

TEST_F(ForcedUpdateStartTest, APendingForcedUpdateShowsTheUpdatePageAndStopsWithoutASceneChange) {
    ASSERT_TRUE(startUp());
    // Two seconds of game time, in which an unwanted scene change would have shown itself.
    frames(40, 0.05);
    EXPECT_EQ(scenes()->CurrentSceneType, ESceneType::StartScene);
    // The update page is the only one opened, and the check below the next one confirms that no
    // scene change was even announced.
    EXPECT_THAT(opened(), ElementsAre("Page_UpdateVersion"));
    EXPECT_EQ(initializer()->LaunchBg(), nullptr);
    EXPECT_EQ(logged("MyGameInitializer--OnStartGame,NeedForceUpdate!"), 1u);
    EXPECT_EQ(logged("StartGame--ChangeScene"), 0u);
}

TEST_F(GameStartTest, AnUnreadableOrFalseUpdateRecordLetsTheStartGoOn) {
    // Covers text that does not parse, a plain false, a string where a boolean belongs and an
    // array where an object belongs. Only a real true forces the update, so a damaged record
    // cannot lock the player out.
    for (const char* record :
         {"not json", R"({"NeedForceUpdate":false})", R"({"NeedForceUpdate":"yes"})", "[]"}) {
        SCOPED_TRACE(record);
        std::ofstream(PathTool::HotfixInfoFile()) << record;
        EXPECT_FALSE(MyGameInitializer::NeedForceUpdate());
    }
}

// ---- The scene choice ----

struct ChoiceCase {
    const char* name;
    EChannelType settingsChannel;
    bool privacyAccepted;
    std::int32_t passed;  // levels passed: highest unlocked is one more
    ESceneType scene;     // where the first change goes; StartScene: none until the privacy page closes
    bool privacyPage;
};

class SceneChoiceTest : public GameStartTest, public ::testing::WithParamInterface<ChoiceCase> {
protected:
    // Static, since the constructor below needs the setup before the base class is built.
    static GameSetup setupOf(const ChoiceCase& c) {
        GameSetup setup;
        setup.settingsChannel = c.settingsChannel;
        setup.privacyAccepted = c.privacyAccepted;
        return setup;
    }
    SceneChoiceTest() : GameStartTest(setupOf(GetParam())) {
        // With zero levels passed no archive is written at all, so these cases run as a fresh
        // device and not as a player with an empty archive.
        if (GetParam().passed > 0) archiveOnDisk(GetParam().passed);
    }
};

TEST_P(SceneChoiceTest, TheChannelPrivacyAndHighestLevelChooseTheFirstScene) {
    const ChoiceCase& c = GetParam();
    ASSERT_TRUE(startUp());
    // Three seconds of game time are played instead of waiting for a finished change, because the
    // pending privacy case never makes one.
    frames(60, 0.05);
    EXPECT_EQ(scenes()->CurrentSceneType, c.scene);
    // The China row has privacy not accepted and still expects no privacy page, while the last
    // row, on an ordinary channel, is held by it.
    EXPECT_EQ(windows()->ExistWindow("Page_Privacy"), c.privacyPage);
    // The regional channels never come near the threshold.
    EXPECT_EQ(logged("StartGame--ChangeScene!!!"), c.scene == ESceneType::StartScene ||
                                                           c.settingsChannel == EChannelType::China ||
                                                           c.settingsChannel == EChannelType::WeChatMiniGame
                                                       ? 0u
                                                       : 1u);
}

// The highest unlocked level is compared with the threshold of 3. Two passed levels unlock level
// 3, which still goes to the battle; three unlock level 4, which goes to the log-in page. The
// regional channels go there with 0 passed levels as well as with 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneChoiceTest,
    ::testing::Values(
        ChoiceCase{"new player", EChannelType::AllSDK, true, 0, ESceneType::BattleScene, false},
        ChoiceCase{"at the threshold", EChannelType::VRDA, true, 2, ESceneType::BattleScene, false},
        ChoiceCase{"past it", EChannelType::Amazon, true, 3, ESceneType::LoginScene, false},
        ChoiceCase{"China, new", EChannelType::China, false, 0, ESceneType::LoginScene, false},
        ChoiceCase{"mini game, past", EChannelType::WeChatMiniGame, true, 9, ESceneType::LoginScene, false},
        ChoiceCase{"privacy pending", EChannelType::AllSDK, false, 0, ESceneType::StartScene, true}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "China, new"
        // becomes "China__new". The cast to unsigned char is needed because isalnum is undefined
        // for negative values, which a plain char may hold.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

class PrivacyPendingTest : public GameStartTest {
protected:
    // Static for the same reason as the other setup helpers: its result is an argument of the base
    // constructor.
    static GameSetup pending() {
        GameSetup setup;
        setup.privacyAccepted = false;
        return setup;
    }
    PrivacyPendingTest() : GameStartTest(pending()) {}
};

TEST_F(PrivacyPendingTest, ClosingThePrivacyPageWithNothingUnderItGoesOnIntoTheFirstLevel) {
    ASSERT_TRUE(startUp());
    frames(20, 0.05);
    // Asserted first, since closing a page that never opened would make the rest of the test
    // meaningless.
    ASSERT_TRUE(windows()->ExistWindow("Page_Privacy"));
    EXPECT_EQ(scenes()->CurrentSceneType, ESceneType::StartScene);
    // The consent is stored before the page closes, so the start that continues after the close
    // finds it already given.
    MemoryHelper::SetAcceptPrivacyInfo();
    windows()->ReturnBack(1, {}, true, true);
    // Stops at the first frame in the battle scene and gives up after 200 x 0.05 = 10 s, leaving
    // the failure to the check below.
    for (int i = 0; i < 200 && scenes()->CurrentSceneType != ESceneType::BattleScene; ++i) frames(1, 0.05);
    EXPECT_EQ(scenes()->CurrentSceneType, ESceneType::BattleScene);
    // One announcement in the whole run: none while the page was open and a single one after it
    // closed.
    EXPECT_EQ(logged("StartGame--ChangeScene!!!"), 1u);
}

// ---- Launch background ----

TEST_F(GameStartTest, TheLaunchBackgroundIsMadeOnceAndGoesWithItsLogoOut) {
    ASSERT_TRUE(startUp());
    MyGameInitializer* init = initializer();
    // The start has already put a background up. It is hidden without animation first, so the next
    // call has to create a new one.
    init->ShowLaunchBg(false, 0, false);
    ASSERT_EQ(init->LaunchBg(), nullptr);
    init->ShowLaunchBg(true, 2000, false);
    LaunchBgUI* bg = init->LaunchBg();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->LogoSuffix(), "");
    ASSERT_NE(bg->node().getComponent<plat::Canvas>(), nullptr);
    // The order passed to ShowLaunchBg ends up on the background's own canvas.
    EXPECT_EQ(bg->node().getComponent<plat::Canvas>()->sortingOrder(), 2000);
    init->ShowLaunchBg(true, 0, true);
    EXPECT_EQ(init->LaunchBg(), bg);  // reused
    ASSERT_NE(bg->LogoSpine(), nullptr);
    ASSERT_NE(bg->LogoSpine()->skeletonData(), nullptr);
    // Hiding with the animation: the background stays until the logo has played "out".
    init->ShowLaunchBg(false, 0, true);
    // Checked in the same frame as the hide call: the object is still there because its logo has
    // only just begun to play out.
    EXPECT_EQ(init->LaunchBg(), bg);
    // Up to two seconds are allowed, and the loop ends as soon as the background is gone.
    for (int i = 0; i < 40 && init->LaunchBg(); ++i) frames(1, 0.05);
    EXPECT_EQ(init->LaunchBg(), nullptr);
}

TEST_F(GameStartTest, ALogoThatCannotPlayOutStillLetsTheBackgroundGo) {
    ASSERT_TRUE(startUp());
    MyGameInitializer* init = initializer();
    init->ShowLaunchBg(false, 0, false);
    struct Case {
        const char* name;
        // Breaks the logo in one particular way before the hide is asked for. In both cases no end
        // of the "out" animation can arrive, so a hide that waited for it would leave the
        // background up for good.
        std::function<void(LaunchBgUI&)> spoil;
    };
    const Case cases[] = {
        {"inactive logo", [](LaunchBgUI& bg) { bg.LogoSpine()->node().setActive(false); }},
        {"no skeleton", [](LaunchBgUI& bg) { bg.LogoSpine()->setSkeletonData(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hide at the end of the previous round removed the background, so every round starts
        // with a new, undamaged logo.
        init->ShowLaunchBg(true, 0, false);
        ASSERT_NE(init->LaunchBg(), nullptr);
        c.spoil(*init->LaunchBg());
        init->ShowLaunchBg(false, 0, true);
        EXPECT_EQ(init->LaunchBg(), nullptr);  // at once
        frames(1);
    }
}

class RegionalLaunchTest : public GameStartTest {
protected:
    // Only the settings channel is changed. The game configuration keeps its default, so the
    // suffix checked below follows from the channel settings.
    static GameSetup china() {
        GameSetup setup;
        setup.settingsChannel = EChannelType::China;
        return setup;
    }
    RegionalLaunchTest() : GameStartTest(china()) {}
};

TEST_F(RegionalLaunchTest, TheRegionalChannelPlaysTheSecondLogo) {
    ASSERT_TRUE(startUp());
    // Read straight after start-up, while the background made by the start is still showing.
    ASSERT_NE(initializer()->LaunchBg(), nullptr);
    EXPECT_EQ(initializer()->LaunchBg()->LogoSuffix(), "_c");
}

// ---- Log-out ----

TEST_F(GameStartTest, LoggingOutEndsTheNotificationsThenTheServerClient) {
    ASSERT_TRUE(startUp());
    // The test adds the notification manager itself, so that the log-out has one to end and its
    // line can appear in the log.
    plat::Node& node = platform().scenes().activeScene().createRoot("Notifications");
    node.addComponent<NotificationManager>();
    game->Logout();
    std::vector<std::string> order;
    bool inLogOut = false;
    for (const plat::LogLine& line : platform().log().lines()) {
        if (line.text.find("MyGameInitializer--LogOut!!!") != std::string::npos) inLogOut = true;
        // Lines from before the log-out are skipped, so an earlier message with the same text
        // cannot disturb the order.
        if (!inLogOut) continue;
        for (const char* f :
             {"MyGameInitializer--LogOut!!!", "NotificationManager--LogOut!!!", "HttpWrapper--Logout"})
            if (line.text.find(f) != std::string::npos) order.emplace_back(f);
    }
    // An exact list, so a step that is missing, out of order or logged twice fails the test.
    EXPECT_THAT(order, ElementsAre("MyGameInitializer--LogOut!!!", "NotificationManager--LogOut!!!",
                                   "HttpWrapper--Logout"));
}

// An account switch in one run: the game's log-out leaves nothing of the last account's team.
TEST_F(GameStartTest, TheGamesLogOutKeepsNoTeamRanksTipsOrJoinCountOfTheLastAccount) {
    ASSERT_TRUE(startUp());
    team::TeamManager* team = TeamManagerBehaviour::Manager();
    ASSERT_NE(team, nullptr);
    // From here the manager is filled with values unlike its cleared ones, such as a join count of
    // 4, so that each check after the log-out can tell a reset from a field that was never set.
    team->SetMyTeamData(std::make_shared<team::MyTeamData>());
    team->SetTeamId("t1");
    team::TeamData info;
    info.team_id = "t1";
    team->SetTeamInfo(info);
    team::MemberData member;
    member.member_id = "m1";
    team->AddMember(member);
    team->JoinTeamCount = 4;
    team->RequestEnergyCDTimeSeconds = 60;
    team->AddTips(team::TipsData{"be_kicked", "Reds"});
    team->SetTeamRankDatas({team::TeamRankData{}});
    // Confirms that the set-up worked. Without it the "not in a team" check after the log-out
    // could pass on a manager that never had a team.
    ASSERT_TRUE(team->IsInTeam());
    // Goes through the log-out callback handed to the server client, not through the game manager
    // as in the test before.
    ShellWiring::instance()->ServerServices().GameLogout();
    // Fetched again instead of reusing the old pointer, because a log-out is free to replace the
    // manager.
    team::TeamManager* after = TeamManagerBehaviour::Manager();
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(after->IsInTeam());
    EXPECT_EQ(after->MemberCount(), 0U);
    EXPECT_FALSE(after->TeamRankDatas().has_value());
    EXPECT_TRUE(after->Tips().empty());
    EXPECT_EQ(after->JoinTeamCount, 0);
    EXPECT_EQ(after->RequestEnergyCDTimeSeconds, team::TeamManager::kDefaultEnergyCdSeconds);
}

// The chat rows' services reach the run's team manager and socket client.
TEST_F(GameStartTest, TheChatRowsServicesReachTheRunsTeamState) {
    ASSERT_TRUE(startUp());
    team::TeamManager* team = TeamManagerBehaviour::Manager();
    ASSERT_NE(team, nullptr);
    team::TeamChatServices& services = ShellTeamChatServices::Shared();
    // Before any team is set the join time reads 0. The same service object is asked again after
    // the team is filled, so it has to look the state up at each call.
    EXPECT_EQ(services.JoinTeamTs(), 0);
    team->SetMyTeamData(std::make_shared<team::MyTeamData>());
    team::TeamData info;
    info.join_team_ts = 1234;
    team->SetTeamInfo(info);
    team::MemberData member;
    member.member_id = "m1";
    member.name = "Ann";
    team->AddMember(member);
    auto request = std::make_shared<team::EnergyRequestData>();
    request->from_id = "m1";
    // The request names m1 as its sender and is removed again further down, through the service
    // and not through the manager.
    team->AddEnergyRequestData(request);
    EXPECT_EQ(services.JoinTeamTs(), 1234);
    EXPECT_EQ(services.MemberName("m1", "old"), "Ann");
    // The second argument is the fallback: m1 is a member, so "Ann" wins over "old", while m9 is
    // unknown and the given name comes back.
    EXPECT_EQ(services.MemberName("m9", "given"), "given");
    EXPECT_EQ(services.HelpLiftGold(), 5);
    EXPECT_EQ(services.NowSeconds(), ServerTimeManager::NowSeconds());
    services.RemoveEnergyRequest(request);
    // The manager is searched by the request's ts value, which shows that the removal reached its
    // own list.
    EXPECT_EQ(team->FindEnergyRequest(request->ts), nullptr);
    EXPECT_EQ(services.CitySortingOrder(), std::nullopt) << "no city window is open at the first battle";
    EXPECT_EQ(services.FirstAwardCount(""), std::nullopt);
}

// The same start against the loopback game server: the router first, then the log-in in the
// background while the first battle loads.
struct LoopbackServer {
    // Held in a base class of its own instead of as a fixture member. Bases are built in the order
    // they are listed, so the server is running and its address known before the game fixture
    // needs it, and it is destroyed after the game has gone.
    test::ScriptedGameServer server;
};

class OnlineStartTest : public LoopbackServer, public GameStartTest {
protected:
    static GameSetup online(const std::string& router) {
        GameSetup setup;
        setup.routerUrl = router;
        setup.network = true;
        return setup;
    }
    OnlineStartTest() : GameStartTest(online(server.url("/GetRouter"))) {
        // The loopback server has its own certificate, so the platform's network layer must be
        // given it as an authority before the first request goes out.
        platform().net().setCaFile(server.cert.certFile());
        // Scripted in the constructor body because the reply repeats the device's identifier,
        // which can be read only once the platform exists. The answer has to be ready before
        // startUp, since the log-in runs by itself in the background.
        server.answer("login",
                      {test::Answer::reply({{"status", 0},
                                            {"user_id", "u1"},
                                            {"openudid", platform().systemInfo().deviceUniqueIdentifier()},
                                            {"archive", ""},
                                            {"ab", {{"piece_type", "A"}}},
                                            {"created_at", 1700000000},
                                            {"session_token", "tok-5d1"}})});
    }
    // Game time moves 10 ms per round while the thread sleeps half a millisecond, because the
    // replies come over a real socket and need real time. The default limit allows 40 s of game
    // time and at least 2 s of real time. The condition is evaluated once more for the result, so
    // it must be repeatable.
    bool waitFor(const std::function<bool()>& condition, int limit = 4000) {
        for (int i = 0; i < limit && !condition(); ++i) {
            frames(1, 0.01);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return condition();
    }
};

TEST_F(OnlineStartTest, AFreshDeviceAsksTheRouterThenLogsInBehindTheFirstBattle) {
    ASSERT_TRUE(startUp());
    // A URL for the log-in call exists only after the router has answered, so this waits for the
    // router before anything else is judged.
    ASSERT_TRUE(waitFor([&] { return HttpWrapper::instance()->GetProtoUrl("login").has_value(); }));
    // At least one request, because the router may be asked again, whereas the log-in below must
    // be sent exactly once.
    EXPECT_GE(server.hits("GetRouter"), 1);
    ASSERT_TRUE(waitFor([&] {
        const ui::SceneHandler* s = scenes();
        return s && !s->IsLoadingScene && s->CurrentSceneType == ESceneType::BattleScene;
    }));
    EXPECT_THAT(opened(), ElementsAre("Page_Battle"));
    // Waited for after the battle scene, as the two run side by side and the scene does not depend
    // on the log-in being finished.
    ASSERT_TRUE(waitFor([&] { return HttpWrapper::instance()->IsLogin(); }));
    EXPECT_EQ(server.hits("login"), 1);
    EXPECT_EQ(HttpWrapper::instance()->ServerUserId(), "u1");
    // The request header came from the wiring's source: the device's id.
    const std::vector<nlohmann::json> sent = server.received("login");
    // Asserted, since the next line reads the first element and an empty list would be out of
    // range.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_THAT(sent[0].dump(), HasSubstr(platform().systemInfo().deviceUniqueIdentifier()));
}

}  // namespace game_start_test
}  // namespace m3
