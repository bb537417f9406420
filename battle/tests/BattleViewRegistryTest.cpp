#include "battle/BattleManager.h"
#include "battle/tests/BoardStage.h"
#include "battle/views/NeutralPieceView.h"
#include "battle/views/PieceSprite.h"

#include "ui/effects/ParticleEntity.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchItem.h"
#include "engine/director/GameDirector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace battle_view_registry_test {

// Object types as the pool and PlayParticle take them. SpawnedType answers with the same numbers,
// and with 0 for a component that has gone back to the pool.
constexpr BattleObjectType kPieceSprite = 159;
constexpr BattleObjectType kBombSmall = 2;
constexpr BattleObjectType kNotice = 61;

class BattleViewRegistryTest : public test::BoardStage {
protected:
    BattleManager& enterWith(const std::string& levelFile = "plain_4colors.json") {
        // The level has to be in the table before enter(1) opens it.
        levels["Level_1"] = test::readLevelFile(levelFile);
        startBoard({{"fx_boom_small", test::particleTemplate("fx_boom_small", 0.5)},
                    {"fx_notice_frame", test::particleTemplate("fx_notice_frame", 2.0)}});
        return enter(1);
    }
    // Counts log lines holding the text, each line once however often the text occurs in it. Lines
    // written before the last clearLogs() are no longer counted.
    int loggedCount(std::string_view part) const {
        int n = 0;
        for (const std::string& line : logged_) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
};

// Registering a second view replaces the entry only: the first view is neither despawned nor
// hidden, so whoever spawned it still has to deal with it.
TEST_F(BattleViewRegistryTest, ASecondViewUnderAnIdReplacesTheFirstWhichStaysOnScreen) {
    BattleManager& manager = enterWith();
    PieceSprite* first = pools().SpawnComponent<PieceSprite>(kPieceSprite, true);
    PieceSprite* second = pools().SpawnComponent<PieceSprite>(kPieceSprite, true);
    ASSERT_TRUE(first && second);
    // The board's own views are registered already, so the test compares against this count
    // instead of expecting 1.
    const std::size_t before = manager.ElementObjectCount();
    manager.AddElementObject(900001, first);
    manager.AddElementObject(900001, second);
    EXPECT_EQ(manager.GetElementObject(900001), second);
    EXPECT_EQ(manager.ElementObjectCount(), before + 1);
    EXPECT_TRUE(first->node().activeSelf());
    // A view of another type, or no view, answers none.
    EXPECT_EQ(manager.GetElementObject<PieceSprite>(900001), second);
    // The typed lookup answers null on a type mismatch, just as it does for an unknown id.
    EXPECT_EQ(manager.GetElementObject<NeutralPieceView>(900001), nullptr);
    EXPECT_EQ(manager.GetElementObject<PieceSprite>(900002), nullptr);
}

// One call removes one entry. A view registered under two ids is still found under the second, so
// a full removal takes a call for each id.
TEST_F(BattleViewRegistryTest, RemovingAViewUnderTwoIdsTakesTheFirstRegistered) {
    BattleManager& manager = enterWith();
    PieceSprite* view = pools().SpawnComponent<PieceSprite>(kPieceSprite, true);
    ASSERT_NE(view, nullptr);
    // Registered under the larger id first: an order by id would take the other entry.
    manager.AddElementObject(900009, view);
    manager.AddElementObject(900003, view);
    manager.RemoveElementObject(view);
    EXPECT_EQ(manager.GetElementObject(900009), nullptr);
    EXPECT_EQ(manager.GetElementObject(900003), view);
    // Emptied first, so the message found below can only come from the call with null.
    clearLogs();
    manager.RemoveElementObject(nullptr);
    EXPECT_TRUE(logged("RemoveElementObject failed,目标对象为空"));
}

TEST_F(BattleViewRegistryTest, TheBoardIsDrawnColumnByColumnWithAViewForEveryPiece) {
    BattleManager& manager = enterWith();
    const GameDirector& director = GameDirector::getInstance();
    const std::vector<std::uint64_t> ids = manager.ElementObjectIds();
    ASSERT_EQ(ids.size(), 81U);
    int last = -1;
    for (std::uint64_t id : ids) {
        const Pieces* piece = director.getPiecesWithID(id);
        ASSERT_NE(piece, nullptr);
        // Numbers the cells column by column: (0,8) is 8 and (1,0) is 9. As 81 ids must give
        // strictly rising numbers on a 9 x 9 board, each cell appears exactly once.
        const int order = piece->Column * 9 + piece->Row;
        EXPECT_GT(order, last);
        last = order;
        const BattlePieceBase* view = manager.GetElementObject(id);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Block(), piece);
        EXPECT_EQ(view->node().parent(), elementRoot);
    }
    // One warning per kind, not per piece.
    EXPECT_LE(loggedCount("a neutral view stands for it"), 4);
}

// A spawner is left without a view on purpose, so callers must expect null for its id. Other
// elements without a view of their own get a neutral one.
TEST_F(BattleViewRegistryTest, ASpawnerGetsNoViewAndNoErrorWhileOtherElementsGetANeutralOne) {
    BattleManager& manager = enterWith("collectables.json");
    const GameDirector& director = GameDirector::getInstance();
    int spawners = 0;
    int others = 0;
    for (int column = 0; column < 9; ++column) {
        for (int row = 0; row < 9; ++row) {
            const MatchItem* items = director.itemsAtColumnRow(column, row);
            if (items == nullptr) continue;
            for (ItemBase* item : items->getWholeItems()) {
                const BattlePieceBase* view = manager.GetElementObject(item->ObjUUID());
                if (item->ItemType == ItemTypeEnum::ItemType_PiecesCreate) {
                    ++spawners;
                    EXPECT_EQ(view, nullptr);
                } else {
                    ++others;
                    // The cast gives null for a missing view as well as for one of another type,
                    // so this covers both.
                    EXPECT_NE(dynamic_cast<const NeutralPieceView*>(view), nullptr);
                }
            }
        }
    }
    // Without these two counts the test would pass on a level with no elements to look at.
    EXPECT_GT(spawners, 0);
    EXPECT_GT(others, 0);
    // The trailing space ends the number, so a kind such as item_50 would not match.
    EXPECT_FALSE(logged("CreateElement failed,item_5 "));
}

TEST_F(BattleViewRegistryTest, APieceOfNoViewKindGetsANeutralViewUnderItsIdAndOneLogLine) {
    BattleManager& manager = enterWith();
    GameDirector& director = GameDirector::getInstance();
    // Drops what drawing the board has logged, so the counts below belong to the two pieces alone.
    clearLogs();
    for (int column : {1, 2}) {
        Pieces* piece = director.piecesAtColumnRow(column, 1);
        piece->PiecesType = PiecesType::PiecesType_Color;  // a colour kind without its effect
        BattlePieceBase* view = manager.UpdatePiece(piece);
        auto* neutral = dynamic_cast<NeutralPieceView*>(view);
        ASSERT_NE(neutral, nullptr);
        EXPECT_EQ(manager.GetElementObject(piece->ObjUUID()), neutral);
        EXPECT_EQ(neutral->Block(), piece);
    }
    // The wrong-kind error is logged for every piece, hence 2, while the missing view is reported
    // once per kind, hence 1 for piece_7_0.
    EXPECT_EQ(loggedCount("CreatePieces error,Wrong Info,PiecesType = 7,EffectType = 0"), 2);
    EXPECT_EQ(loggedCount("No view for piece_7_0 "), 1);
}

TEST_F(BattleViewRegistryTest, ANeutralViewGoesWithItsMatchAndIsKeptForReuse) {
    BattleManager& manager = enterWith();
    manager.StartGame();
    manager.StartGameAfterLevelStart({});
    GameDirector& director = GameDirector::getInstance();
    for (int i = 0; i < 300 && director.MatchState() != GameState::GameState_WaitSwap; ++i) {
        frames(1);
        manager.OnUpdate(1.0f / 60.0f);
    }
    const Pieces* piece = director.piecesAtColumnRow(4, 4);
    ASSERT_NE(piece, nullptr);
    // The id is kept because the engine releases the piece during the test; from here on the block
    // is looked up by id and the old pointer is not used again.
    const std::uint64_t id = piece->ObjUUID();
    auto* view = dynamic_cast<NeutralPieceView*>(manager.GetElementObject(id));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(director.useHammerItem(4, 4));
    bool gone = false;
    // The registry entry goes first, while the engine may still hold the block, which is why a
    // second loop waits for the block itself.
    for (int i = 0; i < 600 && !gone; ++i) {
        frames(1);
        manager.OnUpdate(1.0f / 60.0f);
        gone = manager.GetElementObject(id) == nullptr;
    }
    EXPECT_TRUE(gone);
    // The match shows it gone with the other pieces; the engine lets go of the block afterwards.
    for (int i = 0; i < 600 && director.getPiecesWithID(id) != nullptr; ++i) {
        frames(1);
        manager.OnUpdate(1.0f / 60.0f);
    }
    EXPECT_EQ(director.getPiecesWithID(id), nullptr);
    EXPECT_FALSE(view->node().activeSelf());  // kept for the next stand-in
    // The removed view has left the registry, so equal counts mean that the hidden spare is not
    // counted among the neutral views in use.
    EXPECT_EQ(manager.ElementObjectCount(), manager.NeutralViewCount());
}

// Order -1 asks for the default, 20 times the layer of the particle's type. Any other value is not
// a request for it merely by being negative: -7 is applied as it stands.
TEST_F(BattleViewRegistryTest, AParticleOfOrderMinusOneTakesItsTypesLayer) {
    BattleManager& manager = enterWith();
    ParticleEntity* effect = manager.PlayParticle(kBombSmall, {0, 0, 0}, -1, {}, false, 0.0f, true);
    ASSERT_NE(effect, nullptr);
    // A renderer is attached by hand so that there is a sorting order to read back.
    auto& renderer = effect->node().addComponent<plat::SpriteRenderer>();
    effect->SetRenderers({&renderer});
    // Returned to the pool so that the next play hands out the same object, with the renderer
    // still on it.
    pools().DespawnComponent(effect, false);
    ASSERT_EQ(manager.PlayParticle({1, 2, 3}, kBombSmall, {}, false, 0.0f, true), effect);  // the short form
    EXPECT_EQ(renderer.sortingOrder(), 20 * BattleHelper::GetOrderInLayer(kBombSmall));
    EXPECT_EQ(effect->node().transform().position(), (plat::Vec3{1, 2, 3}));
    pools().DespawnComponent(effect, false);
    ASSERT_EQ(manager.PlayParticle(kBombSmall, {0, 0, 0}, -7, {}, false, 0.0f, false), effect);
    EXPECT_EQ(renderer.sortingOrder(), -7);
}

TEST_F(BattleViewRegistryTest, TheNoticeFlashReturnsAfterHalfASecond) {
    BattleManager& manager = enterWith();
    manager.PlayNoticeParticle(std::vector<CellPos>{{2, 3}, {4, 5}});
    std::vector<plat::Component*> notices;
    // The pool may have other components out, so the notices are picked by type; one is expected
    // for each of the two cells.
    for (plat::Component* out : pools().SpawnedComponents(false))
        if (pools().SpawnedType(*out) == kNotice) notices.push_back(out);
    ASSERT_EQ(notices.size(), 2U);
    const plat::Vec3 at = BattleHelper::GetPos(2, 3, 0.0f);
    EXPECT_EQ(notices[0]->node().transform().position(), at);
    // 27 frames are just short of the half second, and six more make 33/60 = 0.55 s. The test runs
    // platform frames without calling the manager's OnUpdate, so the return must not come to
    // depend on that call.
    frames(27);  // 0.45 s
    EXPECT_EQ(pools().SpawnedType(*notices[0]), kNotice);
    frames(6);  // 0.55 s
    EXPECT_EQ(pools().SpawnedType(*notices[0]), 0);
    EXPECT_EQ(pools().SpawnedType(*notices[1]), 0);
}

}  // namespace battle_view_registry_test
}  // namespace m3
