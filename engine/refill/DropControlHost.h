#pragma once

namespace m3 {

class Pieces;

// DropControlHost: what the drop models ask of the director while they refill the board. The
// director implements it and hands it to the drop control it builds; a drop control without a
// host (tests, tools) behaves as if the level goal were unmet and no custom-mark or collect
// control existed.
class DropControlHost {
public:
    virtual ~DropControlHost() = default;

    // The director's goal test (it latches): the booster drops stop once it answers true.
    virtual bool checkAllMissionComplete() = 0;
    // A new piece without an ice box came out of a spawner: the custom-mark control, when the
    // level has one, may mark it. Nothing otherwise.
    virtual void tryAddMarkOnPieces(Pieces& pieces) = 0;
    // Once per frame of the directional model: the collect control, when the level has one,
    // marks the collectables that may be taken now. Nothing otherwise.
    virtual void checkCollect() = 0;

protected:
    DropControlHost() = default;
    DropControlHost(const DropControlHost&) = default;
    DropControlHost& operator=(const DropControlHost&) = default;
};

}  // namespace m3
