/*
 * Checks the parts of CommonHelper that depend on who and where the player is: device ids,
 * channel-dependent pages, version and channel values, and the wipe of user data. The fixture
 * builds a headless platform over a temporary data folder, then loads a server type and a channel,
 * which the tests swap as they go. Stored settings and the helper's own caches are separate:
 * clearing the caches stands for a restart, while DeleteUserData also removes what was stored. The
 * last test runs on a fully started game, because it looks at real files and at the quit request.
 */
#include "core/app/AppPlatform.h"
#include "core/config/ChannelSettings.h"
#include "core/config/GameConfig.h"
#include "core/files/PathTool.h"
#include "core/storage/MemoryHelper.h"
#include "core/tests/AppTestKit.h"
#include "core/tests/LogCapture.h"
#include "core/tests/TempFolder.h"
#include "core/util/CommonHelper.h"

#include "platform/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

namespace m3 {
namespace common_helper_identity_test {

// Hands out one fixed settings text whatever name is asked for, so no channel file is needed on
// disk.
class FixedLoader : public ChannelSettingsLoader {
public:
    explicit FixedLoader(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> LoadText(std::string_view) override { return text_; }

private:
    std::string text_;
};

// Drops the current settings before installing the new loader, so the next reading comes from this
// text. The channel is written as its number; a channel numbered 2 would give
// {"CurrentChannelType": 2}.
void useChannel(EChannelType type) {
    ChannelSettings::ResetInstance();
    ChannelSettings::SetLoader(std::make_unique<FixedLoader>(R"({"CurrentChannelType": )" +
                                                             std::to_string(static_cast<int>(type)) + "}"));
}

class IdentityTest : public ::testing::Test {
protected:
    // The base members are built in declaration order: data exists before its path goes into the
    // options, and the runner exists before its platform is made current.
    IdentityTest() : runner(options(data)), playing(runner.platform()) {
        CommonHelper::ResetCaches();
        useServer("debug");
        EXPECT_TRUE(PathTool::Init(data.path().string(), shipped.path().string()).ok());
        useChannel(EChannelType::AllSDK);
        // An id that the helper accepts as it stands. Tests that need a generated id replace it.
        systemInfo().setDeviceUniqueIdentifier("0123456789abcdef0123456789abcdef");
    }
    // Undoes the static state that the constructor set, because it would otherwise carry over into
    // the next test in the same process.
    ~IdentityTest() override {
        CommonHelper::ResetCaches();
        ChannelSettings::ResetInstance();
        GameConfig::ResetCurrent();
        PathTool::Reset();
    }
    // Static, because it is called from the initializer list before the runner exists.
    static plat::PlatformOptions options(const test::TempFolder& folder) {
        plat::PlatformOptions o = plat::HeadlessRunner::testOptions();
        o.persistentDataPath = folder.path();
        return o;
    }
    // The extra text is pasted into the JSON object right after the server type, so it must begin
    // with a comma. A failed ASSERT here ends only this helper, not the calling test.
    void useServer(const std::string& name, const std::string& more = "") {
        GameConfig::ResetCurrent();
        ASSERT_TRUE(GameConfig::LoadCurrent(R"({"ServerType": ")" + name + "\"" + more + "}", "test").ok());
    }
    plat::SystemInfo& systemInfo() { return runner.platform().systemInfo(); }

    test::LogCapture log;
    test::TempFolder data;
    test::TempFolder shipped;
    plat::HeadlessRunner runner;
    AppPlatform::Scope playing;
};

TEST_F(IdentityTest, DeviceIdPrefersTheDebugOverrideThenTheChannelsRule) {
    struct Case {
        const char* server;
        EChannelType channel;
        const char* override;  // null: none stored
        const char* expected;  // null: a generated mini-game id
    };
    const char* platformId = "0123456789abcdef0123456789abcdef";
    // On debug a stored, non-empty override wins on the three channels tried; an empty one counts
    // as none. On release the same stored override is ignored and the platform id is returned.
    const Case cases[] = {
        {"debug", EChannelType::AllSDK, "tester-1", "tester-1"},
        {"debug", EChannelType::VRDA, "tester-1", "tester-1"},
        {"debug", EChannelType::WeChatMiniGame, "tester-1", "tester-1"},
        {"debug", EChannelType::VRDA, "", platformId},
        {"release", EChannelType::VRDA, "tester-1", platformId},  // the override counts on debug only
        {"release", EChannelType::China, nullptr, platformId},
        {"debug", EChannelType::WeChatMiniGame, nullptr, platformId},  // a usable platform id is taken as is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.server) + " " + std::string(NameOf(c.channel)));
        MemoryHelper::DeleteAll();
        // The override is stored under debug and the case's own server is loaded afterwards. The
        // release rows therefore run with an override that is really present.
        useServer("debug");
        if (c.override != nullptr) MemoryHelper::SetTempDeviceId(std::string(c.override));
        useServer(c.server);
        useChannel(c.channel);
        EXPECT_EQ(CommonHelper::GetDeviceId(), c.expected);
    }
}

TEST_F(IdentityTest, TheMiniGameIdIsKeptUntilAWipeWhileThePlatformIdSurvivesIt) {
    // The helper does not accept this value as an id, which forces the mini-game channel to
    // generate one and store it.
    systemInfo().setDeviceUniqueIdentifier("n/a");
    useChannel(EChannelType::WeChatMiniGame);
    const std::string first = CommonHelper::GetDeviceId();
    EXPECT_EQ(CommonHelper::GetDeviceId(), first);
    EXPECT_EQ(MemoryHelper::GetWxMiniGameDeviceId(), first);
    // Clears only what is held in memory, so the same id afterwards must come from the stored
    // settings.
    CommonHelper::ResetCaches();  // a restart keeps the stored settings
    EXPECT_EQ(CommonHelper::GetDeviceId(), first);

    // The wipe removes the stored id, so the next call generates a new one, again built on the
    // platform's text.
    CommonHelper::DeleteUserData(false);
    const std::string second = CommonHelper::GetDeviceId();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.starts_with("n/a-"));

    // On the other channels the id is the platform's, untouched by the wipe.
    systemInfo().setDeviceUniqueIdentifier({});
    useChannel(EChannelType::VRDA);
    const std::string platformId = CommonHelper::GetDeviceId();
    EXPECT_EQ(platformId.size(), 32u);
    CommonHelper::DeleteUserData(false);
    EXPECT_EQ(CommonHelper::GetDeviceId(), platformId);
}

TEST_F(IdentityTest, AnUnusablePlatformIdIsExtendedWithSecureLettersAndTheFileTime) {
    // 2024-01-01T00:00:00Z as a file time.
    runner.clock().setUtc(plat::UtcTime(std::chrono::milliseconds(1704067200000LL)));
    struct Case {
        const char* platformId;
        const char* prefix;  // null: the id comes back unchanged
    };
    // The match with n/a is case-sensitive, so N/A comes back unchanged.
    const Case cases[] = {
        {"n/a", "n/a"},
        {"ffff-0000-0000-ffff", "ffff-0000-0000-ffff"},
        {"N/A", nullptr},
        {"abc-000-0000", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platformId);
        systemInfo().setDeviceUniqueIdentifier(c.platformId);
        const std::string id = CommonHelper::GenerateDeviceID();
        if (c.prefix == nullptr) {
            EXPECT_EQ(id, c.platformId);
            continue;
        }
        // The letters are random, so the expected text borrows them from the id itself; for n/a
        // they start at offset 4. This line fixes only the prefix and the time, and the pattern
        // below checks the letters.
        EXPECT_EQ(id, std::string(c.prefix) + "-" + id.substr(std::strlen(c.prefix) + 1, 32) +
                          "-133485408000000000");
        EXPECT_TRUE(std::regex_match(id.substr(std::strlen(c.prefix)), std::regex("-[A-Z]{32}-[0-9]{18}")))
            << id;
        // Two ids made in the same instant still differ: the letters are not seeded by the clock.
        EXPECT_NE(CommonHelper::GenerateDeviceID(), id);
    }
}

TEST_F(IdentityTest, RandomLettersCoverTheAlphabet) {
    EXPECT_EQ(CommonHelper::RandomGetString(0), "");
    EXPECT_EQ(CommonHelper::RandomGetString(-3), "");
    // With 2000 draws the chance that a given letter never appears is (25/26) to the power 2000,
    // far too small to make this test fail by luck.
    const std::string letters = CommonHelper::RandomGetString(2000);
    ASSERT_EQ(letters.size(), 2000u);
    const std::set<char> seen(letters.begin(), letters.end());
    // 26 different characters with A as the lowest and Z as the highest can only be the whole
    // capital alphabet.
    EXPECT_EQ(seen.size(), 26u);
    EXPECT_EQ(*seen.begin(), 'A');
    EXPECT_EQ(*seen.rbegin(), 'Z');
}

TEST_F(IdentityTest, PagesOpenForTheirChannelThroughTheBrowserCallOnly) {
    // The last link is not a web address. It is the privacy page for the China channel, which must
    // not reach the browser call.
    CommonHelper::SetPolicyLinks({"https://store.example/android", "https://store.example/ios",
                                  "https://store.example/cn-ios", "https://example.com/terms",
                                  "https://example.cn/terms", "http://example.com/privacy",
                                  "javascript:alert(1)"});
    struct Case {
        EChannelType channel;
        std::vector<std::string> opened;  // store, terms, privacy in that order
    };
    const Case cases[] = {
        {EChannelType::VRDA,
         {"https://store.example/android", "https://example.com/terms", "http://example.com/privacy"}},
        {EChannelType::China,
         {"https://example.cn/terms"}},  // Android: no store page; the privacy link is refused
        {EChannelType::AllSDK, {}},
        {EChannelType::Amazon, {}},
        {EChannelType::WeChatMiniGame, {}},
    };
    // The list of opened pages grows through the whole loop, so each case compares only its tail.
    // VRDA opens three, so China's part starts at index 3, holds one page, and the next case
    // starts at 4.
    std::size_t before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.channel)));
        useChannel(c.channel);
        CommonHelper::JumpToApplicationStore();
        CommonHelper::JumpToService();
        CommonHelper::JumpToPrivacy();
        const auto& opened = runner.platform().app().openedURLs();
        EXPECT_EQ(std::vector<std::string>(opened.begin() + static_cast<long>(before), opened.end()),
                  c.opened);
        before = opened.size();
    }
    EXPECT_TRUE(log.contains("JumpToApplicationStore!!!"));
}

TEST_F(IdentityTest, IdentityValuesComeFromTheConfigurationAndStayCached) {
    useServer("release", R"(, "VersionName": "2.3.4", "PackageName": "com.a", "Channel": "gp")");
    EXPECT_EQ(CommonHelper::GetAppVersion(), "2.3.4");
    EXPECT_EQ(CommonHelper::GetChannel(), "gp");
    EXPECT_EQ(CommonHelper::GetPackageName(), "com.a");
    EXPECT_EQ(CommonHelper::GetProtoPlatform(), "android");
    // A second configuration with other values tells the cached getters from the others: version
    // and channel keep their first answer, while the package name follows the new configuration.
    useServer("release", R"(, "VersionName": "9.9.9", "PackageName": "com.b", "Channel": "other")");
    EXPECT_EQ(CommonHelper::GetAppVersion(), "2.3.4");
    EXPECT_EQ(CommonHelper::GetChannel(), "gp");
    EXPECT_EQ(CommonHelper::GetPackageName(), "com.b");
    // The fixture's channel is AllSDK, and there the check still answers true after the switch is
    // turned off.
    CommonHelper::SetWxIosStoreOpen(false);
    EXPECT_TRUE(CommonHelper::CheckWxIosStoreOpen());
}

TEST_F(IdentityTest, TheLevelVersionIsTheGlobalRowReadEachTime) {
    // Answers a single row and returns nothing for other names, so a lookup under a wrong name
    // would show up as a miss.
    struct Global : GlobalTableFacts {
        std::optional<std::string> version;
        std::optional<std::string> GlobalValue(std::string_view row) const override {
            return row == "LevelVersion" ? version : std::nullopt;
        }
    } global;
    log.clear();
    EXPECT_EQ(CommonHelper::GetLevelVersion(), "");  // no table yet
    CommonHelper::SetGlobalTableFacts(&global);
    EXPECT_EQ(CommonHelper::GetLevelVersion(), "");
    // One error for the call without a table and one for the table without a value: both are
    // misses and both are reported.
    EXPECT_EQ(log.texts(LogSeverity::Error).size(), 2u);
    EXPECT_TRUE(log.contains("LevelVersion"));
    global.version = "17";
    EXPECT_EQ(CommonHelper::GetLevelVersion(), "17");
    // Changing the row between two calls shows that the value is read again and not kept.
    global.version = "18";
    EXPECT_EQ(CommonHelper::GetLevelVersion(), "18");
    global.version = "";  // an empty row is a value, not a miss
    log.clear();
    EXPECT_EQ(CommonHelper::GetLevelVersion(), "");
    EXPECT_TRUE(log.lines().empty());
}

// Uses its own started game instead of the fixture, and places a folder outside the data folder to
// see how far the wipe reaches.
TEST(DeleteUserDataTest, WipesFilesAndSettingsButKeepsFoldersAndWhatLiesOutside) {
    test::AppTestKit kit;
    GameManager& manager = kit.startGame();
    ASSERT_FALSE(manager.IsStartUpFailed());
    test::TempFolder outside;
    outside.put("keep.txt", "mine");
    kit.data.put("UserData", "{}");
    kit.data.put("ResDLC/install", "x");
    kit.data.put("AssetBundles/a/b.ab", "y");
    std::filesystem::create_symlink(outside / "keep.txt", kit.data / "link.txt");
    // A wipe that walked through this link would delete keep.txt in the outside folder. The check
    // on that file's content below covers both links.
    std::filesystem::create_directory_symlink(outside.path(), kit.data / "linkdir");
    MemoryHelper::SetValue("SomeKey", std::string("v"));

    // The argument asks for the quit that the last check looks for.
    CommonHelper::DeleteUserData(true);

    EXPECT_FALSE(std::filesystem::exists(kit.data / "UserData"));
    EXPECT_FALSE(std::filesystem::exists(kit.data / "ResDLC/install"));
    EXPECT_FALSE(std::filesystem::exists(kit.data / "AssetBundles/a/b.ab"));
    // Files go but the folders that held them stay.
    EXPECT_TRUE(std::filesystem::is_directory(kit.data / "AssetBundles/a"));
    EXPECT_FALSE(std::filesystem::is_symlink(kit.data / "link.txt"));
    EXPECT_EQ(outside.read("keep.txt"), "mine");  // links are removed, never followed
    EXPECT_FALSE(MemoryHelper::HasKey("SomeKey"));
    EXPECT_TRUE(kit.platform().app().isQuitRequested());
}

}  // namespace common_helper_identity_test
}  // namespace m3
