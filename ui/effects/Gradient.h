#pragma once

// Gradient: colour keys and alpha keys along 0..1, each list ordered by time, blended linearly;
// before the first key its value holds, after the last key its value holds. A new gradient runs
// from opaque white to opaque white. ColorBytes: the colour byte operations the gradients share.

#include "platform/base/Math.h"
#include "platform/ui/Graphic.h"

#include <cstdint>
#include <vector>

namespace m3 {

struct GradientColorKey {
    plat::Color color;
    float time = 0.0f;
};
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

class Gradient {
public:
    std::vector<GradientColorKey> colorKeys{{plat::Color::white(), 0.0f}, {plat::Color::white(), 1.0f}};
    std::vector<GradientAlphaKey> alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}};

    plat::Color Evaluate(float time) const;
};

class ColorBytes {
public:
    // Each channel floor(a x b / 256): 255 x 255 gives 254.
    static plat::Color32 Multiply(plat::Color32 a, plat::Color32 b);
    static plat::Color32 Lerp(plat::Color32 a, plat::Color32 b, float f);  // through float channels
};

// The builder's triangle list copied into `out`, whose storage is kept from call to call: a text's
// mesh is rebuilt often, and a fresh list of this size costs more than the rewrite itself.
void CopyTriangleStream(const plat::VertexHelper& builder, std::vector<plat::UIVertex>& out);

}  // namespace m3
