/*
 * Checks how a request record turns header values and its own members into JSON. The fixture
 * installs one shared source before a record is made; the record takes the values at construction
 * and again in ReloadBasicInfo(), and ToJson() writes what it holds. The last test follows a
 * request through storage: personal members are taken out, then filled in from the source as it is
 * at sending.
 */
#include "net/api/ProtoReqBase.h"

#include <gtest/gtest.h>

namespace m3 {
namespace proto_req_base_test {

class FakeSource : public ProtoHeaderSource {
public:
    ProtoHeaderValues values;
    // Returns a copy, so a test changes the values between calls to act out time passing or a
    // change of player.
    ProtoHeaderValues Read() const override { return values; }
};

struct SampleReq : ProtoReqBase {
    std::string ProtoId() const override { return "sample"; }
    std::string note = "hi";

protected:
    // The note lands in the same flat object as the header members, beside user_id and the rest.
    void WriteMembers(nlohmann::json& json) const override { json["note"] = note; }
};

class ProtoReqBaseTest : public ::testing::Test {
protected:
    ProtoReqBaseTest() {
        source.values.user_id = "u1";
        source.values.device_id = "dev";
        source.values.client_time = 1000;
        source.values.packagename = "com.game";
        source.values.social_id = "s1";
        source.values.social_type = "facebook";
        source.values.fb_name = "Ann";
        source.values.fb_age = 30;
        // The source is a member of the fixture and is installed by address, so the destructor has
        // to uninstall it before the member is destroyed.
        ProtoHeaderSource::Install(&source);
    }
    ~ProtoReqBaseTest() override { ProtoHeaderSource::Install(nullptr); }
    FakeSource source;
};

TEST_F(ProtoReqBaseTest, JsonHoldsTheHeaderFixedMembersAndNoRequestId) {
    SampleReq req;
    const nlohmann::json json = req.ToJson();
    EXPECT_EQ(json.at("Priority"), 2);
    EXPECT_FALSE(json.contains("ProtoId"));
    EXPECT_FALSE(json.contains("sample"));
    EXPECT_EQ(json.at("timezone_offset"), 28800);
    EXPECT_EQ(json.at("push_type"), "Firebase");
    EXPECT_EQ(json.at("push_id"), "");
    EXPECT_EQ(json.at("onsignal_playerid"), "");
    EXPECT_EQ(json.at("note"), "hi");
    EXPECT_EQ(json.at("user_id"), "u1");
    EXPECT_EQ(json.at("client_time"), 1000);
    EXPECT_EQ(json.at("fb_age"), 30);
    // What the source leaves unset is null.
    EXPECT_TRUE(json.at("country").is_null());
    EXPECT_TRUE(json.at("res_version").is_null());
    // A JSON number 2.0 would also compare equal to 2 above; only the written text shows that it
    // is an integer.
    EXPECT_NE(json.dump().find("\"Priority\":2"), std::string::npos);
}

TEST_F(ProtoReqBaseTest, ReloadTakesTheValuesOfTheMomentOfSending) {
    SampleReq req;
    source.values.client_time = 1060;
    // The record was made when the source said 1000, and changing the source doesn't reach it
    // until the reload.
    EXPECT_EQ(req.ToJson().at("client_time"), 1000);
    req.ReloadBasicInfo();
    EXPECT_EQ(req.ToJson().at("client_time"), 1060);
}

TEST_F(ProtoReqBaseTest, PlayerAndSocialMembersStayWhenTheirConditionFails) {
    SampleReq req;
    // With these unset, a reload leaves the earlier values alone instead of writing null. The
    // social id is still set in the source, but the missing type is enough to fail the condition.
    source.values.user_id.reset();
    source.values.social_type.reset();
    req.ReloadBasicInfo();
    const nlohmann::json json = req.ToJson();
    EXPECT_EQ(json.at("user_id"), "u1");
    EXPECT_EQ(json.at("social_id"), "s1");
    EXPECT_EQ(json.at("social_type"), "facebook");
}

TEST_F(ProtoReqBaseTest, WithoutASourceTheSourcedMembersAreNull) {
    // Has to come before the record is made, because construction already reads the source.
    ProtoHeaderSource::Install(nullptr);
    SampleReq req;
    const nlohmann::json json = req.ToJson();
    EXPECT_TRUE(json.at("user_id").is_null());
    EXPECT_TRUE(json.at("device_id").is_null());
    EXPECT_EQ(json.at("Priority"), 2);
}

TEST_F(ProtoReqBaseTest, StoredFormDropsPersonalMembersAndRefillPutsTheCurrentOnesBack) {
    SampleReq req;
    const nlohmann::json stored = ProtoReqBase::WithoutPersonalMembers(req.ToJson());
    for (std::string_view member : ProtoReqBase::kPersonalMembers) {
        SCOPED_TRACE(member);
        EXPECT_FALSE(stored.contains(std::string(member)));
    }
    EXPECT_EQ(stored.at("client_time"), 1000);
    EXPECT_EQ(stored.at("note"), "hi");

    source.values.user_id = "u2";
    source.values.device_id = "dev2";
    source.values.client_time = 2000;
    nlohmann::json sent = stored;
    ProtoReqBase::RefillPersonalMembers(sent, source.Read());
    EXPECT_EQ(sent.at("user_id"), "u2");
    EXPECT_EQ(sent.at("device_id"), "dev2");
    EXPECT_EQ(sent.at("fb_name"), "Ann");
    EXPECT_EQ(sent.at("social_id"), "s1");
    EXPECT_EQ(sent.at("client_time"), 1000);  // the header it was made with
}

}  // namespace proto_req_base_test
}  // namespace m3
