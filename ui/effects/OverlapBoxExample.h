#pragma once

// OverlapBoxExample: a developer sample of the overlap query. Each fixed step it asks for the
// colliders on its layers meeting the box at its position with half extents of half its local
// scale, and logs "Hit : " + each one's name + its index. Once started, debug builds draw a red
// wire box of 1.1 times its scale in the developer overlay each frame.

#include "platform/scene/Component.h"

#include <cstdint>

namespace m3 {

class OverlapBoxExample : public plat::Cloneable<OverlapBoxExample> {
public:
#ifdef NDEBUG
    static constexpr bool kDrawsWireBox = false;
#else
    static constexpr bool kDrawsWireBox = true;
#endif
    std::uint32_t m_LayerMask = 0xFFFFFFFFu;

protected:
    void start() override {
        m_Started = true;
    }
    void fixedUpdate() override;
    void update() override;

private:
    bool m_Started = false;
};

}  // namespace m3
