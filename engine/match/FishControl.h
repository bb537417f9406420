#pragma once

namespace m3 {

class MatchDataPool;

// FishControl: chooses the target cells of flying fish. Owned by the match control, built on
// the same board model. Target choice is not in yet: the hooks below do nothing until it is.
class FishControl {
public:
    explicit FishControl(MatchDataPool& level);

    // Once the first board exists: reads the level's fixed fish targets.
    void readyAfterInitChessBoard();

protected:
    MatchDataPool& level;
};

}  // namespace m3
