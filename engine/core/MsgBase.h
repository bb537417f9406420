#pragma once

#include <any>
#include <cstdint>

namespace m3 {

// [SECTION] MsgDispatchType: every kind of engine message, by its fixed number.
// The numbers are part of the engine's interface: kinds that the engine never posts
// (0, 36, 72, 88, 89, 101) keep their place so that the others keep theirs.
// 0 and 101 bracket the range and are never held back by the bus's limit list.
enum class MsgDispatchType : std::int32_t {
    Msg_MatchSystem_Start = 0,  // first value; never posted
    Msg_ChessBoardWillChange = 1,
    Msg_SwapPieces = 2,
    Msg_NormalMatchChain = 3,
    Msg_PiecesDrop = 4,
    Msg_TransmitOver = 5,
    Msg_PiecesMatch = 6,
    Msg_FishStartFly = 7,
    Msg_HorizontalMatch = 8,
    Msg_VerticalMatch = 9,
    Msg_BombMatch = 10,
    Msg_ColorMatch = 11,
    Msg_ColorMatchInProcess = 12,
    Msg_ColorMatchEnd = 13,
    Msg_LineWithLineMatch = 14,
    Msg_FishWithLineMatch = 15,
    Msg_FishWithFishMatch = 16,
    Msg_FishWithBombMatch = 17,
    Msg_BombWithLineMatch = 18,
    Msg_BombWithBombMatch = 19,
    Msg_ColorWithNormalEffectMatch = 20,
    Msg_ColorWithNormalEffectMatchInProcess = 21,
    Msg_ColorWithColorMatch = 22,
    Msg_ItemMatch = 23,
    Msg_BombPropMatch = 24,
    Msg_StepToEffect = 25,
    Msg_ChameleonEffect = 26,
    Msg_Shuffle = 27,
    Msg_RandomChangeToEffectPieces = 28,
    Msg_ScoreUpdate = 29,
    Msg_MissionUpdate = 30,
    Msg_StatisticUpdate = 31,
    Msg_ChocolateSpread = 32,
    Msg_ChocolateGrow = 33,
    Msg_MarshmallowSpread = 34,
    Msg_MarshmallowGrow = 35,
    Msg_PoppingCandyCollect = 36,  // reserved; never posted
    Msg_ItemMove = 37,
    Msg_ItemFlyJump = 38,
    Msg_ItemFlyBreakDown = 39,
    Msg_ItemFlyParry = 40,
    Msg_ItemEggMatch = 41,
    Msg_ItemEggBrood = 42,
    Msg_ItemCollectionCreate = 43,
    Msg_ItemTransBoard = 44,
    Msg_GiftPiecesMatch = 45,
    Msg_JellyCakeBombStart = 46,
    Msg_JellyBombBombStart = 47,
    Msg_MagicStoneBombStart = 48,
    Msg_MagicBoxStrikeMatch = 49,
    Msg_CreateJam = 50,
    Msg_SkillVineHandle = 51,
    Msg_SkillSnowUpgradeHandle = 52,
    Msg_SkillChocolateCreateHandle = 53,
    Msg_SkillColourStoneCreatedHandle = 54,
    Msg_SkillMushroomUpgradeHandle = 55,
    Msg_SkillHardStoneUpgradeHandle = 56,
    Msg_SkillCollectionSwap = 57,
    Msg_SkillIceBrickUpgradeHandle = 58,
    Msg_SkillHoneyUpgradeHandle = 59,
    Msg_SkillStealPieces = 60,
    Msg_SkillRepairFence = 61,
    Msg_SkillFreezeEgg = 62,
    Msg_RestoreFreezeEgg = 63,
    Msg_SkillLampUpgradeHandle = 64,
    Msg_SkillJamWipeOffHandle = 65,
    Msg_SkillCreateHorVerEffect = 66,
    Msg_SkillCreateBombEffect = 67,
    Msg_SkillCreateColorEffect = 68,
    Msg_SkillCreateBombLineEffect = 69,
    Msg_SkillCreateFishEffect = 70,
    Msg_UpdateSkillProgress = 71,
    Msg_CompleteSkillColletPieces = 72,  // reserved; never posted
    Msg_RocketShellLuanch = 73,
    Msg_BlackCandyMatch = 74,
    Msg_LampAutoUpgrade = 75,
    Msg_MushroomWholeMatch = 76,
    Msg_BalloonBombMatch = 77,
    Msg_SwapTipsInfo = 78,
    Msg_MoveLineTipsInfo = 79,
    Msg_EncourageMatchCombo = 80,
    Msg_IntoNextTurn = 81,
    Msg_GameStateChange = 82,
    Msg_AllComplete = 83,
    Msg_GameOver = 84,
    Msg_MatchPosHighLight = 85,
    Msg_PiecesSwapBeObstruct = 86,
    Msg_StepConsume = 87,
    Msg_ShockByLineMatch = 88,  // reserved; never posted
    Msg_ShockByBombMatch = 89,  // reserved; never posted
    Msg_LineMatchBroken = 90,
    Msg_ChessboardFocusChange = 91,
    Msg_CatAppear = 92,
    Msg_MailBoxClose = 93,
    Msg_DogFoodEliminate = 94,
    Msg_CupHolderBroken = 95,
    Msg_IceCrusherWork = 96,
    Msg_TransmitStart = 97,
    Msg_DropCollectOccur = 98,
    Msg_ProfitItemTakeEffect = 99,
    Msg_CustomMarkCollect = 100,
    Msg_MatchSystem_End = 101,  // last value; never posted
};

inline constexpr std::int32_t MsgDispatchTypeCount = 102;  // Msg_MatchSystem_Start .. Msg_MatchSystem_End
static_assert(static_cast<std::int32_t>(MsgDispatchType::Msg_MatchSystem_End) + 1 == MsgDispatchTypeCount);

// [SECTION] MsgBase: the record every engine message is, or derives from.
// A message is lent to the receivers for the duration of its post only: the engine refills
// shared records and empties the lists they point at right afterwards, so a receiver copies
// what it keeps.
class MsgBase {
public:
    explicit MsgBase(MsgDispatchType msgType) : MsgType(msgType) {}
    virtual ~MsgBase() = default;
    MsgBase(const MsgBase&) = default;
    MsgBase& operator=(const MsgBase&) = default;
    MsgBase(MsgBase&&) = default;
    MsgBase& operator=(MsgBase&&) = default;

    // Drops what the record points at after a post of a shared record; nothing by default.
    virtual void Reset() {}

    MsgDispatchType MsgType;  // kind of message; each payload record's constructor sets its own
    std::any commonData;      // extra value of plain MsgBase posts (kinds 5 and 40: a uint64 object id)
};

}  // namespace m3
