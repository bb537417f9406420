#include "platform/ui/Dropdown.h"

#include "platform/testkit/UiTestKit.h"
#include "platform/tests/UiFixture.h"
#include "platform/ui/DrawList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::plat {
namespace dropdown_test {

class DropdownTest : public test::UiFixture {
protected:
    DropdownTest() {
        Node& n = imageBox(*root, "Drop", {0, 300}, {300, 60});
        drop = &n.addComponent<Dropdown>();
        drop->options = {"Easy", "Normal", "Hard"};
        caption = &box(n, "Label", {}, {300, 60}).addComponent<Text>();
        caption->setRaycastTarget(false);
        drop->setCaptionText(caption);
        drop->onValueChanged().add(
            Delegate<int>::bind(*drop, "heard", [this](int v) { heard.push_back(v); }));
        // Drawn after the dropdown in the same canvas, where the list opens.
        imageBox(*root, "Below", {0, 150}, {300, 200});
    }
    bool open() { return UiTestKit::click(runner, "RootCanvas/Drop") && drop->isExpanded(); }

    Dropdown* drop = nullptr;
    Text* caption = nullptr;
    std::vector<int> heard;
};

TEST_F(DropdownTest, AClickOpensTheListAboveThePageAndAnItemChoosesAndCloses) {
    EXPECT_EQ(caption->text(), "Easy");
    ASSERT_TRUE(open());
    Node* list = drop->list();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 3u);
    EXPECT_EQ(list->child(0).getComponent<Image>()->color(), Dropdown::kChosenColor);
    EXPECT_EQ(list->child(1).getComponent<Image>()->color(), Dropdown::kItemColor);
    // The list hangs below the dropdown, one row of its height per option.
    const Rect row = screenRectOf(platform(), list->child(2));
    EXPECT_NEAR(row.yMax(), screenOf({0, 270 - 120}).y, 0.5f);
    EXPECT_NEAR(row.height, 60.0f, 0.5f);

    // The item wins over the image drawn on top of it in the page.
    ASSERT_TRUE(UiTestKit::click(runner, "RootCanvas/Drop/Dropdown List/Item 2: Hard"));
    EXPECT_EQ(drop->value(), 2);
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_EQ(caption->text(), "Hard");
    EXPECT_FALSE(drop->isExpanded());
    runner.advance(1);
    EXPECT_EQ(UiTestKit::node(platform(), "RootCanvas/Blocker"), nullptr) << "the blocker goes with the list";
}

TEST_F(DropdownTest, TheBlockerOrTheDropdownAgainClosesWithoutChoosing) {
    ASSERT_TRUE(open());
    runner.input().tap(screenOf({-500, -900}));  // far from the list
    runner.advance(3);
    EXPECT_FALSE(drop->isExpanded());
    ASSERT_TRUE(open());
    ASSERT_TRUE(UiTestKit::click(runner, "RootCanvas/Drop"));
    EXPECT_FALSE(drop->isExpanded());
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(drop->value(), 0);

    // Disabling the dropdown closes its list; too many options open only the first ones.
    ASSERT_TRUE(open());
    drop->setEnabled(false);
    EXPECT_FALSE(drop->isExpanded());
    drop->setEnabled(true);
    drop->options.assign(Dropdown::kMaxShownOptions + 5, "x");
    drop->show();
    ASSERT_TRUE(drop->isExpanded());
    EXPECT_EQ(drop->list()->childCount(), Dropdown::kMaxShownOptions);
    EXPECT_TRUE(platform().log().contains("only the first 500 of 505 options open"));
}

}  // namespace dropdown_test
}  // namespace m3::plat
