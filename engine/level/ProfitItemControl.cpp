/*
 * Takes lists of bonus items and turns each into three effects: a double-fish flag, a number of
 * extra steps and a queue of pieces to change into special ones. A list is applied at once or
 * waits in waitPutInProfitItemList until handleProfitItemPutIn finds its wait used up. Either way
 * parseProfitItem sorts the entries first, then the host receives fish and steps, and the piece
 * changes come last.
 */
#include "engine/level/ProfitItemControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/level/ProfitItemControlHost.h"

#include <algorithm>
#include <cstdint>

namespace m3 {

namespace {

// Counts come from the battle screen: saturate rather than overflow.
std::int32_t addClamped(std::int64_t a, std::int64_t b) {
    // The sum is formed in 64 bits and then limited, so 2147483600 + 100 gives 2147483647 instead
    // of wrapping.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, INT32_MIN, INT32_MAX));
}

}  // namespace

ProfitItemControl::ProfitItemControl(MatchDataPool& level) : level(level) {}

// The direct path leaves waiting lists alone, but its piece changes join the same queue that
// handleProfitItemPutIn uses.
void ProfitItemControl::addProfitItem(const ProfitItemList& addList, bool takeEffectDirectly,
                                      bool putInWaitRound) {
    if (takeEffectDirectly) {
        bool existDoubleFish = false;
        std::int32_t addStepNum = 0;
        parseProfitItem(addList, existDoubleFish, addStepNum);
        takeEffectDoubleFishAndAddStep(existDoubleFish, addStepNum);
        takeEffectPiecesChangeToEffect();
        return;
    }
    // A remaining count of 0 applies at the next handleProfitItemPutIn; a count of 1 is lowered
    // there and applies at the call after it.
    waitPutInProfitItemList.push_back(ProfitItemRecord{addList, putInWaitRound ? 1 : 0});
}

void ProfitItemControl::handleProfitItemPutIn() {
    if (waitPutInProfitItemList.empty() && needChangeToEffectPiecesList.empty()) {
        return;  // nothing waits: most turns
    }
    bool existDoubleFish = false;
    std::int32_t addStepNum = 0;
    // Compacts the list in place and keeps its order. For remaining counts 0, 1, 0 the first and
    // third lists are applied, the second moves to index 0 with count 0, and the resize leaves one
    // record.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < waitPutInProfitItemList.size(); ++i) {
        ProfitItemRecord& record = waitPutInProfitItemList[i];
        if (record.putInRoundRemain < 1) {
            // Separate variables are needed because parseProfitItem resets its outputs; passing
            // the totals would drop what earlier lists added.
            bool fish = false;
            std::int32_t steps = 0;
            parseProfitItem(record.profitItemList, fish, steps);
            existDoubleFish = existDoubleFish || fish;
            addStepNum = addClamped(addStepNum, steps);
            continue;
        }
        --record.putInRoundRemain;
        // Avoids moving a record onto itself when nothing before it was removed.
        if (kept != i) {
            waitPutInProfitItemList[kept] = std::move(record);
        }
        ++kept;
    }
    waitPutInProfitItemList.resize(kept);
    // Called once with the totals, so several lists due in the same turn give one step increase
    // and one message.
    takeEffectDoubleFishAndAddStep(existDoubleFish, addStepNum);
    takeEffectPiecesChangeToEffect();
}

void ProfitItemControl::parseProfitItem(const ProfitItemList& profitItemList, bool& existDoubleFish,
                                        std::int32_t& addStepNum) {
    using P = ProfitItemEnum;
    using E = PiecesEffectType;
    existDoubleFish = false;
    addStepNum = 0;
    // An effect entry without a positive count places nothing (the placing would still take one),
    // but a line entry still draws its orientation, so later draws stay where they were.
    const auto appendLine = [this](std::int32_t count) {
        // One draw per entry: all lines of that entry share an orientation, vertical from 51
        // upwards.
        const E line = level.RandomInt(1, 100) >= 51 ? E::PiecesEffect_Vertical : E::PiecesEffect_Horizontal;
        if (count >= 1) {
            needChangeToEffectPiecesList.emplace_back(line, count);
        }
    };
    for (const auto& [kind, count] : profitItemList) {
        if (kind == P::ProfitItem_Line || kind == P::ProfitItem_BombAndLine) {
            if (kind == P::ProfitItem_BombAndLine && count >= 1) {
                // Both kinds get the full count, so an entry of 2 queues 2 bombs and 2 lines.
                needChangeToEffectPiecesList.emplace_back(E::PiecesEffect_Bomb, count);
            }
            appendLine(count);
            continue;
        }
        // The double fish is a plain switch, so its count is ignored and even 0 turns it on.
        if (count < 1 && kind != P::ProfitItem_DoubleFish) {
            continue;
        }
        switch (kind) {
            case P::ProfitItem_Color:
                needChangeToEffectPiecesList.emplace_back(E::PiecesEffect_Color, count);
                break;
            case P::ProfitItem_Bomb:
                needChangeToEffectPiecesList.emplace_back(E::PiecesEffect_Bomb, count);
                break;
            case P::ProfitItem_Fish:
                needChangeToEffectPiecesList.emplace_back(E::PiecesEffect_Fish, count);
                break;
            case P::ProfitItem_DoubleFish: existDoubleFish = true; break;
            case P::ProfitItem_AddStep1:
            case P::ProfitItem_AddStep2:
            case P::ProfitItem_AddStep3:
            case P::ProfitItem_AddStep4:
            case P::ProfitItem_AddStep5: {
                // Relies on the five AddStep values being consecutive in the enum. AddStep3 with a
                // count of 2 gives 3 * 2 = 6 steps, and the 64-bit type keeps the product from
                // overflowing before it is limited.
                const std::int64_t per =
                    static_cast<std::int32_t>(kind) - static_cast<std::int32_t>(P::ProfitItem_AddStep1) + 1;
                addStepNum = addClamped(addStepNum, per * count);
                break;
            }
            default: break;
        }
    }
}

void ProfitItemControl::takeEffectDoubleFishAndAddStep(bool existDoubleFish, std::int32_t addStepNum) {
    if (host_ == nullptr) {
        return;
    }
    if (existDoubleFish) {
        host_->profitUseDoubleFish();
    }
    if (addStepNum > 0) {
        host_->profitIncreaseStep(addStepNum);
    }
    // Posted after the host calls, so listeners hear of effects the host has already been told to
    // apply. Without a host no message goes out.
    if (existDoubleFish || addStepNum > 0) {
        MsgProfitItemTakeEffect msg;
        msg.doubleFishEnable = existDoubleFish;
        msg.addStepNum = addStepNum;
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
    }
}

void ProfitItemControl::takeEffectPiecesChangeToEffect() {
    if (host_ != nullptr && !needChangeToEffectPiecesList.empty()) {
        host_->profitChangeToEffectPieces(needChangeToEffectPiecesList);
    }
}

}  // namespace m3
