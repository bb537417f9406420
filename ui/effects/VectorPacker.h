#pragma once

// VectorPacker: several unit values packed into one float vertex channel for the text shaders.
// Each value is clamped to 0..1 first; every result is a whole number below 2^24, which a float
// holds exactly.

#include "platform/scene/Material.h"

namespace m3 {

class VectorPacker {
public:
    static float ToFloat(float x, float y, float z, float w);  // 6 bits each, x lowest
    static float ToFloat(plat::Vec4 v);                        // the same, component-wise
    static float ToFloat(float x, float y, float z);           // 8 bits each
    static float ToFloat(float x, float y);                    // 12 bits each
};

}  // namespace m3
