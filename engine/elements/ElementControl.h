#pragma once

#include "engine/core/BaseControl.h"

namespace m3 {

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

protected:
    MatchDataPool& level;  // the board model (not owned)
};

}  // namespace m3
