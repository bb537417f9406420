#pragma once

#include <cstddef>
#include <functional>

namespace m3 {

// MatchVec2: a point or vector in the presentation's world units (y grows upward, with the row).
// Copied by value; arithmetic in single precision so results match on every platform.
class MatchVec2 {
public:
    static constexpr float kEqualTolerance = 0.00001f;  // per component, strict

    constexpr MatchVec2() = default;
    constexpr MatchVec2(float x, float y) : x_(x), y_(y) {}

    constexpr float X() const { return x_; }
    constexpr float Y() const { return y_; }

    void set(float x, float y) {
        x_ = x;
        y_ = y;
    }
    void set(const MatchVec2& other) { set(other.x_, other.y_); }
    void add(const MatchVec2& other) {
        x_ += other.x_;
        y_ += other.y_;
    }
    void subtract(const MatchVec2& other) {
        x_ -= other.x_;
        y_ -= other.y_;
    }
    void negate() {
        x_ = -x_;
        y_ = -y_;
    }
    void scale(float factor) {
        x_ *= factor;
        y_ *= factor;
    }

    float distance(const MatchVec2& other) const;  // Euclidean, in float

    // Equal when each component differs by strictly less than kEqualTolerance. Not transitive,
    // and two equal vectors may hash differently: the hash takes the exact float values.
    bool Equals(const MatchVec2& other) const;
    std::size_t GetHashCode() const;

    friend bool operator==(const MatchVec2& a, const MatchVec2& b) { return a.Equals(b); }
    friend bool operator!=(const MatchVec2& a, const MatchVec2& b) { return !a.Equals(b); }

    friend constexpr MatchVec2 operator+(const MatchVec2& a, const MatchVec2& b) {
        return {a.x_ + b.x_, a.y_ + b.y_};
    }
    friend constexpr MatchVec2 operator-(const MatchVec2& a, const MatchVec2& b) {
        return {a.x_ - b.x_, a.y_ - b.y_};
    }
    friend constexpr MatchVec2 operator*(const MatchVec2& v, float s) { return {v.x_ * s, v.y_ * s}; }
    friend constexpr MatchVec2 operator*(float s, const MatchVec2& v) { return v * s; }
    // Plain float division: a zero divisor gives infinities or NaN, as the caller asked.
    friend constexpr MatchVec2 operator/(const MatchVec2& v, float s) { return {v.x_ / s, v.y_ / s}; }

private:
    float x_ = 0.0f;
    float y_ = 0.0f;
};

}  // namespace m3

template <>
struct std::hash<m3::MatchVec2> {
    std::size_t operator()(const m3::MatchVec2& v) const noexcept { return v.GetHashCode(); }
};
