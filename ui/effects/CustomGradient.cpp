#include "ui/effects/CustomGradient.h"

#include <algorithm>
#include <vector>

namespace m3 {
namespace {

template <class V>
V lerp(V a, V b, float f) {
    return a + (b - a) * f;
}
plat::Color lerpColor(plat::Color a, plat::Color b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

}  // namespace

plat::UIVertex CustomGradient::multiplyColor(plat::UIVertex vertex, plat::Color colour) const {
    const plat::Color32 bytes = plat::Color32::fromColor(colour);
    vertex.color = isMultiplyTextColor ? ColorBytes::Multiply(vertex.color, bytes) : bytes;
    return vertex;
}

plat::UIVertex CustomGradient::CreateVertexByTime(const plat::UIVertex& start, const plat::UIVertex& end,
                                                  float time) const {
    const float f = std::clamp(time, 0.0f, 1.0f);
    plat::UIVertex v;
    v.position = lerp(start.position, end.position, f);
    v.normal = lerp(start.normal, end.normal, f);
    v.tangent = lerpColor(start.tangent, end.tangent, f);
    v.uv0 = lerp(start.uv0, end.uv0, f);
    v.uv1 = lerp(start.uv1, end.uv1, f);
    v.uv2 = {};
    v.uv3 = {};
    const plat::Color32 keyed = plat::Color32::fromColor(gradientColor.Evaluate(time));
    v.color = isMultiplyTextColor ? ColorBytes::Multiply(ColorBytes::Lerp(start.color, end.color, f), keyed)
                                  : keyed;
    return v;
}

void CustomGradient::ModifyVertices(plat::VertexHelper& builder) const {
    const std::vector<GradientColorKey>& keys = gradientColor.colorKeys;
    if (keys.empty()) return;
    const std::vector<plat::UIVertex> list = builder.triangleStream();
    const std::size_t n = keys.size();
    std::vector<plat::UIVertex> out;
    out.reserve(list.size() / 6 * 6 * std::max<std::size_t>(n - 1, 1));
    for (std::size_t i = 0; i + 6 <= list.size(); i += 6) {
        const plat::UIVertex& q0 = list[i];
        const plat::UIVertex& q1 = list[i + 1];
        const plat::UIVertex& q2 = list[i + 2];
        const plat::UIVertex& q3 = list[i + 4];
        plat::UIVertex s1 = q0;
        plat::UIVertex s2 = isVertical ? q1 : q3;
        plat::UIVertex e1 = isVertical ? q3 : q1;
        plat::UIVertex e2 = q2;
        s1 = multiplyColor(s1, keys[0].color);
        s2 = multiplyColor(s2, keys[0].color);
        if (n == 1) {
            // One key colours the whole quad, which keeps its shape.
            e1 = multiplyColor(e1, keys[0].color);
            e2 = multiplyColor(e2, keys[0].color);
            out.insert(out.end(), {s1, s2, e2, e2, e1, s1});
            continue;
        }
        for (std::size_t k = 1; k + 1 < n; ++k) {
            const plat::UIVertex m2 = CreateVertexByTime(s2, e2, keys[k].time);
            const plat::UIVertex m1 = CreateVertexByTime(s1, e1, keys[k].time);
            out.insert(out.end(), {s1, s2, m2, m2, m1, s1});
            s1 = m1;
            s2 = m2;
        }
        e1 = multiplyColor(e1, keys[n - 1].color);
        e2 = multiplyColor(e2, keys[n - 1].color);
        out.insert(out.end(), {s1, s2, e2, e2, e1, s1});
    }
    builder.setTriangleStream(out);
}

}  // namespace m3
