/*
 * Feeds award texts and award types to a single reward widget and checks which of its parts become
 * visible. Constructing the fixture creates the widget under the holder, show() pushes one award
 * into it, and parts() turns the visible nodes into a string to compare. The widget is reused
 * between awards, so leftovers from the one before also count as failures.
 */
#include "pages/events/battle_pass/Sol_Award_BattlePass.h"
#include "pages/events/battle_pass/tests/BattlePassFixture.h"

#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"

#include <gtest/gtest.h>

namespace m3 {
namespace award_battle_pass_test {

using events::EBattlePassAwardView;
using events::Sol_Award_BattlePass;

class AwardBattlePassTest : public testkit::BattlePassFixture {
protected:
    AwardBattlePassTest() {
        useWidgetItems();
        widget = Sol_Award_BattlePass::Initialization("Sol_Award_BattlePass", holder, false, true, true, "",
                                                      false);
    }
    // With the default empty type, the award text alone decides the part shown.
    void show(const std::string& award, const std::string& type = "") {
        ActivityBattlePassAwardConfigData data;
        data.award = award;
        data.award_type = type;
        widget->UpdateData(data);
    }
    // The parts shown, in a fixed order: normal, gold, box, unlimited, unlimited lives.
    std::string parts() const {
        // Names are joined by a space, so gold and box showing together give "gold box" and fail a
        // case that expects one part; nothing shown gives an empty string.
        std::string out;
        const std::pair<const char*, const plat::Node*> all[] = {
            {"normal", widget->Tran_NormalAward.get()},
            {"gold", widget->Tran_Gold.get()},
            {"box", widget->Tran_BoxSpine.get()},
            {"infinite", widget->Tran_Infinite.get()},
            {"energy", widget->Tran_InifiniteEnergy.get()}};
        for (const auto& [name, node] : all)
            if (shown(node)) out += std::string(out.empty() ? "" : " ") + name;
        return out;
    }
    // Reads track 0 only. A missing spine, state or entry gives an empty string, and a looping
    // animation gets " loop" after its name.
    static std::string playing(const plat::SkeletonGraphic* spine) {
        const auto entry = spine && spine->state() ? spine->state()->getCurrent(0) : nullptr;
        return entry ? entry->animationName() + (entry->loop ? " loop" : "") : "";
    }
    Sol_Award_BattlePass* widget = nullptr;
};

TEST_F(AwardBattlePassTest, AStepAwardShowsOnePartByItsKindAndNothingForThePassOrBadInput) {
    ASSERT_TRUE(widget);
    // A non-empty type wins over the award: "Gold=5" with a known box type shows the box, and with
    // an unknown type shows nothing instead of falling back to gold.
    struct Case {
        const char* award;
        const char* type;
        const char* parts;
        EBattlePassAwardView view;
    } cases[] = {
        {"Gold=500", "", "gold", EBattlePassAwardView::Item},
        {"Prop_1=2+Gold=5", "", "normal", EBattlePassAwardView::Item},  // only the first item
        {"InfiniteProp_1=3600", "", "infinite", EBattlePassAwardView::Item},
        {"", "battlepass", "", EBattlePassAwardView::None},
        {"Gold=5", "commonGifttype1_03", "box", EBattlePassAwardView::Box},
        {"Gold=5", "noSuchBox", "", EBattlePassAwardView::None},
        {"zzz", "", "", EBattlePassAwardView::None},
        {"NoSuchItem=1", "", "", EBattlePassAwardView::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.award) + " / " + c.type);
        show("Gold=500");  // a reused widget: the last award's part must go
        show(c.award, c.type);
        EXPECT_EQ(parts(), c.parts);
        EXPECT_EQ(widget->Shown(), c.view);
        // Checked for the box and the empty cases too, not just for items.
        EXPECT_FALSE(widget->Btn_Click->interactable());
    }
    show("Gold=500");
    EXPECT_EQ(textOf(widget->Txt_Count_Gold.get()), "500");
    show("Prop_1=2");
    EXPECT_EQ(spriteOf(widget->Img_Icon.get()), "icon_prop_1");
}

TEST_F(AwardBattlePassTest, AWidgetKeepsItsFirstBoxAcrossBoxTypes) {
    show("", "commonGifttype1_03");
    plat::SkeletonGraphic* first = widget->BoxSpine();
    ASSERT_TRUE(first);
    EXPECT_EQ(playing(first), "close_breath loop");
    show("", "commonBoxtype1_02");
    // The same pointer and a single child together show that the second type neither replaced the
    // spine nor added another beside it.
    EXPECT_EQ(widget->BoxSpine(), first);
    EXPECT_EQ(widget->Tran_BoxSpine->childCount(), 1u);
}

}  // namespace award_battle_pass_test
}  // namespace m3
