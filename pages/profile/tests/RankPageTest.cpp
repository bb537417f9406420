#include "pages/profile/Page_Rank.h"
#include "pages/profile/RankRows.h"
#include "pages/profile/RankRules.h"
#include "pages/profile/RankSources.h"
#include "pages/profile/SettingsEnvironment.h"
#include "pages/profile/tests/ProfileFixture.h"
#include "pages/rewards/TeamWidgets.h"

#include "data/UserDataManager.h"

#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"

#include "platform/res/Asset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace rank_page_test {

// Derives the team name from the id: "t1" gives "Team t1", and an empty id gives an empty name.
// The row test relies on that empty name to tell which rows hide their team part.
team::UserRankData player(int rank, std::string name, int lv, std::string teamId = "", bool self = false) {
    team::UserRankData d;
    d.Rank = rank;
    d.name = std::move(name);
    d.lv = lv;
    d.team_id = teamId;
    d.team_name = teamId.empty() ? "" : "Team " + teamId;
    d.is_self = self;
    d.avatar = "h_2";
    return d;
}

// Places count from 1 and the level falls as the place grows, so place 1 has level 499. Odd places
// get a team and even ones none. A self of 0 matches no place and gives a list without an own row;
// levelList(5, 4) marks place 4, which has level 496 and no team.
std::vector<team::UserRankData> levelList(int n, int self) {
    std::vector<team::UserRankData> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(
            player(i, "P" + std::to_string(i), 500 - i, i % 2 ? "t" + std::to_string(i) : "", i == self));
    return out;
}

RankData friendEntry(int rank, std::string name, int level, bool self = false) {
    RankData d;
    d.rank = rank;
    d.name = std::move(name);
    d.level = level;
    d.self = self;
    return d;
}

class RankPageTest : public testkit::ProfileFixture {
protected:
    RankPageTest() {
        SettingsEnvironment::Set(&env);
        RankSources::Set(&sources);
        user->GetUserData().UserName = "Bramble";
    }
    // The body of a derived destructor runs before its members are destroyed, so both global
    // pointers are cleared while the fakes still exist. The base fixture is then torn down with
    // neither pointer left dangling.
    ~RankPageTest() override {
        RankSources::Set(nullptr);
        SettingsEnvironment::Set(nullptr);
    }
    Page_Rank* rank() { return open<Page_Rank>("Page_Rank"); }
    // Waits until the window is really gone, because some tests open the page again straight
    // afterwards. A failed ASSERT here returns from this helper only, and the calling test goes
    // on.
    void close(Page_Rank* page) {
        page->OnCloseBtnClick();
        ASSERT_TRUE(waitClosed("Page_Rank"));
    }
    // Reads the node's own flag and not its parents', so a widget inside a hidden parent can still
    // count as shown. A reference that is no longer alive counts as hidden.
    static bool shown(const plat::Ref<plat::Node>& n) { return n.alive() && n->activeSelf(); }
    static bool shown(const plat::Ref<plat::Button>& b) { return b.alive() && b->node().activeSelf(); }
    static plat::RectTransform& rectOf(plat::Node& n) { return *n.getComponent<plat::RectTransform>(); }
    static float tipHeight(Page_Rank* page) { return rectOf(page->Img_RankTip->node()).sizeDelta().y; }
    // Returns the active row items in order, not the entries behind them. In a long list the front
    // is therefore the topmost row in use, which is place 1 only while the list stands at the top.
    template <class List>
    static auto rows(List* list) {
        return list->GetSortedActiveItemList();
    }
    testkit::FakeSettingsEnvironment env;
    testkit::FakeRankSources sources;
};

TEST_F(RankPageTest, TheChannelChoosesTheTabsAndEachSpansItsShareOfTheCanvasPlusFive) {
    struct Case {
        EChannelType channel;
        bool friends;
    };
    const Case cases[] = {
        {EChannelType::AllSDK, true}, {EChannelType::China, false}, {EChannelType::WeChatMiniGame, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        env.channel = c.channel;
        Page_Rank* page = rank();
        ASSERT_NE(page, nullptr);
        const float w = GameManager::instance()->GetRootCanvasWidth();
        ASSERT_GT(w, 0.0f);
        // The same number serves as the expected tab count and as the divisor of the canvas width.
        // With a width of 1080 and three tabs, a share is 360, each part is 365 wide and the
        // centres lie at -360, 0 and 360. With two tabs the parts are 545 wide, centred at -270
        // and 270. The extra 5 makes neighbours overlap by 5, since their centres stay one share
        // apart.
        const float n = c.friends ? 3.0f : 2.0f;
        EXPECT_EQ(page->Tabs().size(), static_cast<std::size_t>(n));
        EXPECT_EQ(page->LabelType(), ERankType::Level);
        // The level tab is chosen: its mark stands in place of its button.
        EXPECT_FALSE(shown(page->Btn_LevelRank));
        EXPECT_TRUE(shown(page->Tran_LevelRankSelect));
        EXPECT_TRUE(shown(page->Btn_TeamRank));
        EXPECT_EQ(shown(page->Btn_FriendRank), c.friends);
        EXPECT_FALSE(shown(page->Btn_StarRank));
        EXPECT_FALSE(shown(page->Tran_StarRankSelect));
        // A button and its mark take turns in the same place, so both need the same width and
        // position, including the one hidden at the moment. The friend pair stands last so that
        // the loop up to n leaves it out on channels with two tabs.
        const plat::Node* parts[][2] = {{&page->Btn_LevelRank->node(), page->Tran_LevelRankSelect.get()},
                                        {&page->Btn_TeamRank->node(), page->Tran_TeamRankSelect.get()},
                                        {&page->Btn_FriendRank->node(), page->Tran_FriendRankSelect.get()}};
        for (int i = 0; i < static_cast<int>(n); ++i)
            for (const plat::Node* part : parts[i]) {
                const auto* r = part->getComponent<plat::RectTransform>();
                EXPECT_FLOAT_EQ(r->sizeDelta().x, w / n + 5.0f) << i;
                EXPECT_FLOAT_EQ(r->anchoredPosition().x, (w / n - w) * 0.5f + w / n * static_cast<float>(i))
                    << i;
            }
        close(page);
    }
}

TEST_F(RankPageTest, TheLevelListLoadsOnceFromWhatTheSocketStoredAndScrollsToTheOwnRow) {
    Page_Rank* page = rank();
    ASSERT_NE(page, nullptr);
    // Nothing stored yet: the indicator stays and no list shows.
    EXPECT_TRUE(shown(page->Tran_Loading));
    EXPECT_FALSE(shown(page->Scrr_Level));
    sources.levels = levelList(40, 30);
    // The page fetches the list from its source when this message arrives, so the assignment above
    // has to come first. The string must match the page's own spelling letter by letter.
    MessageDispatcher::SendMessage("RECIVEVE_RANK_GLOBAL");
    frames(10, 0.05);
    EXPECT_FALSE(shown(page->Tran_Loading));
    EXPECT_TRUE(shown(page->Scrr_Level));
    // This counts the entries behind the list. The rows read below are just the ones in use, which
    // is why finding the own row among them says something about the scroll position.
    ASSERT_EQ(page->LevelsList()->ItemDatas().size(), 40u);
    bool ownShown = false;
    for (Sol_RankLevel* row : rows(page->LevelsList()))
        if (row->Data_.is_self) ownShown = true;
    EXPECT_TRUE(ownShown);  // scrolled down to place 30
    // A newer list does not refill the one shown.
    sources.levels = levelList(5, 0);
    MessageDispatcher::SendMessage("RECIVEVE_RANK_GLOBAL");
    // Choosing the tab already shown does nothing, so the test leaves the level tab and returns.
    // That tries the second way in which a newer list could replace the 40 entries.
    page->ChangeLabelType(ERankType::Team);
    page->ChangeLabelType(ERankType::Level);
    frames(2, 0.05);
    EXPECT_EQ(page->LevelsList()->ItemDatas().size(), 40u);
    close(page);
}

TEST_F(RankPageTest, RowsShowMedalsThenNumbersAndTheOwnRowAsThePlayer) {
    // With 41 levels passed, the own row must show 42, the level being played. The entry's stored
    // level, 496 for place 4, is not used there.
    sources.maxPass = 41;
    std::vector<team::UserRankData> list = levelList(5, 4);
    list[1].name = "";             // no name: the default one
    list[2].name = "<b>Bold</b>";  // typed markup stays text
    list[4].endless_score = 12;
    // The list is in place before the page opens, so no message is needed to make the rows appear.
    sources.levels = list;
    Page_Rank* page = rank();
    ASSERT_NE(page, nullptr);
    std::vector<Sol_RankLevel*> shownRows = rows(page->LevelsList());
    ASSERT_GE(shownRows.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Sol_RankLevel& row = *shownRows[static_cast<std::size_t>(i)];
        const int place = i + 1;
        EXPECT_EQ(row.Img_Rank->node().activeSelf(), place <= 3);
        EXPECT_EQ(row.Txt_Rank->node().activeSelf(), place > 3);
        if (place <= 3) {
            // A missing sprite turns into an empty name, so the comparison fails with a readable
            // message instead of dereferencing null.
            EXPECT_EQ(row.Img_Rank->sprite() ? row.Img_Rank->sprite()->name : "",
                      "ranking_icon_" + std::to_string(place));
        } else {
            EXPECT_EQ(row.Txt_Rank->text(), std::to_string(place));
        }
        const bool own = place == 4;
        EXPECT_EQ(row.Tran_Own->activeSelf(), own);
        // The own row shows the level being played, the others their passed level.
        EXPECT_EQ(row.Txt_Score->text(), own ? "42" : std::to_string(500 - place));
        EXPECT_EQ(row.Tran_Team->activeSelf(), !list[static_cast<std::size_t>(i)].team_name.empty());
        // Place 5 is the one entry given an endless score, so the score part has to stay hidden in
        // the other four rows.
        EXPECT_EQ(row.Tran_EndlessModeScore->activeSelf(), place == 5);
    }
    // The name comes from the user data set in the fixture, not from the "P4" stored in the entry.
    EXPECT_EQ(shownRows[3]->Txt_Name->text(), "Bramble");
    EXPECT_EQ(shownRows[1]->Txt_Name->text(), UserDataManager::GetUserDefaultName());
    EXPECT_EQ(shownRows[2]->Txt_Name->text(), "<b>Bold</b>");
    // The unchanged string alone would not be enough: with rich text on, the label could still
    // hold these characters and draw them as bold type.
    EXPECT_FALSE(shownRows[2]->Txt_Name->richText());
    close(page);
}

TEST_F(RankPageTest, TheTeamTabWaitsForItsListAndScrollsOnlyWhenThePlayerHasATeam) {
    Page_Rank* page = rank();
    ASSERT_NE(page, nullptr);
    page->ChangeLabelType(ERankType::Team);
    EXPECT_TRUE(shown(page->Tran_Loading));
    EXPECT_FALSE(shown(page->Scrr_Team));
    std::vector<team::TeamRankData> teams(30);
    for (int i = 0; i < 30; ++i) {
        teams[static_cast<std::size_t>(i)].team_id = "t" + std::to_string(i);
        teams[static_cast<std::size_t>(i)].name = "Team " + std::to_string(i);
        teams[static_cast<std::size_t>(i)].Rank = i + 1;
    }
    sources.teams = teams;
    page->ChangeLabelType(ERankType::Team);  // the tab already shown: nothing
    EXPECT_FALSE(shown(page->Scrr_Team));
    // Going to another tab and back makes the page look at its source again, and this time the 30
    // teams are there.
    page->ChangeLabelType(ERankType::Level);
    page->ChangeLabelType(ERankType::Team);
    frames(10, 0.05);
    EXPECT_TRUE(shown(page->Scrr_Team));
    EXPECT_FALSE(shown(page->Scrr_Level));
    EXPECT_EQ(rows(page->TeamsList()).front()->Data.team_id, "t0");  // no team: the top
    close(page);

    // The teams are still in the fake, so the second page needs no waiting. Team t25 has rank 26,
    // too far down to be reached without scrolling.
    sources.ownTeam = "t25";
    page = rank();
    page->ChangeLabelType(ERankType::Team);
    frames(10, 0.05);
    bool ownShown = false;
    for (team::Sol_TeamBestTeam* row : rows(page->TeamsList()))
        ownShown = ownShown || row->Data.team_id == "t25";
    EXPECT_TRUE(ownShown);
    // Finding t25 would prove little if the list kept all its rows active. That t0 is no longer in
    // front shows that the list really moved.
    EXPECT_NE(rows(page->TeamsList()).front()->Data.team_id, "t0");
    close(page);
}

TEST_F(RankPageTest, TheFriendTabOffersTheConnectionThenAsksForFriendsWithTheOwnId) {
    sources.boundFB = false;
    Page_Rank* page = rank();
    ASSERT_NE(page, nullptr);
    page->ChangeLabelType(ERankType::Friend);
    EXPECT_TRUE(shown(page->Tran_Friend));
    EXPECT_FALSE(shown(page->Tran_Loading));
    EXPECT_FLOAT_EQ(tipHeight(page), Page_Rank::kTipConnectHeight);
    // Without a bound account the tab offers the connection and must not ask for friends yet.
    EXPECT_TRUE(sources.friendQueries.empty());
    page->ChangeLabelType(ERankType::Level);
    EXPECT_FLOAT_EQ(tipHeight(page), Page_Rank::kTipShortHeight);

    sources.boundFB = true;
    page->ChangeLabelType(ERankType::Friend);
    EXPECT_FALSE(shown(page->Tran_Friend));
    EXPECT_TRUE(shown(page->Tran_Loading));
    ASSERT_EQ(sources.friendQueries.size(), 1u);
    // The fake keeps the callback of the query, and calling it plays the answer. The page then has
    // to request ranks for these friends with the player's own id, me_1, added at the end, so that
    // the player appears in the list too.
    sources.friendQueries[0]({"f_1", "f_2"});
    ASSERT_EQ(sources.rankRequests.size(), 1u);
    EXPECT_EQ(sources.rankRequests[0], (std::vector<std::string>{"f_1", "f_2", "me_1"}));
    // The answer is stored and announced; an empty list keeps the indicator.
    sources.friends = std::vector<RankData>{};
    MessageDispatcher::SendMessage("RECIVEVE_RANK_FRIEND");
    EXPECT_TRUE(shown(page->Tran_Loading));
    EXPECT_FALSE(shown(page->Scrr_Friends));
    // The own entry says level 7 but its row must show 41, so the number comes from the player's
    // own progress and not from the answer. Unlike the level list, this tab does not add one for
    // the level being played.
    sources.friends = std::vector<RankData>{friendEntry(1, "Ann", 90), friendEntry(2, "Me", 7, true)};
    MessageDispatcher::SendMessage("RECIVEVE_RANK_FRIEND");
    frames(5, 0.05);
    EXPECT_TRUE(shown(page->Scrr_Friends));
    std::vector<Sol_RankFriend*> shownRows = rows(page->FriendsList());
    ASSERT_EQ(shownRows.size(), 2u);
    EXPECT_EQ(shownRows[0]->Txt_Score->text(), "90");
    EXPECT_EQ(shownRows[1]->Txt_Score->text(), "41");  // the own row: the highest passed level
    EXPECT_TRUE(shownRows[1]->Tran_Own->activeSelf());
    close(page);
}

TEST_F(RankPageTest, ARowOpensItsTeamBubbleWhichTheNextClickOrASecondTapCloses) {
    sources.levels = levelList(6, 0);  // odd places have teams
    Page_Rank* page = rank();
    ASSERT_NE(page, nullptr);
    std::vector<Sol_RankLevel*> shownRows = rows(page->LevelsList());
    ASSERT_GE(shownRows.size(), 2u);
    Sol_TeamInfoTips* tips = page->TeamInfoTips();
    ASSERT_NE(tips, nullptr);
    shownRows[1]->Btn_Item->getComponent<plat::Button>()->press();  // no team
    EXPECT_FALSE(tips->node().activeSelf());
    shownRows[0]->Btn_Item->getComponent<plat::Button>()->press();
    EXPECT_TRUE(tips->node().activeSelf());
    EXPECT_EQ(tips->TeamId(), "t1");
    // One tap reaches both the row and the page's screen handler. The page has to let the first
    // screen click after opening pass, or the bubble would vanish in the tap that opened it; the
    // next one closes it.
    page->HandleOnScreenClick();  // the click that opened it
    EXPECT_TRUE(tips->node().activeSelf());
    page->HandleOnScreenClick();
    EXPECT_FALSE(tips->node().activeSelf());
    // A second tap on the same row closes it; a drag closes it too.
    shownRows[0]->Btn_Item->getComponent<plat::Button>()->press();
    page->HandleOnScreenClick();
    // The press itself has to close the bubble here, since no screen click follows before the
    // check.
    shownRows[0]->Btn_Item->getComponent<plat::Button>()->press();
    EXPECT_FALSE(tips->node().activeSelf());
    shownRows[2]->Btn_Item->getComponent<plat::Button>()->press();
    page->HandleOnScreenClick();
    EXPECT_TRUE(tips->node().activeSelf());
    // The click that belongs to the opening tap has already been used up, so the drag alone is
    // what closes the bubble.
    page->HandleOnDrag({0, 30});
    EXPECT_FALSE(tips->node().activeSelf());
    close(page);
}

TEST_F(RankPageTest, APictureIsAskedOnlyByASafeSocialIdAndShownOnlyForItsOwnRow) {
    struct Case {
        std::string id;
        bool asked;
    };
    // The accepted ids consist of letters, digits, underscores and hyphens. The lengths 64 and 65
    // stand on either side of the limit, and the rest each bring in characters outside that set,
    // such as dots with slashes, a space, a line break or bytes beyond ASCII.
    const Case cases[] = {
        {"1002345", true},
        {"ab_C-9", true},
        {std::string(64, 'x'), true},
        {std::string(65, 'x'), false},
        {"../../etc/passwd", false},
        {"a b", false},
        {"id?x=1", false},
        {"\xe5\x90\x8d", false},
        {"a\nb", false},
    };
    std::vector<team::UserRankData> list;
    for (const Case& c : cases) {
        list.push_back(player(static_cast<int>(list.size()) + 1, "P", 10));
        list.back().social_id = c.id;
    }
    sources.levels = list;
    Page_Rank* page = rank();
    ASSERT_NE(page, nullptr);
    // Both the rule and its use are checked: IsPictureId has to give the expected answer, and the
    // recorded requests must agree with it, which fails if the page asks without consulting the
    // rule.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(rank_rules::IsPictureId(c.id), c.asked);
        const bool asked =
            std::find(sources.avatars.begin(), sources.avatars.end(), c.id) != sources.avatars.end();
        EXPECT_EQ(asked, c.asked);
    }
    std::vector<Sol_RankLevel*> shownRows = rows(page->LevelsList());
    ASSERT_GE(shownRows.size(), 2u);
    auto picture = std::make_shared<plat::TextAsset>("avatar_1002345", plat::AssetKind::Texture, "jpeg");
    // A std::any gives its value back only for the exact type it was filled with. The id is
    // therefore wrapped as std::string rather than a literal, and the picture converted to
    // AssetPtr rather than passed as a pointer to TextAsset.
    MessageDispatcher::SendMessage(nullptr, "DOWNLOAD_PIC_OVER",
                                   std::vector<std::any>{std::string("1002345"), plat::AssetPtr(picture)});
    EXPECT_TRUE(shownRows[0]->ShowsPicture());
    EXPECT_TRUE(shownRows[0]->Tran_HeadFB->activeSelf());
    EXPECT_FALSE(shownRows[0]->Tran_Head->activeSelf());
    // The message goes out to all listeners, so a row has to compare the id with its own entry;
    // the second row has another id and keeps its head.
    EXPECT_FALSE(shownRows[1]->ShowsPicture());
    // A reused row shows its new entry's head until that entry's picture comes.
    shownRows[0]->OnInitData(player(1, "Other", 3));
    EXPECT_FALSE(shownRows[0]->ShowsPicture());
    EXPECT_TRUE(shownRows[0]->Tran_Head->activeSelf());
    close(page);
}

}  // namespace rank_page_test
}  // namespace m3
