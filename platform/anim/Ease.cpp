/*
 * Turns a played fraction into an eased one with a closed formula per ease, and converts eases to
 * and from their names. evaluateEase clamps its input, then picks the formula; the power and
 * bounce families share the small helpers above it. The name functions rely on the name table
 * being in enum order. Nothing here keeps state, so equal inputs give equal results.
 */
#include "platform/anim/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace m3::plat {

namespace {

constexpr float kEasePi = 3.14159265358979f;

// Four parabolas of the same steepness, split at 1/d, 2/d and 2.5/d; each shifts t to its own
// centre and adds the height of its low point. Since n equals d squared, the first arc reaches
// exactly 1 at t = 1/d. For t = 0.5 the second applies: 0.5 - 0.5455 = -0.0455, squared times n is
// 0.0156, plus 0.75 gives 0.7656.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In, Out and InOut forms of a power curve.
float inPow(float t, int p) {
    return std::pow(t, static_cast<float>(p));
}
// The In curve turned about the centre: t = 0.5 with p = 2 gives 1 - 0.25 = 0.75.
float outPow(float t, int p) {
    return 1.0f - std::pow(1.0f - t, static_cast<float>(p));
}
// The factor 2^(p-1) makes the first half end at 0.5, where the second begins. With p = 3, t =
// 0.25 gives 4 * 0.015625 = 0.0625 and t = 0.75 gives 1 - 0.125 / 2 = 0.9375.
float inOutPow(float t, int p) {
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(p - 1)) * std::pow(t, static_cast<float>(p))
                    : 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(p)) / 2.0f;
}

// Indexed by the enum's numeric value, so the order and the count must match Ease; a name out of
// place would break both lookups below.
constexpr std::array<std::string_view, 31> kEaseNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

}  // namespace

float evaluateEase(Ease ease, float t) {
    // The clamp also keeps the square roots of the Circ eases from going negative.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float c1 = kBackOvershoot;
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1.0f;
    // One elastic swing takes 0.3 of t with c4, and 0.225 with c5 in the InOut form.
    constexpr float c4 = 2.0f * kEasePi / 3.0f;
    constexpr float c5 = 2.0f * kEasePi / 4.5f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kEasePi / 2.0f);
        case Ease::OutSine: return std::sin(t * kEasePi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kEasePi * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return inPow(t, 2);
        case Ease::OutQuad: return outPow(t, 2);
        case Ease::InOutQuad: return inOutPow(t, 2);
        case Ease::InCubic: return inPow(t, 3);
        case Ease::OutCubic: return outPow(t, 3);
        case Ease::InOutCubic: return inOutPow(t, 3);
        case Ease::InQuart: return inPow(t, 4);
        case Ease::OutQuart: return outPow(t, 4);
        case Ease::InOutQuart: return inOutPow(t, 4);
        case Ease::InQuint: return inPow(t, 5);
        case Ease::OutQuint: return outPow(t, 5);
        case Ease::InOutQuint: return inOutPow(t, 5);
        // The power alone would give 2^-10, about 0.001, at t = 0, so the endpoint is returned
        // exactly; the other Expo and the Elastic eases pin their ends in the same way.
        case Ease::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t == 0.0f || t == 1.0f) return t;
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        // The subtracted square outweighs the cube early on, which pulls the value below 0: t =
        // 0.5 gives 0.338 - 0.425 = -0.088.
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f
                       ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                       : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) /
                             2.0f;
        case Ease::InElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
        case Ease::OutElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        case Ease::InOutElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return t < 0.5f
                       ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                       : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f +
                             1.0f;
        case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
        case Ease::OutBounce: return outBounce(t);
        // Each half runs a full bounce at double speed and half height: t = 0.25 uses
        // outBounce(0.5) = 0.7656 and gives (1 - 0.7656) / 2 = 0.117.
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value cast from outside the enum, which then behaves as Linear.
    return t;
}

std::string_view easeName(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    return i < kEaseNames.size() ? kEaseNames[i] : "?";
}

// Matches the whole name with case, so "outquad" finds nothing; the matching index is the enum
// value.
std::optional<Ease> easeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kEaseNames.size(); ++i) {
        if (kEaseNames[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace m3::plat
