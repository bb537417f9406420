/*
 * Drives the mail list page and the single mail page through their buttons and checks rows, lives,
 * gold and stored marks. Both fixtures install a fake mail source before a page opens and take it
 * out again at the end. Server requests pile up in sources.opens as a mail id with its callback,
 * so a test decides when each one is answered and whether it succeeds. Awards held on the device
 * and extra lives are claimed on the spot instead. Lives run on a clock that the test moves by
 * hand, and the countdown tests wire the message bus so that changes to the player reach the open
 * page.
 */
#include "pages/profile/Page_Email.h"
#include "pages/profile/Page_EmailContent.h"
#include "pages/profile/Sol_Email.h"
#include "pages/profile/tests/ProfileFixture.h"

#include "data/EnergyDataManager.h"
#include "data/UserDataManager.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/files/PathTool.h"

#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace mail_page_test {

// The type decides which kind of row the mail becomes. The sender's name carries markup on
// purpose, so that a row which interpreted it would be caught. By default the mail has no awards.
EmailInfo mail(const char* id, std::int32_t type, const char* awards = "", const char* content = "hello") {
    EmailInfo m;
    m.id = id;
    m.type = type;
    m.title = std::string("title ") + id;
    m.content = content;
    m.awards = awards;
    m.from_name = "<b>Kiri</b>";
    return m;
}

class MailPageTest : public testkit::ProfileFixture {
protected:
    // The members are built before this body runs, so the fake and the energy manager can be
    // handed over here although they are declared further down. The parameters mean 5 lives at
    // most and 600 seconds for one life, the source of the 00:10:00 in the countdown tests.
    MailPageTest() {
        MailSources::Set(&sources);
        user->InstallEnergy(energy, UserDataManager::EnergyParameters{5, 600});
    }
    // Runs before the members are destroyed, so the global source never points at a fake that is
    // gone.
    ~MailPageTest() override { MailSources::Set(nullptr); }
    Page_Email* mailPage() { return open<Page_Email>("Page_Email"); }
    // The archive as loaded with n lives, which hands them to the lives manager.
    void setEnergy(std::int32_t n) {
        UserData record = user->GetUserData();
        record.Energy = n;
        user->LoadUserData(record, false);
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(user->GetEnergyCount(), n);
    }
    static std::vector<EEmailType> kinds(const Page_Email& page) {
        std::vector<EEmailType> out;
        for (const Sol_Email* row : page.Emails()) out.push_back(row->EmailType);
        return out;
    }
    // The countdown's text, or empty while it is hidden.
    static std::string countdown(const Page_Email& page) {
        return page.Txt_EnergeCountdown->node().activeSelf() ? page.Txt_EnergeCountdown->text() : "";
    }
    // Looks for the page's own key among the timer's subscribers. A timer that does not exist
    // counts as not listened to.
    bool listensTo(std::string_view timer) const {
        const EnergyToolTimerData* data = energy.GetTimer(timer);
        if (!data) return false;
        for (const auto& entry : data->OnTimeChangedDic)
            if (entry.first == "Page_Email") return true;
        return false;
    }
    // The player's changes reach the pages through the bus, as the game wires them.
    void wireBus() {
        // The text travels as a std::string inside std::any, so a receiver has to cast to exactly
        // that type.
        user->SetMessageSender([](std::string_view name, const std::string& data) {
            MessageDispatcher::SendMessage(nullptr, name, std::any(data));
        });
    }
    // The order matters: the clock moves first, UpdateData then reads it, and a frame runs before
    // the caller looks at the page.
    void pass(std::int64_t seconds) {
        now += seconds;
        energy.UpdateData(false);
        frames(1);
    }
    testkit::FakeMailSources sources;
    // Declared ahead of the manager, whose clock reads it through this at each call. Adding to it
    // is therefore enough to move time, and it is initialised before the manager could ask.
    std::int64_t now = 1'800'000'000;
    EnergyDataManager energy{[this] { return now; }};
};

TEST_F(MailPageTest, EverySourceListsInItsOrderAndNamesAsPlainText) {
    sources.overstep = 2;
    // Given out of order on purpose. Types 2 and 7 both become system mails, so the list below has
    // two rows of that kind.
    sources.mails = std::vector<EmailInfo>{mail("op", 3), mail("sys2", 2, "", "abcdefghijklmno"),
                                           mail("team", 5), mail("sys7", 7, "Gold=1"), mail("life", 1)};
    sources.sync = {{"s1", 0, "Gold=5", "spin"}};
    sources.made = {{"dailyrewards_mail", "Gold=3"}};
    Page_Email* page = mailPage();
    ASSERT_NE(page, nullptr);
    using K = EEmailType;
    // Extra lives come first, then the server's mails sorted by kind, then the award sync entries
    // and last the awards made on the device.
    EXPECT_EQ(kinds(*page),
              (std::vector<K>{K::FreeEnergy, K::SystemEmail, K::SystemEmail, K::FriendEnergyEmail,
                              K::Operation, K::JoinTeam, K::AwardSync, K::ClientAwardEmail}));
    const std::vector<Sol_Email*>& rows = page->Emails();
    EXPECT_EQ(rows[1]->TargetEmailInfo.id, "sys7");  // awards first within a kind
    // Fifteen characters are one over the limit, so fourteen stay and three dots follow.
    EXPECT_EQ(rows[2]->Txt_Des_SystemEmail->text(), "abcdefghijklmn...");
    EXPECT_EQ(spriteOf(rows[1]->Img_Icon_System.get()), "icon_mail_gift");
    EXPECT_EQ(spriteOf(rows[2]->Img_Icon_System.get()), "icon_mail_envelope");
    EXPECT_EQ(rows[3]->Txt_FriendName_FriendGiven->text(), "<b>Kiri</b>");
    // Rich text is off, so the tags in a sender's name appear as typed and cannot format the row.
    EXPECT_FALSE(rows[3]->Txt_FriendName_FriendGiven->richText());
    // The title follows the entry's source: spin gives the wheel title.
    EXPECT_EQ(rows[6]->Txt_Title_AwardSync->text(), "Wheel reward");
    EXPECT_EQ(rows[7]->Txt_Title_ClientAward->text(), "Daily sign-in reward");
    EXPECT_FALSE(page->Tran_NoEmail->activeSelf());
}

TEST_F(MailPageTest, NoSourceShowsTheEmptyNotice) {
    Page_Email* page = mailPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Emails().empty());
    // Both nodes are checked because a page that switched only one of them would show the notice
    // and the list together, or neither.
    EXPECT_TRUE(page->Tran_NoEmail->activeSelf());
    EXPECT_FALSE(page->Tran_HaveEmail->activeSelf());
}

TEST_F(MailPageTest, ExtraEnergyFillsOnlyTheRoomAndItsRowLeavesWhenSpent) {
    struct Case {
        std::int32_t overstep;
        std::int32_t energy;
        std::int32_t energyAfter;
        std::int32_t overstepAfter;
        bool rowStays;
    };
    // With 3 extra lives and 4 of 5 held there is room for one: the lives become 5, 2 stay over
    // and the row remains. With 1 extra and 2 held it all fits: the lives become 3, nothing is
    // left and the row goes.
    const Case cases[] = {{3, 4, 5, 2, true}, {1, 2, 3, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overstep);
        sources.overstep = c.overstep;
        setEnergy(c.energy);
        Page_Email* page = mailPage();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->Emails().size(), 1u);
        Sol_Email* row = page->Emails()[0];
        row->Btn_ClaimFreeEnergy->press();
        EXPECT_EQ(user->GetEnergyCount(), c.energyAfter);
        EXPECT_EQ(sources.overstep, c.overstepAfter);
        EXPECT_EQ(page->Emails().size(), c.rowStays ? 1u : 0u);
        EXPECT_EQ(page->Tran_NoEmail->activeSelf(), !c.rowStays);
        // The row is touched again only if it stayed; in the other case it has left the list and
        // the pointer must not be used.
        if (c.rowStays) {
            EXPECT_EQ(row->Txt_Title_FreeEnergy->text(), "Extra lives x2");
            EXPECT_TRUE(row->Btn_FreeEnergy_Disable->node().activeSelf());  // full now
            EXPECT_FALSE(row->Btn_ClaimFreeEnergy->node().activeSelf());
            // Compared as a difference, so the same toast logged earlier would not disturb the
            // check.
            const std::size_t before = logged(toast("life_shop_full"));
            row->Btn_FreeEnergy_Disable->press();
            EXPECT_EQ(logged(toast("life_shop_full")), before + 1);
        }
        // Each case closes its page, so the next one opens a page that reads the new amounts.
        page->OnCloseBtnClick();
        ASSERT_TRUE(waitClosed("Page_Email"));
    }
}

TEST_F(MailPageTest, AServerClaimWaitsWithItsButtonOffAndAFailedOneKeepsTheRow) {
    // Leaves room for a life; with full lives the claim would stop at a tip and send no request.
    setEnergy(2);
    sources.mails = std::vector<EmailInfo>{mail("life", 1), mail("team", 5)};
    Page_Email* page = mailPage();
    ASSERT_NE(page, nullptr);
    Sol_Email* life = page->Emails()[0];
    life->Btn_CliamFriendEnergy->press();
    life->Btn_CliamFriendEnergy->press();  // off while the first request runs
    ASSERT_EQ(sources.opens.size(), 1u);
    EXPECT_FALSE(life->Btn_CliamFriendEnergy->interactable());
    // A failed answer must undo the wait and nothing else: the button works again, both rows stay
    // and nothing is recorded.
    sources.opens[0].second(false);
    EXPECT_TRUE(life->Btn_CliamFriendEnergy->interactable());
    EXPECT_EQ(page->Emails().size(), 2u);
    EXPECT_TRUE(sources.records.empty());

    life->Btn_CliamFriendEnergy->press();
    // The message sent next carries a copy of the mail inside std::any, so it stays valid while
    // its receiver removes the row it was taken from.
    ASSERT_EQ(sources.opens.size(), 2u);
    // The open's own handling removes the mail by its record, then the row's answer sends the row:
    // the second finds nothing.
    MessageDispatcher::SendMessage(nullptr, DispatcherName::DELETE_EMAIL, std::any(life->TargetEmailInfo));
    sources.opens[1].second(true);
    ASSERT_EQ(page->Emails().size(), 1u);
    // One record, although the removal was asked for twice and an earlier attempt had failed.
    EXPECT_EQ(sources.records, std::vector<std::int32_t>{135});  // team-given energy received
    EXPECT_EQ(page->Emails()[0]->EmailType, EEmailType::JoinTeam);
    // A mail that the list does not hold removes nothing.
    MessageDispatcher::SendMessage(nullptr, DispatcherName::DELETE_EMAIL, std::any(mail("nobody", 2)));
    EXPECT_EQ(page->Emails().size(), 1u);

    // With the friend's mail gone, the join-team row has moved up to index 0.
    page->Emails()[0]->Btn_ClaimJoinTeamAward->press();
    ASSERT_EQ(sources.opens.size(), 3u);
    sources.opens[2].second(true);
    EXPECT_TRUE(page->Emails().empty());
    EXPECT_EQ(sources.records, std::vector<std::int32_t>{135});  // the join-team award records nothing
}

TEST_F(MailPageTest, TheHeaderFollowsTheRecoveryCountdownUntilTheLivesAreFull) {
    wireBus();
    setEnergy(3);
    // Brings the manager up to date before the page opens, so the header starts with the whole 600
    // seconds ahead of it.
    energy.UpdateData(true);
    Page_Email* page = mailPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Txt_Energy->text(), "3");
    EXPECT_EQ(countdown(*page), "00:10:00");
    EXPECT_FALSE(page->Txt_EnergeMax->node().activeSelf());
    EXPECT_FALSE(page->Img_InfiniteEnergy->activeSelf());
    // 600 - 31 leaves 569 seconds, which is 9 minutes and 29 seconds.
    pass(31);
    EXPECT_EQ(countdown(*page), "00:09:29");
    // 31 + 569 makes 600 seconds: the fourth life arrives and the countdown starts over for the
    // fifth.
    pass(569);  // one life back
    EXPECT_EQ(page->Txt_Energy->text(), "4");
    EXPECT_EQ(countdown(*page), "00:10:00");
    // The fifth life fills the bar, so the countdown hides and the label for full lives takes its
    // place.
    pass(600);  // full
    EXPECT_EQ(page->Txt_Energy->text(), "5");
    EXPECT_EQ(countdown(*page), "");
    EXPECT_TRUE(page->Txt_EnergeMax->node().activeSelf());
}

TEST_F(MailPageTest, InfiniteLivesShowTheirCountdownInDaysPastADay) {
    wireBus();
    setEnergy(2);
    energy.UpdateData(true);
    // 90000 seconds are one day of 86400 and one hour of 3600, shown as 1d 1h.
    energy.IncreaseInifiniteEnergy(90000);
    Page_Email* page = mailPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Img_InfiniteEnergy->activeSelf());
    EXPECT_FALSE(page->Txt_Energy->node().activeSelf());
    EXPECT_EQ(countdown(*page), "1d 1h");
    // The page listens to the infinite timer alone, although 2 of 5 lives would also leave a
    // recovery to count.
    EXPECT_TRUE(listensTo("InfiniteEnergy"));
    EXPECT_FALSE(listensTo(EnergyToolTimerFlag::ENERGY_RECOVERY_TIMER));
    // 90000 - 3600 leaves exactly 86400, which still shows as clock time; days begin one second
    // above it.
    pass(3600);
    EXPECT_EQ(countdown(*page), "24:00:00");
    page->OnCloseBtnClick();
    ASSERT_TRUE(waitClosed("Page_Email"));
    // The subscription has to go with the page, or the timer would keep an entry for a page that
    // is closed.
    EXPECT_FALSE(listensTo("InfiniteEnergy"));
    EXPECT_FALSE(listensTo(EnergyToolTimerFlag::ENERGY_RECOVERY_TIMER));
}

TEST_F(MailPageTest, FriendEnergyAtFullLivesOnlyTips) {
    setEnergy(5);
    sources.mails = std::vector<EmailInfo>{mail("life", 1)};
    Page_Email* page = mailPage();
    ASSERT_NE(page, nullptr);
    page->Emails()[0]->Btn_CliamFriendEnergy->press();
    // The check comes before the request, so the mail is not opened on the server for a life that
    // has no room.
    EXPECT_TRUE(sources.opens.empty());
    EXPECT_EQ(logged(toast("mail_life_full")), 1u);
}

TEST_F(MailPageTest, DeviceClaimsGrantOnceUnderTheMailReasonAndLeaveTheirLists) {
    sources.sync = {{"s1", 0, "Gold=5", "video"}, {"s2", 0, "Gold=7", "spin"}};
    sources.granted = {"s2"};  // a replayed entry
    sources.made = {{"dailyrewards_mail", "Gold=3"}};
    const std::int32_t gold = user->GetUserData().Gold;
    Page_Email* page = mailPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Emails().size(), 3u);
    // A claimed row leaves the list and the next one moves up, so each turn takes row 0. The two
    // kinds of award have separate claim buttons, hence the choice by type.
    for (int i = 0; i < 3; ++i) {
        Sol_Email* row = page->Emails()[0];
        if (row->EmailType == EEmailType::AwardSync)
            row->Btn_ClaimAwardSync->press();
        else
            row->Btn_ClaimClientAward->press();
    }
    // The 7 of s2 is missing from the sum because its id was already marked as granted. The same
    // entry brings no award window and no second report, yet its row and its list entry still go.
    EXPECT_EQ(user->GetUserData().Gold, gold + 5 + 3);
    EXPECT_EQ(sources.synced, std::vector<std::string>{"s1"});
    EXPECT_TRUE(sources.sync.empty());
    EXPECT_TRUE(sources.made.empty());
    EXPECT_EQ(sources.windows.size(), 2u);
    EXPECT_TRUE(page->Emails().empty());
    EXPECT_TRUE(page->Tran_NoEmail->activeSelf());
}

TEST_F(MailPageTest, ADeviceClaimIsOnDiskBeforeItsAwardShowsAndARestartPaysItOnce) {
    const std::string path = PathTool::UserDataPath();
    // Sets up a readable archive file first, so that the gold read from disk later can be compared
    // with the gold in memory.
    user->LoadUserData();  // the game's archive file, as at a start
    user->SaveNow();
    ASSERT_EQ(UserDataManager::ReadArchive(path).kind, ArchiveRead::Kind::Text) << path;
    const AwardSyncRespData entry{"s1", 0, "Gold=5", "video"};
    sources.sync = {entry};
    sources.made = {{"dailyrewards_mail", "Gold=3"}};
    const std::int32_t gold = user->GetUserData().Gold;
    struct Seen {
        std::int32_t diskGold;
        bool granted;
        bool mailLeft;
    };
    std::vector<Seen> seen;
    // Runs at the moment an award window is asked for. It reads the file and not the record in
    // memory, so it sees only what had been saved by then.
    sources.onWindow = [&] {
        const ArchiveRead read = UserDataManager::ReadArchive(path);
        const std::optional<UserData> disk = UserData::FromArchiveText(read.text);
        // -1 marks an archive that could not be parsed. The last field means something only for
        // the second claim, since the device's own mail is still listed while the first window
        // shows.
        seen.push_back({disk ? disk->Gold : -1, sources.IsGrantedAwardId("s1"), sources.made.empty()});
    };
    Page_Email* page = mailPage();
    ASSERT_NE(page, nullptr);
    page->Emails()[0]->Btn_ClaimAwardSync->press();
    page->Emails()[0]->Btn_ClaimClientAward->press();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].diskGold, gold + 5);
    EXPECT_TRUE(seen[0].granted);
    // 5 from the synced award and 3 from the device's own make 8.
    EXPECT_EQ(seen[1].diskGold, gold + 8);
    EXPECT_TRUE(seen[1].mailLeft);
    page->OnCloseBtnClick();
    ASSERT_TRUE(waitClosed("Page_Email"));

    // Killed with the award window up: the next start reads the archive, and the server, not yet
    // told, offers the entry again.
    const std::optional<UserData> disk = UserData::FromArchiveText(UserDataManager::ReadArchive(path).text);
    ASSERT_TRUE(disk.has_value());
    // Loading the record from disk over the one in memory stands for the restart, so the grant
    // mark has to come through the archive too.
    user->LoadUserData(*disk, false);
    sources.sync = {entry};
    page = mailPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Emails().size(), 1u);
    page->Emails()[0]->Btn_ClaimAwardSync->press();
    // The repeated claim adds no gold and opens no third window; it only takes the row away.
    EXPECT_EQ(user->GetUserData().Gold, gold + 8);
    EXPECT_EQ(sources.windows.size(), 2u);
    EXPECT_TRUE(page->Emails().empty());
}

TEST_F(MailPageTest, TheGamesClaimMarksAreWrittenToTheSettingsFileAtOnce) {
    // With the fake taken out, Current gives the game's own source, whose writes are the subject
    // here.
    MailSources::Set(nullptr);
    plat::Prefs& prefs = platform().prefs();
    // Without a settings file there would be no writes to count.
    ASSERT_FALSE(prefs.file().empty());
    MailSources& game = MailSources::Current();
    const int before = prefs.writeCount();
    // This change is still pending when the claim comes. No frame runs in between, so the one
    // extra write must come from the claim itself.
    prefs.setString("mail_page_test", "1");  // a change the frame's batch would write
    game.RemoveClientAwardEmail({"dailyrewards_mail", "Gold=3"});
    EXPECT_EQ(prefs.writeCount(), before + 1);
    prefs.setString("mail_page_test", "2");
    game.RequestAwardSync("s9");
    EXPECT_EQ(prefs.writeCount(), before + 2);
    MailSources::Set(&sources);
}

}  // namespace mail_page_test
}  // namespace m3

namespace m3 {
namespace mail_content_test {

class MailContentTest : public testkit::ProfileFixture {
protected:
    MailContentTest() { MailSources::Set(&sources); }
    ~MailContentTest() override { MailSources::Set(nullptr); }
    // The award text decides the page's form: with awards it offers the claim button, without them
    // the plain OK. The title has markup to check that it is shown literally.
    Page_EmailContent* content(const std::string& awards) {
        EmailInfo m;
        m.id = "m1";
        m.type = 2;
        m.title = "<i>hi</i>";
        m.content = "Body";
        m.awards = awards;
        return open<Page_EmailContent>("Page_EmailContent", {m});
    }
    static float y(const plat::Ref<plat::Node>& n) {
        return n->getComponent<plat::RectTransform>()->anchoredPosition().y;
    }
    testkit::FakeMailSources sources;
};

// Joins n entries with a plus sign and gives each its own amount from 10 up: awards(2) is
// "Gold=10+Gold=11". Zero gives an empty text, which is a mail without awards.
std::string awards(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += (i ? "+" : "") + std::string("Gold=") + std::to_string(10 + i);
    return text;
}

TEST_F(MailContentTest, TheAwardPanelAndTheContentHeightFollowTheAwardCount) {
    struct Case {
        std::size_t awards;
        float panelY;  // the template's -150 up to four
    };
    // The content takes the height the panel leaves, 580 minus the panel's y: two awards give 580
    // + 150 = 730, five give 440 and twelve give 140.
    const Case cases[] = {{2, -150}, {5, 140}, {6, 160}, {8, 220}, {9, 360}, {12, 440}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.awards);
        Page_EmailContent* page = content(awards(c.awards));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Tran_AwardList->childCount(), c.awards);
        EXPECT_EQ(y(page->Tran_HaveAward), c.panelY);
        EXPECT_EQ(page->ContentHeight(), 580 - c.panelY);
        EXPECT_TRUE(page->Btn_ClaimAward->node().activeSelf());
        EXPECT_FALSE(page->Btn_Ok->node().activeSelf());
        EXPECT_TRUE(sources.opens.empty());  // unopened until claimed
        EXPECT_EQ(page->Txt_EmailTitle->text(), "<i>hi</i>");
        page->OnCloseBtnClick();
        ASSERT_TRUE(waitClosed("Page_EmailContent"));
    }
}

TEST_F(MailContentTest, AMailWithoutAwardsIsOpenedAtOnceWithTheTallContent) {
    Page_EmailContent* page = content("");
    ASSERT_NE(page, nullptr);
    // The request goes out on opening, with no press. Its callback is never answered here, so the
    // OK button and the tall content do not wait for the server.
    ASSERT_EQ(sources.opens.size(), 1u);
    EXPECT_EQ(sources.opens[0].first, "m1");
    EXPECT_EQ(page->ContentHeight(), 800);
    EXPECT_TRUE(page->Btn_Ok->node().activeSelf());
    EXPECT_FALSE(page->Btn_ClaimAward->node().activeSelf());
    EXPECT_FALSE(page->Tran_HaveAward->activeSelf());
}

TEST_F(MailContentTest, AClaimWaitsWithItsButtonOffAndClosesOnlyOnceOpened) {
    Page_EmailContent* page = content(awards(2));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Tran_AwardList->child(0).getComponent<Sol_Award_Email>()->Txt_Count->text(), "10");
    page->Btn_ClaimAward->press();
    // Ignored, as the first request is still running; one entry in opens proves it.
    page->Btn_ClaimAward->press();
    ASSERT_EQ(sources.opens.size(), 1u);
    sources.opens[0].second(false);
    EXPECT_TRUE(page->Btn_ClaimAward->interactable());
    // Several frames pass before the look, so a close started by the failed answer would have had
    // time to show.
    frames(10, 0.05);
    EXPECT_TRUE(windows->ExistWindow("Page_EmailContent"));
    page->Btn_ClaimAward->press();
    ASSERT_EQ(sources.opens.size(), 2u);
    sources.opens[1].second(true);
    EXPECT_TRUE(waitClosed("Page_EmailContent"));
}

}  // namespace mail_content_test
}  // namespace m3
