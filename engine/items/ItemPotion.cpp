/*
 * Runs a four-bottle potion spread over linked cells, with level, bottle colours and match id
 * record used on the main part. A hit on a cell lowers the shared level, then eliminatePotion
 * picks a bottle from the hit's colour and the cell's SortIndex. Emptied bottles become
 * PiecesType_None, which also changes later answers: hasPotionType stops accepting a colour once
 * no bottle holds it.
 */
#include "engine/items/ItemPotion.h"

#include "engine/core/BoardRandomStream.h"
#include "engine/core/MatchConfig.h"

#include <algorithm>

namespace m3 {

ItemPotion::ItemPotion(MatchUUIDCreator& uuidCreator, ItemPotion* realityObject,
                       SquareCornerTypeEnum cornerType)
    : ItemMultiLink(uuidCreator, ItemTypeEnum::ItemType_Potion, PotionNum, realityObject, cornerType) {
    setElementType(MyElement::Ele_Potion);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    MatchBaseScore = config().Cof_Score_ItemPotion;
    SortIndex = sortIndexForCorner(cornerType);
    // The base constructor has already set RealityObject, so isReality can be asked here. Only the
    // main part needs the record, as ids are checked and stored there.
    if (isReality()) {
        createBrokenIDRecord(PotionNum);
    }
}

bool ItemPotion::itemNeedPiecesRoundMatch(PiecesType matchType) const {
    return hasPotionType(matchType);
}

bool ItemPotion::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const {
    return matchType == MatchTypeEnum::MatchType_Color && hasPotionType(piecesType);
}

float ItemPotion::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemPotion;
}

bool ItemPotion::itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) {
    // The hit is not forwarded as in ItemMultiLink: the work is done on main from inside the
    // struck part, because SortIndex below must be that part's own. A forwarded call would aim at
    // the main part's bottle each time.
    auto& main = static_cast<ItemPotion&>(getRealityPart());
    if (main.ItemLevel() < 1) {
        return false;
    }
    if (matchInfo.matchUUID != 0) {
        if (main.checkBrokenIDRepeat(matchInfo.matchUUID)) {
            return false;  // one match takes at most one bottle
        }
        main.recordBrokenID(matchInfo.matchUUID);
    }
    main.setItemLevel(main.ItemLevel() - decreaseLevel);
    // At level 1, damage 2 gives -1, so the level is set to 0 and all bottles are cleared; damage
    // 1 gives 0 and takes the other branch, which picks a bottle.
    if (main.ItemLevel() < 0) {
        main.setItemLevel(0);
        main.potionTypeList.fill(PiecesType::PiecesType_None);
    } else {
        main.eliminatePotion(matchInfo.matchPiecesType, SortIndex);
    }
    if (main.ItemLevel() < 1) {
        main.setItemLevel(0);
        main.allIntoMatching();
    }
    main.itemIntoMatchRecover();
    return true;
}

void ItemPotion::eliminatePotion(PiecesType matchPiecesType, std::int32_t targetIndex) {
    PotionTypeList& bottles = static_cast<ItemPotion&>(getRealityPart()).potionTypeList;
    constexpr PiecesType kEmpty = PiecesType::PiecesType_None;
    // Keeps the array index within 0 to 3: -1 aims at bottle 0 and 7 at bottle 3.
    const auto aimed = static_cast<std::size_t>(std::clamp(targetIndex, 0, PotionNum - 1));
    if (matchPiecesType != kEmpty) {
        if (bottles[aimed] == matchPiecesType) {
            bottles[aimed] = kEmpty;
        } else if (auto found = std::find(bottles.begin(), bottles.end(), matchPiecesType);
                   found != bottles.end()) {
            *found = kEmpty;
        }
        return;
    }
    if (bottles[aimed] != kEmpty) {
        bottles[aimed] = kEmpty;
        return;
    }
    // Drawn only once the aimed bottle proves empty, because a draw on the other paths would shift
    // what later users of the board stream get. The modulo wraps the search: start 2 looks at 2,
    // 3, 0, 1.
    const std::int32_t start = boardStreamRandomInt(0, PotionNum - 1);
    for (std::int32_t k = 0; k < PotionNum; ++k) {
        PiecesType& bottle = bottles[static_cast<std::size_t>((start + k) % PotionNum)];
        if (bottle != kEmpty) {
            bottle = kEmpty;
            return;
        }
    }
}

// Replaces all four colours whichever part is called, so a call after hits fills emptied bottles
// again. Readers go through getPotionTypeList and see the main part's array.
void ItemPotion::setPotionType(PiecesType p1, PiecesType p2, PiecesType p3, PiecesType p4) {
    potionTypeList = {p1, p2, p3, p4};
    if (!isReality()) {
        static_cast<ItemPotion&>(getRealityPart()).potionTypeList = potionTypeList;
    }
}

const ItemPotion::PotionTypeList& ItemPotion::getPotionTypeList() const {
    return static_cast<const ItemPotion&>(getRealityPart()).potionTypeList;
}

bool ItemPotion::hasPotionType(PiecesType piecesType) const {
    // None marks an empty bottle, so without this test a colourless query would match any emptied
    // one.
    if (piecesType == PiecesType::PiecesType_None) {
        return false;
    }
    const PotionTypeList& bottles = getPotionTypeList();
    return std::find(bottles.begin(), bottles.end(), piecesType) != bottles.end();
}

std::int32_t ItemPotion::sortIndexForCorner(SquareCornerTypeEnum cornerType) {
    switch (cornerType) {
        case SquareCornerTypeEnum::SquareCorner_RightTop: return 1;
        case SquareCornerTypeEnum::SquareCorner_LeftBottom: return 2;
        case SquareCornerTypeEnum::SquareCorner_RightBottom: return 3;
        default: return 0;
    }
}

}  // namespace m3
