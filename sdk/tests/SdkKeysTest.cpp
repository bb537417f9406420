/*
 * Follows the SDK keys along their path: the shipped settings hold none, a keys file is parsed and
 * checked, its values are written into the channel records, and a run through the hub must not let
 * them out again. The helpers read the real files under M3_SOURCE_DIR, so an edit to those files
 * can fail these tests. The final test depends on the sample values being long and distinct,
 * because it finds leaks by plain text search.
 */
#include "sdk/hub/SdkKeys.h"

#include "sdk/hub/ADJustSDK.h"
#include "sdk/hub/RecordManager.h"
#include "sdk/tests/SdkFixture.h"

#include "net/api/ProtoHeaderSource.h"

#include "core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace m3 {
namespace sdk_keys_test {

using sdk_test::FakeEnvironment;
using sdk_test::LogCapture;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// text, not an exception.
std::string ReadText(const std::string& relative) {
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A parse failure is recorded but does not end the test, and the result is then null. Callers
// therefore assert on the pointer before they use it.
std::unique_ptr<ChannelSettings> Shipped() {
    auto parsed = ChannelSettings::Parse(ReadText("assets/config/ChannelSettings.json"), "shipped");
    EXPECT_TRUE(parsed) << parsed.error();
    return parsed ? std::move(parsed).value() : nullptr;
}

SdkKeys Sample() {
    auto keys = SdkKeys::LoadFile(std::string(M3_SOURCE_DIR) + "/assets/config/sdk-keys.sample.json");
    EXPECT_TRUE(keys) << keys.error();
    // Falls back to an empty key set so that the test can continue with the failure already
    // recorded.
    return keys ? keys.value() : SdkKeys{};
}

// Every value the sample file holds.
std::vector<std::string> SampleValues(const SdkKeys& keys) {
    // Duplicates are kept on purpose, since the check for distinct values compares this list's
    // size with that of a set.
    std::vector<std::string> values;
    for (const auto& [channel, fields] : keys.Channels) {
        for (const auto& [name, value] : fields) values.push_back(value);
    }
    for (const auto& [key, token] : keys.AdjustEventTokens) values.push_back(token);
    return values;
}

TEST(SdkKeysTest, TheShippedSettingsKeepEveryKeyEmpty) {
    std::unique_ptr<ChannelSettings> settings = Shipped();
    ASSERT_TRUE(settings);
    // Counts the records really looked at, so a list of nothing but null entries cannot pass.
    int channels = 0;
    for (Channel* channel : settings->ChannelDetails.ChannelList()) {
        if (channel == nullptr) continue;
        ++channels;
        for (const auto& [name, value] : SdkKeys::ValuesOf(*channel))
            EXPECT_EQ(value, "") << NameOf(channel->ChannelType()) << " " << name;
    }
    EXPECT_GT(channels, 0);
    // Searches the raw text as well, which also covers sample values placed outside the fields
    // that ValuesOf reports.
    const std::string shipped = ReadText("assets/config/ChannelSettings.json");
    for (const std::string& value : SampleValues(Sample()))
        EXPECT_EQ(shipped.find(value), std::string::npos) << value;
}

TEST(SdkKeysTest, TheSampleHoldsDistinctLongValuesForEveryNameAndEventKey) {
    const SdkKeys keys = Sample();
    const std::vector<std::string> values = SampleValues(keys);
    // A set drops repeats, so equal sizes mean distinct values. The leak test needs this, as event
    // tokens are allowed in places where channel keys are not.
    EXPECT_EQ(std::set<std::string>(values.begin(), values.end()).size(), values.size());
    // A very short value could occur in an ordinary log line by chance and look like a leak.
    for (const std::string& v : values) EXPECT_GE(v.size(), 8u) << v;
    for (const auto& [channel, fields] : keys.Channels)
        EXPECT_EQ(fields.size(), SdkKeys::FieldNames().size());
    EXPECT_EQ(keys.Channels.size(), 5u);
    for (std::string_view key : ADJustSDK::EventKeys())
        EXPECT_FALSE(keys.EventToken(std::string(key)).empty()) << key;
    // The loop shows that no event key lacks a token, and the equal count then rules out tokens
    // for keys that the adapter does not list.
    EXPECT_EQ(keys.AdjustEventTokens.size(), ADJustSDK::EventKeys().size());
}

TEST(SdkKeysTest, TheKeysFileFillsTheChannelRecords) {
    std::unique_ptr<ChannelSettings> settings = Shipped();
    ASSERT_TRUE(settings);
    // Changes the settings in place; the record fetched below is read after the keys were written
    // into it.
    Sample().ApplyTo(*settings);
    const Channel* all = settings->GetChannel(EChannelType::AllSDK);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->Adjust.AppToken, "dummy-allsdk-adjust-apptoken");
    EXPECT_EQ(all->AIHelp.Domain, "dummy-allsdk.support.example");
    EXPECT_EQ(all->MaxSDK.AndroidRewardedAdUnit, "dummy-allsdk-maxsdk-androidrewardedadunit");
}

TEST(SdkKeysTest, BadFilesGetAClearErrorWithoutTheirValues) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The expected texts are fragments of the message, so the rest of its wording may change. The
    // misspelt AppTokn row carries a recognisable value to show that the error names the path and
    // not the content. In the control character row the raw string passes a backslash and an n,
    // which the JSON parser turns into a line break.
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {"[1]", "not a JSON object"},
        {R"({"Channel": {}})", "unknown key Channel"},
        {R"({"Channels": {"Mars": {}}})", "unknown channel Mars"},
        {R"({"Channels": {"VRDA": {"Adjust": {"AppTokn": "secretvalue1"}}}})",
         "unknown key VRDA.Adjust.AppTokn"},
        {R"({"Channels": {"VRDA": {"Adjust": {"AppToken": 12}}}})", "VRDA.Adjust.AppToken is not a text"},
        {R"({"Channels": {"VRDA": {"Adjust": {"AppToken": "a\nb"}}}})", "holds a control character"},
        {R"({"AdjustEventTokens": {"app_start": ["x"]}})", "AdjustEventTokens.app_start is not a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = SdkKeys::Parse(c.text, "keys");
        // Stops here if parsing succeeds, because the lines below read the error.
        ASSERT_FALSE(parsed);
        EXPECT_NE(parsed.error().find(c.error), std::string::npos) << parsed.error();
        EXPECT_EQ(parsed.error().find("secretvalue1"), std::string::npos);
    }
    // One character over the limit, the smallest length that must be refused.
    const std::string tooLong(SdkKeys::kMaxValueLength + 1, 'x');
    EXPECT_FALSE(SdkKeys::Parse(R"({"AdjustEventTokens": {"k": ")" + tooLong + "\"}}", "keys"));
}

TEST(SdkKeysTest, OnlyABoundedRegularFileIsRead) {
    test::TempFolder folder;
    const std::string dir = folder.path().string();
    EXPECT_NE(SdkKeys::LoadFile(dir).error().find("not a regular file"), std::string::npos);
    EXPECT_NE(SdkKeys::LoadFile(dir + "/none.json").error().find("missing"), std::string::npos);
    {
        // The inner block closes the stream, so the bytes are written out before LoadFile looks at
        // the size.
        std::ofstream big(dir + "/big.json", std::ios::binary);
        big << std::string(SdkKeys::kMaxFileBytes + 1, ' ');
    }
    EXPECT_FALSE(SdkKeys::LoadFile(dir + "/big.json"));
}

// The header a request would carry: everything personal set.
class PersonalHeader : public ProtoHeaderSource {
public:
    ProtoHeaderValues Read() const override {
        ProtoHeaderValues v;
        // The user id is not among the values searched for later, unlike the six below it.
        v.user_id = "player-1";
        v.device_id = "device-9f8e7d";
        v.session_token = "session-tok-5566";
        v.social_id = "social-id-7788";
        v.fb_email = "mia@mail.example";
        v.fb_name = "Mia Example";
        v.adjust_adid = "adid-secret-1";
        return v;
    }
};

// A scripted run through the hub with the sample keys: no secret reaches a log line, a stand-in's
// record or the stored form of a server record.
TEST(SdkKeysTest, AScriptedRunLeaksNoKeyTokenOrPersonalValue) {
    // Created before everything else, so lines from set-up to the end of the hub are captured.
    LogCapture log;
    PersonalHeader header;
    // Hands over a pointer to a local object, which is why the source is taken out again before
    // the test ends.
    ProtoHeaderSource::Install(&header);
    const SdkKeys keys = Sample();
    std::unique_ptr<ChannelSettings> settings = Shipped();
    ASSERT_TRUE(settings);
    keys.ApplyTo(*settings);

    auto env = std::make_shared<FakeEnvironment>();
    // Creates a VRDA record first, because the assignment below copies into the existing object.
    // It replaces the fixture's key texts with those from the keys file.
    env->SetChannel(EChannelType::VRDA);
    *env->channel = *static_cast<Channel_VRDA*>(settings->GetChannel(EChannelType::VRDA));
    env->keys = &keys;
    env->user.UserId = "player-1";
    env->user.UserCreateTime = env->now - 60;
    env->shopNames["p1"] = "pass";
    {
        // The hub lives in its own block, so whatever it logs or sends while being destroyed is
        // part of the search too.
        SDKManager hub(env);
        RecordManager recorder(hub);
        // Reported before consent is given, so the run covers both sides of that switch.
        recorder.RecordAdsShowEnd(Placement(3), true, "");
        recorder.SetConsent(true);
        env->Vendors().analytics.join();
        // This token comes in from the vendor's side and not from the keys file, so it is added to
        // the search list by hand.
        env->Vendors().analytics.deliverToken("fcm-token-31337");
        env->Vendors().support.reportReady();
        LevelEndReport won;
        won.endType = Reason(88);
        won.level_id = 5;
        recorder.RecordLevelEnd(won);
        recorder.RecordPurchase("p1", "", 1, true, 4.99, 30, false);
        recorder.RecordAdRevenuePaid({"max", "net", "unit-7", "REWARDED", 0.03, "wheel", "USD"});
        recorder.RecordBindSocialAccount("facebook");
        recorder.RecordLoginSuccess(true);
        hub.CallFAQ();
        hub.GetAdjustADID();
        // Lets delayed work fall due while the hub still exists.
        env->Advance(10);
    }
    ProtoHeaderSource::Install(nullptr);

    // Log lines, vendor calls and server records all go into one list, so the same search covers
    // the three.
    std::vector<std::string> texts = log.Lines();
    auto addCalls = [&](const plat::sdk::SdkRecorder& sdk) {
        for (const auto& call : sdk.calls()) {
            // The operation comes first, followed by a blank and the arguments. The prefix test in
            // the search below relies on this form.
            std::string text = call.operation;
            for (const auto& a : call.args) text += " " + a;
            texts.push_back(text);
        }
    };
    addCalls(env->Vendors().attribution);
    addCalls(env->Vendors().analytics);
    addCalls(env->Vendors().gameAnalytics);
    addCalls(env->Vendors().support);
    // Without records the loop below would add nothing and that part of the check would pass
    // unnoticed.
    ASSERT_FALSE(env->records.empty());
    for (const auto& record : env->records)
        texts.push_back(ProtoReqBase::WithoutPersonalMembers(record->ToJson()).dump());

    std::vector<std::string> secrets = {"device-9f8e7d",    "session-tok-5566", "social-id-7788",
                                        "mia@mail.example", "Mia Example",      "adid-secret-1",
                                        "fcm-token-31337"};
    for (const auto& [channel, fields] : keys.Channels) {
        for (const auto& [name, value] : fields) secrets.push_back(value);
    }
    // Event tokens may reach the attribution SDK itself, and nowhere else.
    std::vector<std::string> tokens;
    for (const auto& [key, token] : keys.AdjustEventTokens) tokens.push_back(token);
    std::size_t scanned = 0;
    for (const std::string& text : texts) {
        ++scanned;
        // Comes before the skip below, so tracking calls are still searched for keys and personal
        // values.
        for (const std::string& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << text;
        // A match at position 0 means the text starts with the operation name. These calls carry
        // event tokens by design and are excused from the token search alone.
        if (text.rfind("trackEvent ", 0) == 0 || text.rfind("trackRevenue ", 0) == 0) continue;
        for (const std::string& token : tokens) EXPECT_EQ(text.find(token), std::string::npos) << text;
    }
    // A lower bound on the amount of text searched, so the test cannot pass because the run
    // produced almost nothing.
    EXPECT_GT(scanned, 50u);
    EXPECT_GT(env->Vendors().attribution.count("trackEvent"), 30u);  // the run did reach the trackers
    EXPECT_EQ(env->Vendors().support.count("updateUserInfo"), 1u);
}

}  // namespace sdk_keys_test
}  // namespace m3
