/*
 * Drives the failure page that suggests a held booster and checks what it shows and what its
 * buttons ask for. A test starts a battle of some level type, sets the player's props and opens
 * the page through the window manager. It then reads the page's widgets directly, or presses its
 * buttons and compares the calls recorded by the services kit. Props are set before the page
 * opens, and tests that open it repeatedly close it in between.
 */
#include "pages/level/Page_ContinuousFailure.h"
#include "pages/level/tests/BannerFixture.h"
#include "pages/level/tests/LevelServicesKit.h"

#include "platform/ui/Button.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace m3 {
namespace continuous_failure_test {

using testkit::BannerFixture;

class ContinuousFailureTest : public BannerFixture {
protected:
    // Replaces the whole prop table instead of adding to it, so nothing carries over from an
    // earlier case. A count of 0 still creates an entry, which lets a test tell "present with none
    // left" from "absent".
    void hold(const std::map<std::string, std::int32_t>& props) {
        auto& held = user->GetUserData().PropData.Props;
        held.clear();
        for (const auto& [id, count] : props) {
            Prop p;
            p.Id = id;
            p.Count = count;
            held[id] = p;
        }
    }
    Page_ContinuousFailure* open() {
        windows->ShowWindow("Page_ContinuousFailure");
        // A failed wait is recorded without stopping the test, so callers check the returned
        // pointer with ASSERT_NE before using it.
        EXPECT_TRUE(waitOpen("Page_ContinuousFailure"));
        play(0.5);
        return page<Page_ContinuousFailure>("Page_ContinuousFailure");
    }
    void close() {
        windows->ReturnBack(1);
        play(0.5);
        // Confirms the page is gone, so the next open() does not start with the old one still
        // showing.
        EXPECT_FALSE(windows->ExistWindow("Page_ContinuousFailure"));
    }
    // A missing image or sprite gives an empty name, so the comparison fails with a readable
    // message instead of dereferencing null.
    static std::string spriteOf(const plat::Image* image) {
        return image && image->sprite() ? image->sprite()->name : "";
    }

    // Collects in flow.calls the level-detail requests the page makes. As a member it is built
    // after the BannerFixture base and destroyed before it.
    testkit::ScopedLevelServices services_;
};

// The first held of "Prop_1", "Prop_3", "Prop_fly" is offered; the use button preselects it and
// the close button none, both as a retry of the same level.
TEST_F(ContinuousFailureTest, TheFirstHeldPreLevelBoosterIsSuggested) {
    battle(ELevelType::Normal, 12);
    struct Case {
        std::map<std::string, std::int32_t> held;
        const char* suggested;
        const char* useCall;
    };
    // Priority beats quantity: one Prop_1 wins over four Prop_3. A zero count is passed over, so
    // Prop_1 at 0 with Prop_fly at 1 suggests Prop_fly. Prop_2 is not a candidate, so five of it
    // suggest nothing.
    const std::vector<Case> cases = {
        {{{"Prop_1", 1}, {"Prop_3", 4}, {"Prop_fly", 2}},
         "Prop_1",
         "ShowLevelDetail 12 retry [Prop_1] normal ''"},
        {{{"Prop_3", 1}, {"Prop_fly", 1}}, "Prop_3", "ShowLevelDetail 12 retry [Prop_3] normal ''"},
        {{{"Prop_1", 0}, {"Prop_fly", 1}}, "Prop_fly", "ShowLevelDetail 12 retry [Prop_fly] normal ''"},
        // Nothing held: no empty booster id is handed on.
        {{{"Prop_2", 5}}, "", "ShowLevelDetail 12 retry [] normal ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suggested);
        hold(c.held);
        // Cleared before opening, so the exact comparison below would also catch a request made by
        // merely opening the page.
        services_.flow.calls.clear();
        Page_ContinuousFailure* failure = open();
        ASSERT_NE(failure, nullptr);
        EXPECT_EQ(failure->UsePropId(), c.suggested);
        failure->Btn_Use->press();
        // Pressed on the same page right after the use button, so the expected list holds the
        // booster request first and the empty one second.
        failure->Btn_Close->press();
        EXPECT_EQ(services_.flow.calls,
                  (std::vector<std::string>{c.useCall, "ShowLevelDetail 12 retry [] normal ''"}));
        close();
    }
}

// The suggestion shows its row's description and icon; without a suggestion the template's stay.
TEST_F(ContinuousFailureTest, TheSuggestionShowsItsDescriptionAndIcon) {
    battle(ELevelType::Normal, 12);
    hold({{"Prop_3", 1}});
    Page_ContinuousFailure* failure = open();
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->Txt_PropDes->text(), "Start with a bomb and a striped piece");
    EXPECT_EQ(spriteOf(failure->Img_PropIcon.get()), "icon_prop_3");
    close();

    // Reopening after Prop_3 was shown also proves that its text and icon do not linger on the
    // next page.
    hold({});
    failure = open();
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->Txt_PropDes->text(), "Start with a colour bomb");  // the template's key
    EXPECT_EQ(spriteOf(failure->Img_PropIcon.get()), "icon_prop_1");
}

// The frame pictures and text colours by look; a Bonus level keeps the template's.
TEST_F(ContinuousFailureTest, ThePageTakesTheLevelsLook) {
    struct Case {
        ELevelType type;
        const char* frame1;
        const char* frame4;
        const char* close;
        const char* title;
        const char* body;
    };
    // EndlessMode expects the same values as SuperHard, and Bonus the same as Normal. Bonus
    // follows EndlessMode, so a look left over from the previous case would fail here.
    const Case cases[] = {
        {ELevelType::Normal, "frame_com1_bg2", "frame_com2_bg2", "common_button_close", "#f3e8ab", "#9e431a"},
        {ELevelType::Difficult, "frame_hard_com1_bg2", "frame_hard_com2_bg2", "hardlevels_button_close",
         "#ffe3e3", "#9e431a"},
        {ELevelType::SuperHard, "frame_superhard_com1_bg2", "frame_superhard_com2_bg2",
         "superhard_levels_frame_btn_close", "#ffcde1", "#730033"},
        {ELevelType::EndlessMode, "frame_superhard_com1_bg2", "frame_superhard_com2_bg2",
         "superhard_levels_frame_btn_close", "#ffcde1", "#730033"},
        {ELevelType::Bonus, "frame_com1_bg2", "frame_com2_bg2", "common_button_close", "#f3e8ab",
         "#9e431a"},  // the template's
    };
    hold({{"Prop_1", 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Ends the previous case's battle before the next type starts; the first pass calls it
        // too.
        leaveBattle();
        battle(c.type, 12);
        Page_ContinuousFailure* failure = open();
        ASSERT_NE(failure, nullptr);
        EXPECT_EQ(spriteOf(failure->Img_Frame1.get()), c.frame1);
        EXPECT_EQ(spriteOf(failure->Img_Frame4.get()), c.frame4);
        EXPECT_EQ(spriteOf(failure->Btn_Close->node().getComponent<plat::Image>()), c.close);
        // The parsed colour is dereferenced unchecked, so each colour string in the table must be
        // one that colorFromHtml accepts.
        EXPECT_EQ(failure->Txt_Title->color(), *plat::colorFromHtml(c.title));
        EXPECT_EQ(failure->Txt_PropDes->color(), *plat::colorFromHtml(c.body));
        EXPECT_EQ(failure->Txt_Tips->color(), *plat::colorFromHtml(c.body));
        close();
    }
}

// After an endless-mode level both buttons reopen the endless-mode start screen; the back key
// acts as the close button.
TEST_F(ContinuousFailureTest, EndlessModeAndTheBackKey) {
    battle(ELevelType::EndlessMode, 30);
    hold({{"Prop_fly", 1}});
    Page_ContinuousFailure* failure = open();
    ASSERT_NE(failure, nullptr);
    failure->Btn_Use->press();
    // Called directly on the page; it must add the same request as the close button, with no
    // booster preselected.
    failure->HandleSystemBack();
    EXPECT_EQ(services_.flow.calls,
              (std::vector<std::string>{"ShowLevelDetail 30 retry [Prop_fly] endless ''",
                                        "ShowLevelDetail 30 retry [] endless ''"}));
}

}  // namespace continuous_failure_test
}  // namespace m3
