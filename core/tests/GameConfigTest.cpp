/*
 * Reads configuration texts and files into GameConfig and checks defaults, enumerations, refusals,
 * the choice of the log level and the text dump. Parse returns a separate object, while
 * LoadCurrent and LoadCurrentFromFile install the one shared instance that Current returns. The
 * first successful load wins, so the fixture drops the instance around each test; otherwise one
 * test's configuration would decide the next test's result. Messages are compared both in the
 * returned error and in the captured log.
 */
#include "core/config/GameConfig.h"

#include "core/tests/LogCapture.h"
#include "core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace game_config_test {

using test::LogCapture;
using test::TempFolder;

class GameConfigTest : public ::testing::Test {
protected:
    // Reset here as well as in TearDown, since tests of other suites in the same process may load
    // a configuration too.
    void SetUp() override { GameConfig::ResetCurrent(); }
    void TearDown() override { GameConfig::ResetCurrent(); }

    LogCapture log_;
};

// A failed parse is recorded without ending the test, and the caller gets a default configuration
// to go on with, so value() isn't called on a failed Result.
GameConfig parsed(std::string_view text) {
    plat::Result<GameConfig> config = GameConfig::Parse(text, "test");
    EXPECT_TRUE(config.ok()) << (config.ok() ? "" : config.error());
    return config.ok() ? config.value() : GameConfig{};
}

TEST_F(GameConfigTest, EmptyObjectGivesTheDefaultsAndTheReleaseServer) {
    const GameConfig config = parsed("{}");
    EXPECT_EQ(config.VersionName, "1.0.0");
    // A text, not a number: a JSON number for this key is refused, as the test of bad values
    // shows.
    EXPECT_EQ(config.VersionCode, "100000");
    EXPECT_EQ(config.PackageName, "");
    EXPECT_EQ(config.LogLevel, "");
    EXPECT_FALSE(config.EnableAds);
    EXPECT_FALSE(config.EnableNetwork);
    EXPECT_FALSE(config.EnableGoldenFinger);
    EXPECT_EQ(config.ChannelType, EChannelType::AllSDK);
    EXPECT_EQ(config.Platform, EBuildPlatform::apk);
    // This default has to be set on purpose. The number 0 means debug, so a field that was merely
    // zeroed would select the debug server.
    EXPECT_EQ(config.ServerType, EServerType::release);
    EXPECT_FALSE(config.IsDebugServer());
}

TEST_F(GameConfigTest, MissingOrUnknownServerTypeRunsAsRelease) {
    struct Case {
        const char* text;
        EServerType expected;
    };
    // Unknown numbers and names fall back to release instead of failing, so a typing error can't
    // switch a build to the debug server. Names are compared with their case: "Debug" is unknown
    // and gives release, "debug" is known.
    const Case cases[] = {
        {R"({})", EServerType::release},
        {R"({"ServerType":null})", EServerType::release},
        {R"({"ServerType":7})", EServerType::release},
        {R"({"ServerType":-1})", EServerType::release},
        {R"({"ServerType":"prod"})", EServerType::release},
        {R"({"ServerType":"Debug"})", EServerType::release},
        {R"({"ServerType":0})", EServerType::debug},
        {R"({"ServerType":"debug"})", EServerType::debug},
        {R"({"ServerType":1})", EServerType::local},
        {R"({"ServerType":"awstest"})", EServerType::awstest},
        {R"({"ServerType":3})", EServerType::release},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsed(c.text).ServerType, c.expected);
    }
}

TEST_F(GameConfigTest, EnumerationsReadAsNumbersOrNames) {
    EXPECT_EQ(parsed(R"({"ChannelType":3})").ChannelType, EChannelType::China);
    EXPECT_EQ(parsed(R"({"ChannelType":"China"})").ChannelType, EChannelType::China);
    EXPECT_EQ(parsed(R"({"Platform":"wxMinigame"})").Platform, EBuildPlatform::wxMinigame);
}

TEST_F(GameConfigTest, BadValuesFailTheWholeReadNamingTheKey) {
    struct Case {
        const char* text;
        const char* key;
    };
    // ChannelType is stricter than ServerType: 9 or "china" fails the whole read here, while an
    // unknown server falls back to release. ServerType still refuses a value of the wrong kind,
    // such as true.
    const Case cases[] = {
        {R"({"EnableAds":"yes"})", "EnableAds"}, {R"({"VersionCode":100000})", "VersionCode"},
        {R"({"ChannelType":9})", "ChannelType"}, {R"({"ChannelType":"china"})", "ChannelType"},
        {R"({"Platform":[]})", "Platform"},      {R"({"ServerType":true})", "ServerType"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Parse gets the text itself; the path is only the name of the source, which the error has
        // to repeat.
        plat::Result<GameConfig> config = GameConfig::Parse(c.text, "assets/config/gameconfig.json");
        ASSERT_FALSE(config.ok());
        EXPECT_NE(config.error().find(std::string("member \"") + c.key + "\""), std::string::npos)
            << config.error();
        EXPECT_NE(config.error().find("assets/config/gameconfig.json"), std::string::npos);
    }
}

TEST_F(GameConfigTest, ServerCaFileIsReadAsTextAndDefaultsToTheSystemStore) {
    EXPECT_EQ(parsed("{}").ServerCaFile, "");
    EXPECT_EQ(parsed(R"({"ServerCaFile":"/tmp/dev/cert.pem"})").ServerCaFile, "/tmp/dev/cert.pem");
    // A number is refused rather than turned into the text "7".
    EXPECT_FALSE(GameConfig::Parse(R"({"ServerCaFile":7})", "test").ok());
}

TEST_F(GameConfigTest, UnknownKeysAreIgnored) {
    // "appname" comes last and differs only in case, so a comparison that ignored case would end
    // up with "other".
    const GameConfig config = parsed(R"({"AppName":"Match3","Extra":{"a":1},"appname":"other"})");
    EXPECT_EQ(config.AppName, "Match3");
}

TEST_F(GameConfigTest, StoredLogLevelOverridesInEveryBuildWithoutHidingErrors) {
    struct Case {
        const char* configured;
        const char* stored;
        EServerType server;
        E_LogLevel expected;
    };
    // A stored level that isn't empty replaces the configured one, on each server type tried here.
    // If the configured level shows errors, the result is raised to at least Error: Info with None
    // gives Error, and so does Info with the unknown name "verbose". A configured None has no
    // errors to protect, so None with None stays None. Without a stored level the configured one
    // counts, and an unknown name such as "info" means None.
    const Case cases[] = {
        {"Info", "Warning", EServerType::debug, E_LogLevel::Warning},
        {"Info", "Warning", EServerType::release, E_LogLevel::Warning},
        {"Info", "", EServerType::debug, E_LogLevel::Info},
        {"Warning", "Info", EServerType::debug, E_LogLevel::Info},
        {"Error", "Info", EServerType::release, E_LogLevel::Info},
        {"Error", "Info", EServerType::local, E_LogLevel::Info},
        {"Error", "Warning", EServerType::awstest, E_LogLevel::Warning},
        {"Warning", "Error", EServerType::release, E_LogLevel::Error},
        // A stored setting never quiets errors the configured level shows.
        {"Info", "None", EServerType::debug, E_LogLevel::Error},
        {"Error", "Exception", EServerType::release, E_LogLevel::Error},
        {"Info", "verbose", EServerType::debug, E_LogLevel::Error},
        {"None", "Warning", EServerType::release, E_LogLevel::Warning},
        {"None", "None", EServerType::release, E_LogLevel::None},
        {"info", "", EServerType::debug, E_LogLevel::None},
        {"", "", EServerType::release, E_LogLevel::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.configured) + " / " + c.stored + " / " + std::string(NameOf(c.server)));
        GameConfig config;
        config.LogLevel = c.configured;
        config.ServerType = c.server;
        // The level is shared by the whole process, so each row starts from the same one and not
        // from what the row before left.
        LogUtil::SetLogLevelQuiet(E_LogLevel::Info);
        config.ApplyLogLevel(c.stored);
        EXPECT_EQ(LogUtil::LogLevel(), c.expected);
    }
}

TEST_F(GameConfigTest, ToStringDumpsEveryKeyInOrderOnlyWhileLogging) {
    GameConfig config = parsed(R"({"ChannelType":3,"EnableAds":true,"AppName":"M"})");
    const std::string dump = config.ToString();
    // The order is fixed and doesn't follow the input, where ChannelType comes first. Each value
    // is followed by a space and a line feed, so an empty one shows as two spaces after the equals
    // sign.
    EXPECT_EQ(dump,
              "VersionName = 1.0.0 \nVersionCode = 100000 \nPackageName =  \nLogLevel =  \nRouterUrl =  \n"
              "WebSocketUrl =  \nEnableAds = True \nEnableNetwork = False \nEnableGoldenFinger = False \n"
              "Channel =  \nChannelType = China \nAppName = M \nPlatform = apk \nServerType = release \n"
              "NtpServer =  \nServerCaFile =  \nUpdateDeadline = 20 \n");
    LogUtil::SetLogLevelQuiet(E_LogLevel::None);
    // The result depends on the current log level, so the dump is fit for logging but not for
    // storing or comparing configurations.
    EXPECT_EQ(config.ToString(), "");
}

TEST_F(GameConfigTest, LoadingInstallsTheSharedInstanceOnce) {
    EXPECT_EQ(GameConfig::TryCurrent(), nullptr);
    ASSERT_TRUE(GameConfig::LoadCurrent(R"({"AppName":"First"})", "gameconfig").ok());
    const GameConfig& current = GameConfig::Current();
    EXPECT_EQ(current.AppName, "First");
    EXPECT_TRUE(log_.contains("GameConfig _instance = VersionName = 1.0.0"));
    // The instance never changes while the game runs: references to it stay valid.
    ASSERT_TRUE(GameConfig::LoadCurrent(R"({"AppName":"Second"})", "gameconfig").ok());
    // Compares addresses, not contents: a second load reports success but must neither replace the
    // object nor change it in place.
    EXPECT_EQ(&GameConfig::Current(), &current);
    EXPECT_EQ(GameConfig::Current().AppName, "First");
}

TEST_F(GameConfigTest, UnreadableConfigurationFailsOnceWithAClearMessage) {
    TempFolder dir;
    dir.put("broken.json", R"({"VersionName": "1.0", "EnableAds": )");
    dir.put("wrong.json", R"({"EnableAds": "yes"})");
    // Well-formed, but 1e999 is beyond the range of a double. The expected message is about the
    // number and not about EnableAds, so the text is parsed completely before the types of members
    // are checked.
    dir.put("huge.json", R"({"VersionName": "1.0", "EnableAds": 1e999})");
    struct Case {
        const char* name;
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {"missing", dir / "none.json",
         "获取GameConfig错误,GameConfig为空,请先在编辑器模式下创建GameConfig,path = "},
        {"not JSON", dir / "broken.json", "not valid JSON at byte"},
        {"wrong type", dir / "wrong.json", "member \"EnableAds\": expected true or false"},
        {"number too large", dir / "huge.json", "not valid JSON: a number too large for its kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines from earlier cases would spoil the check for exactly one error at the end of the
        // loop.
        log_.clear();
        plat::Result<> loaded = GameConfig::LoadCurrentFromFile(c.path);
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.error().find(c.message), std::string::npos) << loaded.error();
        EXPECT_NE(loaded.error().find(c.path), std::string::npos) << loaded.error();
        // A failed load installs nothing, so a later attempt can still succeed.
        EXPECT_EQ(GameConfig::TryCurrent(), nullptr);
        // One error line, the same the caller gets.
        EXPECT_EQ(log_.texts(LogSeverity::Error), std::vector<std::string>{loaded.error()});
    }
}

TEST_F(GameConfigTest, EmptyTextCountsAsMissing) {
    plat::Result<> loaded = GameConfig::LoadCurrent("", "gameconfig");
    ASSERT_FALSE(loaded.ok());
    // An empty text gets the message for a missing configuration, not the one for invalid JSON.
    EXPECT_NE(loaded.error().find("GameConfig为空"), std::string::npos);
}

TEST_F(GameConfigTest, CurrentBeforeALoadStopsWithAMessage) {
    // In this style the child process starts the test program afresh and runs only this test, so
    // it doesn't depend on threads that earlier tests may have started.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(GameConfig::Current(), "GameConfig::Current used before the game configuration was loaded");
}

TEST_F(GameConfigTest, ShippedConfigurationReadsAsARelease) {
    // The macro is a string literal that the compiler joins with the path, so the file in the
    // source tree is read.
    ASSERT_TRUE(GameConfig::LoadCurrentFromFile(M3_SOURCE_DIR "/assets/config/gameconfig.json").ok());
    const GameConfig& config = GameConfig::Current();
    EXPECT_EQ(config.ServerType, EServerType::release);
    // The level must be written in the file: an empty one would mean None and switch logging off.
    EXPECT_EQ(config.LogLevel, "Info");
    EXPECT_FALSE(config.EnableGoldenFinger);
    EXPECT_FALSE(config.PackageName.empty());
    EXPECT_EQ(config.NtpServer, "pool.ntp.org");
}

}  // namespace game_config_test
}  // namespace m3
