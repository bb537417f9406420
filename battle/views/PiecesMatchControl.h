#pragma once

#include "battle/BattleSingletonControlBase.h"
#include "battle/effects/BattlePiecesFlyData.h"

#include "core/app/AudioHandler.h"

#include "platform/base/BlockPool.h"
#include "platform/base/InlineCallback.h"
#include "platform/base/Math.h"

#include "engine/blocks/MyElement.h"
#include "engine/blocks/Pieces.h"
#include "engine/core/PiecesType.h"
#include "engine/core/RecordMission.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

class BattlePiecesFlyItemBase;
class MatchChain;
class MsgBalloonBombMatch;
class MsgBombMatch;
class MsgBombWithBombMatch;
class MsgBombWithLineMatch;
class MsgColorMatch;
class MsgColorMatchEnd;
class MsgColorMatchInProcess;
class MsgColorWithColorMatch;
class MsgColorWithNormalEffectMatch;
class MsgColorWithNormalEffectMatchInProcess;
class MsgFishStartFly;
class MsgFishWithBombMatch;
class MsgFishWithFishMatch;
class MsgFishWithLineMatch;
class MsgHorizontalMatch;
class MsgLineMatchBroken;
class MsgLineWithLineMatch;
class MsgPiecesNormalMatch;
class MsgVerticalMatch;
class ParticleEntity;
class PiecesCollectMove;
struct FishFlyInfo;

// SinglePiecesMatchData: one matched piece on its way to being cleared and maybe flown to a
// target. Made fresh per piece and dropped once its flight is built.
struct SinglePiecesMatchData {
    PiecesRef Pieces;                                             // checked: may be gone
    m3::PiecesType PiecesType = m3::PiecesType::PiecesType_None;  // the type the sprite shows
    plat::Vec3 PiecesPos;                                         // where the flight starts
    float Delay = 0.0f;                                           // seconds
    bool IsFly = true;                                            // false: counted, not flown
    MyElement CompleteElementCollectType = MyElement::Ele_None;   // the collecting element's kind
    std::uint64_t CompleteElementCollectID = 0;                   // its object id; 0 none
    bool IsFromMatchChain = false;                                // part of an ordinary match
};

// PiecesMatchControl: turns the engine's reports of matches and special-piece effects into what
// the player sees, hears and feels (views cleared or merged into a new special piece, particles,
// skeletons, sounds, vibration, camera shakes) and flies matched pieces to the level's targets.
// One per battle, fourth in the controls' order. Main thread, inside the engine tick.
class PiecesMatchControl : public BattleSingletonControlBase<PiecesMatchControl> {
public:
    static constexpr float FRAME_TIME = 0.016f;
    static constexpr float LINE_BOMB_WAITFPS = 8.0f;
    static constexpr std::int32_t kMaxComboSound = 8;

    // ---- Ordinary matches ----
    void HandlePiecesMatch(Pieces* piece, float delay);
    void HandlePiecesMatch(const std::vector<SinglePiecesMatchData>& datas);
    void HandleSingleNormalMatchChain(const MatchChain& chain);
    // onComplete (the controller, the target, a liveness check) stays inside the delayed call it becomes.
    void DoCombineAnimation(const std::vector<Pieces*>& pieces, Pieces* target,
                            plat::InlineCallback onComplete);
    void PlayCombinedPieceAnimation(Pieces* piece);
    std::vector<SinglePiecesMatchData> ConvertMatchChainDataToMatchData(const std::vector<Pieces*>& pieces,
                                                                        m3::PiecesType chainPiecesType,
                                                                        plat::Vec3 startPos,
                                                                        bool isFly) const;
    // The same records appended to `records` (a kept list).
    void ConvertMatchChainDataToMatchData(const std::vector<Pieces*>& pieces, m3::PiecesType chainPiecesType,
                                          plat::Vec3 startPos, bool isFly,
                                          std::vector<SinglePiecesMatchData>& records) const;
    void DestroyColorPointEffect(std::uint64_t objectId);
    ParticleEntity* PlayPieceCombinedEffect(plat::Vec3 position);

    // ---- Special pieces ----
    void PlayBombWithLineSpine(plat::Vec3 position);
    void PlayColorWithNormalPieceAni(plat::Vec3 colorPos, const MsgColorMatch& msg);
    void PlayColorWithEffectAni(plat::Vec3 colorPos, const MsgColorWithNormalEffectMatch& msg);
    void PlayColorWithColorEffect(plat::Vec3 position);
    // The colour-line task, hosted by the application object so it outlives the battle.
    // Its lists come from the block pool: a colour bomb goes off in most cascades.
    using ColorLineTargets = std::vector<plat::Vec3, plat::PoolAllocator<plat::Vec3>>;
    using ColorSoundList = std::vector<AudioHandler::Player, plat::PoolAllocator<AudioHandler::Player>>;
    using ColorAudioTable = std::map<std::uint64_t, ColorSoundList, std::less<std::uint64_t>,
                                     plat::PoolAllocator<std::pair<const std::uint64_t, ColorSoundList>>>;
    void PlayColorLineEffect(plat::Vec3 colorPos, ColorLineTargets targets, m3::PiecesType linePiecesType);
    void PlaySingleFishAnimation(const FishFlyInfo& info, std::string_view startAnimation,
                                 std::int32_t fishIndex, plat::Vec3 position);
    // The sprite image a fish shows for its mix and jam.
    static std::string_view FishSpriteName(const FishFlyInfo& info);
    static std::span<const std::string_view> FishSpriteNames();  // every one, for the battle's preload
    static std::string_view FishStartAnimationName(std::size_t index, std::size_t count);

    // ---- Flights ----
    // A group's list comes from the block pool: pieces fly in most cascades.
    using FlightList = std::vector<BattlePiecesFlyData, plat::PoolAllocator<BattlePiecesFlyData>>;
    void HandlePieceFlyToMission(const std::vector<SinglePiecesMatchData>& records, bool together);
    void HandlePieceFlyToCollection(const std::vector<SinglePiecesMatchData>& records, bool together);
    void HandlePieceFlyToElement(const std::vector<SinglePiecesMatchData>& records, bool together);
    // A sprite an element view made, flown to a level target.
    void HandlePieceFlyToMission(EBattleFlyType flyType, BattlePiecesFlyItemBase* flyItem,
                                 MissionTypeEnum missionType, float targetScale, float delay,
                                 std::function<void()> onComplete, bool setSortingOrder,
                                 bool isDespawnOnFlyComplete, std::int32_t missionCount);
    BattlePiecesFlyItemBase* CreatePieceFlySprite(m3::PiecesType piecesType, plat::Vec3 position,
                                                  PiecesEffectType effectType);
    void ReadyPiecesFly(FlightList flights);
    void PlayCollectionPieceReadyFlyAnimation(BattlePiecesFlyData flight);
    void HandlePieceFly(FlightList flights);
    void OnPiecesFlyComplete(const std::shared_ptr<FlightList>& flights, BattlePiecesFlyItemBase& flyItem);
    void PlayVerticalOrHorizontalAni(std::uint64_t objectId, plat::Vec3 position,
                                     ElineFlyDirection direction);

    // ---- The line-flight registry (an id the engine gives a line arm) ----
    void AddLineFlyObject(std::uint64_t objectId, LineFlyObject flight);
    const LineFlyObject* GetLineFlyObject(std::uint64_t objectId) const;
    void RemoveLineFlyObject(std::uint64_t objectId);
    std::size_t LineFlyObjectCount() const { return _lineFlyObjects.size(); }
    // Where a stopped line shows its hit: the cell's centre, half a tile width back along the line
    // that was flying there (none: the centre).
    static plat::Vec3 LineBrokenHitPos(std::int32_t column, std::int32_t row, const LineFlyObject* flight);

    // The sounds one colour bomb started, by its object id.
    const ColorAudioTable& ColorAudios() const { return _colorAudios; }

protected:
    void OnReceiveMsg(MsgDispatchType msg, const MsgBase& msgData) override;
    void OnGameRestart() override;
    void DoRelease() override;

private:
    friend class BattleSingletonControlBase<PiecesMatchControl>;
    PiecesMatchControl() = default;

    void onNormalMatch(const MsgPiecesNormalMatch& msg);
    void onFishStartFly(const MsgFishStartFly& msg);
    void onHorizontalMatch(const MsgHorizontalMatch& msg);
    void onVerticalMatch(const MsgVerticalMatch& msg);
    void onBombMatch(const MsgBombMatch& msg);
    void onColorMatch(const MsgColorMatch& msg);
    void onColorMatchInProcess(const MsgColorMatchInProcess& msg);
    void onColorMatchEnd(const MsgColorMatchEnd& msg);
    void onLineWithLineMatch(const MsgLineWithLineMatch& msg);
    void onFishWithLineMatch(const MsgFishWithLineMatch& msg);
    void onFishWithFishMatch(const MsgFishWithFishMatch& msg);
    void onFishWithBombMatch(const MsgFishWithBombMatch& msg);
    void onBombWithLineMatch(const MsgBombWithLineMatch& msg);
    void onBombWithBombMatch(const MsgBombWithBombMatch& msg);
    void onColorWithNormalEffectMatch(const MsgColorWithNormalEffectMatch& msg);
    void onColorWithNormalEffectMatchInProcess(const MsgColorWithNormalEffectMatchInProcess& msg);
    void onColorWithColorMatch(const MsgColorWithColorMatch& msg);
    void onBalloonBombMatch(const MsgBalloonBombMatch& msg);
    void onLineMatchBroken(const MsgLineMatchBroken& msg);
    void fadeColorAudios(std::uint64_t colorPiecesId);
    void launchFlights(FlightList flights, bool together);
    void clearView(Pieces& piece, bool isFromMatchChain);

    void sendBalloonProp(std::int32_t count, plat::Vec3 colorPos);  // to the hour-race pop-up

    ColorAudioTable _colorAudios;
    std::uint64_t restarts_ = 0;  // a flight started before a restart lands on no target
    // The control is up and no restart came since restarts was read.
    static bool sameLevel(std::uint64_t restarts);
    std::map<std::uint64_t, LineFlyObject, std::less<std::uint64_t>,
             plat::PoolAllocator<std::pair<const std::uint64_t, LineFlyObject>>>
        _lineFlyObjects;              // nodes from the block pool: a line flies in most cascades
    bool missingViewLogged_ = false;  // a matched piece without a view is said once per battle
    std::shared_ptr<const void> alive_ = std::make_shared<char>(0);  // held weakly by delayed steps
};

}  // namespace m3
