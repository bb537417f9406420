/*
 * Pins down the message kinds and the records that carry their data, on which receivers rely when
 * they pick a cast by kind. Hand-written tables and the rows of EngineMessages.def are compared
 * with the enum, its printed names and the kind each record's constructor sets. The remaining
 * tests cover what a record holds when new, which fields Reset clears, and how constructors keep
 * the pointers and lists they are given. No dispatcher takes part: records are built and read
 * directly.
 */
#include "engine/core/EngineMessages.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchTile.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/core/RecordMission.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace m3 {
namespace engine_messages_test {

using Kind = MsgDispatchType;

// Numbers start at 0 and the last kind is 101, which gives 102. Adding a kind stops the build
// here, a reminder that the tables and the sum for the record cases need the same change.
static_assert(MsgDispatchTypeCount == 102);

TEST(EngineMessagesTest, KindsKeepTheirCatalogueNumbers) {
    struct Case {
        Kind kind;
        std::int32_t number;
    };
    // A sample with its numbers written out, so a listed kind that moves is caught even if the
    // enum and EngineMessages.def move together. The test over the .def file covers the remaining
    // kinds.
    const Case cases[] = {
        {Kind::Msg_MatchSystem_Start, 0},
        {Kind::Msg_ChessBoardWillChange, 1},
        {Kind::Msg_NormalMatchChain, 3},
        {Kind::Msg_PiecesMatch, 6},
        {Kind::Msg_ColorWithColorMatch, 22},
        {Kind::Msg_ItemMatch, 23},
        {Kind::Msg_MissionUpdate, 30},
        {Kind::Msg_PoppingCandyCollect, 36},
        {Kind::Msg_ItemFlyParry, 40},
        {Kind::Msg_CreateJam, 50},
        {Kind::Msg_SkillVineHandle, 51},
        {Kind::Msg_SkillCollectionSwap, 57},
        {Kind::Msg_SkillCreateFishEffect, 70},
        {Kind::Msg_UpdateSkillProgress, 71},
        {Kind::Msg_CompleteSkillColletPieces, 72},
        {Kind::Msg_RocketShellLuanch, 73},
        {Kind::Msg_MoveLineTipsInfo, 79},
        {Kind::Msg_GameStateChange, 82},
        {Kind::Msg_GameOver, 84},
        {Kind::Msg_MatchPosHighLight, 85},
        {Kind::Msg_StepConsume, 87},
        {Kind::Msg_ShockByLineMatch, 88},
        {Kind::Msg_ShockByBombMatch, 89},
        {Kind::Msg_LineMatchBroken, 90},
        {Kind::Msg_CatAppear, 92},
        {Kind::Msg_ProfitItemTakeEffect, 99},
        {Kind::Msg_CustomMarkCollect, 100},
        {Kind::Msg_MatchSystem_End, 101},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.number);
        EXPECT_EQ(static_cast<std::int32_t>(cs.kind), cs.number);
    }
}

struct RecordCase {
    // A factory instead of a finished record lets one table hold unrelated record types, each
    // built when its turn comes.
    std::function<std::unique_ptr<MsgBase>()> make;  // builds one record of the type
    MsgDispatchType kind;                            // the kind it must carry
};

// Record cannot be deduced from the kind and has to be named at the call; it needs a default
// constructor. The record is owned and deleted through MsgBase, so that base must have a virtual
// destructor.
template <class Record>
RecordCase caseOf(MsgDispatchType kind) {
    return {[] { return std::unique_ptr<MsgBase>(std::make_unique<Record>()); }, kind};
}

// Every payload record sets its own kind; a wrong constructor would send the receivers the
// record under another kind.
TEST(EngineMessagesTest, EveryRecordCarriesItsOwnKind) {
    // The pairs are written by hand because the names do not always match, as with
    // MsgCollectionCreate and Msg_ItemCollectionCreate. The size check after the table expects 102
    // - 5 - 6 = 91 rows: a new record needs a row, while a new plain or unposted kind changes one
    // of the two numbers subtracted.
    const RecordCase cases[] = {
        caseOf<MsgSwapPieces>(Kind::Msg_SwapPieces),
        caseOf<MsgPiecesNormalMatch>(Kind::Msg_NormalMatchChain),
        caseOf<MsgPiecesDrop>(Kind::Msg_PiecesDrop),
        caseOf<MsgPiecesMatch>(Kind::Msg_PiecesMatch),
        caseOf<MsgFishStartFly>(Kind::Msg_FishStartFly),
        caseOf<MsgHorizontalMatch>(Kind::Msg_HorizontalMatch),
        caseOf<MsgVerticalMatch>(Kind::Msg_VerticalMatch),
        caseOf<MsgBombMatch>(Kind::Msg_BombMatch),
        caseOf<MsgColorMatch>(Kind::Msg_ColorMatch),
        caseOf<MsgColorMatchInProcess>(Kind::Msg_ColorMatchInProcess),
        caseOf<MsgColorMatchEnd>(Kind::Msg_ColorMatchEnd),
        caseOf<MsgLineWithLineMatch>(Kind::Msg_LineWithLineMatch),
        caseOf<MsgFishWithLineMatch>(Kind::Msg_FishWithLineMatch),
        caseOf<MsgFishWithFishMatch>(Kind::Msg_FishWithFishMatch),
        caseOf<MsgFishWithBombMatch>(Kind::Msg_FishWithBombMatch),
        caseOf<MsgBombWithLineMatch>(Kind::Msg_BombWithLineMatch),
        caseOf<MsgBombWithBombMatch>(Kind::Msg_BombWithBombMatch),
        caseOf<MsgColorWithNormalEffectMatch>(Kind::Msg_ColorWithNormalEffectMatch),
        caseOf<MsgColorWithNormalEffectMatchInProcess>(Kind::Msg_ColorWithNormalEffectMatchInProcess),
        caseOf<MsgColorWithColorMatch>(Kind::Msg_ColorWithColorMatch),
        caseOf<MsgItemMatch>(Kind::Msg_ItemMatch),
        caseOf<MsgBombPropMatch>(Kind::Msg_BombPropMatch),
        caseOf<MsgStepToEffect>(Kind::Msg_StepToEffect),
        caseOf<MsgChameleonEffect>(Kind::Msg_ChameleonEffect),
        caseOf<MsgShuffle>(Kind::Msg_Shuffle),
        caseOf<MsgRandomChangeToEffectPieces>(Kind::Msg_RandomChangeToEffectPieces),
        caseOf<MsgScoreUpdate>(Kind::Msg_ScoreUpdate),
        caseOf<MsgMissionUpdate>(Kind::Msg_MissionUpdate),
        caseOf<MsgStatisticUpdate>(Kind::Msg_StatisticUpdate),
        caseOf<MsgChocolateSpread>(Kind::Msg_ChocolateSpread),
        caseOf<MsgChocolateGrow>(Kind::Msg_ChocolateGrow),
        caseOf<MsgMarshmallowSpread>(Kind::Msg_MarshmallowSpread),
        caseOf<MsgMarshmallowGrow>(Kind::Msg_MarshmallowGrow),
        caseOf<MsgItemMove>(Kind::Msg_ItemMove),
        caseOf<MsgItemFlyJump>(Kind::Msg_ItemFlyJump),
        caseOf<MsgItemFlyBreakDown>(Kind::Msg_ItemFlyBreakDown),
        caseOf<MsgItemEggMatch>(Kind::Msg_ItemEggMatch),
        caseOf<MsgItemEggBrood>(Kind::Msg_ItemEggBrood),
        caseOf<MsgCollectionCreate>(Kind::Msg_ItemCollectionCreate),
        caseOf<MsgItemTransBoard>(Kind::Msg_ItemTransBoard),
        caseOf<MsgGiftPiecesMatch>(Kind::Msg_GiftPiecesMatch),
        caseOf<MsgJellyCakeBombStart>(Kind::Msg_JellyCakeBombStart),
        caseOf<MsgJellyBombBombStart>(Kind::Msg_JellyBombBombStart),
        caseOf<MsgMagicStoneBombStart>(Kind::Msg_MagicStoneBombStart),
        caseOf<MsgStrikeMatchMagicBox>(Kind::Msg_MagicBoxStrikeMatch),
        caseOf<MsgCreateJam>(Kind::Msg_CreateJam),
        caseOf<MsgSkillVineHandle>(Kind::Msg_SkillVineHandle),
        caseOf<MsgSkillSnowUpgrade>(Kind::Msg_SkillSnowUpgradeHandle),
        caseOf<MsgSkillChocolateCreate>(Kind::Msg_SkillChocolateCreateHandle),
        caseOf<MsgSkillColourStoneCreate>(Kind::Msg_SkillColourStoneCreatedHandle),
        caseOf<MsgSkillMushroomUpgrade>(Kind::Msg_SkillMushroomUpgradeHandle),
        caseOf<MsgSkillHardStoneUpgrade>(Kind::Msg_SkillHardStoneUpgradeHandle),
        caseOf<MsgSkillCollectionSwap>(Kind::Msg_SkillCollectionSwap),
        caseOf<MsgSkillIceBrickUpgrade>(Kind::Msg_SkillIceBrickUpgradeHandle),
        caseOf<MsgSkillHoneyUpgrade>(Kind::Msg_SkillHoneyUpgradeHandle),
        caseOf<MsgSkillStealPieces>(Kind::Msg_SkillStealPieces),
        caseOf<MsgSkillRepairFence>(Kind::Msg_SkillRepairFence),
        caseOf<MsgSkillFreezeEgg>(Kind::Msg_SkillFreezeEgg),
        caseOf<MsgRestoreFreezeEgg>(Kind::Msg_RestoreFreezeEgg),
        caseOf<MsgSkillLampUpgrade>(Kind::Msg_SkillLampUpgradeHandle),
        caseOf<MsgSkillJamWipeOff>(Kind::Msg_SkillJamWipeOffHandle),
        caseOf<MsgSkillCreateHorVerEffect>(Kind::Msg_SkillCreateHorVerEffect),
        caseOf<MsgSkillCreateBombEffect>(Kind::Msg_SkillCreateBombEffect),
        caseOf<MsgSkillCreateColorEffect>(Kind::Msg_SkillCreateColorEffect),
        caseOf<MsgSkillCreateBombLineEffect>(Kind::Msg_SkillCreateBombLineEffect),
        caseOf<MsgSkillCreateFishEffect>(Kind::Msg_SkillCreateFishEffect),
        caseOf<MsgUpdateSKillProgress>(Kind::Msg_UpdateSkillProgress),
        caseOf<MsgStrikeLuanchRocketShell>(Kind::Msg_RocketShellLuanch),
        caseOf<MsgBlackCandyMatch>(Kind::Msg_BlackCandyMatch),
        caseOf<MsgLampAutoUpgrade>(Kind::Msg_LampAutoUpgrade),
        caseOf<MsgMushroomWholeMatch>(Kind::Msg_MushroomWholeMatch),
        caseOf<MsgBalloonBombMatch>(Kind::Msg_BalloonBombMatch),
        caseOf<MsgSwapTipsInfo>(Kind::Msg_SwapTipsInfo),
        caseOf<MsgMoveLineTipsInfo>(Kind::Msg_MoveLineTipsInfo),
        caseOf<MsgEncourageMatchCombo>(Kind::Msg_EncourageMatchCombo),
        caseOf<MsgGameStateChange>(Kind::Msg_GameStateChange),
        caseOf<MsgGameOver>(Kind::Msg_GameOver),
        caseOf<MsgMatchPosHighLight>(Kind::Msg_MatchPosHighLight),
        caseOf<MsgPiecesSwapBeObstruct>(Kind::Msg_PiecesSwapBeObstruct),
        caseOf<MsgStepConsume>(Kind::Msg_StepConsume),
        caseOf<MsgLineMatchBroken>(Kind::Msg_LineMatchBroken),
        caseOf<MsgChessboardFocusChange>(Kind::Msg_ChessboardFocusChange),
        caseOf<MsgCatAppear>(Kind::Msg_CatAppear),
        caseOf<MsgMailBoxClose>(Kind::Msg_MailBoxClose),
        caseOf<MsgDogFoodEliminate>(Kind::Msg_DogFoodEliminate),
        caseOf<MsgCupHolderBroken>(Kind::Msg_CupHolderBroken),
        caseOf<MsgIceCrusherWork>(Kind::Msg_IceCrusherWork),
        caseOf<MsgTransmitStart>(Kind::Msg_TransmitStart),
        caseOf<MsgDropCollectOccur>(Kind::Msg_DropCollectOccur),
        caseOf<MsgProfitItemTakeEffect>(Kind::Msg_ProfitItemTakeEffect),
        caseOf<MsgCustomMarkCollect>(Kind::Msg_CustomMarkCollect),
    };
    // Every kind except the plain-MsgBase ones (1, 5, 40, 81, 83) and the unposted ones
    // (0, 36, 72, 88, 89, 101) has its record.
    EXPECT_EQ(std::size(cases), static_cast<std::size_t>(MsgDispatchTypeCount - 5 - 6));
    for (const RecordCase& cs : cases) {
        SCOPED_TRACE(static_cast<int>(cs.kind));
        const std::unique_ptr<MsgBase> msg = cs.make();
        EXPECT_EQ(msg->MsgType, cs.kind);
        // Records keep their data in their own fields, so the generic slot must start without a
        // value.
        EXPECT_FALSE(msg->commonData.has_value());
    }
}

// The record the list binds a kind to is the one that kind is posted with: its own
// constructor sets that kind.
template <class Record>
void expectRecordOfKind(Kind kind, const char* name) {
    SCOPED_TRACE(name);
    // A plain MsgBase takes its kind from the poster, so here the check is that it stores the kind
    // it is given. The branch not taken is never instantiated for that Record, so MsgBase need not
    // be default constructible.
    if constexpr (std::is_same_v<Record, MsgBase>) {
        EXPECT_EQ(MsgBase(kind).MsgType, kind);
    } else {
        EXPECT_EQ(Record().MsgType, kind);
    }
}

TEST(EngineMessagesTest, EveryRecordTheKindListNamesCarriesThatKind) {
    // Raised once by each row the include below expands to.
    std::int32_t rows = 0;
// The .def file is a list of M3_MESSAGE rows, and including it inside this body turns each row
// into these three statements. #name supplies the text for the trace. The macro is undefined
// afterwards so that the name is free for another expansion of the list.
#define M3_MESSAGE(name, number, Record)                      \
    expectRecordOfKind<Record>(Kind::name, #name);            \
    EXPECT_EQ(static_cast<std::int32_t>(Kind::name), number); \
    ++rows;
#include "engine/core/EngineMessages.def"
#undef M3_MESSAGE
    // The rows check their own numbers, but a kind without a row would go unnoticed there; the
    // total reveals it.
    EXPECT_EQ(rows, MsgDispatchTypeCount);
}

TEST(EngineMessagesTest, KindNamesSpellTheEnumeratorsAndNothingOutsideTheRange) {
    struct Case {
        std::int32_t number;
        const char* name;  // null: no kind
    };
    // -1 and 102 are the nearest values outside the range at either end, where the lookup has to
    // answer null instead of reading beyond its names.
    const Case cases[] = {
        {-1, nullptr},
        {0, "Msg_MatchSystem_Start"},
        {27, "Msg_Shuffle"},
        {36, "Msg_PoppingCandyCollect"},
        {73, "Msg_RocketShellLuanch"},
        {101, "Msg_MatchSystem_End"},
        {102, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const char* name = msgDispatchTypeName(static_cast<Kind>(c.number));
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr);
        } else {
            ASSERT_NE(name, nullptr);
            EXPECT_STREQ(name, c.name);
        }
    }
    std::set<std::string> names;
    for (std::int32_t n = 0; n < MsgDispatchTypeCount; ++n) {
        const char* name = msgDispatchTypeName(static_cast<Kind>(n));
        // Must stop the test here: building a std::string from a null pointer below is undefined.
        ASSERT_NE(name, nullptr) << n;
        // With start position 0, rfind tries the front of the string and nothing further, so 0
        // means that the name begins with Msg_ and a miss gives npos.
        EXPECT_EQ(std::string(name).rfind("Msg_", 0), 0u) << name;
        names.insert(name);
    }
    // The set drops repeats, so its size reaches 102 only if no two kinds share a name.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(MsgDispatchTypeCount));
}

TEST(EngineMessagesTest, PlainMessageCarriesAnObjectIdInCommonData) {
    MsgBase msg(Kind::Msg_TransmitOver);
    // The type is spelled out because std::any keeps the exact type: a bare 42 would be stored as
    // int, and the any_cast to std::uint64_t below would throw.
    msg.commonData = std::uint64_t{42};
    ASSERT_EQ(msg.commonData.type(), typeid(std::uint64_t));
    EXPECT_EQ(std::any_cast<std::uint64_t>(msg.commonData), 42u);
}

TEST(EngineMessagesTest, LevelSkillRecordsStartSuccessful) {
    // Success is the starting value, so a skill that fails has to clear the flag itself before
    // posting.
    const bool successes[] = {
        MsgSkillVineHandle().success,         MsgSkillSnowUpgrade().success,
        MsgSkillChocolateCreate().success,    MsgSkillColourStoneCreate().success,
        MsgSkillMushroomUpgrade().success,    MsgSkillHardStoneUpgrade().success,
        MsgSkillCollectionSwap().success,     MsgSkillIceBrickUpgrade().success,
        MsgSkillHoneyUpgrade().success,       MsgSkillStealPieces().success,
        MsgSkillRepairFence().success,        MsgSkillFreezeEgg().success,
        MsgSkillLampUpgrade().success,        MsgSkillJamWipeOff().success,
        MsgSkillCreateHorVerEffect().success, MsgSkillCreateBombEffect().success,
        MsgSkillCreateColorEffect().success,  MsgSkillCreateBombLineEffect().success,
        MsgSkillCreateFishEffect().success,
    };
    for (std::size_t i = 0; i < std::size(successes); ++i) {
        // The trace shows the position in the list above, read left to right from 0; 3, for
        // example, is MsgSkillColourStoneCreate.
        SCOPED_TRACE(i);
        EXPECT_TRUE(successes[i]);
    }
}

TEST(EngineMessagesTest, RecordsStartEmpty) {
    const MsgMatchPosHighLight highLight;
    // -1 marks a position not yet set; 0 could not, as column 0 and row 0 are a real cell.
    EXPECT_EQ(highLight.column, -1);
    EXPECT_EQ(highLight.row, -1);
    EXPECT_EQ(highLight.matchType, MatchTypeEnum::MatchType_None);

    const MsgStepConsume step;
    EXPECT_EQ(step.consumeStep, 0);
    EXPECT_EQ(step.totalConsumeStep, 0);
    EXPECT_EQ(step.remainStep, 0);

    // A null list pointer means that nothing was lent to the record. Records that hold their list
    // by value start with an empty one instead, so receivers test the two sorts differently.
    EXPECT_EQ(MsgPiecesNormalMatch().normalMatchList, nullptr);
    EXPECT_EQ(MsgPiecesDrop().piecesDropList, nullptr);
    EXPECT_EQ(MsgMissionUpdate().recordList, nullptr);
    EXPECT_EQ(MsgItemMatch().matchItem, nullptr);
    EXPECT_EQ(MsgItemMatch().matchType, MatchTypeEnum::MatchType_None);
    EXPECT_EQ(MsgFishStartFly().fishList, nullptr);
    EXPECT_TRUE(MsgBombMatch().bombMatchList.empty());
    EXPECT_TRUE(MsgColorMatch().willMatchRecordList.empty());
    EXPECT_TRUE(MsgCreateJam().newCreateJamList.empty());
    EXPECT_TRUE(MsgCustomMarkCollect().collectMarkPiecesList.empty());
    EXPECT_TRUE(MsgCustomMarkCollect().piecesCombineTargetPos.equal(-1, -1));
    EXPECT_FALSE(MsgGameOver().victory);
}

// Members are built in the order written and destroyed in reverse. The piece and the item are thus
// made while the scope on context is open and are gone before it closes, and pieceList can take
// the address of a piece that already exists. Keep this order when adding members.
class EngineMessagesResetTest : public ::testing::Test {
protected:
    EngineContext context;
    EngineContext::Scope scope{context};
    MatchUUIDCreator ids;
    Pieces piece{ids};
    ItemBase item{ids};
    std::vector<Pieces*> pieceList{&piece};
    std::vector<MatchChain*> chainList;
    std::vector<std::unique_ptr<RecordMission>> missionList;
};

TEST_F(EngineMessagesResetTest, ResetDropsTheReferencesOfTheFiveRecordsThatOverrideIt) {
    MsgPiecesNormalMatch normal;
    normal.normalMatchList = &chainList;
    // Reset lets go of the pointer alone; the list belongs to the test and is left as it was.
    normal.Reset();
    EXPECT_EQ(normal.normalMatchList, nullptr);

    MsgPiecesDrop drop;
    drop.piecesDropList = &pieceList;
    drop.Reset();
    EXPECT_EQ(drop.piecesDropList, nullptr);

    MsgPiecesMatch match;
    match.matchedPieces = &piece;
    match.matchType = MatchTypeEnum::MatchType_Bomb;
    // Each field gets a value other than its default, so one that Reset forgot would show.
    match.matchWay = MatchWayEnum::MatchWay_DoubleClick;
    match.Reset();
    EXPECT_EQ(match.matchedPieces, nullptr);
    EXPECT_EQ(match.matchType, MatchTypeEnum::MatchType_None);
    EXPECT_EQ(match.matchWay, MatchWayEnum::MatchWay_None);

    MsgItemMatch itemMatch;
    itemMatch.matchItem = &item;
    itemMatch.matchType = MatchTypeEnum::MatchType_Horizontal;
    MsgBase& asBase = itemMatch;  // posters reset through the record, receivers see the base
    // Called through the base to prove that Reset is virtual: a call bound to MsgBase would leave
    // matchItem and matchType as they were.
    asBase.Reset();
    EXPECT_EQ(itemMatch.matchItem, nullptr);
    EXPECT_EQ(itemMatch.matchType, MatchTypeEnum::MatchType_None);
    // The kind survives, so the record can be filled and posted again without being rebuilt.
    EXPECT_EQ(itemMatch.MsgType, Kind::Msg_ItemMatch);

    MsgMissionUpdate mission;
    mission.recordList = &missionList;
    mission.Reset();
    EXPECT_EQ(mission.recordList, nullptr);
}

// These records keep their old contents through Reset. Whoever reuses one has to write each field
// again, or receivers see the values of the previous post.
TEST_F(EngineMessagesResetTest, ResetWithoutAnOverrideChangesNothing) {
    MatchTile tile(2, 3);
    MsgMoveLineTipsInfo tips;
    tips.matchTile = &tile;
    tips.pieces = &piece;
    tips.Reset();
    EXPECT_EQ(tips.matchTile, &tile);
    EXPECT_EQ(tips.pieces, &piece);

    MsgStepConsume step;
    // Three different values, none of them the default 0, so that a cleared or exchanged field
    // would be noticed.
    step.consumeStep = 1;
    step.totalConsumeStep = 4;
    step.remainStep = 16;
    step.Reset();
    EXPECT_EQ(step.consumeStep, 1);
    EXPECT_EQ(step.totalConsumeStep, 4);
    EXPECT_EQ(step.remainStep, 16);

    MsgMatchPosHighLight highLight;
    // Column, row and type are filled in one call, in that order.
    highLight.setData(3, 7, MatchTypeEnum::MatchType_Bomb);
    highLight.Reset();
    EXPECT_EQ(highLight.column, 3);
    EXPECT_EQ(highLight.row, 7);
    EXPECT_EQ(highLight.matchType, MatchTypeEnum::MatchType_Bomb);

    MsgShuffle shuffle;
    // The pointer still leads to pieceList after Reset, so the record must not be read once the
    // list it borrows is gone.
    shuffle.shuffleList = &pieceList;
    shuffle.useItem = true;
    shuffle.Reset();
    EXPECT_EQ(shuffle.shuffleList, &pieceList);
    EXPECT_TRUE(shuffle.useItem);
}

TEST(EngineMessagesTest, CreateJamFromOneJamHoldsItAndAddCreatePosAppends) {
    // Only the addresses matter here: the record never looks at the jam.
    alignas(std::max_align_t) unsigned char storage[2];
    // Two bytes give two different addresses that are not null, enough to compare pointers. No
    // ItemJam lives there, so neither pointer may be dereferenced.
    ItemJam* const first = reinterpret_cast<ItemJam*>(&storage[0]);
    ItemJam* const second = reinterpret_cast<ItemJam*>(&storage[1]);

    MsgCreateJam fromOne(first);
    // The extra parentheses keep the macro from splitting its arguments at a comma inside the
    // braces, as the lists of two below need.
    EXPECT_EQ(fromOne.newCreateJamList, (std::vector<ItemJam*>{first}));
    fromOne.addCreatePos(second);
    EXPECT_EQ(fromOne.newCreateJamList, (std::vector<ItemJam*>{first, second}));

    // Given in reverse on purpose of the check: the record must keep the order it receives and not
    // sort by address.
    const MsgCreateJam fromList(std::vector<ItemJam*>{second, first});
    EXPECT_EQ(fromList.newCreateJamList, (std::vector<ItemJam*>{second, first}));
    EXPECT_EQ(fromList.MsgType, Kind::Msg_CreateJam);
}

TEST(EngineMessagesTest, FishStartFlyLendsThePostersLists) {
    const std::vector<CoordinateInt> hit{{1, 2}, {1, 3}};
    const std::vector<FishFlyInfo>* const flights = nullptr;  // flights are the fish rules' records
    // The null pointer has a declared type, which picks the constructor's first parameter without
    // naming a flight.
    const MsgFishStartFly msg(flights, &hit);
    // Comparing addresses shows that the list is lent and not copied, so it has to outlive the
    // message. The null for the flights is likewise passed through as it is.
    EXPECT_EQ(msg.fishRoundMatchPosList, &hit);
    EXPECT_EQ(msg.fishList, nullptr);
}

}  // namespace engine_messages_test
}  // namespace m3
