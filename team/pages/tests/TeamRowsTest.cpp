/*
 * Fills the row widgets of the team windows with hand-made records and checks what the player
 * would see: texts, sprites, colours, effects and which parts are shown. A typical test makes a
 * row from its template, sets the shared player, team and page state, passes a record to
 * OnInitData and reads the widgets back. The shared state comes first because the record does not
 * hold it. Other tests send messages to rows already filled, compute the width of a filler line,
 * or run a scrolling list to see where its row objects come from.
 */
#include "team/pages/LoopList_Team_SearchTeam.h"
#include "team/pages/Sol_TeamBestTeam.h"
#include "team/pages/Sol_TeamMember.h"
#include "team/pages/Sol_TeamMember_Help.h"
#include "team/pages/Sol_TeamMyTeamMember.h"
#include "team/pages/Sol_TeamRecommendTeam.h"
#include "team/pages/Sol_TeamSearchTeam.h"
#include "team/pages/Sol_Team_Point.h"
#include "team/pages/tests/TeamPagesFixture.h"

#include "ui/framework/LoopListGameobjects.h"
#include "ui/framework/MyScrollRect.h"

#include "core/app/MessageDispatcher.h"

#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

namespace m3 {
namespace team_rows_test {

using team::MemberData;

// Loads the seven templates that the tests instantiate by name, and offers helpers to make a row,
// build a member record and read colours and effects back.
class TeamRowsTest : public testkit::TeamPagesFixture {
protected:
    TeamRowsTest()
        : TeamPagesFixture({"Sol_TeamMyTeamMember", "Sol_TeamMember", "Sol_TeamMember_Help",
                            "Sol_TeamRecommendTeam", "Sol_TeamSearchTeam", "Sol_Team_Point",
                            "Sol_TeamBestTeam"}) {}

    // A row that could not be made is reported without stopping the test, and the pointer is
    // returned as it is. ASSERT_NE cannot be used here, since it needs a function that returns
    // void.
    template <class Row>
    Row* make(const char* name) {
        Row* row = Row::Initialization(name, holder, true, true, true, "", false);
        EXPECT_NE(row, nullptr) << name;
        return row;
    }
    // The fixed values come back in the expectations below: level "37", helps "4", head "h_7" and
    // the member's own frame "frame_own". A test changes only the fields it is about.
    static MemberData member(const std::string& id, const std::string& name, std::int32_t rank = 5) {
        MemberData m;
        m.member_id = id;
        m.name = name;
        m.lv = 37;
        m.help_count = 4;
        m.avatar = "h_7";
        m.head_frame = "frame_own";
        m.Rank = rank;
        return m;
    }
    // Turns the float channels into "#rrggbb" for readable comparisons. Adding 0.5 rounds instead
    // of cutting: 0x91 is 145, and a channel that comes back as 144.9999 would otherwise print as
    // 90. The buffer holds the hash, six digits and the closing zero.
    static std::string color(const plat::Text* text) {
        if (!text) return "";
        const plat::Color c = text->color();
        char out[8];
        std::snprintf(out, sizeof out, "#%02x%02x%02x", static_cast<int>(c.r * 255 + 0.5f),
                      static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f));
        return out;
    }
    // True only if the text has at least one shadow component and none is switched off. With two
    // shadows of which one is off the result is false, so false means "not fully on" rather than
    // "all off".
    static bool effectsOn(const plat::Text* text) {
        bool any = false;
        for (plat::Shadow* s : text->node().getComponents<plat::Shadow>()) {
            if (!s->enabled()) return false;
            any = true;
        }
        return any;
    }
};

// Making the rows is the test. The check reads the log, where nothing matching "view " may have
// been written, and prints the log if something was.
TEST_F(TeamRowsTest, EveryRowTemplateHasEveryPartItsRowBinds) {
    make<team::Sol_TeamMyTeamMember>("Sol_TeamMyTeamMember");
    make<team::Sol_TeamMember>("Sol_TeamMember");
    make<team::Sol_TeamMember_Help>("Sol_TeamMember_Help");
    make<team::Sol_TeamRecommendTeam>("Sol_TeamRecommendTeam");
    make<team::Sol_TeamSearchTeam>("Sol_TeamSearchTeam");
    make<team::Sol_TeamBestTeam>("Sol_TeamBestTeam");
    team::Sol_Team_Point* point =
        team::Sol_Team_Point::Initialization("Sol_Team_Point", holder, true, true, true, "", false);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(countLogged("view "), 0u) << logText();
}

// Three row types have to follow the same rule: medal picture and number exclude each other, with
// places 1 to 3 on the medal side.
TEST_F(TeamRowsTest, PlacesOneToThreeAreMedalsAndLaterPlacesNumbers) {
    struct Case {
        std::int32_t rank;
        const char* medal;  // "" for the number
    };
    // Covers both sides of the limit: 3 is the last medal, 4 the first number. 12 checks a place
    // with two digits.
    const Case cases[] = {
        {1, "ranking_icon_1"}, {2, "ranking_icon_2"}, {3, "ranking_icon_3"}, {4, ""}, {12, ""}};
    auto* own = make<team::Sol_TeamMyTeamMember>("Sol_TeamMyTeamMember");
    auto* other = make<team::Sol_TeamMember>("Sol_TeamMember");
    auto* help = make<team::Sol_TeamMember_Help>("Sol_TeamMember_Help");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        // The same three rows are filled again for each case. Going from place 3 to place 4
        // therefore also checks that the medal of the previous fill is hidden.
        own->OnInitData(member("m_2", "Ann", c.rank));
        other->OnInitData(member("m_2", "Ann", c.rank));
        help->OnInitData(member("m_2", "Ann", c.rank));
        const bool medal = *c.medal != 0;
        for (auto [img, txt] : {std::pair{own->Img_Rank.get(), own->Txt_Rank.get()},
                                std::pair{other->Img_Rank.get(), other->Txt_Rank.get()},
                                std::pair{help->Img_Rank.get(), help->Txt_Rank.get()}}) {
            EXPECT_EQ(shown(&img->node()), medal);
            EXPECT_EQ(shown(&txt->node()), !medal);
            if (medal) {
                EXPECT_EQ(spriteOf(img), c.medal);
            } else {
                EXPECT_EQ(textOf(txt), std::to_string(c.rank));
            }
        }
    }
}

// For the player's own row, name and head come from the user data and the pass state from the page
// services. For others they come from the record. A row can be clicked only if the player is
// captain and the row is not his own.
TEST_F(TeamRowsTest, OwnTeamRowsShowThePlayerAndOthersByTheirOwnRules) {
    // Differs from the "OldMe" and "h_7" in the member record, so the test can tell which source
    // the row used.
    user->GetUserData().UserName = "Me";
    user->GetUserData().Head.CurrentHead = "h_mine";
    mine->MemberDatas = {member("m_self", "OldMe"), member("m_2", "Ann"), member("m_3", "")};
    struct Case {
        const char* what;
        MemberData data;
        bool captain;
        bool battlePass;
        const char* name;
        bool clickable;
        const char* colour;
        bool effects;
        const char* head;
        const char* frame;
    };
    MemberData self = member("m_self", "OldMe");
    self.IsSelf = true;
    self.user_tag = 2;  // the tag is not what counts for the player
    MemberData pass = member("m_2", "Ann");
    pass.user_tag = 3;
    // "frame_own" is expected nowhere here: own team rows show "set_face_k_3" for a pass holder
    // and "set_face_k_2" for the rest, whatever frame the record names. For the player the running
    // pass decides, so tag 2 without a pass still gives "set_face_k_2"; for another member tag 3
    // is enough.
    const Case cases[] = {
        {"the player, no pass", self, true, false, "Me", false, "#fffeff", true, "h_mine", "set_face_k_2"},
        {"the player, pass running", self, false, true, "Me", false, "#ffea00", true, "h_mine",
         "set_face_k_3"},
        {"another, for a captain", member("m_2", "Ann"), true, false, "Ann", true, "#913207", false, "h_7",
         "set_face_k_2"},
        {"another, for a member", member("m_2", "Ann"), false, false, "Ann", false, "#913207", false, "h_7",
         "set_face_k_2"},
        {"a pass holder", pass, false, false, "Ann", false, "#ffea00", true, "h_7", "set_face_k_3"},
        {"no name", member("m_3", ""), false, false, "Player", false, "#913207", false, "h_7",
         "set_face_k_2"},
    };
    auto* row = make<team::Sol_TeamMyTeamMember>("Sol_TeamMyTeamMember");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // OnInitData receives only the record. Captaincy and pass are read from shared state, so
        // both must be set before the row is filled.
        mine->AmITheCaptain = c.captain;
        pages.battlePass = c.battlePass;
        row->OnInitData(c.data);
        EXPECT_EQ(textOf(row->Txt_MemberName.get()), c.name);
        EXPECT_EQ(row->Btn_Root->enabled(), c.clickable);
        EXPECT_EQ(color(row->Txt_MemberName.get()), c.colour);
        // The one row goes through effects on, on, off, off, on, off, so both switching them on
        // and switching them back off are covered.
        EXPECT_EQ(effectsOn(row->Txt_MemberName.get()), c.effects);
        EXPECT_EQ(row->Head, (team::TeamRowHead{c.head, c.frame, 1.0f}));
        EXPECT_EQ(shown(row->Tran_My.get()), c.data.IsSelf);
        EXPECT_EQ(textOf(row->Txt_Levels.get()), "37");
        EXPECT_EQ(textOf(row->Txt_Helps.get()), "4");
    }
}

// One row is filled three times: with the parts on, with the opposite values, and finally as the
// player's own row. Parts left over from an earlier fill would fail the later checks.
TEST_F(TeamRowsTest, OnlineCaptainAndEndlessScoreFollowTheMember) {
    auto* row = make<team::Sol_TeamMyTeamMember>("Sol_TeamMyTeamMember");
    MemberData m = member("m_2", "Ann");
    m.is_online = true;
    m.is_mg = true;
    m.endless_score = 0;
    row->OnInitData(m);
    EXPECT_EQ(spriteOf(row->Img_Online.get()), "team_icon_green");
    EXPECT_TRUE(shown(row->Tran_Captain.get()));
    EXPECT_FALSE(shown(row->Tran_EndlessModeScore.get())) << "a score of 0 hides the score";
    m.is_online = false;
    m.is_mg = false;
    m.endless_score = 1250;
    row->OnInitData(m);
    EXPECT_EQ(spriteOf(row->Img_Online.get()), "team_icon_grey");
    EXPECT_FALSE(shown(row->Tran_Captain.get()));
    EXPECT_TRUE(shown(row->Tran_EndlessModeScore.get()));
    EXPECT_TRUE(shown(row->Img_ScoreBg.get()));
    EXPECT_FALSE(shown(row->Img_MyScoreBg.get()));
    EXPECT_EQ(textOf(row->Txt_EndlessModeScore.get()), "1250");
    // The score stays 1250; only the owner changes. Exactly one of the two backgrounds may be
    // visible, so the common one has to go when the player's own one appears.
    m.IsSelf = true;
    row->OnInitData(m);
    EXPECT_FALSE(shown(row->Img_ScoreBg.get()));
    EXPECT_TRUE(shown(row->Img_MyScoreBg.get())) << "the player's own score background";
}

TEST_F(TeamRowsTest, AMembersNewNameIsWrittenWhenTheTeamHearsIt) {
    mine->MemberDatas = {member("m_2", "Ann")};
    auto* row = make<team::Sol_TeamMyTeamMember>("Sol_TeamMyTeamMember");
    row->OnInitData(member("m_2", "Ann"));
    // Only the team's list is changed. The record given to the row still says "Ann" and the
    // message carries no data, so the new name can only come from looking the member up in the
    // list.
    mine->MemberDatas[0].name = "Annie";
    MessageDispatcher::SendMessage(team::Sol_TeamMyTeamMember::kMemberInfoChange);
    EXPECT_EQ(textOf(row->Txt_MemberName.get()), "Annie");
}

// In rows of other teams, name colour and head frame follow different sources. The frame goes by
// the tag, even for the player. The colour goes by the tag for others, but by the running pass for
// the player.
TEST_F(TeamRowsTest, OtherTeamRowsTakeTheHeadFrameFromTheTagOnEveryRow) {
    user->GetUserData().UserName = "Me";
    struct Case {
        const char* what;
        bool self;
        std::int32_t tag;
        bool battlePass;
        const char* name;
        const char* colour;
        bool effects;
        const char* frame;
    };
    // The last two cases pull the sources apart. The player with tag 2 and no pass has a light
    // name but the pass frame; with the pass and no tag the name turns gold while the frame stays
    // "frame_own".
    const Case cases[] = {
        {"a member", false, 0, false, "Ann", "#910207", false, "frame_own"},
        {"a pass holder", false, 2, false, "Ann", "#ffea00", true, "set_face_k_3"},
        {"the player by the tag, pass not running", true, 2, false, "Me", "#fffeff", true, "set_face_k_3"},
        {"the player, pass running, no tag", true, 0, true, "Me", "#ffea00", true, "frame_own"},
    };
    auto* row = make<team::Sol_TeamMember>("Sol_TeamMember");
    auto* help = make<team::Sol_TeamMember_Help>("Sol_TeamMember_Help");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemberData m = member("x_1", "Ann");
        m.IsSelf = c.self;
        m.user_tag = c.tag;
        pages.battlePass = c.battlePass;
        row->OnInitData(m);
        help->OnInitData(m);
        // The pairs hold copies of Look, so they can be built only after both rows were filled.
        // Both row types must agree on the whole look for the same record.
        for (const auto& [name, look] : {std::pair{row->Txt_MemberName.get(), row->Look},
                                         std::pair{help->Txt_MemberName.get(), help->Look}}) {
            EXPECT_EQ(textOf(name), c.name);
            EXPECT_EQ(color(name), c.colour);
            EXPECT_EQ(effectsOn(name), c.effects);
            // The head stays the record's "h_7" even for the player, whose name does come from the
            // user data. The third value is 0.5 here, where own team rows expect 1.
            EXPECT_EQ(look.Head, (team::TeamRowHead{"h_7", c.frame, 0.5f}));
        }
        EXPECT_EQ(textOf(row->Txt_Level.get()), "37");
        EXPECT_EQ(textOf(help->Txt_Help.get()), "4");
    }
    row->OnInitData(member("x_2", ""));
    EXPECT_EQ(textOf(row->Txt_MemberName.get()), "Player") << "an empty name shows the default name";
}

// Player names can contain tag-like text. A plain field has to show it unchanged, while a field
// that reads tags needs it escaped first.
TEST_F(TeamRowsTest, PlayerTextsShowAsTypedEvenInRichText) {
    const std::string hostile = "</color><size=400>Big";
    auto* row = make<team::Sol_TeamSearchTeam>("Sol_TeamSearchTeam");
    team::SearchTeamData d;
    d.name = hostile;
    row->OnInitData(d);
    EXPECT_EQ(textOf(row->Txt_TeamName.get()), hostile);
    // A rich text field (the member count is one) gets the name escaped, so no tag of it opens.
    plat::Text& rich = *row->Txt_Member;
    team::TeamRowLooks::SetPlayerText(&rich, hostile);
    EXPECT_EQ(rich.text(), plat::escapeRichText(hostile));
    // Makes the check above meaningful: if escaping returned its input unchanged, that comparison
    // would pass as well.
    EXPECT_NE(rich.text(), hostile);
}

// Compares a recommended team that can be joined with a found team that is already waiting, so the
// two buttons are seen in both positions.
TEST_F(TeamRowsTest, TeamRowsShowTheCountBadgeAndJoinOrWaiting) {
    auto* recommended = make<team::Sol_TeamRecommendTeam>("Sol_TeamRecommendTeam");
    auto* found = make<team::Sol_TeamSearchTeam>("Sol_TeamSearchTeam");
    team::TeamRecommendData r;
    r.team_id = "t_9";
    r.name = "Nine";
    r.badge = 4;
    r.member_num = 12;
    r.Max = 30;
    recommended->OnInitData(r);
    team::SearchTeamData s;
    s.team_id = "t_8";
    s.badge = 99;  // no such badge
    s.member_num = 3;
    s.is_waiting = true;
    found->OnInitData(s);
    // The current count is wrapped in a colour tag and the maximum is not, which is why this field
    // has to be rich text.
    EXPECT_EQ(textOf(recommended->Txt_Member.get()), "<color=#cc503b>12</color>/30");
    EXPECT_EQ(spriteOf(recommended->Img_Badge.get()), "team_badge_4");
    // A badge number without a picture, here 99, falls back to the "team_badge_no" sprite.
    EXPECT_EQ(spriteOf(found->Img_Badge.get()), "team_badge_no");
    EXPECT_TRUE(shown(recommended->Btn_Join.get()));
    EXPECT_FALSE(shown(recommended->Btn_Check.get()));
    EXPECT_FALSE(shown(found->Btn_Join.get()));
    EXPECT_TRUE(shown(found->Btn_Check.get()));

    // Pressing Join on this row asks for the information of team "t_9", exactly once. The services
    // record the request, so the id can be compared.
    recommended->OnJoinBtnClick();
    EXPECT_EQ(pages.otherTeamInfo, std::vector<std::string>{"t_9"});
}

// The message reaches both rows. Each has to compare the id in it with its own, and only the match
// swaps Join for the waiting mark.
TEST_F(TeamRowsTest, AJoinRequestMarksOnlyItsRecommendedTeamWaiting) {
    auto* nine = make<team::Sol_TeamRecommendTeam>("Sol_TeamRecommendTeam");
    auto* eight = make<team::Sol_TeamRecommendTeam>("Sol_TeamRecommendTeam");
    team::TeamRecommendData r;
    r.team_id = "t_9";
    nine->OnInitData(r);
    // The record is reused for the second row. The first row must still answer to "t_9"
    // afterwards, so it may not depend on the caller's record once it is filled.
    r.team_id = "t_8";
    eight->OnInitData(r);
    MessageDispatcher::SendMessage(this, team::Sol_TeamRecommendTeam::kJoinRequestSent, std::string("t_9"));
    EXPECT_TRUE(shown(nine->Btn_Check.get()));
    EXPECT_FALSE(shown(nine->Btn_Join.get()));
    EXPECT_FALSE(shown(eight->Btn_Check.get()));
    EXPECT_TRUE(shown(eight->Btn_Join.get()));
}

// Tests the width formula on its own first, then on a real line, where the widths of the label and
// the value come from the text layout.
TEST_F(TeamRowsTest, TheValueLineFillsWhatLabelAndValueLeave) {
    struct Case {
        float length, prefix, suffix, filler;
    };
    // The filler is the length minus label, value and a gap of 20, but never below zero: 850 - 200
    // - 100 - 20 = 530, 850 - 20 = 830, and 300 - 200 - 100 - 20 = -20 becomes 0.
    const Case cases[] = {{850, 200, 100, 530}, {850, 0, 0, 830}, {300, 200, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(team::Sol_Team_Point::FillerWidth(c.length, c.prefix, c.suffix), c.filler);
    }
    team::Sol_Team_Point* point =
        team::Sol_Team_Point::Initialization("Sol_Team_Point", holder, true, true, true, "", false);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(textOf(point->Txt_PreFix.get()), "");
    // Both strings are tried as text keys: "team_captain" is one and turns into its English text.
    point->InitData("team_captain", "12", 850);
    EXPECT_EQ(textOf(point->Txt_PreFix.get()), "Captain");
    EXPECT_EQ(textOf(point->Txt_Suffix.get()), "12") << "a number is no key and shows as itself";
    // These widths depend on the font, so they are measured and put into the formula instead of
    // being written down as numbers.
    const float pre = point->Txt_PreFix->node().getComponent<plat::RectTransform>()->rect().width;
    const float suf = point->Txt_Suffix->node().getComponent<plat::RectTransform>()->rect().width;
    EXPECT_GT(pre, 0.0f);
    EXPECT_GT(suf, 0.0f);
    EXPECT_FLOAT_EQ(point->Txt_Point->node().getComponent<plat::RectTransform>()->rect().width,
                    850 - pre - suf - 20);
    EXPECT_EQ(point->node().getComponent<plat::RectTransform>()->rect().width, 850.0f);
    point->InitData("team_join", "", 850);
    EXPECT_EQ(textOf(point->Txt_Suffix.get()), "12") << "an empty value keeps the one shown";
}

// A list on a 1080 x 500 window: 500 / (202 + 20) + 4 = 6 row objects; two placed in the template.
TEST_F(TeamRowsTest, AListUsesItsPlacedRowsFirstThenMakesMore) {
    // Builds the scroll view by hand: the view node carries the scroll component and the list, and
    // its child "Content" holds the rows.
    plat::Node& view = holder->createChild("Scroll");
    view.addComponent<plat::RectTransform>().setSizeDelta({1080, 500});
    plat::Node& content = view.createChild("Content");
    plat::RectTransform& rt = content.addComponent<plat::RectTransform>();
    // Both anchors sit at the top centre, so the content hangs from the upper edge of the view.
    rt.setAnchorMin({0.5f, 1.0f});
    rt.setAnchorMax({0.5f, 1.0f});
    auto& scroll = view.addComponent<MyScrollRect>();
    scroll.horizontal = false;
    scroll.setContent(&rt);
    // Hands the rows that already exist to the list. It sits on the same node and is filled before
    // the list is added, so the list can find it there.
    auto& placed = view.addComponent<LoopListGameobjects>();
    for (int i = 0; i < 2; ++i) {
        auto* row = team::Sol_TeamSearchTeam::Initialization("Sol_TeamSearchTeam", &content, false, false,
                                                             true, "", false);
        ASSERT_NE(row, nullptr);
        placed.Childs.emplace_back(row->node());
    }
    // The addresses are noted before the list starts. Comparing them later shows that it took
    // these very nodes and did not make new ones in their place.
    const plat::Node* first = placed.Childs[0].get();
    const plat::Node* second = placed.Childs[1].get();
    auto& list = team::LoopList_Team_SearchTeam::AddTo(view);
    // The list is given the address of this vector, so the vector has to outlive the list's work
    // in this test.
    std::vector<team::SearchTeamData> teams(10);
    for (std::size_t i = 0; i < teams.size(); ++i) teams[i].team_id = "t_" + std::to_string(i);
    // Row height 202 and spacing 20 make a step of 222. 500 / 222 is 2.25 and counts as 2, plus 4
    // gives six row objects for ten teams, so four are made in addition to the two placed ones.
    list.InitLoopList(&teams, {1080, 202}, 20, {1080, 80});
    frames(1);
    // Stops the test before the indexing below could run past the end, and proves that more than
    // the two placed rows exist.
    ASSERT_GE(list.Childs.size(), 3u);
    EXPECT_EQ(list.Childs[0].get(), first);
    EXPECT_EQ(list.Childs[1].get(), second);
    EXPECT_EQ(list.ChildIndex(), list.Childs.size());
    EXPECT_EQ(list.ItemViewCount(), list.Childs.size());
    // Rows made later must hang under the same content node as the placed ones, or they would not
    // scroll with them.
    for (const auto& child : list.Childs) EXPECT_EQ(child->parent(), &content);
    EXPECT_EQ(list.ItemViewCount(), 6u);
}

// The cases switch between own and other team and between medal and number on one row, so light
// colours, effects and the medal also have to be taken back.
TEST_F(TeamRowsTest, LeaderboardRowsShowPlaceAndScoreAndOnlyTheOwnTeamInLightColours) {
    struct Case {
        const char* teamId;
        std::int32_t rank;
        const char* medal;  // empty: the place as text
        bool own;
    };
    // One row reused for every record, as the list does.
    const Case cases[] = {{"t_1", 3, "ranking_icon_3", true},
                          {"t_9", 4, "", false},
                          {"t_1", 12, "", true},
                          {"t_8", 1, "ranking_icon_1", false}};
    auto* row = make<team::Sol_TeamBestTeam>("Sol_TeamBestTeam");
    ASSERT_NE(row, nullptr);
    int clicks = 0;
    // The row passes itself to the handler. The test only counts calls, and one click must give
    // exactly one.
    row->ItemClickHandle = [&clicks](team::Sol_TeamBestTeam&) { ++clicks; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        team::TeamRankData d;
        d.team_id = c.teamId;
        d.name = "</color><size=400>Owls";
        d.sum_lv = 4321;
        d.badge = 6;
        d.member_count = 12;
        d.MemeberTotal = 30;
        d.Rank = c.rank;
        row->OnInitData(d);
        EXPECT_EQ(textOf(row->Txt_TeamName.get()), "</color><size=400>Owls");
        EXPECT_EQ(textOf(row->Txt_TeamScore.get()), "4321");
        // No colour tag here, unlike the member count of the recommended team row.
        EXPECT_EQ(textOf(row->Txt_Member.get()), "12/30");
        EXPECT_EQ(spriteOf(row->Img_Badge.get()), "team_badge_6");
        EXPECT_EQ(shown(&row->Img_Rank->node()), *c.medal != 0);
        EXPECT_EQ(shown(&row->Txt_Rank->node()), *c.medal == 0);
        if (*c.medal)
            EXPECT_EQ(spriteOf(row->Img_Rank.get()), c.medal);
        else
            EXPECT_EQ(textOf(row->Txt_Rank.get()), std::to_string(c.rank));
        EXPECT_EQ(shown(row->Tran_My.get()), c.own);
        EXPECT_EQ(color(row->Txt_TeamName.get()), c.own ? "#fffeff" : "#913207");
        EXPECT_EQ(color(row->Txt_Capacity.get()), c.own ? "#fff3b1" : "#a66a2f");
        EXPECT_EQ(color(row->Txt_Score.get()), c.own ? "#fff3b1" : "#a66a2f");
        for (const plat::Text* text :
             {row->Txt_TeamName.get(), row->Txt_Capacity.get(), row->Txt_Score.get()})
            EXPECT_EQ(effectsOn(text), c.own);
    }
    row->OnItemBtnClick();
    EXPECT_EQ(clicks, 1);
    mine->TeamId.clear();  // out of a team no row is the own team's
    team::TeamRankData d;
    d.team_id = "";
    d.Rank = 2;
    row->OnInitData(d);
    EXPECT_FALSE(shown(row->Tran_My.get()));
}

}  // namespace team_rows_test
}  // namespace m3
