// The game's own client binding a social account over HTTPS: the log-in after a binding carries
// the stored kind and id in its header and the road's credential beside them; the server binds
// only a credential that checks. Nothing secret reaches either log.

#include "tools/m3server/SocialCredential.h"
#include "tools/m3server/tests/GameClientKit.h"

#include "core/storage/SettingsKeys.h"
#include "core/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace social_binding_client_test {

using namespace m3;
using namespace m3::test;

class SocialBindingClientTest : public GameClientTest<> {
protected:
    SocialBindingClientTest() : GameClientTest<>("dev-social-1") {}

    std::string key() { return SocialCredential::KeyOf(temp.path() / "data").value(); }
    std::string playerId() { return player->GetUserData().UserId.value_or(""); }
    // Binds locally as the log-in manager does, then logs in again with the credential.
    void bindAndLogIn(const std::string& id, std::optional<std::string> credential) {
        SettingsKeys::BindFB(id);
        wrapper->RequestLogin(nullptr, false, std::move(credential));
        ASSERT_TRUE(waitFor([&] { return idle() && wrapper->LoginState() == ELoginState::LoginSuccess; }));
    }
    std::optional<std::string> owner(const std::string& id) {
        return server->Store().SocialOwner("facebook", id).value();
    }

    LogCapture log;
};

TEST_F(SocialBindingClientTest, OnlyACredentialThatChecksBindsTheAccount) {
    startClient();
    logIn();
    const std::string me = playerId();
    ASSERT_FALSE(me.empty());
    struct Case {
        const char* name;
        std::string id;
        std::optional<std::string> credential;
    };
    const std::string k = key();
    const Case refused[] = {
        {"no credential", "fb-none", std::nullopt},
        {"a forged credential", "fb-forged", std::string(64, 'f')},
        {"the credential of another id", "fb-other", SocialCredential::Sign(k, "facebook", "fb-someone")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        bindAndLogIn(c.id, c.credential);
        EXPECT_EQ(owner(c.id), std::nullopt);
        EXPECT_EQ(playerId(), me);
        const nlohmann::json sent = lastRequest("login");
        EXPECT_EQ(sent.value("social_id", ""), c.id);
        EXPECT_EQ(sent.value("social_type", ""), "facebook");
        EXPECT_FALSE(sent.contains("social_token"));
    }
    const std::string credential = SocialCredential::Sign(k, "facebook", "fb-real");
    bindAndLogIn("fb-real", credential);
    EXPECT_EQ(owner("fb-real"), std::optional<std::string>(me));
    // A later log-in without the credential still reaches the same account and binds nothing new.
    bindAndLogIn("fb-real", std::nullopt);
    EXPECT_EQ(playerId(), me);
    for (const std::string& secret : {credential, std::string(64, 'f')}) EXPECT_FALSE(log.contains(secret));
}

}  // namespace social_binding_client_test
