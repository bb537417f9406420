/*
 * Runs the client's account requests against a test server: gift codes, phone log-in, user name
 * and account deletion. A case logs in, sends through `wrapper`, then lets `waitFor` run until a
 * callback, a log line or the server's own record shows that the reply was handled. Only then does
 * it compare what the server recorded (`served`), what the player's data holds and which tips and
 * award pages reached `services`. Logs and records grow over a whole test, so the checks count
 * from a baseline taken before the request.
 */
#include "tools/m3server/tests/ServicesClientKit.h"

#include "net/api/HttpWrapper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace m3 {
namespace http_wrapper_account_test {

using test::ServicesClientTest;

class HttpWrapperAccountTest : public ServicesClientTest {
protected:
    // Redeems a code; answers once its reply was handled.
    void redeem(const std::string& code, int* closed = nullptr) {
        // The log keeps the lines of earlier redeems in the same test, so the wait is for one line
        // more than there were before sending.
        const std::size_t before = logCount("OnReceiveExchangeCDKeyCallback");
        // `closed` is copied as a pointer and used when the award page closes, after this helper
        // has returned, so the caller's counter must outlive the page.
        wrapper->RequestExchangeCDKey(code, [closed] {
            if (closed != nullptr) ++*closed;
        });
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(waitFor([&] { return logCount("OnReceiveExchangeCDKeyCallback") == before + 1; }));
    }
    // Codes are appended, so the last line holds the newest one, and the code is what follows its
    // first space: "x 123456" gives "123456". Without a space `find` gives npos, npos + 1 wraps to
    // 0 and the whole line comes back; a file that can't be opened gives an empty string.
    std::string lastSmsCode() const {
        std::ifstream in(dataDir() / "sms-codes");
        std::string line;
        std::string last;
        while (std::getline(in, line)) last = line;
        return last.substr(last.find(' ') + 1);
    }
    // `error` stays empty unless the failure callback ran, so it tells a refusal from no answer at
    // all. `askCode` leaves `phone` and `credential` empty.
    struct PhoneResult {
        bool success = false;
        std::optional<std::int32_t> error;
        std::string phone;
        std::string credential;
    };
    PhoneResult askCode(const std::string& number) {
        PhoneResult result;
        bool done = false;
        wrapper->RequestPhoneNumberVerifyCode(
            number, [&] { result.success = done = true; },
            [&](std::int32_t status) {
                result.error = status;
                done = true;
            });
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // The callbacks write to locals by reference, hence the wait before returning.
        EXPECT_TRUE(waitFor([&] { return done; }));
        return result;
    }
    PhoneResult logInByPhone(const std::string& number, const std::string& code) {
        PhoneResult result;
        bool done = false;
        wrapper->RequestPhoneNumberLogin(
            number, code,
            [&](std::string phone, std::string credential) {
                result.success = done = true;
                result.phone = std::move(phone);
                result.credential = std::move(credential);
            },
            [&](std::int32_t status) {
                result.error = status;
                done = true;
            });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return result;
    }
};

TEST_F(HttpWrapperAccountTest, TheGiftCodeStatusesThroughTheServer) {
    loggedIn();
    // Each redeem reports this level to the server, and it lies below the 30 set for VETERAN.
    player->GetUserData().MaxPassLevelId = 12;
    ASSERT_TRUE(server->Services().AddCDKey("WELCOME", "Gold=50+Prop_1=1", 0));
    ASSERT_TRUE(server->Services().AddCDKey("VETERAN", "Gold=500", 30));
    struct Case {
        const char* typed;
        std::int32_t status;  // as the server answered
        const char* tips;     // shown; empty: none
        std::int32_t gold;    // gained
    };
    // The order of the rows matters: the first uses up WELCOME, so the same code gets status 4 in
    // the second. VETERAN is refused at level 12 and its tip carries the 30 it was added with.
    const Case cases[] = {
        {"  WELCOME\t", 0, "", 50},  // sent trimmed
        {"WELCOME", 4, "cdk_007", 0},
        {"NOSUCHCODE", 2, "cdk_005", 0},
        {"VETERAN", 7, "cdk_008 30", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::int32_t gold = player->GetUserData().Gold;
        const std::size_t tips = services.tips.size();
        redeem(c.typed);
        ASSERT_FALSE(served("cdkey").empty());
        EXPECT_EQ(served("cdkey").back().Status, std::optional<std::int32_t>(c.status));
        EXPECT_EQ(served("cdkey").back().Request["level"], 12);
        EXPECT_EQ(player->GetUserData().Gold, gold + c.gold);
        if (std::string(c.tips).empty()) {
            EXPECT_EQ(services.tips.size(), tips);
        } else {
            ASSERT_EQ(services.tips.size(), tips + 1);
            EXPECT_EQ(services.tips.back(), c.tips);
        }
    }
    // The first row was typed with blanks and a tab round it, yet the server received the bare
    // code.
    EXPECT_EQ(served("cdkey").front().Request["key"], "WELCOME");
    // One page for four redeems: the three refusals open none.
    ASSERT_EQ(services.awardPages.size(), 1U);
    EXPECT_EQ(services.awardPages[0].ShowType, EGeneralAwardShowType::AppearInPlace);
    EXPECT_EQ(player->GetItemCount("Prop_1"), 1);
}

TEST_F(HttpWrapperAccountTest, AGiftCodeLongerThanSixtyFourIsNotSentAndTheAwardPageRunsTheCallerOnClose) {
    loggedIn();
    redeem("C");  // answered: unknown
    // Taken after the first redeem, so that only requests sent later are counted.
    const std::uint64_t sent = mark();
    wrapper->RequestExchangeCDKey(std::string(65, 'C'));
    // A request that must not be sent gives nothing to wait for, so a fixed number of frames gives
    // it time to show up.
    frames(20);
    EXPECT_TRUE(served("cdkey", sent).empty());
    EXPECT_EQ(services.tips.back(), "cdk_005");

    // 64 is the longest code that goes out: the one of 65 above stopped in the client, this one is
    // sent and paid.
    ASSERT_TRUE(server->Services().AddCDKey(std::string(64, 'C'), "Gold=1", 0));
    int closed = 0;
    redeem(std::string(64, 'C'), &closed);
    ASSERT_EQ(services.awardPages.size(), 1U);
    // The page has opened but not closed, so the caller's action must not have run yet.
    EXPECT_EQ(closed, 0);
    services.awardPages[0].HandleOnCloseAction();
    EXPECT_EQ(closed, 1);
}

TEST_F(HttpWrapperAccountTest, ThePhoneCodeLogInAndItsErrors) {
    loggedIn();
    EXPECT_EQ(askCode("12").error, std::optional<std::int32_t>(2));
    ASSERT_TRUE(askCode("+6421555123").success);
    struct stat info {};
    ASSERT_EQ(::stat((dataDir() / "sms-codes").c_str(), &info), 0);
    // The mask keeps the permission bits; 0600 lets only the owner read and write the file that
    // holds the codes.
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    const std::string code = lastSmsCode();
    ASSERT_EQ(code.size(), 6U);
    // The wrong guess must differ from the real code, so "111111" stands in when the code happens
    // to be "000000".
    EXPECT_EQ(logInByPhone("+6421555123", code == "000000" ? "111111" : "000000").error,
              std::optional<std::int32_t>(3));
    // The wrong try before it has not used up the code.
    const PhoneResult right = logInByPhone("+6421555123", code);
    EXPECT_TRUE(right.success);
    EXPECT_EQ(right.phone, "+6421555123");
    EXPECT_EQ(logInByPhone("+6421555123", code).error, std::optional<std::int32_t>(3));  // used up

    server->Stop();
    // No server answers now, so the client reports its own status through the same error callback.
    EXPECT_EQ(askCode("+6421555123").error, std::optional<std::int32_t>(kMadeUpReplyStatus));
}

TEST_F(HttpWrapperAccountTest, ARunThatRedeemsACodeAndLogsInByPhoneLogsNoneOfThem) {
    const std::string giftCode = "GIFT-7Q2K9Z";
    const std::string number = "+64215559876";
    loggedIn();
    ASSERT_TRUE(server->Services().AddCDKey(giftCode, "Gold=5", 0));
    // One accepted redeem and one repeat, so the log lines of both outcomes are searched.
    redeem("  " + giftCode + " ");
    redeem(giftCode);
    ASSERT_TRUE(askCode(number).success);
    const std::string code = lastSmsCode();
    ASSERT_TRUE(logInByPhone(number, code).success);
    std::vector<std::string> lines = clientLog();
    const std::vector<std::string> serverLines = serverLogLines();
    lines.insert(lines.end(), serverLines.begin(), serverLines.end());
    // With nearly empty logs the loop below would pass without having checked anything.
    ASSERT_GT(lines.size(), 20U);
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(line.find(giftCode), std::string::npos);
        // Only the last seven digits are looked for, which also finds the number written without
        // its prefix.
        EXPECT_EQ(line.find("5559876"), std::string::npos);
        EXPECT_EQ(line.find(code), std::string::npos);
    }
}

TEST_F(HttpWrapperAccountTest,
       TheServerKeepsTheStoredNameForOneOutsideFourToSixteenUnitsOrWithAForbiddenWord) {
    loggedIn();
    // `stored` is the name the server holds after the row; a refused name leaves the one from the
    // last accepted row, so the rows depend on their order.
    struct Case {
        std::string name;
        std::int32_t status;
        std::string stored;
    };
    // A Chinese character counts as two units: eight make 16 and pass, nine make 18 and are
    // refused. "abc" has 3, one too few, and 17 letters are one too many.
    const Case cases[] = {
        {"Kiri", 0, "Kiri"},
        {"abc", 1, "Kiri"},
        {"一二三四五六七八", 0, "一二三四五六七八"},
        {"一二三四五六七八九", 1, "一二三四五六七八"},
        {std::string(17, 'a'), 1, "一二三四五六七八"},
        {"mr shit", 1, "一二三四五六七八"},
        {"Ab12", 0, "Ab12"},
    };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->GetUserData().UserName = c.name;
        wrapper->RequestUpdateUserInfo();
        ++sent;
        ASSERT_TRUE(waitFor([&] { return served("update_user_info").size() == sent; }));
        EXPECT_EQ(served("update_user_info").back().Status, c.status);
        // Asked with no friends, the ranking holds just the user's own row, which shows the stored
        // name.
        auto rows = server->Services().FriendRanks(userId(), {});
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows.value().size(), 1u);
        EXPECT_EQ(rows.value()[0].Name, c.stored);
    }
}

TEST_F(HttpWrapperAccountTest, TheProfileIsReportedAndDeletingTheAccountTakesItsRows) {
    loggedIn();
    player->GetUserData().UserName = "Kiri";
    wrapper->RequestUpdateUserInfo();
    ASSERT_TRUE(waitFor([&] { return served("update_user_info").size() == 1; }));
    EXPECT_EQ(served("update_user_info")[0].HttpStatus, 200) << served("update_user_info")[0].Refusal;
    EXPECT_EQ(served("update_user_info")[0].Request["name"], "Kiri");
    EXPECT_EQ(served("update_user_info")[0].Request["avatar"], player->GetUserHead());
    EXPECT_EQ(services.memberInfos, 1);
    // Gives the account a mail, so the deletion has more than the user's own row to take away.
    addMail(0, "Gold=1");

    bool deleted = false;
    wrapper->HttpRequest<Proto_DeleteAccountResp>(
        std::make_shared<Proto_DeleteAccountReq>(),
        [&](std::shared_ptr<Proto_DeleteAccountResp> r) { deleted = r->status == 0; });
    // The flag turns true only on status 0; any other answer runs into the time limit and fails
    // here.
    ASSERT_TRUE(waitFor([&] { return deleted; }));
    auto account = server->Store().FindUser(userId());
    ASSERT_TRUE(account);
    // The look-up itself worked and found no user, which is not the same as a failed look-up.
    EXPECT_FALSE(account.value().has_value());
    auto mails = server->Services().Mails(userId());
    ASSERT_TRUE(mails);
    EXPECT_TRUE(mails.value().empty());

    std::string authId;
    HttpSendFlags queued;
    queued.enQueue = true;
    wrapper->HttpRequest<Proto_GetAntiAddctionResp>(
        std::make_shared<Proto_GetAntiAddctionReq>(),
        [&](std::shared_ptr<Proto_GetAntiAddctionResp> r) { authId = r->auth_id; }, queued);
    // The wait is the check: after the deletion a queued request must still bring back a non-empty
    // id.
    ASSERT_TRUE(waitFor([&] { return !authId.empty(); }));
}

}  // namespace http_wrapper_account_test
}  // namespace m3
