/*
 * Splits each quad of a mesh into an upper and a lower half so that three colours can be
 * interpolated down it. ModifyVertices flattens the mesh into one scratch list, builds the new
 * triangles in another and hands that back to the builder. The scratch lists are mutable members,
 * so the const methods still share state and one component must not be rebuilt on two threads at
 * once.
 */
#include "ui/effects/GradientThreeColor.h"

#include "ui/effects/Gradient.h"

#include <vector>

namespace m3 {

plat::UIVertex GradientThreeColor::MultiplyColor(plat::UIVertex vertex, plat::Color colour) const {
    const plat::Color32 bytes = plat::Color32::fromColor(colour);
    vertex.color = MultiplyTextColor ? ColorBytes::Multiply(vertex.color, bytes) : bytes;
    return vertex;
}

plat::UIVertex GradientThreeColor::CalcCenterVertex(const plat::UIVertex& top,
                                                    const plat::UIVertex& bottom) const {
    plat::UIVertex v;
    v.position = (top.position + bottom.position) * 0.5f;
    v.normal = (top.normal + bottom.normal) * 0.5f;
    // The tangent is held as a colour, so its four components are averaged one by one.
    v.tangent = {(top.tangent.r + bottom.tangent.r) * 0.5f, (top.tangent.g + bottom.tangent.g) * 0.5f,
                 (top.tangent.b + bottom.tangent.b) * 0.5f, (top.tangent.a + bottom.tangent.a) * 0.5f};
    auto half = [](const plat::Vec4& a, const plat::Vec4& b) {
        return plat::Vec4{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, (a.w + b.w) * 0.5f};
    };
    v.uv0 = half(top.uv0, bottom.uv0);
    v.uv1 = half(top.uv1, bottom.uv1);
    v.uv2 = {};
    v.uv3 = {};
    const plat::Color32 centre = plat::Color32::fromColor(ColorCenter);
    // The corners' own colours are averaged first and then tinted, so the cut keeps the text's
    // colour when multiplying.
    v.color = MultiplyTextColor
                  ? ColorBytes::Multiply(ColorBytes::Lerp(top.color, bottom.color, 0.5f), centre)
                  : centre;
    return v;
}

void GradientThreeColor::ModifyVertices(plat::VertexHelper& builder) const {
    CopyTriangleStream(builder, list_);
    const std::vector<plat::UIVertex>& list = list_;
    std::vector<plat::UIVertex>& out = out_;
    out.clear();
    // Adding 6 to i avoids the unsigned wrap that size() - 6 would have on a short list. Vertices
    // left over after the last full six are not copied to the output.
    for (std::size_t i = 0; i + 6 <= list.size(); i += 6) {
        // Six vertices hold corners 0, 1, 2, 2, 3, 0, so the fourth corner sits at offset 4.
        const plat::UIVertex &q0 = list[i], &q1 = list[i + 1], &q2 = list[i + 2], &q3 = list[i + 4];
        const plat::UIVertex t0 = MultiplyColor(q0, ColorTop), t1 = MultiplyColor(q1, ColorTop);
        const plat::UIVertex b3 = MultiplyColor(q3, ColorBottom), b2 = MultiplyColor(q2, ColorBottom);
        // The middle points come from the untinted corners; using t0 or b3 would tint them twice.
        const plat::UIVertex cl = CalcCenterVertex(q0, q3), cr = CalcCenterVertex(q1, q2);
        out.insert(out.end(), {t0, t1, cr, cr, cl, t0, cl, cr, b2, b2, b3, cl});
    }
    builder.setTriangleStream(out);
}

}  // namespace m3
