#pragma once

// The city's layers and effects on canvases of their own: an order over the page's, with a
// raycaster so taps still reach the buttons on them.
//
// Main thread only.

#include "platform/base/Ref.h"

namespace m3::plat {
class Node;
}

namespace m3 {

// Gives node its own canvas (and raycaster) drawn at order.
void CityCanvasAt(plat::Node& node, int order);

// The effect of that template under holder at order, its particles playing. Made once: a second
// call under the same holder keeps it and takes the new order; under another holder it is made
// there anew.
void CityEffectAt(plat::Ref<plat::Node>& made, plat::Node* holder, const char* name, int order);

}  // namespace m3
