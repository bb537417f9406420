/*
 * Checks the award preview bubble at two levels: static helpers that work out rows, plus signs and
 * clamping, and a shown overlay whose node tree is read back after Show. Each fixture first
 * installs an item table, because that table decides which award ids resolve and how they are
 * displayed. A test then fills a PermanentAwardData, hands its address to Show and inspects Sols
 * and the child nodes. The bubble becomes active only after a short settling time, so tests of its
 * placement or animation advance the game clock first. Showing the same request again closes the
 * bubble, so tests that open several in turn move WorldPos.
 */
#include "ui/overlays/Permanent_AwardPreview.h"
#include "ui/overlays/tests/OverlayFixture.h"

#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::ui {
namespace award_preview_test {

using T = EAwardPreviewType;

TEST(AwardPreviewRowsTest, EntriesSplitIntoRowsByLayoutWithAPlusBeforeAllButEachRowsFirst) {
    struct Case {
        T type;
        int n;
        std::vector<int> rows;
        std::vector<bool> plus;
    };
    // The split depends on both the type and the count: nine MedalActivity entries make three rows
    // of three, while eight make two rows of four. A false plus marks the start of a row, so
    // CollecteActivity with seven entries, which breaks after the fourth, has false at indices 0
    // and 4. SpeedRace with nine leaves one entry alone in row 2, and it has no plus either.
    const Case cases[] = {
        {T::PassActivity, 6, {0, 0, 0, 1, 1, 1}, {false, true, true, false, true, true}},
        {T::MedalActivity,
         9,
         {0, 0, 0, 1, 1, 1, 2, 2, 2},
         {false, true, true, false, true, true, false, true, true}},
        {T::GemSweeper, 5, {0, 0, 0, 1, 1}, {false, true, true, false, true}},
        {T::CollecteActivity,
         8,
         {0, 0, 0, 0, 0, 1, 1, 1},
         {false, true, true, true, true, false, true, true}},
        {T::CollecteActivity, 7, {0, 0, 0, 0, 1, 1, 1}, {false, true, true, true, false, true, true}},
        {T::SpeedRace,
         9,
         {0, 0, 0, 0, 1, 1, 1, 1, 2},
         {false, true, true, true, false, true, true, true, false}},
        {T::MedalActivity, 8, {0, 0, 0, 0, 1, 1, 1, 1}, {false, true, true, true, false, true, true, true}},
        {T::LevelGift, 7, {0, 0, 0, 0, 0, 0, 0}, {false, true, true, true, true, true, true}},
        {static_cast<T>(12), 3, {0, 0, 0}, {true, true, true}},  // outside the layouts: plus everywhere
    };
    // The inner loop indexes both vectors up to n, so a new case must list exactly n rows and n
    // plus flags.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " with " + std::to_string(c.n));
        for (int i = 0; i < c.n; ++i) {
            EXPECT_EQ(Permanent_AwardPreview::RowOf(c.type, c.n, i), c.rows[i]) << i;
            EXPECT_EQ(Permanent_AwardPreview::ShowsPlus(c.type, c.n, i), c.plus[i]) << i;
        }
    }
}

TEST(AwardPreviewRowsTest, TheBubbleStaysInsideItsArea) {
    // A bubble 600 wide reaches 300 to each side. Centred at 400 it would end at 700, so it is
    // pulled back to 465 - 300 = 165, and the left side mirrors this. Centred at 10 it spans -290
    // to 310, which fits, so the value comes back unchanged.
    EXPECT_FLOAT_EQ(Permanent_AwardPreview::KeepInside(400, 600, 465), 165);  // right edge at 465
    EXPECT_FLOAT_EQ(Permanent_AwardPreview::KeepInside(-400, 600, 465), -165);
    EXPECT_FLOAT_EQ(Permanent_AwardPreview::KeepInside(10, 600, 465), 10);
}

class AwardPreviewTest : public test::OverlayFixture {
protected:
    AwardPreviewTest() {
        // Resolves every id except "Unknown", which returns nullopt to play an id the table does
        // not have. Gold and Box get types of their own and the rest share type 2, while Bomb
        // alone differs in the second value.
        preview.SetItemTable([](const std::string& id) -> std::optional<AwardItemInfo> {
            if (id == "Unknown") return std::nullopt;
            const int type = id == "Gold" ? 1 : (id == "Box" ? 5 : 2);
            return AwardItemInfo{type, id == "Bomb" ? 3 : 1, "checker", false, ""};
        });
    }
    // Built by a member initialiser, which runs after the OverlayFixture constructor and before
    // this class's constructor body, so SetItemTable above already has a live overlay to work on.
    Permanent_AwardPreview& preview = overlay<Permanent_AwardPreview>("Permanent_AwardPreview");
    plat::Node& at(const char* path) { return *preview.node().find(path); }
    // Counts the active children under each of the three rows, in row order. activeSelf ignores
    // the parents, so the counts are right even while Tran_Tips itself is still inactive, which is
    // when the first test calls this.
    std::vector<int> rowCounts() {
        std::vector<int> counts;
        for (const char* row : {"Tran_Tips/Tran_AllItems/Tran_Items1", "Tran_Tips/Tran_AllItems/Tran_Items2",
                                "Tran_Tips/Tran_AllItems/Tran_Items3"}) {
            int shown = 0;
            for (std::size_t i = 0; i < at(row).childCount(); ++i)
                shown += at(row).child(i).activeSelf() ? 1 : 0;
            counts.push_back(shown);
        }
        return counts;
    }
    // One click followed by one frame, so that two calls in a row arrive as clicks in separate
    // frames.
    void tap() {
        preview.OnScreenClick();
        frames(1);
    }
};

TEST_F(AwardPreviewTest, SixPassRewardsFillTwoRowsAndATapOnTheSameChestTogglesIt) {
    PermanentAwardData data;
    // Seven ids are listed but "Unknown" does not resolve, which leaves six. PassActivity lays six
    // out as 3 + 3, and the plus flags below start afresh at the fourth entry.
    data.AwardStr = "Gold:100+Bomb:2+Box:1+Hammer:3+Unknown:1+Line:2+Color:1";
    data.Type = T::PassActivity;
    data.WorldPos = {1.0f, 2.0f, 0.0f};
    preview.Show(&data);
    EXPECT_TRUE(preview.IsShow());
    EXPECT_EQ(rowCounts(), (std::vector<int>{3, 3, 0}));  // the unknown item is left out
    std::vector<bool> plus;
    for (const auto& sol : preview.Sols()) plus.push_back(sol->IsAddIconShown());
    EXPECT_EQ(plus, (std::vector<bool>{false, true, true, false, true, true}));
    EXPECT_FALSE(at("Tran_Tips").activeSelf());  // settling for a moment
    play(0.05);
    EXPECT_TRUE(at("Tran_Tips").activeSelf());

    preview.Show(&data);  // the same chest again: closes
    EXPECT_FALSE(preview.IsShow());
    preview.Show(&data);  // and a third time opens it again
    EXPECT_TRUE(preview.IsShow());
    // The first click after an opening Show has to be ignored; otherwise the tap that opened the
    // bubble would close it in the same gesture. Only the second tap closes it.
    tap();  // the tap that opened it
    EXPECT_TRUE(preview.IsShow());
    tap();
    EXPECT_FALSE(preview.IsShow());
    preview.Show(&data);
    // The start of a drag closes the bubble without any second tap, and the handler has to manage
    // with null event data.
    preview.OnBeginDrag(nullptr);
    EXPECT_FALSE(preview.IsShow());
}

TEST_F(AwardPreviewTest, ABubbleAtTheRightEdgeIsShiftedInsideWhileItsArrowPointsAtTheControl) {
    PermanentAwardData data;
    data.AwardStr = "Gold:100";
    data.Width = 600;
    data.WidthArea = 465;
    data.WorldPos = {5.0f, 0.0f, 0.0f};  // 500 canvas units right of the centre
    preview.Show(&data);
    play(0.05);
    // Unclamped, the centre would sit at 500 and the right edge at 500 + 300 = 800. The clamp
    // moves the centre to 465 - 300 = 165, so centre plus half the width must give 465.
    const plat::Transform& tips = at("Tran_Tips").transform();
    const float width = at("Tran_Tips").getComponent<plat::RectTransform>()->sizeDelta().x;
    EXPECT_FLOAT_EQ(width, 600.0f);
    EXPECT_NEAR(tips.localPosition().x + width / 2.0f, 465.0f, 1e-2f);
    // Read in world space, since the arrow is a child of the shifted bubble: its local offset has
    // to make up for the shift so that it stays at the control's x of 5.
    EXPECT_NEAR(at("Tran_Tips/Img_Direction").transform().position().x, 5.0f, 1e-4f);
    EXPECT_GT(tips.localPosition().y, 0.0f);  // above the control
}

TEST_F(AwardPreviewTest, TheTextLineSetsTheRowsPlaceByLanguageAndARequestWithNothingIsRefused) {
    struct Case {
        ELanguageType language;
        EAwardPreviewPos dir;
        float k;
    };
    // k is the offset expected for each pair of language and direction, added to 40 minus the
    // height of the text line. If the line were 30 high, Zh_cn with Up would put the rows at 40 -
    // 30 - 35 = -25, and English with Up at -5.
    for (const Case& c : {Case{ELanguageType::Zh_cn, EAwardPreviewPos::Up, -35},
                          Case{ELanguageType::English, EAwardPreviewPos::Up, -15},
                          Case{ELanguageType::Zh_cn, EAwardPreviewPos::Down, -25},
                          Case{ELanguageType::English, EAwardPreviewPos::Left, -5}}) {
        SCOPED_TRACE(static_cast<int>(c.language) * 10 + static_cast<int>(c.dir));
        // The language is set before Show because the text line's height, which the expected
        // position depends on, follows from the text and font of the current language.
        localize->SetCurrentLanguage(c.language);
        PermanentAwardData data;
        data.AwardStr = "Gold:5";
        data.Text = "award_preview_title";
        data.Dir = c.dir;
        // Gives each case its own position, so that no request looks like a repeat of the one
        // before it.
        data.WorldPos = {0.1f * static_cast<float>(c.dir) + 0.01f * static_cast<float>(c.language), 0.0f,
                         0.0f};
        preview.Show(&data);
        const float textHeight = at("Tran_Tips/Txt_Item").getComponent<plat::RectTransform>()->rect().height;
        EXPECT_GT(textHeight, 0.0f);
        EXPECT_NEAR(at("Tran_Tips/Tran_AllItems").transform().localPosition().y, 40.0f - textHeight + c.k,
                    1e-3f);
        preview.Close();
    }
    PermanentAwardData nothing;
    nothing.WorldPos = {3, 3, 0};
    preview.Show(&nothing);
    EXPECT_FALSE(preview.IsShow());
    // Read before the null request below, so the single message counted belongs to the request
    // that has neither awards nor text.
    EXPECT_EQ(countLogged("显示奖励预览框出错!奖励列表和文本为空"), 1u);
    preview.Show(nullptr);
    EXPECT_FALSE(preview.IsShow());
}

TEST_F(AwardPreviewTest, NonRewardEntriesShowInTheirOwnGroupWithTheirColoursAndNoPlusSign) {
    PermanentAwardData data;
    data.Text = "award_preview_title";
    data.WorldPos = {0.2f, 0.0f, 0.0f};
    // The first entry sets its text, shadow and outline to three different colours, so a mix-up
    // between them shows in the checks below. The third has a text colour that cannot be parsed.
    data.NotAwardDataList = {{"checker", "Double score", 1.5f, "#ff0000", "#00ff00", "#0000ff"},
                             {"btn_green", "Free spins", 1.0f, "", "", ""},
                             {"checker", "Bad colour", 1.0f, "not a colour", "", ""}};
    preview.Show(&data);
    play(0.05);
    EXPECT_EQ(rowCounts(), (std::vector<int>{3, 0, 0}));
    ASSERT_EQ(preview.Sols().size(), 3u);
    const char* texts[] = {"Double score", "Free spins", "Bad colour"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Sol_Award_Preview& sol = *preview.Sols()[i];
        EXPECT_FALSE(sol.IsAddIconShown());
        ASSERT_NE(sol.Transform_DoubleBuffItem(), nullptr);
        EXPECT_TRUE(sol.Transform_DoubleBuffItem()->activeSelf());
        // An entry carries all five groups at once and shows one of them, so the other four must
        // be switched off explicitly and not just left out of the check.
        for (plat::Node* other : {sol.Transform_NormalAward(), sol.Transform_Infinit(), sol.Transform_Head(),
                                  sol.Transform_InfiniteEnergy()}) {
            ASSERT_NE(other, nullptr);
            EXPECT_FALSE(other->activeSelf()) << other->name();
        }
        EXPECT_EQ(sol.Text_DoubleBuffCount()->text(), texts[i]);
    }
    Sol_Award_Preview& first = *preview.Sols()[0];
    EXPECT_EQ(first.Text_DoubleBuffCount()->color(), (plat::Color{1, 0, 0, 1}));
    plat::Node& text = first.Text_DoubleBuffCount()->node();
    EXPECT_EQ(text.getComponent<plat::Outline>()->effectColor(), (plat::Color{0, 0, 1, 1}));
    for (plat::Shadow* s : text.getComponents<plat::Shadow>()) {
        // Matches the exact type, so a component whose class derives from Shadow is skipped and
        // not held to the plain shadow's green.
        if (typeid(*s) == typeid(plat::Shadow)) {
            EXPECT_EQ(s->effectColor(), (plat::Color{0, 1, 0, 1}));
        }
    }
    EXPECT_FLOAT_EQ(first.Image_DoubleBuffIcon()->node().transform().localScale().x, 1.5f);
    // A colour that does not read leaves the template's and says so.
    EXPECT_EQ(preview.Sols()[2]->Text_DoubleBuffCount()->color(),
              preview.Sols()[1]->Text_DoubleBuffCount()->color());
    // Has to be read before the next Show, which passes the same unreadable colour again.
    EXPECT_EQ(countLogged("the text colour does not read"), 1u);

    // Entries without a text line show too; a later reward request brings the reward groups back.
    data.Text.clear();
    data.WorldPos = {0.4f, 0.0f, 0.0f};
    preview.Show(&data);
    EXPECT_TRUE(preview.IsShow());
    EXPECT_EQ(rowCounts(), (std::vector<int>{3, 0, 0}));
    PermanentAwardData rewards;
    rewards.AwardStr = "Gold:5";
    rewards.WorldPos = {0.6f, 0.0f, 0.0f};
    preview.Show(&rewards);
    EXPECT_EQ(rowCounts(), (std::vector<int>{1, 0, 0}));
    // Both groups are checked, since an entry that served the previous request could otherwise
    // keep its old group switched on beside the new one.
    EXPECT_TRUE(preview.Sols()[0]->Transform_NormalAward()->activeSelf());
    EXPECT_FALSE(preview.Sols()[0]->Transform_DoubleBuffItem()->activeSelf());
}

TEST_F(AwardPreviewTest, TheBubblePlaysItsInAnimationOnceItHasSettled) {
    PermanentAwardData data;
    data.AwardStr = "Gold:5";
    data.WorldPos = {0.3f, 0.3f, 0.0f};
    preview.Show(&data);
    plat::Animator* animator = at("Tran_Tips").getComponent<plat::Animator>();
    ASSERT_NE(animator, nullptr);
    // A single frame of 0.01 s stays inside the settling time, so the animation must not have
    // begun. The frame after play gives the animator one more update in which to enter the state
    // once the bubble has settled.
    frames(1, 0.01);
    EXPECT_FALSE(animator->currentState(0).isName(Permanent_AwardPreview::kInAnimation));
    play(0.05);
    frames(1);
    EXPECT_TRUE(animator->currentState(0).isName(Permanent_AwardPreview::kInAnimation));
}

class AwardPreviewViewsTest : public test::OverlayFixture {
protected:
    AwardPreviewViewsTest() {
        preview.SetItemTable([](const std::string& id) -> std::optional<AwardItemInfo> {
            // Types falling in the listed order, so the bubble keeps it.
            if (id == "Gold") return AwardItemInfo{9, 0, "btn_green", false, ""};
            if (id == "InfiniteProp_1") return AwardItemInfo{8, 1, "checker", true, ""};
            if (id == "InfiniteEnergy") return AwardItemInfo{7, 0, "checker", true, ""};
            // The only item here with a last field naming a head, and the one expected in the Head
            // group. The two items above share the same true flag yet land in different groups, so
            // that flag alone does not pick the view.
            if (id == "Head_1") return AwardItemInfo{6, 0, "checker", false, "Head_1"};
            return std::nullopt;
        });
    }
    Permanent_AwardPreview& preview = overlay<Permanent_AwardPreview>("Permanent_AwardPreview");
};

TEST_F(AwardPreviewViewsTest, EachRewardShowsInTheGroupItsItemCallsFor) {
    PermanentAwardData data;
    data.AwardStr = "Gold:100+InfiniteProp_1:2+InfiniteEnergy:0.5+Head_1:1";
    data.WorldPos = {0.1f, 0.0f, 0.0f};
    preview.Show(&data);
    ASSERT_EQ(preview.Sols().size(), 4u);
    struct Case {
        EAwardView view;
        const char* count;
    };
    // The count text depends on the view: Normal shows the bare number, Infinite and Head put an x
    // before it, and InfiniteEnergy turns 0.5 into 0.5 * 60 = 30.
    const Case cases[] = {{EAwardView::Normal, "100"},
                          {EAwardView::Infinite, "x2"},
                          {EAwardView::InfiniteEnergy, "30"},
                          {EAwardView::Head, "x1"}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Sol_Award_Preview& sol = *preview.Sols()[i];
        // The order must match the numeric values of EAwardView, because a case's view is cast to
        // an index into this array.
        const std::pair<plat::Node*, plat::Text*> groups[] = {
            {sol.Transform_NormalAward(), sol.Text_Count()},
            {sol.Transform_Infinit(), sol.Text_Infinit()},
            {sol.Transform_InfiniteEnergy(), sol.Text_Count_InifiniteEnergy()},
            {sol.Transform_Head(), sol.Text_Count_Head()}};
        for (std::size_t g = 0; g < 4; ++g) {
            ASSERT_NE(groups[g].first, nullptr);
            ASSERT_NE(groups[g].second, nullptr);
            EXPECT_EQ(groups[g].first->activeSelf(), g == static_cast<std::size_t>(cases[i].view)) << g;
        }
        // rfind with position 0 can only match at the start, so this is a prefix test: whatever
        // follows the number, such as a unit, is left free.
        EXPECT_EQ(groups[static_cast<std::size_t>(cases[i].view)].second->text().rfind(cases[i].count, 0), 0u)
            << groups[static_cast<std::size_t>(cases[i].view)].second->text();
        EXPECT_FALSE(sol.Transform_DoubleBuffItem()->activeSelf());
    }
    EXPECT_NE(preview.Sols()[3]->Image_Head(), nullptr);
}

}  // namespace award_preview_test
}  // namespace m3::ui
