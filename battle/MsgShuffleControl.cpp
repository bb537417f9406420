/*
 * Switches input off, then tweens every displaced view to its piece's position, all with the one
 * duration from the engine's config. Input comes back through shuffleDone, called by the first
 * tween to finish or directly when no view has to move. Any new exit added after input goes off
 * must lead there too.
 */
#include "battle/MsgShuffleControl.h"

#include "battle/BattleManager.h"
#include "battle/BattlePropUseControl.h"
#include "battle/views/BattlePieceBase.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"

#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"

#include "engine/blocks/Pieces.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"

#include <memory>

namespace m3 {
namespace {

constexpr std::int32_t kPiecesShuffle = -311;

// Runs from a tween's end as well, when either manager may be gone, so each is looked up afresh
// and tested on its own.
void shuffleDone() {
    if (BattleManager* battle = BattleManager::getInstance()) battle->EnableTouchAndClick(true);
    if (BattlePropUseControl* props = BattlePropUseControl::getInstance()) props->OnShuffleComplete();
}

}  // namespace

void MsgShuffleControl::HandleMsg(const MsgBase& msgData) {
    const auto* shuffle = dynamic_cast<const MsgShuffle*>(&msgData);
    BattleManager* battle = BattleManager::getInstance();
    if (shuffle == nullptr || battle == nullptr) return;
    battle->EnableTouchAndClick(false);
    const float duration = EngineContext::current().config().Cof_ShuffleWaitTime;
    GameManager* game = GameManager::instance();
    if (AudioHandler* audio = game != nullptr ? game->Audio() : nullptr)
        audio->PlayAudio("sfx_shuaxin", 0.0f, false, 1.0f, 0.0f, 0.1f);
    BattleManager::ReportSound("sfx_shuaxin");

    // Shared because the callbacks run after this function has returned. With three moving views,
    // the first to arrive finds true, clears it and calls shuffleDone; the other two only restore
    // their own look.
    auto first = std::make_shared<bool>(true);  // only the first arrival acts
    bool anyMoves = false;
    if (shuffle->shuffleList != nullptr) {
        for (Pieces* piece : *shuffle->shuffleList) {
            if (piece == nullptr) continue;
            BattlePieceBase* view = battle->GetElementObject(piece->ObjUUID());
            if (view == nullptr) continue;
            plat::Node& node = view->node();
            const plat::Vec3 at = node.transform().localPosition();
            // An exact comparison: a view even slightly off its place counts as moving and is
            // tweened.
            if (at.x == piece->CurrentPos.X() && at.y == piece->CurrentPos.Y()) continue;
            anyMoves = true;
            plat::Tweens& tweens = plat::Tweens::of(node.platform());
            tweens.killTarget(node);
            view->SetSortingOrder(kPiecesShuffle, true);
            node.transform().setLocalScale({1.05f, 1.05f, 1.0f});
            // The view may be gone before its tween ends, so the callback asks this reference
            // instead of keeping a raw pointer.
            const plat::Ref<BattlePieceBase> held(*view);
            plat::SequenceHandle sequence = tweens.sequence();
            sequence.append(
                tweens.localMove(node, {piece->CurrentPos.X(), piece->CurrentPos.Y(), 0.0f}, duration)
                    .setEase(plat::Ease::InOutBack));
            sequence.appendCallback([held, first] {
                if (BattlePieceBase* live = held.get()) {
                    live->SetDefaultSortingOrder();
                    live->node().transform().setLocalScale({1.0f, 1.0f, 1.0f});
                }
                // Stands after the restoring, so late arrivals also get their order and scale
                // back, and outside the null test, so a vanished view still counts as an arrival.
                if (!*first) return;
                *first = false;
                shuffleDone();
            });
            sequence.setTarget(node);
        }
    }
    // Nothing to wait for: input must not stay off.
    if (!anyMoves) shuffleDone();
}

}  // namespace m3
