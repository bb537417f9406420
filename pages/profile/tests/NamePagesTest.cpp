/*
 * Runs the rename page and the profile page against the user record and checks what they store,
 * which toast they show and whether they close. In the rename page the text passes the field's own
 * filter while it is typed and a second check on OK, which stores the name. In the profile page a
 * press on a usable head writes the current head at once, while the way the page is left decides
 * whether the head's new mark is cleared.
 */
#include "pages/profile/NameRules.h"
#include "pages/profile/Page_EditInformation.h"
#include "pages/profile/Page_EditName.h"
#include "pages/profile/Sol_Prop_Head.h"
#include "pages/profile/tests/ProfileFixture.h"
#include "team/state/DirtyWordsManager.h"

#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace name_pages_test {

class NamePagesTest : public testkit::ProfileFixture {
protected:
    // The word list is a component on a root node of the active scene; the fixture keeps only a
    // pointer to it and hands it to no page. "fool" is the one word added here.
    NamePagesTest() {
        words = &platform()
                     .scenes()
                     .activeScene()
                     .createRoot("DirtyWordsManager")
                     .addComponent<team::DirtyWordsManager>();
        words->AddWord("fool");
        user->GetUserData().UserName = "Old Name";
    }
    Page_EditName* editName() { return open<Page_EditName>("Page_EditName"); }
    // The field may hold less than the text given here, because its filter runs on the change.
    static void type(Page_EditName& page, const std::string& text) { page.Ipt_CreateName->setText(text); }
    team::DirtyWordsManager* words = nullptr;
};

TEST_F(NamePagesTest, TheNameTableStoresOnlyAGoodNameAndAnswersTheRestWithTheirToast) {
    struct Case {
        const char* name;
        std::string typed;
        std::string field;   // what the field holds after the typing
        std::string stored;  // the stored name after OK
        // Null when no toast at all may appear.
        const char* toastKey;
        bool closes;
    };
    // Length is weighed and not just counted: three Chinese characters pass where the three
    // letters of abc are too few. A ninth Chinese character is dropped without a toast. An emoji
    // is dropped with one, and the rest, abxy, is still stored. A forbidden word is found inside a
    // longer one, as in afools.
    const Case cases[] = {
        {"three CJK characters", "张小明", "张小明", "张小明", nullptr, true},
        {"too short", "abc", "abc", "Old Name", name_rules::kTooShortKey, false},
        {"a ninth CJK character", "一二三四五六七八九", "一二三四五六七八", "一二三四五六七八", nullptr,
         true},
        {"an emoji", "ab\xF0\x9F\x98\x80xy", "abxy", "abxy", name_rules::kBadWordKey, true},
        {"a forbidden word", "afools", "afools", "Old Name", name_rules::kBadWordKey, false},
        {"markup as typed", "<b>x</b>", "<b>x</b>", "<b>x</b>", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have stored a name and set the flag, so both are put back.
        user->GetUserData().UserName = "Old Name";
        user->GetUserData().IsChangedUserName = false;
        Page_EditName* page = editName();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Txt_LastUserName->text(), "Old Name");
        // Taken before the typing, because the emoji's toast can come while the field changes and
        // not on OK.
        const std::size_t before = toasts();
        // Only the nine Chinese characters, 27 bytes, come this way. Each takes three bytes, hence
        // the step of 3, and each is added to what the field holds at that moment, so the ninth
        // meets a field that is already full.
        if (c.typed.size() > 18) {  // typed one character at a time, as a keyboard does
            for (std::size_t i = 0; i < c.typed.size(); i += 3)
                type(*page, page->Ipt_CreateName->text() + c.typed.substr(i, 3));
        } else {
            type(*page, c.typed);
        }
        EXPECT_EQ(page->Ipt_CreateName->text(), c.field);
        page->Btn_Ok->press();
        EXPECT_EQ(*user->GetUserData().UserName, c.stored);
        EXPECT_EQ(user->GetUserData().IsChangedUserName, c.stored != "Old Name");
        if (c.toastKey) {
            EXPECT_GT(toasts(), before);
            // The toast for a short name has the minimum filled in; the other has no argument.
            const std::string expected = c.toastKey == std::string(name_rules::kTooShortKey)
                                             ? toast(c.toastKey, {std::to_string(name_rules::kMinUnits)})
                                             : toast(c.toastKey);
            EXPECT_GT(logged(expected), 0u) << expected;
        } else {
            EXPECT_EQ(toasts(), before);
        }
        EXPECT_EQ(waitClosed("Page_EditName"), c.closes);
        // A refused name leaves the page open, so it is closed by hand before the next case opens
        // its own.
        if (!c.closes) {
            page->OnCloseBtnClick();
            EXPECT_TRUE(waitClosed("Page_EditName"));
        }
    }
}

TEST_F(NamePagesTest, OkWithNothingTypedGoesBackUnchangedAndTheSameNameAgainIsStored) {
    Page_EditName* page = editName();
    ASSERT_NE(page, nullptr);
    page->Btn_Ok->press();
    EXPECT_TRUE(waitClosed("Page_EditName"));
    // An untouched field counts as no rename, so the mark for a changed name stays off.
    EXPECT_FALSE(user->GetUserData().IsChangedUserName);

    page = editName();
    ASSERT_NE(page, nullptr);
    // Typing the stored name again does count: nothing compares it with the old one, and the mark
    // is set although the text is the same.
    type(*page, "Old Name");
    page->Btn_Ok->press();
    EXPECT_TRUE(waitClosed("Page_EditName"));
    EXPECT_TRUE(user->GetUserData().IsChangedUserName);
    EXPECT_EQ(*user->GetUserData().UserName, "Old Name");
}

TEST_F(NamePagesTest, TheProfileListsHeadsUnlockedFirstAndPicksTheCurrentOne) {
    user->GetUserData().MaxPassLevelId = 2;
    for (const char* id : {"h_1", "h_2", "h_3", "h_4", "h_xmas"}) own(id);
    user->GetUserData().Head.CurrentHead = "h_2";
    auto* page = open<Page_EditInformation>("Page_EditInformation");
    ASSERT_NE(page, nullptr);
    std::vector<std::string> order;
    // Collected as a list, so a second selected entry would fail the comparison.
    std::vector<std::string> selected;
    for (const Sol_Prop_Head_Information* e : page->HeadList()) {
        order.push_back(e->PropId);
        if (e->Selected) selected.push_back(e->PropId);
    }
    // Unlocked (level 3 reached): h_4 (type 2), h_1, h_2; locked: h_xmas (type 2), h_3.
    EXPECT_EQ(order, (std::vector<std::string>{"h_4", "h_1", "h_2", "h_xmas", "h_3"}));
    EXPECT_EQ(selected, std::vector<std::string>{"h_2"});
    EXPECT_EQ(page->Txt_UserName->text(), "Old Name");
}

TEST_F(NamePagesTest, ALockedHeadSaysHowToUnlockItAndChangesNothing) {
    user->GetUserData().MaxPassLevelId = 2;
    for (const char* id : {"h_1", "h_3", "h_xmas"}) own(id);
    user->GetUserData().Head.CurrentHead = "h_1";
    auto* page = open<Page_EditInformation>("Page_EditInformation");
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* id;
        std::string toastText;
    };
    // The toast for h_3 names level 3, while an event head has a text without a level.
    const Case cases[] = {{"h_3", toast("setting_picture1", {3})}, {"h_xmas", toast("setting_picture2")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        for (Sol_Prop_Head_Information* e : page->HeadList())
            if (e->PropId == c.id) e->ButtonOf()->press();
        EXPECT_EQ(logged(c.toastText), 1u) << c.toastText;
        // The press reached the page, as the toast shows, yet the stored choice stays.
        EXPECT_EQ(user->GetUserData().Head.CurrentHead, "h_1");
    }
}

TEST_F(NamePagesTest, ChoosingAHeadIsAtOnceAndItsRedDotGoesForGoodOnlyByOkOrClose) {
    enum class Leave { Ok, Close, Shade };
    for (Leave leave : {Leave::Ok, Leave::Close, Leave::Shade}) {
        SCOPED_TRACE(static_cast<int>(leave));
        // The record lives on between the passes, so each one puts h_1 back as the current head
        // and makes h_2 new again.
        user->GetUserData().MaxPassLevelId = 5;
        own("h_1");
        own("h_2", true);
        user->GetUserData().Head.CurrentHead = "h_1";
        auto* page = open<Page_EditInformation>("Page_EditInformation");
        ASSERT_NE(page, nullptr);
        Sol_Prop_Head_Information* fresh = nullptr;
        for (Sol_Prop_Head_Information* e : page->HeadList())
            if (e->PropId == "h_2") fresh = e;
        ASSERT_NE(fresh, nullptr);
        EXPECT_TRUE(fresh->RedDot()->activeSelf());
        fresh->ButtonOf()->press();
        EXPECT_EQ(user->GetUserData().Head.CurrentHead, "h_2");
        // Only the display has changed so far: the stored mark is still set, as leaving by the
        // shade shows below.
        EXPECT_FALSE(fresh->RedDot()->activeSelf());
        for (const Sol_Prop_Head_Information* e : page->HeadList())
            EXPECT_EQ(e->Selected, e == fresh) << e->PropId;
        if (leave == Leave::Ok) page->Btn_OK->press();
        if (leave == Leave::Close) page->Btn_Close->press();
        if (leave == Leave::Shade) page->OnShadeClick();
        EXPECT_TRUE(waitClosed("Page_EditInformation"));
        // Leaving by the shade keeps the stored mark, while OK and the close button clear it. The
        // chosen head is kept in all three cases, as it was written on the press.
        EXPECT_EQ(user->GetUserData().PropData.Props["h_2"].IsFirstGet, leave == Leave::Shade);
    }
}

}  // namespace name_pages_test
}  // namespace m3
