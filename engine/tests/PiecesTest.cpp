/*
 * Puts single blocks through type, effect, state and lock changes and compares their answers with
 * expected values, with no board around them. The PiecesTest cases share an engine context whose
 * settings they change first, while the BlockRefTest cases build blocks from an id creator alone.
 * The order of setup calls matters: a piece's type decides whether it accepts an effect, and an
 * accepted effect may in turn clear the type. The last cases delete blocks, reuse memory and cross
 * threads to check that a reference reads null once its block is gone.
 */
#include "engine/blocks/Pieces.h"

#include "engine/blocks/BlockRef.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchUUIDCreator.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace m3 {
namespace pieces_test {

using PT = PiecesType;
using PE = PiecesEffectType;

// Pieces are constructed from ids_ alone, so a changed setting reaches them through the engine
// context and not through an argument. Each test gets a new fixture, so settings changed in one
// test don't carry over to the next.
class PiecesTest : public testing::Test {
protected:
    MatchConfig& config() { return context_.config(); }
    EngineContext context_;
    // Must stay below context_: members are built in declaration order and destroyed in reverse,
    // so the scope starts after the context exists and ends before it goes away.
    EngineContext::Scope scope_{context_};
    MatchUUIDCreator ids_;
};

// Each row pairs a type with the answers it must give. Two rows show that the groups are not
// simply opposites: a balloon matches normally without being a base colour, and a coin refuses
// effects without being an obstacle or taking a level.
TEST_F(PiecesTest, TypeClassificationFollowsTheTypeTable) {
    struct Case {
        PT type;
        bool baseColor, normalMatch, collection, obstacle, takesLevel, refusesEffect;
        MyElement element;
    };
    const Case cases[] = {
        {PT::PiecesType_None, false, false, false, false, false, false, MyElement::Ele_None},
        {PT::PiecesType_A, true, true, false, false, false, false, MyElement::Ele_None},
        {PT::PiecesType_F, true, true, false, false, false, false, MyElement::Ele_None},
        {PT::PiecesType_Color, false, false, false, false, false, false, MyElement::Ele_None},
        {PT::PiecesType_CollectA, false, false, true, false, false, true, MyElement::Ele_CollectA},
        {PT::PiecesType_CollectB, false, false, true, false, false, true, MyElement::Ele_CollectB},
        {PT::PiecesType_Liquorice, false, false, false, true, true, true, MyElement::Ele_Liquorice},
        {PT::PiecesType_Walnut, false, false, false, true, true, true, MyElement::Ele_Waltnut},
        {PT::PiecesType_Balloon, false, true, false, false, false, false, MyElement::Ele_None},
        {PT::PiecesType_Shell, false, false, false, true, true, true, MyElement::Ele_Shell},
        {PT::PiecesType_Coin, false, false, false, false, false, true, MyElement::Ele_Coin},
        {PT::PiecesType_JadeRock, false, false, false, true, true, true, MyElement::Ele_JadeRock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Pieces pieces(ids_);
        pieces.PiecesType = c.type;
        EXPECT_EQ(pieces.isBaseColorTypePieces(), c.baseColor);
        EXPECT_EQ(pieces.isCouldNormalMatchType(), c.normalMatch);
        EXPECT_EQ(pieces.isCollectionTypePieces(), c.collection);
        EXPECT_EQ(pieces.isObstaclePieces(), c.obstacle);
        // There is no column of its own for the jam question, because for the types listed it has
        // the same answer as the obstacle question.
        EXPECT_EQ(pieces.isBreakJamSpread(), c.obstacle);
        EXPECT_EQ(pieces.ElementType(), c.element);
        // The stored element code never shows through a piece's type mapping.
        pieces.setElementType(MyElement::Ele_Lamp);
        EXPECT_EQ(pieces.ElementType(), c.element);

        // The level is tried while the piece has no effect, so only the type decides. A refused
        // level leaves the old value: a walnut goes from 0 to 3, a coin stays at 0.
        pieces.changePiecesLevel(3);
        EXPECT_EQ(pieces.ItemLevel(), c.takesLevel ? 3 : 0);

        pieces.changePiecesEffect(PE::PiecesEffect_Chameleon);
        EXPECT_EQ(pieces.getEffectType(),
                  c.refusesEffect ? PE::PiecesEffect_None : PE::PiecesEffect_Chameleon);
        EXPECT_EQ(pieces.PiecesType, c.type);  // a chameleon keeps its type
    }
}

// With setting 2, a fish, line or bomb effect clears the colour; with setting 1 the same bomb
// leaves it in place. The colour bomb clears it under both. Gift and dice keep it even under 2,
// and types that refuse effects come out with their type unchanged and no effect.
TEST_F(PiecesTest, ChangeEffectDropsColourByEffectAndSetting) {
    struct Case {
        int effectWithColor;
        PT type;
        PE effect;
        PT typeAfter;
        PE effectAfter;
    };
    const Case cases[] = {
        {2, PT::PiecesType_B, PE::PiecesEffect_Bomb, PT::PiecesType_None, PE::PiecesEffect_Bomb},
        {1, PT::PiecesType_B, PE::PiecesEffect_Bomb, PT::PiecesType_B, PE::PiecesEffect_Bomb},
        {0, PT::PiecesType_B, PE::PiecesEffect_Fish, PT::PiecesType_B, PE::PiecesEffect_Fish},
        {2, PT::PiecesType_C, PE::PiecesEffect_Vertical, PT::PiecesType_None, PE::PiecesEffect_Vertical},
        {2, PT::PiecesType_C, PE::PiecesEffect_Horizontal, PT::PiecesType_None, PE::PiecesEffect_Horizontal},
        {2, PT::PiecesType_C, PE::PiecesEffect_Fish, PT::PiecesType_None, PE::PiecesEffect_Fish},
        {1, PT::PiecesType_D, PE::PiecesEffect_Color, PT::PiecesType_None, PE::PiecesEffect_Color},
        {2, PT::PiecesType_D, PE::PiecesEffect_Color, PT::PiecesType_None, PE::PiecesEffect_Color},
        {2, PT::PiecesType_E, PE::PiecesEffect_Gift, PT::PiecesType_E, PE::PiecesEffect_Gift},
        {2, PT::PiecesType_E, PE::PiecesEffect_Dice, PT::PiecesType_E, PE::PiecesEffect_Dice},
        {2, PT::PiecesType_Balloon, PE::PiecesEffect_Bomb, PT::PiecesType_None, PE::PiecesEffect_Bomb},
        {1, PT::PiecesType_Balloon, PE::PiecesEffect_Bomb, PT::PiecesType_Balloon, PE::PiecesEffect_Bomb},
        {2, PT::PiecesType_CollectA, PE::PiecesEffect_Bomb, PT::PiecesType_CollectA, PE::PiecesEffect_None},
        {2, PT::PiecesType_Coin, PE::PiecesEffect_Color, PT::PiecesType_Coin, PE::PiecesEffect_None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "setting " << c.effectWithColor << " type " << static_cast<int>(c.type) << " effect "
                     << static_cast<int>(c.effect));
        // The setting has to be in place before changePiecesEffect, which is the call that decides
        // whether the type is cleared. Type B with a bomb ends as None under 2 and as B under 1.
        config().Cof_EffectWithColor = c.effectWithColor;
        Pieces pieces(ids_);
        // The type goes in before the effect, because the effect change looks at it: CollectA
        // turns the bomb away, while a balloon accepts it and under setting 2 loses its type.
        pieces.PiecesType = c.type;
        pieces.changePiecesEffect(c.effect);
        EXPECT_EQ(pieces.PiecesType, c.typeAfter);
        EXPECT_EQ(pieces.EffectType(), c.effectAfter);
    }
}

// A refusal is not a no-op. The gift effect was accepted while the piece was type A; once the type
// is CollectB, asking for a bomb leaves neither the bomb nor the old gift.
TEST_F(PiecesTest, RefusedEffectClearsAnEffectAlreadyThere) {
    Pieces pieces(ids_);
    pieces.PiecesType = PT::PiecesType_A;
    pieces.changePiecesEffect(PE::PiecesEffect_Gift);
    pieces.PiecesType = PT::PiecesType_CollectB;  // a collection creator turns it into a collectable
    pieces.changePiecesEffect(PE::PiecesEffect_Bomb);
    EXPECT_TRUE(pieces.isEffectNone());
}

// Whether a level is accepted depends on the effect as well as the type. The same call with 3 is
// ignored on a plain A piece and takes hold once the piece is a dice, so the effect has to be set
// before the level.
TEST_F(PiecesTest, DicePiecesTakeALevelWhateverTheirType) {
    Pieces pieces(ids_);
    pieces.PiecesType = PT::PiecesType_A;
    pieces.changePiecesLevel(3);
    EXPECT_EQ(pieces.ItemLevel(), 0);
    pieces.changePiecesEffect(PE::PiecesEffect_Dice);
    pieces.changePiecesLevel(3);
    EXPECT_EQ(pieces.ItemLevel(), 3);
}

// The questions split the effects differently. The colour bomb can be swapped directly but is not
// a normal effect, and a chameleon can still combine like a plain piece, while gift and dice
// answer no to all three and strike with no match type.
TEST_F(PiecesTest, EffectQuestionsFollowTheEffect) {
    struct Case {
        PE effect;
        bool combine, swapDirectly, normalEffect;
        MatchTypeEnum struck;
    };
    const Case cases[] = {
        {PE::PiecesEffect_None, true, false, false, MatchTypeEnum::MatchType_None},
        {PE::PiecesEffect_Fish, false, true, true, MatchTypeEnum::MatchType_Fish},
        {PE::PiecesEffect_Vertical, false, true, true, MatchTypeEnum::MatchType_Vertical},
        {PE::PiecesEffect_Horizontal, false, true, true, MatchTypeEnum::MatchType_Horizontal},
        {PE::PiecesEffect_Bomb, false, true, true, MatchTypeEnum::MatchType_Bomb},
        {PE::PiecesEffect_Color, false, true, false, MatchTypeEnum::MatchType_Color},
        {PE::PiecesEffect_Chameleon, true, false, false, MatchTypeEnum::MatchType_None},
        {PE::PiecesEffect_Gift, false, false, false, MatchTypeEnum::MatchType_None},
        {PE::PiecesEffect_Dice, false, false, false, MatchTypeEnum::MatchType_None},
    };
    config().Cof_EffectWithColor = 1;  // keep the colour so isNormalOrColorPieces sees the type
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.effect));
        Pieces pieces(ids_);
        pieces.PiecesType = PT::PiecesType_A;
        pieces.changePiecesEffect(c.effect);
        EXPECT_EQ(pieces.isEffectNone(), c.effect == PE::PiecesEffect_None);
        EXPECT_EQ(pieces.couldBeCombine(), c.combine);
        EXPECT_EQ(pieces.couldSwapMatchDirectly(), c.swapDirectly);
        EXPECT_EQ(pieces.isNormalEffectPieces(), c.normalEffect);
        EXPECT_EQ(pieces.getMatchTypeWhenStriked(), c.struck);
        // Both halves of the question are used here. Under setting 1 most rows keep type A and
        // pass by type, but the colour effect has cleared the type to None, so that row can pass
        // only by its effect.
        EXPECT_TRUE(pieces.isNormalOrColorPieces());  // type A, or a colour bomb
    }
    // With no effect set, the type alone decides: a collectable fails although it is a valid
    // piece, and a balloon passes although it is not a base colour.
    Pieces collectable(ids_);
    collectable.PiecesType = PT::PiecesType_CollectA;
    EXPECT_FALSE(collectable.isNormalOrColorPieces());
    Pieces balloon(ids_);
    balloon.PiecesType = PT::PiecesType_Balloon;
    EXPECT_TRUE(balloon.isNormalOrColorPieces());
}

TEST_F(PiecesTest, MatchQuestionsLookAtTypeAndState) {
    Pieces walnut(ids_);
    walnut.PiecesType = PT::PiecesType_Walnut;
    EXPECT_TRUE(walnut.isFishFirstMatchTarget());
    walnut.MatchState = MatchState::MatchState_Matching;
    // A piece already being matched is no longer a first target, so a walnut drops out as soon as
    // its match state is set.
    EXPECT_FALSE(walnut.isFishFirstMatchTarget());

    Pieces plain(ids_);
    plain.PiecesType = PT::PiecesType_A;
    EXPECT_TRUE(plain.couldMatchByEffect());
    plain.BeInSwapping = true;
    EXPECT_FALSE(plain.couldMatchByEffect());
    // The swapping flag is cleared before the combining flag is set, so each refusal is caused by
    // one flag alone.
    plain.BeInSwapping = false;
    plain.BeInCombining = true;
    EXPECT_FALSE(plain.couldMatchByEffect());
    Pieces collect(ids_);
    collect.PiecesType = PT::PiecesType_CollectB;
    EXPECT_FALSE(collect.couldMatchByEffect());

    // A shell reacts to a neighbouring match only when that match is of the colour kind, and only
    // while it is at rest: dropping or swapping each turns the answer to no. The drop state is put
    // back before the swap flag is tried, to keep the two causes apart.
    Pieces shell(ids_);
    shell.PiecesType = PT::PiecesType_Shell;
    EXPECT_TRUE(shell.needEffectRoundMatch(MatchTypeEnum::MatchType_Color));
    EXPECT_FALSE(shell.needEffectRoundMatch(MatchTypeEnum::MatchType_Bomb));
    shell.DropState = DropState::DropState_Dropping;
    EXPECT_FALSE(shell.needEffectRoundMatch(MatchTypeEnum::MatchType_Color));
    shell.DropState = DropState::DropState_None;
    shell.BeInSwapping = true;
    EXPECT_FALSE(shell.needEffectRoundMatch(MatchTypeEnum::MatchType_Color));
    EXPECT_FALSE(walnut.needEffectRoundMatch(MatchTypeEnum::MatchType_Color));
}

TEST_F(PiecesTest, CombinePhaseAndMatchTimeComeFromTheSettings) {
    config().Cof_PiecesMatchNeedTime = 0.35f;
    config().Cof_PiecesCombineTime = 0.5f;
    Pieces pieces(ids_);
    EXPECT_FLOAT_EQ(pieces.piecesMatchNeedTime(), 0.35f);

    // The piece already exists when this setting changes, so piecesIntoCombining has to read it at
    // the time of the call. With the process off, the call leaves both the flag and the remaining
    // time untouched; with it on, the time starts at the configured 0.5.
    config().Cof_NeedCombineProcess = false;
    pieces.piecesIntoCombining();
    EXPECT_FALSE(pieces.BeInCombining);
    EXPECT_FLOAT_EQ(pieces.CombineRemainTime, 0.0f);

    config().Cof_NeedCombineProcess = true;
    pieces.piecesIntoCombining();
    EXPECT_TRUE(pieces.BeInCombining);
    EXPECT_FLOAT_EQ(pieces.CombineRemainTime, 0.5f);
}

// Locks are counters, not flags: two takes and one release leave one holder, so the piece stays
// locked. Reset clears only the drop count and leaves the swap, match and effect-match counts to
// whoever took them, who must still release them afterwards.
TEST_F(PiecesTest, LocksHoldUntilEveryTakerReleasedAndSwapLocksSurviveReset) {
    Pieces pieces(ids_);
    pieces.increaseSwapLock();
    pieces.increaseSwapLock();
    pieces.decreaseSwapLock();
    EXPECT_TRUE(pieces.isSwapLocked());
    pieces.increaseBeEffectMatchLock();
    pieces.increaseDropLock(2);
    pieces.increaseBeMatchLock();
    pieces.reset();
    EXPECT_TRUE(pieces.isSwapLocked());
    EXPECT_TRUE(pieces.isBeEffectMatchLocked());
    EXPECT_TRUE(pieces.isBeMatchLocked());
    // Also shows that the three locks still held at this point don't count as a move lock; only
    // the drop lock did.
    EXPECT_FALSE(pieces.isMoveLocked());  // the drop lock is cleared by reset
    pieces.decreaseSwapLock();
    EXPECT_FALSE(pieces.isSwapLocked());

    // Drop locks can be taken and released in different amounts, as long as the sums agree: 3
    // taken, 2 released leaves 1 and still locked, and releasing that 1 frees the piece.
    pieces.increaseDropLock(3);
    pieces.decreaseDropLock(2);
    EXPECT_TRUE(pieces.isMoveLocked());
    pieces.decreaseDropLock(1);
    EXPECT_FALSE(pieces.isMoveLocked());
}

// Nearly every field is moved off its default first, so that a field reset forgets would show up.
// What must survive is the id, the chameleon type list and the record of broken ids; a new field
// needs a decision on which side it belongs to.
TEST_F(PiecesTest, ResetRestoresDefaultsButKeepsIdentityRecordsAndHistory) {
    Pieces pieces(ids_);
    const auto id = pieces.ObjUUID();
    Pieces mirror(ids_);
    pieces.PiecesType = PT::PiecesType_A;
    pieces.changePiecesEffect(PE::PiecesEffect_Chameleon);
    pieces.chameleonTypeList = {PT::PiecesType_A, PT::PiecesType_C};
    // Creates an empty record list. Without one, the next call would store nothing and the check
    // after the reset could not succeed.
    pieces.recordBrokenIDList.emplace();
    pieces.recordBrokenID(9);
    pieces.Column = 4;
    pieces.Row = 2;
    pieces.MatchState = MatchState::MatchState_MatchOver;
    pieces.MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
    pieces.DropType = DropType::DropType_SlantLeft;
    pieces.MoveDirection = {1, -1};
    pieces.CurrentPos.set(3.0f, 4.0f);
    pieces.Tag = 1;
    pieces.CustomMark = 7;
    pieces.NormalMatchEnable = false;
    pieces.WillBeCollect = true;
    pieces.MirroringPieces = PiecesRef(&mirror);
    pieces.CompleteElementCollectType = MyElement::Ele_Drill;
    pieces.CompleteElementCollectID = 12;
    pieces.DiceChangeType = PT::PiecesType_B;
    // Set directly, because changePiecesLevel would refuse a level on a type A chameleon and the
    // later check for 0 would then prove nothing.
    pieces.setItemLevel(3);

    pieces.reset();

    EXPECT_EQ(pieces.BlockType, BlockTypeEnum::Block_Pieces);
    EXPECT_EQ(pieces.ObjUUID(), id);
    EXPECT_EQ(pieces.PiecesType, PT::PiecesType_None);
    EXPECT_TRUE(pieces.isEffectNone());
    EXPECT_EQ(pieces.ItemLevel(), 0);
    EXPECT_EQ(pieces.Column, -1);
    EXPECT_EQ(pieces.Row, -1);
    EXPECT_TRUE(pieces.isMatchStateNone());
    EXPECT_TRUE(pieces.isMatchRecoverStateNone());
    EXPECT_TRUE(pieces.isDropStateNone());
    EXPECT_EQ(pieces.DropType, DropType::DropType_None);
    EXPECT_EQ(pieces.MoveDirection, CoordinateInt(0, 0));
    EXPECT_EQ(pieces.CurrentPos, MatchVec2(0.0f, 0.0f));
    EXPECT_EQ(pieces.Tag, 0);
    EXPECT_EQ(pieces.CustomMark, 0);
    EXPECT_TRUE(pieces.NormalMatchEnable);
    EXPECT_FALSE(pieces.WillBeCollect);
    EXPECT_FALSE(pieces.MirroringPieces);
    EXPECT_EQ(pieces.CompleteElementCollectType, MyElement::Ele_None);
    EXPECT_EQ(pieces.CompleteElementCollectID, 0u);
    EXPECT_EQ(pieces.DiceChangeType, PT::PiecesType_None);
    EXPECT_EQ(pieces.chameleonTypeList.size(), 2u);
    EXPECT_TRUE(pieces.checkBrokenIDRepeat(9));
    // The index points at the last record written. It starts at -1, became 0 with the single id 9,
    // and reset leaves it there along with the list.
    EXPECT_EQ(pieces.brokenIdIndex, 0);
}

// Recording depends on the list being present. Without it, recordBrokenID does nothing, the index
// stays at -1 and no id is ever reported as a repeat.
TEST_F(PiecesTest, BrokenIdRecordsOnlyWhereTheKindKeepsThem) {
    Pieces without(ids_);
    without.recordBrokenID(5);
    EXPECT_FALSE(without.checkBrokenIDRepeat(5));
    EXPECT_EQ(without.brokenIdIndex, -1);

    Pieces with(ids_);
    // Two slots holding 0, not a list of the ids 2 and 0. The check must therefore stop at the
    // index of the last record, or id 0 would be found in a slot nobody has filled.
    with.recordBrokenIDList.emplace(2, 0);      // sized to two hits, as a kind would
    EXPECT_FALSE(with.checkBrokenIDRepeat(0));  // unused slots are not records
    with.recordBrokenID(5);
    EXPECT_TRUE(with.checkBrokenIDRepeat(5));
    EXPECT_FALSE(with.checkBrokenIDRepeat(6));
    with.recordBrokenID(6);
    with.recordBrokenID(7);  // past the kind's capacity: kept, not written out of bounds
    for (std::uint64_t id : {5u, 6u, 7u}) {
        EXPECT_TRUE(with.checkBrokenIDRepeat(id)) << id;
    }
    // Three records move the index from -1 through 0 and 1 to 2, one past the two slots the list
    // began with.
    EXPECT_EQ(with.brokenIdIndex, 2);
}

// Under model 2 only the direction counts: a move is straight when column or row is 0, so (0, 0)
// passes and (1, -1) fails even with a vertical drop type. Under model 1 only the drop type
// counts: vertical passes with direction (1, -1), and a missing type fails with (0, -1).
TEST_F(PiecesTest, MoveIsStraightByDropTypeInGravityModelElseByDirection) {
    struct Case {
        int dropModel;
        DropType dropType;
        CoordinateInt direction;
        bool straight;
    };
    const Case cases[] = {
        {2, DropType::DropType_None, {1, -1}, false},       {2, DropType::DropType_Vertical, {1, -1}, false},
        {2, DropType::DropType_None, {0, -1}, true},        {2, DropType::DropType_SlantLeft, {-1, 0}, true},
        {2, DropType::DropType_None, {0, 0}, true},         {1, DropType::DropType_Vertical, {1, -1}, true},
        {1, DropType::DropType_SlantRight, {0, -1}, false}, {1, DropType::DropType_None, {0, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.dropModel << " type " << static_cast<int>(c.dropType)
                                        << " dir " << c.direction.column << "," << c.direction.row);
        config().Cof_DropModel = c.dropModel;
        Pieces pieces(ids_);
        pieces.DropType = c.dropType;
        pieces.MoveDirection = c.direction;
        EXPECT_EQ(pieces.isMoveStraight(), c.straight);
    }
}

// The references don't own the block. While it lives, copies, the base-class view and the raw
// pointer all compare or read as the same object; after deletion each reads null without having
// been told.
TEST(BlockRefTest, ReadsAsNoneOnceTheObjectIsDeleted) {
    MatchUUIDCreator ids;
    auto owned = std::make_unique<Pieces>(ids);
    const PiecesRef ref(owned.get());
    const BlockRef<BlockBase> base = ref;
    PiecesRef other(owned.get());
    EXPECT_EQ(ref.get(), owned.get());
    EXPECT_EQ(base.get(), owned.get());
    EXPECT_TRUE(ref == other);
    EXPECT_TRUE(ref == owned.get());

    // This is the smart pointer's reset, which deletes the block, and not the reset of the piece,
    // which keeps the object alive.
    owned.reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(base.get(), nullptr);
    EXPECT_TRUE(ref == PiecesRef());
    // Converting to the base type must not touch the deleted object; a dead reference simply
    // converts to an empty one.
    const BlockRef<BlockBase> fromDead = ref;
    EXPECT_FALSE(fromDead);
    EXPECT_FALSE(PiecesRef(nullptr));
}

// Block memory is recycled: a new block may take a dead one's address, and the dead one's refs
// must not come back to life with it.
TEST(BlockRefTest, RefsOfADeadBlockStayNullWhenItsMemoryIsReused) {
    MatchUUIDCreator ids;
    std::vector<PiecesRef> dead;
    std::vector<const void*> deadAddresses;
    // Each block is destroyed at the end of its pass, so the next one may get the same address
    // while the reference to the old one stays in the list.
    for (int n = 0; n < 64; ++n) {
        auto pieces = std::make_unique<Pieces>(ids);
        dead.emplace_back(pieces.get());
        deadAddresses.push_back(pieces.get());
    }
    // These blocks are kept until the end, so they occupy separate addresses and can take over any
    // freed earlier. A new reference must find its block while an old one to the same address
    // stays null.
    std::vector<std::unique_ptr<Pieces>> alive;
    for (int n = 0; n < 64; ++n) {
        alive.push_back(std::make_unique<Pieces>(ids));
        const PiecesRef fresh(alive.back().get());
        EXPECT_EQ(fresh.get(), alive.back().get());
    }
    for (const PiecesRef& ref : dead) {
        EXPECT_EQ(ref.get(), nullptr);
    }
}

// A block made on one thread may die on another (and after its thread ended); its refs read
// null everywhere and the memory stays usable.
TEST(BlockRefTest, BlocksOutliveTheThreadThatMadeThem) {
    MatchUUIDCreator ids;
    std::vector<std::unique_ptr<Pieces>> made;
    std::thread maker([&] {
        for (int n = 0; n < 200; ++n) made.push_back(std::make_unique<Pieces>(ids));
    });
    // Joining does two jobs: it makes the list filled by the other thread readable here, and it
    // ensures that thread has ended before its blocks are referenced and destroyed.
    maker.join();
    std::vector<PiecesRef> refs;
    for (const auto& pieces : made) refs.emplace_back(pieces.get());
    // All 200 blocks die here on the main thread, although another thread created them.
    made.clear();
    for (const PiecesRef& ref : refs) EXPECT_EQ(ref.get(), nullptr);
    std::thread user([&] {
        std::vector<std::unique_ptr<Pieces>> more;
        // Creates as many blocks as were just freed, on a third thread, so memory given back by
        // one thread may be used by another while the old references are still being read.
        for (int n = 0; n < 200; ++n) more.push_back(std::make_unique<Pieces>(ids));
        for (const PiecesRef& ref : refs) EXPECT_EQ(ref.get(), nullptr);
    });
    user.join();
}

}  // namespace pieces_test
}  // namespace m3
