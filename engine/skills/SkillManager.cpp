/*
 * Builds the level's skill handlers, keeps them in one list and passes the turn's events on to
 * them. The add operations check their numbers and put a new handler at the end of the list;
 * consumed steps and collected pieces then charge the handlers, skillHandle lets them act, and
 * skillRestore takes temporary effects back. The charge is kept in the handlers, so the manager
 * only combines their answers: the longest wait, the largest progress ratio, or whether one of
 * them did something. Progress messages go out after a counted step and after a pass in which a
 * skill acted.
 */
#include "engine/skills/SkillManager.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/skills/SkillHandlerCreateEffect.h"
#include "engine/skills/SkillHandlerMission.h"
#include "engine/skills/SkillHandlerPlaceElement.h"
#include "engine/skills/SkillHandlerRaise.h"

#include <algorithm>

namespace m3 {

namespace {

// One test for both kinds of charge: the add operations give it either a step count or a piece
// count. 1 is the smallest charge accepted.
bool chargeOk(std::int32_t count) {
    return count > 0;
}

}  // namespace

// Keeps a reference to the pool and hands the same one to the handlers it creates, so the pool
// must outlive the manager.
SkillManager::SkillManager(MatchDataPool& level) : level(level) {}

SkillManager::~SkillManager() = default;

// Destroys the handlers, so pointers answered earlier by the add operations dangle afterwards. The
// manager stays usable: with an empty list skillHandle and skillRestore answer false, and new
// handlers can be added.
void SkillManager::deleteData() {
    skillHandlerList.clear();
}

// Takes ownership and answers a plain pointer that the caller must not delete. The handler lives
// on the heap, so the pointer stays valid when the vector grows and moves its elements.
SkillHandlerBase* SkillManager::append(std::unique_ptr<SkillHandlerBase> handler) {
    skillHandlerList.push_back(std::move(handler));
    // The parameter is empty after the move, so the pointer has to come from the list.
    return skillHandlerList.back().get();
}

// Computes the ratio at the moment of the call, so it has to run after the handlers have changed
// their charge.
void SkillManager::postProgress() {
    MsgUpdateSKillProgress msg;
    msg.progress = getSkillProgress();
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

// Offers the step to the handlers and posts at most one message, however many of them counted it.
// When none counts it, nothing is posted.
void SkillManager::happenConsumeStep() {
    bool counted = false;
    for (const auto& handler : skillHandlerList) {
        // The call stands to the left of ||, so it runs for later handlers too. With the operands
        // swapped, the first handler to count the step would short-circuit the rest, and they
        // would miss it.
        counted = handler->consumeStep() || counted;
    }
    if (counted) {
        postProgress();
    }
}

// Waits overlap rather than add up: 0.5 and 0.3 give a needTime of 0.5, not 0.8. No handler may be
// added and the list may not be cleared while the loop runs, since that would invalidate its
// iterators.
bool SkillManager::skillHandle(float& needTime) {
    if (skillHandlerList.empty()) {
        return false;
    }
    needTime = 0.0f;
    bool fired = false;
    for (const auto& handler : skillHandlerList) {
        // Fresh for each handler, so one that leaves it unwritten does not pass on its
        // predecessor's time.
        float wait = 0.0f;
        if (handler->skillHandle(wait)) {
            fired = true;
            // Set during the pass, so it is already true while handlers further down the list run.
            // This class never sets it back.
            level.SkillStrikedThisRound = true;
            needTime = std::max(needTime, wait);
        }
    }
    if (!fired) {
        return false;
    }
    // Posted after the loop, so the message carries the ratio left once the whole list has run,
    // and goes out once even if several skills fired.
    postProgress();
    return true;
}

// Combines the waits as skillHandle does, but posts no progress and leaves the pool's flag alone.
// A wait from a handler that answers false is dropped.
bool SkillManager::skillRestore(float& needTime) {
    if (skillHandlerList.empty()) {
        return false;
    }
    needTime = 0.0f;
    bool restored = false;
    for (const auto& handler : skillHandlerList) {
        float wait = 0.0f;
        if (handler->skillRestore(wait)) {
            restored = true;
            needTime = std::max(needTime, wait);
        }
    }
    return restored;
}

// The manager filters nothing here, neither by piece type nor by kind of charge, so step-charged
// handlers are called as well.
void SkillManager::completePiecesCollect(Pieces& pieces) {
    for (const auto& handler : skillHandlerList) {
        handler->completeCollect(&pieces);
    }
}

// Neither this nor the single-piece call posts progress; a changed ratio shows up in the next
// message that is posted.
void SkillManager::completePiecesCollectWithChain(const MatchChain& chain) {
    for (const auto& handler : skillHandlerList) {
        handler->completeCollectWithChain(chain);
    }
}

void SkillManager::setCollectProgress(std::int32_t count) {
    for (const auto& handler : skillHandlerList) {
        handler->setCollectProgress(count);
    }
}

// Looks at the first handler added, whatever its kind, so the order of the add calls decides whose
// count is reported.
std::int32_t SkillManager::getPiecesCollectCount() const {
    return skillHandlerList.empty() ? 0 : skillHandlerList.front()->HadCollectPiecesCount;
}

// Ratios are compared, not summed: 0.25, 0.75 and 0.5 give 0.75. The search starts from 0, so a
// negative ratio is never reported.
float SkillManager::getSkillProgress() const {
    float best = 0.0f;
    for (const auto& handler : skillHandlerList) {
        const float ratio = handler->getSkillProgress();
        if (ratio > best) {
            best = ratio;
        }
    }
    return best;
}

// ---- Step-charged ----

SkillHandlerBase* SkillManager::increaseSkillHandlerVine(std::int32_t fixedHandleStep,
                                                         std::int32_t maxCreateCount) {
    // Refused before anything is built, so a null answer leaves the list and its order as they
    // were. The other add operations work the same way.
    if (!chargeOk(fixedHandleStep)) return nullptr;
    return append(std::make_unique<SkillHandlerVine>(level, fixedHandleStep, maxCreateCount));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerSnow(std::int32_t fixedHandleStep,
                                                         std::int32_t maxCreateCount,
                                                         std::int32_t maxUpgradeLevel) {
    // Both numbers must pass: with a fixedHandleStep of 3, a maxUpgradeLevel of 1 is accepted and
    // 0 is refused.
    if (!chargeOk(fixedHandleStep) || maxUpgradeLevel < 1) return nullptr;
    return append(
        std::make_unique<SkillHandlerSnow>(level, fixedHandleStep, maxCreateCount, maxUpgradeLevel));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerIceBrick(std::int32_t fixedHandleStep,
                                                             std::int32_t maxCreateCount,
                                                             std::int32_t maxUpgradeLevel) {
    if (!chargeOk(fixedHandleStep) || maxUpgradeLevel < 1) return nullptr;
    return append(
        std::make_unique<SkillHandlerIceBrick>(level, fixedHandleStep, maxCreateCount, maxUpgradeLevel));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerHoney(std::int32_t fixedHandleStep,
                                                          std::int32_t maxCreateCount,
                                                          std::int32_t maxUpgradeLevel) {
    if (!chargeOk(fixedHandleStep) || maxUpgradeLevel < 1) return nullptr;
    return append(
        std::make_unique<SkillHandlerHoney>(level, fixedHandleStep, maxCreateCount, maxUpgradeLevel));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerChocolate(std::int32_t fixedHandleStep,
                                                              std::int32_t maxCreateCount) {
    if (!chargeOk(fixedHandleStep)) return nullptr;
    return append(std::make_unique<SkillHandlerChocolate>(level, fixedHandleStep, maxCreateCount));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerColourStone(std::int32_t fixedHandleStep,
                                                                std::int32_t maxCreateCount) {
    if (!chargeOk(fixedHandleStep)) return nullptr;
    return append(std::make_unique<SkillHandlerColourStone>(level, fixedHandleStep, maxCreateCount));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerMushroom(std::int32_t fixedHandleStep,
                                                             std::int32_t maxAffectCount) {
    if (!chargeOk(fixedHandleStep)) return nullptr;
    // Nothing looks for an earlier handler of the same kind, so a second call adds a second
    // handler.
    return append(std::make_unique<SkillHandlerMushroom>(level, fixedHandleStep, maxAffectCount));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerHardStone(std::int32_t fixedHandleStep,
                                                              std::int32_t maxAffectCount) {
    if (!chargeOk(fixedHandleStep)) return nullptr;
    return append(std::make_unique<SkillHandlerHardStone>(level, fixedHandleStep, maxAffectCount));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerStealPieces(std::int32_t fixedHandleStep,
                                                                std::int32_t maxAffectCount) {
    if (!chargeOk(fixedHandleStep)) return nullptr;
    return append(std::make_unique<SkillHandlerStealPieces>(level, fixedHandleStep, maxAffectCount));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerFence(std::int32_t fixedHandleStep,
                                                          std::int32_t maxAffectCount) {
    if (!chargeOk(fixedHandleStep)) return nullptr;
    return append(std::make_unique<SkillHandlerFence>(level, fixedHandleStep, maxAffectCount));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerEgg(std::int32_t fixedHandleStep,
                                                        std::int32_t maxAffectCount,
                                                        std::int32_t freezeRound) {
    // A freezeRound of 0 is accepted; only negative values are refused.
    if (!chargeOk(fixedHandleStep) || freezeRound < 0) return nullptr;
    return append(std::make_unique<SkillHandlerEgg>(level, fixedHandleStep, maxAffectCount, freezeRound));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerLamp(std::int32_t fixedHandleStep,
                                                         std::int32_t maxAffectCount) {
    if (!chargeOk(fixedHandleStep)) return nullptr;
    return append(std::make_unique<SkillHandlerLamp>(level, fixedHandleStep, maxAffectCount));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerJam(std::int32_t fixedHandleStep) {
    if (!chargeOk(fixedHandleStep)) return nullptr;
    return append(std::make_unique<SkillHandlerJam>(level, fixedHandleStep));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerSwapCollection(std::int32_t fixedHandleStep,
                                                                   std::int32_t maxAffectCount,
                                                                   std::int32_t distance) {
    // A distance of 0 is accepted, unlike an upgrade level, which has to be at least 1.
    if (!chargeOk(fixedHandleStep) || distance < 0) return nullptr;
    return append(
        std::make_unique<SkillHandlerSwapCollection>(level, fixedHandleStep, maxAffectCount, distance));
}

// ---- Collect-charged ----

SkillHandlerBase* SkillManager::increaseSkillHandlerCreateHorVerEffect(PiecesType collectPiecesType,
                                                                       std::int32_t collectPiecesCount) {
    // The charge here is a number of pieces, so the shared test gets the collect count. The piece
    // type is passed on as given.
    if (!chargeOk(collectPiecesCount)) return nullptr;
    return append(
        std::make_unique<SkillHandlerCreateHorVerEffect>(level, collectPiecesType, collectPiecesCount));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerCreateBombEffect(PiecesType collectPiecesType,
                                                                     std::int32_t collectPiecesCount) {
    if (!chargeOk(collectPiecesCount)) return nullptr;
    return append(
        std::make_unique<SkillHandlerCreateBombEffect>(level, collectPiecesType, collectPiecesCount));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerCreateColorEffect(PiecesType collectPiecesType,
                                                                      std::int32_t collectPiecesCount) {
    if (!chargeOk(collectPiecesCount)) return nullptr;
    return append(
        std::make_unique<SkillHandlerCreateColorEffect>(level, collectPiecesType, collectPiecesCount));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerCreateBombLineEffect(PiecesType collectPiecesType,
                                                                         std::int32_t collectPiecesCount) {
    if (!chargeOk(collectPiecesCount)) return nullptr;
    return append(
        std::make_unique<SkillHandlerCreateBombLineEffect>(level, collectPiecesType, collectPiecesCount));
}

SkillHandlerBase* SkillManager::increaseSkillHandlerCreateFishEffect(PiecesType collectPiecesType,
                                                                     std::int32_t collectPiecesCount) {
    if (!chargeOk(collectPiecesCount)) return nullptr;
    return append(
        std::make_unique<SkillHandlerCreateFishEffect>(level, collectPiecesType, collectPiecesCount));
}

}  // namespace m3
