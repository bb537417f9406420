#include "ui/effects/VectorPacker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace m3 {
namespace {

// A clamped channel on `steps` levels, rounded down (the product is never negative, so the
// conversion's truncation is the floor); NaN counts as 0.
std::uint32_t level(float v, float steps) {
    const float c = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    return static_cast<std::uint32_t>(c * steps);
}

}  // namespace

float VectorPacker::ToFloat(float x, float y, float z, float w) {
    return static_cast<float>(level(x, 63) + 64u * level(y, 63) + 4096u * level(z, 63) +
                              262144u * level(w, 63));
}
float VectorPacker::ToFloat(plat::Vec4 v) {
    return ToFloat(v.x, v.y, v.z, v.w);
}
float VectorPacker::ToFloat(float x, float y, float z) {
    return static_cast<float>(level(x, 255) + 256u * level(y, 255) + 65536u * level(z, 255));
}
float VectorPacker::ToFloat(float x, float y) {
    return static_cast<float>(level(x, 4095) + 4096u * level(y, 4095));
}

}  // namespace m3
