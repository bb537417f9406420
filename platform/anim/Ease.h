#pragma once

// Ease: the shape of a tween's progress. evaluateEase maps the played fraction t in [0, 1] to the
// eased fraction; every ease gives 0 at 0 and 1 at 1 (Back and Elastic overshoot between).
// A tween that names no ease uses OutQuad.

#include <cstdint>
#include <optional>
#include <string_view>

namespace m3::plat {

enum class Ease : uint8_t {
    Linear = 0,
    InSine = 1,
    OutSine = 2,
    InOutSine = 3,
    InQuad = 4,
    OutQuad = 5,
    InOutQuad = 6,
    InCubic = 7,
    OutCubic = 8,
    InOutCubic = 9,
    InQuart = 10,
    OutQuart = 11,
    InOutQuart = 12,
    InQuint = 13,
    OutQuint = 14,
    InOutQuint = 15,
    InExpo = 16,
    OutExpo = 17,
    InOutExpo = 18,
    InCirc = 19,
    OutCirc = 20,
    InOutCirc = 21,
    InBack = 22,
    OutBack = 23,
    InOutBack = 24,
    InElastic = 25,
    OutElastic = 26,
    InOutElastic = 27,
    InBounce = 28,
    OutBounce = 29,
    InOutBounce = 30,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kBackOvershoot = 1.70158f;

float evaluateEase(Ease ease, float t);  // t outside [0, 1] is clamped
std::string_view easeName(Ease ease);
std::optional<Ease> easeFromName(std::string_view name);  // "OutQuad" ...; unknown: none

}  // namespace m3::plat
