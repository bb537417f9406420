#pragma once

// MyPageEdge: a page edge whose height follows the active content. Each frame its own rect height
// becomes DefaultHeight, then the height of each source in order while both it and this object are
// active, so the last active source wins. Widths stay as they are.

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <vector>

namespace m3 {

namespace plat {
class RectTransform;
}

class MyPageEdge : public plat::Cloneable<MyPageEdge> {
public:
    float DefaultHeight = 0.0f;
    std::vector<plat::Ref<plat::RectTransform>> Sources;

    void refresh();  // what each frame does

protected:
    void update() override { refresh(); }
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3
