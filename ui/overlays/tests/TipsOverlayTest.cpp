/*
 * Drives the message box and the toast through the overlay fixture, and checks what they show, how
 * they place or size themselves and when they close. Each fixture opens its overlay once per test
 * and reads the node tree by path, so the tests depend on the node names of the templates.
 * Language tables set inside a test replace the fixture's own. Layout and animation move on only
 * through frames() and play(), so checks that depend on them come after those calls.
 */
#include "ui/overlays/Permanent_FloatTips.h"
#include "ui/overlays/Permanent_Tips.h"
#include "ui/overlays/tests/OverlayFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::ui {
namespace tips_overlay_test {

class TipsOverlayTest : public test::OverlayFixture {
protected:
    // Built with the fixture, so every test starts with its own box. The helpers below resolve
    // paths from its node.
    Permanent_Tips& tips = overlay<Permanent_Tips>("Permanent_Tips");
    // The result of find is dereferenced at once, so the path must exist in the template.
    plat::Node& at(const char* path) { return *tips.node().find(path); }
    std::string textAt(const char* path) { return at(path).getComponent<plat::Text>()->text(); }
    // Runs the button's handlers directly instead of sending pointer input, so it also works on a
    // box that has closed. The frame afterwards lets the effects settle.
    void click(const char* path) {
        at(path).getComponent<plat::Button>()->onClick().run();
        frames(1);
    }
    plat::Vec2 frameSize() { return at("Tran_Frame").getComponent<plat::RectTransform>()->sizeDelta(); }
};

// The rule is max(900, text + 660): 500 gives 1160, 240 lands exactly on 900, and 241 is the first
// whole height to pass it with 901.
TEST(TipsFrameTest, TheFrameIsTheTextHeightAndSixHundredSixtyAtLeastNineHundred) {
    struct Case {
        float text, frame;
    };
    for (const Case& c : {Case{100, 900}, Case{500, 1160}, Case{240, 900}, Case{241, 901}, Case{0, 900}}) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(Permanent_Tips::FrameHeight(c.text), c.frame);
    }
}

TEST_F(TipsOverlayTest, ABoxShowsItsLayoutInTheLanguageAndSizesItsFrameAtTheFramesEnd) {
    // With two button texts the pair is shown; the calls with one button text show the center
    // button. No title is passed here, so the title falls back to "Notice".
    tips.Show("tips_net_lost", {}, {}, "common_cancel", "common_ok");
    EXPECT_TRUE(tips.IsShow());
    EXPECT_EQ(tips.SortingOrder(), 7000);
    EXPECT_TRUE(at("Tran_Frame/Tran_TwoBtn").activeSelf());
    EXPECT_FALSE(at("Tran_Frame/Tran_OneBtn").activeSelf());
    EXPECT_TRUE(at("Tran_Frame/Img_Frame_TwoBtn").activeSelf());
    EXPECT_EQ(textAt("Tran_Frame/Tran_Title/Txt_Title"), "Notice");
    EXPECT_EQ(textAt("Tran_Frame/Tran_TwoBtn/Btn_Left/Txt_LeftBtn"), "Cancel");
    // The text's height is read after a frame, once the frame has been sized from it.
    frames(1);
    const float textHeight =
        at("Tran_Frame/Txt_TipsContent").getComponent<plat::RectTransform>()->rect().height;
    EXPECT_GT(textHeight, 0.0f);
    EXPECT_EQ(frameSize(), (plat::Vec2{1056, Permanent_Tips::FrameHeight(textHeight)}));

    // A long text grows the frame past its least height; an empty one keeps text and frame.
    std::string many;
    // These are a backslash and an n as two characters, which the localisation turns into 40 line
    // breaks.
    for (int i = 0; i < 40; ++i) many += "line\\n";
    // Every key but "long" comes back as its own text. The table captures many by reference, so
    // many has to outlive each lookup.
    localize->SetLanguageTable([&](std::string_view key, ELanguageType) -> std::optional<std::string> {
        if (key == "long") return many;
        return std::string(key);
    });
    tips.Show("title", "long", {}, "ok");
    frames(1);
    const float longHeight =
        at("Tran_Frame/Txt_TipsContent").getComponent<plat::RectTransform>()->rect().height;
    // 240 is where the least height stops deciding, since 240 + 660 = 900.
    EXPECT_GT(longHeight, 240.0f);
    EXPECT_FLOAT_EQ(frameSize().y, longHeight + 660.0f);
    EXPECT_TRUE(at("Tran_Frame/Tran_OneBtn").activeSelf());
    EXPECT_FALSE(at("Tran_Frame/Tran_TwoBtn").activeSelf());
    tips.Show("title", "", {}, "ok");
    frames(1);
    EXPECT_FLOAT_EQ(frameSize().y, longHeight + 660.0f);
    // The switch fetches the recorded texts again; this table ignores the column, so the button
    // text is unchanged.
    localize->SetCurrentLanguage(ELanguageType::Zh_cn);
    EXPECT_EQ(textAt("Tran_Frame/Tran_OneBtn/Btn_Center/Txt_Center"), "ok");  // no key: shown as it is
}

TEST_F(TipsOverlayTest, ButtonsCloseFirstAndThenCallBackButTheCloseButtonCallsFirst) {
    std::vector<std::string> heard;
    // The center callback opens a new box: the first one closed before it ran.
    tips.Show(
        "tips_net_lost",
        [&] {
            heard.push_back(std::string("center, shown ") + (tips.IsShow() ? "yes" : "no"));
            // Opening a box from inside the callback shows the order: were the close to come after
            // the callback, it would take this new box down as well.
            tips.Show(
                "tips_name_saved", [&] { heard.push_back("second"); }, "common_ok");
        },
        "common_ok");
    click("Tran_Frame/Tran_OneBtn/Btn_Center");
    // "second" is missing because one click runs one callback; the new box still waits for its
    // own.
    EXPECT_EQ(heard, (std::vector<std::string>{"center, shown no"}));
    EXPECT_TRUE(tips.IsShow());
    EXPECT_EQ(textAt("Tran_Frame/Txt_TipsContent"), "Name saved");
    // The close button runs the center callback while the box is still up, then closes.
    bool shownInCallback = false;
    tips.Show(
        "tips_net_lost", [&] { shownInCallback = tips.IsShow(); }, "common_ok");
    click("Tran_Frame/Btn_Close");
    EXPECT_TRUE(shownInCallback);
    EXPECT_FALSE(tips.IsShow());
    // No callbacks: either button just closes.
    for (const char* button : {"Tran_Frame/Tran_TwoBtn/Btn_Left", "Tran_Frame/Tran_TwoBtn/Btn_Right"}) {
        SCOPED_TRACE(button);
        tips.Show("tips_net_lost", {}, {}, "common_cancel", "common_ok");
        click(button);
        EXPECT_FALSE(tips.IsShow());
    }
    // The back key closes the box and runs nothing.
    int called = 0;
    // Both callbacks raise the same counter, so either one running would be noticed.
    tips.Show(
        "tips_net_lost", [&] { ++called; }, [&] { ++called; }, "common_cancel", "common_ok");
    tips.CallSystemBack();
    EXPECT_FALSE(tips.IsShow());
    click("Tran_Frame/Tran_TwoBtn/Btn_Left");  // the close dropped the callbacks
    EXPECT_EQ(called, 0);
}

TEST_F(TipsOverlayTest, AHugeTextIsLaidOutOnlyToItsCap) {
    // 1,048,576 letters without a blank, so there is no word boundary to break at.
    const std::string huge(1 << 20, 'w');
    localize->SetLanguageTable([&](std::string_view key, ELanguageType) -> std::optional<std::string> {
        return key == "huge" ? std::optional<std::string>(huge) : std::nullopt;
    });
    tips.Show("huge", {}, "common_ok");
    frames(1);
    const plat::Text* text = at("Tran_Frame/Txt_TipsContent").getComponent<plat::Text>();
    EXPECT_TRUE(text->isCut());
    EXPECT_LE(text->layout().size(), text->maxLength());
    // However little of the text is laid out, the least height still holds.
    EXPECT_GE(frameSize().y, 900.0f);
    // A huge missing key is logged shortened.
    tips.Show(huge, {}, "common_ok");
    for (const plat::LogLine& line : platform().log().lines()) EXPECT_LT(line.text.size(), 4096u);
}

class FloatTipsTest : public test::OverlayFixture {
protected:
    Permanent_FloatTips& toast = overlay<Permanent_FloatTips>("Permanent_FloatTips");
    // Position of the parent node that carries the toast, relative to its own parent.
    plat::Vec3 place() { return toast.node().find("Tran_TipsPar")->transform().localPosition(); }
    std::string shown() {
        return toast.node().find("Tran_TipsPar/Tran_Tips/Txt_tips")->getComponent<plat::Text>()->text();
    }
};

TEST_F(FloatTipsTest, TheToastSitsAtItsTargetRowMovedByItsDirection) {
    plat::Node& target = rootCanvas().createChild("Btn_Target");
    // The x of 300 appears in no expected place: only the target's row counts. Left and right give
    // x = -200 and 200, while up and down move the row by 200, so 120 becomes 320 or -80.
    target.addComponent<plat::RectTransform>().setAnchoredPosition({300, 120});
    struct Case {
        EFloatTipsDirType dir;
        bool withTarget;
        plat::Vec2 at;
    };
    const Case cases[] = {
        {EFloatTipsDirType::Left, true, {-200, 120}}, {EFloatTipsDirType::Right, true, {200, 120}},
        {EFloatTipsDirType::Up, true, {0, 320}},      {EFloatTipsDirType::Down, true, {0, -80}},
        {EFloatTipsDirType::Center, true, {0, 120}},  {EFloatTipsDirType::Up, false, {0, 200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        FloatTipsData data{"Saved", c.withTarget ? plat::Ref<plat::Node>(target) : plat::Ref<plat::Node>(),
                           c.dir};
        toast.ShowFloatTips(data);
        frames(1);  // the canvas phase keeps the place
        EXPECT_NEAR(place().x, c.at.x, 1e-3f);
        EXPECT_NEAR(place().y, c.at.y, 1e-3f);
        EXPECT_EQ(shown(), "Saved");
    }
    // With an empty reference the row is 0, so Right gives (200, 0). No frame runs before the
    // check: the place is set within the call.
    target.destroy();
    frames(1);
    toast.ShowFloatTips({"Gone", plat::Ref<plat::Node>(), EFloatTipsDirType::Right});
    EXPECT_NEAR(place().x, 200.0f, 1e-3f);
    EXPECT_NEAR(place().y, 0.0f, 1e-3f);
}

TEST_F(FloatTipsTest, ASecondToastRestartsTheAnimationAndTheOverlayClosesOnceAfterIt) {
    int closes = 0;
    toast.AddFloatTips("unused", "first");
    toast.HandleClose = [&] { ++closes; };
    // The second toast comes at 0.6 s. After 1.4 s more, 2.0 s have passed since the first, which
    // would have ended, but only 1.4 s since the second. Another 0.2 s makes 1.6 s, past the 1.5
    // s.
    play(0.6);  // under half of the 1.5 s animation
    toast.AddFloatTips("unused", "second");
    EXPECT_EQ(shown(), "second");
    play(1.4);
    EXPECT_TRUE(toast.IsShow());
    play(0.2);
    EXPECT_FALSE(toast.IsShow());
    EXPECT_EQ(closes, 1);
    // Waits well past both animations, to show that the replaced one does not close the overlay a
    // second time.
    play(2.0);
    EXPECT_EQ(closes, 1);
}

TEST(FloatTipsLineTest, ALongTextIsCutWithAnEllipsisAndLineFeedsBecomeBlanks) {
    EXPECT_EQ(Permanent_FloatTips::OneLine("short\nline"), "short line");
    const std::string cut = Permanent_FloatTips::OneLine(std::string(5000, 'a'));
    EXPECT_EQ(cut, std::string(Permanent_FloatTips::kMaxUnits, 'a') + "…");
    std::string chinese;
    // Each of these characters takes three bytes, so the cut has to count decoded units and not
    // bytes; the one extra unit is the ellipsis.
    for (int i = 0; i < 300; ++i) chinese += "中";
    EXPECT_EQ(plat::decodeUtf8(Permanent_FloatTips::OneLine(chinese)).size(),
              Permanent_FloatTips::kMaxUnits + 1);
}

}  // namespace tips_overlay_test
}  // namespace m3::ui
