// A booster added as one row of the booster table, with its item rows, goes the whole way through
// the battle: picked on the bar, applied by a touch, deducted from the stock and recorded, its
// unlimited form never deducted, and an advert grant of it spent before the stock.

#include "battle/BattlePropUseControl.h"
#include "battle/tests/PropStage.h"

#include "core/util/BoosterKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace m3 {
namespace booster_row_chain_test {

constexpr BoosterKind kSample = M3_BOOSTER_ROW("Prop_98", "InfiniteProp_98", Board, Hammer, -1, 0,
                                               "item_name_Prop_98", "item_desc_Prop_98", "icon_prop_98");

constexpr const char* kItems = R"j({"TableName":"ConfigItem_TableData","Datas":[
    {"Id":"Prop_5","Type":2},{"Id":"Prop_98","Type":2},
    {"Id":"InfiniteProp_98","Type":2,"IsInfiniteProp":1}]})j";

struct Case {
    const char* pick;
    std::int32_t granted;  // advert grants of Prop_98 on the bar before the pick
    std::int32_t left;     // of Prop_98 after the strike
    bool recorded;         // the deduction went to the battle's records
};

const Case kCases[] = {
    {"Prop_98", 0, 2, true},
    {"InfiniteProp_98", 0, 3, false},  // the unlimited form acts as Prop_98 and is never deducted
    {"Prop_98", 1, 3, false},          // the grant is spent, not the stock
};

class BoosterRowChainTest : public test::PropStage, public ::testing::WithParamInterface<Case> {
protected:
    BoosterRowChainTest() {
        putTable("ConfigItem_TableData", kItems);
        levelRow(R"j({"Id":1,"HardLevel":0})j");
    }
    bool journaled(const std::string& line) const {
        return std::find(journal.begin(), journal.end(), line) != journal.end();
    }
    ScopedBoosterRow row{kSample};
};

TEST_P(BoosterRowChainTest, TheAddedRowIsPickedStrikesAndIsDeductedAsAShippedOne) {
    const Case& c = GetParam();
    ASSERT_TRUE(row.added());
    BattleManager& manager = play();
    Prop stock;
    stock.Id = "Prop_98";
    stock.Count = 3;
    user->AddProp(&stock);
    if (c.granted > 0) props().BattleInProp_AddIteamBarProp("Prop_98", c.granted);
    ASSERT_TRUE(props().ClickUseProp(c.pick));
    EXPECT_EQ(props().UsingPropID(), c.pick);
    // The touch is the hammer's: it takes it, spends the pick and locks the board.
    ASSERT_TRUE(props().TryUsePropAtColumnRow(3, 3, -1, -1));
    EXPECT_FALSE(props().IsUsingProp());
    EXPECT_FALSE(manager.IsTouchEnabled());
    EXPECT_EQ(props().PropUseCount, 1);
    EXPECT_TRUE(seen.saw("hammer cell=3,3"));
    EXPECT_EQ(user->GetItemCount("Prop_98"), c.left);
    EXPECT_EQ(journaled("prop 1 Prop_98 left=2 x1"), c.recorded);
    EXPECT_TRUE(props().ItemBarProps().empty());
    idle(0.8);
    EXPECT_TRUE(seen.saw("strike kind=hammer shake=1"));
}

INSTANTIATE_TEST_SUITE_P(Picks, BoosterRowChainTest, ::testing::ValuesIn(kCases));

}  // namespace booster_row_chain_test
}  // namespace m3
