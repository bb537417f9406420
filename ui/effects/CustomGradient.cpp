/*
 * Rebuilds a graphic's quads as coloured strips. ModifyVertices turns the keys into bytes, walks
 * the index list six at a time, and emits strips whose inner edges come from CutVertex. The result
 * is gathered in a separate list and replaces the mesh at the end. The scratch lists are mutable
 * members written by a const method, so two rebuilds of one component must not overlap.
 */
#include "ui/effects/CustomGradient.h"

#include <algorithm>
#include <vector>

namespace m3 {
namespace {

template <class V>
V lerp(V a, V b, float f) {
    return a + (b - a) * f;
}
plat::Vec4 lerp(const plat::Vec4& a, const plat::Vec4& b, float f) {
    return {lerp(a.x, b.x, f), lerp(a.y, b.y, f), lerp(a.z, b.z, f), lerp(a.w, b.w, f)};
}
plat::Color lerpColor(plat::Color a, plat::Color b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

}  // namespace

// Either tints the vertex's own colour or replaces it, alpha included, depending on
// isMultiplyTextColor.
plat::UIVertex CustomGradient::multiplyColor(plat::UIVertex vertex, plat::Color colour) const {
    const plat::Color32 bytes = plat::Color32::fromColor(colour);
    vertex.color = isMultiplyTextColor ? ColorBytes::Multiply(vertex.color, bytes) : bytes;
    return vertex;
}

// Evaluates the gradient for a single vertex; ModifyVertices skips this and passes CutVertex bytes
// it has already worked out.
plat::UIVertex CustomGradient::CreateVertexByTime(const plat::UIVertex& start, const plat::UIVertex& end,
                                                  float time) const {
    return CutVertex(start, end, time, plat::Color32::fromColor(gradientColor.Evaluate(time)));
}

plat::UIVertex CustomGradient::CutVertex(const plat::UIVertex& start, const plat::UIVertex& end, float time,
                                         plat::Color32 keyed) const {
    // The clamp keeps a key time outside 0..1 from placing the cut beyond the edges given.
    const float f = std::clamp(time, 0.0f, 1.0f);
    plat::UIVertex v;
    v.position = lerp(start.position, end.position, f);
    v.normal = lerp(start.normal, end.normal, f);
    v.tangent = lerpColor(start.tangent, end.tangent, f);
    v.uv0 = lerp(start.uv0, end.uv0, f);
    v.uv1 = lerp(start.uv1, end.uv1, f);
    v.uv2 = {};
    v.uv3 = {};
    v.color = isMultiplyTextColor ? ColorBytes::Multiply(ColorBytes::Lerp(start.color, end.color, f), keyed)
                                  : keyed;
    return v;
}

void CustomGradient::ModifyVertices(plat::VertexHelper& builder) const {
    const std::vector<GradientColorKey>& keys = gradientColor.colorKeys;
    if (keys.empty()) return;
    const std::size_t n = keys.size();
    // Each key's bytes once per rebuild: the edges take the key colours, a cut the gradient's.
    keyBytes_.clear();
    cutBytes_.clear();
    // Both lists share the index of their key, so keyBytes_[k] and cutBytes_[k] belong to keys[k].
    for (const GradientColorKey& key : keys) {
        keyBytes_.push_back(plat::Color32::fromColor(key.color));
        cutBytes_.push_back(plat::Color32::fromColor(gradientColor.Evaluate(key.time)));
    }
    // Takes the vertex by value, so the builder's own vertex stays as it was while other strips
    // still read it.
    auto recolour = [this](plat::UIVertex v, plat::Color32 bytes) {
        v.color = isMultiplyTextColor ? ColorBytes::Multiply(v.color, bytes) : bytes;
        return v;
    };
    const std::vector<plat::UIVertex>& vertices = builder.vertices();
    const std::vector<std::uint32_t>& indices = builder.indices();
    std::vector<plat::UIVertex>& out = out_;
    out.clear();
    // The integer division drops an incomplete last quad: 12 indices with three keys reserve 12 /
    // 6 * 6 * 2 = 24 vertices.
    out.reserve(indices.size() / 6 * 6 * (n > 1 ? n - 1 : 1));
    auto emit = [&out](const plat::UIVertex& a, const plat::UIVertex& b, const plat::UIVertex& c,
                       const plat::UIVertex& d) {  // the quad a b c, c d a
        out.push_back(a), out.push_back(b), out.push_back(c), out.push_back(c), out.push_back(d),
            out.push_back(a);
    };
    for (std::size_t i = 0; i + 6 <= indices.size(); i += 6) {
        // Checks the four indices that are read below; a quad pointing outside the vertex list is
        // left out of the result.
        if (std::max({indices[i], indices[i + 1], indices[i + 2], indices[i + 4]}) >= vertices.size())
            continue;
        // Expects each quad as corners 0 1 2, 2 3 0, so the fourth corner is at offset 4 and
        // offsets 3 and 5 are taken as repeats.
        const plat::UIVertex& q0 = vertices[indices[i]];
        const plat::UIVertex& q1 = vertices[indices[i + 1]];
        const plat::UIVertex& q2 = vertices[indices[i + 2]];
        const plat::UIVertex& q3 = vertices[indices[i + 4]];
        plat::UIVertex s1 = recolour(q0, keyBytes_[0]);
        // s1 and s2 are the edge where the next strip starts: q0 and q1 when vertical, q0 and q3
        // otherwise. e1 and e2 are the opposite edge, paired so that s1 runs to e1 and s2 to e2.
        plat::UIVertex s2 = recolour(isVertical ? q1 : q3, keyBytes_[0]);
        if (n == 1) {
            // One key colours the whole quad, which keeps its shape.
            emit(s1, s2, recolour(q2, keyBytes_[0]), recolour(isVertical ? q3 : q1, keyBytes_[0]));
            continue;
        }
        const plat::UIVertex& e1 = isVertical ? q3 : q1;
        const plat::UIVertex& e2 = q2;
        // Visits interior keys alone, so the times of the first and last key play no part. Two
        // keys skip the loop and give one strip.
        for (std::size_t k = 1; k + 1 < n; ++k) {
            const plat::UIVertex m2 = CutVertex(s2, e2, keys[k].time, cutBytes_[k]);
            const plat::UIVertex m1 = CutVertex(s1, e1, keys[k].time, cutBytes_[k]);
            emit(s1, s2, m2, m1);
            // The next strip starts on the very vertices that ended this one, which leaves no gap
            // between them.
            s1 = m1;
            s2 = m2;
        }
        emit(s1, s2, recolour(e2, keyBytes_[n - 1]), recolour(e1, keyBytes_[n - 1]));
    }
    // Handed over after the loop, because the quads are read from the builder until then.
    builder.setTriangleStream(out);
}

}  // namespace m3
