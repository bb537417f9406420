#include "engine/elements/ItemCurtainControl.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchChain.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/MatchConfig.h"
#include "engine/items/ItemCurtain.h"

#include <cstddef>

// ItemCurtainControl: counts matched pieces towards the curtains and opens the full ones. A curtain
// covers its cells for as long as it is registered, so taking it out of the registry is what
// uncovers them.

namespace m3 {

namespace {

// The registry entry as a curtain; null for a freed entry or anything else filed under the code.
ItemCurtain* asCurtain(const BlockRef<BlockBase>& ref) {
    BlockBase* block = ref.get();
    if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
        static_cast<ItemBase*>(block)->ItemType != ItemTypeEnum::ItemType_Curtain) {
        return nullptr;
    }
    return static_cast<ItemCurtain*>(block);
}

}  // namespace

// The board model is borrowed by reference and outlives the control; only the wait is ours.
void ItemCurtainControl::deleteData() {
    delayFrame = 0;
}

void ItemCurtainControl::update(float dTime) {
    if (delayFrame > 0) {
        --delayFrame;
    }
    const auto* curtains = level.getElementList(MyElement::Ele_Curtain);
    if (curtains == nullptr) {
        sleepIfIdle(level.elementsRecorded());
        return;
    }
    // By index: removing a curtain shrinks the list under the walk.
    std::size_t i = 0;
    while (i < curtains->size()) {
        ItemCurtain* curtain = asCurtain((*curtains)[i]);
        if (curtain == nullptr) {
            ++i;
            continue;
        }
        if (curtain->MatchState == MatchState::MatchState_None) {
            if (curtain->CollectCount < 1) {
                curtain->MatchState = MatchState::MatchState_Matching;
                curtain->MatchProcessTime = level.config().Cof_MatchTime_ItemCurtain;
            }
        } else if (curtain->MatchState == MatchState::MatchState_MatchOver) {
            // Out of the registry, so its cells play again, and off its cell; the turn stays open
            // for one more update.
            level.deleteItem(curtain);
            delayFrame = 1;
            continue;
        } else {
            curtain->MatchProcessTime -= dTime;
            if (curtain->MatchProcessTime <= 0.0f) {
                curtain->MatchState = MatchState::MatchState_MatchOver;
            }
        }
        ++i;
    }
    sleepIfIdle(level.elementsRecorded());
}

bool ItemCurtainControl::isUpdateIdle() const {
    return !(delayFrame > 0) && level.isElementListEmpty(MyElement::Ele_Curtain);
}

bool ItemCurtainControl::handleComplete() {
    if (delayFrame > 0) {
        return false;
    }
    const auto* curtains = level.getElementList(MyElement::Ele_Curtain);
    if (curtains == nullptr) {
        return true;
    }
    for (const auto& ref : *curtains) {
        const ItemCurtain* curtain = asCurtain(ref);
        // A full curtain holds the turn until it has started opening and is gone.
        if (curtain != nullptr && (!curtain->isMatchStateNone() || curtain->CollectCount < 1)) {
            return false;
        }
    }
    return true;
}

void ItemCurtainControl::completeCurtainDestroy(std::uint64_t curtainId) {
    const auto* curtains = level.getElementList(MyElement::Ele_Curtain);
    if (curtains == nullptr) {
        return;
    }
    for (const auto& ref : *curtains) {
        ItemCurtain* curtain = asCurtain(ref);
        if (curtain != nullptr && curtain->ObjUUID() == curtainId &&
            curtain->MatchState == MatchState::MatchState_Matching) {
            curtain->MatchProcessTime = 0.0f;
            curtain->MatchState = MatchState::MatchState_MatchOver;
            return;
        }
    }
}

void ItemCurtainControl::completePiecesCollect(Pieces& pieces) {
    const auto* curtains = level.getElementList(MyElement::Ele_Curtain);
    if (curtains == nullptr || curtains->empty()) {
        return;
    }
    const PiecesEffectType effect = pieces.getEffectType();
    if (effect == PiecesEffectType::PiecesEffect_Gift || effect == PiecesEffectType::PiecesEffect_Dice) {
        return;
    }
    // The earliest-registered curtain still collecting this colour inside the zone takes it.
    for (const auto& ref : *curtains) {
        ItemCurtain* curtain = asCurtain(ref);
        if (curtain == nullptr || curtain->CollectCount < 1 || curtain->CollectType != pieces.PiecesType ||
            !level.isMatchZoneColumnRow(curtain->Column, curtain->Row, true)) {
            continue;
        }
        --curtain->CollectCount;
        pieces.CompleteElementCollectType = MyElement::Ele_Curtain;
        pieces.CompleteElementCollectID = curtain->ObjUUID();
        return;
    }
}

void ItemCurtainControl::completePiecesCollectWithChain(const MatchChain& chain) {
    const auto* curtains = level.getElementList(MyElement::Ele_Curtain);
    if (curtains == nullptr || curtains->empty()) {
        return;
    }
    for (const PiecesRef& ref : chain.getPiecesList()) {
        Pieces* pieces = ref.get();
        if (pieces != nullptr && !pieces->ChainMatchBeResist) {
            completePiecesCollect(*pieces);
        }
    }
}

}  // namespace m3
