#include "pages/rewards/FloatTips.h"

#include "pages/rewards/tests/RewardWidgetFixture.h"

#include "platform/anim/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace float_tips_test {

// The float sprite of the gold row, of a size no icon has.
class FloatTipsTest : public testkit::RewardWidgetFixture {
protected:
    FloatTipsTest() : RewardWidgetFixture({{"ui/float_gold.png", test::tinyPng(6, 3)}}) {}
};

// The infinity mark only for a timed item that is not unlimited lives; a float sprite at its own size.
TEST_F(FloatTipsTest, TheClaimFloatShowsTheItemAsItFloats) {
    struct Case {
        const char* id;
        float count;
        bool mark;
        const char* text;
        const char* sprite;
    };
    const Case cases[] = {{"InfiniteProp_1", 2.5f, true, "2.5h", "icon_infiniteprop_1"},
                          {"InfiniteEnergy", 2.0f, false, "2h", "icon_infiniteenergy"},
                          {"Prop_1", 3.0f, false, "x3", "icon_prop_1"},
                          {"Gold", 20.0f, false, "20", "float_gold"}};
    useWidgetItems();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Sol_ClaimAward_Float* tip = Sol_ClaimAward_Float::Initialization("Sol_ClaimAward_Float", holder);
        ASSERT_NE(tip, nullptr);
        tip->InitData({Award(c.id, c.count), {2.0f, 2.0f, 1.0f}, {0.0f, 0.0f, 0.0f}});
        frames(2);
        EXPECT_EQ(shown(&tip->Img_Infinite->node()), c.mark);
        EXPECT_EQ(tip->Txt_Count->text(), c.text);
        EXPECT_FLOAT_EQ(tip->Tran_Scale->transform().localScale().x, 2.0f);
        EXPECT_EQ(spriteOf(tip->Img_Icon.get()), c.sprite);
        if (std::string(c.sprite) == "float_gold") {
            const plat::Vec2 size = tip->Img_Icon->node().getComponent<plat::RectTransform>()->sizeDelta();
            EXPECT_FLOAT_EQ(size.x, 6.0f);
            EXPECT_FLOAT_EQ(size.y, 3.0f);
        }
    }
}

// A reused float loaded with an id the table lacks shows nothing of its last item; the id is
// logged once, and a known item shows again.
TEST_F(FloatTipsTest, TheClaimFloatHidesTheLastItemForAnUnknownOne) {
    Sol_ClaimAward_Float* tip = Sol_ClaimAward_Float::Initialization("Sol_ClaimAward_Float", holder);
    ASSERT_NE(tip, nullptr);
    tip->InitData({Award("InfiniteProp_1", 2.0f), {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}});
    ASSERT_TRUE(shown(&tip->Img_Infinite->node()));
    for (int i = 0; i < 2; ++i) tip->InitData({Award("NoSuchItem", 1.0f), {1.0f, 1.0f, 1.0f}, {0, 0, 0}});
    EXPECT_FALSE(tip->Img_Icon->enabled());
    EXPECT_FALSE(tip->Txt_Count->enabled());
    EXPECT_FALSE(shown(&tip->Img_Infinite->node()));
    EXPECT_EQ(countLogged("加载奖励失败,道具不存在,award.Id = NoSuchItem"), 1u);
    tip->InitData({Award("Prop_1", 3.0f), {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}});
    EXPECT_TRUE(tip->Img_Icon->enabled());
    EXPECT_TRUE(tip->Txt_Count->enabled());
    EXPECT_EQ(tip->Txt_Count->text(), "x3");
}

// The float goes at the end of its clip; one that cannot play still goes after 2 s, logged; one
// handed back stays for its owner.
TEST_F(FloatTipsTest, TheClaimFloatAlwaysEnds) {
    Sol_ClaimAward_Float* played = Sol_ClaimAward_Float::Initialization("Sol_ClaimAward_Float", holder);
    ASSERT_NE(played, nullptr);
    plat::Ref<plat::Node> playedNode(played->node());
    played->ShowFloatAni();
    play(1.2);
    EXPECT_FALSE(playedNode.alive());

    Sol_ClaimAward_Float* stuck = Sol_ClaimAward_Float::Initialization("Sol_ClaimAward_Float", holder);
    ASSERT_NE(stuck, nullptr);
    plat::Ref<plat::Node> stuckNode(stuck->node());
    stuck->Tran_Ani->getComponent<plat::Animator>()->destroy();
    frames(1);
    stuck->ShowFloatAni();
    play(1.5);
    EXPECT_TRUE(stuckNode.alive());
    play(0.8);
    EXPECT_FALSE(stuckNode.alive());
    EXPECT_EQ(countLogged("Sol_ClaimAward_Float: cannot play"), 1u);

    Sol_ClaimAward_Float* pooled = Sol_ClaimAward_Float::Initialization("Sol_ClaimAward_Float", holder);
    ASSERT_NE(pooled, nullptr);
    int back = 0;
    pooled->ShowFloatAniAndCallBack([&](Sol_ClaimAward_Float& w) { back += &w == pooled ? 1 : 100; });
    play(1.2);
    EXPECT_EQ(back, 1);
    EXPECT_TRUE(plat::Ref<plat::Node>(pooled->node()).alive());
}

// The gold tip's amount is invisible for 0.3 s, then opaque until its event fades it; the tip
// goes at the end of its animation, or after 2 s without one.
TEST_F(FloatTipsTest, TheGoldTipShowsItsAmountThenGoes) {
    Sol_GetGold_FloatTip* tip = Sol_GetGold_FloatTip::Initialization("Sol_GetGold_FloatTip", holder);
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->Spine(), nullptr);
    plat::Ref<plat::Node> tipNode(tip->node());
    tip->InitData("+20");
    EXPECT_EQ(tip->Txt_GoldCount->text(), "+20");
    play(0.2);
    EXPECT_LT(tip->Txt_GoldCount->color().a, 0.1f);
    play(0.2);
    EXPECT_FLOAT_EQ(tip->Txt_GoldCount->color().a, 1.0f);
    play(0.6);  // past the fade event at 0.5 s
    EXPECT_LT(tip->Txt_GoldCount->color().a, 1.0f);
    play(1.0);
    EXPECT_FALSE(tipNode.alive());
}

}  // namespace float_tips_test
}  // namespace m3
