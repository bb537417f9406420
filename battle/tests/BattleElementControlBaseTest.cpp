/*
 * Checks what the element control base does around its overridable hooks, on a staged battle
 * running a level with fences. A recording control stands in for a concrete kind, with its kind,
 * its tiled flag and the view it hands out chosen by each test. One test posts a match and
 * compares the order of the hooks; the other follows the corner grid through a restart and then
 * the registration of created views.
 */
#include "battle/views/BattleElementControlBase.h"

#include "battle/tests/BattleStage.h"
#include "battle/views/PieceSprite.h"

#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/BoardGlobals.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace battle_element_control_base_test {

// An element control of a given kind that records what reaches its hooks.
class RecordingElementControl : public BattleElementControlBase {
public:
    // The view is only borrowed and may be null, in which case DoCreate makes nothing.
    RecordingElementControl(ItemTypeEnum kind, bool tiled, PieceSprite* view)
        : kind_(kind), tiled_(tiled), view_(view) {}
    ItemTypeEnum ItemType() const override { return kind_; }
    bool IsTiledElement() const override { return tiled_; }
    std::vector<std::string> calls;

protected:
    BattlePieceBase* DoCreate(ItemBase*) override { return view_; }
    void DoGameRestart() override { calls.push_back("restart"); }
    void OnReceiveOtherMsg(MsgDispatchType type, const MsgBase&) override {
        calls.push_back("other " + std::to_string(static_cast<int>(type)));
    }
    // Shares one list with the other hooks, so a test can see that clearing came before the
    // general message.
    void Clear(const MsgItemMatch&) override { calls.push_back("clear"); }

private:
    ItemTypeEnum kind_;
    bool tiled_;
    PieceSprite* view_;
};

class BattleElementControlBaseTest : public test::BattleStage {
protected:
    BattleElementControlBaseTest() {
        // Both tests enter level 3, which is this entry.
        levels["Level_3"] = test::readLevelFile("fences.json");
        start({});
    }
    // Gives null when the pool has no list for the kind or an empty one, so callers assert before
    // use. The pointer stays owned by the pool, and the cast is unchecked: ask only for kinds
    // whose elements are ItemBase objects.
    ItemBase* firstElement(MyElement kind) {
        const auto* list = GameDirector::getInstance().getMatchDataPool().getElementList(kind);
        if (list == nullptr || list->empty()) return nullptr;
        return static_cast<ItemBase*>(list->front().get());
    }
};

TEST_F(BattleElementControlBaseTest, AMatchOfItsOwnKindIsClearedBeforeEveryMessageGoesOn) {
    enter(3);
    ItemBase* fence = firstElement(MyElement::Ele_Fence);
    ASSERT_NE(fence, nullptr);
    // Takes its kind from the fence itself, so the match below is its own by construction, while
    // the Jam control sees the same message as a stranger.
    RecordingElementControl own(fence->ItemType, false, nullptr);
    RecordingElementControl other(ItemTypeEnum::ItemType_Jam, false, nullptr);
    MsgItemMatch match;
    match.matchItem = fence;
    MsgDispatch::getInstance().postMsg(MsgDispatchType::Msg_ItemMatch, match);
    const std::string matched = "other " + std::to_string(static_cast<int>(MsgDispatchType::Msg_ItemMatch));
    EXPECT_EQ(own.calls, (std::vector<std::string>{"clear", matched}));
    EXPECT_EQ(other.calls, (std::vector<std::string>{matched}));
    own.Release();
    other.Release();
}

// Tiles here sit on cell corners, and a row of n cells has n + 1 of them: a 9 by 9 board would
// need a 10 by 10 grid.
TEST_F(BattleElementControlBaseTest, TiledKindsKeepACornerGridOneLargerThanTheBoard) {
    BattleManager& manager = enter(3);
    const BoardGlobals& board = GameDirector::getInstance().getMatchDataPool().boardGlobals();
    plat::Node& node = platform().scenes().activeScene().createRoot("Corner");
    PieceSprite& corner = node.addComponent<PieceSprite>();
    RecordingElementControl tiled(ItemTypeEnum::ItemType_Fence, true, &corner);
    // Differs in both respects: not tiled, so its grid stays empty, and without a view, so its
    // Create returns null.
    RecordingElementControl plain(ItemTypeEnum::ItemType_Jam, false, nullptr);
    // Handed the battle's context as the battle hands the controls it loads.
    tiled.SetViewContext(manager.ViewContext());
    plain.SetViewContext(manager.ViewContext());
    auto& grid = tiled.TiledBlockArray();
    ASSERT_EQ(grid.size(), static_cast<std::size_t>(board.TotalNumRows + 1));
    ASSERT_EQ(grid[0].size(), static_cast<std::size_t>(board.TotalNumColumns + 1));
    EXPECT_TRUE(plain.TiledBlockArray().empty());
    // Fills one cell so that the restart has something to empty; the size check afterwards shows
    // that the cells are reset and not removed.
    grid[1][2] = &corner;
    tiled.GameRestart();  // the grid emptied, then the kind's own restart
    plain.GameRestart();
    EXPECT_EQ(tiled.TiledBlockArray()[1][2], nullptr);
    EXPECT_EQ(tiled.TiledBlockArray().size(), static_cast<std::size_t>(board.TotalNumRows + 1));
    EXPECT_EQ(tiled.calls, std::vector<std::string>{"restart"});
    EXPECT_EQ(plain.calls, std::vector<std::string>{"restart"});
    // Create registers what DoCreate makes, under the item's id; nothing made registers nothing.
    ItemBase* fence = firstElement(MyElement::Ele_Fence);
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(tiled.Create(fence), &corner);
    // Looks the view up through the manager, which shows that Create registered it and did not
    // merely return it.
    EXPECT_EQ(manager.GetElementObject(fence->ObjUUID()), &corner);
    EXPECT_EQ(plain.Create(fence), nullptr);
    EXPECT_EQ(plain.MissionType(), BattleHelper::GetPiecesMissionType(ItemTypeEnum::ItemType_Jam));
    tiled.Release();
    plain.Release();
}

}  // namespace battle_element_control_base_test
}  // namespace m3
