#include "pages/rewards/Page_Award_GoldStage.h"
#include "pages/rewards/Sol_GoldStage.h"
#include "pages/rewards/tests/AwardPagesFixture.h"

#include "data/ELevelType.h"

#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace m3 {
namespace gold_stage_page_test {

class GoldStagePageTest : public testkit::AwardPagesFixture {
protected:
    Page_Award_GoldStage* openStage(ui::WindowArgs args) {
        windows->ShowWindow(
            "Page_Award_GoldStage", std::move(args), {},
            ui::WindowCallback::bindUnowned(nullptr, "GoldStagePageTest.Closed", [n = closed] { ++*n; }));
        for (int i = 0; i < 10 && !page<Page_Award_GoldStage>("Page_Award_GoldStage"); ++i) frames(1, 0.01);
        return page<Page_Award_GoldStage>("Page_Award_GoldStage");
    }
    static float scaleOf(const plat::Node& node) { return node.transform().localScale().x; }
    std::shared_ptr<int> closed = std::make_shared<int>(0);
};

// The timeline: input blocked until 0.5 s; the description still at 0 when the title reaches 1.05;
// the four effects by 1.4 s; a close then calls the opener back once.
TEST_F(GoldStagePageTest, TheTimelineFreesInputAtHalfASecondAndAClosePaysTheOpenerBackOnce) {
    Page_Award_GoldStage* p = openStage({ELevelType::Difficult, std::int32_t{57}});
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(inputFree());
    EXPECT_FLOAT_EQ(scaleOf(*p->Tran_Continue), 0.0f);
    play(0.37, 0.01);
    EXPECT_FALSE(inputFree());
    EXPECT_NEAR(scaleOf(p->Txt_Title->node()), 1.05f, 0.05f);
    EXPECT_FLOAT_EQ(scaleOf(p->Txt_Des->node()), 0.0f);
    play(0.15, 0.01);
    EXPECT_TRUE(inputFree());
    play(1.0, 0.01);
    EXPECT_EQ(p->Tran_Effect->childCount(), 4u);
    EXPECT_FLOAT_EQ(scaleOf(p->Txt_Des->node()), 1.0f);
    const Sol_GoldStage* badge = p->Tran_GoldStage->child(0).getComponent<Sol_GoldStage>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->Txt_LevelId->text(), "57");
    p->OnShadeClick();
    p->OnSystemBack();
    ASSERT_TRUE(waitClosed("Page_Award_GoldStage"));
    play(0.2, 0.01);
    EXPECT_EQ(*closed, 1);
}

// Closed at once by the back key (the blocked taps cannot reach it): the timeline stops, the input it
// held is freed, and no effect is made later.
TEST_F(GoldStagePageTest, AnEarlyCloseStopsTheTimelineAndFreesTheInput) {
    Page_Award_GoldStage* p = openStage({ELevelType::Normal, std::int32_t{3}});
    ASSERT_NE(p, nullptr);
    play(0.15, 0.01);
    p->OnSystemBack();
    ASSERT_TRUE(waitClosed("Page_Award_GoldStage"));
    EXPECT_TRUE(inputFree());
    play(1.5, 0.01);
    EXPECT_TRUE(inputFree());
    EXPECT_EQ(*closed, 1);
}

TEST_F(GoldStagePageTest, TooFewOrWrongArgumentsShowNothingAndLeaveInputFree) {
    const ui::WindowArgs cases[] = {{}, {ELevelType::Normal}, {std::string("x"), std::int32_t{1}}};
    for (const ui::WindowArgs& args : cases) {
        SCOPED_TRACE(args.size());
        *closed = 0;
        Page_Award_GoldStage* p = openStage(args);
        ASSERT_NE(p, nullptr);
        frames(2, 0.01);
        EXPECT_TRUE(inputFree());
        EXPECT_EQ(p->Tran_Effect->childCount(), 0u);
        p->OnShadeClick();
        ASSERT_TRUE(waitClosed("Page_Award_GoldStage"));
        EXPECT_EQ(*closed, 1);
    }
}

}  // namespace gold_stage_page_test
}  // namespace m3
