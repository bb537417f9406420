#pragma once

// LoopListGameobjects: item views already placed in a list's template. The list's CreateItem
// adopts these first and makes new views only once they are used up.

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <vector>

namespace m3 {

class LoopListGameobjects : public plat::Cloneable<LoopListGameobjects> {
public:
    std::vector<plat::Ref<plat::Node>> Childs;  // filled in the template

protected:
    void remapReferences(const plat::RefRemap& remap) override {
        for (plat::Ref<plat::Node>& c : Childs) c = remap(c);
    }
};

}  // namespace m3
