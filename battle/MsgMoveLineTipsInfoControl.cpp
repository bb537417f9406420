/*
 * Adds up idle time frame by frame and, at the threshold, asks the director to show the move
 * lines; the tiles it reports arrive in HandleMsg, which spawns an arrow and animates the piece.
 * The frame callback is added in the constructor and taken off by OnRelease or the destructor,
 * whichever comes first. Arrows come from a pool and go back through a delayed call.
 */
#include "battle/MsgMoveLineTipsInfoControl.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattleObjectType.h"
#include "battle/BattlePoolManager.h"
#include "battle/views/FishFlySprites.h"
#include "battle/views/NormalPieceBase.h"

#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"

#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchTile.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"

#include <cstdlib>
#include <string>

namespace m3 {
namespace {

// Used both to add and to remove the frame callback; the two calls must share it, or the removal
// would not find its entry.
constexpr const char* kMoveLineTipsFrameKey = "MsgMoveLineTipsInfoControl.OnUpdate";

}  // namespace

MsgMoveLineTipsInfoControl::MsgMoveLineTipsInfoControl() {
    GameDirector& director = GameDirector::getInstance();
    // Read once, so the level has to be loaded before this control is built: otherwise the flag
    // stays false and OnUpdate never counts.
    _isMoveWithMultiDirection = director.isLevelLoaded() && director.isMoveWithMultiDirection();
    LogUtil::Log(std::string("_isMoveWithMultiDirection = ") +
                 (_isMoveWithMultiDirection ? "True" : "False"));
    if (GameManager* game = GameManager::instance()) {
        // The delegate holds a bare this, so it must be removed before the control is destroyed.
        game->AddHandleUpdate(plat::Delegate<>::bindUnowned(this, kMoveLineTipsFrameKey, [this] {
            const GameManager* frameSource = GameManager::instance();
            if (frameSource != nullptr)
                OnUpdate(static_cast<float>(frameSource->platform().time().deltaTime()));
        }));
        frameCallbackAdded_ = true;
    }
}

MsgMoveLineTipsInfoControl::~MsgMoveLineTipsInfoControl() {
    removeFrameCallback();
}

void MsgMoveLineTipsInfoControl::removeFrameCallback() {
    // Lets OnRelease and the destructor both call this: the second call finds the flag cleared and
    // returns.
    if (!frameCallbackAdded_) return;
    frameCallbackAdded_ = false;
    if (GameManager* game = GameManager::instance())
        game->RemoveHandleUpdate(plat::Delegate<>::bindUnowned(this, kMoveLineTipsFrameKey, [] {}));
}

void MsgMoveLineTipsInfoControl::OnRelease() {
    removeFrameCallback();
}

void MsgMoveLineTipsInfoControl::StartMoveLineTips() {
    // Reset even when no level is loaded, so the next idle hint is a full DIRECTION_HINT_TIME
    // away, also after the call at game start.
    _timer = 0.0f;
    GameDirector& director = GameDirector::getInstance();
    if (director.isLevelLoaded()) director.startMoveLineTips();
}

void MsgMoveLineTipsInfoControl::OnUpdate(float dTime) {
    if (!_isMoveWithMultiDirection) return;
    const BattleManager* battle = BattleManager::getInstance();
    const bool idle = battle != nullptr && battle->BattleStatus == EBattleStatus::BattleStatus_Running &&
                      GameDirector::getInstance().MatchState() == GameState::GameState_WaitSwap;
    // The wait must be unbroken: 5 s of idling, a swap, then 3 s more shows nothing, because the
    // swap's frames set the count back to zero.
    if (!idle) {
        _timer = 0.0f;
        return;
    }
    _timer += dTime;
    if (_timer >= DIRECTION_HINT_TIME) StartMoveLineTips();
}

// Turning a downward arrow by 90 degrees about z points it along +x, hence 90 for column 1 and -90
// for column -1; row 1 is the opposite of down, hence 180.
float MsgMoveLineTipsInfoControl::TipRotation(CoordinateInt direction) {
    if (direction.column == 0 && direction.row == 1) return 180.0f;
    if (direction.column == -1 && direction.row == 0) return -90.0f;
    if (direction.column == 1 && direction.row == 0) return 90.0f;
    return 0.0f;  // down, and any other value, unturned
}

void MsgMoveLineTipsInfoControl::HandleMsg(const MsgBase& msgData) {
    const auto* tip = dynamic_cast<const MsgMoveLineTipsInfo*>(&msgData);
    if (tip == nullptr || tip->matchTile == nullptr) return;
    const CoordinateInt direction = tip->matchTile->TileDirection;
    // Played before the piece is tested, because the arrow needs only the tile: a tile without a
    // piece still shows its direction.
    PlayDirection(BattleHelper::GetPos(tip->matchTile->Column, tip->matchTile->Row, 0.0f), direction);
    BattleManager* battle = BattleManager::getInstance();
    if (tip->pieces == nullptr || battle == nullptr) return;
    if (auto* view = battle->GetElementObject<NormalPieceBase>(tip->pieces->ObjUUID()))
        view->PlayCommonAnimation(direction, true);
}

void MsgMoveLineTipsInfoControl::PlayDirection(plat::Vec3 position, CoordinateInt direction) {
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    if (pools == nullptr) return;
    auto* arrow =
        pools->SpawnComponent<MoveLineTips>(toBattleObjectType(EBattleComponentType::MoveLineTips), true);
    if (arrow == nullptr) return;
    arrow->SetPosition(position.x, position.y, position.z);
    arrow->SetSortingOrder(kEffectMoveLine, true);
    // The four straight directions turn it; any other value leaves it as it came.
    if (std::abs(direction.column) + std::abs(direction.row) == 1)
        arrow->node().transform().setLocalRotation(
            plat::Quat::fromEuler({0.0f, 0.0f, TipRotation(direction)}));
    // Identifies this particular use of the pooled arrow. If it is spawned as use 12, goes back
    // early and is handed out again as use 15, the delayed call sees 15, not 12, and leaves the
    // arrow to its new user.
    const std::uint64_t use = pools->SpawnOrder(*arrow);
    const plat::Ref<MoveLineTips> held(*arrow);
    plat::Tweens::of(arrow->node().platform())
        .delayedCall(
            arrow->node(), kTipTime,
            [held, use] {
                MoveLineTips* live = held.get();
                BattlePoolManager* owner = BattlePoolManager::getInstance();
                if (live != nullptr && owner != nullptr && owner->SpawnOrder(*live) == use)
                    owner->DespawnComponent(live, false);
            },
            plat::TimeBase::Unscaled);
}

}  // namespace m3
