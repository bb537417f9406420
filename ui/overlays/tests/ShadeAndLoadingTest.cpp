/*
 * Checks the shared shade behind pages and the two waiting screens. The shade keeps a list of
 * holder names: the first Show fades it in, later ones join at once, and it goes away only when
 * the last name is closed. The spinner hangs on timers for its delay and maximum time, which a
 * close must cancel, and the slider screen reports completion after its show time. The tests step
 * the clock to just before and just after each limit, so the expected values follow from the sums
 * of the played times.
 */
#include "ui/overlays/Permanent_CircleLoading.h"
#include "ui/overlays/Permanent_Shade.h"
#include "ui/overlays/Permanent_SliderLoading.h"
#include "ui/overlays/tests/OverlayFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::ui {
namespace shade_and_loading_test {

class ShadeTest : public test::OverlayFixture {
protected:
    Permanent_Shade& shade = overlay<Permanent_Shade>("Permanent_Shade");
    float alpha() { return shade.ShadeImage()->color().a; }
};

TEST_F(ShadeTest, TheFirstHolderFadesInFromClearTheSecondIsSetAtOnceAndTheLastFadesOut) {
    std::vector<std::string> done;
    // The numbers after the name are the sorting order, the target alpha, and the fade-in and
    // fade-out times. Page_A gets 0.8 with 0.5 s in and 0.4 s out.
    shade.Show(
        true, [&] { done.push_back("in A"); }, "Page_A", 1050, 0.8f, 0.5f, 0.4f);
    EXPECT_TRUE(shade.IsShow());
    EXPECT_EQ(shade.SortingOrder(), 1050);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);  // from clear, not from its target
    play(0.25);
    // Halfway through the fade only a wide range is checked, so the test does not depend on the
    // easing curve.
    EXPECT_GT(alpha(), 0.05f);
    EXPECT_LT(alpha(), 0.8f);
    EXPECT_TRUE(done.empty());
    play(0.3);
    EXPECT_FLOAT_EQ(alpha(), 0.8f);
    EXPECT_EQ(done, (std::vector<std::string>{"in A"}));

    // The shade is already up, so a second holder brings no new fade: its alpha applies and its
    // callback runs before Show returns.
    shade.Show(
        true, [&] { done.push_back("in B"); }, "Page_B", 2050, 0.6f, 0.5f, 0.2f);
    EXPECT_FLOAT_EQ(alpha(), 0.6f);
    EXPECT_EQ(done.back(), "in B");
    EXPECT_EQ(shade.WindowNameList(), (std::vector<std::string>{"Page_A", "Page_B"}));

    // Page_B still holds the shade, so this close only removes a name. Its callback runs at once
    // and nothing fades.
    shade.Close(
        true, [&] { done.push_back("out A"); }, "Page_A");
    EXPECT_EQ(done.back(), "out A");
    EXPECT_TRUE(shade.IsShow());
    shade.Close(
        true, [&] { done.push_back("out B"); }, "Page_B");
    EXPECT_EQ(done.back(), "out A");
    play(0.1);
    EXPECT_TRUE(shade.IsShow());
    EXPECT_LT(alpha(), 0.6f);
    // The clock stands at 0.25 s after the close, past Page_B's 0.2 s but short of Page_A's 0.4 s,
    // so the shade being gone proves whose time was used.
    play(0.15);  // the second page's out time, 0.2 s
    EXPECT_FALSE(shade.IsShow());
    EXPECT_EQ(done.back(), "out B");
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
}

TEST_F(ShadeTest, ANameIsHeldOnceAndAForceCloseLetsEveryHolderGo) {
    shade.Show(false, {}, "Page_A", 1050, 0.85f, 0.2f, 0.2f);
    // The repeated name must not count twice, or the single close below would leave the shade up
    // with nobody to release it.
    shade.Show(false, {}, "Page_A", 1050, 0.85f, 0.2f, 0.2f);
    EXPECT_EQ(shade.WindowNameList().size(), 1u);
    int closed = 0;
    shade.Close(
        false, [&] { ++closed; }, "Page_A");
    EXPECT_FALSE(shade.IsShow());
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(alpha(), 0.85f);  // a close without animation leaves the alpha

    for (const char* page : {"Page_A", "Page_B", "Page_C"})
        shade.Show(false, {}, page, 1050, 0.85f, 0.2f, 0.2f);
    shade.ForceClose();
    EXPECT_FALSE(shade.IsShow());
    EXPECT_TRUE(shade.WindowNameList().empty());
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    // Page_B is no longer held after the force close, yet its callback must still run so that a
    // page waiting for it can go on.
    shade.Close(
        true, [&] { ++closed; }, "Page_B");  // an empty list closes again
    play(0.3);
    EXPECT_EQ(closed, 2);
}

TEST_F(ShadeTest, ANewHolderDuringTheFadeOutKeepsTheShade) {
    shade.Show(false, {}, "Page_A", 1050, 0.85f, 0.2f, 0.4f);
    shade.Close(true, {}, "Page_A");
    play(0.1);
    shade.Show(true, {}, "Page_B", 1050, 0.85f, 0.2f, 0.4f);
    // Runs well past the 0.4 s the interrupted fade-out would have taken, so a leftover of it
    // would have hidden the shade by now.
    play(0.6);
    EXPECT_TRUE(shade.IsShow());
    EXPECT_FLOAT_EQ(alpha(), 0.85f);
}

class CircleLoadingTest : public test::OverlayFixture {
protected:
    Permanent_CircleLoading& circle = overlay<Permanent_CircleLoading>("Permanent_CircleLoading");
};

TEST_F(CircleLoadingTest, ADelayedSpinnerShowsOnlyAfterItsDelayAndAPlainShowShowsItAtOnce) {
    // The overlay itself counts as shown from the start; only the spinner inside it waits for the
    // delay.
    circle.ShowDelay(0.5f);
    EXPECT_TRUE(circle.IsShow());
    EXPECT_EQ(circle.SortingOrder(), 9000);
    EXPECT_FALSE(circle.IsContentShown());
    play(0.3);
    circle.Close();
    // Reaches 0.8 s after ShowDelay, past its 0.5 s, so a timer that survived the close would have
    // brought the spinner up.
    play(0.5);
    EXPECT_FALSE(circle.IsContentShown() && circle.IsShow());
    circle.Show();
    EXPECT_TRUE(circle.IsContentShown());
    circle.Close();

    circle.ShowDelay(0.5f);
    play(0.45);
    EXPECT_FALSE(circle.IsContentShown());
    play(0.1);
    EXPECT_TRUE(circle.IsContentShown());
}

TEST_F(CircleLoadingTest, TheMaximumTimeClosesItUnlessAnEarlierCloseCancelledIt) {
    circle.ShowMaxTime(20);
    play(5, 0.25);
    circle.Close();
    circle.Show();
    // This is 25 s after ShowMaxTime(20), so the old limit would have closed the screen had the
    // close in between not cancelled it.
    play(20, 0.25);
    EXPECT_TRUE(circle.IsShow());
    circle.ShowMaxTime(2);
    play(1.9, 0.1);
    EXPECT_TRUE(circle.IsShow());
    play(0.2, 0.1);
    EXPECT_FALSE(circle.IsShow());
}

class SliderLoadingTest : public test::OverlayFixture {
protected:
    Permanent_SliderLoading& slider = overlay<Permanent_SliderLoading>("Permanent_SliderLoading");
};

TEST_F(SliderLoadingTest, TheBarClimbsAndTheScreenCompletesAfterItsShowTime) {
    for (std::uint64_t seed : {1u, 7u, 99u}) {
        SCOPED_TRACE(seed);
        slider.RandomSource().setSeed(seed);
        int heard = 0;
        slider.Show(2.0f);
        slider.AddHandleLoadingComplete([&] { ++heard; });
        EXPECT_GE(slider.Progress(), 0.1f);
        EXPECT_LE(slider.Progress(), 0.2f);
        float last = slider.Progress();
        plat::Text* percent = slider.node().find("Text_Loading/Txt_Progress")->getComponent<plat::Text>();
        // 38 frames of 0.05 s make 1.9 s, just short of the 2 s show time. The 0.15 s played
        // afterwards brings it to 2.05 s and completes it.
        for (int i = 0; i < 38; ++i) {
            frames(1, 0.05);
            // The bar may pause but not fall back; the small margin only allows for float
            // rounding.
            EXPECT_GE(slider.Progress(), last - 1e-6f);
            last = slider.Progress();
            // The text looks like "(42%)": substr(1) drops the bracket and stoi stops at the
            // percent sign, giving 42.
            const int shown = std::stoi(percent->text().substr(1));
            EXPECT_LE(shown, 100);
            EXPECT_GE(shown, 10);
        }
        EXPECT_FALSE(slider.CheckIsLoadingComplete());
        play(0.15);
        EXPECT_TRUE(slider.CheckIsLoadingComplete());
        EXPECT_EQ(heard, 1);
        play(1.0);
        EXPECT_FLOAT_EQ(slider.Progress(), 1.0f);
        EXPECT_EQ(percent->text(), "(100%)");
        bool closed = false;
        slider.Close([&] { closed = true; });
        EXPECT_TRUE(closed);
        EXPECT_FALSE(slider.CheckIsLoadingComplete());
    }
    plat::Text* version = slider.node().find("Txt_Version")->getComponent<plat::Text>();
    // A prefix test, so the version number itself can change freely.
    EXPECT_EQ(version->text().rfind("Version: ", 0), 0u) << version->text();
}

}  // namespace shade_and_loading_test
}  // namespace m3::ui
