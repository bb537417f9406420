#pragma once

#include "engine/core/BaseControl.h"

namespace m3 {

class MatchControl;
class MatchControlHost;
class MatchDataPool;

// ElementControl: the base of the controls that make the board elements act. Every director
// builds five of them (ItemControl, ItemFenceControl, GiftPiecesControl, MagicBoxControl,
// RocketShellControl) and GameDirector::createControlWithElement the others, one per element
// family the level holds. Each is built with the board model alone and holds it here (the board
// model outlives every control); a control overrides the hooks its elements take part in and
// keeps BaseControl's answers for the rest: update does nothing, handleComplete answers at rest.
//
// A control without its element rules keeps those answers, its checks answer false and its
// operations change nothing, so a director runs a level with all of them. The checks the
// director's element functions call at a settle point are virtual, so a test can put its own
// control in the list (GameDirector::replaceControl) and drive that sequence.
class ElementControl : public BaseControl {
public:
    explicit ElementControl(MatchDataPool& level) : level(level) {}

    // The match control (hits) and the director's score and mission calls, for the controls that
    // hit, score or credit elements themselves. The director sets them when it makes the control;
    // without them such a control hits, scores and credits nothing.
    void setMatchServices(MatchControl* matchControl, MatchControlHost* host) {
        matchControl_ = matchControl;
        matchHost_ = host;
    }

protected:
    MatchDataPool& level;  // the board model (not owned)

    MatchControl* matchControl_ = nullptr;   // not owned; may be null
    MatchControlHost* matchHost_ = nullptr;  // not owned; may be null
};

}  // namespace m3
