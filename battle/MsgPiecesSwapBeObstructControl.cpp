/*
 * Plays a short out-and-back move on a blocked piece's view and keeps the running sequence in a
 * map by piece id. HandleMsg adds an entry and the sequence's last callback erases it, whereas a
 * drop kills the sequence but leaves its entry. The callbacks capture this, so OnRelease has to
 * stop whatever still runs.
 */
#include "battle/MsgPiecesSwapBeObstructControl.h"

#include "battle/BattleManager.h"
#include "battle/views/BattlePieceBase.h"

#include "core/app/DispatcherName.h"
#include "core/app/Message.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"

#include "engine/blocks/Pieces.h"
#include "engine/core/EngineMessages.h"

#include <any>
#include <string>

namespace m3 {
namespace {

// Seconds for one leg; the four legs appended in HandleMsg make a bump last 0.4 s.
constexpr double kStep = 0.1;

}  // namespace

// The handler is kept as a member so that OnRelease can pass the very same one to RemoveListener.
MsgPiecesSwapBeObstructControl::MsgPiecesSwapBeObstructControl()
    : dropListener_(
          MessageHandler::Keyed(this, "MsgPiecesSwapBeObstructControl.OnReceivePiecesDropMsg",
                                [this](const IMessage& message) { OnReceivePiecesDropMsg(message); })) {
    MessageDispatcher::AddListener(DispatcherName::PIECES_DROP, dropListener_);
}

void MsgPiecesSwapBeObstructControl::OnRelease() {
    MessageDispatcher::RemoveListener(DispatcherName::PIECES_DROP, dropListener_);
    // Their ends refer to this control: none may run after it is gone.
    std::map<std::uint64_t, plat::SequenceHandle> running;
    // Empties the member before the kills, so an end callback erasing its id could not disturb the
    // loop.
    running.swap(_sequences);
    for (const auto& [id, sequence] : running) sequence.kill(false);
}

bool MsgPiecesSwapBeObstructControl::IsBumping(std::uint64_t pieceId) const {
    const auto found = _sequences.find(pieceId);
    // An entry alone proves nothing: after a drop the map still holds the killed sequence, so the
    // handle itself is asked.
    return found != _sequences.end() && found->second.isActive();
}

void MsgPiecesSwapBeObstructControl::HandleMsg(const MsgBase& msgData) {
    const auto* bump = dynamic_cast<const MsgPiecesSwapBeObstruct*>(&msgData);
    BattleManager* battle = BattleManager::getInstance();
    if (bump == nullptr || bump->targetPieces == nullptr || battle == nullptr) return;
    const std::uint64_t id = bump->targetPieces->ObjUUID();
    if (const auto running = _sequences.find(id); running != _sequences.end()) {
        // A copy, because the entry is erased before complete() is called; a reference into the
        // map would dangle.
        const plat::SequenceHandle previous = running->second;  // its end erases the entry
        _sequences.erase(running);
        // Must come before the position is read below. Caught 0.2 off its place, the view would
        // otherwise take that point as its new rest and creep away with each bump.
        previous.complete();  // lands at its resting place first
    }
    BattlePieceBase* view = battle->GetElementObject(id);
    if (view == nullptr) {
        LogUtil::LogWarning("MsgPiecesSwapBeObstructControl: piece " + std::to_string(id) + " has no view");
        return;
    }
    plat::Node& node = view->node();
    const plat::Vec3 p = node.transform().position();
    // For direction (1, 0) and a view at x = 3, the legs end at 3.25, 3, 3.125 and 3: a full bump,
    // then one half as wide.
    const plat::Vec3 d{static_cast<float>(bump->moveDirection.column),
                       static_cast<float>(bump->moveDirection.row), 0.0f};
    plat::Tweens& tweens = plat::Tweens::of(node.platform());
    plat::SequenceHandle sequence = tweens.sequence();
    sequence.append(tweens.move(node, p + d * 0.25f, kStep));
    sequence.append(tweens.move(node, p, kStep));
    sequence.append(tweens.move(node, p + d * 0.125f, kStep));
    sequence.append(tweens.move(node, p, kStep));
    sequence.appendCallback([this, id] { _sequences.erase(id); });
    sequence.setTarget(node);
    _sequences[id] = sequence;
}

void MsgPiecesSwapBeObstructControl::OnReceivePiecesDropMsg(const IMessage& message) {
    // The sender must pack exactly a std::uint64_t: this form of any_cast returns null for any
    // other type, and the drop is then ignored here.
    const auto* id = std::any_cast<std::uint64_t>(&message.Data);
    if (id == nullptr) return;
    // Stopped where it is; the entry stays until the next bump of the piece replaces it.
    if (const auto running = _sequences.find(*id); running != _sequences.end()) running->second.kill(false);
}

}  // namespace m3
