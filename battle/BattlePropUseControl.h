#pragma once

#include "battle/BattleSingletonControlBase.h"

#include "platform/base/Math.h"
#include "platform/base/Random.h"

#include "engine/core/CoordinateInt.h"
#include "engine/core/PiecesType.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3 {

class Pieces;

// The payload of "BATTLE_IN_ADS_PROP_CHESS_BOARD": an advert gift flying to a piece; the page runs
// callback when its gift arrives.
struct BattleInAdsChessData {
    PiecesEffectType pieceType = PiecesEffectType::PiecesEffect_None;
    plat::Vec3 pos;
    std::function<void()> callback;
};

// BattlePropUseControl: the boosters of a battle. The player picks one from the prop bar
// (ClickUseProp) and applies it by touch (force swap, hammer, cross) or at once (shuffle); the
// pre-level, win-streak and advert props are applied without a touch and come back as the engine's
// message 28. It counts every use, deducts what the player owns (reason 64) and keeps the advert
// grants. Main thread; one per battle.
class BattlePropUseControl : public BattleSingletonControlBase<BattlePropUseControl> {
public:
    using Callback = std::function<void()>;
    using EffectList = std::vector<std::pair<PiecesEffectType, std::int32_t>>;
    static constexpr std::int32_t kReasonInLevelProp = 64;
    static constexpr double kHammerStrikeTime = 0.7;
    static constexpr double kHammerGoneTime = 1.3;
    static constexpr double kCrossStrikeTime = 1.46;
    static constexpr double kCrossGoneTime = 3.0;
    static constexpr double kContinuousLockTime = 3.0;
    static constexpr double kFlyLockTime = 2.0;
    static constexpr double kThrowTime = 0.5;

    // ---- Fields the end-of-level record and the pages read ----
    std::int32_t PropUseCount = 0;
    bool HasUsedContinuousVictoryProp = false;

    // ---- Picking and touch (the prop bar and the board's touch mapping) ----
    bool ClickUseProp(const std::string& propId, bool showMask = false);
    // A tap (toColumn, toRow -1) or swipe the picked prop takes; true when the board must not
    // treat it as a move.
    bool TryUsePropAtColumnRow(std::int32_t column, std::int32_t row, std::int32_t toColumn,
                               std::int32_t toRow);
    void UseShuffleProp();
    void UseForceSwapProp(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn,
                          std::int32_t toRow);
    void UseHammerProp(std::int32_t column, std::int32_t row);
    void UseCrossMatchProp(std::int32_t column, std::int32_t row);
    void OnForceSwapComplete(bool isSwapSuccess);  // the swap handler, after the forced swap
    void OnShuffleComplete();                      // the shuffle handler, after the shuffle
    void OnPropUseSuccess(const std::string& propId, bool consume);
    void ResetPropUseState();
    void ResetPropUseState(float delayTime, bool usePropSuccess);
    bool IsUsingProp() const { return !_usingPropID.empty(); }
    const std::string& UsingPropID() const { return _usingPropID; }
    void ChangeUsingPropID(const std::string& propId) { _usingPropID = propId; }
    void AddStep(std::int32_t steps, bool showEffect);

    // ---- Props without a touch ----
    void UsePropBeforeLevel(const std::vector<std::string>& propList, const Callback& callback = {});
    // Each id's release cells from the level's config row; a level without a row has none.
    std::map<std::string, std::vector<CoordinateInt>> GetLimitPosList(
        const std::vector<std::string>& propList);
    void UseFlyProp(const Callback& callback = {});
    void UseContinuousAwardProp(const Callback& callback = {});
    void DoPrelevelPropContinueUseCheck();  // the retry at each return to WaitSwap

    // ---- Advert grants ----
    void BattleInProp_Reset();
    void BattleInProp_AddSteps(std::int32_t steps) { AddStep(steps, true); }
    void BattleInProp_AddChessBoardProp(const std::vector<std::pair<std::string, std::int32_t>>& props);
    void BattleInProp_AddIteamBarProp(const std::string& propId, std::int32_t count);
    // The effect kinds the ids grant, in first-granted order (one line direction per id).
    EffectList BattleInProp_PropId2PiecesEffectType(
        const std::vector<std::pair<std::string, std::int32_t>>& props);
    bool BattleInProp_IsChessBoardProp(PiecesEffectType type) const;
    void BattleInProp_ConsumeChessBoardProp(PiecesEffectType type);
    bool BattleInProp_IsItemBarProp(const std::string& propId) const;
    void BattleInProp_ConsumeItemBarProp(const std::string& propId);
    bool BattleInProp_PropUseSuccess(const std::string& propId);
    const EffectList& ChessBoardProps() const { return _battleInAdsChessBoardPropList; }
    const std::map<std::string, std::int32_t>& ItemBarProps() const { return _battleInAdsItemBarPropList; }

    // ---- Queries and set-up (tests, tools) ----
    const EffectList& RecordEffectList() const { return _recordEffectList; }
    const EffectList& AlreadyUsedEffectList() const { return _alreadyUsedEffectList; }
    bool IsUsingContinuousProp() const { return _isUsingContinuousProp; }
    void SetRandomSeed(std::uint64_t seed) { random_.setSeed(seed); }
    // "Prop_1" and "InfiniteProp_1" name one prop in its two forms.
    static std::string TwinOf(std::string_view propId);
    // "(c,r)" as a cell; none for anything else.
    static std::optional<CoordinateInt> ParseCell(std::string_view text);

protected:
    void OnReceiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override;
    void OnGameRestart() override;
    void DoRelease() override { alive_.reset(); }

private:
    friend class BattleSingletonControlBase<BattlePropUseControl>;
    BattlePropUseControl() = default;

    PiecesEffectType RandomLine();
    void RandomChangeToEffect(const std::vector<Pieces*>& pieces);
    void RandomChangeContinuousToEffect(const std::vector<Pieces*>& pieces);
    bool BattleInProp_RandomChangeEffectPieces(const std::vector<Pieces*>& pieces);
    void PlayThrowAni(plat::Vec3 position);
    void DoSingleFlyMove(std::vector<plat::Vec3> points, double duration, bool easeOut, Callback callback);
    // Runs fn after seconds of real time, dropped once the battle is left.
    void after(double seconds, std::function<void()> fn);

    EffectList _battleInAdsChessBoardPropList;  // in first-granted order
    std::map<std::string, std::int32_t> _battleInAdsItemBarPropList;
    std::string _usingPropID;
    bool _isUsingContinuousProp = false;
    EffectList _recordEffectList;
    EffectList _alreadyUsedEffectList;
    bool shuffleAnswered_ = false;  // message 27 came during the shuffle request
    plat::Random random_{0x5EED5EEDull};
    std::shared_ptr<const void> alive_ = std::make_shared<char>(0);  // held weakly by timed steps
};

}  // namespace m3
