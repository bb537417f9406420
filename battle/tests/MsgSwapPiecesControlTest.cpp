/*
 * Posts swap and drop messages to the engine's dispatcher and checks how the battle's views
 * answer. Apart from the rotation table, the tests build a board with enterWithPieces, pick pieces
 * by cell, fill a message and post it, then read positions, sorting orders and the records kept in
 * watch. The swap tests go through swapMsg, which changes the engine's data first, so that only
 * the views are left to move. watch is cleared just before a post, because building the board or
 * an earlier case may have left records in it.
 */
#include "battle/MsgSwapPiecesControl.h"

#include "battle/MsgPiecesDropControl.h"
#include "battle/tests/PieceViewStage.h"
#include "battle/views/BasicNormalPiece.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "platform/scene/Node.h"

#include "engine/board/MatchDefine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

namespace m3 {
namespace msg_swap_pieces_control_test {

// Spawned once by a plain swap and by a swap back, and not at all when two special pieces are
// swapped.
constexpr BattleObjectType kInvalidSwap = 80;

class MsgSwapPiecesControlTest : public test::PieceViewStage {
protected:
    // The message's own MsgType picks the receiver, so one helper serves swap and drop messages
    // alike.
    void post(MsgBase& msg) { EngineContext::current().msgDispatch().postMsg(msg.MsgType, msg); }
    // Exchanges the two pieces in the engine, as a swap does, and tells the battle.
    MsgSwapPieces swapMsg(CoordinateInt from, CoordinateInt to) {
        // Both pieces are read by cell before the exchange, so piecesA is the one that stood at
        // from and has to end at to. Read after performSwap, the two would be the wrong way round.
        MsgSwapPieces msg;
        msg.piecesA = pieceAt(from.column, from.row);
        msg.piecesB = pieceAt(to.column, to.row);
        msg.posA = from;
        msg.posB = to;
        // An empty cell skips the exchange but still returns a message with a null piece. The
        // tests dereference both pieces, so they must name filled cells.
        if (msg.piecesA != nullptr && msg.piecesB != nullptr)
            GameDirector::getInstance().getMatchDataPool().performSwap(*msg.piecesA, *msg.piecesB);
        return msg;
    }
    plat::Vec3 cellPos(CoordinateInt cell) { return BattleHelper::GetPos(cell.column, cell.row, 0.0f); }
    // Depth is left out: two places that differ only in z count as the same.
    static bool near(plat::Vec3 a, plat::Vec3 b) {
        return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
    }
};

// The angle is the direction from a to b: 0 along growing columns, 90 along growing rows. From {1,
// 2} to {1, 1} the row falls by one, which gives -90. Two equal cells have no direction and give
// 0.
TEST_F(MsgSwapPiecesControlTest, TheInvalidSwapParticleTurnsByTheCells) {
    struct Case {
        CoordinateInt a, b;
        float degrees;
    };
    const Case cases[] = {{{1, 1}, {2, 1}, 0.0f},
                          {{2, 1}, {1, 1}, 180.0f},
                          {{1, 2}, {1, 1}, -90.0f},
                          {{1, 1}, {1, 2}, 90.0f},
                          {{3, 3}, {3, 3}, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Compared exactly, so the result has to be the precise float, with no rounding error from
        // trigonometry.
        EXPECT_EQ(MsgSwapPiecesControl::InvalidSwapRotation(c.a, c.b), c.degrees);
    }
}

TEST_F(MsgSwapPiecesControlTest, AnOrdinarySwapAndASwapBackMoveBothViewsAndReturnThemToRest) {
    enterWithPieces();
    struct Case {
        const char* what;
        bool swapBack;
        std::vector<std::int32_t> pulses;
    };
    // The cases share the same two cells. The first leaves the pieces exchanged in the engine, so
    // in the second A is the piece that was B before. The pulse of 90 is the one expected
    // difference between them.
    const Case cases[] = {{"a swap", false, {}}, {"a swap back", true, {90}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CoordinateInt from{2, 2}, to{3, 2};
        MsgSwapPieces msg = swapMsg(from, to);
        msg.swapBack = c.swapBack;
        // Views are looked up by the piece's id and not by cell, so the lookup still finds the
        // right view although the engine has already exchanged the cells.
        auto* viewA =
            BattleManager::getInstance()->GetElementObject<BasicNormalPiece>(msg.piecesA->ObjUUID());
        auto* viewB =
            BattleManager::getInstance()->GetElementObject<BasicNormalPiece>(msg.piecesB->ObjUUID());
        ASSERT_TRUE(viewA && viewB);
        watch.clear();
        post(msg);
        // No frame has run yet, so the post itself must raise both views. An order is the layer
        // times 20: A gets -6280 and B -6300, which keeps A above B while they cross.
        EXPECT_EQ(viewA->_pieceSprite->sortingOrder(), -314 * 20);
        EXPECT_EQ(viewB->_pieceSprite->sortingOrder(), -315 * 20);
        EXPECT_EQ(watch.sounds, std::vector<std::string>{"sfx_swappieces"});
        EXPECT_EQ(watch.count(watch.spawns, kInvalidSwap), 1);
        EXPECT_EQ(watch.pulses, c.pulses);
        frames(40);
        EXPECT_TRUE(near(viewA->node().transform().localPosition(), cellPos(to)));
        EXPECT_TRUE(near(viewB->node().transform().localPosition(), cellPos(from)));
        // Once at rest both share layer -479 again, which is order -9580.
        EXPECT_EQ(viewA->_pieceSprite->sortingOrder(), -479 * 20);
        EXPECT_EQ(viewB->_pieceSprite->sortingOrder(), -479 * 20);
        // Whatever the move does to the scale has to be undone by its end.
        EXPECT_NEAR(viewA->node().transform().localScale().x, 1.0f, 1e-4f);
    }
}

TEST_F(MsgSwapPiecesControlTest, TwoSpecialPiecesMoveOnlyAWithAPulseUnlessBothAreBombs) {
    enterWithPieces();
    struct Case {
        PiecesEffectType effect;
        bool pulses;
    };
    const Case cases[] = {{PiecesEffectType::PiecesEffect_Vertical, true},
                          {PiecesEffectType::PiecesEffect_Bomb, false}};
    // Each case gets its own row, 0 and then 1, so the second pair is not built on cells the first
    // has already swapped.
    std::int32_t row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.effect));
        const CoordinateInt from{4, row}, to{5, row};
        ++row;
        BattlePieceBase* a = makeSpecial<BattlePieceBase>(from.column, from.row, c.effect);
        BattlePieceBase* b = makeSpecial<BattlePieceBase>(to.column, to.row, c.effect);
        ASSERT_TRUE(a && b);
        // Taken before the swap. The engine moves B to the other cell, but its view is expected to
        // stay exactly here.
        const plat::Vec3 bAt = b->node().transform().localPosition();
        MsgSwapPieces msg = swapMsg(from, to);
        watch.clear();
        post(msg);
        float peak = 1.0f;
        // Frames are stepped one at a time because the pulse is over by the end; only the largest
        // scale seen on the way shows that it happened.
        for (int i = 0; i < 40; ++i) {
            frames(1);
            peak = std::max(peak, a->node().transform().localScale().x);
        }
        // The striped pair must grow past 1.3 and the bombs must not. The limit below holds for
        // both, with 0.0001 of slack for float error around 1.4.
        EXPECT_EQ(peak > 1.3f, c.pulses);
        EXPECT_LE(peak, 1.4001f);
        EXPECT_TRUE(near(a->node().transform().localPosition(), cellPos(to)));
        EXPECT_TRUE(near(b->node().transform().localPosition(), bAt));  // B stays
        EXPECT_TRUE(watch.sounds.empty());
        EXPECT_EQ(watch.count(watch.spawns, kInvalidSwap), 0);
    }
}

TEST_F(MsgSwapPiecesControlTest, AForcedSwapWithoutAViewOfAStillMovesBAndGivesInputBack) {
    BattleManager& manager = enterWithPieces();
    const CoordinateInt from{1, 5}, to{2, 5};
    MsgSwapPieces msg = swapMsg(from, to);
    msg.forceSwap = true;
    BattlePieceBase* viewA = manager.GetElementObject(msg.piecesA->ObjUUID());
    BattlePieceBase* viewB = manager.GetElementObject(msg.piecesB->ObjUUID());
    ASSERT_TRUE(viewA && viewB);
    // Only the manager's lookup loses the view. The message still carries a valid piecesA, so the
    // handler meets a piece without a view and not a null piece.
    manager.RemoveElementObject(viewA);  // A has no view
    watch.clear();
    clearLogs();
    post(msg);
    EXPECT_TRUE(logged("has no view; the other is still moved"));
    // Both sounds are due within the post, before any frame runs and although there is no view for
    // the glove to carry.
    EXPECT_EQ(watch.sounds, (std::vector<std::string>{"sfx_gloveAppear", "sfx_swappieces"}));
    EXPECT_FALSE(manager.IsTouchEnabled());
    // Input is still off after 18 frames and back after 36, so it has to return somewhere between
    // the two checks.
    frames(18);
    EXPECT_FALSE(manager.IsTouchEnabled());
    frames(18);
    EXPECT_TRUE(manager.IsTouchEnabled());
    EXPECT_TRUE(near(viewB->node().transform().localPosition(), cellPos(from)));
}

TEST_F(MsgSwapPiecesControlTest, AForcedSwapsGloveComesInCarriesAAndGoesWithItsSoundsInOrder) {
    // The lengths set the timing checked below: at 60 frames a second "in" lasts 12 frames,
    // "breath" 30 and "out" 12.
    const std::string skeleton =
        R"({"name": "Glove_Skel", "bones": [{"name": "root"}], "animations": [
            {"name": "in", "duration": 0.2}, {"name": "breath", "duration": 0.5},
            {"name": "out", "duration": 0.2}]})";
    // The names have to agree: the root's name is also the template's key, and skeletonData is the
    // key under which the skeleton is handed to enterWithPieces.
    const std::string glove =
        R"({"format": 1, "root": {"name": "spine_chess_glove", "components": [
            {"type": "SkeletonAnimation", "skeletonData": "Glove_Skel"}]}})";
    BattleManager& manager =
        enterWithPieces({{"spine_chess_glove", glove}}, true, {}, {{"Glove_Skel", skeleton}});
    constexpr BattleObjectType kGlove = 144;
    const CoordinateInt from{3, 6}, to{3, 7};
    MsgSwapPieces msg = swapMsg(from, to);
    msg.forceSwap = true;
    BattlePieceBase* viewA = manager.GetElementObject(msg.piecesA->ObjUUID());
    BattlePieceBase* viewB = manager.GetElementObject(msg.piecesB->ObjUUID());
    ASSERT_TRUE(viewA && viewB);
    watch.clear();
    post(msg);
    ASSERT_EQ(watch.count(watch.spawns, kGlove), 1);
    EXPECT_EQ(watch.sounds, (std::vector<std::string>{"sfx_gloveAppear", "sfx_swappieces"}));
    EXPECT_FALSE(manager.IsTouchEnabled());
    // The glove's entry ends before A moves; then it swaps.
    frames(6);
    // Six frames are half of the glove's entry, so the third sound is not due and A has not left
    // its cell.
    EXPECT_EQ(watch.sounds.size(), 2U);
    EXPECT_TRUE(near(viewA->node().transform().localPosition(), cellPos(from)));
    // The third sound marks the start of the carry. Waiting for it, and not for a fixed frame,
    // keeps the next check inside the move.
    ASSERT_TRUE(runUntil([&] { return watch.sounds.size() == 3; }, 30));
    EXPECT_EQ(watch.sounds.back(), "sfx_gloveSwap");
    frames(15);
    plat::Node* gloveNode = nullptr;
    // The test holds no pointer to the glove, so it is searched for by type among the spawned
    // components. One spawn was asserted above, so there is no second glove to confuse it with.
    for (plat::Component* out : pools().SpawnedComponents(false))
        if (pools().SpawnedType(*out) == kGlove) gloveNode = &out->node();
    ASSERT_NE(gloveNode, nullptr);
    // World positions are compared, since local ones would agree only if glove and piece had the
    // same parent.
    EXPECT_TRUE(near(gloveNode->transform().position(), viewA->node().transform().position()));
    EXPECT_FALSE(manager.IsTouchEnabled());
    ASSERT_TRUE(runUntil([&] { return manager.IsTouchEnabled(); }, 30));
    EXPECT_TRUE(near(viewA->node().transform().localPosition(), cellPos(to)));
    EXPECT_TRUE(near(viewB->node().transform().localPosition(), cellPos(from)));
    // The glove's return is waited for separately, with its own limit of 30 frames after input is
    // back.
    EXPECT_TRUE(runUntil([&] { return watch.count(watch.returns, kGlove) == 1; }, 30));
    std::vector<std::string> spines;
    // The record mixes sprite and skeleton animations. rfind from position 0 is a test for the
    // "spine:" prefix, which leaves only the glove's own.
    for (const std::string& played : watch.animations)
        if (played.rfind("spine:", 0) == 0) spines.push_back(played);
    EXPECT_EQ(spines, (std::vector<std::string>{"spine:in", "spine:breath", "spine:out"}));
}

TEST_F(MsgSwapPiecesControlTest, ADropBatchPlacesEveryPieceAndMakesTheViewsItMisses) {
    BattleManager& manager = enterWithPieces();
    std::vector<Pieces*> list{pieceAt(0, 1), pieceAt(0, 2), pieceAt(0, 3)};
    std::vector<std::uint64_t> dropped;
    const MessageHandler listener = MessageHandler::Keyed(this, "drop", [&](const IMessage& message) {
        // The pointer form of any_cast gives null for another payload type, so a notice that
        // carries no 64-bit id is passed over and not counted.
        if (const auto* id = std::any_cast<std::uint64_t>(&message.Data)) dropped.push_back(*id);
    });
    MessageDispatcher::AddListener(DispatcherName::PIECES_DROP, listener);
    // The middle piece's view is gone and its kind has none: a stand-in is made for it.
    manager.GetElementObject(list[1]->ObjUUID())->Despawn(false);
    list[1]->PiecesType = PiecesType::PiecesType_Color;
    // Puts each piece in the state of a fall under way: dropping, heading down and a quarter of a
    // unit lower than before.
    for (Pieces* piece : list) {
        piece->DropState = DropState::DropState_Dropping;
        piece->MoveDirection = MatchDefine::CoorDirection_Bottom;
        piece->CurrentPos = MatchVec2(piece->CurrentPos.X(), piece->CurrentPos.Y() - 0.25f);
    }
    clearLogs();
    MsgPiecesDrop msg;
    // The message holds only a pointer, so the list has to live until the post returns. The second
    // post below points it at another list.
    msg.piecesDropList = &list;
    post(msg);
    EXPECT_TRUE(logged("CreatePieces error,Wrong Info"));
    EXPECT_NE(manager.GetElementObject(list[1]->ObjUUID()), nullptr);
    EXPECT_EQ(dropped.size(), 3U);
    for (Pieces* piece : {list[0], list[2]}) {
        auto* view = manager.GetElementObject<BasicNormalPiece>(piece->ObjUUID());
        ASSERT_NE(view, nullptr);
        // No frame runs after the post, so the view must be placed at the engine's position
        // directly and not eased towards it.
        EXPECT_NEAR(view->node().transform().position().y, piece->CurrentPos.Y(), 1e-4f);
        EXPECT_EQ(view->CurrentDropState(), EDropState::DropState_IsMoveStraight);
        // Layer -390 gives -7800, above the -9580 of a piece at rest.
        EXPECT_EQ(view->_pieceSprite->sortingOrder(), -390 * 20);
    }
    // A view that was never made is made by the drop.
    Pieces* fresh = list[0];
    manager.GetElementObject(fresh->ObjUUID())->Despawn(false);
    // This time the piece has already landed, so the view has to be made for a piece that is no
    // longer dropping.
    fresh->DropState = DropState::DropState_None;
    fresh->LastMoveDirection = MatchDefine::CoorDirection_Bottom;
    std::vector<Pieces*> one{fresh};
    msg.piecesDropList = &one;
    watch.clear();
    post(msg);
    ASSERT_NE(manager.GetElementObject(fresh->ObjUUID()), nullptr);
    EXPECT_EQ(manager.GetElementObject(fresh->ObjUUID())->node().parent(), elementRoot);
    MessageDispatcher::RemoveListener(DispatcherName::PIECES_DROP, listener);
}

}  // namespace msg_swap_pieces_control_test
}  // namespace m3
