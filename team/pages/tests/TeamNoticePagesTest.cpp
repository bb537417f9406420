/*
 * Checks that the lock tips take their level from the unlock table and that the leave page acts
 * only on the server's answer. The tests open the team window first and play the answer through
 * the kept quitDone callback. No city template is loaded here, so a return to the city is read
 * from the window handler's log line.
 */
#include "team/pages/Page_Team.h"
#include "team/pages/Page_TeamLeave.h"
#include "team/pages/Page_TeamLockTIps.h"
#include "team/pages/tests/TeamPagesFixture.h"

#include "ui/framework/WindowHandler.h"
#include "ui/framework/tests/BindingMissFailure.h"

#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace team_notice_pages_test {

using team::Page_TeamLeave;
using team::Page_TeamLockTIps;

// Unlike the member page tests, this opens nothing in advance; each test opens the team window
// itself.
class TeamNoticePagesTest : public testkit::TeamPagesFixture {
protected:
    TeamNoticePagesTest()
        : TeamPagesFixture({"Page_Team", "Page_TeamLeave", "Page_TeamLockTIps", "Sol_TeamRecommendTeam",
                            "Sol_TeamSearchTeam", "Sol_Loading"}) {
        windows = ui::WindowHandler::Current();
    }
    // Ten frames of 0.05 each let a closing window go away.
    void settle() {
        for (int i = 0; i < 10; ++i) frames(1, 0.05);
    }

    ui::WindowHandler* windows = nullptr;
    test::FailOnBindingMiss failOnMiss_;
};

// The second table puts Page_Pet with level 2 before Page_Team with 40. Expecting 40 proves that
// the row is found by its Id and not by its place.
TEST_F(TeamNoticePagesTest, TheLockTipsNameTheConfiguredUnlockLevel) {
    struct Case {
        const char* table;
        const char* text;
    };
    const Case cases[] = {
        {R"j({"Id":"Page_Team","UnlockLevelId":15})j", "Teams open once you pass level 15"},
        {R"j({"Id":"Page_Pet","UnlockLevelId":2},{"Id":"Page_Team","UnlockLevelId":40})j",
         "Teams open once you pass level 40"},
    };
    ASSERT_NE(open<team::Page_Team>(team::Page_Team::kPageName), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        openTables();
        // The case holds only the rows; head and tail are added here to make a whole table. It is
        // in place before the tips page opens, since the text is checked right after.
        putTable("ConfigSystemUnlock_TableData",
                 std::string(R"j({"TableName":"ConfigSystemUnlock_TableData","Datas":[)j") + c.table + "]}");
        auto* tips = open<Page_TeamLockTIps>(Page_TeamLockTIps::kPageName);
        ASSERT_NE(tips, nullptr);
        EXPECT_EQ(textOf(tips->Txt_Tips.get()), c.text);
        tips->OnCloseBtnClick();
        settle();
        EXPECT_FALSE(windows->ExistWindow(Page_TeamLockTIps::kPageName));
    }
}

// The record is written on the press and not on the grant, so it is there while the request still
// waits, and the second press adds none. It has no label, so it is the bare number.
TEST_F(TeamNoticePagesTest, LeavingWaitsForTheServerAndARefusalKeepsTheTeamWindow) {
    ASSERT_NE(open<team::Page_Team>(team::Page_Team::kPageName), nullptr);
    auto* leave = open<Page_TeamLeave>(Page_TeamLeave::kPageName);
    ASSERT_NE(leave, nullptr);
    // The log is never cleared, so returns are counted against this starting value.
    const std::size_t cityReturns = countLogged("ReturnBack,targetWindow = Page_City");
    leave->OnOkBtnClick();
    leave->OnOkBtnClick();
    EXPECT_EQ(pages.quits, 1) << "one request while one waits";
    EXPECT_EQ(pages.records, std::vector<std::string>{"117"}) << "the leave button's record, once";
    settle();
    EXPECT_TRUE(windows->ExistWindow(Page_TeamLeave::kPageName)) << "nothing happens before the answer";
    EXPECT_EQ(countLogged("ReturnBack,targetWindow = Page_City"), cityReturns);

    pages.quitDone(false);
    settle();
    EXPECT_FALSE(windows->ExistWindow(Page_TeamLeave::kPageName));
    EXPECT_TRUE(windows->ExistWindow(team::Page_Team::kPageName));
    EXPECT_EQ(countLogged("ReturnBack,targetWindow = Page_City"), cityReturns)
        << "a refusal stays in the team";

    // A refusal does not block another try: a newly opened page sends a new request, which
    // replaces the kept callback.
    leave = open<Page_TeamLeave>(Page_TeamLeave::kPageName);
    ASSERT_NE(leave, nullptr);
    leave->OnOkBtnClick();
    pages.quitDone(true);
    EXPECT_EQ(countLogged("ReturnBack,targetWindow = Page_City"), cityReturns + 1)
        << "a granted quit goes to the city";
}

// The quit is granted after the page was cancelled, and still nothing goes back to the city.
TEST_F(TeamNoticePagesTest, ALeavePageClosedBeforeTheAnswerIgnoresIt) {
    ASSERT_NE(open<team::Page_Team>(team::Page_Team::kPageName), nullptr);
    auto* leave = open<Page_TeamLeave>(Page_TeamLeave::kPageName);
    ASSERT_NE(leave, nullptr);
    leave->OnOkBtnClick();
    leave->OnCancelBtnClick();
    settle();
    ASSERT_FALSE(windows->ExistWindow(Page_TeamLeave::kPageName));
    const std::size_t cityReturns = countLogged("ReturnBack,targetWindow = Page_City");
    pages.quitDone(true);
    settle();
    EXPECT_EQ(countLogged("ReturnBack,targetWindow = Page_City"), cityReturns);
    EXPECT_TRUE(windows->ExistWindow(team::Page_Team::kPageName));
}

}  // namespace team_notice_pages_test
}  // namespace m3
