#pragma once

#include "engine/elements/ElementControl.h"

#include <vector>

namespace m3 {

class ItemJellyBomb;
class MatchControl;

// JellyBombControl: sets off emptied jelly bombs. A triggered one is held matching, takes one global
// swap lock and explodes as a timed blast of the match control, which hands it back here at its
// end. With Cof_JellyBombTriggerImmediately the check runs every frame and sets off every ready
// one at once; otherwise the director's element functions run it, one element per call.
class JellyBombControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void update(float dTime) override;  // the trigger check, when it runs immediately

    virtual bool checkJellyBombTrigger();  // true when an element was triggered
    // Its explosion has ended: every cell goes MatchOver and the swap lock is given back (also
    // for null, an element gone meanwhile).
    void jellyBombBombOver(ItemJellyBomb* jellyBomb);

private:
    bool triggerReady();  // the check itself, also run by update
    bool isReady(const ItemJellyBomb& main) const;
    void trigger(ItemJellyBomb& main);

    std::vector<ItemJellyBomb*> otherList_;  // the triggered element's other cells, for its message
};

}  // namespace m3
