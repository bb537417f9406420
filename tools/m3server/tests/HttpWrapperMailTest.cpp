/*
 * Tests the client's mailbox against a test server: fetching, opening mails, handing on lives and
 * keeping announcements. A case puts mails or an announces.json on the server, fetches, then
 * compares `wrapper->EmailData` with what reached `services` and what the server recorded. Life
 * mails never stay in the mailbox: they go to `services.lives` and are opened on the server
 * through the request queue, so several cases depend on when that queue is empty. A failed or
 * unreadable answer must leave the last mailbox as it was.
 */
#include "tools/m3server/tests/ServicesClientKit.h"

#include "net/api/HttpWrapper.h"

#include "core/storage/MemoryHelper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace m3 {
namespace http_wrapper_mail_test {

using test::ServicesClientTest;

// Keeps the order of the list, since the cases also check in which order lives are handed on.
std::vector<std::string> idsOf(const std::vector<EnergyData>& lives) {
    std::vector<std::string> ids;
    for (const EnergyData& life : lives) ids.push_back(life.uuid);
    return ids;
}

class HttpWrapperMailTest : public ServicesClientTest {
protected:
    // The mailbox's own fetch (3 s of game time after the log-in, then each minute) would send a
    // get_email at a frame the host's speed decides, beside the one a case sends and counts: here
    // every fetch is the test's own.
    void loggedIn(std::vector<std::string> extraHosts = {}) {
        // The log-in has to come first: it starts the repeating fetch that the next line cancels.
        ServicesClientTest::loggedIn(std::move(extraHosts));
        kit.platform().calls().cancelInvoke(*wrapper, "RequestGetEmail");
    }
    void writeAnnounces(const nlohmann::json& list) {
        // Opening the stream replaces the old file, and the temporary closes it at the end of the
        // statement, so the whole list is on disk before the next fetch.
        std::ofstream(dataDir() / "announces.json") << list.dump();
    }
    static nlohmann::json announce(const std::string& id, const std::string& url, bool popup = false) {
        // Nested pairs that each start with a string become a JSON object, not an array.
        return {{"id", id}, {"title", "news"}, {"jump_url", url}, {"is_auto_popup", popup}};
    }
    // Empty both before the first mailbox has arrived and when the mailbox holds no mail, so cases
    // about a kept mailbox compare with a known id.
    std::vector<std::string> mailIds() const {
        std::vector<std::string> ids;
        if (wrapper->EmailData)
            for (const EmailInfo& mail : wrapper->EmailData->emails) ids.push_back(mail.id);
        return ids;
    }
};

TEST_F(HttpWrapperMailTest, LifeMailsLeaveTheMailboxLastFirstAndAreOpenedAndHandedOnOnce) {
    loggedIn();
    // Life mails (kind 1) alternate with others, to show that taking them out keeps the order of
    // the rest.
    const std::string plain = addMail(0, "Gold=5");
    const std::string life1 = addMail(1, "", "Ann");
    const std::string other = addMail(2, "Prop_1=1");
    const std::string life2 = addMail(1, "", "Bo");
    fetchMail();
    EXPECT_EQ(mailIds(), (std::vector<std::string>{plain, other}));
    ASSERT_EQ(services.lives.size(), 1U);
    // Both lives come in one batch, the last added first.
    EXPECT_EQ(idsOf(services.lives[0]), (std::vector<std::string>{life2, life1}));
    EXPECT_EQ(services.lives[0][0].helper_name, "Bo");
    EXPECT_EQ(services.lives[0][0].created_ts, clientNow);
    // Waiting for the empty queue as well makes sure the reply to the open was handled before the
    // next fetch.
    ASSERT_TRUE(waitFor([&] { return served("open_email").size() == 1 && client->QueueCount() == 0; }));
    // One request opens both lives, in the order in which they were handed on.
    EXPECT_EQ(served("open_email")[0].Request["open_list"],
              nlohmann::json::parse(R"([{"id":")" + life2 + R"("},{"id":")" + life1 + R"("}])"));

    fetchMail();
    EXPECT_EQ(services.lives.size(), 1U);  // opened: the server no longer lists them
    EXPECT_EQ(mailIds(), (std::vector<std::string>{plain, other}));
}

TEST_F(HttpWrapperMailTest, AFetchWhileTheLifeOpenIsQueuedHandsNoSecondLife) {
    loggedIn();
    const std::string life = addMail(1, "", "Ann");
    // A queued request held at the server keeps the life's open waiting behind it.
    GameServerFault slow;
    // Holds a single daily sign-in request at the server for 1.5 s.
    slow.Delay = std::chrono::milliseconds(1500);
    slow.Times = 1;
    server->SetFault("daily_award_get_info", slow);
    // Must be sent before the fetches: the open of the life then queues up behind it.
    wrapper->RequestDailySignInfo();
    // The server has not heard of the open yet, so both fetches list the life, and the client
    // itself has to leave out the second.
    fetchMail();
    fetchMail();
    // Shows that the open was still waiting during both fetches; otherwise the single batch below
    // would prove nothing.
    EXPECT_TRUE(served("open_email").empty());
    ASSERT_EQ(services.lives.size(), 1U);
    EXPECT_EQ(idsOf(services.lives[0]), (std::vector<std::string>{life}));

    ASSERT_TRUE(waitFor([&] { return served("open_email").size() == 1 && client->QueueCount() == 0; }));
    fetchMail();
    EXPECT_EQ(services.lives.size(), 1U);
    // Once the server stops listing it, a new life is handed on again.
    const std::string next = addMail(1, "", "Bo");
    // Having held back one life must not hold back a later one with another id.
    fetchMail();
    ASSERT_EQ(services.lives.size(), 2U);
    EXPECT_EQ(idsOf(services.lives[1]), (std::vector<std::string>{next}));
}

TEST_F(HttpWrapperMailTest, AnOpenedMailPaysItsAwardsOnceWithAFreshAwardId) {
    loggedIn();
    const std::string mail = addMail(0, "Gold=10+Prop_1=2");
    fetchMail();
    const std::int32_t gold = player->GetUserData().Gold;
    int deleted = 0;
    MessageDispatcher::AddListener(
        "DELETE_EMAIL", MessageHandler::Keyed(this, "deleted", [&](const IMessage&) { ++deleted; }));
    std::vector<std::shared_ptr<Proto_OpenemailResp>> replies;
    // The same mail is opened twice; the second reply comes without awards and must not pay, open
    // a window or announce a deletion again.
    for (int round = 0; round < 2; ++round) {
        wrapper->RequestOpenEmail({{mail}},
                                  [&](std::shared_ptr<Proto_OpenemailResp> r) { replies.push_back(r); });
        ASSERT_TRUE(waitFor([&] { return replies.size() == static_cast<std::size_t>(round + 1); }));
    }
    // One entry for the mail although it carries two items; both items appear in the one award
    // window below.
    ASSERT_EQ(replies[0]->award_list.size(), 1U);
    EXPECT_TRUE(replies[1]->award_list.empty());  // the server opens a mail once
    EXPECT_EQ(player->GetUserData().Gold, gold + 10);
    EXPECT_EQ(player->GetItemCount("Prop_1"), 2);
    ASSERT_EQ(services.awardWindows.size(), 1U);
    ASSERT_EQ(services.awardWindows[0].size(), 2U);
    EXPECT_EQ(services.awardWindows[0][0].Id, "Gold");  // shown in the mail's order
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(mailIds().empty());
    const std::string apId = replies[0]->award_list[0].ap_id;
    EXPECT_TRUE(HttpWrapper::IsGrantedAwardId(apId));
    // The award id is reported to the server in a request of its own, which may arrive after the
    // open's reply. The search goes through the dumped text, so it doesn't depend on how the list
    // is laid out.
    ASSERT_TRUE(waitFor([&] {
        for (const GameServerRequest& sync : served("sync_award_payback"))
            if (sync.Request["clist"].dump().find(apId) != std::string::npos) return true;
        return false;
    }));
}

TEST_F(HttpWrapperMailTest, AFailedOpenKeepsTheMailAndGrantsNothing) {
    loggedIn();
    const std::string mail = addMail(0, "Gold=10");
    fetchMail();
    const std::int32_t gold = player->GetUserData().Gold;
    int deleted = 0;
    MessageDispatcher::AddListener(
        "DELETE_EMAIL", MessageHandler::Keyed(this, "deleted", [&](const IMessage&) { ++deleted; }));
    server->Stop();
    bool answered = false;
    // The callback also runs when no server answers, so `answered` says that the attempt is over,
    // not that it worked.
    wrapper->RequestOpenEmail({{mail}}, [&](std::shared_ptr<Proto_OpenemailResp>) { answered = true; });
    ASSERT_TRUE(waitFor([&] { return answered; }));
    // The mail stays listed and no DELETE_EMAIL goes out, so the player can still open it later.
    EXPECT_EQ(mailIds(), std::vector<std::string>{mail});
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(player->GetUserData().Gold, gold);
    EXPECT_TRUE(services.awardWindows.empty());
}

TEST_F(HttpWrapperMailTest, AFailedFetchKeepsTheLastMailboxAndAnnouncements) {
    // `array` is spelled out because braces round a single JSON value may be read as that value
    // itself instead of a list of one.
    writeAnnounces(nlohmann::json::array({announce("a1", "")}));
    loggedIn();
    const std::string mail = addMail(0, "Gold=5");
    fetchMail();
    ASSERT_EQ(mailIds(), std::vector<std::string>{mail});
    // Leaves an opened announcement behind, so the case can also show that a failed fetch doesn't
    // clear that list.
    wrapper->OpenAnnounceEmail(&wrapper->EmailData->announces[0]);
    server->Stop();
    // A failed fetch changes no data that could be waited for; its log line is the only sign that
    // it is over.
    const auto failed = [&] {
        for (const std::string& line : clientLog())
            if (line.find("the last one is kept") != std::string::npos) return true;
        return false;
    };
    wrapper->RequestGetEmail();
    ASSERT_TRUE(waitFor(failed));
    EXPECT_EQ(mailIds(), std::vector<std::string>{mail});
    ASSERT_EQ(wrapper->EmailData->announces.size(), 1U);
    ASSERT_EQ(wrapper->OpendAnnouceEmailList.size(), 1U);
}

TEST_F(HttpWrapperMailTest, AnnouncementLinksAreKeptOnlyOnTrustedHostsOrTheGameScheme) {
    // The test server's own address with its port, which the client accepts without its being
    // configured.
    const std::string router = "https://127.0.0.1:" + std::to_string(server->Port());
    // The flag says whether the link is kept. The refused rows each miss one condition: plain http
    // instead of https, another host, a foreign scheme, a scheme that merely begins like the
    // game's, or a blank in the address. In the row with an @ the configured name is only user
    // info; the real host comes after it.
    const std::vector<std::pair<std::string, bool>> cases = {
        {router + "/news/1", true},
        {"https://news.example.org/week", true},  // a configured host
        {"com.match3.game://level/12", true},     // the game's own scheme
        {"", true},
        {"https://other.example.org/x", false},
        {"http://127.0.0.1/news", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"javascript:alert(1)", false},
        {"https://news.example.org@evil.example.com/", false},
        {"com.match3.game.evil://x", false},
        {"https://127.0.0.1/a b", false},
    };
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < cases.size(); ++i)
        list.push_back(announce("a" + std::to_string(i), cases[i].first));
    writeAnnounces(list);
    // The extra host makes the second row of the table acceptable.
    loggedIn({"news.example.org"});
    fetchMail();
    ASSERT_TRUE(wrapper->EmailData);
    // A refused link costs the announcement its link, not its place in the list, so the indexes
    // below match those of the table.
    ASSERT_EQ(wrapper->EmailData->announces.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        // An empty link is expected to stay empty, so for that row both outcomes look the same.
        EXPECT_EQ(wrapper->EmailData->announces[i].jump_url, cases[i].second ? cases[i].first : "");
    }
}

TEST_F(HttpWrapperMailTest, OpenedAnnouncementsTheServerNoLongerListsAreForgottenAndEachIsStoredOnce) {
    AnnounceInfo a;
    a.id = "a";
    AnnounceInfo b;
    b.id = "b";
    // Announcements a and b count as opened from earlier. The server lists b and c, so only b is
    // left after the fetch.
    MemoryHelper::SetOpenedAnnounceEmailList(WriteAnnounceList({a, b}));
    // Braces round two JSON objects make an array, which is the form the server expects of the
    // file.
    writeAnnounces({announce("b", ""), announce("c", "", true)});
    loggedIn();
    fetchMail();
    ASSERT_EQ(wrapper->OpendAnnouceEmailList.size(), 1U);
    EXPECT_EQ(wrapper->OpendAnnouceEmailList[0].id, "b");
    int opened = 0;
    MessageDispatcher::AddListener("OPEN_ANNOUNCE_EMAIL",
                                   MessageHandler::Keyed(this, "opened", [&](const IMessage&) { ++opened; }));
    // A copy, so the pointers passed below don't depend on the mailbox's own list.
    const AnnounceInfo c = wrapper->EmailData->announces[1];
    wrapper->OpenAnnounceEmail(&c);
    // Neither a second opening nor a null pointer may send the message or store an entry again.
    wrapper->OpenAnnounceEmail(&c);
    wrapper->OpenAnnounceEmail(nullptr);
    EXPECT_EQ(opened, 1);
    // The b kept from before and the c just opened, stored once despite two calls.
    EXPECT_EQ(ReadAnnounceList(MemoryHelper::GetOpenedAnnounceEmailList().value_or("")).size(), 2U);
    // Only c was opened here, and it is the one marked as a pop-up.
    EXPECT_EQ(ReadAnnounceList(MemoryHelper::GetTodayPopupedAnnounceEmailList().value_or("")).size(), 1U);
}

TEST_F(HttpWrapperMailTest, AnAnnouncementFileThatIsNotAListIsAClearServerErrorAndKeepsTheMailbox) {
    loggedIn();
    const std::string mail = addMail(0, "Gold=5");
    fetchMail();
    // Valid JSON, but an object where a list is needed.
    std::ofstream(dataDir() / "announces.json") << R"({"id":"x"})";
    fetchMail();
    EXPECT_EQ(mailIds(), std::vector<std::string>{mail});
    ASSERT_FALSE(served("get_email").empty());
    // The server names the cause in its refusal instead of sending an empty mailbox, which the
    // client would take as no mails.
    EXPECT_EQ(served("get_email").back().HttpStatus, 500);
    EXPECT_EQ(served("get_email").back().Refusal, "announces.json is not a JSON list");
}

TEST_F(HttpWrapperMailTest, HostileMailboxAnswersKeepTheMailboxAndGrantNothing) {
    loggedIn();
    const std::string mail = addMail(0, "Gold=5");
    fetchMail();
    ASSERT_EQ(mailIds(), std::vector<std::string>{mail});
    const std::int32_t gold = player->GetUserData().Gold;
    // Each broken body hits both the fetch and the open, and neither may touch the mailbox or the
    // gold.
    for (ReplyBodyFault body : {ReplyBodyFault::WrongTypes, ReplyBodyFault::Garbled, ReplyBodyFault::Huge,
                                ReplyBodyFault::TruncatedGzip, ReplyBodyFault::Empty}) {
        SCOPED_TRACE(static_cast<int>(body));
        GameServerFault fault;
        fault.Body = body;
        server->SetFault("get_email", fault);
        server->SetFault("open_email", fault);
        const std::uint64_t since = mark();
        // The log still holds this line from earlier rounds, so each round waits for one more.
        const std::size_t kept = logCount("no mailbox in this reply, the last one is kept");
        // Shared with the callback by value, so the flag still exists if the answer comes after
        // this round has ended.
        auto opened = std::make_shared<bool>(false);
        wrapper->RequestGetEmail();
        wrapper->RequestOpenEmail({{"mail-none"}},
                                  [opened](const std::shared_ptr<Proto_OpenemailResp>&) { *opened = true; });
        // Both answers are in and refused before anything is looked at.
        ASSERT_TRUE(waitFor([&] {
            return *opened && logCount("no mailbox in this reply, the last one is kept") == kept + 1;
        }));
        // Extra frames give a repeated request time to show up before the counts below demand
        // exactly one of each.
        frames(200, 0.01);
        EXPECT_EQ(served("get_email", since).size(), 1U);
        EXPECT_EQ(served("open_email", since).size(), 1U);
        EXPECT_EQ(mailIds(), std::vector<std::string>{mail});
        EXPECT_EQ(player->GetUserData().Gold, gold);
    }
    EXPECT_FALSE(kit.platform().calls().isInvoking(*wrapper, "RequestGetEmail"));  // no answer restarted it
    server->ClearFaults();
    // With the faults cleared, an ordinary fetch must still find the mail on the server: the
    // failed rounds used nothing up.
    fetchMail();
    EXPECT_EQ(mailIds(), std::vector<std::string>{mail});
}

}  // namespace http_wrapper_mail_test
}  // namespace m3
