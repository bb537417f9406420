/*
 * Keeps a cat's hiding flag and its countdown in step.
 */
#include "engine/items/ItemCat.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemCat::ItemCat(MatchUUIDCreator& uuidCreator) : ItemBase(uuidCreator, ItemTypeEnum::ItemType_Cat, 1) {
    setElementType(MyElement::Ele_Cat);
    EnableWithTransBoard = true;
    MatchBaseScore = config().Cof_Score_ItemCat;
}

// The guard keeps a repeated call from restarting a countdown already running.
void ItemCat::intoHide() {
    if (!isHide) {
        isHide = true;
        hideRemainTime = config().Cof_Time_CatHide;
    }
}

void ItemCat::cancleHide() {
    if (isHide) {
        isHide = false;
        // Clears any remainder, which may have run below zero.
        hideRemainTime = 0.0f;
    }
}

}  // namespace m3
