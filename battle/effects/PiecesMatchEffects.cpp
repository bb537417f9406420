// The special pieces' presentations of PiecesMatchControl.

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattleObjectType.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattleViewObserver.h"
#include "battle/effects/FishAnimation.h"
#include "battle/effects/MatchEffectSteps.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/BattleSpriteEntityBase.h"
#include "battle/views/NormalPieceBase.h"
#include "battle/views/PiecesMatchControl.h"

#include "ui/effects/ParticleEntity.h"

#include "core/app/DispatcherName.h"
#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/Tweens.h"
#include "platform/base/BlockPool.h"
#include "platform/base/InlineCallback.h"
#include "platform/loop/Task.h"
#include "platform/scene/Node.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/match/FishFlyInfo.h"

#include <algorithm>
#include <any>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace m3 {
namespace {

using namespace match_effects;

// Radians to degrees: an acos result of pi/2 becomes 90.
constexpr float kDegrees = 180.0f / 3.14159265358979f;
// Sorting orders of the effects. The line boom, balloon and fish marker pass through
// GetFormatSortingOrder before use; the others are handed over as they are.
constexpr std::int32_t kLineBoomOrder = -210;
constexpr std::int32_t kBombWithBombOrder = -213;
constexpr std::int32_t kBalloonOrder = -266;
constexpr std::int32_t kColorLineOrder = -207;
constexpr std::int32_t kColorFinalOrder = -203;
constexpr std::int32_t kFishSpriteOrder = -199;
constexpr std::int32_t kFishMarkerOrder = -482;
// Time the fish plays its start animation before it leaves its cell.
constexpr float kFishStartDelay = 0.83f;
// Time the trail stays at the landing point after the fish is gone.
constexpr float kFishTrailLinger = 0.16f;

// Read from the current engine context on each call, so a value is not carried from one context to
// the next.
const MatchConfig& config() {
    return EngineContext::current().config();
}

BattleObjectType particle(EBattleParticleType type) {
    return toBattleObjectType(type);
}

// Gives null when no battle is running, so callers test the result or pass it to PooledHold::of,
// which accepts null.
ParticleEntity* playAt(EBattleParticleType type, plat::Vec3 at, std::int32_t layer, bool autoDespawn,
                       float despawnTime) {
    BattleManager* battle = BattleManager::getInstance();
    if (battle == nullptr) return nullptr;
    return battle->PlayParticle(particle(type), at, layer, nullptr, autoDespawn, despawnTime, true);
}

// The board's root owns the battle's delayed steps: they end with the battle.
plat::Node* stepOwner() {
    BattleManager* battle = BattleManager::getInstance();
    return battle != nullptr ? battle->ElementRootObject.get() : nullptr;
}

// With no board root the step is dropped, not run at once, so nothing that has to happen may
// depend on it alone. Time is unscaled unless the caller asks otherwise.
void later(float seconds, plat::InlineCallback fn, plat::TimeBase base = plat::TimeBase::Unscaled) {
    plat::Node* owner = stepOwner();
    if (owner == nullptr) return;
    plat::Tweens::of(owner->platform()).delayedCall(*owner, seconds, std::move(fn), base);
}

// A pooled object back to its pools, only while it is still the same spawn.
struct PooledHold {
    // The reference, the spawn number and the pools' token together name one use of a pooled
    // object; live() wants all three to hold.
    plat::Ref<plat::Component> item;
    std::uint64_t use = 0;
    std::weak_ptr<const void> pools;
    plat::Ref<plat::Node> home;  // where a borrowed object goes back to when detached
    // A null component or missing pools give an empty hold, for which live() returns null and
    // despawn() does nothing.
    static PooledHold of(plat::Component* component) {
        PooledHold hold;
        BattlePoolManager* owner = BattlePoolManager::getInstance();
        if (component == nullptr || owner == nullptr) return hold;
        hold.item = plat::Ref<plat::Component>(*component);
        hold.use = owner->SpawnOrder(*component);
        hold.pools = owner->Liveness();
        return hold;
    }
    // The component if it is still the use that was recorded. If it went back and was spawned
    // again its spawn number differs, and the caller gets null instead of somebody else's object.
    plat::Component* live() const {
        plat::Component* c = item.get();
        BattlePoolManager* owner = BattlePoolManager::getInstance();
        if (c == nullptr || pools.expired() || owner == nullptr || owner->SpawnOrder(*c) != use)
            return nullptr;
        return c;
    }
    void despawn() const {
        // live() has already found the pool manager, so it can be used here without another test.
        if (plat::Component* c = live()) BattlePoolManager::getInstance()->DespawnComponent(c, false);
    }
};

// An info line of a text, a number and a text, written on the stack (one comes with most
// colour bombs and their pieces).
void logLine(std::string_view head, std::int32_t value, std::string_view tail) {
    std::array<char, 96> line{};
    // The head is shortened so the number and the tail fit: a two-character tail leaves it 96 - 16
    // - 2 = 78. The 16 cover an int32, which needs 11 at most. The subtraction is unsigned, so a
    // tail must not be longer than 80.
    const std::size_t h = std::min(head.size(), line.size() - 16 - tail.size());
    char* end = std::copy_n(head.data(), h, line.data());
    end = std::to_chars(end, line.data() + line.size(), value).ptr;
    end = std::copy(tail.begin(), tail.end(), end);
    LogUtil::Log(std::string_view(line.data(), static_cast<std::size_t>(end - line.data())));
}

// Plays one colour bomb's lines as a coroutine: the start burst, a line to each target, then the
// final burst. The arguments are taken by value because the body goes on after its caller has
// returned.
plat::Task colorLineTask(plat::Vec3 p, PiecesMatchControl::ColorLineTargets targets,
                         m3::PiecesType linePiecesType, float tileWidth, float totalWait) {
    if (LogUtil::CanShowLog())
        logLine("PlayColorLineEffect,linePiecesType = ", static_cast<std::int32_t>(linePiecesType), "");
    const EBattleParticleType startType = BattleHelper::UseNewPieces()
                                              ? EBattleParticleType::Effect_Color_Start_New
                                              : EBattleParticleType::Effect_Color_Start;
    const BattlePoolManager* owner = BattlePoolManager::getInstance();
    // Taken before the first wait, so the end can tell whether the pools are still those of the
    // battle that started it.
    const std::weak_ptr<const void> battle =
        owner != nullptr ? owner->Liveness() : std::weak_ptr<const void>{};
    // Spawned without automatic despawn, as its time depends on the number of targets; the task
    // gives it back itself.
    const PooledHold start = PooledHold::of(playAt(startType, p, -1, false, 0.0f));
    co_await plat::seconds(0.192);
    // The reach that counts as scale 1, before the 0.85 below: with a tile width of 1, a target 9
    // away gives 9 / 4.5 * 0.85 = 1.7.
    const float unit = 4.5f * tileWidth;
    for (const plat::Vec3& q : targets) {
        VibrateLight();
        if (ParticleEntity* line =
                playAt(EBattleParticleType::Effect_Color_Line, p, kColorLineOrder, false, 0.5f)) {
            const plat::Vec3 d = q - p;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            // The angle is measured from the left: a target on the left gives 0, one on the right
            // 180, one straight above 90. The clamp keeps rounding from pushing the ratio past 1,
            // where acos gives NaN, and a target at the bomb's own place gets 0.
            float angle = length > 0.0f ? std::acos(std::clamp(-d.x / length, -1.0f, 1.0f)) * kDegrees : 0.0f;
            // acos cannot tell above from below, so targets below the bomb take the opposite sign.
            if (q.y < p.y) angle = -angle;
            line->node().transform().setLocalRotation(plat::Quat::fromEuler({0.0f, 0.0f, -angle}));
            // A tile width of 0 would divide by zero, so the line then gets no length.
            line->node().transform().setLocalScale({unit > 0.0f ? length / unit * 0.85f : 0.0f, 1.0f, 1.0f});
        }
        // The pause also follows the last line, so five targets take 0.4 seconds.
        co_await plat::seconds(0.08);
    }
    // Only the opening pause is taken off; the lines' own time comes on top. With totalWait 1.0
    // and five targets the end comes after 0.192 + 0.4 + 0.808 = 1.4 seconds.
    const double rest = static_cast<double>(totalWait) - 0.192;
    if (rest > 0.0) co_await plat::seconds(rest);
    // Only the battle's end stops the ending: a start particle the pools could not give has
    // nothing to take back, and the sound and the final burst still play.
    if (BattlePoolManager::getInstance() == nullptr || battle.expired()) co_return;
    start.despawn();
    PlaySound("sfx_colorbomb_die");
    playAt(EBattleParticleType::Effect_Color_Final, p, kColorFinalOrder, true, 0.0f);
}

Pieces* pieceAt(std::int32_t column, std::int32_t row) {
    return GameDirector::getInstance().getMatchDataPool().getPiecesWithPos(column, row);
}

}  // namespace

// ---- Common steps ----

void PiecesMatchControl::PlayBombWithLineSpine(plat::Vec3 position) {
    // The flash at the centre of a line blast. Combinations call it once for each row or column
    // they send out.
    PlaySpineAt(toBattleObjectType(EBattleSpineType::Spine_Chess_Line_Boom), position,
                BattleHelper::GetFormatSortingOrder(kLineBoomOrder, true), "start", false, true);
}

// ---- Lines, bombs and their combinations ----

void PiecesMatchControl::onHorizontalMatch(const MsgHorizontalMatch& msg) {
    // The place comes from the cell in the message, so the effect does not need the line piece to
    // have a view.
    const plat::Vec3 at = CellCentre(msg.centerColumn, msg.centerRow);
    VibrateThreeTimes();
    ShakeCamera(1);
    PlayBombWithLineSpine(at);
    // The message carries an id for each half of the line, and each half flies off on its own.
    PlayVerticalOrHorizontalAni(msg.left_id, at, ElineFlyDirection::Left);
    PlayVerticalOrHorizontalAni(msg.right_id, at, ElineFlyDirection::Right);
    PlaySound("sfx_h_or_v");
}

// The same steps as a horizontal line, with the halves going up and down. The line piece's own
// view is not cleared here.
void PiecesMatchControl::onVerticalMatch(const MsgVerticalMatch& msg) {
    const plat::Vec3 at = CellCentre(msg.centerColumn, msg.centerRow);
    VibrateThreeTimes();
    ShakeCamera(1);
    PlayBombWithLineSpine(at);
    PlayVerticalOrHorizontalAni(msg.top_id, at, ElineFlyDirection::Top);
    PlayVerticalOrHorizontalAni(msg.bottom_id, at, ElineFlyDirection::Bottom);
    PlaySound("sfx_h_or_v");
}

// Only the blast is shown here; no view is cleared.
void PiecesMatchControl::onBombMatch(const MsgBombMatch& msg) {
    VibrateThreeTimes();
    ShakeCamera(2);
    playAt(EBattleParticleType::Effect_Bomb_Small, CellCentre(msg.centerColumn, msg.centerRow), -1, true,
           0.0f);
    PlaySound("sfx_bomb");
}

void PiecesMatchControl::onLineWithLineMatch(const MsgLineWithLineMatch& msg) {
    // Read from the centre piece's view before HandlePiecesMatch below takes the two pieces away.
    const plat::Vec3 at = ViewPos(pieceAt(msg.centerColumn, msg.centerRow));
    VibrateThreeTimes();
    ShakeCamera(2);
    PlayBombWithLineSpine(at);
    PlayVerticalOrHorizontalAni(msg.top_id, at, ElineFlyDirection::Top);
    PlayVerticalOrHorizontalAni(msg.bottom_id, at, ElineFlyDirection::Bottom);
    PlayVerticalOrHorizontalAni(msg.left_id, at, ElineFlyDirection::Left);
    PlayVerticalOrHorizontalAni(msg.right_id, at, ElineFlyDirection::Right);
    HandlePiecesMatch(msg.piecesA, 0.0f);
    HandlePiecesMatch(msg.piecesB, 0.0f);
    PlaySound("sfx_h_or_v");
}

// Three rows go out at once and three columns follow after a configured wait. The ids numbered 1,
// 2 and 3 run from the lower row to the upper one, and from the left column to the right one.
void PiecesMatchControl::onBombWithLineMatch(const MsgBombWithLineMatch& msg) {
    // Kept by value: the pieces are cleared at the end of this call, long before the second phase
    // needs the place.
    const plat::Vec3 p = ViewPos(msg.centerPieces);
    const float h = config().Cof_TileHeight;
    const float w = config().Cof_TileWidth;
    ShakeCamera(3);
    PlayBombWithLineSpine({p.x, p.y + h, p.z});
    PlayBombWithLineSpine(p);
    PlayBombWithLineSpine({p.x, p.y - h, p.z});
    PlayVerticalOrHorizontalAni(msg.left_1_id, {p.x, p.y - h, p.z}, ElineFlyDirection::Left);
    PlayVerticalOrHorizontalAni(msg.right_1_id, {p.x, p.y - h, p.z}, ElineFlyDirection::Right);
    PlayVerticalOrHorizontalAni(msg.left_2_id, p, ElineFlyDirection::Left);
    PlayVerticalOrHorizontalAni(msg.right_2_id, p, ElineFlyDirection::Right);
    PlayVerticalOrHorizontalAni(msg.left_3_id, {p.x, p.y + h, p.z}, ElineFlyDirection::Left);
    PlayVerticalOrHorizontalAni(msg.right_3_id, {p.x, p.y + h, p.z}, ElineFlyDirection::Right);
    VibrateThreeTimes();
    const std::uint64_t top[] = {msg.top_1_id, msg.top_2_id, msg.top_3_id};
    const std::uint64_t bottom[] = {msg.bottom_1_id, msg.bottom_2_id, msg.bottom_3_id};
    // Starts slightly ahead of the configured time and is kept from going negative: 0.5 gives 0.48
    // and 0.01 gives 0.
    const float wait = std::max(config().Cof_BombWithLineWaitTime_2 - 0.02f, 0.0f);
    const std::weak_ptr<const void> alive = alive_;
    // Ids and positions are copied into the callback, because the message belongs to its sender
    // and may be gone when this runs.
    auto secondPhase = [this, alive, p, w, top0 = top[0], top1 = top[1], top2 = top[2], b0 = bottom[0],
                        b1 = bottom[1], b2 = bottom[2]] {
        // The steps below call members, so the control has to be still there.
        if (alive.expired()) return;
        ShakeCamera(3);
        // Columns lie one tile width apart: with the centre at x 4 and a width of 1 they start at
        // 3, 4 and 5.
        PlayBombWithLineSpine({p.x - w, p.y, p.z});
        PlayBombWithLineSpine(p);
        PlayBombWithLineSpine({p.x + w, p.y, p.z});
        PlayVerticalOrHorizontalAni(top0, {p.x - w, p.y, p.z}, ElineFlyDirection::Top);
        PlayVerticalOrHorizontalAni(b0, {p.x - w, p.y, p.z}, ElineFlyDirection::Bottom);
        PlayVerticalOrHorizontalAni(top1, p, ElineFlyDirection::Top);
        PlayVerticalOrHorizontalAni(b1, p, ElineFlyDirection::Bottom);
        PlayVerticalOrHorizontalAni(top2, {p.x + w, p.y, p.z}, ElineFlyDirection::Top);
        PlayVerticalOrHorizontalAni(b2, {p.x + w, p.y, p.z}, ElineFlyDirection::Bottom);
        VibrateThreeTimes();
    };
    later(wait, std::move(secondPhase));
    // The two sounds run on their own clock, 0.1 and 0.7 seconds after the match, and do not
    // follow the configured wait.
    if (plat::Node* owner = stepOwner()) {
        plat::Tweens& tweens = plat::Tweens::of(owner->platform());
        plat::SequenceHandle sounds = tweens.sequence();
        sounds.appendInterval(0.1);
        sounds.appendCallback([] { PlaySound("sfx_hv_and_bomb_1"); });
        sounds.appendInterval(0.6);
        sounds.appendCallback([] { PlaySound("sfx_hv_and_bomb_2"); });
        sounds.setTarget(*owner);
    }
    // Cleared last, since the centre's position came from a piece's view.
    HandlePiecesMatch(msg.bombPieces, 0.0f);
    HandlePiecesMatch(msg.linePieces, 0.0f);
}

// One blast covers the whole combination; both bombs are then cleared like ordinary matched
// pieces.
void PiecesMatchControl::onBombWithBombMatch(const MsgBombWithBombMatch& msg) {
    VibrateFor(1.0f);
    ShakeCamera(3);
    playAt(EBattleParticleType::Effect_BombWithBomb, CellCentre(msg.centerColumn, msg.centerRow),
           kBombWithBombOrder, true, 0.0f);
    PlaySound("sfx_double_bomb");
    HandlePiecesMatch(msg.piecesA, 0.0f);
    HandlePiecesMatch(msg.piecesB, 0.0f);
}

void PiecesMatchControl::onFishWithLineMatch(const MsgFishWithLineMatch& msg) {
    // The combination reports its progress in numbered steps and only step 2 is shown here. The
    // flight itself is started by the separate fish message.
    if (msg.matchStep != 2) return;
    ShakeCamera(1);
    HandlePiecesMatch(msg.fishPieces, 0.0f);
    HandlePiecesMatch(msg.linePieces, 0.0f);
}

void PiecesMatchControl::onFishWithBombMatch(const MsgFishWithBombMatch& msg) {
    if (msg.matchStep != 2) return;
    ShakeCamera(2);
    HandlePiecesMatch(msg.fishPieces, 0.0f);
    HandlePiecesMatch(msg.bombPieces, 0.0f);
}

void PiecesMatchControl::onFishWithFishMatch(const MsgFishWithFishMatch& msg) {
    // As with the other fish combinations, but without a camera shake.
    if (msg.matchStep != 2) return;
    HandlePiecesMatch(msg.fishPiecesA, 0.0f);
    HandlePiecesMatch(msg.fishPiecesB, 0.0f);
}

void PiecesMatchControl::onBalloonBombMatch(const MsgBalloonBombMatch& msg) {
    // The message gives a position directly, not a cell, so no conversion is needed.
    const plat::Vec3 at{msg.posX, msg.posY, 0.0f};
    VibrateThreeTimes();
    playAt(EBattleParticleType::Effect_Balloon_Boom, at, -1, true, 0.0f);
    PlaySpineAt(toBattleObjectType(EBattleSpineType::Spine_Balloon), at,
                BattleHelper::GetFormatSortingOrder(kBalloonOrder, true), "disappear", false, true);
    later(0.3f, [] { PlaySound("sfx_balloon_bomb"); });
}

// ---- Colour bombs ----

void PiecesMatchControl::onColorMatch(const MsgColorMatch& msg) {
    // The view's position has to be read here, because the call it is passed to clears the bomb's
    // view.
    PlayColorWithNormalPieceAni(ViewPos(msg.colorPieces), msg);
}

// Starts the lines and their sounds, then clears the bomb. The sounds are kept under the bomb's
// id, so that the message for the last piece reached can fade them.
void PiecesMatchControl::PlayColorWithNormalPieceAni(plat::Vec3 colorPos, const MsgColorMatch& msg) {
    ColorLineTargets targets;
    targets.reserve(msg.willMatchRecordList.size());
    for (const RecordColorMatch& r : msg.willMatchRecordList) targets.push_back(CellCentre(r.column, r.row));
    // Counted before the list is moved into the effect; afterwards its size can no longer be
    // relied on.
    const std::size_t count = targets.size();
    PlayColorLineEffect(colorPos, std::move(targets), msg.targetPiecesType);
    ColorSoundList sounds;
    // A sound that could not be started gives an empty handle and is not kept.
    if (auto s = PlaySound("sfx_all_start")) sounds.push_back(std::move(s));
    if (count > 0) {
        // With no targets there are no lines, so their sound is left out as well.
        if (auto s = PlaySound("sfx_all_line")) sounds.push_back(std::move(s));
    }
    // A later match under the same id replaces the earlier list.
    if (msg.colorPieces != nullptr) _colorAudios[msg.colorPieces->ObjUUID()] = std::move(sounds);
    HandlePiecesMatch(msg.colorPieces, 0.0f);
    sendBalloonProp(static_cast<std::int32_t>(count), colorPos);
}

void PiecesMatchControl::onColorWithNormalEffectMatch(const MsgColorWithNormalEffectMatch& msg) {
    PlayColorWithEffectAni(ViewPos(msg.colorPieces), msg);
}

// The variant for a bomb swapped with a special piece. Targets come as pieces instead of cells,
// and null entries are skipped, so the count sent on matches the lines really drawn.
void PiecesMatchControl::PlayColorWithEffectAni(plat::Vec3 colorPos,
                                                const MsgColorWithNormalEffectMatch& msg) {
    ColorLineTargets targets;
    for (const Pieces* piece : msg.piecesRecordList) {
        if (piece != nullptr) targets.push_back(CellCentre(piece->Column, piece->Row));
    }
    const std::size_t count = targets.size();
    PlayColorLineEffect(colorPos, std::move(targets), msg.targetPiecesType);
    ColorSoundList sounds;
    if (auto s = PlaySound("sfx_all_start")) sounds.push_back(std::move(s));
    if (count > 0) {
        if (auto s = PlaySound("sfx_all_line")) sounds.push_back(std::move(s));
    }
    if (msg.colorPieces != nullptr) _colorAudios[msg.colorPieces->ObjUUID()] = std::move(sounds);
    HandlePiecesMatch(msg.colorPieces, 0.0f);
    sendBalloonProp(static_cast<std::int32_t>(count), colorPos);
}

void PiecesMatchControl::sendBalloonProp(std::int32_t count, plat::Vec3 colorPos) {
    // One payload for every battle, its two values rewritten in place; a value taken away (a
    // send inside this one) is put back whole.
    thread_local std::array<std::any, 2> payload;
    // The pointer form of any_cast gives null for an empty or differently typed value, so the
    // first call on a thread takes the other branch and stores a new one.
    if (auto* kept = std::any_cast<std::int32_t>(&payload[0]))
        *kept = count;
    else
        payload[0] = count;
    if (auto* kept = std::any_cast<plat::Vec3>(&payload[1]))
        *kept = colorPos;
    else
        payload[1] = colorPos;
    // Listeners receive the count first and the position second; the order is part of the message.
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_USEBALLOONPROP,
                                   std::span<std::any>(payload));
}

// Hands the lines to a task run by the application object. Without that object only the lines are
// lost: the callers still play the sounds and clear the bomb.
void PiecesMatchControl::PlayColorLineEffect(plat::Vec3 colorPos, ColorLineTargets targets,
                                             m3::PiecesType linePiecesType) {
    GameManager* game = GameManager::instance();
    if (game == nullptr) {
        LogUtil::LogError("PlayColorLineEffect: no application object to run the colour lines");
        return;
    }
    // The task's total wait is the sum of the two configured waits: 0.3 and 0.7 would give 1.0.
    const float wait = config().Cof_ColorEffectMatchWaitTime_1 + config().Cof_ColorEffectMatchWaitTime_2;
    // A name inside std::string's own room: one starts with most colour bombs.
    game->startTask(colorLineTask(colorPos, std::move(targets), linePiecesType, config().Cof_TileWidth, wait),
                    "ColorLines");
}

// Fades the sounds started for one colour bomb. An unknown id is normal, for instance after a
// restart has emptied the map, and does nothing.
void PiecesMatchControl::fadeColorAudios(std::uint64_t colorPiecesId) {
    const auto found = _colorAudios.find(colorPiecesId);
    if (found == _colorAudios.end()) return;
    GameManager* game = GameManager::instance();
    AudioHandler* audio = game != nullptr ? game->Audio() : nullptr;
    if (audio == nullptr) return;
    for (const AudioHandler::Player& player : found->second) {
        // Handles that have become empty are passed over.
        if (player) audio->FadeAudio(player, 0.0f, 1.5f, 0.0f, true);
    }
}

// Sent as the bomb reaches each piece: the piece's view is linked until onColorMatchEnd or a merge
// takes the link away.
void PiecesMatchControl::onColorMatchInProcess(const MsgColorMatchInProcess& msg) {
    if (msg.pieces != nullptr) {
        if (auto* view = dynamic_cast<NormalPieceBase*>(ViewOf(msg.pieces))) view->LinkByColor();
    }
    // Outside the piece test, so the sounds also fade when the last message carries no piece.
    if (msg.isTheLastOne) fadeColorAudios(msg.colorPiecesID);
}

void PiecesMatchControl::onColorWithNormalEffectMatchInProcess(
    const MsgColorWithNormalEffectMatchInProcess& msg) {
    BattleManager* battle = BattleManager::getInstance();
    if (battle == nullptr || msg.pieces == nullptr) return;
    // The piece has changed in the engine, so its view is brought up to date first; the link below
    // must go on the view returned here, which may be a new one.
    BattlePieceBase* view = battle->UpdatePiece(msg.pieces);
    // A piece that will not go off by itself needs nothing beyond its new look.
    if (!msg.willAutoMatch) return;
    if (auto* normal = dynamic_cast<NormalPieceBase*>(view)) normal->LinkByColor();
    const m3::PiecesType type = msg.pieces->PiecesType;
    if (LogUtil::CanShowLog())
        logLine("CheckCollectActivityItemAnimation,", static_cast<std::int32_t>(type), ",1");
    // Counted here, at the moment the bomb reaches the piece, with the effect the piece now has.
    battle->CheckCollectActivityItemAnimation(type, msg.pieces->EffectType(),
                                              CellCentre(msg.pieces->Column, msg.pieces->Row), 1, false);
    if (msg.pieces->PiecesType == m3::PiecesType::PiecesType_Coin) battle->AddBonusLevelSilverCount();
    if (msg.isTheLastOne) fadeColorAudios(msg.colorPiecesID);
}

// Takes the links off the listed pieces. Pieces that have already lost their view are skipped by
// DestroyColorPointEffect.
void PiecesMatchControl::onColorMatchEnd(const MsgColorMatchEnd& msg) {
    if (msg.targetPiecesIDList == nullptr) return;
    for (std::uint64_t id : *msg.targetPiecesIDList) DestroyColorPointEffect(id);
}

void PiecesMatchControl::onColorWithColorMatch(const MsgColorWithColorMatch& msg) {
    BattleManager* battle = BattleManager::getInstance();
    VibrateFor(2.3f);
    // Both views are looked up now because the clearing below removes them, and the effect has to
    // sit between them.
    BattlePieceBase* a = ViewOf(msg.piecesA);
    BattlePieceBase* b = ViewOf(msg.piecesB);
    const plat::Vec3 la = a != nullptr ? a->node().transform().localPosition() : ViewPos(msg.piecesA);
    const plat::Vec3 lb = b != nullptr ? b->node().transform().localPosition() : ViewPos(msg.piecesB);
    // The midpoint of the two: pieces at x 1 and x 2 put the blast at 1.5.
    const plat::Vec3 p = (la + lb) * 0.5f;
    PlayColorWithColorEffect(p);
    PlaySound("sfx_all_and_all");
    HandlePiecesMatch(msg.piecesA, 0.0f);
    HandlePiecesMatch(msg.piecesB, 0.0f);
    // Two colour bombs take the whole board, so the count sent is the number of tiles instead of a
    // number of targets; it is 0 without a battle.
    const std::int32_t tiles = battle != nullptr ? battle->GetCurrentChessBoardTiles() : 0;
    sendBalloonProp(tiles, p);
}

// Plays the big blast and shakes the camera when its animation ends. The animation follows the
// direction of the swap that caused it.
void PiecesMatchControl::PlayColorWithColorEffect(plat::Vec3 position) {
    BattleManager* battle = BattleManager::getInstance();
    const EBattleParticleType type = BattleHelper::UseNewPieces()
                                         ? EBattleParticleType::Effect_ColorWithColor_Bomb_New
                                         : EBattleParticleType::Effect_ColorWithColor_Bomb;
    ParticleEntity* effect = playAt(type, position, -1, true, 0.0f);
    // Equal y values mean the two cells lay in one row: a swap from (2, 3) to (3, 3) plays the h
    // animation, one from (2, 3) to (2, 4) the v animation.
    const bool alongRow = battle != nullptr && battle->LastSwapPos.Item1.y == battle->LastSwapPos.Item2.y;
    const std::string animation = alongRow ? "quanxiao_big_h_Anim" : "quanxiao_big_v_Anim";
    // Told before the animator is looked up, so the observer learns the chosen animation even if
    // it cannot play.
    if (BattleViewObserver* observer = BattleManager::Services().observer)
        observer->OnAnimation("anim", animation);
    plat::Node* ani = effect != nullptr ? effect->node().find("ani") : nullptr;
    plat::Animator* animator = ani != nullptr ? ani->getComponent<plat::Animator>() : nullptr;
    if (animator == nullptr || !BattleAnimatorEntityBase::CanRunToItsEnd(animator, animation)) {
        ShakeCamera(3);  // nothing would end the wait: shake now
        return;
    }
    AnimationHelper::PlayAnimation(animator, animation, [] { ShakeCamera(3); });
}

// ---- Fish ----

std::string_view PiecesMatchControl::FishStartAnimationName(std::size_t index, std::size_t count) {
    // A lone fish has its own animation. In a group the first three take numbers 2, 3 and 4, and
    // further ones fall back to number 1.
    if (count == 1) return "pieces_fish_fly_1_Anim";
    switch (index) {
        case 0: return "pieces_fish_fly_2_Anim";
        case 1: return "pieces_fish_fly_3_Anim";
        case 2: return "pieces_fish_fly_4_Anim";
        default: return "pieces_fish_fly_1_Anim";
    }
}

namespace {

// By kind, with its jam then without ("A").
constexpr std::array<std::string_view, 6> kFishSprites{"Effect_Fish1",  "Effect_Fish1A", "Effect_Fish2",
                                                       "Effect_Fish2A", "Effect_Fish3",  "Effect_Fish3A"};

}  // namespace

// Chooses the sprite by what the fish carries and whether it has jam. The two line directions
// share one sprite.
std::string_view PiecesMatchControl::FishSpriteName(const FishFlyInfo& info) {
    std::size_t kind = 0;
    switch (info.fishMixType) {
        case FishMixType::FishMix_LineVertical:
        case FishMixType::FishMix_LineHorizontal: kind = 2; break;
        case FishMixType::FishMix_Bomb: kind = 1; break;
        default: kind = 0; break;
    }
    // Two names per kind, the one with jam first: a bomb fish without jam is 1 * 2 + 1 = 3,
    // Effect_Fish2A.
    return kFishSprites[kind * 2 + (info.attachJam ? 0 : 1)];
}

std::span<const std::string_view> PiecesMatchControl::FishSpriteNames() {
    // The table has static storage, so the span stays valid for as long as the program runs.
    return kFishSprites;
}

void PiecesMatchControl::onFishStartFly(const MsgFishStartFly& msg) {
    // The first entry is read below, so an empty list has to stop here.
    if (msg.fishList == nullptr || msg.fishList->empty()) return;
    PlaySound("sfx_fish_start");
    const FishFlyInfo& first = msg.fishList->front();
    const plat::Vec3 p = CellCentre(first.startColumn, first.startRow);
    // One burst for the whole group, chosen by the first fish, whatever the number of fish that
    // follow.
    playAt(first.fishMixType == FishMixType::FishMix_FishFish ? EBattleParticleType::Effect_Fish_With_Fish
                                                              : EBattleParticleType::Effect_Fish,
           p, -1, true, 0.0f);
    const std::size_t n = msg.fishList->size();
    for (std::size_t i = 0; i < n; ++i) {
        const FishFlyInfo& info = (*msg.fishList)[i];
        PlaySingleFishAnimation(info, FishStartAnimationName(i, n), static_cast<std::int32_t>(i),
                                CellCentre(info.startColumn, info.startRow));
    }
}

// Runs one fish from start to landing: it spawns the sprite and the target marker, plays the start
// animation, and after kFishStartDelay attaches the trail and flies. The arrive callback gives
// everything back, whether or not the flight took place.
void PiecesMatchControl::PlaySingleFishAnimation(const FishFlyInfo& info, std::string_view startAnimation,
                                                 std::int32_t fishIndex, plat::Vec3 position) {
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    BattleManager* battle = BattleManager::getInstance();
    if (pools == nullptr || battle == nullptr) return;
    VibrateHeavy();
    auto* sprite = pools->SpawnComponent<BattleSpriteEntityBase>(
        toBattleObjectType(EBattleComponentType::FishFlySprite), true);
    // The sprite may be missing; the marker is still shown, and the delayed step then lands at
    // once.
    if (sprite != nullptr) {
        sprite->SetSortingOrder(kFishSpriteOrder, true);
        sprite->node().transform().setPosition(position);
    }
    const plat::Vec3 target = CellCentre(info.targetColumn, info.targetRow);
    // The marker loops and is not despawned by itself, so arrive has to give it back.
    plat::SkeletonAnimation* marker =
        PlaySpineAt(toBattleObjectType(EBattleSpineType::Spine_Fish_Target_Notice), target,
                    BattleHelper::GetFormatSortingOrder(kFishMarkerOrder, true), "target", true, false);
    if (sprite != nullptr) {
        sprite->LoadSprite(std::string(FishSpriteName(info)));
        sprite->PlayAnimation(startAnimation, nullptr);
    }
    // One record per fish, from the block pool, shared by the start and the landing: their
    // captures stay a pointer's size and fit inside the delayed call and the flight's callback.
    struct Flight {
        PooledHold sprite;
        PooledHold marker;
        PooledHold trail;
        plat::Vec3 target;
        // A copy, as the message's list may be gone before the fish takes off.
        FishFlyInfo info;
        std::int32_t fishIndex = 0;
        // The interface's sorting order as it was when the fish started.
        std::int32_t uiOrder = 0;
    };
    auto flight = std::allocate_shared<Flight>(plat::PoolAllocator<Flight>());
    flight->sprite = PooledHold::of(sprite);
    flight->marker = PooledHold::of(marker);
    flight->target = target;
    flight->info = info;
    flight->fishIndex = fishIndex;
    flight->uiOrder = battle->CurrentBattleUIData.SortingOrder;
    // The landing: every object the flight took goes back, the hit shows.
    auto arrive = [flight] {
        // The trail hangs under the sprite, so it has to be moved back to its former parent before
        // the sprite returns to the pool, or it would go with it.
        if (plat::Component* trail = flight->trail.live()) {
            trail->node().setParent(flight->trail.home.get(), true);
            // A separate copy of the hold, so the delayed call needs nothing else from the flight.
            const PooledHold t = flight->trail;
            later(kFishTrailLinger, [t] { t.despawn(); });
        }
        flight->marker.despawn();
        if (plat::Component* s = flight->sprite.live()) {
            // Switched off before the sprite is pooled, so its next user does not get a fish still
            // in motion.
            if (auto* fish = s->node().getComponent<FishAnimation>()) fish->setEnabled(false);
        }
        flight->sprite.despawn();
        playAt(EBattleParticleType::Effect_Fish_Target_Hit, flight->target, -1, true, 0.0f);
        PlaySound("sfx_fish_hit");
        const FishMixType mix = flight->info.fishMixType;
        // Fish that carry a line or a bomb land harder than the others.
        if (mix == FishMixType::FishMix_LineVertical || mix == FishMixType::FishMix_LineHorizontal ||
            mix == FishMixType::FishMix_Bomb)
            VibrateThreeTimes();
        else
            VibrateHeavy();
    };
    // Unlike the other delays here this one runs on scaled time.
    later(
        kFishStartDelay,
        [flight, arrive] {
            auto* s = dynamic_cast<BattleSpriteEntityBase*>(flight->sprite.live());
            // No sprite to fly, or a hidden board under it: land at once so nothing stays out.
            if (s == nullptr || !s->node().activeInHierarchy()) {
                arrive();
                return;
            }
            if (ParticleEntity* trail = playAt(EBattleParticleType::Effect_Fish_Trail,
                                               s->node().transform().position(), -1, false, 0.0f)) {
                flight->trail = PooledHold::of(trail);
                // The former parent is noted before the trail is moved, because arrive needs it to
                // undo the move.
                if (plat::Node* home = trail->node().parent())
                    flight->trail.home = plat::Ref<plat::Node>(*home);
                trail->node().setParent(&s->node(), false);
                // Puts the trail exactly on the sprite, whatever offset it was spawned with.
                trail->node().transform().setLocalPosition({0.0f, 0.0f, 0.0f});
            }
            s->PlayAnimation("pieces_fish_fly_Anim", nullptr);
            // One above the interface, so the flying fish is not hidden by it: an interface order
            // of 100 gives 101.
            s->SetSortingOrder(flight->uiOrder + 1, false);
            FishAnimation* fish = s->node().getComponent<FishAnimation>();
            // A pooled sprite may still have the component from an earlier flight, so one is added
            // only when missing.
            if (fish == nullptr) fish = &s->node().addComponent<FishAnimation>();
            // The component may have been switched off by an earlier landing, so it is switched on
            // before it plays.
            fish->setEnabled(true);
            const FishFlyInfo& info = flight->info;
            // arrive shares ownership of the flight record, which keeps the record in existence
            // until the landing has used it.
            fish->Play(info.startColumn, info.startRow, info.targetColumn, info.targetRow, info.fishMixType,
                       flight->fishIndex, arrive);
        },
        plat::TimeBase::Scaled);
}

}  // namespace m3
