#pragma once

#include "engine/blocks/MyElement.h"
#include "engine/elements/ElementControl.h"

#include <vector>

namespace m3 {

// JellyBlockControl: what the jelly cake and jelly bomb controls share. An emptied block is held
// matching, takes one global swap lock and explodes as a timed blast of the match control, which
// hands it back at its end. With Cof_JellyBombTriggerImmediately the check runs every frame and
// sets off every ready block at once; otherwise the director's element functions run it, one
// block per call. Item is the block's item class, Record its blast record.
template <class Item, class Record>
class JellyBlockControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void update(float dTime) override;   // the trigger check, when it runs immediately
    bool isUpdateIdle() const override;  // no block of the kind filed

protected:
    bool triggerReady();             // the check itself: true when a block was set off
    void blockBombOver(Item* main);  // every cell goes MatchOver; the lock comes back (also for null)

    virtual MyElement blockKind() const = 0;
    virtual bool isReady(const Item& main) const = 0;
    // Posts the blast's start message: the block and its other cells.
    virtual void postStart(Item& main, std::vector<Item*>& others) = 0;

private:
    void trigger(Item& main);

    std::vector<Item*> otherList_;  // the triggered block's other cells, for its message
};

}  // namespace m3
