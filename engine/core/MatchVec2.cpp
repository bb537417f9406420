/*
 * Computes the distance, tolerant equality and hash behind the vector's comparison operators and
 * std::hash.
 */
#include "engine/core/MatchVec2.h"

#include <cmath>

namespace m3 {

float MatchVec2::distance(const MatchVec2& other) const {
    const float dx = x_ - other.x_;
    const float dy = y_ - other.y_;
    return std::sqrt(dx * dx + dy * dy);
}

bool MatchVec2::Equals(const MatchVec2& other) const {
    return std::fabs(x_ - other.x_) < kEqualTolerance && std::fabs(y_ - other.y_) < kEqualTolerance;
}

std::size_t MatchVec2::GetHashCode() const {
    // XOR ignores order: (1, 2) and (2, 1) share a hash, and equal components give 0.
    return std::hash<float>{}(x_) ^ std::hash<float>{}(y_);
}

}  // namespace m3
