/*
 * These tests open the name page over another window, type into its input field, press its buttons
 * and compare what follows: the text kept, the tips logged, the stored user name and the number of
 * callbacks run. The fixture builds the window stack and hands each opened page a callback that
 * raises a counter. Windows open and close over several frames, so a test steps frames before it
 * looks at whether the page is still there. Text, tips and stored data are read straight after the
 * call that changes them.
 */
#include "team/pages/Page_TeamCreateName.h"
#include "team/pages/Page_TeamLockTIps.h"
#include "team/pages/tests/TeamPagesFixture.h"

#include "ui/framework/WindowHandler.h"
#include "ui/framework/tests/BindingMissFailure.h"

#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>

namespace m3 {
namespace team_create_name_page_test {

using team::Page_TeamCreateName;

class TeamCreateNamePageTest : public testkit::TeamPagesFixture {
protected:
    TeamCreateNamePageTest() : TeamPagesFixture({"Page_TeamCreateName", "Page_TeamLockTIps"}) {
        windows = ui::WindowHandler::Current();
        // Starts out false so that a refused name can be seen to leave it alone and an accepted
        // one to set it.
        user->GetUserData().IsChangedUserName = false;
        putTable(
            "ConfigSystemUnlock_TableData",
            R"j({"TableName":"ConfigSystemUnlock_TableData","Datas":[{"Id":"Page_Team","UnlockLevelId":15}]})j");
        // A window below, so the name page can close.
        show(team::Page_TeamLockTIps::kPageName, {});
    }
    // Steps at most 20 frames and stops as soon as the window exists. It reports nothing on a
    // timeout; open() notices that through its null check.
    void show(const std::string& name, ui::WindowArgs args) {
        windows->ShowWindow(name, std::move(args));
        for (int i = 0; i < 20 && !windows->ExistWindow(name); ++i) frames(1, 0.05);
    }
    Page_TeamCreateName* open(bool mustCreate) {
        // The order matters: first the flag, then the callback. The lambda is wrapped in
        // std::function<void()> because std::any keeps the exact type it is given, and a bare
        // lambda could not be cast back to that function type.
        ui::WindowArgs args{std::any(mustCreate), std::any(std::function<void()>([this] { ++callBacks; }))};
        show(Page_TeamCreateName::kPageName, std::move(args));
        ui::UIWindow* w = windows->GetWindow(Page_TeamCreateName::kPageName);
        auto* p = w ? dynamic_cast<Page_TeamCreateName*>(w->TargetUIBase.get()) : nullptr;
        // EXPECT does not stop the test, so a null page is still returned and callers must assert
        // on it before use.
        EXPECT_NE(p, nullptr);
        return p;
    }
    void settle() {
        for (int i = 0; i < 10; ++i) frames(1, 0.05);
    }
    static void endEdit(plat::InputField& field) {
        field.select();
        field.endEdit();
    }
    // The log adds up over a test, so callers that expect one new tip compare with a count taken
    // beforehand.
    std::size_t tips(const std::string& text) { return countLogged("Page_TeamCreateName tip: " + text); }
    bool isOpen() const { return windows->ExistWindow(Page_TeamCreateName::kPageName); }

    static constexpr const char* kInvalid = "That text holds characters that are not allowed";
    static constexpr const char* kShort = "A name needs at least 4 letters";
    ui::WindowHandler* windows = nullptr;
    // Counts over all pages opened in one test, which is why a second page brings it to 2.
    int callBacks = 0;
    test::FailOnBindingMiss failOnMiss_;
};

TEST_F(TeamCreateNamePageTest, TypingKeepsSixteenUnitsAndClearsTheFieldOnInvalidText) {
    Page_TeamCreateName* p = open(false);
    ASSERT_NE(p, nullptr);
    plat::InputField& field = *p->Ipt_CreateName;
    EXPECT_TRUE(shown(p->Tran_OkBtnGray.get()));
    const std::string sixteen = "Abcdefghijklmnop";
    field.setText(sixteen);
    EXPECT_EQ(p->InputValue(), sixteen);
    // One unit too many does not cut the text: the field returns to the 16 units it held before.
    field.setText(sixteen + "q");
    EXPECT_EQ(p->InputValue(), sixteen);
    EXPECT_EQ(field.text(), sixteen) << "the 17th unit is undone";
    // The last character counts as two units, so the text just fits in 16. In UTF-8 it takes three
    // bytes, so a count of bytes would reach 17 and refuse it.
    field.setText("Abcdefghijklmn团");  // 14 + 2 units
    EXPECT_EQ(p->InputValue(), "Abcdefghijklmn团");
    endEdit(field);
    EXPECT_TRUE(shown(p->Tran_OkBtnGreen.get()));
    EXPECT_FALSE(shown(p->Tran_OkBtnGray.get()));
    struct Case {
        const char* what;
        const char* typed;
    };
    for (const Case& c : {Case{"the last character deleted", ""}, Case{"a pasted line break", "Ros\na"}}) {
        SCOPED_TRACE(c.what);
        // Valid text goes in first in both cases, so that the empty string is a real change of the
        // field and the clearing can be seen.
        field.setText("Rosa");
        const std::size_t before = tips(kInvalid);
        field.setText(c.typed);
        EXPECT_EQ(tips(kInvalid), before + 1);
        EXPECT_EQ(p->InputValue(), "");
        EXPECT_EQ(field.text(), "");
    }
}

TEST_F(TeamCreateNamePageTest, OkRefusesShortAndBlankNamesAndStoresAGoodOneBeforeTheCallback) {
    Page_TeamCreateName* p = open(true);
    ASSERT_NE(p, nullptr);
    plat::InputField& field = *p->Ipt_CreateName;
    struct Case {
        const char* typed;
        const char* fieldAfter;
    };
    // Three letters fall below the minimum of four and the field is emptied. Four blanks reach
    // that length, yet are refused with the same tip and stay in the field.
    for (const Case& c : {Case{"abc", ""}, Case{"    ", "    "}}) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        field.setText(c.typed);
        endEdit(field);
        const std::size_t before = tips(kShort);
        p->OnOkBtnClick();
        EXPECT_EQ(tips(kShort), before + 1);
        EXPECT_EQ(field.text(), c.fieldAfter);
        EXPECT_TRUE(isOpen());
        EXPECT_FALSE(user->GetUserData().IsChangedUserName);
    }
    field.setText("Rosa");
    endEdit(field);
    p->OnOkBtnClick();
    // Checked before any frame passes: the click itself must store the name and set the flag, not
    // the later closing of the page.
    EXPECT_EQ(user->GetUserData().UserName.value_or(""), "Rosa");
    EXPECT_TRUE(user->GetUserData().IsChangedUserName);
    settle();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(callBacks, 1) << "the join or creation goes on once the page closed";
}

TEST_F(TeamCreateNamePageTest, OnlyAPageThatNeedNotCreateCanBeDismissedAndItsCallbackStillRuns) {
    Page_TeamCreateName* must = open(true);
    ASSERT_NE(must, nullptr);
    EXPECT_FALSE(shown(must->Btn_Close.get()));
    // Three ways to dismiss the page are tried in a row, then frames pass, so a delayed close
    // would show up as well.
    must->HandleOnShadeClick();
    must->OnCloseBtnClick();
    must->OnSystemBack();
    settle();
    EXPECT_TRUE(isOpen()) << "shade, close and back are ignored";
    EXPECT_EQ(callBacks, 0);
    must->Ipt_CreateName->setText("Tomas");
    endEdit(*must->Ipt_CreateName);
    must->OnOkBtnClick();
    settle();
    // The old page must be gone before the next open(), because show() stops waiting once a window
    // of that name exists and the lookup could return the old page.
    ASSERT_FALSE(isOpen());
    EXPECT_EQ(callBacks, 1);

    Page_TeamCreateName* may = open(false);
    ASSERT_NE(may, nullptr);
    EXPECT_TRUE(shown(may->Btn_Close.get()));
    may->HandleOnShadeClick();
    settle();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(callBacks, 2) << "dismissed without a name, the callback runs";
    // Still the name given on the first page: dismissing the second one neither clears nor
    // replaces it.
    EXPECT_EQ(user->GetUserData().UserName.value_or(""), "Tomas");
}

}  // namespace team_create_name_page_test
}  // namespace m3
