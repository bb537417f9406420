/*
 * Checks a single row of the medal ranking without any page or list around it. The fixture stores
 * an award table for places 1 to 4 and creates one row, and the tests feed it entries through
 * OnInitData() and read back texts, colours, sprites and visibility. The same row takes many
 * entries in turn, as it would in a list that reuses its rows, so each fill must also undo what
 * the previous entry left behind.
 */
#include "pages/events/LoopList_MedalRank.h"
#include "pages/events/Sol_MedalActivityRank.h"
#include "pages/events/tests/EventPagesFixture.h"

#include "ui/framework/MyScrollRect.h"

#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace medal_rank_row_test {

using events::MedalEntry;
using events::Sol_MedalActivityRank;

// The four awards share one kind, commonGifttype1_03, on purpose useful to the gift test: the
// differing gift sprites there can then come from the place and not from the award's kind.
class MedalRankRowTest : public testkit::EventPagesFixture {
protected:
    MedalRankRowTest() : EventPagesFixture({"Sol_MedalActivityRank"}) {
        auto record = std::make_shared<Activity_Medal>();
        record->cycling = 3;
        auto award = [](std::int32_t rank, const char* what) {
            ActivityNewMedalAwardConfigItem item;
            item.rank = rank;
            item.award = what;
            item.award_type = "commonGifttype1_03";
            return item;
        };
        record->new_medal_award_config.final_awards["default"] = {award(1, "gold:500"), award(2, "gold:300"),
                                                                  award(3, "gold:200"), award(4, "gold:100")};
        http->MedalActivityInfo = record;
        row = Sol_MedalActivityRank::Initialization("Sol_MedalActivityRank", holder, true, true, true, "",
                                                    false);
    }
    // Index is the place minus one, and the score is 40 minus the place, so place 5 shows 35.
    // Place 0 gives index -1, which the row has to accept as well.
    static MedalEntry entry(std::int32_t rank, bool own = false) {
        MedalEntry e;
        e.Index = rank - 1;
        e.Own = own;
        e.Data.rank = rank;
        e.Data.name = "Ann";
        e.Data.score = 40 - rank;
        e.Data.avatar = "h_7";
        return e;
    }
    Sol_MedalActivityRank* row = nullptr;
};

TEST_F(MedalRankRowTest, TheRowTemplateHoldsEveryPartTheRowBinds) {
    ASSERT_NE(row, nullptr);
    // A part that fails to bind would leave a "view " line in the log, so an empty count means the
    // template and the row agree.
    EXPECT_EQ(countLogged("view "), 0u) << logText();
    EXPECT_NE(row->Img_BgLight.get(), nullptr);  // the part's name ends in a blank
}

TEST_F(MedalRankRowTest, OwnAndOtherRowsTakeTheirNameAndTeamStyles) {
    ASSERT_NE(row, nullptr);
    // Differs from the avatar h_7 in the entry, which shows that the own row takes its head from
    // the user's current data and not from the room.
    user->GetUserData().Head.CurrentHead = "h_mine";
    struct Case {
        const char* what;
        bool own;
        std::int32_t tag;
        const char* nameColor;
        bool nameEffects;
        const char* teamColor;
        bool teamEffects;
        const char* head;
    };
    // Being the own row outranks the tag: with tag 2 it keeps #fffeff, while another player with
    // tag 2 gets #ffea00. Tag 2 changes the name alone, so the team name keeps the plain style,
    // and tag 1 looks the same as no tag.
    const Case cases[] = {
        {"own row", true, 2, "#fffeff", true, "#fff3b1", true, "h_mine"},
        {"another player", false, 0, "#913207", false, "#a66a2f", false, "h_7"},
        {"a VIP", false, 1, "#913207", false, "#a66a2f", false, "h_7"},
        {"a pass holder", false, 2, "#ffea00", true, "#a66a2f", false, "h_7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MedalEntry e = entry(5, c.own);
        e.Data.user_tag = c.tag;
        e.Data.team_id = "t_1";
        e.Data.team = "Foxes";
        row->OnInitData(e);
        EXPECT_EQ(color(row->Txt_PlayerName.get()), c.nameColor);
        // effectsOn and effectsOff are separate checks, and the one that fits the case has to
        // hold. Testing for "not on" would be a weaker claim than testing for off.
        EXPECT_EQ(
            c.nameEffects ? effectsOn(row->Txt_PlayerName.get()) : effectsOff(row->Txt_PlayerName.get()),
            true);
        EXPECT_EQ(color(row->Txt_TeamName.get()), c.teamColor);
        EXPECT_EQ(c.teamEffects ? effectsOn(row->Txt_TeamName.get()) : effectsOff(row->Txt_TeamName.get()),
                  true);
        EXPECT_EQ(shown(row->Tran_My), c.own);
        EXPECT_EQ(shown(row->Img_BgLight), !c.own);
        EXPECT_EQ(row->Head, (events::RankingHead{c.head, "", 1.0f}));  // the widget's default frame
        EXPECT_EQ(textOf(row->Txt_Score.get()), "35");
    }
}

TEST_F(MedalRankRowTest, PlacesGiftsAndTeamsFollowThePlaceAndTheRecord) {
    ASSERT_NE(row, nullptr);
    struct Case {
        std::int32_t rank;
        const char* gift;  // "" when hidden
        float scale;
        float numberScale;
    };
    // Gift numbers run against the places: place 1 has common_gift4 and place 4 has common_gift1,
    // with the scale falling by 0.04 per place. Numbers shrink with their digits, to 0.85 at 10
    // and 0.7 at 100. The gift scale is compared where a gift shows, and the number scale from
    // place 4 on.
    const Case cases[] = {{1, "common_gift4", 0.62f, 1.0f},
                          {2, "common_gift3", 0.58f, 1.0f},
                          {3, "common_gift2", 0.54f, 1.0f},
                          {4, "common_gift1", 0.5f, 1.0f},
                          {5, "", 1.0f, 1.0f},
                          {10, "", 1.0f, 0.85f},
                          {100, "", 1.0f, 0.7f},
                          {0, "", 1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        row->OnInitData(entry(c.rank));
        EXPECT_EQ(shown(row->Img_Gift), *c.gift != 0);
        if (*c.gift) {
            EXPECT_EQ(spriteOf(row->Img_Gift.get()), c.gift);
            EXPECT_FLOAT_EQ(row->Img_Gift->node().transform().localScale().x, c.scale);
        }
        // Places 1 to 3 have a picture and later ones a number. Place 0 meets neither condition
        // and must show neither.
        EXPECT_EQ(shown(row->Img_Rank), c.rank >= 1 && c.rank <= 3);
        EXPECT_EQ(shown(row->Txt_Rank), c.rank >= 4);
        if (c.rank >= 4) {
            EXPECT_FLOAT_EQ(row->Txt_Rank->node().transform().localScale().x, c.numberScale);
        }
    }
    // The team shows with both its id and its name only.
    struct Team {
        const char* id;
        const char* name;
        bool shown;
        const char* badge;
    };
    // The complete team comes first, so the two incomplete ones also prove that the old name and
    // badge are cleared from the reused row. Badge 3 is set in all three, yet without both id and
    // name the row falls back to team_badge_no.
    for (const Team& t : {Team{"t_1", "Foxes", true, "team_badge_3"}, Team{"t_1", "", false, "team_badge_no"},
                          Team{"", "Foxes", false, "team_badge_no"}}) {
        SCOPED_TRACE(std::string(t.id) + "/" + t.name);
        MedalEntry e = entry(6);
        e.Data.team_id = t.id;
        e.Data.team = t.name;
        e.Data.badge = 3;
        row->OnInitData(e);
        EXPECT_EQ(shown(row->Tran_Team), t.shown);
        EXPECT_EQ(spriteOf(row->Img_Badge.get()), t.badge);
        EXPECT_EQ(textOf(row->Txt_TeamName.get()), t.shown ? "Foxes" : "");
    }
}

TEST_F(MedalRankRowTest, MarkupInNamesAndTeamNamesShowsAsTyped) {
    ASSERT_NE(row, nullptr);
    MedalEntry e = entry(7);
    e.Data.name = "<b>x</b>";
    e.Data.team_id = "t";
    // Starts with a closing tag, which would end a colour wrapped around the name if the text were
    // read as markup.
    e.Data.team = "</color><size=400>";
    row->OnInitData(e);
    EXPECT_FALSE(row->Txt_PlayerName->richText());
    EXPECT_EQ(textOf(row->Txt_PlayerName.get()), "<b>x</b>");
    EXPECT_FALSE(row->Txt_TeamName->richText());
    EXPECT_EQ(textOf(row->Txt_TeamName.get()), "</color><size=400>");
}

TEST_F(MedalRankRowTest, ARowClickReachesTheListsHandlerWithThatRow) {
    ASSERT_NE(row, nullptr);
    Sol_MedalActivityRank* clicked = nullptr;
    // Stores the address of the row passed in, so the comparison below proves that the handler
    // gets this very row and not a copy.
    row->ItemClickHandle = [&](Sol_MedalActivityRank& r) { clicked = &r; };
    row->Btn_Item->onClick().run();
    EXPECT_EQ(clicked, row);
}

}  // namespace medal_rank_row_test
}  // namespace m3
