/*
 * Tests the channel settings: enumeration names, the shipped JSON asset, channel and SDK lookups,
 * loading of the shared instance, and the errors for bad text. Tests either parse a text directly
 * or install a TextLoader, which serves a fixed text to ChannelSettings::Instance and counts the
 * requests. The fixture resets the shared instance around each of its tests and captures the log,
 * so that messages, and their absence, can be checked.
 */
#include "core/config/ChannelSettings.h"

#include "core/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace m3 {
namespace channel_settings_test {

// Binary mode hands the bytes over unchanged. A file that cannot be opened gives "" here, not an
// error.
std::string shippedAsset() {
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/assets/config/ChannelSettings.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Serves one text and counts how often it was asked.
class TextLoader : public ChannelSettingsLoader {
public:
    // The counter is a reference to the fixture's loads, because the loader itself is handed over
    // to ChannelSettings and the test keeps no access to it.
    TextLoader(std::optional<std::string> text, int& loads) : text_(std::move(text)), loads_(loads) {}
    std::optional<std::string> LoadText(std::string_view name) override {
        // Counted before the name is checked, so a request for a wrong name shows up in the count
        // as well.
        ++loads_;
        if (name != ChannelSettings::kAssetName) return std::nullopt;
        return text_;
    }

private:
    std::optional<std::string> text_;
    int& loads_;
};

class ChannelSettingsTest : public ::testing::Test {
protected:
    // The instance is shared by the whole process. Resetting it before and after keeps a test
    // independent of the order the tests run in.
    ChannelSettingsTest() { ChannelSettings::ResetInstance(); }
    ~ChannelSettingsTest() override { ChannelSettings::ResetInstance(); }

    // Passing std::nullopt plays the part of an asset that does not exist.
    void install(std::optional<std::string> text) {
        ChannelSettings::SetLoader(std::make_unique<TextLoader>(std::move(text), loads));
    }
    // A failed parse is recorded as a test failure, and default settings are returned so that the
    // caller can still dereference the pointer.
    static std::unique_ptr<ChannelSettings> parse(const std::string& text) {
        auto parsed = ChannelSettings::Parse(text, "test");
        EXPECT_TRUE(parsed.ok()) << parsed.error();
        return parsed.ok() ? std::move(parsed).value() : std::make_unique<ChannelSettings>();
    }

    test::LogCapture log;
    int loads = 0;
};

// Each enumeration's names come from the same list as its members: every member once, named as
// written (the shipped asset and the build tools name them), and every name reads back.
template <class E>
void expectNamedOnce(std::size_t members, std::vector<std::pair<E, std::string_view>> pinned) {
    // E{} only selects the EnumNames overload. The ASSERT on the size leaves this helper alone, so
    // the calling test still goes on to its next enumeration.
    const auto names = EnumNames(E{});
    ASSERT_EQ(names.size(), members);
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(std::string(names[i].name));
        // With the size already checked, value == index proves that no member is missing or listed
        // twice: 16 names must carry the values 0 to 15. A name used for two members would read
        // back as one value and fail for the other.
        EXPECT_EQ(static_cast<std::size_t>(names[i].value), i);  // values 0, 1, 2, ... in order
        EXPECT_EQ(EnumFromName<E>(names[i].name), names[i].value);
    }
    // The loop above compares the table with itself and cannot notice a renamed entry. These
    // literal spellings can.
    for (const auto& [value, name] : pinned) {
        EXPECT_EQ(NameOf(value), name);
        EXPECT_EQ(EnumFromName<E>(name), value);
    }
}

TEST(ChannelEnumsTest, EveryMemberHasItsWrittenNameOnce) {
    expectNamedOnce<ESDKType>(16, {{ESDKType::Adjust, "Adjust"},
                                   {ESDKType::MaxSDK, "MaxSDK"},
                                   {ESDKType::ToBidSDK, "ToBidSDK"},
                                   {ESDKType::OAID, "OAID"}});
    expectNamedOnce<EMaxSDKMediationType>(
        11, {{EMaxSDKMediationType::Facebook, "Facebook"}, {EMaxSDKMediationType::Fyber, "Fyber"}});
    expectNamedOnce<EAdMobMediationType>(
        6, {{EAdMobMediationType::AppLovin, "AppLovin"}, {EAdMobMediationType::Vangle, "Vangle"}});
    expectNamedOnce<EToBidSDKMediationType>(
        6, {{EToBidSDKMediationType::sigmob, "sigmob"}, {EToBidSDKMediationType::gromore, "gromore"}});
    expectNamedOnce<ETradplusMediationType>(
        5, {{ETradplusMediationType::Tencent, "Tencent"}, {ETradplusMediationType::Mintegral, "Mintegral"}});
    EXPECT_EQ(EnumFromName<ESDKType>("SDKConfig_Max"), std::nullopt);  // a class name is no member name
}

TEST_F(ChannelSettingsTest, TheShippedAssetHasEveryChannelAndNoCredential) {
    const auto settings = parse(shippedAsset());
    // Listed in the order of the enumeration values, 0 to 4, which is also the order expected of
    // ChannelList: types[i] belongs to slot i.
    const EChannelType types[] = {EChannelType::AllSDK, EChannelType::VRDA, EChannelType::Amazon,
                                  EChannelType::China, EChannelType::WeChatMiniGame};
    const auto list = settings->ChannelDetails.ChannelList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        ASSERT_NE(list[i], nullptr);
        const Channel& c = *list[i];
        SCOPED_TRACE(std::string(NameOf(c.ChannelType())));
        EXPECT_EQ(c.ChannelType(), types[i]);
        // Credentials live with the authoring tools only.
        EXPECT_EQ(c.S3ID, "");
        EXPECT_EQ(c.S3KEY, "");
        EXPECT_EQ(c.GameInfo.Android.Android签名密码, "");
        EXPECT_EQ(c.GameInfo.Android.Android签名别名密码, "");
        EXPECT_EQ(c.GameAnalytics.AndroidSecretKey, "");
        EXPECT_EQ(c.GameAnalytics.IOSSecretKey, "");
        // Server and delivery addresses are deployment settings, never shipped in the code's data.
        EXPECT_EQ(c.GameInfo.Http外网正式服, "");
        EXPECT_EQ(c.GameInfo.WebSocket外网正式服, "");
    }
    // static_cast checks nothing at run time. It relies on slot 4 being the WeChatMiniGame
    // channel, whose type the loop has compared.
    const auto& mini = static_cast<const Channel_WeChatMiniGame&>(*list[4]);
    EXPECT_EQ(mini.CDN_Debug, "");
    EXPECT_EQ(mini.CDN_Release, "");
    for (const SDKConfigBase* config : settings->SDKConfig.SDKConfigList())
        EXPECT_FALSE(config->DefineSymbol.empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ChannelSettingsTest, GetChannelNeedsExactlyOneRecordOfTheType) {
    // VRDA gets a record although its object is empty. Amazon has no key in the text, so the
    // lookup below finds none.
    auto settings = parse(R"({"ChannelDetails": {"VRDA": {}, "China": {"DefineSymbol": "CN"}}})");
    Channel* china = settings->GetChannel(EChannelType::China);
    ASSERT_NE(china, nullptr);
    EXPECT_EQ(china->DefineSymbol, "CN");
    // The number is pinned as well as the name, because a JSON text may give a channel type as a
    // number.
    EXPECT_EQ(static_cast<int>(china->ChannelType()), 3);
    EXPECT_TRUE(log.lines().empty());

    EXPECT_EQ(settings->GetChannel(EChannelType::Amazon), nullptr);
    EXPECT_EQ(log.texts(LogSeverity::Error),
              std::vector<std::string>{
                  "ChannelSettings--GetChannel error,ChannelList do not exist channelType Amazon"});

    // A second China record in another slot makes the lookup ambiguous.
    log.clear();
    // The lookup goes by each record's own ChannelType(), not by the slot it sits in, so a
    // Channel_China in the WeChatMiniGame slot counts as a second China.
    settings->ChannelDetails.WeChatMiniGame = std::make_unique<Channel_China>();
    EXPECT_EQ(settings->GetChannel(EChannelType::China), nullptr);
    EXPECT_EQ(
        log.texts(LogSeverity::Error),
        std::vector<std::string>{"ChannelSettings--GetChannel error,ChannelList can only have one China"});
    // The errors reach the log whatever its level.
    log.clear();
    LogUtil::SetLogLevelQuiet(E_LogLevel::Exception);
    EXPECT_EQ(settings->GetChannel(EChannelType::Amazon), nullptr);
    EXPECT_EQ(log.texts(LogSeverity::Error).size(), 1u);
}

TEST_F(ChannelSettingsTest, SdkListsFollowTheFieldOrder) {
    // The list mixes names and a number; 0 is Adjust. The active SDKs come back as Adjust, MaxSDK:
    // in field order, not in the order of this text, and without TouTiao.
    auto settings = parse(R"({"ChannelDetails": {"VRDA": {"ActiveSDKList": ["MaxSDK", 0, "TouTiao"]}}})");
    Channel& vrda = *settings->GetChannel(EChannelType::VRDA);
    std::vector<ESDKType> all;
    for (const ChannelSDKBase* sdk : vrda.GetAllSDK()) all.push_back(sdk->SDKType());
    // The 15 records of a channel in field order. ESDKType has 16 members, and TouTiao is not
    // among these.
    const std::vector<ESDKType> expected = {
        ESDKType::Adjust,        ESDKType::GameAnalytics, ESDKType::Aihelp,   ESDKType::Facebook,
        ESDKType::AppleSignIn,   ESDKType::MaxSDK,        ESDKType::Firebase, ESDKType::AdMob,
        ESDKType::AntiAddiction, ESDKType::WXLogin,       ESDKType::Tradplus, ESDKType::YunBu,
        ESDKType::ToBidSDK,      ESDKType::Ump,           ESDKType::OAID};
    EXPECT_EQ(all, expected);
    const std::vector<ChannelSDKBase*> active = vrda.GetActivitySDKList();
    ASSERT_EQ(active.size(), 2u);  // a channel has no TouTiao record
    // Addresses are compared to show that the list points at the channel's own members, not at
    // copies.
    EXPECT_EQ(active[0], &vrda.Adjust);
    EXPECT_EQ(active[1], &vrda.MaxSDK);
}

TEST_F(ChannelSettingsTest, AnSdkRecordFindsItsBuildConfigurationOnceAndRetriesAFailure) {
    // This record belongs to no channel, so its configuration can only come from the shared
    // instance, which has no loader yet.
    ChannelSDK_MaxSDK standalone;
    EXPECT_EQ(standalone.SDKConfig(), nullptr);  // no asset yet
    EXPECT_TRUE(log.contains("Get sdk Config from SDKConfigList failed! SDKType = MaxSDK"));

    install(R"({"SDKConfig": {"MaxSDK": {"DefineSymbol": "MAX"}}})");
    log.clear();
    // The same record is asked again after its failure: a failed search is not remembered, only a
    // successful one.
    const SDKConfigBase* config = standalone.SDKConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config, &ChannelSettings::Instance()->SDKConfig.MaxSDK);
    EXPECT_EQ(config->DefineSymbol, "MAX");
    EXPECT_TRUE(log.lines().empty());

    // Found once, kept: no second search (which would now log the missing loader).
    ChannelSettings::ResetInstance();
    // Only the addresses are compared after the reset; the configuration behind the pointer is not
    // read again.
    EXPECT_EQ(standalone.SDKConfig(), config);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ChannelSettingsTest, ConfigurationTextNamesClassTypeAndDefine) {
    auto settings =
        parse(R"({"SDKConfig": {"MaxSDK": {"DefineSymbol": "MAX_ON"}, "ToBid": {"DefineSymbol": "TB"}}})");
    // No separator follows the class name: the first line is "SDKConfig_Max" and then "SDKType =
    // MaxSDK". The ToBid case shows that the type's name, ToBidSDK, is printed and not the
    // field's.
    EXPECT_EQ(settings->SDKConfig.MaxSDK.ToString(),
              "SDKConfig_MaxSDKType = MaxSDK\nDefineSymbol = MAX_ON\n");
    EXPECT_EQ(settings->SDKConfig.ToBid.ToString(), "SDKConfig_ToBidSDKType = ToBidSDK\nDefineSymbol = TB\n");
}

TEST_F(ChannelSettingsTest, TheInstanceLoadsOnceAndAMissingAssetIsReportedEachTry) {
    install(std::nullopt);
    EXPECT_EQ(ChannelSettings::Instance(), nullptr);
    EXPECT_EQ(ChannelSettings::Instance(), nullptr);
    // Two failed tries make two requests and two errors, so a missing asset can still be picked up
    // later, as the next install shows.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(log.texts(LogSeverity::Error).size(), 2u);

    install(
        R"({"CurrentChannelType": 1, "ChannelDetails": {"VRDA": {"GameInfo": {"Android": {"ChannelName": "gp"}}}}})");
    // The counter is shared by both loaders, so it starts again from 0. Two calls to Instance then
    // leave it at 1, because the second returns the kept object.
    loads = 0;
    ChannelSettings* settings = ChannelSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(ChannelSettings::Instance(), settings);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(settings->CurrentChannelType, EChannelType::VRDA);
    EXPECT_EQ(settings->GetCurrentChannel(), settings->ChannelDetails.VRDA.get());
    EXPECT_EQ(settings->GetCurrentChannelName(), "gp");

    log.clear();
    // The text has no China record, so the current channel cannot be found and its name falls back
    // to "".
    settings->CurrentChannelType = EChannelType::China;
    EXPECT_EQ(settings->GetCurrentChannelName(), "");
    EXPECT_TRUE(log.contains("GetGetCurrentChannelName error,CurrentChannel is null"));
}

TEST_F(ChannelSettingsTest, BadAssetsAreRefusedWithoutQuotingAnySetting) {
    // In order: a number where a text belongs, a missing comma, a text cut off inside a string, an
    // array in place of an object, an array at the top, and an unknown enumeration name. Each
    // holds the marker that must not reach the log.
    const char* texts[] = {
        R"({"ChannelDetails": {"VRDA": {"S3KEY": "sekrit-42", "S3ID": 7}}})",
        R"({"ChannelDetails": {"VRDA": {"S3KEY": "sekrit-42" "S3ID": ""}}})",
        R"({"ChannelDetails": {"VRDA": {"S3KEY": "sekrit-42)",
        R"({"ChannelDetails": ["sekrit-42"]})",
        R"(["sekrit-42"])",
        R"({"CurrentChannelType": "sekrit-42"})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        log.clear();
        // The reset comes before install, since it also drops the loader.
        ChannelSettings::ResetInstance();
        install(std::string(text));
        EXPECT_EQ(ChannelSettings::Instance(), nullptr);
        const auto errors = log.texts(LogSeverity::Error);
        // An ASSERT, because errors[0] is read next and needs an element to be there.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("ChannelSettings error,path = ChannelSettings"), std::string::npos);
        EXPECT_FALSE(log.contains("sekrit"));
    }
}

}  // namespace channel_settings_test
}  // namespace m3
