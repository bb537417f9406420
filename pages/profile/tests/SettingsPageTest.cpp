/*
 * Checks the settings page and the rate prompt by pressing their buttons and comparing widgets
 * with the stored flags. A fake environment supplies the channel, the vibrator, the consent form
 * and the notification permission, and tests set these before the page opens because its layout
 * and switches are drawn from them. Later changes reach the page through a click, a resume or a
 * return from another window. Settings survive in MemoryHelper and in the user data from one case
 * to the next, so loops set what they depend on at the start of each round.
 */
#include "pages/profile/Page_EditInformation.h"
#include "pages/profile/Page_Rate.h"
#include "pages/profile/Page_Settings.h"
#include "pages/profile/PromptPages.h"
#include "pages/profile/SettingsEnvironment.h"
#include "pages/profile/Sol_Prop_Head.h"
#include "pages/profile/tests/ProfileFixture.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"
#include "core/storage/MemoryHelper.h"

#include "platform/app/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace settings_page_test {

class SettingsPageTest : public testkit::ProfileFixture {
protected:
    // Gives every test a named player with an id and one owned head. A test that needs other
    // values changes them before it opens the page.
    SettingsPageTest() {
        SettingsEnvironment::Set(&env);
        user->GetUserData().UserName = "Bramble";
        user->GetUserData().UserId = "u-12345";
        own("h_1");
    }
    ~SettingsPageTest() override { SettingsEnvironment::Set(nullptr); }
    Page_Settings* settings() { return open<Page_Settings>("Page_Settings"); }
    static plat::Vec2 size(const plat::Ref<plat::Node>& n) {
        return n->getComponent<plat::RectTransform>()->sizeDelta();
    }
    static float y(const plat::Ref<plat::Node>& n) {
        return n->getComponent<plat::RectTransform>()->anchoredPosition().y;
    }
    // All four signs have to agree, the knob's exact end position included. During a move neither
    // this nor off() needs to hold, so a false result here does not mean that the switch is off.
    static bool on(const SettingsSwitch& s) {
        return s.Txt_On->activeSelf() && !s.Txt_Off->activeSelf() && s.Img_Frame->node().activeSelf() &&
               s.KnobX() == SettingsSwitch::kKnobX;
    }
    static bool off(const SettingsSwitch& s) {
        return !s.Txt_On->activeSelf() && s.Txt_Off->activeSelf() && !s.Img_Frame->node().activeSelf() &&
               s.KnobX() == -SettingsSwitch::kKnobX;
    }
    testkit::FakeSettingsEnvironment env;
};

TEST_F(SettingsPageTest, TheFrameFollowsTheChannelTheVibratorAndTheConsentForm) {
    struct Case {
        const char* name;
        EChannelType channel;
        bool vibrate;
        bool consent;
        float height;
        float buttonsY;  // the row stands at -400 in the template
        bool secondRow;
        bool ump;
    };
    // The differences add up. Without the consent form the frame loses 50 and the buttons go down
    // by 25; without the vibrator it loses 164 and they go up by 82. With neither, the height is
    // 1600 - 50 - 164 = 1386 and the row stands at -400 - 25 + 82 = -343. The mini game has a
    // fixed layout of its own, without second row or consent button although both flags are true.
    const Case cases[] = {
        {"mini game", EChannelType::WeChatMiniGame, true, true, 940, -400, false, false},
        {"everything", EChannelType::AllSDK, true, true, 1600, -400, true, true},
        {"no consent form", EChannelType::AllSDK, true, false, 1550, -425, true, false},
        {"no vibrator", EChannelType::AllSDK, false, true, 1436, -318, false, true},
        {"neither", EChannelType::AllSDK, false, false, 1386, -343, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.channel = c.channel;
        env.vibrate = c.vibrate;
        env.consent = c.consent;
        Page_Settings* page = settings();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(size(page->Tran_Frame), (plat::Vec2{1028, c.height}));
        EXPECT_EQ(page->Tran_Switch_2->activeSelf(), c.secondRow);
        EXPECT_EQ(page->Btn_Ump->node().activeSelf(), c.ump);
        const bool miniGame = c.channel == EChannelType::WeChatMiniGame;
        EXPECT_EQ(page->Tran_Btns->activeSelf(), !miniGame);
        if (miniGame) {
            EXPECT_EQ(y(page->Tran_Switch_1), -170);
            EXPECT_EQ(page->Btn_CopyUserId->node().getComponent<plat::RectTransform>()->anchoredPosition(),
                      (plat::Vec2{0, -320}));
            // On this channel the id stays visible but cannot be pressed, and the word for copying
            // goes away with it.
            EXPECT_FALSE(page->Btn_CopyUserId->enabled());
            EXPECT_FALSE(page->Txt_Copy->node().activeSelf());
        } else {
            EXPECT_EQ(y(page->Tran_Btns), c.buttonsY);
        }
        if (!c.vibrate && !miniGame) {
            // The notification switch joins the first row where it stood on the screen.
            EXPECT_EQ(page->Notification.Tran->parent(), page->Tran_Switch_1.get());
            // The second row is hidden in this case, so a switch left inside it would be hidden
            // too even with its own flag set. That is why the whole chain of parents is checked.
            EXPECT_TRUE(page->Notification.Tran->activeInHierarchy());
            // The switch's position is relative to its new parent, so the row's y is added to its
            // own. The sum has to equal the y of the hidden second row for the switch to look
            // unmoved.
            EXPECT_EQ(y(page->Tran_Switch_1) + y(page->Notification.Tran), y(page->Tran_Switch_2));
        }
        page->OnCloseBtnClick();
        ASSERT_TRUE(waitClosed("Page_Settings"));
    }
}

TEST_F(SettingsPageTest, TheNotificationSwitchNeedsTheFlagAndThePermissionAndAClickActsByBoth) {
    struct Case {
        bool permitted;
        bool stored;
        bool shownOn;
        bool storedAfter;
        bool opensTip;
    };
    // The switch shows on just when both flags are true. With the permission, a click flips the
    // stored flag. Without it, a click clears a flag that was set and opens nothing, and only when
    // the flag was already off does the tip appear, with the flag still off until the player
    // accepts.
    const Case cases[] = {
        {true, true, true, false, false},
        {true, false, false, true, false},
        {false, true, false, false, false},
        {false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.permitted) + std::to_string(c.stored));
        env.permitted = c.permitted;
        MemoryHelper::SetIsOpenNotification(c.stored);
        Page_Settings* page = settings();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(c.shownOn ? on(page->Notification) : off(page->Notification));
        // The log keeps its entries from earlier cases, so the count before the click is what the
        // later one is compared with.
        const std::size_t tipsBefore = logged("Page_NotificationTip");
        page->Notification.Btn->press();
        frames(10, 0.05);
        EXPECT_EQ(MemoryHelper::GetIsOpenNotification(), c.storedAfter);
        EXPECT_EQ(logged("Page_NotificationTip") > tipsBefore, c.opensTip);
        EXPECT_EQ(windows->ExistWindow("Page_NotificationTip"), c.opensTip);
        EXPECT_TRUE(c.permitted && c.storedAfter ? on(page->Notification) : off(page->Notification));
        if (c.opensTip) {
            // The player accepts the tip, allows notifications in the system settings and comes back.
            if (auto* tip = this->page<Page_NotificationTip>("Page_NotificationTip")) tip->OnOKBtnClick();
            ASSERT_TRUE(waitClosed("Page_NotificationTip"));
            EXPECT_TRUE(MemoryHelper::GetIsOpenNotification());
            env.permitted = true;
            // The stored flag is already true after the tip, but the permission has changed
            // outside the page. The resume is what makes the page ask again and redraw the switch.
            page->HandleOnResume();
            EXPECT_TRUE(on(page->Notification));
        }
        page->OnCloseBtnClick();
        ASSERT_TRUE(waitClosed("Page_Settings"));
    }
}

TEST_F(SettingsPageTest, TwoQuickClicksEndOnTheSideOfTheLastStateAndTheMusicSwitchIsStored) {
    AudioHandler* audio = GameManager::instance()->Audio();
    ASSERT_NE(audio, nullptr);
    audio->CanPlayBgAudio(true);
    Page_Settings* page = settings();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(on(page->Music));
    struct Round {
        int clicks;
        bool after;
    };
    // Each round starts where the last one ended. From on, one click gives off; from off, two
    // clicks give on and off again; three more give on, off and on. An even number of clicks thus
    // has to end on the starting side, although the later clicks arrive while the knob is still
    // moving.
    for (const Round r : {Round{1, false}, Round{2, false}, Round{3, true}}) {
        SCOPED_TRACE(r.clicks);
        for (int i = 0; i < r.clicks; ++i) {
            page->Music.Btn->press();
            frames(1, 0.02);  // inside the knob's 0.1 s move
        }
        // Half a second in all, well past the end of the knob's move, so the switch is checked at
        // rest.
        frames(10, 0.05);
        EXPECT_EQ(audio->CanPlayBgAudio(), r.after);
        EXPECT_EQ(MemoryHelper::GetBgMusicState(), r.after);
        EXPECT_TRUE(r.after ? on(page->Music) : off(page->Music));
    }
    // A redraw at once during a move (the resume after the permission was taken back) is not
    // overtaken by the move's end.
    MemoryHelper::SetIsOpenNotification(false);
    page->LoadNotificationInfo(false);
    page->Notification.Btn->press();
    frames(1, 0.02);
    // The press has just started a move to the on side. The resume has to put the switch off at
    // once, and the frames after it give the interrupted move time to finish, which would show if
    // its end still set the on side.
    env.permitted = false;
    page->HandleOnResume();
    frames(10, 0.05);
    EXPECT_TRUE(off(page->Notification));
}

TEST_F(SettingsPageTest, TheUserIdIsCopiedOnlyWhenThereIsOneAndTheWordComesBackOnResume) {
    Page_Settings* page = settings();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Txt_UserId->text(), "User ID: u-12345");
    page->Btn_CopyUserId->press();
    // The clipboard gets the bare id, without the "User ID: " that the label puts in front.
    EXPECT_EQ(platform().app().clipboard(), "u-12345");
    EXPECT_EQ(page->Txt_Copy->text(), "Copied");
    page->HandleOnResume();
    EXPECT_EQ(page->Txt_Copy->text(), "Copy");
    page->OnCloseBtnClick();
    ASSERT_TRUE(waitClosed("Page_Settings"));

    // The page takes the id when it opens, so it was closed first and is opened again here.
    // Without an id the copy button is hidden rather than left to copy an empty text.
    user->GetUserData().UserId = "";
    page = settings();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->Btn_CopyUserId->node().activeSelf());
}

TEST_F(SettingsPageTest, TheHeadsRedDotGoesOnlyOnceTheProfileClearedTheNewHeads) {
    user->GetUserData().MaxPassLevelId = 5;
    own("h_2", true);
    Page_Settings* page = settings();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->Head(), nullptr);
    EXPECT_TRUE(page->Head()->Img_RedDot->node().activeSelf());
    EXPECT_EQ(page->Txt_UserName->text(), "Bramble");

    // The head and the name button below lead to the same profile page, and this test uses one
    // after the other.
    page->Head()->ButtonOf()->press();
    auto* profile = open<Page_EditInformation>("Page_EditInformation");
    ASSERT_NE(profile, nullptr);
    profile->OnShadeClick();  // seen, not cleared
    ASSERT_TRUE(waitClosed("Page_EditInformation"));
    EXPECT_TRUE(page->Head()->Img_RedDot->node().activeSelf());

    page->Btn_EditName->press();
    profile = open<Page_EditInformation>("Page_EditInformation");
    ASSERT_NE(profile, nullptr);
    for (Sol_Prop_Head_Information* e : profile->HeadList())
        if (e->PropId == "h_2") e->ButtonOf()->press();
    // Choosing the head and confirming is the step that clears the new mark, in contrast to the
    // shade click above. The settings page stays open underneath and has to pick up both the
    // cleared dot and the new icon when it gets the focus back.
    profile->Btn_OK->press();
    ASSERT_TRUE(waitClosed("Page_EditInformation"));
    frames(5, 0.05);
    EXPECT_FALSE(page->Head()->Img_RedDot->node().activeSelf());
    EXPECT_EQ(spriteOf(page->Head()->Img_Icon.get()), "head_2");  // the refocus shows the new head
}

TEST_F(SettingsPageTest, ABoundAccountLogsOutAndShowsTheUnboundFace) {
    MemoryHelper::SetSocialType(ESocialType::facebook);
    Page_Settings* page = settings();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Tran_FB->activeSelf());
    EXPECT_FALSE(page->Tran_Nosocial->activeSelf());
    // The faces are compared right after the press, with no frames in between, so the page has to
    // redraw within the click itself.
    page->Btn_Social->press();
    EXPECT_EQ(env.logouts, 1);
    EXPECT_FALSE(page->Tran_FB->activeSelf());
    EXPECT_TRUE(page->Tran_Nosocial->activeSelf());
}

}  // namespace settings_page_test
}  // namespace m3

namespace m3 {
namespace rate_page_test {

// The rate prompt needs no settings environment here, so the common fixture is enough.
class RatePageTest : public testkit::ProfileFixture {};

TEST_F(RatePageTest, OnlyRateNowRemembersTheAnswerAndEveryWayOutCloses) {
    enum class Way { Ok, Cancel, Close, Back };
    struct Case {
        Way way;
        bool agreed;
    };
    const Case cases[] = {{Way::Cancel, false}, {Way::Close, false}, {Way::Back, false}, {Way::Ok, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.way));
        // The answer is stored outside the page, so it is reset before each way out; otherwise an
        // earlier acceptance could pass for the result of this one.
        MemoryHelper::SetRateUsInfo(false);
        auto* page = open<Page_Rate>("Page_Rate");
        ASSERT_NE(page, nullptr);
        page->OnShadeClick();  // the shade does nothing
        // Closing takes some frames, so the test lets them pass before it concludes that the shade
        // click left the window open.
        frames(10, 0.05);
        ASSERT_TRUE(windows->ExistWindow("Page_Rate"));
        if (c.way == Way::Ok) page->Btn_OK->press();
        if (c.way == Way::Cancel) page->Btn_Cancel->press();
        if (c.way == Way::Close) page->Btn_Close->press();
        // The system's back key has no button on the page, so its handler is called directly. It
        // has to close the window like a refusal, leaving the flag false.
        if (c.way == Way::Back) page->HandleSystemBack();
        EXPECT_TRUE(waitClosed("Page_Rate"));
        EXPECT_EQ(MemoryHelper::GetRateUsInfo(), c.agreed);
    }
}

}  // namespace rate_page_test
}  // namespace m3
