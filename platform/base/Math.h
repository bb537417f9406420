#pragma once

// Single-precision value types of the scene, the UI and input: Vec2, Vec3, Quat, Rect, Color and
// Color32. Rotations are unit quaternions; Euler angles are degrees applied Z, then X, then Y.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace m3::plat {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;

    static Vec2 scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vec2 lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    float length() const { return std::sqrt(x * x + y * y); }
};

inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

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

// An axis-aligned rectangle: x, y its lower-left corner, y up.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    static Rect fromMinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
    // The common part; an empty overlap gives a zero-size rectangle.
    Rect intersect(const Rect& o) const {
        const float lx = std::max(x, o.x);
        const float ly = std::max(y, o.y);
        const float hx = std::max(lx, std::min(xMax(), o.xMax()));
        const float hy = std::max(ly, std::min(yMax(), o.yMax()));
        return fromMinMax({lx, ly}, {hx, hy});
    }
    friend bool operator==(const Rect& a, const Rect& b) = default;
};

// A colour with float channels, nominally 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    static Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static Color clear() { return {}; }
    friend Color operator*(Color c, Color d) { return {c.r * d.r, c.g * d.g, c.b * d.b, c.a * d.a}; }
    friend bool operator==(const Color& a, const Color& b) = default;
};

// A colour in bytes. From a Color each channel is clamped to 0..1, scaled by 255 and rounded half
// to even, so 0.5 gives 128 (127.5 rounds to the even 128) and 0.3 gives 76.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    static uint8_t toByte(float channel) {
        const float clamped = std::clamp(std::isnan(channel) ? 0.0f : channel, 0.0f, 1.0f);
        return static_cast<uint8_t>(std::nearbyint(clamped * 255.0f));  // default mode: half to even
    }
    static Color32 fromColor(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }
    Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    friend bool operator==(const Color32& a, const Color32& b) = default;
};

}  // namespace m3::plat
