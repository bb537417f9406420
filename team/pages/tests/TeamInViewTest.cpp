/*
 * Tests Page_Team as a member of a team sees it: the header, the chat, the request for lives, the
 * member tips and the floating gold count. The fixture fills `mine` with a team of three and hands
 * the page a recording chat service whose clock the tests set by hand. Tests change that state,
 * then send a dispatcher message, run frames or call a handler, and read the result from the
 * page's nodes or from the recorded calls. Two plain tests need no page, as they call static size
 * and text functions.
 */
#include "team/pages/Page_Team.h"
#include "team/pages/tests/TeamChatFixture.h"
#include "team/pages/tests/TeamPagesFixture.h"

#include "ui/framework/WindowHandler.h"

#include "core/app/DispatcherName.h"
#include "core/app/GetGoldFloatTipData.h"
#include "core/app/MessageDispatcher.h"

#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

namespace m3 {
namespace team_in_view_test {

using team::ChatData;
using team::Page_Team;
using team::PageTeamInLabelType;

// In seconds, like chat.now and pages.requestLifeTime. Chat entries carry milliseconds, which is
// why their times are multiplied by 1000.
constexpr std::int64_t kNow = 1'700'000'000;

std::shared_ptr<team::ChatWordsData> words(const std::string& content) {
    auto e = std::make_shared<team::ChatWordsData>();
    e->content = content;
    e->from_id = "m_2";
    e->from_name = "Ann";
    e->ts = kNow * 1000;
    return e;
}

// Takes the expiry in milliseconds: kNow * 1000 - 1 has just run out, while kNow * 1000 + 60'000
// has a minute left.
std::shared_ptr<team::BattlePassGiftData> gift(std::int64_t expiredMillis) {
    auto e = std::make_shared<team::BattlePassGiftData>();
    e->expired_ts = expiredMillis;
    e->from_id = "m_2";
    e->ts = kNow * 1000;
    return e;
}

team::MemberData member(const std::string& id, bool self = false) {
    team::MemberData m;
    m.member_id = id;
    m.name = "Name " + id;
    m.IsSelf = self;
    return m;
}

// Opens with three listed members, of whom m_self is the player. Tests that need other state set
// it before open(), or send the message that makes the page read it again.
class TeamInViewTest : public testkit::TeamPagesFixture {
protected:
    TeamInViewTest()
        : TeamPagesFixture({"Page_Team", "Sol_TeamRecommendTeam", "Sol_TeamSearchTeam", "Sol_Loading",
                            "Sol_TeamMyTeamMember", "Sol_GetGold_FloatTip"},
                           team::testkit::chatWidgetFiles<File>()) {
        // Looks for one of the chat types first, so that they are not registered again on a
        // platform that already has them.
        if (!platform().types().find<team::Sol_TeamChatPar>())
            team::registerTeamChatWidgetTypes(platform().types());
        windows = ui::WindowHandler::Current();
        chat.now = kNow;
        chat.me = "m_self";
        pages.chat = &chat;
        // The tags would alter the header if the name were read as rich text, so they show whether
        // it is drawn as typed.
        mine->TeamInfo.name = "</color><size=400>Rovers";
        mine->TeamInfo.badge = 3;
        mine->TeamInfo.Max = 30;
        mine->MemberDatas = {member("m_self", true), member("m_2"), member("m_3")};
        MessageDispatcher::AddListener(
            DispatcherName::TEAM_LIFE_REQUEST_UPDATE,
            MessageHandler::Keyed(this, "lifeUpdates", [this](const IMessage&) { ++lifeUpdates; }));
    }
    // The listener added in the constructor captures this, so it must be gone from the dispatcher
    // before the fixture is.
    ~TeamInViewTest() override { MessageDispatcher::Reset(); }

    // Waits up to one second for the window. A null result has already been recorded as a failure,
    // but the caller must still stop on it.
    Page_Team* open() {
        windows->ShowWindow(Page_Team::kPageName);
        for (int i = 0; i < 20 && !windows->ExistWindow(Page_Team::kPageName); ++i) frames(1, 0.05);
        ui::UIWindow* w = windows->GetWindow(Page_Team::kPageName);
        Page_Team* p = w ? dynamic_cast<Page_Team*>(w->TargetUIBase.get()) : nullptr;
        EXPECT_NE(p, nullptr);
        return p;
    }
    // The status says how the edit ended, and the chat field sends or drops its text according to
    // it.
    static void endEdit(plat::InputField& field, plat::KeyboardStatus status) {
        field.select();
        field.endEdit(status);
    }
    // True once the tip has been logged at any time in the test; where the moment matters, tests
    // compare counts instead.
    bool tipped(const std::string& text) { return countLogged("Page_Team tip: " + text) > 0; }
    // Row heights in list order serve as a fingerprint of the entries: in the chat test 200 is a
    // short message, 244 a longer one and 320 a gift box.
    static std::vector<float> heights(const team::LoopList_Team_Chat& list) {
        std::vector<float> out;
        for (const auto& record : list.ItemDatas()) out.push_back(record->ItemSize.y);
        return out;
    }

    ui::WindowHandler* windows = nullptr;
    team::testkit::RecordingChatServices chat;
    int lifeUpdates = 0;
};

// The word cases fit 200 plus 44 for each full 28 units of weight: 27 letters give 200, 28 give
// 244 and 56 give 288. A wide character weighs 2, so 14 of them reach 28 and also give 244. The
// other kinds have a fixed height, whatever they hold.
TEST(TeamInViewSizes, ChatItemsTakeTheirKindsHeightAndWordsGrowByWeightedLength) {
    struct Case {
        const char* what;
        std::shared_ptr<ChatData> entry;
        float height;
    };
    auto kind = [](auto e) { return std::static_pointer_cast<ChatData>(e); };
    const Case cases[] = {
        {"27 letters", words(std::string(27, 'a')), 200},
        {"28 letters", words(std::string(28, 'a')), 244},
        {"56 letters", words(std::string(56, 'a')), 288},
        {"empty words", words(""), 200},
        {"14 wide characters weigh 28", words("团团团团团团团团团团团团团团"), 244},
        {"life request", kind(std::make_shared<team::EnergyRequestData>()), 320},
        {"join request", kind(std::make_shared<team::RequestJoinTeamData>()), 327},
        {"join or leave", kind(std::make_shared<team::EventTeamData>()), 190},
        {"gift box", kind(gift(0)), 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const plat::Vec2 size = Page_Team::GetChatDataItemSize(*c.entry);
        EXPECT_EQ(size.x, 1080);
        EXPECT_EQ(size.y, c.height);
    }
}

TEST(TeamInViewSizes, TheLifeCountdownReadsHoursFromAnHourAndAtLeastOneMinute) {
    // Spare seconds are dropped, so 61 reads "1m" and 3630 reads "1h", with no zero minutes after
    // it. 7500 is two hours and 300 seconds, hence "2h5m". Below a minute the text stays at "1m",
    // and at zero or less it is empty.
    const std::pair<std::int64_t, const char*> cases[] = {{59, "1m"},   {61, "1m"},     {3600, "1h"},
                                                          {3630, "1h"}, {3660, "1h1m"}, {7500, "2h5m"},
                                                          {0, ""},      {-5, ""}};
    for (const auto& [remaining, text] : cases) {
        SCOPED_TRACE(remaining);
        EXPECT_EQ(Page_Team::RequestLifeWaitText(remaining, "h", "m"), text);
    }
}

TEST_F(TeamInViewTest, TheHeaderShowsTheTeamAsTypedAndCountsListedMembersWhenTheRecordHasNone) {
    // With no count in the record, the header falls back to the three entries of MemberDatas.
    mine->TeamInfo.member_num = 0;
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(shown(p->Tran_TeamIn.get()));
    EXPECT_EQ(p->TeamInLabelType(), PageTeamInLabelType::Chat);
    EXPECT_TRUE(shown(p->Tran_Chat.get()));
    EXPECT_TRUE(shown(p->Tran_TeamInfo.get()));
    EXPECT_EQ(textOf(p->Txt_TeamName.get()), "</color><size=400>Rovers");
    EXPECT_FALSE(p->Txt_TeamName->richText()) << "a team name shows as typed";
    EXPECT_EQ(textOf(p->Txt_TeamMemberCount.get()), "Members:<color=#ff7529>3</color>/30");
    EXPECT_EQ(spriteOf(p->Img_TeamBadge.get()), "team_badge_3");
    // A count in the record wins over the list: 12 is shown though three members are listed. The
    // message is what makes the open page redraw it.
    mine->TeamInfo.member_num = 12;
    MessageDispatcher::SendMessage(DispatcherName::TEAM_ONLINE_COUNT_CHANGED);
    EXPECT_EQ(textOf(p->Txt_TeamMemberCount.get()), "Members:<color=#ff7529>12</color>/30");
    p->ChangeTeamInLabelType(PageTeamInLabelType::SearchTeam, false);
    EXPECT_FALSE(shown(p->Tran_TeamInfo.get())) << "the search tab has no header";
    EXPECT_TRUE(shown(p->Tran_SearchTeam.get()));
    EXPECT_FALSE(shown(p->Tran_Chat.get()));
}

TEST_F(TeamInViewTest, TheChatLeavesExpiredBoxesOutOfARebuildButListsOneThatArrives) {
    // The first box ran out one millisecond ago and the last has a minute left, so three of the
    // four entries should be listed.
    mine->ChatDatas = {words("hello"), gift(kNow * 1000 - 1), words(std::string(28, 'b')),
                       gift(kNow * 1000 + 60'000)};
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->ChatList(), nullptr);
    EXPECT_EQ(heights(*p->ChatList()), (std::vector<float>{200, 244, 320}));
    // Indexes run on without a gap where the expired box was left out.
    for (std::size_t i = 0; i < p->ChatList()->ItemDatas().size(); ++i)
        EXPECT_EQ(p->ChatList()->ItemDatas()[i]->Index, static_cast<int>(i));
    // This box expired long ago, yet it is appended, because expiry is looked at when the list is
    // rebuilt.
    MessageDispatcher::SendMessage(this, "CHAT_DATA_ADDED", std::any(std::shared_ptr<ChatData>(gift(1))));
    EXPECT_EQ(p->ChatList()->ItemDatas().size(), 4u) << "an added box is not checked for expiry";
    EXPECT_EQ(p->ChatList()->ItemDatas().back()->Index, 3);
    // The rebuild starts from mine->ChatDatas, which was not given the extra box, and leaves out
    // the expired one again.
    MessageDispatcher::SendMessage("CHAT_DATAS_UPDATE");
    EXPECT_EQ(heights(*p->ChatList()), (std::vector<float>{200, 244, 320}));
    // The removal passes the same pointer that the list was built from, so the "hello" row goes
    // and the other two stay.
    MessageDispatcher::SendMessage(this, "CHAT_DATA_REMOVED",
                                   std::any(std::vector<std::shared_ptr<ChatData>>{mine->ChatDatas[0]}));
    EXPECT_EQ(heights(*p->ChatList()), (std::vector<float>{244, 320}));
    // The rows are the chat's own, given the game's chat services.
    const std::vector<team::Sol_TeamChatPar*> rows = p->ChatList()->GetSortedActiveItemList();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front()->Services, &chat);
    EXPECT_EQ(rows.front()->ListParRectranform.get(),
              p->Tran_ChatScroll->getComponent<plat::RectTransform>());
}

// Each case ends an edit in one way and compares what was sent, what was recorded as a click and
// what is left in the field.
TEST_F(TeamInViewTest, OnlyEnterSendsAMessageWithNoBreakSpacesAndEveryEndClearsTheField) {
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    plat::InputField& field = *p->Ipt_SendMessage;
    struct Case {
        const char* typed;
        plat::KeyboardStatus end;
        std::vector<std::string> sent;
        std::vector<std::int32_t> records;
    };
    // The space goes out as U+00A0. 119 is recorded for each ending that had text, sent or not,
    // while an empty field records nothing even on Done.
    const Case cases[] = {
        {"two words", plat::KeyboardStatus::Done, {"two\u00A0words"}, {119}},
        {"left behind", plat::KeyboardStatus::LostFocus, {}, {119}},
        {"cancelled", plat::KeyboardStatus::Canceled, {}, {119}},
        {"", plat::KeyboardStatus::Done, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        pages.sentChats.clear();
        chat.clicks.clear();
        field.setText(c.typed);
        endEdit(field, c.end);
        EXPECT_EQ(pages.sentChats, c.sent);
        EXPECT_EQ(chat.clicks, c.records);
        EXPECT_EQ(field.text(), "");
        // The page keeps its own copy of the text, which has to be emptied along with the field,
        // or the old message would still be there for the next edit.
        EXPECT_EQ(p->InputMessageValue(), "");
    }
}

// A refused message is dropped from the field too, and the next clean one goes out as usual.
TEST_F(TeamInViewTest, AMessageWithAForbiddenWordIsNotSent) {
    forbid({"darn"});
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    plat::InputField& field = *p->Ipt_SendMessage;
    field.setText("oh darn it");
    endEdit(field, plat::KeyboardStatus::Done);
    EXPECT_TRUE(pages.sentChats.empty());
    EXPECT_TRUE(tipped("That text holds characters that are not allowed"));
    EXPECT_EQ(field.text(), "");
    field.setText("oh well");
    endEdit(field, plat::KeyboardStatus::Done);
    EXPECT_EQ(pages.sentChats, std::vector<std::string>{"oh\u00A0well"});
}

TEST_F(TeamInViewTest, AMessageOverFiveHundredUnitsIsRefusedWhileTyping) {
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    plat::InputField& field = *p->Ipt_SendMessage;
    // Exactly 500 units is still accepted; one more letter puts both the field and the kept value
    // back to this text.
    const std::string full(500, 'x');
    field.setText(full);
    EXPECT_EQ(p->InputMessageValue(), full);
    field.setText(full + "y");
    EXPECT_EQ(p->InputMessageValue(), full);
    EXPECT_EQ(field.text(), full) << "the field goes back to the accepted text";
    // Shorter text replaces the accepted one, and the value already holds the no-break space while
    // the player is typing.
    field.setText(std::string(249, 'x') + " ");  // the no-break space weighs 2
    EXPECT_EQ(p->InputMessageValue(), std::string(249, 'x') + "\u00A0");
    // 498 letters and one wide character make exactly 500, which is accepted.
    field.setText(std::string(498, 'x') + "团");  // a wide character weighs 2
    EXPECT_EQ(p->InputMessageValue(), std::string(498, 'x') + "团");
    // 499 + 2 is 501, so the value stays at the text accepted just before, though it has only 500
    // characters.
    field.setText(std::string(499, 'x') + "团");
    EXPECT_EQ(p->InputMessageValue(), std::string(498, 'x') + "团");
}

TEST_F(TeamInViewTest, AskingForLivesIsRefusedAtTheCapOrDuringTheWaitAndOtherwiseSentOnce) {
    struct Case {
        std::size_t unclaimed;
        std::int64_t storedFromNow;
        const char* tip;
        int requests;
    };
    // Five or more lives refuse the request even when the wait is over. With four, 30 seconds left
    // still refuse it, but a stored time equal to now lets it through, so the wait ends at zero
    // and not a second later.
    const Case cases[] = {{5, -10, "You already have 5 lives to collect", 0},
                          {6, -10, "You already have 5 lives to collect", 0},
                          {4, 30, "You asked for lives a moment ago; try again later", 0},
                          {4, 0, nullptr, 1},
                          {0, -1, nullptr, 1}};
    // One page serves all the cases, so the handler has to read the lives and the stored time at
    // each press instead of keeping them from when it opened.
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unclaimed) + " " + std::to_string(c.storedFromNow));
        pages.energyRequests = 0;
        chat.clicks.clear();
        pages.unclaimedLives = c.unclaimed;
        pages.requestLifeTime = kNow + c.storedFromNow;
        // Counts tips of any wording, so the cases that should succeed fail on an unexpected one
        // too.
        const std::size_t tipsBefore = countLogged("Page_Team tip: ");
        p->OnRequestLifeBtnClick();
        EXPECT_EQ(pages.energyRequests, c.requests);
        // 120 is recorded only with a request that is really sent.
        EXPECT_EQ(chat.clicks, c.requests ? std::vector<std::int32_t>{120} : std::vector<std::int32_t>{});
        if (c.tip)
            EXPECT_TRUE(tipped(c.tip));
        else
            EXPECT_EQ(countLogged("Page_Team tip: "), tipsBefore);
    }
}

TEST_F(TeamInViewTest, TheLifeButtonCountsDownAndTurnsAvailableAtZeroOnce) {
    pages.requestLifeTime = kNow + 3660;
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    // The countdown is drawn as frames run, so each change of the clock is followed by at least
    // one frame before the text is read.
    frames(1);
    EXPECT_FALSE(p->IsShowRequestLife());
    EXPECT_TRUE(shown(p->Tran_RequestLifeWait.get()));
    EXPECT_FALSE(shown(p->Tran_RequestLifeShow.get()));
    EXPECT_EQ(textOf(p->Txt_RequestLifeWait.get()), "1h1m");
    // 59 seconds are left, which still reads as one minute.
    chat.now = kNow + 3660 - 59;
    frames(1);
    EXPECT_EQ(textOf(p->Txt_RequestLifeWait.get()), "1m");
    // Earlier frames may have sent updates already, so the test looks at the difference. Three
    // frames past the end must add one, not three.
    const int updates = lifeUpdates;
    chat.now = kNow + 3660;
    frames(3);
    EXPECT_TRUE(p->IsShowRequestLife());
    EXPECT_TRUE(shown(p->Tran_RequestLifeShow.get()));
    EXPECT_FALSE(shown(p->Tran_RequestLifeWait.get()));
    EXPECT_EQ(lifeUpdates, updates + 1) << "the button is redrawn once when the wait ends";
    // A later stored time starts the wait again on the open page: 600 seconds read "10m".
    pages.requestLifeTime = chat.now + 600;  // a granted request stores the next time
    frames(1);
    EXPECT_FALSE(p->IsShowRequestLife());
    EXPECT_EQ(textOf(p->Txt_RequestLifeWait.get()), "10m");
}

// Adds helpers for tapping member rows. A tap has two parts, the row's button and the screen
// handler that closes open tips, and the tests run them in that order or one at a time.
class TeamInMemberTipsTest : public TeamInViewTest {
protected:
    // Searches the active rows only, so My Team must be open first. An unknown id records a
    // failure and returns null.
    team::Sol_TeamMyTeamMember* row(Page_Team& p, const std::string& id) {
        for (team::Sol_TeamMyTeamMember* r : p.MyTeamMembersList()->GetActiveItemList())
            if (r->Data.member_id == id) return r;
        ADD_FAILURE() << "no row for " << id;
        return nullptr;
    }
    static bool tipsShown(const Page_Team& p) { return shown(p.Tran_TeamMemberTips.get()); }
    // A tap on a row reaches its button and then the screen-tap handler.
    static void tap(Page_Team& p, team::Sol_TeamMyTeamMember& r) {
        r.OnClickBtnClick();
        p.HandleOnScreenClick();
    }
};

TEST_F(TeamInMemberTipsTest, ACaptainsTapShowsTipsBelowHighRowsAndAboveLowOnes) {
    mine->AmITheCaptain = true;
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    p->ChangeToMyTeamTab();
    EXPECT_TRUE(shown(p->Tran_MyTeam.get()));
    EXPECT_FALSE(tipsShown(*p));
    team::Sol_TeamMyTeamMember* other = row(*p, "m_2");
    ASSERT_NE(other, nullptr);
    struct Case {
        float y;
        bool arrowUp;
        float pivotY;
        float offset;
    };
    // A row at height 2.0 gets the tips below it: arrow up, pivot on their top edge, 66 units
    // down. A row at 0.5 gets the mirror image above it.
    for (const Case& c : {Case{2.0f, true, 1.0f, -66.0f}, Case{0.5f, false, 0.0f, 66.0f}}) {
        SCOPED_TRACE(c.y);
        // Set before the tap, because the tap is what picks the side from the row's height.
        other->node().transform().setPosition({0.0f, c.y, 0.0f});
        tap(*p, *other);
        ASSERT_TRUE(tipsShown(*p)) << "the opening tap's screen tap leaves them open";
        EXPECT_EQ(p->ClickMyTeamMember(), other);
        EXPECT_EQ(shown(p->Tran_TeamMemberTipsArrowUp.get()), c.arrowUp);
        EXPECT_EQ(shown(p->Tran_TeamMemberTipsArrowDown.get()), !c.arrowUp);
        EXPECT_EQ(p->Tran_TeamMemberTips->getComponent<plat::RectTransform>()->pivot().y, c.pivotY);
        // The pivot sits on the head, moved 66 units off it.
        other->Tran_Head->getComponent<plat::RectTransform>()->syncPlacement();
        // The placement is synced before it is read, and the head's position is turned into the
        // space of the tips' parent, as localPosition is measured there.
        const plat::Node& tips = *p->Tran_TeamMemberTips;
        tips.getComponent<plat::RectTransform>()->syncPlacement();
        const plat::Vec3 head =
            tips.parent()->transform().inverseTransformPoint(other->Tran_Head->transform().position());
        EXPECT_NEAR(tips.transform().localPosition().x, head.x, 0.01f);
        EXPECT_NEAR(tips.transform().localPosition().y - head.y, c.offset, 0.01f);
        // The tips must be closed before the next case, since another tap on the same row would
        // hide them instead of opening them.
        p->HandleOnScreenClick();  // a tap elsewhere
        EXPECT_FALSE(tipsShown(*p));
    }
    // A second tap on the same row hides them.
    tap(*p, *other);
    ASSERT_TRUE(tipsShown(*p));
    other->OnClickBtnClick();
    EXPECT_FALSE(tipsShown(*p));
}

TEST_F(TeamInMemberTipsTest, NoTipsForANonCaptainOrOnTheOwnRow) {
    // The own row gives no tips to anyone, captain or not. Another member's row is tried only
    // without the captaincy, as a captain's tap there does open them.
    for (bool captain : {false, true}) {
        SCOPED_TRACE(captain);
        mine->AmITheCaptain = captain;
        Page_Team* p = open();
        ASSERT_NE(p, nullptr);
        p->ChangeToMyTeamTab();
        if (!captain) {
            team::Sol_TeamMyTeamMember* other = row(*p, "m_2");
            ASSERT_NE(other, nullptr);
            tap(*p, *other);
            EXPECT_FALSE(tipsShown(*p));
        }
        team::Sol_TeamMyTeamMember* own = row(*p, "m_self");
        ASSERT_NE(own, nullptr);
        tap(*p, *own);
        EXPECT_FALSE(tipsShown(*p));
        // A refused tap must not leave a row selected either, since the tips' buttons act on the
        // selected row.
        EXPECT_EQ(p->ClickMyTeamMember(), nullptr);
        p->OnCloseBtnClick();
        // Gives the closed page a second to go, so that the next pass opens it anew with the other
        // captain setting.
        frames(20, 0.05);
    }
}

TEST_F(TeamInMemberTipsTest, TheRemoveButtonHidesTheTipsAndForgetsTheRow) {
    mine->AmITheCaptain = true;
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    p->ChangeToMyTeamTab();
    team::Sol_TeamMyTeamMember* other = row(*p, "m_3");
    ASSERT_NE(other, nullptr);
    tap(*p, *other);
    ASSERT_TRUE(tipsShown(*p));
    // The row is forgotten at once, and the tips are checked after the screen tap that follows the
    // button press.
    p->OnKickTeamMemberBtnClick();
    EXPECT_EQ(p->ClickMyTeamMember(), nullptr);
    p->HandleOnScreenClick();
    EXPECT_FALSE(tipsShown(*p));
    // That page is not among the fixture's files, so the test looks for its name in the log
    // instead of a window.
    EXPECT_GT(countLogged("Page_TeamExpelMember"), 0u) << "the page is asked for by name";
    p->OnChangeTeamBtnClick();  // nothing selected: nothing opens
}

TEST_F(TeamInViewTest, AMemberJoiningDuringChatShowsWhenMyTeamOpens) {
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    p->ChangeToMyTeamTab();
    ASSERT_EQ(p->MyTeamMembersList()->ItemDatas().size(), 3u);
    p->ChangeToChatTab();
    // The new member reaches the data now but the list only when My Team is opened again, which
    // takes it from three rows to four.
    mine->AddMember(member("m_4"));
    EXPECT_EQ(p->MyTeamMembersList()->ItemDatas().size(), 3u) << "the Chat tab leaves the members alone";
    p->ChangeToMyTeamTab();
    EXPECT_EQ(p->MyTeamMembersList()->ItemDatas().size(), 4u);
    mine->RemoveMember("m_2");
    EXPECT_EQ(p->MyTeamMembersList()->ItemDatas().size(), 3u) << "on My Team the list follows at once";
}

TEST_F(TeamInViewTest, GoldGainedInTheChatFloatsItsCountForThreeSeconds) {
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    plat::Node& parent = *p->Tran_FloatTip;
    // The page shows tips addressed to "Page_Team_Chat", which is not its own window name. A
    // message with no data must be ignored and not read.
    MessageDispatcher::SendMessage(this, "GET_GOLD_FLOAT_TIP",
                                   std::any(GetGoldFloatTipData{"Page_City", {0, 0, 0}, 5}));
    MessageDispatcher::SendMessage("GET_GOLD_FLOAT_TIP");
    EXPECT_EQ(parent.childCount(), 0u) << "another page's tip and an empty one are ignored";
    MessageDispatcher::SendMessage(this, "GET_GOLD_FLOAT_TIP",
                                   std::any(GetGoldFloatTipData{"Page_Team_Chat", {1.5f, 2.0f, 0}, 5}));
    ASSERT_EQ(parent.childCount(), 1u);
    plat::Node& tip = parent.child(0);
    EXPECT_EQ(textOf(tip.find("Txt_GoldCount")->getComponent<plat::Text>()), "+5");
    // The tip is placed at the world position carried in the message, not at its parent's origin.
    EXPECT_NEAR(tip.transform().position().x, 1.5f, 1e-4);
    EXPECT_NEAR(tip.transform().position().y, 2.0f, 1e-4);
    // 29 steps of 0.1 s make 2.9 s, just short of the end. Three more make 3.2 s, clear of the 3 s
    // mark, so rounding in the sum cannot decide the test.
    frames(29, 0.1);
    EXPECT_EQ(parent.childCount(), 1u);
    frames(3, 0.1);
    EXPECT_EQ(parent.childCount(), 0u) << "gone after 3 s";
}

}  // namespace team_in_view_test
}  // namespace m3
