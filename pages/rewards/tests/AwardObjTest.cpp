#include "pages/rewards/AwardObj.h"

#include "pages/rewards/Sol_Award_Reborn.h"
#include "pages/rewards/tests/RewardWidgetFixture.h"

#include "ui/effects/ParticleEntity.h"

#include <gtest/gtest.h>

namespace m3 {
namespace award_obj_test {

// A row of the older kind over the revive pack's template.
class ProbeRow : public SolWidgetOf<ProbeRow, AwardObj> {
public:
    plat::Ref<plat::Image> Img_Icon;
    plat::Ref<plat::Node> Tran_Infinite;
    plat::Ref<plat::Text> Txt_Infinite;
    plat::Ref<plat::Node> Tran_Effect;

    plat::Image* Icon() const override { return Img_Icon.get(); }
    plat::Node* InfinitTrans() const override { return Tran_Infinite.get(); }
    plat::Text* InfinitTime() const override { return Txt_Infinite.get(); }
    plat::Node* EffectTrans() const override { return Tran_Effect.get(); }

protected:
    void DeclareViews(SolViewTable& v) override {
        v.DeclareView("Img_Icon", "Img_Icon", Img_Icon);
        v.DeclareView("Txt_Count", "Txt_Count", CountField);
        v.DeclareView("Tran_Infinite", "Tran_Infinite", Tran_Infinite);
        v.DeclareView("Txt_Infinite", "Tran_Infinite/Txt_Infinite", Txt_Infinite);
        v.DeclareView("Tran_Effect", "Tran_Effect", Tran_Effect);
    }
};

class AwardObjTest : public testkit::RewardWidgetFixture {
protected:
    AwardObjTest() { useWidgetItems(); }
};

// The count or the time by the timed flag; the effect made at the first load even at -1, scaled
// 1.2 and kept; an unknown item hides the last reward and is logged once.
TEST_F(AwardObjTest, TheOlderRowShowsCountOrTimeAndOneEffect) {
    ProbeRow* row = ProbeRow::Initialization("Sol_Award_Reborn", holder);
    ASSERT_NE(row, nullptr);
    row->LoadData(Award("Prop_1", 2), -1);
    EXPECT_TRUE(shown(&row->CountField->node()));
    EXPECT_EQ(row->CountField->text(), "x2");
    EXPECT_FALSE(shown(row->Tran_Infinite.get()));
    EXPECT_EQ(spriteOf(row->Img_Icon.get()), "icon_prop_1");
    ParticleEntity* effect = row->Effect();
    ASSERT_NE(effect, nullptr);
    ASSERT_GT(effect->node().childCount(), 0u);
    EXPECT_FLOAT_EQ(effect->node().child(0).transform().localScale().x, 1.2f);

    row->LoadData(Award("InfiniteProp_1", 2), 40);
    EXPECT_FALSE(shown(&row->CountField->node()));
    EXPECT_TRUE(shown(row->Tran_Infinite.get()));
    EXPECT_EQ(row->Txt_Infinite->text(), "2h");
    EXPECT_EQ(row->Effect(), effect);
    EXPECT_EQ(row->Tran_Effect->childCount(), 1u);

    row->LoadData(Award("NoSuchItem", 1), 40);
    row->LoadData(Award("NoSuchItem", 1), 40);
    EXPECT_FALSE(shown(row->Tran_Infinite.get()));
    EXPECT_FALSE(row->Img_Icon->enabled());
    EXPECT_EQ(row->LoadedAward().Id, "InfiniteProp_1");
    EXPECT_EQ(countLogged("加载奖励失败,道具不存在,award.Id = NoSuchItem"), 1u);

    row->LoadData(Award("Prop_1", 4), 40);
    EXPECT_TRUE(row->Img_Icon->enabled());
    EXPECT_EQ(row->CountField->text(), "x4");

    row->ShowAwardEffect(false);
    EXPECT_FALSE(shown(row->Tran_Effect.get()));
    row->SetEffectSortingOrder(90);
    EXPECT_TRUE(shown(row->Tran_Effect.get()));
}

// The revive pack's row, reused for an id the table lacks, shows nothing of its last item; the id
// is logged once, and a known item shows again.
TEST_F(AwardObjTest, TheRevivePackRowHidesTheLastItemForAnUnknownOne) {
    Sol_Award_Reborn* row = Sol_Award_Reborn::Initialization("Sol_Award_Reborn", holder);
    ASSERT_NE(row, nullptr);
    row->InitData(Award("InfiniteProp_1", 2));
    ASSERT_TRUE(shown(row->Tran_Infinite.get()));
    row->InitData(Award("NoSuchItem", 1));
    row->InitData(Award("NoSuchItem", 1));
    EXPECT_FALSE(row->Img_Icon->enabled());
    EXPECT_FALSE(row->Txt_Count->enabled());
    EXPECT_FALSE(shown(row->Tran_Infinite.get()));
    EXPECT_EQ(countLogged("道具表里没有该道具 propId = NoSuchItem"), 1u);
    row->InitData(Award("Prop_1", 3));
    EXPECT_TRUE(row->Img_Icon->enabled());
    EXPECT_TRUE(row->Txt_Count->enabled());
    EXPECT_EQ(row->Txt_Count->text(), "x3");
}

}  // namespace award_obj_test
}  // namespace m3
