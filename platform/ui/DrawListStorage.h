#pragma once

// Between the UI system and the draw list: the storage of a list no caller reads any more goes to
// the next build, so rebuilding the list in play takes nothing from the heap.

#include "platform/ui/DrawList.h"

#include <vector>

namespace m3::plat {

// The next KeptDrawList::build on this thread fills old's storage (the larger of it and what is
// kept already); old is left empty.
void recycleDrawList(std::vector<DrawEntry>&& old);

}  // namespace m3::plat
