/*
 * Hatches ready eggs by turning randomly chosen pieces into chicks, which stay locked until their
 * time in broodPiecesList runs out. Depending on the config, hatching is tried in every update or
 * only when checkEggBrood is called; both go through hatchReadyEggs. update releases old chicks
 * before it hatches new ones, so a new chick stays locked at least until the next update. The
 * candidate list and its taken flags are shared by all eggs of one check, which keeps two eggs
 * from choosing the same piece.
 */
#include "engine/elements/EggControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemEgg.h"

#include <algorithm>
#include <cstddef>

namespace m3 {

namespace {

// The hold after the last chick is released: the turn stays open one more frame.
constexpr float kReleaseHold = 0.01f;

ItemEgg* asEgg(const BlockRef<BlockBase>& ref) {
    BlockBase* block = ref.get();
    if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
        static_cast<ItemBase*>(block)->ItemType != ItemTypeEnum::ItemType_Egg) {
        return nullptr;
    }
    return static_cast<ItemEgg*>(block);
}

// Gives back exactly what hatchReadyEggs took; the two must be changed together.
void releaseChick(Pieces& chick) {
    chick.decreaseDropLock(1);
    chick.decreaseSwapLock();
    chick.decreaseBeEffectMatchLock();
    chick.NormalMatchEnable = true;
}

}  // namespace

void EggControl::update(float dTime) {
    if (waitTime > 0.0f) {
        waitTime -= dTime;
    }
    if (!broodPiecesList.empty()) {
        // Renewed while chicks are listed, so handleComplete stays false until an update after the
        // last release.
        waitTime = kReleaseHold;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < broodPiecesList.size(); ++i) {
            auto& [chick, time] = broodPiecesList[i];
            const float left = time - dTime;
            if (time > 0.0f) {
                time = left;
            }
            if (left <= 0.0f) {
                if (Pieces* piece = chick.get()) {
                    releaseChick(*piece);
                }
                continue;
            }
            // Kept entries close up in place and in order. If the second of three chicks is
            // released, the third moves to index 1 and the list is cut to 2.
            broodPiecesList[kept++] = std::move(broodPiecesList[i]);
        }
        broodPiecesList.resize(kept);
    }
    if (level.config().Cof_EggBroodImmediately) {
        hatchReadyEggs();
    }
    sleepIfIdle(level.elementsRecorded());
}

bool EggControl::isUpdateIdle() const {
    // Registered eggs keep the control awake, as update may have to hatch one at any time.
    return !(waitTime > 0.0f) && broodPiecesList.empty() && level.isElementListEmpty(MyElement::Ele_Egg);
}

bool EggControl::handleComplete() {
    return broodPiecesList.empty() && waitTime <= 0.0f;
}

void EggControl::findPiecesForEggBrood(std::vector<PiecesRef>& list) const {
    const BoardGlobals& g = level.boardGlobals();
    // The order, column by column and then by row, matters: the random draw picks an index into
    // this list.
    for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
        for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
            if (!level.isValidColumnRow(c, r)) {
                continue;
            }
            Pieces* piece = level.getPiecesWithPos(c, r);
            if (piece == nullptr || !piece->isMatchStateNone() || piece->BeInSwapping ||
                piece->BeInCombining || piece->isBeEffectMatchLocked() || !piece->isBaseColorTypePieces() ||
                !piece->isEffectNone() || piece->PiecesType == PiecesType::PiecesType_B) {
                continue;
            }
            const MatchItem* stack = level.getItemsAtColumnRow(c, r);
            // A cell without an item stack is accepted; a top item or a curtain rules it out.
            if ((stack != nullptr && stack->isHaveTopOrderItem()) || level.isUnderCurtain(c, r)) {
                continue;
            }
            list.emplace_back(piece);
        }
    }
}

bool EggControl::checkEggBrood() {
    return hatchReadyEggs();
}

bool EggControl::hatchReadyEggs() {
    const auto* eggs = level.getElementList(MyElement::Ele_Egg);
    if (eggs == nullptr || eggs->empty()) {
        return false;
    }
    couldReplaceList.clear();
    hadSetReplaceList.clear();
    const MatchConfig& config = level.config();
    const BoardGlobals& g = level.boardGlobals();
    // More chicks than the board has cells can never be found; the cap keeps a huge level value
    // from drawing without end.
    const std::int64_t cells = static_cast<std::int64_t>(std::max(g.TotalNumColumns, 0)) *
                               static_cast<std::int64_t>(std::max(g.TotalNumRows, 0));
    // On a board of 81 cells, 3 stays 3 and 1000 becomes 81. The 64-bit product above cannot
    // overflow, and a negative count simply makes no chicks.
    const std::int64_t chicksPerEgg = std::min<std::int64_t>(level.EggCreateNum, cells);
    // Without immediate hatching the time is 0, so the next update releases the chick.
    const float lockTime = config.Cof_EggBroodImmediately ? config.Cof_EggBroodWaitTime : 0.0f;
    bool hatched = false;
    std::size_t taken = 0;  // candidates chosen so far in this check

    // By index: a message receiver may not change the registry, but the walk does not rely on it.
    for (std::size_t e = 0; e < eggs->size(); ++e) {
        ItemEgg* egg = asEgg((*eggs)[e]);
        if (egg == nullptr || !egg->isBroodEnable()) {
            continue;
        }
        replaceList.clear();
        // Candidates are collected for the first ready egg only; later eggs go on with the same
        // list and flags, which match by index.
        if (!hatched) {
            findPiecesForEggBrood(couldReplaceList);
            hadSetReplaceList.assign(couldReplaceList.size(), false);
            taken = 0;
        }
        for (std::int64_t k = 0; k < chicksPerEgg && !couldReplaceList.empty(); ++k) {
            const auto n = static_cast<std::int32_t>(couldReplaceList.size());
            // One draw is made per chick, then the walk wraps to the first free candidate. With n
            // = 5, start = 3 and 3 and 4 taken, it ends at (3 + 2) % 5 = 0.
            const std::int32_t start = level.RandomInt(0, n - 1);
            // With every candidate taken the draw still happens but the pass would find nothing.
            for (std::int32_t step = 0; step < n && taken < couldReplaceList.size(); ++step) {
                const auto at = static_cast<std::size_t>((start + step) % n);
                if (hadSetReplaceList[at]) {
                    continue;
                }
                hadSetReplaceList[at] = true;
                ++taken;
                // A candidate that no longer exists is still used up, and the egg gets one chick
                // fewer.
                if (Pieces* piece = couldReplaceList[at].get()) {
                    replaceList.push_back(piece);
                }
                break;
            }
        }
        for (Pieces* chick : replaceList) {
            chick->PiecesType = PiecesType::PiecesType_B;
            chick->increaseDropLock(1);
            chick->increaseSwapLock();
            chick->increaseBeEffectMatchLock();
            chick->NormalMatchEnable = false;
            broodPiecesList.emplace_back(PiecesRef(chick), lockTime);
            wake();
        }
        // The egg finishes even when too few or no candidates were found, in which case the
        // message carries a shorter or empty list.
        egg->NeedBrood = false;
        egg->setItemLevel(ItemEgg::MaxLevel);
        hatched = true;

        MsgItemEggBrood msg;
        msg.itemEgg = egg;
        // The receiver gets a pointer to the member list, which is emptied right after the post,
        // so it must not keep the pointer for later.
        msg.replaceList = &replaceList;
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
        replaceList.clear();
    }
    couldReplaceList.clear();
    hadSetReplaceList.clear();
    return hatched;
}

}  // namespace m3
