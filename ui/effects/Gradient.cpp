/*
 * Evaluates gradients and supplies the byte colour and triangle list helpers that mesh effects
 * build on. Evaluate runs the same blend separately over colour keys and alpha keys, so the two
 * lists may differ in length and times.
 */
#include "ui/effects/Gradient.h"

#include <algorithm>

namespace m3 {
namespace {

// Finds the first key at or after t and blends from the one before it, which needs keys sorted by
// time. With values 0 at time 0 and 1 at time 0.5, t = 0.25 gives f = 0.5 and the value 0.5.
template <class Key, class Get>
auto blend(const std::vector<Key>& keys, float t, Get get) -> decltype(get(keys.front())) {
    using V = decltype(get(keys.front()));
    if (keys.empty()) return V{};
    if (t <= keys.front().time) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Two keys at the same time make a hard step: exactly at that time the earlier one counts,
        // just after it the blend starts from the later one.
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            const V a = get(keys[i - 1]);
            const V b = get(keys[i]);
            return a + (b - a) * f;
        }
    }
    return get(keys.back());
}

struct Rgb {
    float r = 0, g = 0, b = 0;
    Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(float f) const { return {r * f, g * f, b * f}; }
};

}  // namespace

plat::Color Gradient::Evaluate(float time) const {
    const Rgb c = blend(colorKeys, time, [](const GradientColorKey& k) {
        return Rgb{k.color.r, k.color.g, k.color.b};
    });
    // No alpha keys means opaque, whereas no colour keys gives black, the default of Rgb.
    const float a =
        alphaKeys.empty() ? 1.0f : blend(alphaKeys, time, [](const GradientAlphaKey& k) { return k.alpha; });
    return {c.r, c.g, c.b, a};
}

plat::Color32 ColorBytes::Multiply(plat::Color32 a, plat::Color32 b) {
    // The product is computed as int, so it cannot overflow a byte before the shift. Even full
    // white darkens slightly: 128 x 255 gives 127.
    auto m = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x * y) >> 8); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

void CopyTriangleStream(const plat::VertexHelper& builder, std::vector<plat::UIVertex>& out) {
    out.clear();
    const std::vector<plat::UIVertex>& vertices = builder.vertices();
    for (std::uint32_t i : builder.indices()) {
        if (i < vertices.size()) out.push_back(vertices[i]);
    }
}

plat::Color32 ColorBytes::Lerp(plat::Color32 a, plat::Color32 b, float f) {
    const plat::Color x = a.toColor();
    const plat::Color y = b.toColor();
    return plat::Color32::fromColor(
        {x.r + (y.r - x.r) * f, x.g + (y.g - x.g) * f, x.b + (y.b - x.b) * f, x.a + (y.a - x.a) * f});
}

}  // namespace m3
