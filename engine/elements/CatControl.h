#pragma once

#include "engine/blocks/BlockRef.h"
#include "engine/elements/ElementControl.h"

#include <utility>
#include <vector>

namespace m3 {

class ItemCat;
class ItemCatNest;
class MatchControlHost;

// CatControl: brings hidden cats back out and collects cats with no nest left.
class CatControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    // Scores and counts a collected cat (the director); without one a cat is collected unscored.
    void setHost(MatchControlHost* host) { host_ = host; }

    void update(float dTime) override;
    bool handleComplete() override;      // false while a cat hides or comes out
    bool isUpdateIdle() const override;  // no cat filed and none coming out

    std::vector<ItemCatNest*> searchCatNestList;  // candidate nests of the current cat
    // Nests in which a cat is coming out (locked against hits), with the seconds left.
    std::vector<std::pair<BlockRef<ItemCatNest>, float>> appearCatInCatNestList;

private:
    ItemCatNest* nestAt(std::int32_t column, std::int32_t row) const;
    // Whether the hidden cat left the record list (it was collected).
    bool handleHiddenCat(ItemCat& cat);
    void comeOut(ItemCat& cat, ItemCatNest& nest);
    void collect(ItemCat& cat);

    MatchControlHost* host_ = nullptr;
};

}  // namespace m3
