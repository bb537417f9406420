/*
 * Checks the values that go into a request header and where each is read from. The fixture
 * supplies the player, device and stores; each test changes one source and calls Read again.
 */
#include "net/api/GameHeaderSource.h"

#include "net/api/tests/ServerClientTestKit.h"

#include "core/storage/ProtectedStore.h"

#include <gtest/gtest.h>

namespace m3 {
namespace game_header_source_test {

class GameHeaderSourceTest : public test::ServerClientTest {};

TEST_F(GameHeaderSourceTest, HeaderComesFromThePlayerTheDeviceTheBuildAndTheStores) {
    player->GetUserData().UserId = "u-42";
    const ProtoHeaderValues v = header.Read();
    EXPECT_EQ(v.user_id, "u-42");
    EXPECT_EQ(v.device_id, kDeviceId);
    EXPECT_EQ(v.client_time, 1700000123);
    EXPECT_EQ(v.appversion, GameConfig::Current().VersionName);
    EXPECT_EQ(v.appname, GameConfig::Current().AppName);
    EXPECT_EQ(v.devicemodle, kit.platform().systemInfo().deviceModel);
    EXPECT_EQ(v.systemversion, kit.platform().systemInfo().operatingSystem);
    EXPECT_EQ(v.adjust_adid, "adid-5150");
    EXPECT_EQ(v.fb_email, "player@example.org");
    // A value that is not stored comes back as no value, not as an empty string.
    EXPECT_EQ(v.fb_name, std::nullopt);
    EXPECT_EQ(v.session_token, std::nullopt);
    // The same header object picks up the token on its next Read, so it does not hold on to
    // earlier values.
    ASSERT_TRUE(ProtectedStore::Current()->secureSet(GameHeaderSource::kSessionTokenKey, "t-1").ok());
    EXPECT_EQ(header.Read().session_token, "t-1");
}

TEST_F(GameHeaderSourceTest, SocialPairGoesOnlyWhenBothAreStored) {
    const struct {
        const char* name;
        std::string id;
        std::optional<ESocialType> type;
        bool sent;
    } cases[] = {
        {"both", "fb-77", ESocialType::facebook, true},
        {"no id", "", ESocialType::facebook, false},
        {"no type", "fb-77", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the id and type of the case before; otherwise "no type" would still find the type
        // set by "no id".
        MemoryHelper::UnbindSocialId();
        MemoryHelper::SetSocialId(c.id);
        if (c.type) MemoryHelper::SetSocialType(*c.type);
        const ProtoHeaderValues v = header.Read();
        // Half a pair counts as none: with only the id or only the type stored, both fields stay
        // unset.
        EXPECT_EQ(v.social_id.has_value(), c.sent);
        EXPECT_EQ(v.social_type.has_value(), c.sent);
        if (c.sent) {
            EXPECT_EQ(v.social_id, c.id);
            EXPECT_EQ(v.social_type, MemoryHelper::GetSocialTypeStr());
        }
    }
}

}  // namespace game_header_source_test
}  // namespace m3
