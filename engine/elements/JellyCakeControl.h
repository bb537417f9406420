#pragma once

#include "engine/elements/JellyBlockControl.h"

#include <vector>

namespace m3 {

class ItemJellyCake;
class JellyCakeBombMatchDelay;

// JellyCakeControl: sets off emptied jelly cakes (JellyBlockControl holds what the two jelly
// blocks share).
class JellyCakeControl : public JellyBlockControl<ItemJellyCake, JellyCakeBombMatchDelay> {
public:
    using JellyBlockControl::JellyBlockControl;

    virtual bool checkJellyCakeTrigger() { return triggerReady(); }  // true when a block was set off
    // Its explosion has ended: every cell goes MatchOver and the swap lock is given back (also
    // for null, an element gone meanwhile).
    void jellyCakeBombOver(ItemJellyCake* block) { blockBombOver(block); }

private:
    MyElement blockKind() const override { return MyElement::Ele_JellyCake; }
    bool isReady(const ItemJellyCake& main) const override;
    void postStart(ItemJellyCake& main, std::vector<ItemJellyCake*>& others) override;
};

}  // namespace m3
