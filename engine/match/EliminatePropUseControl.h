#pragma once

namespace m3 {

class MatchDataPool;

// EliminatePropUseControl: the board props (hammer, cross, bomb, line, random strike) waiting
// to go off in the next update. Owned by the match control. The props are not in yet: nothing
// is ever pending, so handleEliminate sets nothing off.
class EliminatePropUseControl {
public:
    explicit EliminatePropUseControl(MatchDataPool& level);

    void initData();  // level start: nothing pending
    // Sets off whatever is pending; sets existMatch when anything went off.
    void handleEliminate(bool& existMatch);

protected:
    MatchDataPool& level;
};

}  // namespace m3
