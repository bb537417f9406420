/*
 * These tests cover the page that lists lives sent by teammates: its rows, its count, claiming a
 * life, and the button that leads to the team. The fixture keeps lives, unlock level and gift list
 * in memory, and each test sets them before it opens the page. Later changes to the gift list
 * reach an open page through a dispatched message, while a claim updates page and user data within
 * the click. Page_City stays at the bottom of the window stack throughout.
 */
#include "team/pages/Page_TeamEnergy.h"
#include "team/pages/Sol_TeamEnergyItem.h"
#include "team/pages/tests/TeamPagesFixture.h"

#include "data/EnergyDataManager.h"
#include "ui/framework/WindowHandler.h"
#include "ui/framework/tests/BindingMissFailure.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace team_energy_page_test {

using team::Page_TeamEnergy;
using team::Sol_TeamEnergyItem;

// Keeps energy records in a map, so nothing outlives the test. A missing key gives nullopt, which
// differs from a stored empty string.
class MemoryRecordStore final : public EnergyRecordStore {
public:
    std::optional<std::string> Get(std::string_view key) const override {
        // The map compares std::string keys without a transparent comparator, so a string_view has
        // to be turned into a string for the lookup.
        const auto it = values.find(std::string(key));
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void Set(std::string_view key, const std::string& value) override { values[std::string(key)] = value; }
    void Delete(std::string_view key) override { values.erase(std::string(key)); }
    std::map<std::string, std::string> values;
};

class TeamEnergyPageTest : public testkit::TeamPagesFixture {
protected:
    TeamEnergyPageTest()
        : TeamPagesFixture({"Page_TeamEnergy", "Sol_TeamEnergyItem", "Page_TeamLockTIps"},
                           {cityStandInTemplate()}) {
        windows = ui::WindowHandler::Current();
        // The 5 is the number of lives at which a claim is refused as full. The fixture starts
        // with 3, which leaves room for two claims.
        user->InstallEnergy(energy, UserDataManager::EnergyParameters{5, 1800});
        unlockAt(15);
        setLives(3);
    }
    // The city lies beneath: the last window never closes.
    void SetUp() override {
        windows->ShowWindow("Page_City");
        settle();
        // ASSERT macros need a function that returns void, so this check cannot sit in the
        // constructor.
        ASSERT_TRUE(windows->ExistWindow("Page_City"));
    }
    // Sets the level that opens Page_Team. The fixture's player has passed level 60, so 15 leaves
    // teams unlocked and 90 leaves them locked.
    void unlockAt(std::int32_t level) {
        openTables();  // the tables are read anew
        putTable(
            "ConfigSystemUnlock_TableData",
            R"j({"TableName":"ConfigSystemUnlock_TableData","Datas":[{"Id":"Page_Team","UnlockLevelId":)j" +
                std::to_string(level) + "}]}");
    }
    void setLives(std::int32_t lives) {
        // Works on a copy of the current record, so fields other than these two keep their values
        // when it is loaded back.
        UserData record = user->GetUserData();
        record.Energy = lives;
        record.MaxPassLevelId = 60;
        user->LoadUserData(record, false);
    }
    // Replaces the whole list: gifts(2) leaves g0 from "Mate 0" and g1 from "Mate 1". An open page
    // is not told, so a test must send a message afterwards.
    void gifts(int count) {
        pages.lives.clear();
        for (int i = 0; i < count; ++i)
            pages.lives.push_back(
                EnergyData{"g" + std::to_string(i), 100 + i, "Mate " + std::to_string(i), 0});
    }
    Page_TeamEnergy* openPage() { return open<Page_TeamEnergy>(Page_TeamEnergy::kPageName); }
    void settle() {
        for (int i = 0; i < 10; ++i) frames(1, 0.05);
    }
    // The senders of the shown rows, in order.
    static std::vector<std::string> shownRows(const Page_TeamEnergy& page) {
        std::vector<std::string> from;
        const plat::Node* parent = page.Tran_Energys.get();
        for (std::size_t i = 0; parent && i < parent->childCount(); ++i) {
            const plat::Node& row = parent->child(i);
            const auto* item = row.getComponent<Sol_TeamEnergyItem>();
            // Rows that are no longer needed remain as inactive children, so they have to be
            // skipped here.
            if (row.activeSelf() && item) from.push_back(textOf(item->Txt_From.get()));
        }
        return from;
    }
    // The index counts child nodes, hidden ones included, and must be below the child count. It
    // matches the place in shownRows() as long as hidden rows come last.
    static Sol_TeamEnergyItem* row(const Page_TeamEnergy& page, std::size_t index) {
        return page.Tran_Energys->child(index).getComponent<Sol_TeamEnergyItem>();
    }

    ui::WindowHandler* windows = nullptr;
    // Must stay declared before energy, whose initializer reads it; members are initialized in the
    // order of declaration.
    std::shared_ptr<MemoryRecordStore> store = std::make_shared<MemoryRecordStore>();
    // The clock always returns the same instant, so no time passes for the energy manager and
    // lives change just through what a test does.
    EnergyDataManager energy{[] { return std::int64_t{1'700'000'000}; }, store};
    test::FailOnBindingMiss failOnMiss_;
};

TEST_F(TeamEnergyPageTest, WithoutGiftsTheEmptyPanelAndACountOfZeroShow) {
    auto* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page->Txt_EnergysCount.get()), "0");
    EXPECT_TRUE(shown(page->Tran_NoEnergy.get()));
    EXPECT_TRUE(shown(page->Btn_AskLive.get()));
    EXPECT_FALSE(shown(page->Tran_HaveEnergy.get()));
    EXPECT_EQ(page->RowCount(), 0U);
}

// A sender can type markup into a name. The label has rich text off, so the tags appear as plain
// characters and cannot restyle the row.
TEST_F(TeamEnergyPageTest, EachGiftIsARowNamingItsSenderAsTyped) {
    gifts(2);
    pages.lives[1].helper_name = "</color><size=400>Bo";
    auto* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page->Txt_EnergysCount.get()), "2");
    EXPECT_TRUE(shown(page->Tran_HaveEnergy.get()));
    EXPECT_FALSE(shown(page->Tran_NoEnergy.get()));
    EXPECT_EQ(shownRows(*page), (std::vector<std::string>{"Mate 0", "</color><size=400>Bo"}));
    EXPECT_FALSE(row(*page, 1)->Txt_From->richText());
}

TEST_F(TeamEnergyPageTest, AClaimWithFullLivesOnlySaysSo) {
    setLives(5);
    gifts(2);
    auto* page = openPage();
    ASSERT_NE(page, nullptr);
    row(*page, 0)->OnClaimBtnClick();
    EXPECT_EQ(countLogged("Sol_TeamEnergyItem tip: Your lives are full"), 1U);
    EXPECT_EQ(user->GetEnergyCount(), 5);
    // The gift is not used up by the refused claim, so both rows remain for later.
    EXPECT_TRUE(pages.used.empty());
    EXPECT_EQ(shownRows(*page), (std::vector<std::string>{"Mate 0", "Mate 1"}));
}

TEST_F(TeamEnergyPageTest, AClaimAddsOneLifeAndTheLastOneLeavesTheEmptyPanel) {
    gifts(2);
    auto* page = openPage();
    ASSERT_NE(page, nullptr);
    // The second row is claimed first, which shows that a row uses its own gift g1 and not simply
    // the head of the list.
    row(*page, 1)->OnClaimBtnClick();
    EXPECT_EQ(user->GetEnergyCount(), 4);
    EXPECT_EQ(pages.used, std::vector<std::string>{"g1"});
    EXPECT_EQ(textOf(page->Txt_EnergysCount.get()), "1");
    EXPECT_EQ(shownRows(*page), std::vector<std::string>{"Mate 0"});

    // The row is fetched again after the list changed. This claim starts from 4 lives, so it is
    // still allowed and fills them to 5.
    row(*page, 0)->OnClaimBtnClick();
    EXPECT_EQ(user->GetEnergyCount(), 5);
    EXPECT_EQ(pages.used, (std::vector<std::string>{"g1", "g0"}));
    EXPECT_EQ(textOf(page->Txt_EnergysCount.get()), "0");
    EXPECT_TRUE(shown(page->Tran_NoEnergy.get()));
    EXPECT_FALSE(shown(page->Tran_HaveEnergy.get()));
}

TEST_F(TeamEnergyPageTest, RowsAreReusedByIndexAsTheListShrinksAndGrows) {
    gifts(5);
    auto* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->RowCount(), 5U);
    // The address is kept to prove later that the same node is shown again, which a count of rows
    // alone could not tell.
    const plat::Node* third = &page->Tran_Energys->child(2);
    gifts(2);
    MessageDispatcher::SendMessage(DispatcherName::TEAM_ENERGY_LIST_UPDATE);
    EXPECT_EQ(shownRows(*page), (std::vector<std::string>{"Mate 0", "Mate 1"}));
    EXPECT_EQ(page->RowCount(), 5U) << "rows three to five wait, hidden";
    gifts(5);
    // A different message from the one above, since a successful login must refresh the list too.
    MessageDispatcher::SendMessage(DispatcherName::SOCKET_LOGIN_SUCCESS);
    EXPECT_EQ(shownRows(*page), (std::vector<std::string>{"Mate 0", "Mate 1", "Mate 2", "Mate 3", "Mate 4"}));
    EXPECT_EQ(page->RowCount(), 5U) << "no new rows";
    EXPECT_EQ(&page->Tran_Energys->child(2), third);
}

TEST_F(TeamEnergyPageTest, TheAskButtonsLabelIsChosenOnceWhenThePageOpens) {
    struct Case {
        const char* name;
        std::int32_t unlockLevel;
        bool inTeam;
        bool toTeam;
    };
    // The third case is in a team and still gets the join label, so the lock outweighs membership.
    const Case cases[] = {
        {"in a team", 15, true, true},
        {"without a team", 15, false, false},
        {"teams locked", 90, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlockAt(c.unlockLevel);
        mine->TeamId = c.inTeam ? "t_1" : "";
        auto* page = openPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(shown(page->Tran_ToTeam.get()), c.toTeam);
        EXPECT_EQ(shown(page->Tran_Join.get()), !c.toTeam);
        // Membership is turned round while the page is open. In the first case a label worked out
        // again would switch from team to join, so an unchanged one shows that the choice was made
        // at opening.
        mine->TeamId = c.inTeam ? "" : "t_1";
        MessageDispatcher::SendMessage(DispatcherName::TEAM_PAGETEAM_REFERSH);
        EXPECT_EQ(shown(page->Tran_ToTeam.get()), c.toTeam) << "unchanged while open";
        page->OnCloseBtnClick();
        settle();
        // The label is chosen at opening, so each case needs a new page and the old one must
        // really be gone.
        ASSERT_FALSE(windows->ExistWindow(Page_TeamEnergy::kPageName));
    }
    // Once the last page has closed, no listener may remain for these messages; one left behind
    // would be called for a page that is no longer open.
    for (const std::string_view message :
         {DispatcherName::TEAM_PAGETEAM_REFERSH, DispatcherName::SOCKET_LOGIN_SUCCESS,
          DispatcherName::SOCKET_DISCONNECT, DispatcherName::TEAM_ENERGY_LIST_UPDATE})
        EXPECT_EQ(MessageDispatcher::ListenerCount(message), 0U) << message;
}

TEST_F(TeamEnergyPageTest, AskingForLivesWhileTeamsAreLockedGoesToTheCityAndTheLockTips) {
    unlockAt(90);
    auto* page = openPage();
    ASSERT_NE(page, nullptr);
    // The locked path closes this page and puts the lock tips above the city, which itself must
    // stay open.
    page->OpenTeam();
    settle();
    EXPECT_FALSE(windows->ExistWindow(Page_TeamEnergy::kPageName));
    EXPECT_TRUE(windows->ExistWindow("Page_City"));
    EXPECT_TRUE(windows->ExistWindow("Page_TeamLockTIps"));
}

}  // namespace team_energy_page_test
}  // namespace m3
