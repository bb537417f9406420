#pragma once

// Vec2, Vec3, Quat: the few single-precision value types the scene and input need, in place of the
// game engine's vector and rotation types. Rotations are unit quaternions; Euler angles are degrees
// applied Z, then X, then Y.

#include <cmath>

namespace m3::plat {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;

    // Component-wise product and quotient (a zero divisor gives 0, not infinity).
    static Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vec3 divide(Vec3 a, Vec3 b) {
        auto div = [](float n, float d) { return d == 0.0f ? 0.0f : n / d; };
        return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
    }
};

struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static Quat identity() { return {}; }

    // Degrees about each axis, applied Z first, then X, then Y.
    static Quat fromEuler(Vec3 degrees) {
        auto axis = [](float deg, float ax, float ay, float az) {
            const float half = deg * 3.14159265358979f / 360.0f;
            const float s = std::sin(half);
            return Quat{ax * s, ay * s, az * s, std::cos(half)};
        };
        return axis(degrees.y, 0, 1, 0) * axis(degrees.x, 1, 0, 0) * axis(degrees.z, 0, 0, 1);
    }

    Quat inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only

    Vec3 rotate(Vec3 v) const {
        const Quat p = *this * Quat{v.x, v.y, v.z, 0.0f} * inverse();
        return {p.x, p.y, p.z};
    }

    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend bool operator==(Quat a, Quat b) = default;
};

}  // namespace m3::plat
