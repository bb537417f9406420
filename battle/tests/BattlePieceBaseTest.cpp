/*
 * Drives views built on scene nodes and checks their transforms, sorting orders, drop states,
 * shadow placement and depth at init. The fixture starts a level first, so block lookups have a
 * board to read and the sounds the views make land in a log. A recording view keeps the orders it
 * is handed, which lets a test compare what the base class asked for with what the shadow renderer
 * got. Depth comes from a static init counter shared by the views, so tests that need an exact
 * depth set that counter first.
 */
#include "battle/views/BattlePieceBase.h"

#include "battle/BattleViewObserver.h"
#include "battle/tests/BattleStage.h"
#include "battle/views/PieceSprite.h"

#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace m3 {
namespace battle_piece_base_test {

// A piece view that drops, in the Pieces layer, recording what it is asked.
class DroppingPiece : public plat::Cloneable<DroppingPiece, BattlePieceBase> {
public:
    // The order the view falls back to when its drop ends: DropState_None in the drop test expects
    // -479 * 20.
    std::int32_t _sortingOrder() const override { return -479; }
    bool _canDrop() const override { return true; }
    void OnInitData(BlockBase*) override {}
    // Folds the flag into the number, so one recorded value shows both the order and whether it
    // was multiplied: (-390, true) is kept as -7800.
    void OnSetSortingOrder(std::int32_t order, bool multiplication) override {
        orders.push_back(multiplication ? order * 20 : order);
    }
    void HandleDropStateChanged(EDropState state) override { handled.push_back(state); }
    std::vector<std::int32_t> orders;
    std::vector<EDropState> handled;
};

struct SoundLog : BattleViewObserver {
    void OnStatus(EBattleStatus) override {}
    void OnSpawn(BattleObjectType) override {}
    void OnDespawn(BattleObjectType) override {}
    // Copies the name into a string, since a string_view may not outlive the call.
    void OnSound(std::string_view name) override { sounds.emplace_back(name); }
    void OnVibrate(std::int32_t) override {}
    std::vector<std::string> sounds;
};

class BattlePieceBaseTest : public test::BattleStage {
protected:
    // The log is registered before the level loads and starts. As a member it is already
    // constructed when this body runs, so its address is good to hand out. The drop test expects
    // zero sounds after its first steps, so starting the level must not log one.
    BattlePieceBaseTest() {
        BattleManager::SetServices({nullptr, nullptr, nullptr, &sounds});
        EXPECT_TRUE(GameDirector::getInstance().loadLevelData(test::readLevelFile("plain_4colors.json")));
        GameDirector::getInstance().gameStart();
    }
    // A view on its own object with a shadow child.
    template <class T>
    T& makeView(const std::string& name) {
        plat::Node& node = platform().scenes().activeScene().createRoot(name);
        T& view = node.addComponent<T>();
        plat::Node& shade = node.createChild("Shade");
        // The shadow is wired by hand and must be set before a test moves or sorts the view, as
        // the tests read its renderer directly.
        view._shadeSprite = plat::Ref<plat::SpriteRenderer>(shade.addComponent<plat::SpriteRenderer>());
        return view;
    }
    // Takes column first, then row. The result can be null, so callers assert on it before use.
    BlockBase* pieceAt(std::int32_t column, std::int32_t row) {
        return GameDirector::getInstance().getMatchDataPool().getPiecesWithPos(column, row);
    }
    SoundLog sounds;
};

TEST_F(BattlePieceBaseTest, EntityTransformsAndRendererOrders) {
    PieceSprite& view = makeView<PieceSprite>("View");
    view.SetLocalScale(0.8f, 0.8f, 0.8f);
    // Only x and y of the scale are taken: the 0.8 passed for z ends up as 0.
    EXPECT_EQ(view.node().transform().localScale(), (plat::Vec3{0.8f, 0.8f, 0.0f}));
    plat::Node& parent = platform().scenes().activeScene().createRoot("Parent");
    view.SetParent(&parent);
    // A null parent is ignored rather than detaching the node, so the earlier parent is still in
    // place.
    view.SetParent(nullptr);
    EXPECT_EQ(view.node().parent(), &parent);

    plat::Node& host = platform().scenes().activeScene().createRoot("Renderers");
    plat::SpriteRenderer& single = host.addComponent<plat::SpriteRenderer>();
    for (bool multiplication : {true, false}) {
        BattleEntityBase::SetRendererSortingOrder(&single, -479, multiplication);
        EXPECT_EQ(single.sortingOrder(), multiplication ? -9580 : -479);
    }
    BattleEntityBase::SetRendererSortingOrder(nullptr, 5, true);  // skipped
    std::vector<plat::SpriteRenderer*> made;
    // The list is ranked by present order and then numbered upwards from 100. Orders 5, 2, 2
    // become 102, 100, 101: the two equal ones keep their place in the list, so an unstable sort
    // could swap them.
    for (int order : {5, 2, 2}) {
        made.push_back(&host.createChild("R" + std::to_string(order)).addComponent<plat::SpriteRenderer>());
        made.back()->setSortingOrder(order);
    }
    std::vector<plat::Renderer*> list(made.begin(), made.end());
    BattleEntityBase::SetRendererSortingOrder(list, 100, false);
    EXPECT_EQ(made[1]->sortingOrder(), 100);
    EXPECT_EQ(made[2]->sortingOrder(), 101);
    EXPECT_EQ(made[0]->sortingOrder(), 102);
}

TEST_F(BattlePieceBaseTest, DropStatesChangeTheOrderOnceEachAndLandWithOneSound) {
    DroppingPiece& view = makeView<DroppingPiece>("Piece");
    struct Step {
        EDropState state;
        std::vector<std::int32_t> orders;  // what the view's renderers were given
        std::size_t sounds;
    };
    // Each step builds on the state left by the one before. Straight gives -7800, slant -6080, and
    // landing returns to -9580 with the first sound. Repeating a state gives no order and no
    // further sound, so a view told twice that it has landed is heard once.
    const Step steps[] = {
        {EDropState::DropState_IsMoveStraight, {-390 * 20}, 0},
        {EDropState::DropState_IsMoveStraight, {}, 0},  // the same state again changes nothing
        {EDropState::DropState_IsMoveSlant, {-304 * 20}, 0},
        {EDropState::DropState_None, {-479 * 20}, 1},
        {EDropState::DropState_None, {}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.state));
        // Orders are cleared for each step but sounds are not, so the expected sound counts are
        // running totals.
        view.orders.clear();
        view.OnDropStateChanged(step.state);
        EXPECT_EQ(view.orders, step.orders);
        EXPECT_EQ(sounds.sounds.size(), step.sounds);
        // A repeated state has no expected order, and front() on an empty vector is undefined.
        // Otherwise the shadow sits one below the multiplied order, for example -7801 under -7800.
        if (!step.orders.empty()) {
            EXPECT_EQ(view._shadeSprite->sortingOrder(), step.orders.front() - 1);
        }
    }
    EXPECT_EQ(sounds.sounds, std::vector<std::string>{"sfx_drop"});
    // A view that does not drop ignores drop states.
    PieceSprite& still = makeView<PieceSprite>("Still");
    still.OnDropStateChanged(EDropState::DropState_IsMoveSlant);
    EXPECT_EQ(still.CurrentDropState(), EDropState::DropState_None);
}

TEST_F(BattlePieceBaseTest, TheShadowSitsBelowTheViewInItsOwnFrameAndInTheMultipliedBand) {
    DroppingPiece& view = makeView<DroppingPiece>("Piece");
    struct Case {
        float degrees;
        plat::Vec3 offset;
    };
    // Offsets are in world space from the view at (1, 2): at 0 degrees the shadow lands at (1,
    // 1.96), at 90 degrees at (0.96, 2). 45 degrees has no offset, so the shadow lies on the view
    // itself.
    const Case cases[] = {{0.0f, {0.0f, -0.04f, 0.0f}}, {90.0f, {-0.04f, 0.0f, 0.0f}}, {45.0f, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        view.node().transform().setLocalPosition({1.0f, 2.0f, 0.0f});
        view.SetLocalEulerAngles(0.0f, 0.0f, c.degrees);
        view.FormatShadePosition();
        const plat::Vec3 at = view._shadeSprite->node().transform().position();
        EXPECT_NEAR(at.x, 1.0f + c.offset.x, 1e-4f);
        EXPECT_NEAR(at.y, 2.0f + c.offset.y, 1e-4f);
    }
    // The view gets the plain -479, yet its shadow gets -479 * 20 - 1 = -9581. The shadow ignores
    // the flag here, unlike that of the fly sprite, which follows it.
    view.SetSortingOrder(-479, false);
    EXPECT_EQ(view._shadeSprite->sortingOrder(), -9581);
    EXPECT_EQ(view.orders.back(), -479);
}

TEST_F(BattlePieceBaseTest, InitBindsTheBlockAndEachInitStepsAlongZ) {
    DroppingPiece& first = makeView<DroppingPiece>("First");
    DroppingPiece& second = makeView<DroppingPiece>("Second");
    BlockBase* block = pieceAt(2, 3);
    ASSERT_NE(block, nullptr);
    // The two inits must directly follow each other, because the depth difference checked below is
    // one step of the shared counter.
    first.InitData(block);
    second.InitData(block);
    EXPECT_EQ(first.Block(), block);
    EXPECT_EQ(first.BlockId(), block->ObjUUID());
    const MatchVec2 cell = GameDirector::getInstance().pointForColumnRow(2, 3);
    EXPECT_NEAR(first.node().transform().localPosition().x, cell.X(), 1e-5f);
    EXPECT_NEAR(second.node().transform().localPosition().z - first.node().transform().localPosition().z,
                0.000001f, 1e-8f);
    // Hits shown count down, never below 0; a reset drops the block.
    first.SetRecordCurrentLevel(1);
    // Starting from 1, the first call brings the count to 0 and the second must leave it there.
    first.Clear();
    first.Clear();
    EXPECT_EQ(first.GetRecordCurrentLevel(), 0);
    // Leaves the view in a state other than None, so the reset has something to undo.
    first.OnDropStateChanged(EDropState::DropState_IsMoveSlant);
    first.ResetData();
    EXPECT_EQ(first.Block(), nullptr);
    EXPECT_EQ(first.CurrentDropState(), EDropState::DropState_None);
}

TEST_F(BattlePieceBaseTest, TheDepthOfEachInitWrapsInsideItsBandInsteadOfStalling) {
    DroppingPiece& view = makeView<DroppingPiece>("Piece");
    BlockBase* block = pieceAt(0, 0);
    ASSERT_NE(block, nullptr);
    // Depth is the low 20 bits of the index times 0.000001. 0xFFFFF is 1048575 and gives 1.048575,
    // the top of the band; 0x100000 wraps to 0. 16777216 is 16 * 0x100000, so it also gives 0, and
    // the next index gives 0.000001.
    struct Case {
        std::uint32_t index;
        float z;
    };
    // A float count stops growing at 2^24; the wrapping count keeps each init apart.
    const Case cases[] = {
        {16777216u, 0.0f}, {16777217u, 0.000001f}, {0xFFFFFu, 1.048575f}, {0x100000u, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        BattlePieceBase::SetInitIndex(c.index);
        view.InitData(block);
        EXPECT_NEAR(view.node().transform().localPosition().z, c.z, 1e-6f);
        // Only the depth wraps at 20 bits; the counter itself goes on by one for each init.
        EXPECT_EQ(BattlePieceBase::InitIndex(), c.index + 1);
    }
    // The largest 32-bit value rolls over to 0, which is well defined for an unsigned counter.
    BattlePieceBase::SetInitIndex(0xFFFFFFFFu);
    view.InitData(block);
    EXPECT_EQ(BattlePieceBase::InitIndex(), 0u);
}

}  // namespace battle_piece_base_test
}  // namespace m3
