/*
 * Exercises the chat row widgets through Sol_TeamChatPar: a test builds an entry, hands it to the
 * row with OnInitData and reads the texts, visibility and sizes of the child widget made for that
 * kind. Buttons are pressed directly, and their effect is read from the recording services or from
 * the collected gold floats. Timed behaviour is checked by stepping frames, 60 to the second, to
 * points just before and just after the expected moment. Many tests refill a single row on
 * purpose, so anything left over from the previous entry makes the next case fail.
 */
#include "team/pages/tests/TeamChatFixture.h"

#include "platform/anim/AnimationState.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonData.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::team {
namespace team_chat_widgets_test {

using testkit::TeamChatFixture;

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;

class TeamChatWidgetsTest : public TeamChatFixture {};

TEST_F(TeamChatWidgetsTest, EveryTemplateHoldsItsWidgetsParts) {
    Sol_TeamChatPar& par = row();
    EXPECT_TRUE(par.Tran_SolPar.alive());
    const auto life = Sol_TeamChatLife::Initialization("Sol_TeamChatLife", holder);
    const auto words = Sol_TeamChatChat::Initialization("Sol_TeamChatChat", holder);
    const auto join = Sol_TeamChatRequestJoin::Initialization("Sol_TeamChatRequestJoin", holder);
    const auto event = Sol_TeamChatJoinAndLeaveTeam::Initialization("Sol_TeamChatJoinAndLeaveTeam", holder);
    const auto gift = Sol_TeamChatBattlePassGift::Initialization("Sol_TeamChatBattlePassGift", holder);
    ASSERT_TRUE(life && words && join && event && gift);
    // Stays ahead of the missing-template check below, which writes to the log on purpose. On
    // failure the whole log is printed, so the part concerned can be found.
    EXPECT_EQ(countLogged("view "), 0U) << logText();
    EXPECT_TRUE(words->Tran_Head_Me.alive() && words->Txt_OtherMessage.alive());
    EXPECT_TRUE(life->Sld_MyLifeProgress.alive() && life->Tran_HelpCancel.alive() &&
                life->Tran_Spine_Gold.alive());
    EXPECT_TRUE(join->Btn_Agree.alive() && join->Btn_Refuse.alive() && join->Txt_Levels.alive());
    EXPECT_TRUE(event->Txt_Tips2.alive() && event->Tran_Bg.alive());
    EXPECT_TRUE(gift->Tran_PassAwardFlowLight.alive() && gift->Btn_Claim.alive() &&
                gift->Tran_Spine_Gold.alive());
    EXPECT_EQ(Sol_TeamChatChat::Initialization("Sol_NoSuchTemplate", holder), nullptr);
    EXPECT_GE(countLogged("Initialization: 没有模板 Sol_NoSuchTemplate"), 1U);
}

TEST_F(TeamChatWidgetsTest, WordTimesReadInHoursThenDaysAndHoursThenDays) {
    struct Case {
        std::int64_t age;
        const char* shown;
    };
    // Under one hour reads "Just now", and so does a time in the future. Up to 24 h it is whole
    // hours, rounded down; up to 72 h days with the remaining whole hours, which are dropped when
    // zero; from 72 h on days alone. So 25 h 10 min is "1d 1h ago", and 400 h is 16 days with 16
    // hours left over that are not shown.
    const Case cases[] = {
        {59 * kMinute, "Just now"},
        {-5 * kMinute, "Just now"},  // stamped in the future
        {2 * kHour + 30 * kMinute, "2h ago"},
        {24 * kHour - 1, "23h ago"},
        {24 * kHour + 30 * kMinute, "1d ago"},
        {25 * kHour, "1d 1h ago"},
        {25 * kHour + 10 * kMinute, "1d 1h ago"},
        {70 * kHour, "2d 22h ago"},
        {72 * kHour - 1, "2d 23h ago"},
        {72 * kHour, "3d ago"},
        {48 * kHour + 59 * kMinute, "2d ago"},  // no whole hour over the days
        {400 * kHour, "16d ago"},
    };
    Sol_TeamChatPar& par = row();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        auto words = entry<ChatWordsData>(TeamChatDataUserType::Other);
        words->ts = (services.now - c.age) * 1000;
        words->content = "hi";
        par.OnInitData(words);
        EXPECT_EQ(textOf(par._solChat->Txt_OtherTime), c.shown);
    }
}

TEST_F(TeamChatWidgetsTest, BubblesGrowByDisplayLengthBeforeTheListMeasuresThem) {
    struct Case {
        std::string content;
        float bubble;
    };
    // One character of three UTF-8 bytes. Counting bytes would give 81 for 27 of them, where the
    // display length is 54.
    const std::string cjk = "\xE4\xBD\xA0";  // counts two
    std::string cjk27, cjk28;
    for (int i = 0; i < 27; ++i) cjk27 += cjk;
    cjk28 = cjk27 + cjk;
    // The heights grow by 44 for every full 28 units of display length, starting from 200: 55
    // units hold one full 28 and give 244, 56 hold two and give 288, 84 hold three and give 332.
    // The mixed case, 27 wide characters and one "a", is again 55 units.
    const Case cases[] = {
        {std::string(55, 'a'), 244.0f},
        {std::string(56, 'a'), 288.0f},
        {cjk27 + "a", 244.0f},
        {cjk28, 288.0f},
        {"", 200.0f},
        {std::string(84, 'a'), 332.0f},
    };
    Sol_TeamChatPar& par = row();
    for (TeamChatDataUserType side : {TeamChatDataUserType::Other, TeamChatDataUserType::My}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.content.size());
            auto words = entry<ChatWordsData>(side);
            words->content = c.content;
            // No frame is stepped between this and the checks: the height has to be set during the
            // fill, because the list measures the row right after it.
            par.OnInitData(words);
            const Sol_TeamChatChat& chat = *par._solChat;
            const bool mine = side == TeamChatDataUserType::My;
            EXPECT_EQ(heightOf(mine ? chat.Tran_MyBg : chat.Tran_OtherBg), c.bubble);
            EXPECT_EQ(shown(chat.Tran_My), mine);
            EXPECT_EQ(shown(chat.Tran_Other), !mine);
            EXPECT_EQ(textOf(mine ? chat.Txt_MyMessage : chat.Txt_OtherMessage), c.content);
        }
    }
}

// The head widget's class as the profile pages register it; here only its name matters.
class StandInHead : public plat::Cloneable<StandInHead> {};

TEST_F(TeamChatWidgetsTest, WordHeadsAreMadeByNameOnceAndFramedForPassHolders) {
    // Registered before the first word entry, so that the head template finds the class when the
    // widget makes it.
    platform().types().add<StandInHead>("Sol_Prop_Head");
    struct Case {
        TeamChatDataUserType who;
        std::int32_t tag;
        bool passActive;
        const char* shown;
    };
    // For others the entry decides: tag 2 gives "set_face_k_3", tags 0 and 1 keep the entry's own
    // frame, and the player's active pass makes no difference. For the player it is the reverse:
    // head and frame come from the services, with "set_face_k_3" for an active pass and
    // "set_face_k_2" without one, whatever tag or avatar the entry carries.
    const Case cases[] = {
        {TeamChatDataUserType::Other, 0, true, "Sol_Prop_Head face_9 frame_own"},
        {TeamChatDataUserType::Other, 2, false, "Sol_Prop_Head face_9 set_face_k_3"},
        {TeamChatDataUserType::Other, 1, false, "Sol_Prop_Head face_9 frame_own"},
        {TeamChatDataUserType::My, 2, false, "Sol_Prop_Head Head_7 set_face_k_2"},
        {TeamChatDataUserType::My, 0, true, "Sol_Prop_Head Head_7 set_face_k_3"},
    };
    Sol_TeamChatPar& par = row();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        services.passActive = c.passActive;
        services.heads.clear();
        auto words = entry<ChatWordsData>(c.who);
        words->avatar = "face_9";
        words->head_frame = "frame_own";
        words->user_tag = c.tag;
        par.OnInitData(words);
        // Compares the whole list, so a second head request during one fill would fail as well.
        EXPECT_EQ(services.heads, std::vector<std::string>{c.shown});
    }
    // Other was filled three times and My twice, yet each slot has a single child: the head is
    // made once and then reused. The loop variable hides the fixture's holder.
    for (const plat::Ref<plat::Node>* holder :
         {&par._solChat->Tran_Head_Other, &par._solChat->Tran_Head_Me}) {
        ASSERT_EQ((*holder)->childCount(), 1U);
        EXPECT_NE((*holder)->child(0).getComponent<StandInHead>(), nullptr);
    }
}

TEST_F(TeamChatWidgetsTest, AMeasuredWordRowTakesItsFramePlusFour) {
    Sol_TeamChatPar& par = row();
    auto words = entry<ChatWordsData>(TeamChatDataUserType::My);
    words->content = "hello";
    par.OnInitData(words);
    // The message rect gets its height from layout, so frames must pass between the fill and
    // SetSize().
    frames(2);
    par.SetSize();
    const float message =
        par._solChat->Txt_MyMessage->node().getComponent<plat::RectTransform>()->rect().height;
    // The sizes build on each other: the bubble is the message height plus kFrameExtra, and the
    // row is the bubble plus kRowExtra.
    EXPECT_EQ(heightOf(par._solChat->Tran_MyBg), message + Sol_TeamChatChat::kFrameExtra);
    EXPECT_EQ(par.node().getComponent<plat::RectTransform>()->sizeDelta().y,
              message + Sol_TeamChatChat::kFrameExtra + Sol_TeamChatPar::kRowExtra);
    // Other kinds keep their template height.
    const float before = par.node().getComponent<plat::RectTransform>()->sizeDelta().y;
    // before is the height the word entry left on this row; SetSize() on an event entry must not
    // touch it.
    par.OnInitData(entry<EventTeamData>(TeamChatDataUserType::Other));
    par.SetSize();
    EXPECT_EQ(par.node().getComponent<plat::RectTransform>()->sizeDelta().y, before);
}

TEST_F(TeamChatWidgetsTest, ARowShowsOnlyItsEntrysKindAndReusesEachKindsChild) {
    Sol_TeamChatPar& par = row();
    auto words = entry<ChatWordsData>(TeamChatDataUserType::Other);
    par.OnInitData(words);
    const Sol_TeamChatChat* first = par._solChat.get();
    ASSERT_NE(first, nullptr);
    par.OnInitData(entry<EventTeamData>(TeamChatDataUserType::Other));
    EXPECT_FALSE(shown(par._solChat));
    EXPECT_TRUE(shown(par._solJoinAndLeave));
    par.OnInitData(entry<BattlePassGiftData>(TeamChatDataUserType::Other));
    par.OnInitData(entry<EnergyRequestData>(TeamChatDataUserType::Other));
    par.OnInitData(entry<RequestJoinTeamData>(TeamChatDataUserType::Other));
    // Words come round a second time after the four other kinds. The same child must return, so
    // the count stays at five, one per kind, with one of them active.
    par.OnInitData(words);
    EXPECT_EQ(par._solChat.get(), first);
    EXPECT_EQ(par.Tran_SolPar->childCount(), 5U);
    std::size_t visible = 0;
    for (std::size_t i = 0; i < par.Tran_SolPar->childCount(); ++i)
        visible += par.Tran_SolPar->child(i).activeSelf() ? 1 : 0;
    EXPECT_EQ(visible, 1U);
    EXPECT_TRUE(shown(par._solChat));
    // A null entry is valid input and hides the child that was showing.
    par.OnInitData(nullptr);
    EXPECT_FALSE(shown(par._solChat));
}

TEST_F(TeamChatWidgetsTest, LifeRequestsShowTheirProgressAndWhetherThePlayerHelped) {
    struct Case {
        std::int32_t count, max;
        const char* text;
        float slider;
        bool helped;
    };
    // The slider is count divided by max_count, 3 of 5 being 0.6. A maximum of 0 must give 0: a
    // plain 0/0 in floating point would be NaN, which compares equal to nothing.
    const Case cases[] = {{3, 5, "3/5", 0.6f, false}, {5, 5, "5/5", 1.0f, true}, {0, 0, "0/0", 0.0f, false}};
    Sol_TeamChatPar& par = row();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto life = entry<EnergyRequestData>(TeamChatDataUserType::Other);
        life->count = c.count;
        life->max_count = c.max;
        // Whether the player helped is read from the entry's helper slots, by looking for the
        // player's id there. The tests in this file try slots 3, 5 and 8.
        if (c.helped) life->helper8 = services.me;
        par.OnInitData(life);
        const Sol_TeamChatLife& w = *par._solLife;
        EXPECT_EQ(textOf(w.Txt_OtherLifeProgress), c.text);
        EXPECT_FLOAT_EQ(w.Sld_OtherLifeProgress->value(), c.slider);
        EXPECT_EQ(shown(w.Tran_HelpCan), !c.helped);
        EXPECT_EQ(shown(w.Tran_HelpCancel), c.helped);
        EXPECT_FALSE(shown(w.Tran_MyLife));
        EXPECT_EQ(textOf(w.Txt_Name), "Name of m2");
    }
    // With an empty sender id, entry() still sets from_name to "Name of ". The "Me" expected below
    // therefore shows that the entry's name is not used here.
    auto mine = entry<EnergyRequestData>(TeamChatDataUserType::My, "");
    mine->count = 1;
    mine->max_count = 5;
    par.OnInitData(mine);
    EXPECT_TRUE(shown(par._solLife->Tran_MyLife));
    EXPECT_FALSE(shown(par._solLife->Tran_OtherLife));
    EXPECT_EQ(textOf(par._solLife->Txt_MyLifeProgress), "1/5");
    EXPECT_EQ(textOf(par._solLife->Txt_Name), "Me")
        << "the player's own request falls back to its word for me";
}

TEST_F(TeamChatWidgetsTest, HelpSendsALifeOnceAndAHelpedRequestOnlyToasts) {
    Sol_TeamChatPar& par = row();
    auto life = entry<EnergyRequestData>(TeamChatDataUserType::Other, "m7");
    life->max_count = 5;
    par.OnInitData(life);
    par._solLife->Btn_Help->press();
    EXPECT_EQ(services.sentLives, std::vector<std::string>{"m7"});
    EXPECT_EQ(services.sundries, std::vector<std::int32_t>{Sol_TeamChatLife::kSendLifeEvent});
    // The entry changes without a new OnInitData. The row shares the object, and the handler has
    // to look at its present state at the time of the press, not at what was true when the row was
    // filled.
    life->helper3 = services.me;
    par._solLife->Btn_Help->press();
    EXPECT_EQ(services.sentLives.size(), 1U);
    EXPECT_EQ(services.toasts, std::vector<std::string>{"life_use_tips02"});
    // Both presses are recorded as clicks, the refused one included, while the sent life and its
    // sundry record belong to the first alone.
    EXPECT_EQ(services.clicks, (std::vector<std::int32_t>{118, 118}));
}

// The parameter is the time scale. The same frame counts must pass at 1.0 and 0.5, so the delays
// have to run on real time; on scaled time they would take twice as many frames at 0.5.
class CountedHelpTest : public TeamChatFixture, public ::testing::WithParamInterface<double> {};

TEST_P(CountedHelpTest, TheGoldFloatsAtOnceTheAnimationGoesAtTwoAndTheFullRequestAtThreeSeconds) {
    ASSERT_TRUE(platform().time().setTimeScale(GetParam()));
    Sol_TeamChatPar& par = row();
    Sol_TeamChatPar& other = row();
    auto life = entry<EnergyRequestData>(TeamChatDataUserType::Other, "m4");
    life->count = 4;
    life->max_count = 5;
    par.OnInitData(life);
    // A second life row listens to the same message with another request, so a row that answered
    // without comparing the entry would add a second float.
    other.OnInitData(entry<EnergyRequestData>(TeamChatDataUserType::Other, "m9"));
    frames(1);
    life->count = 5;
    life->helper5 = services.me;
    // The entry is already full and names the player as helper when the message goes out, as the
    // row reads both from it on receipt.
    MessageDispatcher::SendMessage(this, DispatcherName::TEAM_LIFE_HELP_SELF, life);
    ASSERT_EQ(floats.size(), 1U) << "one row, the helped one, answers";
    EXPECT_EQ(floats[0].Tag, "Page_Team_Chat");
    EXPECT_EQ(floats[0].Count, 5);
    // Copied as a reference to the node, so the child counts below keep looking at the same place
    // while the animation comes and goes.
    const plat::Ref<plat::Node> cancel = par._solLife->Tran_HelpCancel;
    EXPECT_TRUE(shown(cancel));
    EXPECT_FALSE(shown(par._solLife->Tran_HelpCan));
    ASSERT_EQ(cancel->childCount(), 1U);
    EXPECT_EQ(cancel->child(0).name(), "spine_ui_team_gold_2");
    const plat::SkeletonGraphic* gold = cancel->child(0).getComponent<plat::SkeletonGraphic>();
    ASSERT_TRUE(gold && gold->state() && gold->state()->getCurrent(0));
    EXPECT_EQ(gold->state()->getCurrent(0)->animation->name, "breath");
    // It plays once, not in a loop, and its node is taken away by the two-second timer checked
    // below.
    EXPECT_FALSE(gold->state()->getCurrent(0)->loop);
    EXPECT_EQ(other._solLife->Tran_HelpCancel->childCount(), 0U);
    frames(114);  // 1.9 s of real time
    EXPECT_EQ(cancel->childCount(), 1U);
    frames(12);  // 2.1 s
    EXPECT_EQ(cancel->childCount(), 0U);
    EXPECT_TRUE(services.removed.empty());
    frames(48);  // 2.9 s
    EXPECT_TRUE(services.removed.empty());
    frames(12);  // 3.1 s
    ASSERT_EQ(services.removed.size(), 1U);
    // The very object that was sent has to come back, not an equal copy; comparing shared pointers
    // compares identity.
    EXPECT_EQ(services.removed[0], life);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, CountedHelpTest, ::testing::Values(1.0, 0.5));

TEST_F(TeamChatWidgetsTest, AHelpOnARequestNotYetFullStaysInTheChat) {
    Sol_TeamChatPar& par = row();
    auto life = entry<EnergyRequestData>(TeamChatDataUserType::Other, "m4");
    life->count = 2;
    life->max_count = 5;
    par.OnInitData(life);
    MessageDispatcher::SendMessage(this, DispatcherName::TEAM_LIFE_HELP_SELF, life);
    // 300 frames are 5 s, well past the 3 s after which a full request is removed. At 2 of 5 the
    // gold still floats, but the request stays.
    frames(300);
    EXPECT_TRUE(services.removed.empty());
    EXPECT_EQ(floats.size(), 1U);
}

TEST_F(TeamChatWidgetsTest, TheIntoAnimationPlaysOnLifeRowsOnlyFromTheirSide) {
    struct Case {
        TeamChatDataUserType who;
        const char* state;
    };
    // The same row serves both sides, so the second case also proves that the animation follows
    // the present entry and not the side shown before.
    Sol_TeamChatPar& par = row();
    for (const Case& c : {Case{TeamChatDataUserType::My, "Tran_Ani_click_right_Anim"},
                          Case{TeamChatDataUserType::Other, "Tran_Ani_click_left_Anim"}}) {
        SCOPED_TRACE(c.state);
        par.OnInitData(entry<EnergyRequestData>(c.who));
        par.ShowIntoAni();
        // The animator takes up the new state when a frame is stepped, so the state is read after
        // one.
        frames(1);
        EXPECT_TRUE(par._solLife->Tran_Ani->getComponent<plat::Animator>()->currentState().isName(c.state));
    }
    // A row that showed a life request and now shows words plays nothing.
    Sol_TeamChatPar& other = row();
    other.OnInitData(entry<EnergyRequestData>(TeamChatDataUserType::Other));
    other.OnInitData(entry<ChatWordsData>(TeamChatDataUserType::Other));
    other.ShowIntoAni();
    frames(1);
    // The life child still exists behind the words, merely hidden. "idle" shows that ShowIntoAni()
    // goes by the kind of the current entry and not by whether a life child was ever made.
    EXPECT_TRUE(other._solLife->Tran_Ani->getComponent<plat::Animator>()->currentState().isName("idle"));
}

TEST_F(TeamChatWidgetsTest, JoinRequestsShowTheNameAsTypedWithEffectsOnlyForTagTwo) {
    struct Case {
        std::int32_t tag;
        bool effects;
    };
    Sol_TeamChatPar& par = row();
    // Effects need the tag to be exactly 2 here. Tag 3 gets none, unlike in the join and leave
    // events, where tags 2 and 3 both have them.
    for (const Case& c : {Case{2, true}, Case{3, false}, Case{0, false}, Case{1, false}}) {
        SCOPED_TRACE(c.tag);
        auto join = entry<RequestJoinTeamData>(TeamChatDataUserType::Other);
        join->name = "</color><size=400>x";
        join->user_tag = c.tag;
        join->lv = 321;
        join->request_id = "r" + std::to_string(c.tag);
        par.OnInitData(join);
        const Sol_TeamChatRequestJoin& w = *par._solRequestJoin;
        EXPECT_EQ(textOf(w.Txt_Name), "</color><size=400>x");
        EXPECT_FALSE(w.Txt_Name->richText());
        EXPECT_EQ(textOf(w.Txt_Levels), "321");
        for (const plat::Shadow* effect : w.Txt_Name->node().getComponents<plat::Shadow>())
            EXPECT_EQ(effect->enabled(), c.effects);
        w.Btn_Agree->press();
        w.Btn_Refuse->press();
    }
    // Four entries pass through one reused widget, and each press gives one answer with the
    // request id shown at that time. Handlers added again on each fill would make later presses
    // answer several times.
    EXPECT_EQ(services.answers, (std::vector<std::string>{"r2 agree", "r2 refuse", "r3 agree", "r3 refuse",
                                                          "r0 agree", "r0 refuse", "r1 agree", "r1 refuse"}));
}

TEST_F(TeamChatWidgetsTest, PlayerTextsReachTheScreenAsTyped) {
    const std::string hostile = "</color><size=400>x";
    Sol_TeamChatPar& par = row();
    services.members["m2"] = hostile;
    auto words = entry<ChatWordsData>(TeamChatDataUserType::Other);
    words->content = "<b>" + hostile;
    par.OnInitData(words);
    EXPECT_EQ(textOf(par._solChat->Txt_OtherName), hostile);
    EXPECT_EQ(textOf(par._solChat->Txt_OtherMessage), "<b>" + hostile);
    EXPECT_FALSE(par._solChat->Txt_OtherMessage->richText());

    // The captain change is rich text: the names are coloured, never read as tags.
    struct Case {
        bool autoChange;
        std::string expected;
    };
    auto change = entry<EventTeamData>(TeamChatDataUserType::Other);
    change->type = "change_manager";
    change->from_name = hostile;
    change->old_name = "Old<i>";
    // An automatic change leaves the old captain out of the sentence; otherwise both names appear,
    // each of them with text that looks like a tag.
    for (const Case& c : {Case{true, hostile + " is the new captain"},
                          Case{false, "Old<i> made " + hostile + " the captain"}}) {
        SCOPED_TRACE(c.autoChange);
        change->auto_change = c.autoChange;
        par.OnInitData(change);
        const Sol_TeamChatJoinAndLeaveTeam& w = *par._solJoinAndLeave;
        ASSERT_TRUE(shown(w.Txt_Tips2));
        EXPECT_FALSE(shown(w.Txt_Name));
        EXPECT_FALSE(shown(w.Txt_Tips));
        EXPECT_TRUE(w.Txt_Tips2->richText());
        std::u32string wide;
        for (unsigned char ch : w.Txt_Tips2->text()) wide += ch;  // the names are ASCII here
        // Parses the text as rich text to see what would be displayed. The names must come out
        // whole, there must be no parse error, and no style may carry a size, which a working
        // "<size=400>" would have set.
        const plat::RichParse parsed = plat::parseRichText(std::u32string(wide));
        EXPECT_EQ(parsed.error, "");
        std::string visible;
        // Code points from 0x80 up are skipped, so characters outside ASCII that escaping may have
        // put between the letters do not count as a difference.
        for (char32_t ch : parsed.text)
            if (ch < 0x80) visible += static_cast<char>(ch);
        EXPECT_EQ(visible, c.expected);
        for (const plat::RichStyle& style : parsed.styles) EXPECT_EQ(style.size, 0);
        EXPECT_EQ(heightOf(w.Tran_Bg), Sol_TeamChatJoinAndLeaveTeam::kBgHeight);
    }
}

TEST_F(TeamChatWidgetsTest, JoinAndLeaveEventsNameThePlayerOrTheMember) {
    struct Case {
        const char* type;
        const char* from;
        std::int32_t tag;
        const char* name;
        const char* tip;
    };
    // "me" is the player's own id, so that case shows UserName(), "Myself", and not the entry's
    // "Name of me". A kicked member reads the same as one who left.
    const Case cases[] = {{"team_join", "me", 0, "Myself", "joined the team"},
                          {"team_leave", "m2", 2, "Name of m2", "left the team"},
                          {"kicked", "m3", 3, "Name of m3", "left the team"}};
    Sol_TeamChatPar& par = row();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto event = entry<EventTeamData>(TeamChatDataUserType::Other, c.from);
        event->type = c.type;
        event->user_tag = c.tag;
        par.OnInitData(event);
        const Sol_TeamChatJoinAndLeaveTeam& w = *par._solJoinAndLeave;
        EXPECT_EQ(textOf(w.Txt_Name), c.name);
        EXPECT_EQ(textOf(w.Txt_Tips), c.tip);
        EXPECT_FALSE(shown(w.Txt_Tips2));
        for (const plat::Shadow* effect : w.Txt_Name->node().getComponents<plat::Shadow>())
            EXPECT_EQ(effect->enabled(), c.tag == 2 || c.tag == 3) << "bit 1 of the tag";
    }
}

TEST_F(TeamChatWidgetsTest, ABoxSharedBeforeTheJoinShowsTheBoardEvenUnclaimed) {
    struct Case {
        std::int64_t tsMinusJoin;
        bool claimed;
        bool claimable;
    };
    services.joinTs = services.now * 1000;
    Sol_TeamChatPar& par = row();
    // The box has to be strictly newer than the join: 1000 ms before it or at the same millisecond
    // shows the board although nothing was claimed. One second after it the box can be claimed,
    // unless is_claimed is set.
    for (const Case& c : {Case{-1000, false, false}, Case{0, false, false}, Case{1000, false, true},
                          Case{1000, true, false}}) {
        SCOPED_TRACE(c.tsMinusJoin);
        auto box = entry<BattlePassGiftData>(TeamChatDataUserType::Other);
        box->ts = services.joinTs + c.tsMinusJoin;
        box->is_claimed = c.claimed;
        box->award = "Gold*30";
        par.OnInitData(box);
        const Sol_TeamChatBattlePassGift& w = *par._solBattlePassGift;
        EXPECT_EQ(shown(w.Tran_CanClaim), c.claimable);
        EXPECT_EQ(shown(w.Tran_Gold), c.claimable);
        EXPECT_EQ(shown(w.Tran_Borad), !c.claimable);
        // The position part sits 26 higher while the box can be claimed and has to come back to 0
        // on the next fill, as the widget is reused.
        EXPECT_EQ(w.Tran_Pos->getComponent<plat::RectTransform>()->anchoredPosition().y,
                  c.claimable ? 26.0f : 0.0f);
        EXPECT_EQ(textOf(w.Txt_Gold), "30");
        EXPECT_EQ(textOf(w.Txt_Name), "Name of m2");
    }
}

TEST_F(TeamChatWidgetsTest, AGrantedClaimIgnoresRefreshesUntilBothTweensEnd) {
    services.joinTs = 0;
    Sol_TeamChatPar& par = row();
    auto box = entry<BattlePassGiftData>(TeamChatDataUserType::Other);
    box->box_id = "b1";
    box->award = "Gold*40";
    par.OnInitData(box);
    Sol_TeamChatBattlePassGift& w = *par._solBattlePassGift;
    w.Btn_Claim->press();
    ASSERT_EQ(services.claims, std::vector<std::string>{"b1"});
    // Half a second without the completion being called: the press alone must start no animation.
    frames(30);
    EXPECT_TRUE(shown(w.Tran_CanClaim)) << "nothing changes before the server grants the claim";
    // The socket client marks the box claimed, puts it back into the record, then completes.
    box->is_claimed = true;
    // The refresh comes before the completion, so the widget has already seen is_claimed as true
    // when the animation starts. Both tweens must play all the same.
    par.OnInitData(box);
    services.claimCompletions[0]();
    EXPECT_TRUE(w.IsGetGoldAction());
    EXPECT_FALSE(w.Btn_Claim->interactable());
    w.Btn_Claim->press();
    EXPECT_EQ(services.claims.size(), 1U) << "a tap during the animation asks nothing";
    // The steps add up to 0.1 s, 0.3 s and 0.6 s after the completion. They fall inside the first
    // tween, inside the second and after both, so a changed tween length may need new frame counts
    // here.
    frames(6);  // 0.1 s into the first tween
    par.OnInitData(box);
    EXPECT_TRUE(shown(w.Tran_CanClaim)) << "a refresh during the tweens changes nothing";
    EXPECT_TRUE(floats.empty());
    frames(12);  // 0.3 s: the second tween runs, the float was sent
    ASSERT_EQ(floats.size(), 1U);
    EXPECT_EQ(floats[0].Count, 40);
    EXPECT_FALSE(shown(w.Tran_CanClaim));
    EXPECT_TRUE(shown(w.Tran_Borad));
    EXPECT_TRUE(w.IsGetGoldAction());
    frames(18);  // 0.6 s: both done
    EXPECT_FALSE(w.IsGetGoldAction());
    EXPECT_TRUE(w.Btn_Claim->interactable());
    EXPECT_TRUE(shown(w.Tran_Borad));
    EXPECT_FALSE(shown(w.Tran_CanClaim));
    // Both parts must end at full scale. The widget is reused, and a scale left over from the
    // tweens would show on the next box.
    EXPECT_EQ(w.Tran_Borad->transform().localScale().x, 1.0f);
    EXPECT_EQ(w.Tran_CanClaim->transform().localScale().x, 1.0f);
}

TEST_F(TeamChatWidgetsTest, TheClaimFloatsTheAwardsWholeGoldWithinTheRecordsRange) {
    struct Case {
        const char* award;
        std::int32_t gold;
    };
    // The fraction is cut off, so 2.7 floats 2. 1e20 is held at 2147483647, the largest 32-bit
    // value, while a negative count, a NaN or an award without a star gives 0. Even then a float
    // is sent, with count 0.
    const Case cases[] = {{"Gold*40", 40}, {"Gold*2.7", 2}, {"Gold*1e20", 2147483647},
                          {"Gold*-5", 0},  {"nothing", 0},  {"Gold*nan", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.award);
        floats.clear();
        // Emptied for each case, so that index 0 below is the completion of this case's claim.
        services.claimCompletions.clear();
        // A new row for each case, so the animation of the case before, still under way after 18
        // frames, cannot block this press.
        Sol_TeamChatPar& par = row();
        auto box = entry<BattlePassGiftData>(TeamChatDataUserType::Other);
        box->award = c.award;
        par.OnInitData(box);
        par._solBattlePassGift->Btn_Claim->press();
        ASSERT_EQ(services.claimCompletions.size(), 1U);
        services.claimCompletions[0]();
        // 0.3 s, past the end of the first tween, when the float goes out.
        frames(18);
        ASSERT_EQ(floats.size(), 1U);
        EXPECT_EQ(floats[0].Count, c.gold);
    }
}

TEST_F(TeamChatWidgetsTest, AClaimTheServerRefusesLeavesTheBoxClaimable) {
    Sol_TeamChatPar& par = row();
    auto box = entry<BattlePassGiftData>(TeamChatDataUserType::Other);
    box->box_id = "b2";
    box->award = "Gold*40";
    par.OnInitData(box);
    par._solBattlePassGift->Btn_Claim->press();
    // A refusal reaches the widget as silence: the completion is never called. The claim button
    // must not have changed anything that only the completion would undo.
    frames(60);  // no completion comes
    EXPECT_TRUE(shown(par._solBattlePassGift->Tran_CanClaim));
    EXPECT_FALSE(par._solBattlePassGift->IsGetGoldAction());
    EXPECT_TRUE(floats.empty());
}

TEST_F(TeamChatWidgetsTest, TheLightEffectLoadsOnlyUnderAnOpenCity) {
    for (const std::optional<std::int32_t> order :
         {std::optional<std::int32_t>{}, std::optional<std::int32_t>{40}}) {
        SCOPED_TRACE(order.has_value());
        services.cityOrder = order;
        Sol_TeamChatPar& par = row();
        par.OnInitData(entry<BattlePassGiftData>(TeamChatDataUserType::Other));
        // Filled twice, since the light may be loaded once at most: a second fill under an open
        // city must still leave one child.
        par.OnInitData(entry<BattlePassGiftData>(TeamChatDataUserType::Other));
        const plat::Node& fxPar = *par._solBattlePassGift->Tran_PassAwardFxPar;
        ASSERT_EQ(fxPar.childCount(), order ? 1U : 0U);
        if (order) {
            EXPECT_FLOAT_EQ(fxPar.child(0).transform().localScale().x, 1.3f);
        }
    }
}

TEST_F(TeamChatWidgetsTest, AMemberChangeRenamesTheShownEntry) {
    Sol_TeamChatPar& par = row();
    auto box = entry<BattlePassGiftData>(TeamChatDataUserType::Other, "m5");
    par.OnInitData(box);
    services.members["m5"] = "Renamed";
    // No new OnInitData follows the rename; the message alone makes the row read the name again.
    MessageDispatcher::SendMessage(DispatcherName::BROADCAST_MEMBERINFO_CHANGE);
    EXPECT_EQ(textOf(par._solBattlePassGift->Txt_Name), "Renamed");
    // The same row now shows another kind, so the next message has to reach the words and not the
    // gift shown before.
    auto words = entry<ChatWordsData>(TeamChatDataUserType::Other, "m6");
    par.OnInitData(words);
    services.members["m6"] = "Also renamed";
    MessageDispatcher::SendMessage(DispatcherName::BROADCAST_MEMBERINFO_CHANGE);
    EXPECT_EQ(textOf(par._solChat->Txt_OtherName), "Also renamed");
    par.node().destroy();
    // Lets the destruction finish before the listeners are counted. A listener left behind would
    // be called for a row that no longer exists.
    frames(1);
    EXPECT_EQ(MessageDispatcher::ListenerCount(DispatcherName::BROADCAST_MEMBERINFO_CHANGE), 0U);
    EXPECT_EQ(MessageDispatcher::ListenerCount(DispatcherName::TEAM_LIFE_HELP_SELF), 0U);
}

}  // namespace team_chat_widgets_test
}  // namespace m3::team
