/*
 * Makes several cell objects act as one element: level, match state and hits asked of any part are
 * carried out on the main part, found through RealityObject. A hit there passes the level check,
 * then the match id check, then the base hit, and if that leaves the main part matching,
 * allIntoMatching spreads state and time to the listed parts. The lists are filled by
 * addLinkedObject, so a main part that was never linked has both of them empty.
 */
#include "engine/items/ItemMultiLink.h"

#include <algorithm>

namespace m3 {

ItemMultiLink::ItemMultiLink(MatchUUIDCreator& uuidCreator, ItemTypeEnum itemType, std::int32_t level,
                             ItemMultiLink* realityObject, SquareCornerTypeEnum cornerType)
    : ItemBase(uuidCreator, itemType, level), RealityObject(realityObject), CornerType(cornerType) {
    IsMultiLinkItem = true;
}

ItemMultiLink& ItemMultiLink::getRealityPart() {
    ItemMultiLink* reality = RealityObject.get();
    return reality != nullptr ? *reality : *this;
}

const ItemMultiLink& ItemMultiLink::getRealityPart() const {
    const ItemMultiLink* reality = RealityObject.get();
    return reality != nullptr ? *reality : *this;
}

// The qualified BlockBase call skips virtual dispatch; a plain ItemLevel() would land here again
// and recurse without end. The other shared answers below follow the same pattern.
std::int32_t ItemMultiLink::ItemLevel() const {
    return isReality() ? BlockBase::ItemLevel() : getRealityPart().ItemLevel();
}

void ItemMultiLink::setItemLevel(std::int32_t value) {
    if (isReality()) {
        BlockBase::setItemLevel(value);
    } else {
        getRealityPart().setItemLevel(value);
    }
}

bool ItemMultiLink::isMatchStateNone() const {
    return isReality() ? BlockBase::isMatchStateNone() : getRealityPart().isMatchStateNone();
}

bool ItemMultiLink::isMatchRecoverStateNone() const {
    return isReality() ? BlockBase::isMatchRecoverStateNone() : getRealityPart().isMatchRecoverStateNone();
}

bool ItemMultiLink::itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) {
    if (!isReality()) {
        return getRealityPart().itemMatchDecreaseLevel(decreaseLevel, matchInfo);
    }
    if (ItemLevel() < 1) {
        return false;
    }
    // Id 0 is neither checked nor recorded, so hits carrying it each count. For other ids the
    // check must precede the record, or a new id would find itself and be refused.
    if (matchInfo.matchUUID != 0) {
        if (checkBrokenIDRepeat(matchInfo.matchUUID)) {
            return false;  // this match event already took its level
        }
        recordBrokenID(matchInfo.matchUUID);
    }
    const bool accepted = ItemBase::itemMatchDecreaseLevel(decreaseLevel, matchInfo);
    if (MatchState == MatchState::MatchState_Matching) {
        allIntoMatching();  // the whole element goes, not just the main part's cell
    }
    return accepted;
}

// Unlike its neighbours this does not forward: it clears the lists of the object it is called on,
// so deleting a linked part leaves the main part's lists untouched here.
void ItemMultiLink::onDelete() {
    linkedList.clear();
    allObjectList.clear();
    ItemBase::onDelete();
}

void ItemMultiLink::allIntoMatching() {
    if (!isReality()) {
        getRealityPart().allIntoMatching();
        return;
    }
    const float matchTime = itemMatchProcessTime();
    if (allObjectList.empty()) {  // a main part without linked parts
        MatchState = MatchState::MatchState_Matching;
        MatchProcessTime = matchTime;
        return;
    }
    for (const ItemMultiLinkRef& ref : allObjectList) {
        // An entry whose reference answers null is skipped, so the remaining parts still enter
        // matching.
        if (ItemMultiLink* part = ref.get()) {
            part->MatchState = MatchState::MatchState_Matching;
            part->MatchProcessTime = matchTime;
        }
    }
}

void ItemMultiLink::addLinkedObject(ItemMultiLink& obj) {
    // The lists live on the main part; a part asked to link passes the call on, so what it
    // links is what getLinkedObject and getAllObject answer from every part.
    if (!isReality()) {
        getRealityPart().addLinkedObject(obj);
        return;
    }
    linkedList.emplace_back(&obj);
    // The main part is put in with the first link only: linking A and then B gives linkedList A, B
    // and allObjectList main, A, B.
    if (allObjectList.empty()) {
        allObjectList.emplace_back(this);
    }
    allObjectList.emplace_back(&obj);
}

void ItemMultiLink::removeLinkedObject(const ItemMultiLink* obj) {
    if (!isReality()) {
        getRealityPart().removeLinkedObject(obj);
        return;
    }
    // Each list loses its first match only, so a part linked twice stays listed once.
    const auto isObj = [obj](const ItemMultiLinkRef& ref) { return ref.get() == obj; };
    if (const auto found = std::find_if(linkedList.begin(), linkedList.end(), isObj);
        found != linkedList.end()) {
        linkedList.erase(found);
    }
    if (const auto found = std::find_if(allObjectList.begin(), allObjectList.end(), isObj);
        found != allObjectList.end()) {
        allObjectList.erase(found);
    }
}

const std::vector<ItemMultiLinkRef>& ItemMultiLink::getLinkedObject() const {
    return getRealityPart().linkedList;
}

const std::vector<ItemMultiLinkRef>& ItemMultiLink::getAllObject() const {
    return getRealityPart().allObjectList;
}

void ItemMultiLink::createBrokenIDRecord(std::size_t capacity) {
    // Slots start at 0, the id that itemMatchDecreaseLevel never records, so an unused slot cannot
    // pass for an earlier match.
    recordBrokenIDList.emplace(capacity, 0);
    brokenIdIndex = -1;
}

}  // namespace m3
