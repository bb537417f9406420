/*
 * Opens a real city page against a recorded set of panel services and checks what it shows,
 * queues, opens and stores. A test usually changes a field of the shared panels object, a stored
 * key or the player's record, then calls a Load method or sends a bus message, and reads nodes,
 * badges and the action queue. Queued pop-ups act over time, so time is played between the load
 * and the checks. Pages reach the tests by two routes: those asked for through the city's OpenPage
 * service land in a list, the others open as windows. The fixtures build on one another, adding
 * the finished start, the offers' countdown timer and the event cycle. They install static hooks
 * that point back into the test, and their destructors clear them.
 */
#include "pages/city/Page_Announcement.h"
#include "pages/city/Sol_City_DotPar.h"
#include "pages/city/Sol_City_EndlessAds.h"
#include "pages/city/panels/CityCountdown.h"
#include "pages/city/tests/CityPageFixture.h"
#include "pages/city/tests/RecordingCityPanels.h"
#include "pages/rewards/TeamWidgets.h"

#include "data/EnergyDataManager.h"
#include "data/ServerTimeManager.h"
#include "device/CustomTimer.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/ActivityCycleRecords.h"
#include "core/storage/AdvertKeys.h"
#include "core/storage/BattleKeys.h"
#include "core/storage/CityMarkKeys.h"
#include "core/storage/LiveEventKeys.h"
#include "core/storage/MemoryStore.h"
#include "core/storage/SettingsKeys.h"
#include "core/storage/SignInKeys.h"
#include "core/storage/TeamKeys.h"
#include "core/storage/TimeKeys.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <string>
#include <vector>

namespace m3 {
namespace city_panels_test {

using Id = ECityActionId;

// Page_SignIn unlocks at 30; the shop's unlock shows no page; the mail's leads to the mail page.
constexpr const char* kUnlocks = R"j({"TableName":"ConfigSystemUnlock_TableData","Datas":[
  {"Id":"Page_Team","UnlockLevelId":15,"IsShowPage":1,"OpenWindow":"Page_Team"},
  {"Id":"Page_Rank","UnlockLevelId":10,"IsShowPage":1,"OpenWindow":""},
  {"Id":"Page_SignIn","UnlockLevelId":30,"IsShowPage":1,"OpenWindow":""},
  {"Id":"Page_Shop","UnlockLevelId":4,"IsShowPage":0,"OpenWindow":""},
  {"Id":"Page_Mail","UnlockLevelId":5,"IsShowPage":1,"OpenWindow":"Page_Email"}]})j";

// The title may be left out because announcements are matched by id: the mail test marks "a1" as
// read with an untitled entry, and the titled "a1" in the mail box is then skipped.
AnnounceInfo announce(std::string id, std::string title = {}) {
    AnnounceInfo a;
    a.id = std::move(id);
    a.title = std::move(title);
    return a;
}
EmailInfo mail(std::string id) {
    EmailInfo m;
    m.id = std::move(id);
    return m;
}

// One request made through the city's OpenPage service. Nothing opens for it, so a page recorded
// here does not show up in windows->ExistWindow.
struct Opened {
    std::string page;
    std::vector<std::any> args;
};

// What a badge shows (its own parts, whether or not its button shows): "none", "red tip", "red N", "green N".
std::string badgeOf(const Sol_City_DotPar* badge) {
    // A missing badge gets a word of its own, so a failed lookup can't pass for a badge that shows
    // nothing.
    if (!badge) return "no badge";
    // Looks at the node's own flag, so a badge under a hidden button still reads as lit. The VIP
    // test relies on this: offer off and award waiting gives a hidden button and "red tip".
    const auto on = [](const plat::Node* n) { return n && n->activeSelf(); };
    const auto dot = [&](const plat::Node* d, const plat::Node* tip, const plat::Text* count,
                         const std::string& colour) -> std::string {
        if (!on(d)) return {};
        // The tip wins over a count. A lit dot with neither returns the bare colour, such as
        // "red", which matches none of the expected values below and so fails the comparison.
        if (on(tip)) return colour + " tip";
        if (count && on(&count->node())) return colour + " " + count->text();
        return colour;
    };
    const std::string red =
        dot(badge->Img_RedDot.get(), badge->Img_RedTip.get(), badge->Txt_RedTipCount.get(), "red");
    const std::string green =
        dot(badge->Img_GreenDot.get(), badge->Img_GreenTip.get(), badge->Txt_GreenTipCount.get(), "green");
    if (red.empty() && green.empty()) return "none";
    // Both colours lit at once give a joined text such as "red 2+green 1", so a badge that forgets
    // to switch one off fails instead of reporting the other.
    return red.empty() ? green : (green.empty() ? red : red + "+" + green);
}

// Empty on purpose: it gives "Page_UpdateVersion" a type of its own, which lets the window open
// and lets the fixture ask the registry whether the page is already there.
class UpdatePageStandIn : public testkit::CityStandInPage {};

// Base fixture: a city opened with full lives, the small config tables below, and panel answers
// the test can change at any time. Everything the page picks up while opening has to be set before
// openCity(); the OpenPage service is replaced after it, because it belongs to the opened page.
class CityPanelsTest : public testkit::CityPageFixture {
protected:
    // withUpdatePage false: the game has no update page.
    explicit CityPanelsTest(bool withUpdatePage = true) : CityPageFixture(false) {
        if (withUpdatePage && !platform().types().find<UpdatePageStandIn>())
            platform().types().add<UpdatePageStandIn, MyUIBase>("Page_UpdateVersion");
        // Set before openCity() so that the page made there works with this test's panels. It
        // returns the same shared object on each call, so a field changed later is seen by the
        // next load.
        Page_City::MakePanelServices = [this] { return panels; };
        putTable("ConfigGlobal_TableData", R"j({"TableName":"ConfigGlobal_TableData","Datas":[
            {"Id":"MaxLevelId","Value":"60"},{"Id":"InitHead","Value":"h_1"},{"Id":"RequestLifeMax","Value":"3"}]})j");
        putTable("ConfigSystemUnlock_TableData", kUnlocks);
        // ConfigUtil holds static state, so it is reset and pointed at this test's table folder
        // before the city opens and asks for unlock levels.
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
        http = &platform().scenes().activeScene().createRoot("HttpWrapper").addComponent<HttpWrapper>();
        // A cap of five lives and 100 seconds for each life to come back. The countdown tests
        // count on both numbers: with 30 seconds gone the text reads 00:01:10.
        user->InstallEnergy(energy, UserDataManager::EnergyParameters{5, 100});
        // The player's messages reach the bus, as the game wires them.
        user->SetMessageSender([](std::string_view name, const std::string& data) {
            MessageDispatcher::SendMessage(nullptr, name, std::any(data));
        });
        // Starts at the cap, so no recovery countdown is running until a test lowers the lives.
        setLives(5);
        openCity();
        // Only the node is hidden. The base page keeps its place among the windows, and the
        // release tests go back to it by name to close the city.
        if (plat::Node* base = nodeOf("Page_TestBase", "")) base->setActive(false);
        // From here on a page requested through this service is recorded instead of opened.
        // Requests made while the city was opening are not in the list.
        city->Services.OpenPage = [this](const std::string& name, const ui::WindowArgs& args) {
            opened.push_back({name, args});
        };
    }
    // The hook is static and captures this fixture, so left in place it would let a later city
    // call into a destroyed test.
    ~CityPanelsTest() override { Page_City::MakePanelServices = {}; }

    // Seconds of the game's clock, the lives' countdowns ticking as the game ticks them.
    void pass(double seconds) {
        // Half-second steps, so pass(30) makes 60 rounds; the small margin keeps a rounding error
        // from adding one more. The clock moves before UpdateData because the energy manager reads
        // its time from that clock.
        for (double t = 0; t < seconds - 1e-9; t += 0.5) {
            runner.advance(1, 0.5);
            energy.UpdateData(false);
        }
    }
    // A view the city does not have counts as not shown.
    bool shown(std::string_view view) const {
        const plat::Node* n = city->View(view);
        return n && n->activeSelf();
    }
    static bool shownNode(const plat::Node* n) { return n && n->activeSelf(); }
    std::string lastPage() const { return opened.empty() ? std::string() : opened.back().page; }
    // True when the city's own key is among the tick listeners of this energy countdown. A
    // countdown that does not exist has no listeners and gives false, so tests can ask about
    // either flag at any time.
    bool listensOn(std::string_view flag) const {
        const EnergyToolTimerData* timer = energy.GetTimer(flag);
        if (!timer) return false;
        for (const auto& [key, fn] : timer->OnTimeChangedDic)
            if (key == city->CountdownKey()) return true;
        return false;
    }
    // The answer is copied into the lambda, so the service stays valid after the caller's variable
    // is gone.
    void setChina(bool china) {
        city->Services.IsChinaChannel = [china] { return china; };
    }

    // Shared with the city through MakePanelServices: tests write its fields as the answers of the
    // game, and the page reads them at its next load.
    std::shared_ptr<test::RecordingCityPanels> panels = std::make_shared<test::RecordingCityPanels>();
    // Takes its time from the test's clock, so lives come back only as fast as the test moves that
    // clock.
    EnergyDataManager energy{[this] { return Now(); }};
    // Not owned here: the component lives on its own root node in the active scene. Tests fill its
    // public records as if the server had answered.
    HttpWrapper* http = nullptr;
    // Grows through the whole test, so tests clear it before a tap whose page or argument they
    // check.
    std::vector<Opened> opened;
};

// Infinite lives win over the count: two lives with 3600 seconds of infinite energy show the icon
// and no number. The store opens only in the counting case; both full and infinite lives lead to
// the team page without an argument.
TEST_F(CityPanelsTest, LivesShowTheirCountFullMarkOrInfiniteIconAndTheTapOpensTheRightPage) {
    struct Case {
        const char* name;
        std::int32_t lives;
        std::int64_t infinite;  // seconds of infinite lives, 0: none
        bool count, full, infiniteIcon, countdown;
        float width;       // the countdown's width when it shows
        const char* flag;  // the countdown listened to, null: none
        const char* page;  // the tap's page
        bool storeArg;     // the tap's one argument, false (not from a battle)
    } cases[] = {
        {"full", 5, 0, true, true, false, false, 0.0f, nullptr, "Page_TeamEnergy", false},
        {"infinite", 2, 3600, false, false, true, true, 260.0f, "InfiniteEnergy", "Page_TeamEnergy", false},
        {"counting", 3, 0, true, false, false, true, 197.0f, "ENERGY_RECOVERY_TIMER", "Page_EnergyStore",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the infinite time of the case before. Without it the 3600 seconds would carry over
        // and "counting" would still show the infinite icon.
        user->StopInfiniteEnergy();
        setLives(c.lives);
        if (c.infinite) user->AddInfiniteEnergyLeftTime(c.infinite);
        city->LoadEnergyInfo();
        EXPECT_EQ(shown("Txt_Energy"), c.count);
        EXPECT_EQ(shownNode(&city->Txt_EnergeMax->node()), c.full);
        EXPECT_EQ(shown("Img_InfiniteEnergy"), c.infiniteIcon);
        EXPECT_EQ(shownNode(&city->Txt_EnergeCountdown->node()), c.countdown);
        EXPECT_FALSE(shown("Img_EmailEnergy"));
        if (c.count) {
            EXPECT_EQ(city->View("Txt_Energy")->getComponent<plat::Text>()->text(), std::to_string(c.lives));
        }
        if (c.countdown) {
            EXPECT_EQ(city->Txt_EnergeCountdown->node().getComponent<plat::RectTransform>()->sizeDelta().x,
                      c.width);
        }
        // Checks both countdowns each time, so a change of state must also drop the old listener:
        // going from "infinite" to "counting" has to leave the city on ENERGY_RECOVERY_TIMER
        // alone.
        for (const char* flag : {"InfiniteEnergy", "ENERGY_RECOVERY_TIMER"})
            EXPECT_EQ(listensOn(flag), c.flag && std::string(c.flag) == flag) << flag;
        opened.clear();
        city->OnEnergyBtnClick();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].page, c.page);
        if (c.storeArg) {
            ASSERT_EQ(opened[0].args.size(), 1u);
            EXPECT_FALSE(std::any_cast<bool>(opened[0].args[0]));
        } else {
            EXPECT_TRUE(opened[0].args.empty());
        }
    }
}

// Starts two lives short of the cap at 100 seconds each. After 100 seconds in all the fourth life
// is back and the countdown runs on for the fifth; after 200 the lives are full and the countdown
// hides. No Load call is made after the first one.
TEST_F(CityPanelsTest, TheRecoveryCountdownWritesItsTextAndReloadsThePanelWhenALifeComesBack) {
    setLives(3);
    city->LoadEnergyInfo();
    pass(30);
    EXPECT_EQ(city->Txt_EnergeCountdown->text(), "00:01:10");
    pass(70);  // the life is back: the panel reloads by itself on the next countdown
    EXPECT_EQ(city->View("Txt_Energy")->getComponent<plat::Text>()->text(), "4");
    EXPECT_TRUE(listensOn("ENERGY_RECOVERY_TIMER"));
    pass(100);
    EXPECT_EQ(city->View("Txt_Energy")->getComponent<plat::Text>()->text(), "5");
    EXPECT_TRUE(shownNode(&city->Txt_EnergeMax->node()));
    EXPECT_FALSE(shownNode(&city->Txt_EnergeCountdown->node()));
}

// One day exactly still reads as hours, and the day form starts one second later. There the hours
// are dropped when they are zero unless zero parts are wanted: 86401 seconds give "1d" or "1d 0h",
// while 90000 seconds, a day and an hour, give "1d 1h" either way.
TEST_F(CityPanelsTest, CountdownsUpToADayReadAsHoursAndPastItAsDaysAndHours) {
    struct Case {
        // In seconds.
        std::int64_t left;
        bool zeroParts;
        const char* text;
    } cases[] = {
        {59, false, "00:00:59"}, {86400, false, "24:00:00"}, {86401, false, "1d"},
        {86401, true, "1d 0h"},  {90000, false, "1d 1h"},    {2 * 86400 + 7200, false, "2d 2h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(CityCountdownText(c.left, c.zeroParts), c.text);
    }
}

// The energy manager and the message bus both outlive the page, so each listener the city added
// must be gone once it closes, or a later tick would call into a destroyed page.
TEST_F(CityPanelsTest, AReleasedCityLeavesNoListenerBehindAndLaterTicksReachNothing) {
    setLives(3);
    city->LoadEnergyInfo();
    ASSERT_TRUE(listensOn("ENERGY_RECOVERY_TIMER"));
    ASSERT_GT(city->PanelListenerCount(), 0u);
    const std::vector<std::string> messages = {
        "INFINITE_ENERGE_START", "GET_EMAIL_CALLBACK", "OPEN_ANNOUNCE_EMAIL",   "TEAM_LIFE_HELP",
        "SOCKET_DISCONNECT",     "DAILY_SIGN_AWARD",   "UPDATE_SHOP_MAX_LEVEL", "DOWNLOADAPK_STATE_CHANGE"};
    // Makes sure each message has a listener first; otherwise a count of zero after the release
    // would prove nothing.
    for (const std::string& m : messages) ASSERT_GT(MessageDispatcher::ListenerCount(m), 0u) << m;
    // Copied now, because the city can't be asked once it has closed.
    const std::string key = city->CountdownKey();
    windows->ReturnBack(std::string("Page_TestBase"));
    // Closing takes some frames. The loop gives it at most 20 frames of 0.05 seconds, one second
    // in all, and the assertion after it reports a city that stays open.
    for (int i = 0; i < 20 && windows->ExistWindow("Page_City"); ++i) frames(1, 0.05);
    ASSERT_FALSE(windows->ExistWindow("Page_City"));
    for (const std::string& m : messages) EXPECT_EQ(MessageDispatcher::ListenerCount(m), 0u) << m;
    const EnergyToolTimerData* timer = energy.GetTimer("ENERGY_RECOVERY_TIMER");
    ASSERT_NE(timer, nullptr) << "the countdown itself runs on";
    for (const auto& [k, fn] : timer->OnTimeChangedDic) EXPECT_NE(k, key);
    for (const auto& [k, fn] : timer->OnCompleteDic) EXPECT_NE(k, key);
    // Three lives of five need 200 seconds to fill, so the countdown passes each tick and its end
    // with no page behind it.
    pass(200);  // ticks and the countdown's end after the page: nothing reaches it
    MessageDispatcher::SendMessage("INFINITE_ENERGE_START");
}

// The count adds one for lives above the cap whatever their number, one for each reward not
// synchronised, one for each distinct mail id and one for each distinct unread announcement. "All
// of it" is 1 + 1 + 1 + 2 = 5. Any count above zero shows the button with a plain tip, not the
// number.
TEST_F(CityPanelsTest, TheMailButtonCountsWaitingMailOncePerIdAndShowsUnreadAnnouncementsFirst) {
    struct Case {
        const char* name;
        std::int32_t overstep;
        std::size_t syncs;
        std::vector<std::string> mails, announces, opened;
        std::int32_t count;
    } cases[] = {
        {"nothing waits", 0, 0, {}, {}, {}, 0},
        {"lives above the cap", 5, 0, {}, {}, {}, 1},
        {"rewards not synchronised", 0, 2, {}, {}, {}, 2},
        {"a mail listed twice", 0, 0, {"m1", "m1", "m2"}, {}, {}, 2},
        {"announcements, one read", 0, 0, {}, {"a1", "a2", "a2"}, {"a1"}, 1},
        {"all of it", 1, 1, {"m1"}, {"a1", "a2"}, {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeKeys::SetOverstepEnergy(c.overstep);
        http->NotGetSyncAwards.assign(c.syncs, AwardSyncRespData{});
        // Stays null when a case has neither mail nor announcements, so those cases also cover
        // counting lives and rewards with no mail box at all.
        http->EmailData.reset();
        if (!c.mails.empty() || !c.announces.empty()) {
            http->EmailData = std::make_shared<Proto_GetEmailResp>();
            for (const std::string& id : c.mails) http->EmailData->emails.push_back(mail(id));
            for (const std::string& id : c.announces) http->EmailData->announces.push_back(announce(id));
        }
        // This list survives from case to case, so it is emptied before the case's own read ids go
        // in.
        http->OpendAnnouceEmailList.clear();
        for (const std::string& id : c.opened) http->OpendAnnouceEmailList.push_back(announce(id));
        city->LoadEmailInfo();
        EXPECT_EQ(city->GetHintEmailCount(), c.count);
        EXPECT_EQ(shownNode(city->Button("Btn_Email")), c.count > 0);
        EXPECT_EQ(badgeOf(city->Badge("Email")), c.count > 0 ? "red tip" : "none");
    }
    // Taps: the unread announcements in list order, then the mail list.
    TimeKeys::SetOverstepEnergy(0);
    // Overstepped lives and rewards are cleared so that the unread announcements alone decide the
    // tap. "a1" is read, so the first tap must pass over it and hand "a2" to the page as its one
    // argument.
    http->NotGetSyncAwards.clear();
    http->EmailData = std::make_shared<Proto_GetEmailResp>();
    http->EmailData->announces = {announce("a1", "first"), announce("a2", "second")};
    http->OpendAnnouceEmailList = {announce("a1")};
    opened.clear();
    city->OnEmailBtnClick();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].page, "Page_Announcement");
    ASSERT_EQ(opened[0].args.size(), 1u);
    EXPECT_EQ(std::any_cast<AnnounceInfo>(opened[0].args[0]).title, "second");
    // Marking the last unread announcement as read is enough: the count falls to zero and the
    // button hides without a LoadEmailInfo call here, and the next tap goes on to the mail list.
    http->OpenAnnounceEmail(&http->EmailData->announces[1]);  // what the page does when it opens
    EXPECT_EQ(city->GetHintEmailCount(), 0) << "the opened message recounts";
    EXPECT_FALSE(shownNode(city->Button("Btn_Email")));
    city->OnEmailBtnClick();
    EXPECT_EQ(lastPage(), "Page_Email");
    EXPECT_TRUE(opened.back().args.empty());
}

// A missing mail box means the answer brought no data, so the message is logged and the button
// stays as it is. An empty mail box is a real answer and leads to a recount.
TEST_F(CityPanelsTest, AMailMessageWithoutMailDataLeavesTheButtonAsItWas) {
    TimeKeys::SetOverstepEnergy(3);
    city->LoadEmailInfo();
    ASSERT_TRUE(shownNode(city->Button("Btn_Email")));
    // Nothing waits from here on, so a recount would hide the button. That it stays visible shows
    // the message without data stopped before counting.
    TimeKeys::SetOverstepEnergy(0);
    MessageDispatcher::SendMessage("GET_EMAIL_CALLBACK");
    EXPECT_TRUE(shownNode(city->Button("Btn_Email")));
    EXPECT_EQ(countLogged("邮件消息为空!"), 1u);
    http->EmailData = std::make_shared<Proto_GetEmailResp>();
    MessageDispatcher::SendMessage("GET_EMAIL_CALLBACK");
    EXPECT_FALSE(shownNode(city->Button("Btn_Email")));
}

// The conditions are taken in order: a locked team or no connection shows nothing, no team shows a
// red tip, a player who may ask for a life gets "green 1", and only then does the number of
// players to help show in red. So "may ask for a life" gives "green 1" although two could be
// helped.
TEST_F(CityPanelsTest, TheTeamBadgeFollowsUnlockLinkTeamLifeRequestAndHelpCount) {
    struct Case {
        const char* name;
        std::int32_t level;
        bool online, inTeam;
        // The stored time is the moment from which asking is allowed again: now or earlier permits
        // it, one second ahead does not.
        std::int64_t requestIn;  // the stored request time from now
        // Three unused gifts reach the RequestLifeMax of 3 in the fixture's table and stop the
        // asking, which lets the red help count through.
        std::int32_t gifts, help;
        const char* badge;
    } cases[] = {
        {"locked", 14, true, true, 0, 0, 2, "none"},
        {"offline", 20, false, true, 0, 0, 2, "none"},
        {"in no team", 20, true, false, 0, 0, 2, "red tip"},
        {"may ask for a life", 20, true, true, 0, 0, 2, "green 1"},
        {"asked a second ago", 20, true, true, -1, 0, 0, "green 1"},
        {"next ask a second ahead", 20, true, true, 1, 0, 2, "red 2"},
        {"enough gifts unused", 20, true, true, 0, 3, 4, "red 4"},
        {"nothing to do", 20, true, true, 1, 0, 0, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user->GetUserData().MaxPassLevelId = c.level;
        panels->online = c.online;
        panels->inTeam = c.inTeam;
        panels->unusedGifts = c.gifts;
        panels->canHelp = c.help;
        // Read within one second of the clock, so "a second ahead" means it.
        for (;;) {
            const std::int64_t now = ServerTimeManager::NowSeconds();
            TeamKeys::SetRequestLifeTime(now + c.requestIn);
            city->UpdateTeamRedOrGreenDot();
            // Repeats the case when the clock moved to the next second between storing and
            // reading. Otherwise "a second ahead" could already be due and give "green 1" instead
            // of "red 2".
            if (ServerTimeManager::NowSeconds() == now) break;
        }
        EXPECT_EQ(badgeOf(city->Badge("Team")), c.badge);
    }
    // A message of the team's reloads it; a stored time that is no number reads as 0.
    panels->canHelp = 0;
    // The last case's level, connection, team and gift count are still in place, so with nobody to
    // help the stored time alone decides between "none" and "green 1".
    TeamKeys::SetRequestLifeTime(ServerTimeManager::NowSeconds() + 3600);
    MessageDispatcher::SendMessage("TEAM_LIFE_REQUEST_UPDATE");
    EXPECT_EQ(badgeOf(city->Badge("Team")), "none");
    // Time 0 lies far in the past, so the edited value lets the player ask again instead of
    // blocking the button.
    MemoryStore::SetValue("RequestLifeTime", "soon");
    MessageDispatcher::SendMessage("SOCKET_LOGIN_SUCCESS");
    EXPECT_EQ(badgeOf(city->Badge("Team")), "green 1");
}

// Uses the game's own services rather than the recorded ones, with their answers coming from the
// event records on the HTTP wrapper and from the player's data. With no record at all the treasure
// step is not free and the adverts count as paid out, so neither gets shown by mistake.
TEST_F(CityPanelsTest, TheGamesEventAnswersReadTheNextStepAndThePaidLimitFromTheRecords) {
    const std::shared_ptr<CityPanelServices> game = CityPanelServices::Game();
    EXPECT_FALSE(game->IsEndlessTreasureStepFree()) << "no event record";
    EXPECT_TRUE(game->IsEndlessAdsPaidOut()) << "no offer record: no limit to stay below";
    auto treasure = std::make_shared<Activity_EndlessTreasure>();
    treasure->cycling = 2;
    // Two steps, of which only the second gets a purchase name. Step 0 is therefore the free one
    // and step 1 has to be bought.
    treasure->config.resize(2);
    treasure->config[1].iap_name = "endless_pack_1";
    http->EndlessTreasureActivityInfo = treasure;
    ASSERT_NE(user->GetEndlessTreasureActivityData(2), nullptr);
    EXPECT_EQ(game->EndlessTreasureCycle(), 2);
    // Progress is the index of the next step. 2 is just past the end of the two steps, and -3 and
    // 1 << 30 lie far outside; all three must give "not free" without reading the list there.
    struct Step {
        std::int32_t progress;
        bool free;
    } steps[] = {{0, true}, {1, false}, {2, false}, {-3, false}, {1 << 30, false}};
    for (const Step& c : steps) {
        SCOPED_TRACE(c.progress);
        user->SetEndlessTreasureProgress(c.progress);
        EXPECT_EQ(game->IsEndlessTreasureStepFree(), c.free);
    }
    auto ads = std::make_shared<Activity_EndlessAds>();
    ads->paid_free = 10.0F;
    http->EndlessAdsActivityInfo = ads;
    // Reaching the limit counts as paid out: with a limit of 10, a total of 9.99 is still below
    // and 10 is not.
    struct Paid {
        float total;
        bool out;
    } paid[] = {{0.0F, false}, {9.99F, false}, {10.0F, true}, {250.0F, true}};
    for (const Paid& c : paid) {
        SCOPED_TRACE(c.total);
        user->GetUserData().Total_Paid = c.total;
        EXPECT_EQ(game->IsEndlessAdsPaidOut(), c.out);
    }
}

// The unlock level itself is enough: the table asks for 10, so 9 hides the button and 10 shows it.
TEST_F(CityPanelsTest, TheRankButtonShowsOnceRankingIsUnlocked) {
    for (const auto& [level, shows] : {std::pair{9, false}, std::pair{10, true}}) {
        SCOPED_TRACE(level);
        user->GetUserData().MaxPassLevelId = level;
        city->LoadRankInfo();
        EXPECT_EQ(shownNode(city->Button("Btn_Rank")), shows);
    }
}

// ---- The notices ----

class CityNoticesTest : public CityPanelsTest {
protected:
    // A queued action can't run before the city has been told that the scene is loaded and its
    // opening block has passed. Both steps are done here so that the times played in the tests
    // count from a free queue.
    CityNoticesTest() {
        city->OnSceneLoadComplete();
        play(1.2);  // the start's block lifts
    }
};

// Unlocking is checked when the load queues the notice: level 29 queues nothing and 30 does. The
// 700 ms wait is bracketed by the two plays, with no page at 0.6 seconds and the page there after
// 0.9.
TEST_F(CityNoticesTest, APendingSignInWaitsForItsUnlockThenOpensItsPage700MsAfterTheQueueReachesIt) {
    SignInKeys::SetDailySignInfo(R"([{"day":1}])");
    user->GetUserData().MaxPassLevelId = 29;
    city->LoadSignInInfo();
    EXPECT_FALSE(city->ExistAction(Id::ShowSignIn)) << "locked";
    user->GetUserData().MaxPassLevelId = 30;
    city->LoadSignInInfo();
    ASSERT_TRUE(city->ExistAction(Id::ShowSignIn));
    // This message makes the city load the sign-in again while the action still waits. The queue
    // refuses a second action with the same id.
    MessageDispatcher::SendMessage("DAILY_SIGN_AWARD");  // the day's awards stored again
    EXPECT_EQ(city->Queue()->Count(), 1u) << "queued once";
    play(0.6);
    EXPECT_FALSE(windows->ExistWindow("Page_SignIn"));
    play(0.3);
    ASSERT_TRUE(waitOpen("Page_SignIn"));
    EXPECT_TRUE(city->IsActionExcuting(Id::ShowSignIn));
    // Cleared before the page closes, in the order the real page follows, so that what runs on
    // closing no longer finds a sign-in to show.
    SignInKeys::SetDailySignInfo("");  // the claim, as the page pays it
    closeTop("Page_SignIn");
    EXPECT_FALSE(city->ExistAction(Id::ShowSignIn));
    city->LoadSignInInfo();
    EXPECT_FALSE(city->ExistAction(Id::ShowSignIn)) << "no second pop-up after the claim";
}

// Four things can each stop the pop-up: China's channel on Android, the mini-game channel, a
// rating already given, and the flag not being set. China on iOS is not stopped.
TEST_F(CityNoticesTest, RateUsPopsUpByChannelAndPlatformOnceItsFlagIsSet) {
    struct Case {
        const char* name;
        bool china, miniGame, android, rated, asked;
        bool queued;
    } cases[] = {
        {"China on Android", true, false, true, false, true, false},
        {"China on iOS", true, false, false, false, true, true},
        {"the mini-game", false, true, false, false, true, false},
        {"rated already", false, false, true, true, true, false},
        {"not asked", false, false, true, false, false, false},
        {"asked elsewhere", false, false, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setChina(c.china);
        city->Services.IsMiniGameChannel = [&c] { return c.miniGame; };
        panels->android = c.android;
        SettingsKeys::SetRateUsInfo(c.rated);
        SettingsKeys::SetShowRateUs(c.asked);
        city->LoadRateInfo();
        EXPECT_EQ(city->ExistAction(Id::ShowRate), c.queued);
        if (!c.queued) continue;
        play(0.8);
        ASSERT_TRUE(waitOpen("Page_Rate"));
        // The stored flag is cleared by the time the page is open, so a later load does not ask a
        // second time.
        EXPECT_FALSE(SettingsKeys::GetShowRateUs()) << "asked once";
        closeTop("Page_Rate");
        EXPECT_FALSE(city->ExistAction(Id::ShowRate));
    }
}

// The page goes through the OpenPage service, so there is no window whose closing could end the
// action. It completes as soon as the page is requested.
TEST_F(CityNoticesTest, TheNotificationRequestRunsFromTheCitysLoadsOpensItsPageAndCompletesAtOnce) {
    SettingsKeys::SetShowNotificationWindow(true);
    // Goes through InitData instead of calling LoadNotificationInfo, to prove that the city's own
    // start includes this load.
    city->InitData({});
    ASSERT_TRUE(city->ExistAction(Id::ShowNotificationWindow));
    play(1.2);
    EXPECT_FALSE(city->ExistAction(Id::ShowNotificationWindow));
    EXPECT_EQ(lastPage(), "Page_Notification");
    EXPECT_FALSE(SettingsKeys::GetShowNotificationWindow());
    city->LoadNotificationInfo();
    EXPECT_FALSE(city->ExistAction(Id::ShowNotificationWindow));
}

// The tag is the stored request. It survives when its row is missing, is deleted when the row has
// no page to show, and otherwise stays until the unlock page has closed, so a game that stops in
// between shows the page again.
TEST_F(CityNoticesTest, ASystemUnlockShowsItsPageThenTheOneItLeadsToAndATagWithoutAPageGoesSilently) {
    // No row: kept and ignored.
    CityMarkKeys::SetSystemUnlockTag("Page_Nowhere");
    // Page_Nowhere has no row in the unlock table.
    city->LoadSystemUnlockInfo();
    EXPECT_FALSE(city->ExistAction(Id::OpenSystemUnlockWindow));
    EXPECT_EQ(CityMarkKeys::GetSystemUnlockTag().value_or(""), "Page_Nowhere");
    // No page to show: deleted.
    CityMarkKeys::SetSystemUnlockTag("Page_Shop");
    // Page_Shop has IsShowPage 0 in the table, so there is nothing to queue and the tag is used
    // up.
    city->LoadSystemUnlockInfo();
    EXPECT_FALSE(city->ExistAction(Id::OpenSystemUnlockWindow));
    EXPECT_FALSE(CityMarkKeys::GetSystemUnlockTag().has_value());
    // A page, then the one it leads to.
    CityMarkKeys::SetSystemUnlockTag("Page_Mail");
    city->LoadSystemUnlockInfo();
    ASSERT_TRUE(city->ExistAction(Id::OpenSystemUnlockWindow));
    play(0.2);
    ASSERT_TRUE(waitOpen("Page_SystemUnlock"));
    EXPECT_EQ(CityMarkKeys::GetSystemUnlockTag().value_or(""), "Page_Mail") << "kept until it closes";
    EXPECT_TRUE(opened.empty());
    closeTop("Page_SystemUnlock");
    EXPECT_FALSE(city->ExistAction(Id::OpenSystemUnlockWindow));
    EXPECT_FALSE(CityMarkKeys::GetSystemUnlockTag().has_value());
    // Page_Mail's row names Page_Email as its OpenWindow. It is requested only after the unlock
    // page has closed; the list was still empty while that page was open.
    EXPECT_EQ(lastPage(), "Page_Email");
    // Without a page to follow: a warning and nothing opened.
    opened.clear();
    // Called directly, without a stored tag. Page_Rank's row shows a page but names none to
    // follow, so closing it ends with the log entry.
    city->DoSystemUnlockAction("Page_Rank");
    play(0.2);
    ASSERT_TRUE(waitOpen("Page_SystemUnlock"));
    closeTop("Page_SystemUnlock");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(countLogged("Page_Rank系统解锁后无任何处理!!!"), 1u);
}

// An announcement pops up when it is marked, its level is at most the player's 20, its id has not
// popped up today and has not come earlier in the list. Here "plain" is unmarked, "later" asks for
// 21, the second "a1" is a repeat and "popped" was shown, which leaves "a1" and "a2".
TEST_F(CityNoticesTest, MarkedAnnouncementsPopUpOneAfterTheOtherOnceADayFromTheLevelTheyAskFor) {
    const auto marked = [](std::string id, std::int32_t level = 0) {
        AnnounceInfo a = announce(id, "title " + id);
        a.is_auto_popup = true;
        a.auto_popup_level = level;
        return a;
    };
    UserData record = user->GetUserData();
    record.MaxPassLevelId = 20;
    user->LoadUserData(record, false);
    http->EmailData = std::make_shared<Proto_GetEmailResp>();
    http->EmailData->announces = {announce("plain"), marked("a1"),     marked("later", 21),
                                  marked("a1"),      marked("popped"), marked("a2", 20)};
    http->TodayPopupedAnnouceEmailList = {marked("popped")};
    std::vector<std::string> ids;
    for (const AnnounceInfo& a : city->PopupAnnounces()) ids.push_back(a.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"a1", "a2"}));

    MessageDispatcher::SendMessage("GET_EMAIL_CALLBACK");
    EXPECT_TRUE(city->ExistAction(Id::ShowAnnounceEmail));
    MessageDispatcher::SendMessage("GET_EMAIL_CALLBACK");
    EXPECT_EQ(city->Queue()->Count(), 1u) << "one pop-up at a time";
    std::vector<std::string> shownIds;
    // Closing one announcement brings the next into the queue. The limit of three rounds is one
    // more than expected, so an extra pop-up would appear in shownIds instead of looping on.
    for (int i = 0; i < 3 && city->ExistAction(Id::ShowAnnounceEmail); ++i) {
        play(0.5);
        ASSERT_TRUE(windows->ExistWindow("Page_Announcement"));
        // The explicit this-> is needed: the local variable being declared has the same name and
        // would hide the fixture's page method inside its own initialiser.
        const auto* page = this->page<Page_Announcement>("Page_Announcement");
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->Info().has_value());
        shownIds.push_back(page->Info()->id);
        closeTop("Page_Announcement");
    }
    EXPECT_EQ(shownIds, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_FALSE(city->ExistAction(Id::ShowAnnounceEmail));
    // "popped" from the start plus "a1" and "a2", each added when its pop-up ran.
    EXPECT_EQ(http->TodayPopupedAnnouceEmailList.size(), 3u);
    // Of the five distinct ids, "a1" and "a2" are now read, which leaves "plain", "later" and
    // "popped". Having popped up earlier today does not count as read on its own.
    EXPECT_EQ(city->GetHintEmailCount(), 3) << "the two popped up are read";
    // The same mail box again, and the city's next start: nothing more today.
    MessageDispatcher::SendMessage("GET_EMAIL_CALLBACK");
    city->LoadPopupAnnounceInfo();
    EXPECT_FALSE(city->ExistAction(Id::ShowAnnounceEmail));
    // A mail box that loses its marked announcement before the turn: the pop-up ends with nothing.
    http->TodayPopupedAnnouceEmailList.clear();
    // With today's list empty the marked announcements qualify again and the action is queued. The
    // mail box then vanishes before its turn, so the list has to be worked out again at the turn,
    // not kept from the load.
    city->LoadPopupAnnounceInfo();
    http->EmailData.reset();
    play(0.5);
    EXPECT_FALSE(city->ExistAction(Id::ShowAnnounceEmail));
    EXPECT_FALSE(windows->ExistWindow("Page_Announcement"));
}

// The conditions are checked twice, at the load and again at the action's turn, since the endless
// event may open in between. The mark for "shown this run" is made only when the page really
// opens.
TEST_F(CityNoticesTest, TheUpdateRequestWaitsForTheEndlessEventAndPopsUpOnceARun) {
    panels->android = false;
    panels->newerPackage = true;
    panels->endlessOpen = true;
    city->LoadUpdateVersionInfo();
    EXPECT_FALSE(city->ExistAction(Id::ShowUpdateVersion)) << "the endless event is joined";
    panels->endlessOpen = false;
    city->LoadUpdateVersionInfo();
    ASSERT_TRUE(city->ExistAction(Id::ShowUpdateVersion));
    play(0.3);
    ASSERT_TRUE(waitOpen("Page_UpdateVersion"));
    // This mark keeps later loads of the run from queuing the request again, as the shop message
    // below shows.
    EXPECT_TRUE(http->IsShowedUpdateVersionPage);
    closeTop("Page_UpdateVersion");
    EXPECT_FALSE(city->ExistAction(Id::ShowUpdateVersion));
    MessageDispatcher::SendMessage("UPDATE_SHOP_MAX_LEVEL");
    EXPECT_FALSE(city->ExistAction(Id::ShowUpdateVersion)) << "once a run";
    // Queued, then the event opens before its turn: it completes without the page.
    http->IsShowedUpdateVersionPage = false;
    // The mark was taken back by hand so that the request can be queued a second time.
    city->LoadUpdateVersionInfo();
    ASSERT_TRUE(city->ExistAction(Id::ShowUpdateVersion));
    panels->endlessOpen = true;
    play(0.3);
    EXPECT_FALSE(city->ExistAction(Id::ShowUpdateVersion));
    EXPECT_FALSE(windows->ExistWindow("Page_UpdateVersion"));
    // Not marked, since the page was not shown; a later load in the same run may still ask.
    EXPECT_FALSE(http->IsShowedUpdateVersionPage);
    // China on Android never asks.
    panels->endlessOpen = false;
    // The event is closed, a newer package is there and nothing was shown, so only the pair of
    // China's channel and Android can be what stops the request here.
    panels->android = true;
    setChina(true);
    city->LoadUpdateVersionInfo();
    EXPECT_FALSE(city->ExistAction(Id::ShowUpdateVersion));
}

// The button exists on China's channel alone and stays hidden until a download can start. The
// badge marks the states that wait for the player: a stopped download, too little space and a
// finished one.
TEST_F(CityNoticesTest, TheNewVersionButtonFollowsTheDownloadOnChinaOnly) {
    struct Case {
        bool china;
        ECityApkState state;
        const char* label;  // null: the button is hidden
        const char* badge;
    } cases[] = {
        {true, ECityApkState::None, nullptr, ""},
        {true, ECityApkState::GetApkSize, nullptr, ""},
        {true, ECityApkState::CanDownload, "版本更新", "none"},
        {true, ECityApkState::Start, "下载中", "none"},
        {true, ECityApkState::Downloading, "下载中", "none"},
        {true, ECityApkState::Stop, "已暂停", "red tip"},
        {true, ECityApkState::NotEnoughSpace, "已暂停", "red tip"},
        {true, ECityApkState::Complete, "下载完成", "red tip"},
        {false, ECityApkState::Complete, nullptr, ""},
    };
    // The expected labels are the Chinese texts, so the language is fixed before the first load.
    game->SetLanguageType(ELanguageType::Zh_cn);
    for (const Case& c : cases) {
        // Adds 100 off China, so the two Complete cases can be told apart in a failure message.
        SCOPED_TRACE(static_cast<int>(c.state) + (c.china ? 0 : 100));
        setChina(c.china);
        panels->apkState = static_cast<std::int32_t>(c.state);
        MessageDispatcher::SendMessage("DOWNLOADAPK_STATE_CHANGE");
        EXPECT_EQ(shownNode(city->Button("Btn_NewVersion")), c.label != nullptr);
        // A hidden button's label and badge are not checked; the empty badge text in those cases
        // is only a filler.
        if (!c.label) continue;
        EXPECT_EQ(city->View("Txt_NewVersion")->getComponent<plat::Text>()->text(), c.label);
        EXPECT_EQ(badgeOf(city->Badge("NewVersion")), c.badge);
    }
    opened.clear();
    city->OnNewVersionBtnClick();
    EXPECT_EQ(lastPage(), "Page_NewVersion");
}

class CityWithoutUpdatePageTest : public CityPanelsTest {
protected:
    // Derives from the base fixture because the choice to leave the update page out must be made
    // before the city opens. It therefore repeats the two steps that end the city's start.
    CityWithoutUpdatePageTest() : CityPanelsTest(false) {
        city->OnSceneLoadComplete();
        play(1.2);
    }
};

// A missing page must not jam the queue: the update action, queued first, finds no page and
// completes, and the notification behind it still runs in the same second.
TEST_F(CityWithoutUpdatePageTest, ANoticeWhosePageTheGameLacksCompletesAndTheNextOneRuns) {
    panels->android = false;
    panels->newerPackage = true;
    city->LoadUpdateVersionInfo();
    SettingsKeys::SetShowNotificationWindow(true);
    city->LoadNotificationInfo();
    ASSERT_EQ(city->Queue()->Count(), 2u);
    play(1.0);
    EXPECT_EQ(city->Queue()->Count(), 0u);
    EXPECT_EQ(city->Queue()->Current(), nullptr);
    EXPECT_EQ(lastPage(), "Page_Notification");
    // An action that ends without its page must also give the player's input back.
    EXPECT_TRUE(inputOn());
}

// ---- The offers ----

class CityOffersTest : public CityNoticesTest {
protected:
    // Hands the player a countdown timer that runs on the test's clock. Offers and events take
    // their countdowns from it, while the lives have their own in the energy manager.
    CityOffersTest() : countdowns(runner.clock(), platform().prefs()) {
        user->SetCountdownTimer(&countdowns);
    }
    // The timer is destroyed right after this body, while the base fixture's parts still exist, so
    // the player must stop pointing to it first.
    ~CityOffersTest() override { user->SetCountdownTimer(nullptr); }
    // Does not tick by itself in these tests: they move the runner's clock and then call Update.
    CustomTimer countdowns;
};

// The pack pops up when the stored run differs from the current run 3. Text that is no number
// counts as a different run, so an edited value leads to one pop-up too many rather than none.
TEST_F(CityOffersTest, TheNovicePackPopsUpOncePerRunStoringTheRunWhenItsPageOpens) {
    panels->noobPack = true;
    panels->noobCycle = 3;
    struct Case {
        const char* name;
        const char* stored;  // "CityPageShow_NoobLimitPack" edited to text, null: this stored run
        std::int32_t run;
        bool queued;
    } cases[] = {{"this run's page shown", nullptr, 3, false},
                 {"a later run", nullptr, 2, true},
                 {"edited to nonsense", "x", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An action left over from the case before would still be in the queue and make "not
        // queued" fail, so each case starts without one.
        city->RemoveCityAction(Id::ShowNoobLimitPackPage);
        if (c.stored) {
            MemoryStore::SetValue("CityPageShow_NoobLimitPack", c.stored);
        } else {
            LiveEventKeys::SetCityPageShowCycling("NoobLimitPack", c.run);
        }
        // Lit before each load, so that a dark badge afterwards shows that queuing cleared the
        // flag.
        LiveEventKeys::SetCityRedDot("NoobLimitPack", true);
        city->LoadNoobLimitPackInfo();
        EXPECT_TRUE(shownNode(city->Button("Btn_NoobLimitPack")));
        EXPECT_EQ(city->ExistAction(Id::ShowNoobLimitPackPage), c.queued);
        EXPECT_EQ(LiveEventKeys::GetCityRedDot("NoobLimitPack"), !c.queued) << "cleared when queued";
        EXPECT_EQ(badgeOf(city->Badge("NoobLimitPack")), c.queued ? "none" : "red tip");
    }
    // Queued from the last case: a second load is refused as a duplicate; the run is stored when the
    // page opens (here the game has no such page: the action still completes).
    LiveEventKeys::SetCityPageShowCycling("NoobLimitPack", 2);
    // The stored run is still 2 while the action waits and becomes 3 only at its turn, so a pop-up
    // that never gets its turn is not lost.
    city->LoadNoobLimitPackInfo();
    EXPECT_EQ(city->Queue()->Count(), 1u);
    EXPECT_EQ(LiveEventKeys::GetCityPageShowCycling("NoobLimitPack"), 2);
    play(0.5);
    EXPECT_FALSE(city->ExistAction(Id::ShowNoobLimitPackPage));
    EXPECT_EQ(LiveEventKeys::GetCityPageShowCycling("NoobLimitPack"), 3);
    // A pack closed before its turn: nothing stored, the next load queues it again.
    LiveEventKeys::SetCityPageShowCycling("NoobLimitPack", 2);
    // The action is queued while the pack is still on offer, then the pack closes. Its turn checks
    // again, ends without a page and leaves run 2 stored.
    city->LoadNoobLimitPackInfo();
    panels->noobPack = false;
    play(0.5);
    EXPECT_FALSE(city->ExistAction(Id::ShowNoobLimitPackPage));
    EXPECT_EQ(LiveEventKeys::GetCityPageShowCycling("NoobLimitPack"), 2);
    MessageDispatcher::SendMessage("NOOB_LIMIT_PACK_CLOSE");
    EXPECT_FALSE(shownNode(city->Button("Btn_NoobLimitPack")));
}

// Follows the text over the one-day limit. One second after the start 86429 seconds are left,
// which is "1d 0h" because this countdown keeps zero parts.
TEST_F(CityOffersTest, ThePacksCountdownShowsZeroPartsAndStopsReachingTheCityAfterItsRelease) {
    countdowns.SetTimerListener("NOOB_LIMIT_PACK_FLAG", 86400 + 30);
    panels->noobPack = true;
    LiveEventKeys::SetCityPageShowCycling("NoobLimitPack", 5);
    city->LoadNoobLimitPackInfo();
    const plat::Text* text = city->View("Txt_NoobLimitPackLeftTime")->getComponent<plat::Text>();
    const auto second = [this] {
        runner.advance(1, 1.0);
        countdowns.Update(1.0f);
    };
    second();
    EXPECT_EQ(text->text(), "1d 0h");
    // 41 ticks in all take 86430 down to 86389 seconds, eleven short of a day, and the text
    // changes to the hour form.
    for (int i = 0; i < 40; ++i) second();
    EXPECT_EQ(text->text(), "23:59:49");
    windows->ReturnBack(std::string("Page_TestBase"));
    for (int i = 0; i < 20 && windows->ExistWindow("Page_City"); ++i) frames(1, 0.05);
    ASSERT_FALSE(windows->ExistWindow("Page_City"));
    // The countdown belongs to the player's timer and goes on after the page; only the city's
    // listener has to be gone.
    const TimerData* timer = countdowns.GetTimer("NOOB_LIMIT_PACK_FLAG");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->OnTimeChangedDic.empty());
    for (int i = 0; i < 5; ++i) second();
}

// The button follows the offer and the badge follows the award, each without regard to the other.
// That is why the first case has a hidden button with a lit badge.
TEST_F(CityOffersTest, TheVipButtonFollowsTheOfferAndItsPopUpsRunFromTheirFlagsAlone) {
    struct Case {
        bool enable, award;
        bool shown;
        const char* badge;
    } cases[] = {{false, true, false, "red tip"}, {true, false, true, "none"}, {true, true, true, "red tip"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enable) + std::to_string(c.award));
        panels->vipEnable = c.enable;
        panels->vipAward = c.award;
        MessageDispatcher::SendMessage("VIP_INFO_UPDATE");
        EXPECT_EQ(shownNode(city->Button("Btn_VIP")), c.shown);
        EXPECT_EQ(badgeOf(city->Badge("VIP")), c.badge);
    }
    // The VIP page (not in this game) and the hold-on notice (no overlay here) each run once and
    // complete, the city going on.
    panels->vipEnable = false;
    // The offer is off at this point, so if the two pop-ups still run, they run from the stored
    // flags. Each flag is cleared at its action's turn, even though nothing can open here.
    AdvertKeys::SetOpenVipWindowFlag(true);
    AdvertKeys::SetShowVIPHoldOnTipsFlag(true);
    city->LoadVIPInfo();
    EXPECT_TRUE(city->ExistAction(Id::ShowVIPWindow));
    play(0.5);
    EXPECT_FALSE(city->ExistAction(Id::ShowVIPWindow));
    EXPECT_FALSE(AdvertKeys::GetOpenVipWindowFlag());
    city->LoadVIPBtnInfo();
    play(0.5);
    EXPECT_FALSE(city->ExistAction(Id::ShowVIPHoldOnTips));
    EXPECT_FALSE(AdvertKeys::GetShowVIPHoldOnTipsFlag());
    EXPECT_TRUE(AdvertKeys::GetHasShownVIPHoldOnTipsFlag());
    EXPECT_EQ(city->Queue()->Count(), 0u);
}

// The icon shows the level of the first item still for sale. The order of the cases matters: the
// first sets picture 02, the next three can't find a picture and must leave it, and the last moves
// to 03 to prove the icon still changes.
TEST_F(CityOffersTest, TheDailyPacksIconShowsTheNextLevelAndKeepsItWhenTheRecordsFallShort) {
    panels->dailyPack = true;
    panels->dailyLevels = {{"pack_a", 1}, {"pack_b", 2}, {"pack_c", 3}, {"pack_far", 9}};
    const auto icon = [this] {
        const plat::Image* image = city->View("Img_DailyLimitPackIcon")->getComponent<plat::Image>();
        return image && image->sprite() ? image->sprite()->name : std::string();
    };
    struct Case {
        const char* name;
        std::vector<std::string> items;
        const char* icon;
        const char* logged;  // null: nothing
    } cases[] = {
        {"level 1 bought", {"pack_b", "pack_c"}, "lobby_icon_jrxs02", nullptr},
        {"an item no level holds", {"pack_x"}, "lobby_icon_jrxs02", "no daily pack level holds pack_x"},
        {"a level without its picture", {"pack_far"}, "lobby_icon_jrxs02", "no sprite lobby_icon_jrxs09"},
        {"nothing left", {}, "lobby_icon_jrxs02", "没有限时礼包商店物品"},
        {"the last level", {"pack_c"}, "lobby_icon_jrxs03", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panels->dailyItems = c.items;
        // The log collects entries over the whole test, so each case compares with the count from
        // just before its message.
        const std::size_t before = c.logged ? countLogged(c.logged) : 0;
        MessageDispatcher::SendMessage("DAILY_LIMIT_PACK_UPDATE");
        EXPECT_TRUE(shownNode(city->Button("Btn_DailyLimitPack")));
        EXPECT_EQ(icon(), c.icon);
        if (c.logged) {
            EXPECT_EQ(countLogged(c.logged), before + 1);
        }
    }
    // A closed pack hides its button, but the tap handler called directly still asks for the page.
    panels->dailyPack = false;
    MessageDispatcher::SendMessage("DAILY_LIMIT_PACK_CLOSE");
    EXPECT_FALSE(shownNode(city->Button("Btn_DailyLimitPack")));
    opened.clear();
    city->OnDailyLimitPackBtnClick();
    EXPECT_EQ(lastPage(), "Page_DailyLimitPack");
}

// The badge and the node around it follow a stored flag. Changing the flag alone does not redraw
// anything; a load does, and so does the message that the gift's page has opened.
TEST_F(CityOffersTest, TheWelcomeGiftShowsWhileOfferedWithItsBadgeReadAgainOnceItsPageHasOpened) {
    countdowns.SetTimerListener("WELCOME_GIFT_FLAG", 3 * 86400);
    // Ends on false, so the badge is dark when the flag is set below and only the message can
    // light it.
    for (const bool wanted : {true, false}) {
        SCOPED_TRACE(wanted);
        panels->welcomeGift = true;
        LiveEventKeys::SetCityRedDot("WelcomeGift", wanted);
        city->LoadWelcomeGiftInfo();
        EXPECT_TRUE(shownNode(city->Button("Btn_WelcomeGift")));
        EXPECT_EQ(shownNode(city->View("Tran_WelcomeGift_DotPar")), wanted);
        EXPECT_EQ(badgeOf(city->Badge("WelcomeGift")), wanted ? "red tip" : "none");
    }
    LiveEventKeys::SetCityRedDot("WelcomeGift", true);
    // The message carries the name of the opened page as its data.
    MessageDispatcher::SendMessage(nullptr, "OPEN_WINDOW_COMPLETE",
                                   std::any(std::string("Page_WelcomeGift")));
    EXPECT_EQ(badgeOf(city->Badge("WelcomeGift")), "red tip") << "the page has opened: read again";
    // One second off three days leaves 2 days, 23 hours, 59 minutes and 59 seconds; the text drops
    // what is below an hour.
    runner.advance(1, 1.0);
    countdowns.Update(1.0f);
    EXPECT_EQ(city->View("Txt_WelcomeGiftLeftTime")->getComponent<plat::Text>()->text(), "2d 23h");
    opened.clear();
    city->OnWelcomeGiftBtnClick();
    EXPECT_EQ(lastPage(), "Page_WelcomeGift");
    panels->welcomeGift = false;
    MessageDispatcher::SendMessage("WELCOME_GIFT_CLOSE");
    EXPECT_FALSE(shownNode(city->Button("Btn_WelcomeGift")));
}

class CityEventsTest : public CityOffersTest {
protected:
    // Adds the player's event cycle. The lookup reads the cycle field at each call, so a test can
    // start a new cycle by changing the number; 0 stands for a player with no record.
    CityEventsTest() {
        ActivityCycleRecords::SetLookup([this](EActivityType) -> std::optional<UserActivityCycle> {
            if (cycle == 0) return std::nullopt;
            return UserActivityCycle{cycle, false};
        });
    }
    // The lookup is static and captures this fixture, so it must go with it.
    ~CityEventsTest() override { ActivityCycleRecords::SetLookup({}); }

    // One second of the game: the clock moves first, then the timer measures against it and calls
    // its listeners.
    void second() {
        runner.advance(1, 1.0);
        countdowns.Update(1.0f);
    }
    // A missing label gives "no text", which can't be confused with a label that is there but
    // empty.
    static std::string textOf(const plat::Node* node) {
        const plat::Text* text = node ? node->getComponent<plat::Text>() : nullptr;
        return text ? text->text() : std::string("no text");
    }
    // One digit for each icon in order, so "010" means the second icon alone. Checking all three
    // together also catches two icons lit at once.
    std::string streakIcons() const {
        std::string on;
        for (const char* icon :
             {"Img_ContinuousVictoryIcon1", "Img_ContinuousVictoryIcon2", "Img_ContinuousVictoryIcon3"})
            on += shown(icon) ? "1" : "0";
        return on;
    }
    // The counterpart of listensOn for the player's timer. The key is passed in because the events
    // listen under names of their own, not under the city's countdown key.
    bool listens(const char* flag, const std::string& key) const {
        const TimerData* timer = countdowns.GetTimer(flag);
        if (!timer) return false;
        for (const auto& [k, fn] : timer->OnTimeChangedDic)
            if (k == key) return true;
        return false;
    }
    // Returns nothing because ASSERT_FALSE needs a void function.
    void releaseCity() {
        windows->ReturnBack(std::string("Page_TestBase"));
        for (int i = 0; i < 20 && windows->ExistWindow("Page_City"); ++i) frames(1, 0.05);
        ASSERT_FALSE(windows->ExistWindow("Page_City"));
    }

    std::int32_t cycle = 0;  // the player's endless treasure cycle, 0: no record
};

// The stored number is clamped to one to three: 0 and -4 show the first icon, 5 shows the third.
// Text in place of the number also ends at the first icon.
TEST_F(CityEventsTest, TheStreakIconShowsOneTwoOrThreeWinsFromTheStoredStreakClamped) {
    panels->streak = true;
    panels->streakShown = true;
    struct Case {
        std::int32_t stored;
        const char* edited;  // not null: the stored value edited to this text
        const char* icons;
    } cases[] = {{0, nullptr, "100"}, {1, nullptr, "100"},  {2, nullptr, "010"}, {3, nullptr, "001"},
                 {5, nullptr, "001"}, {-4, nullptr, "100"}, {3, "many", "100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.edited ? c.edited : ""));
        if (c.edited) {
            MemoryStore::SetValue("ContinuousVictoryTimes", c.edited);
        } else {
            MemoryStore::SetValue("ContinuousVictoryTimes", c.stored);
        }
        city->LoadContinuousVictoryInfo();
        EXPECT_TRUE(shownNode(city->Button("Btn_ContinuousVictory")));
        EXPECT_EQ(streakIcons(), c.icons);
        EXPECT_FALSE(city->ExistAction(Id::ShowContinuousVictoryWindow)) << "shown this run, no flag";
    }
    EXPECT_EQ(badgeOf(city->Badge("ContinuousVictory")), "none");
    panels->streak = false;
    city->LoadContinuousVictoryInfo();
    EXPECT_FALSE(shownNode(city->Button("Btn_ContinuousVictory")));
    opened.clear();
    city->OnContinuousVictoryBtnClick();
    ASSERT_EQ(lastPage(), "Page_ContinuousVictoryActivity");
    ASSERT_EQ(opened.back().args.size(), 1u);
    EXPECT_FALSE(std::any_cast<bool>(opened.back().args[0]));
}

// While the streak page waits or is open, the button keeps the icon of the earlier streak, so the
// player sees the change after the page. Loads in between must neither queue a second page nor
// move the icon on.
TEST_F(CityEventsTest, TheStreakPageKeepsTheEarlierIconUntilItClosesAndPopsUpOnceARunOrWhenAsked) {
    panels->streak = true;
    panels->streakShown = true;  // a second city of this run, the event asking again
    // The streak went from 1 to 3, and the stored flag asks for the page. The flag is needed
    // because this run has already shown it.
    BattleKeys::SetLastContinuousVictoryTimes(1);
    MemoryStore::SetValue("ContinuousVictoryTimes", 3);
    BattleKeys::SetOpenContinuousVictoryWindowFlag(true);
    city->InitContinuousVictoryPanel();
    EXPECT_EQ(streakIcons(), "100") << "the streak before the change";
    city->LoadContinuousVictoryInfo();
    EXPECT_TRUE(city->ExistAction(Id::ShowContinuousVictoryWindow));
    EXPECT_FALSE(BattleKeys::GetOpenContinuousVictoryWindowFlag()) << "cleared when queued";
    city->LoadContinuousVictoryInfo();
    EXPECT_EQ(streakIcons(), "100") << "locked while the page waits";
    EXPECT_EQ(city->Queue()->Count(), 1u);
    play(0.5);
    ASSERT_TRUE(windows->ExistWindow("Page_ContinuousVictoryActivity"));
    EXPECT_EQ(streakIcons(), "100");
    closeTop("Page_ContinuousVictoryActivity");
    EXPECT_EQ(streakIcons(), "001") << "the current streak once the page closed";
    EXPECT_FALSE(city->ExistAction(Id::ShowContinuousVictoryWindow));
    city->LoadContinuousVictoryInfo();
    EXPECT_FALSE(city->ExistAction(Id::ShowContinuousVictoryWindow)) << "no flag: not again this run";

    // A fresh run queues it without the flag; an event gone before its turn opens nothing, and the
    // run is still to see it.
    panels->streakShown = false;
    // With the run's mark taken back, the load queues the page with no flag set. Losing the event
    // before the turn ends the action and leaves the mark unset.
    city->LoadContinuousVictoryInfo();
    EXPECT_TRUE(city->ExistAction(Id::ShowContinuousVictoryWindow));
    panels->streak = false;
    play(0.5);
    EXPECT_FALSE(windows->ExistWindow("Page_ContinuousVictoryActivity"));
    EXPECT_FALSE(city->ExistAction(Id::ShowContinuousVictoryWindow));
    EXPECT_FALSE(panels->streakShown);
    panels->streak = true;
    MemoryStore::SetValue("ContinuousVictoryTimes", 2);
    // The run counts as shown, so this load does not queue the page, which would hold the icon
    // again. The icon moving to the streak of 2 shows that the hold ended although no page was
    // opened.
    panels->streakShown = true;
    city->LoadContinuousVictoryInfo();
    EXPECT_EQ(streakIcons(), "010") << "unlocked again";
}

// The city listens under its own name on the shared flag, so it can be found and removed among
// other listeners.
TEST_F(CityEventsTest, TheStreakCountdownHidesItsButtonWhenItEnds) {
    countdowns.SetTimerListener("CONTINUOUS_VICTORY_FLAG", 3);
    panels->streak = true;
    panels->streakShown = true;
    city->LoadContinuousVictoryInfo();
    EXPECT_TRUE(listens("CONTINUOUS_VICTORY_FLAG", "CONTINUOUS_VICTORY_FLAG_CITY"));
    second();
    EXPECT_EQ(textOf(city->View("Txt_ContinuousVictoryLeftTime")), "00:00:02");
    EXPECT_TRUE(shownNode(city->Button("Btn_ContinuousVictory")));
    // Takes the two seconds left down to zero and ticks once more. The end must be logged once,
    // not again by the extra tick.
    for (int i = 0; i < 3; ++i) second();
    EXPECT_FALSE(shownNode(city->Button("Btn_ContinuousVictory")));
    EXPECT_EQ(countLogged("连胜活动计时结束--city"), 1u);
}

// A running event shows its timer, a bought-out one its label, and one that is over or not there
// hides the button. The label reads "Purchase complete" after buying everything but "Finished"
// when the time runs out.
TEST_F(CityEventsTest, EndlessTreasureShowsItsTimerOrFinishedLabelByState) {
    using S = ECityEventState;
    struct Case {
        S state;
        bool button, timer, finish;
        const char* finishText;  // null: not checked
    } cases[] = {{S::None, false, false, false, nullptr},
                 {S::Countdown, true, true, false, nullptr},
                 {S::TimeOver, false, false, false, nullptr},
                 {S::CompleteOver, true, false, true, "Purchase complete"}};
    countdowns.SetTimerListener("ENDLESSTREASURE_END_COUNTDOWN", 86401);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Both nodes are first set to the opposite of what is expected, so the checks pass only if
        // the load really writes each of them.
        city->View("Txt_EndlessTreasureTimer")->setActive(!c.timer);
        city->View("Txt_EndlessTreasureFinish")->setActive(!c.finish);
        panels->treasure = c.state;
        MessageDispatcher::SendMessage("UPDATE_ENDLESSTREASURE_ACTIVITY_DATA");
        EXPECT_EQ(shownNode(city->Button("Btn_EndlessTreasure")), c.button);
        if (!c.button) continue;
        EXPECT_EQ(shown("Txt_EndlessTreasureTimer"), c.timer);
        EXPECT_EQ(shown("Txt_EndlessTreasureFinish"), c.finish);
        if (c.finishText) {
            EXPECT_EQ(textOf(city->View("Txt_EndlessTreasureFinish")), c.finishText);
        }
    }
    // Running down to its end: the finished label, then the reload that finds the time up.
    panels->treasure = S::Countdown;
    city->LoadEndlessTreasureActivityInfo();
    second();
    EXPECT_EQ(textOf(city->View("Txt_EndlessTreasureTimer")), "24:00:00");
    // One second is left and the event already answers TimeOver, so the next tick ends the
    // countdown and the reload it starts hides the button.
    countdowns.SetLeftTime("ENDLESSTREASURE_END_COUNTDOWN", 1);
    panels->treasure = S::TimeOver;
    second();
    EXPECT_EQ(textOf(city->View("Txt_EndlessTreasureFinish")), "Finished");
    EXPECT_FALSE(shownNode(city->Button("Btn_EndlessTreasure"))) << "reloaded at the end";
    opened.clear();
    city->OnEndlessTreasureActivityBtnClick();
    EXPECT_EQ(lastPage(), "Page_EndlessTreasure");
}

// While the event runs, either the stored flag or a free next step is enough for the badge. Once
// everything is bought neither counts, as the case with both set shows.
TEST_F(CityEventsTest, EndlessTreasuresBadgeShowsWhileRunningForItsFlagOrAFreeNextStep) {
    using S = ECityEventState;
    struct Case {
        S state;
        bool flag, free;
        const char* badge;
    } cases[] = {{S::Countdown, true, false, "red tip"},
                 {S::Countdown, false, true, "red tip"},
                 {S::Countdown, false, false, "none"},
                 {S::CompleteOver, true, true, "none"},
                 {S::CompleteOver, false, false, "none"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + std::to_string(c.flag) +
                     std::to_string(c.free));
        panels->treasure = c.state;
        panels->treasureFree = c.free;
        LiveEventKeys::SetCityRedDot("EndlessTreasure", c.flag);
        MessageDispatcher::SendMessage("UPDATE_ENDLESSTREASURE_REDDOT");
        EXPECT_EQ(badgeOf(city->Badge("EndlessTreasure")), c.badge);
    }
}

// The cycle number is stored when the page pops up, and a turn with the same number ends without
// the page. An event that is over at its turn stores nothing, so cycle 5 still gets its page
// afterwards.
TEST_F(CityEventsTest, EndlessTreasuresPagePopsUpOnceACycle) {
    panels->treasure = ECityEventState::Countdown;
    // Each use expects the action to be queued, whether or not the cycle has been seen. Seen
    // cycles are sorted out at the action's turn, within the half second played.
    const auto load = [this] {
        city->LoadEndlessTreasureActivityInfo();
        EXPECT_TRUE(city->ExistAction(Id::ShowEndlessTreasureWindow));
        play(0.5);
    };
    cycle = 4;
    load();
    ASSERT_TRUE(windows->ExistWindow("Page_EndlessTreasure"));
    EXPECT_TRUE(city->ExistAction(Id::ShowEndlessTreasureWindow)) << "done when the page closes";
    closeTop("Page_EndlessTreasure");
    EXPECT_FALSE(city->ExistAction(Id::ShowEndlessTreasureWindow));
    EXPECT_EQ(MemoryStore::GetValue<std::int32_t>("EndlessTreasureIsOpenedPage"), 4);
    load();
    EXPECT_FALSE(windows->ExistWindow("Page_EndlessTreasure")) << "seen this cycle";
    EXPECT_FALSE(city->ExistAction(Id::ShowEndlessTreasureWindow));
    cycle = 5;
    city->LoadEndlessTreasureActivityInfo();
    panels->treasure = ECityEventState::TimeOver;  // over before its turn
    play(0.5);
    EXPECT_FALSE(windows->ExistWindow("Page_EndlessTreasure"));
    EXPECT_FALSE(city->ExistAction(Id::ShowEndlessTreasureWindow));
    panels->treasure = ECityEventState::Countdown;
    load();
    EXPECT_TRUE(windows->ExistWindow("Page_EndlessTreasure")) << "a new cycle";
    closeTop("Page_EndlessTreasure");
    EXPECT_EQ(city->Queue()->Count(), 0u);
    // The stored cycle edited to nonsense reads as none: the page pops up again.
    MemoryStore::SetValue("EndlessTreasureIsOpenedPage", "five");
    load();
    EXPECT_TRUE(windows->ExistWindow("Page_EndlessTreasure"));
    closeTop("Page_EndlessTreasure");
    EXPECT_EQ(MemoryStore::GetValue<std::int32_t>("EndlessTreasureIsOpenedPage"), 5);
}

// The widget needs three things together: a running event, adverts available, and a player who has
// not paid up to the limit. Each hidden case breaks one of them.
TEST_F(CityEventsTest, TheEndlessAdsWidgetShowsWhileRunningForAPlayerBelowItsFreeLimit) {
    using S = ECityEventState;
    Sol_City_EndlessAds* widget = city->SolEndlessAds();
    ASSERT_NE(widget, nullptr);
    struct Case {
        S state;
        bool ads, paidOut;
        bool shown;
    } cases[] = {{S::Countdown, true, false, true}, {S::Countdown, false, false, false},
                 {S::Countdown, true, true, false}, {S::TimeOver, true, false, false},
                 {S::None, true, false, false},     {S::CompleteOver, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + std::to_string(c.ads) +
                     std::to_string(c.paidOut));
        panels->endlessAds = c.state;
        panels->ads = c.ads;
        panels->endlessAdsPaidOut = c.paidOut;
        MessageDispatcher::SendMessage("UPDATE_ENDLESSADS_ACTIVITY_DATA");
        EXPECT_EQ(widget->node().activeSelf(), c.shown);
    }
    // The red-dot message shows a finished offer with its label and no timer.
    panels->endlessAds = S::CompleteOver;
    // The data message has just hidden the widget in this same state. The red-dot message treats a
    // finished offer differently and shows it with its label.
    MessageDispatcher::SendMessage("UPDATE_ENDLESSADS_REDDOT");
    EXPECT_TRUE(widget->node().activeSelf());
    EXPECT_FALSE(widget->Txt_EndlessAdsTimer->node().activeSelf());
    EXPECT_EQ(widget->Txt_EndlessAdsFinish->text(), "Finished");
    EXPECT_EQ(badgeOf(city->Badge("EndlessAds")), "none");
    // Running with its flag: the badge; a purchase reaching the limit hides the widget at once.
    panels->endlessAds = S::Countdown;
    panels->endlessAdsPaidOut = false;
    LiveEventKeys::SetCityRedDot("EndlessAds", true);
    city->LoadEndlessAdsActivityInfo();
    EXPECT_EQ(badgeOf(city->Badge("EndlessAds")), "red tip");
    // A purchase makes the widget check the limit again: still below it, the widget stays; once
    // the answer changes, the same message hides it.
    MessageDispatcher::SendMessage("PURCHASE_SUCCESS");
    EXPECT_TRUE(widget->node().activeSelf()) << "below the limit still";
    panels->endlessAdsPaidOut = true;
    MessageDispatcher::SendMessage("PURCHASE_SUCCESS");
    EXPECT_FALSE(widget->node().activeSelf());
}

// Adverts and a turn left are both needed to show the wheel. Whether an advert is loaded affects
// only the badge, so the wheel can stand there without one.
TEST_F(CityEventsTest, TheWheelShowsWhileItCanTurnWithItsBadgeWhenAnAdvertIsReady) {
    Sol_City_Wheel* wheel = city->SolWheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->node().parent(), city->Tran_RightBtnBar.get()) << "not China: the right bar";
    struct Case {
        bool ads, canTurn, ready;
        bool shown;
        const char* badge;
    } cases[] = {{false, true, true, false, nullptr},
                 {true, true, true, true, "red tip"},
                 {true, true, false, true, "none"},
                 {true, false, true, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ads) + std::to_string(c.canTurn) + std::to_string(c.ready));
        panels->ads = c.ads;
        panels->wheel = c.canTurn;
        panels->rewardReady = c.ready;
        city->LoadWheelInfo();
        EXPECT_EQ(wheel->node().activeSelf(), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(wheel->Txt_Wheel->text(), "Lucky wheel");
        EXPECT_EQ(badgeOf(city->Badge("Wheel")), c.badge);
    }
    EXPECT_FALSE(city->ExistAction(Id::ShowWheel)) << "never by itself off China";
    // An advert loaded or played reads the badge again; the wheel's news shows it.
    panels->wheel = true;
    panels->rewardReady = false;
    city->LoadWheelInfo();
    panels->rewardReady = true;
    // No load is called between the change and the check, so the badge can only follow from the
    // message itself.
    MessageDispatcher::SendMessage("PRELOAD_REWARD_ADS_SUCCESS");
    EXPECT_EQ(badgeOf(city->Badge("Wheel")), "red tip");
    panels->rewardReady = false;
    MessageDispatcher::SendMessage("REWARD_ADS_PLAYEDCOMPLETE");
    EXPECT_EQ(badgeOf(city->Badge("Wheel")), "none");
    // Hidden by hand, so the message has to show the wheel again.
    wheel->node().setActive(false);
    MessageDispatcher::SendMessage("GET_WHEEL_INFO");
    EXPECT_TRUE(wheel->node().activeSelf());
    opened.clear();
    city->OnWheelBtnClick();
    EXPECT_EQ(lastPage(), "Page_Wheel");
}

// With no turns left the wheel says "Finished" for three seconds and then hides. A mark in the
// player's wheel data keeps later loads of the day from showing it again.
TEST_F(CityEventsTest, TheDaysLastTurnShowsTheFinishedLabelOnceForThreeSeconds) {
    Sol_City_Wheel* wheel = city->SolWheel();
    ASSERT_NE(wheel, nullptr);
    panels->ads = true;
    panels->wheel = false;
    panels->wheelUsedUp = true;
    // Lit by hand so that the load has to put it out.
    city->Badge("Wheel")->ShowRedDotTip();
    city->LoadWheelInfo();
    EXPECT_TRUE(wheel->node().activeSelf());
    EXPECT_EQ(wheel->Txt_Wheel->text(), "Finished");
    EXPECT_EQ(badgeOf(city->Badge("Wheel")), "none");
    EXPECT_TRUE(user->GetUserData().WheelData.isOpenLast);
    // Still there after 2.8 seconds and gone after 3.2, on either side of the three-second wait.
    play(2.8);
    EXPECT_TRUE(wheel->node().activeSelf());
    play(0.4);
    EXPECT_FALSE(wheel->node().activeSelf());
    city->LoadWheelInfo();
    EXPECT_FALSE(wheel->node().activeSelf()) << "once a day";
    // The mark is cleared as well, so it can't be what keeps the wheel hidden: the label needs
    // turns that are really used up.
    panels->wheelUsedUp = false;  // turns left but the gate shut (paid past the limit)
    user->GetUserData().WheelData.isOpenLast = false;
    city->LoadWheelInfo();
    EXPECT_FALSE(wheel->node().activeSelf());
}

// The stored mark for a first opening stops the pop-up. The page goes through the OpenPage
// service, so the action is over at once and the recorded page is the proof that it ran.
TEST_F(CityEventsTest, OnChinaTheWheelsPagePopsUpUntilItHasBeenOpenedOnceAndTheActionEndsAtOnce) {
    setChina(true);
    panels->ads = true;
    panels->wheel = true;
    struct Case {
        bool firstOpened;
        bool queued;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstOpened);
        SignInKeys::SetWheelFirstOpen(c.firstOpened);
        opened.clear();
        city->LoadWheelInfo();
        EXPECT_EQ(city->ExistAction(Id::ShowWheel), c.queued);
        play(0.5);
        EXPECT_FALSE(city->ExistAction(Id::ShowWheel)) << "it does not wait for the page";
        EXPECT_EQ(lastPage(), c.queued ? "Page_Wheel" : "");
    }
    // The wheel shut before its turn: the action ends without the page.
    opened.clear();
    city->LoadWheelInfo();
    // Checked again at the turn: the wheel has closed since the load, so the action finishes and
    // requests nothing.
    panels->wheel = false;
    play(0.5);
    EXPECT_FALSE(city->ExistAction(Id::ShowWheel));
    EXPECT_TRUE(opened.empty());
}

// Three countdowns, the bus messages and one delayed step of the page are all running when the
// city closes. The timer keeps its countdowns, but their tick and end listeners must both be gone.
TEST_F(CityEventsTest, AReleasedCityLeavesNoEventCountdownOrWheelWaitBehind) {
    const char* flags[] = {"CONTINUOUS_VICTORY_FLAG", "ENDLESSTREASURE_END_COUNTDOWN",
                           "ENDLESSADS_END_COUNTDOWN"};
    for (const char* flag : flags) countdowns.SetTimerListener(flag, 600);
    panels->streak = panels->streakShown = true;
    panels->treasure = panels->endlessAds = ECityEventState::Countdown;
    panels->ads = true;
    panels->wheelUsedUp = true;
    cycle = 1;
    // Marks the cycle set just above as seen, so the treasure action ends by itself during the
    // play below and no page lies over the city when it is released.
    LiveEventKeys::SetEndlessTreasureIsOpenedPage(true);
    city->LoadContinuousVictoryInfo();
    city->LoadEndlessTreasureActivityInfo();
    city->LoadEndlessAdsActivityInfo();
    city->LoadWheelInfo();
    play(0.5);
    ASSERT_TRUE(listens(flags[0], "CONTINUOUS_VICTORY_FLAG_CITY"));
    ASSERT_TRUE(listens(flags[1], "city_endlesstreasureactivity"));
    // The same key as for the treasure event. The two don't collide because each countdown has its
    // own table of listeners.
    ASSERT_TRUE(listens(flags[2], "city_endlesstreasureactivity"));
    ASSERT_EQ(city->PendingWaits(), 1u) << "the finished label's hide";
    const std::size_t listeners = MessageDispatcher::ListenerCount("GET_WHEEL_INFO") +
                                  MessageDispatcher::ListenerCount("PURCHASE_SUCCESS") +
                                  MessageDispatcher::ListenerCount("UPDATE_ENDLESSTREASURE_REDDOT");
    EXPECT_GE(listeners, 3u);
    releaseCity();
    for (const char* flag : flags) {
        SCOPED_TRACE(flag);
        const TimerData* timer = countdowns.GetTimer(flag);
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->OnTimeChangedDic.empty());
        EXPECT_TRUE(timer->OnCompleteDic.empty());
    }
    // The city has one listener on each of the three messages, so the sum falls by three. It is
    // compared with the earlier sum, not with zero, because others may listen too.
    EXPECT_EQ(MessageDispatcher::ListenerCount("GET_WHEEL_INFO") +
                  MessageDispatcher::ListenerCount("PURCHASE_SUCCESS") +
                  MessageDispatcher::ListenerCount("UPDATE_ENDLESSTREASURE_REDDOT"),
              listeners - 3);
    for (int i = 0; i < 5; ++i) second();
    // Longer than the three seconds the label's hide was waiting for, so a wait left behind would
    // fire here.
    play(4.0);  // the hide's time passes with the page gone
}

}  // namespace city_panels_test
}  // namespace m3
