/*
 * Drives HttpWrapper against a scripted HTTP server and checks what reaches the player, the stored
 * settings and the recording services for mails, gift codes, daily sign-in, ranks and timed
 * requests. Most tests script the server's answers, run loggedIn(), send a request through the
 * wrapper, wait for the reply and then compare gold, items, stored text or recorder entries. The
 * wrapper, client, player and server come from the base fixture, while the recorder passed to Init
 * stands in for the windows and pages. Answers that the log-in itself triggers have to be scripted
 * before loggedIn(), and counters are read just before the step they measure.
 */
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ServerClientTestKit.h"
#include "net/api/tests/ServiceTablesKit.h"

#include <gtest/gtest.h>

namespace m3 {
namespace http_wrapper_services_test {

using test::Answer;

// '&' separates the days and '+' the awards within one day, so this table has seven parts and the
// last one holds two awards.
constexpr const char* kSevenDays = "Gold=1&Gold=2&Prop_1=3&Gold=4&Gold=5&Gold=6&Gold=7+Prop_2=1";

// Against a scripted server that answers as told, the same answer again when asked again.
class HttpWrapperServicesTest : public test::ServerClientTest {
protected:
    // Brings the wrapper to LoginSuccess in two waits: Init first has to fetch the routes, because
    // RequestLogin needs the "login" address they deliver. The local and server archives are given
    // the same numbers, 3 and 20. The function returns void because ASSERT_TRUE leaves it with a
    // plain return.
    void loggedIn() {
        localArchive("u1", 3, 20, "A");
        server.answer("login", {Answer::reply(loginReply({{"archive", serverArchive("u1", 3, 20)}}))});
        wrapper->Init(*client, recorder, server.url("/GetRouter"));
        ASSERT_TRUE(waitFor([&] { return wrapper->GetProtoUrl("login").has_value(); }));
        wrapper->RequestLogin();
        ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }));
    }
    // Turns the callback request into a blocking call. It uses EXPECT_TRUE since a function with a
    // return value cannot hold ASSERT_TRUE; after a timeout the caller therefore gets null.
    std::shared_ptr<Proto_OpenemailResp> open(const std::vector<OpenEmailInfo>& ls) {
        std::shared_ptr<Proto_OpenemailResp> reply;
        wrapper->RequestOpenEmail(ls, [&](std::shared_ptr<Proto_OpenemailResp> r) { reply = std::move(r); });
        EXPECT_TRUE(waitFor([&] { return reply != nullptr; }));
        return reply;
    }
    // Scripts both halves of a sign-in: the info reply with the award table and the streak day,
    // and a claim that is accepted. Calling it again replaces the script for later requests.
    void signInReplies(const std::string& awards, std::int32_t days) {
        server.answer("daily_award_get_info", {Answer::reply({{"status", 0},
                                                              {"awards", awards},
                                                              {"continue_days", days},
                                                              {"client_timestamp", 1700000000}})});
        server.answer("daily_award_claim", {Answer::reply({{"status", 0}, {"next_time", 0}})});
    }
    // Today's award as stored, with a missing setting and an empty one both read as "".
    static std::string pending() { return MemoryHelper::GetDailySignLastAwardInfo().value_or(""); }

    test::ServiceTables tables;
    test::ServiceRecorder<test::RecordingServices> recorder;
};

TEST_F(HttpWrapperServicesTest, AReplayedOpenAnswerGrantsOnceAndEntriesForOtherMailsGrantNothing) {
    // Only the first entry may pay. The second names m1 again under another ap_id, the third names
    // a mail that was not asked for, and the fourth has an empty ap_id. Paying all four would add
    // 10 + 10 + 1000 + 7 = 1027 gold instead of 10.
    server.answer("open_email", {Answer::reply({{"status", 0},
                                                {"award_list",
                                                 {{{"id", "m1"}, {"award", "Gold=10"}, {"ap_id", "ap-1"}},
                                                  {{"id", "m1"}, {"award", "Gold=10"}, {"ap_id", "ap-2"}},
                                                  {{"id", "m9"}, {"award", "Gold=1000"}, {"ap_id", "ap-9"}},
                                                  {{"id", "m2"}, {"award", "Gold=7"}, {"ap_id", ""}}}}})});
    loggedIn();
    const std::int32_t gold = player->GetUserData().Gold;
    open({{"m1"}, {"m2"}});
    // The server repeats the same ap_ids, so this round must add no gold and open no second
    // window.
    open({{"m1"}, {"m2"}});
    EXPECT_EQ(player->GetUserData().Gold, gold + 10);
    ASSERT_EQ(recorder.awardWindows.size(), 1U);
    EXPECT_TRUE(HttpWrapper::IsGrantedAwardId("ap-1"));
    // An entry that was passed over must not be recorded as granted either.
    EXPECT_FALSE(HttpWrapper::IsGrantedAwardId("ap-9"));
}

TEST_F(HttpWrapperServicesTest, AnOpenGrantsBoostersBeforeCurrenciesAndShowsTheAwardsInTheirOrder) {
    server.answer("open_email",
                  {Answer::reply({{"status", 0},
                                  {"award_list",
                                   {{{"id", "m1"}, {"award", "Gold=10"}, {"ap_id", "ap-1"}},
                                    {{"id", "m2"}, {"award", "Prop_1=2"}, {"ap_id", "ap-2"}}}}})});
    loggedIn();
    // Filled by the listeners in the order the messages arrive. They are added after the log-in,
    // so changes made during it are not in the list.
    std::vector<std::string> granted;
    for (const char* message : {"GOLD_CHANGE", "ITEM_COUNT_CHANGED"})
        MessageDispatcher::AddListener(
            message, MessageHandler::Keyed(this, message, [&granted, message](const IMessage&) {
                granted.push_back(message);
            }));
    open({{"m1"}, {"m2"}});
    ASSERT_EQ(recorder.awardWindows.size(), 1U);
    ASSERT_EQ(recorder.awardWindows[0].size(), 2U);
    // The window follows the reply, Gold then Prop_1, although the grants below run the other way
    // round.
    EXPECT_EQ(recorder.awardWindows[0][0].Id, "Gold");
    EXPECT_EQ(recorder.awardWindows[0][1].Id, "Prop_1");
    EXPECT_EQ(granted, (std::vector<std::string>{"ITEM_COUNT_CHANGED", "GOLD_CHANGE"}));
    EXPECT_EQ(player->GetItemCount("Prop_1"), 2);
}

TEST_F(HttpWrapperServicesTest, AReplayedGiftCodeAnswerGrantsOnce) {
    server.answer("cdkey",
                  {Answer::reply({{"status", 0}, {"award", "Gold=10"}, {"ap_id", "ap-7"}, {"level", 0}})});
    loggedIn();
    const std::int32_t gold = player->GetUserData().Gold;
    for (int i = 0; i < 2; ++i) {
        // RequestExchangeCDKey is called without a callback, so the log line is the sign that the
        // reply was handled. The count is taken anew each round because the first round's line
        // stays in the log.
        const std::size_t before = logCount("OnReceiveExchangeCDKeyCallback,resp.status");
        wrapper->RequestExchangeCDKey("CODE");
        ASSERT_TRUE(
            waitFor([&] { return logCount("OnReceiveExchangeCDKeyCallback,resp.status") == before + 1; }));
    }
    EXPECT_EQ(player->GetUserData().Gold, gold + 10);
    EXPECT_EQ(recorder.awardPages.size(), 1U);
}

TEST_F(HttpWrapperServicesTest, GiftCodeStatusesOutsideTheTableShowTheNetworkNoticeAndGrantNothing) {
    loggedIn();
    const std::int32_t gold = player->GetUserData().Gold;
    for (int status : {1, 9, -1}) {
        SCOPED_TRACE(status);
        // The reply carries an award on purpose: the status alone has to stop the grant.
        server.answer("cdkey",
                      {Answer::reply({{"status", status}, {"award", "Gold=10"}, {"ap_id", "ap-s"}})});
        const std::size_t before = logCount("OnReceiveExchangeCDKeyCallback");
        wrapper->RequestExchangeCDKey("CODE");
        ASSERT_TRUE(waitFor([&] { return logCount("OnReceiveExchangeCDKeyCallback") == before + 1; }));
    }
    EXPECT_EQ(recorder.tips,
              (std::vector<std::string>{"quest_net_fail", "quest_net_fail", "quest_net_fail"}));
    EXPECT_EQ(player->GetUserData().Gold, gold);
}

TEST_F(HttpWrapperServicesTest, ASecondClaimAcceptedTheSameDayNeitherMailsNorStoresTodaysAwardAgain) {
    // Day 1 of the table, scripted before the log-in because the log-in starts a sign-in by
    // itself.
    signInReplies(kSevenDays, 1);
    loggedIn();
    ASSERT_TRUE(waitFor([&] { return recorder.signIns.size() == 1; }));
    const std::string today = pending();
    ASSERT_FALSE(today.empty());
    struct Case {
        const char* name;
        bool collected;  // the page granted today's award and cleared it
    };
    // The order matters: the uncollected case needs the award left by the first sign-in, and the
    // collected case then clears it for good.
    for (const Case& c : {Case{"uncollected", false}, Case{"collected", true}}) {
        SCOPED_TRACE(c.name);
        if (c.collected) {
            MemoryHelper::SetDailySignInfo("");
            MemoryHelper::SetDailySignLastAwardInfo("");
        }
        const int claims = server.hits("daily_award_claim");
        // Asks for a sign-in again although the first was already accepted; the server accepts
        // this claim too.
        wrapper->TriggerIntegralPoint();
        ASSERT_TRUE(waitFor(
            [&] { return server.hits("daily_award_claim") == claims + 1 && client->QueueCount() == 0; }));
        // Some frames more, so that a late mail or a late store would still be seen by the checks
        // below.
        frames(5);
        EXPECT_TRUE(wrapper->ClientAwardEmails.empty());
        EXPECT_EQ(pending(), c.collected ? "" : today);
        EXPECT_EQ(recorder.signIns.size(), 1U);
    }
}

TEST_F(HttpWrapperServicesTest, TheSignInTableHasSevenPartsAndTheStreakPicksTodaysAward) {
    struct Case {
        const char* awards;
        std::int32_t days;
        bool claimed;
        std::string stored;  // today's award as stored; empty: none
    };
    // A trailing '&' makes an empty seventh part, so the first two tables are valid: day 3 picks
    // Prop_1=3, and day 7 picks the empty part, which is still claimed and stored as an empty
    // award list in JSON. Six parts, eight parts and an empty text are refused, with no claim and
    // nothing stored.
    const Case cases[] = {
        {"Gold=1&Gold=2&Prop_1=3&Gold=4&Gold=5&Gold=6&", 3, true,
         AwardsJson(Awards{{Award("Prop_1", 3)}}).dump()},
        {"Gold=1&Gold=2&Prop_1=3&Gold=4&Gold=5&Gold=6&", 7, true, AwardsJson(Awards{}).dump()},
        {"Gold=1&Gold=2&Gold=3&Gold=4&Gold=5&Gold=6", 1, false, ""},
        {"Gold=1&Gold=2&Gold=3&Gold=4&Gold=5&Gold=6&Gold=7&Gold=8", 1, false, ""},
        {"", 1, false, ""},
    };
    loggedIn();
    // The log-in asks for the sign-in info once. That exchange has to be over before the loop, or
    // it would disturb the counts taken there.
    ASSERT_TRUE(
        waitFor([&] { return server.hits("daily_award_get_info") == 1 && client->QueueCount() == 0; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.awards) + " day " + std::to_string(c.days));
        // Puts the stored state back for each case, so an award found at the end was stored by
        // this case and not by the one before.
        MemoryHelper::SetDailySignOpen(false);
        MemoryHelper::SetDailySignLastAwardInfo("");
        signInReplies(c.awards, c.days);
        const int claims = server.hits("daily_award_claim");
        const int asks = server.hits("daily_award_get_info");
        wrapper->RequestDailySignInfo();
        ASSERT_TRUE(waitFor(
            [&] { return server.hits("daily_award_get_info") == asks + 1 && client->QueueCount() == 0; }));
        // A refused table gives no event to wait for, so the missing claim is checked after a
        // number of frames.
        frames(20);
        EXPECT_EQ(server.hits("daily_award_claim"), claims + (c.claimed ? 1 : 0));
        EXPECT_EQ(pending(), c.stored);
    }
}

TEST_F(HttpWrapperServicesTest, AFriendReplysStarListIsIgnoredAndTheRefreshMovesThePlayerUp) {
    server.answer("get_lv_rank", {Answer::reply({{"status", 0},
                                                 {"level",
                                                  {{{"name", "first"}, {"level", 50}},
                                                   {{"name", "me"}, {"level", 40}, {"self", true}},
                                                   {{"name", "third"}, {"level", 30}}}},
                                                 {"star", {{{"name", "star"}, {"star", 99}}}}})});
    loggedIn();
    int events = 0;
    MessageDispatcher::AddListener("RECIVEVE_RANK_FRIEND",
                                   MessageHandler::Keyed(this, "friend", [&](const IMessage&) { ++events; }));
    wrapper->RequestGetFriendRank("facebook", {"a", "b"});
    ASSERT_TRUE(waitFor([&] { return events == 1; }));
    ASSERT_TRUE(wrapper->RankFriendListData);
    // The reply holds a "star" list as well, but the request was for friends, so only the friend
    // list may be filled.
    EXPECT_FALSE(wrapper->RankStarListData);
    // Raises the player from 40 to 55, above first's 50. The refresh must sort the list again and
    // renumber it: me 1, first 2, third 3.
    player->GetUserData().MaxPassLevelId = 55;
    wrapper->RefreshRankOnLevelInfoChanged(ERankType::Friend);
    const auto& list = *wrapper->RankFriendListData;
    ASSERT_EQ(list.size(), 3U);
    EXPECT_EQ(list[0].name, "me");
    EXPECT_EQ(list[0].level, 55);
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].rank, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(list[1].name, "first");
}

TEST_F(HttpWrapperServicesTest, OnlyAFacebookPlayerRanksTheSocialLogInsFriendsAndItself) {
    server.answer("get_lv_rank",
                  {Answer::reply({{"status", 0}, {"level", {{{"name", "ana"}, {"level", 50}}}}})});
    loggedIn();
    recorder.friends = {"fb-ana", "fb-ben"};
    MemoryHelper::SetSocialId("fb-me");
    int events = 0;
    MessageDispatcher::AddListener("RECIVEVE_RANK_FRIEND",
                                   MessageHandler::Keyed(this, "friend", [&](const IMessage&) { ++events; }));
    struct Case {
        const char* name;
        ESocialType social;
        bool asks;
    };
    // Facebook comes last: the two cases before it expect that no friend list exists yet, and this
    // one fills it.
    for (const Case& c :
         {Case{"not bound", ESocialType::none, false}, Case{"apple", ESocialType::apple, false},
          Case{"facebook", ESocialType::facebook, true}}) {
        SCOPED_TRACE(c.name);
        MemoryHelper::SetSocialType(c.social);
        const int before = server.hits("get_lv_rank");
        wrapper->RequestGetFacebookFriendRank();
        if (!c.asks) {
            frames(20);
            EXPECT_EQ(server.hits("get_lv_rank"), before);
            EXPECT_FALSE(wrapper->RankFriendListData);
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return events == 1; }));
        const nlohmann::json sent = server.received("get_lv_rank").back();
        EXPECT_EQ(sent["rank_type"], "friend");
        // The player's own social id is appended after the friends' ids, so the ranking includes
        // the player.
        EXPECT_EQ(sent["friends"], (std::vector<std::string>{"fb-ana", "fb-ben", "fb-me"}));
        ASSERT_TRUE(wrapper->RankFriendListData);
        EXPECT_EQ(wrapper->RankFriendListData->size(), 1U);
    }
    // Puts back the social settings changed above.
    MemoryHelper::SetSocialType(ESocialType::none);
    MemoryHelper::SetSocialId("");
}

TEST_F(HttpWrapperServicesTest, TheMailboxIsAskedThreeSecondsAfterLogInThenEveryMinuteAndTheProfileEveryTwo) {
    loggedIn();
    // Game time moves by the frames below, so minutes pass without real waiting. The profile count
    // is compared with this starting value, whereas the mailbox must not have been asked at all
    // yet.
    const int mail = server.hits("get_email");
    const int profile = server.hits("update_user_info");
    EXPECT_EQ(mail, 0);
    frames(40, 0.1);  // 4 s of game time
    EXPECT_TRUE(waitFor([&] { return server.hits("get_email") == 1; }));
    // 600 frames of 0.1 s bring the total to 64 s, just past the second request, due at 3 + 60 =
    // 63 s.
    frames(600, 0.1);  // one minute more
    EXPECT_TRUE(waitFor([&] { return server.hits("get_email") == 2; }));
    EXPECT_EQ(server.received("get_email")[0]["language"], "en");
    // The profile: 10 s after start, then every 120 s.
    frames(1200, 0.1);
    EXPECT_TRUE(waitFor([&] { return server.hits("update_user_info") >= profile + 1; }));
    EXPECT_GE(recorder.memberInfos, 1);
}

TEST_F(HttpWrapperServicesTest, AFailedOpenKeepsTheMailInTheMailboxAndGrantsNothing) {
    server.answer(
        "get_email",
        {Answer::reply({{"status", 0}, {"emails", {{{"id", "m1"}, {"type", 0}, {"awards", "Gold=10"}}}}})});
    // An HTTP error still reaches the callback: the reply is not null but carries
    // kMadeUpReplyStatus.
    server.answer("open_email", {Answer::http(500)});
    loggedIn();
    const int fetches = server.hits("get_email");
    wrapper->RequestGetEmail();
    // Waits for both the request and its data, since the mail has to be in EmailData before it can
    // be opened.
    ASSERT_TRUE(
        waitFor([&] { return wrapper->EmailData != nullptr && server.hits("get_email") == fetches + 1; }));
    ASSERT_EQ(wrapper->EmailData->emails.size(), 1U);
    const std::int32_t gold = player->GetUserData().Gold;
    const auto reply = open({{"m1"}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, kMadeUpReplyStatus);
    ASSERT_EQ(wrapper->EmailData->emails.size(), 1U);  // to be claimed again
    EXPECT_EQ(wrapper->EmailData->emails[0].id, "m1");
    EXPECT_EQ(player->GetUserData().Gold, gold);
    EXPECT_TRUE(recorder.awardWindows.empty());
}

TEST_F(HttpWrapperServicesTest, ClientAwardMailsAreKeptInStoredSettingsUntilClaimed) {
    const ClientAwardEmail first{"dailyrewards_mail", "Gold=20"};
    const ClientAwardEmail second{"dailyrewards_mail", "Prop_1=1"};
    // The setting has to be stored before InitEmailPanel, which reads the list from it.
    MemoryHelper::SetClientAwardEmail(R"([{"From":"dailyrewards_mail","Award":"Gold=20"}])");
    wrapper->FillServiceSlots();
    wrapper->InitEmailPanel();
    ASSERT_EQ(wrapper->ClientAwardEmails, std::vector<ClientAwardEmail>{first});
    wrapper->AddClientAwardEmail(second);
    // No mail matches this one, so the removal only logs an error and both mails stay.
    wrapper->RemoveClientAwardEmail({"other", "Gold=1"});
    EXPECT_TRUE(logHolds("移除ClientAwardEmail出错"));
    wrapper->RemoveClientAwardEmail(first);
    // Compared as parsed JSON, so spacing and key order do not matter. A missing setting becomes
    // JSON null and fails the comparison instead of throwing.
    EXPECT_EQ(nlohmann::json::parse(MemoryHelper::GetClientAwardEmail().value_or("null")),
              nlohmann::json::parse(R"([{"From":"dailyrewards_mail","Award":"Prop_1=1"}])"));
    wrapper->RemoveClientAwardEmail(second);
    // Removing the last mail stores an empty text, not "[]"; "absent" tells that apart from a
    // setting that does not exist.
    EXPECT_EQ(MemoryHelper::GetClientAwardEmail().value_or("absent"), "");

    // A stored text that is not a list of mails gives none.
    wrapper->ClientAwardEmails.clear();
    // Valid JSON of the wrong shape: From is a number and Award is missing.
    MemoryHelper::SetClientAwardEmail(R"([{"From":1}])");
    wrapper->InitEmailPanel();
    EXPECT_TRUE(wrapper->ClientAwardEmails.empty());
}

TEST_F(HttpWrapperServicesTest, TheTestSignInFillsTheTableAndOpensThePageForDaysOneToSeven) {
    wrapper->Init(*client, recorder, server.url("/GetRouter"));
    // The days just outside 1 to 7 must not open the page.
    for (std::int32_t day : {0, 8}) {
        wrapper->TestSignin(day);
        EXPECT_EQ(recorder.signInPages, 0) << day;
    }
    wrapper->TestSignin(3);
    EXPECT_EQ(recorder.signInPages, 1);
    ASSERT_EQ(wrapper->DailySignAwards().size(), 7U);
    // Day 3 is index 2 of the table, and its award is stored as today's, as in a real sign-in.
    EXPECT_EQ(pending(), AwardsJson(Awards{{Award("Prop_3", 5)}}).dump());
    EXPECT_EQ(wrapper->DailySignAwards()[6].awards.size(), 2U);
}

}  // namespace http_wrapper_services_test
}  // namespace m3
