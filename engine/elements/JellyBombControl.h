#pragma once

#include "engine/elements/JellyBlockControl.h"

#include <vector>

namespace m3 {

class ItemJellyBomb;
class JellyBombBombMatchDelay;

// JellyBombControl: sets off emptied jelly bombs (JellyBlockControl holds what the two jelly
// blocks share).
class JellyBombControl : public JellyBlockControl<ItemJellyBomb, JellyBombBombMatchDelay> {
public:
    using JellyBlockControl::JellyBlockControl;

    virtual bool checkJellyBombTrigger() { return triggerReady(); }  // true when a block was set off
    // Its explosion has ended: every cell goes MatchOver and the swap lock is given back (also
    // for null, an element gone meanwhile).
    void jellyBombBombOver(ItemJellyBomb* block) { blockBombOver(block); }

private:
    MyElement blockKind() const override { return MyElement::Ele_JellyBomb; }
    bool isReady(const ItemJellyBomb& main) const override;
    void postStart(ItemJellyBomb& main, std::vector<ItemJellyBomb*>& others) override;
};

}  // namespace m3
