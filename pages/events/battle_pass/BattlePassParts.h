#pragma once

// Small scene helpers the battle pass pages and rows share: showing a part, whichever kind it is.

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

#include <type_traits>

namespace m3::events::battlepass {

template <class C>
void ShowPart(const plat::Ref<C>& part, bool on) {
    if constexpr (std::is_same_v<C, plat::Node>) {
        if (plat::Node* n = part.get()) n->setActive(on);
    } else if (C* c = part.get()) {
        c->node().setActive(on);
    }
}

}  // namespace m3::events::battlepass
