/*
 * Opens the loading page and the no-network notice from their templates and checks when they
 * close, whom they call back and when they let input through. Time is stepped with play and
 * frames, so a limit such as two seconds is checked from both sides. Callbacks are counters local
 * to each test, captured by reference, and counted log lines show that a step ran exactly once.
 * The table tests open the notice once per case, so a case has to leave it closed before the next
 * one starts.
 */
#include "shell/Page_Loading.h"
#include "shell/Page_NoNetTips.h"
#include "shell/tests/LoginPagesFixture.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace m3 {
namespace loading_and_no_net_test {

// Page_Full goes on the stack before each test body, so closing the page under test still leaves a
// window beneath it.
class LoadingAndNoNetTest : public test::LoginPagesFixture {
protected:
    LoadingAndNoNetTest() { open("Page_Full"); }
    // A missing window, node or text component gives "?", so a wrong path fails the comparison
    // instead of passing as an empty text.
    std::string textOf(const std::string& path) {
        plat::Node* n = nodeOf("Page_NoNetTips", path);
        plat::Text* t = n ? n->getComponent<plat::Text>() : nullptr;
        return t ? t->text() : "?";
    }
    std::string localized(const std::string& key) { return game->Localize()->GetLocalizeValue(key, {}); }
};

// ---- Page_Loading ----

TEST_F(LoadingAndNoNetTest, TheLoadingPageClosesItselfAtTwoSecondsThenTellsItsOpener) {
    ASSERT_NE(open("Page_Loading"), nullptr);
    auto* loading = page<Page_Loading>("Page_Loading");
    ASSERT_NE(loading, nullptr);
    int completed = 0, closed = 0;
    loading->HandleLoadingComplete = [&completed] { ++completed; };
    loading->HandleLoadingClose = [&closed] { ++closed; };
    // 0.1 s short of the limit: the page must still be there and nobody told yet.
    play(1.9);
    EXPECT_TRUE(windows->ExistWindow("Page_Loading"));
    EXPECT_EQ(completed, 0);
    play(0.2);  // past 2.0 s; it closes without an exit animation of its own
    play(0.1);
    EXPECT_FALSE(windows->ExistWindow("Page_Loading"));
    EXPECT_EQ(completed, 1);
    // HandleLoadingClose belongs to the close message; running out of time must raise
    // HandleLoadingComplete alone.
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(countLogged("OnLoadingComplete"), 1u);
}

TEST_F(LoadingAndNoNetTest, TheCloseMessageTellsTheOpenerEarlyAndThePageStillWaitsItsTime) {
    ASSERT_NE(open("Page_Loading"), nullptr);
    auto* loading = page<Page_Loading>("Page_Loading");
    ASSERT_NE(loading, nullptr);
    int completed = 0, closed = 0;
    loading->HandleLoadingComplete = [&completed] { ++completed; };
    loading->HandleLoadingClose = [&closed] { ++closed; };
    play(0.5);
    MessageDispatcher::SendMessage("CLOSE_LOADING_WINDOW");
    // No frame runs between the message and this check, so the callback has to run inside
    // SendMessage.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(windows->ExistWindow("Page_Loading"));
    // 0.5 + 1.8 = 2.3 s since opening. If the message restarted the wait, only 1.8 s would count
    // and the page would still be open.
    play(1.8);
    EXPECT_FALSE(windows->ExistWindow("Page_Loading"));
    EXPECT_EQ(completed, 1);
    // Released: the message reaches nobody.
    MessageDispatcher::SendMessage("CLOSE_LOADING_WINDOW");
    EXPECT_EQ(closed, 1);
}

TEST_F(LoadingAndNoNetTest, TheLoadingPageShowsOneTipPictureAboveItself) {
    ASSERT_NE(open("Page_Loading"), nullptr);
    const ui::UIWindow* w = windows->GetWindow("Page_Loading");
    plat::Node* icon = nodeOf("Page_Loading", "Img_Frame/Img_Icon");
    ASSERT_NE(icon, nullptr);
    const plat::Canvas* canvas = icon->getComponent<plat::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting());
    // The picture has its own canvas sorted two above its window: a window at order 100 would need
    // 102 here.
    EXPECT_EQ(canvas->sortingOrder(), w->SortingOrder + 2);
    EXPECT_TRUE(shown("Page_Loading", "Img_Bg_Light"));
    EXPECT_TRUE(shown("Page_Loading", "Img_Bg_Dark"));
    EXPECT_EQ(countLogged("Permanent_Loading--Show"), 1u);
    // A draw that lands on a shipped tip shows it at its own size.
    auto* loading = page<Page_Loading>("Page_Loading");
    // Searches for the smallest seed whose first draw, modulo the list size, is 3. This holds only
    // while InitData picks its tip with the first draw after setSeed, and the index has to follow
    // if the list is reordered. The picture at that index is the tip sprite the fixture bundles.
    std::uint64_t seed = 0;
    while (plat::Random(seed).next() % Page_Loading::_iconList.size() != 3) ++seed;  // "make_a_big_bomb"
    loading->Random.setSeed(seed);
    loading->InitData({});
    const plat::Image* image = icon->getComponent<plat::Image>();
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->name, "make_a_big_bomb");
    EXPECT_FLOAT_EQ(icon->getComponent<plat::RectTransform>()->sizeDelta().x, 48.0f);
}

// ---- Page_NoNetTips ----

TEST_F(LoadingAndNoNetTest, OnlyTheArgumentsGivenAndOfTheRightKindReplaceTheTemplateTexts) {
    // The template's default texts, expected wherever an argument is absent or of the wrong type.
    const std::string title = localized("quest_net_fail");
    const std::string tips = localized("quest_net_text");
    const std::string ok = localized("common_ok");
    const struct {
        const char* name;
        // Read by position: title key, tips key, button key, then the action. The "wrong kinds"
        // case puts an unsuitable type in each place, so all four must be ignored, one by one.
        ui::WindowArgs args;
        std::string title, tips, button;
        bool action;
    } cases[] = {
        {"none", {}, title, tips, ok, false},
        {"only a title", {std::string("common_notice")}, localized("common_notice"), tips, ok, false},
        {"all four",
         {std::string("common_notice"), std::string("common_timed_out"), std::string("common_cancel"),
          std::function<void()>([] {})},
         localized("common_notice"),
         localized("common_timed_out"),
         localized("common_cancel"),
         true},
        {"wrong kinds", {42, 3.5, nullptr, std::string("not an action")}, title, tips, ok, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::WindowArgs args = c.args;
        int ran = 0;
        // Swaps the table's empty action for one that counts. Index 3 exists here because only the
        // "all four" case sets the flag.
        if (c.action) args[3] = std::function<void()>([&ran] { ++ran; });
        ASSERT_NE(open("Page_NoNetTips", args), nullptr);
        EXPECT_EQ(textOf("Tran_Frame/Txt_Title"), c.title);
        EXPECT_EQ(textOf("Tran_Frame/Txt_Tips"), c.tips);
        EXPECT_EQ(textOf("Tran_Frame/Btn_Ok/Txt_CenterBtn"), c.button);
        play(0.5);
        ASSERT_TRUE(press("Page_NoNetTips", "Tran_Frame/Btn_Ok"));
        play(0.5);
        EXPECT_FALSE(windows->ExistWindow("Page_NoNetTips"));
        // Without an action the button still closes the page and runs nothing.
        EXPECT_EQ(ran, c.action ? 1 : 0);
    }
}

TEST_F(LoadingAndNoNetTest, TheCloseButtonClosesWithoutTheAction) {
    int ran = 0;
    ASSERT_NE(open("Page_NoNetTips", {std::string("quest_net_fail"), std::string("quest_net_text"),
                                      std::string("common_ok"), std::function<void()>([&ran] { ++ran; })}),
              nullptr);
    play(0.5);
    ASSERT_TRUE(press("Page_NoNetTips", "Tran_Frame/Btn_Close"));
    play(0.5);
    EXPECT_FALSE(windows->ExistWindow("Page_NoNetTips"));
    // A valid action was passed, so zero shows that this button skips it and not that it was
    // missing.
    EXPECT_EQ(ran, 0);
}

TEST_F(LoadingAndNoNetTest, InputIsBlockedOnlyWhileTheFrameAnimatesInAndNeverForLong) {
    // What happens to the page straight after opening, which decides how the input block has to
    // end.
    enum class Then { Nothing, HideFrame, Release };
    const struct {
        const char* name;
        Then then;
        double unblockedBy;  // seconds after opening
    } cases[] = {
        {"the animation ends", Then::Nothing, 0.4},
        {"the animation never reports (frame hidden)", Then::HideFrame, Page_NoNetTips::MAX_BLOCK_TIME + 0.1},
        {"released while it animates", Then::Release, 0.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open("Page_NoNetTips"), nullptr);
        EXPECT_FALSE(windows->IsInteractEnable());
        // A hidden frame never reports the end of its animation, so only the time limit can lift
        // the block.
        if (c.then == Then::HideFrame) nodeOf("Page_NoNetTips", "Tran_Frame")->setActive(false);
        // Closing the page must lift the block itself: two steps of 0.02 s fit under 0.05, a third
        // does not.
        if (c.then == Then::Release) windows->ReturnBack(1);
        double waited = 0;
        // The 5 s cap turns a block that never lifts into a failed check instead of an endless
        // loop.
        while (!windows->IsInteractEnable() && waited < 5.0) {
            frames(1, 0.02);
            waited += 0.02;
        }
        EXPECT_TRUE(windows->IsInteractEnable());
        EXPECT_LE(waited, c.unblockedBy);
        if (c.then == Then::HideFrame) {
            // The lower bound shows that the time limit ended the block and not something earlier.
            EXPECT_GE(waited, Page_NoNetTips::MAX_BLOCK_TIME - 0.1);
        }
        // The released case has already closed its page; the others are closed here so the next
        // case opens a new one.
        if (windows->ExistWindow("Page_NoNetTips")) {
            windows->ReturnBack(1);
            frames(2);
        }
    }
}

}  // namespace loading_and_no_net_test
}  // namespace m3
