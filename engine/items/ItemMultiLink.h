#pragma once

#include "engine/blocks/BlockRef.h"
#include "engine/blocks/ItemBase.h"
#include "engine/core/MatchTypeEnum.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace m3 {

class ItemMultiLink;
using ItemMultiLinkRef = BlockRef<ItemMultiLink>;  // checked reference to one part of an element

// ItemMultiLink: one cell object of an element that covers several cells. The main part (no
// RealityObject) stands for the whole element: every part reads and writes the main part's
// level, and by default answers the main part's match and recover state. The main part keeps
// the lists of the parts; the others reach them through it.
//
// The factory builds the main part first, then the others with the main part as their
// RealityObject, and links them on the main part in its own order (addLinkedObject). Should
// the main part be deleted before a part, that part acts as its own main part.
class ItemMultiLink : public ItemBase {
public:
    // realityObject: the main part, or null when this is the main part.
    ItemMultiLink(MatchUUIDCreator& uuidCreator, ItemTypeEnum itemType, std::int32_t level,
                  ItemMultiLink* realityObject, SquareCornerTypeEnum cornerType);

    // ---- Shared through the main part ----
    std::int32_t ItemLevel() const override;
    void setItemLevel(std::int32_t value) override;
    bool isMatchStateNone() const override;         // the main part's state
    bool isMatchRecoverStateNone() const override;  // the main part's state
    // A part forwards to the main part. The main part refuses below level 1, refuses a match id
    // it has recorded (one match event takes at most one level) and records a new one, then
    // takes the base hit; when that breaks it, every part starts matching.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;
    void onDelete() override;  // empties both lists

    // Puts every part into MatchState_Matching with the main part's match time; a part forwards.
    virtual void allIntoMatching();

    bool isReality() const { return !RealityObject; }  // this is the main part
    ItemMultiLink& getRealityPart();                   // the main part; this one when it is
    const ItemMultiLink& getRealityPart() const;

    // Appends obj to the main part's linkedList and allObjectList (which starts with the main
    // part itself); a part passes the call to its main part.
    void addLinkedObject(ItemMultiLink& obj);
    void removeLinkedObject(const ItemMultiLink* obj);  // from both of the main part's lists
    // The main part's lists, from any part; the element's own lists, not copies.
    const std::vector<ItemMultiLinkRef>& getLinkedObject() const;
    const std::vector<ItemMultiLinkRef>& getAllObject() const;

    // ---- Fields ----
    ItemMultiLinkRef RealityObject;  // the main part; empty on the main part itself
    SquareCornerTypeEnum CornerType = SquareCornerTypeEnum::SquareCorner_None;  // 2x2 kinds only
    std::vector<ItemMultiLinkRef> linkedList;     // main part: the other parts, in link order
    std::vector<ItemMultiLinkRef> allObjectList;  // main part: itself, then the other parts

protected:
    // Main part only: keep the ids of the matches that broke the element, room for capacity.
    void createBrokenIDRecord(std::size_t capacity);
};

}  // namespace m3
