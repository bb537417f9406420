#pragma once

#include "engine/core/BaseControl.h"

namespace m3 {

class MatchDataPool;

// CollectPiecesControl: takes collectables off the board when they come to rest on a
// collection hole. In the director's list after the item control; the drop models ask it to
// check every frame.
//
// It marks nothing, so it is always at rest.
class CollectPiecesControl : public BaseControl {
public:
    explicit CollectPiecesControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;

    void checkCollect();  // marks the collectables that may be taken now

private:
    [[maybe_unused]] MatchDataPool& level;  // the board model (not owned)
};

}  // namespace m3
