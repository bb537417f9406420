#pragma once

#include "engine/core/BaseControl.h"

namespace m3 {

class MatchDataPool;

// CollectPiecesControl: takes collectables off the board when they come to rest on a
// collection hole. In the director's list after the item control; the drop models ask it to
// check every frame.
//
// The collection is not in yet: until it is, nothing is marked and the control is at rest.
class CollectPiecesControl : public BaseControl {
public:
    explicit CollectPiecesControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;

    void checkCollect();  // marks the collectables that may be taken now

private:
    [[maybe_unused]] MatchDataPool& level;  // read once the behaviour is in
};

}  // namespace m3
