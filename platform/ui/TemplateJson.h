/*
 * Turns parsed JSON values into typed ones, returning an error text in place of throwing when the
 * kind or range is wrong. The vector and colour readers pass their elements through number, so its
 * limits hold for them too. nestingWithin stands apart: it works on the raw text and has to run
 * before the other readers' input is parsed and walked.
 */
#pragma once

// Readers of template values: each checks the JSON kind and range and names what it wanted.

#include "platform/base/Math.h"
#include "platform/base/Result.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

namespace m3::plat::tj {

// Refuses text whose brackets nest deeper than maxDepth, before anything walks the parsed tree
// recursively (copies, dumps and comparisons of deep trees overflow the stack). One pass over the
// text; brackets inside strings do not count.
inline Result<> nestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            // Skips the escaped character, so that in "a\"[" the quote does not end the string and
            // the bracket stays uncounted.
            if (ch == '\\') {
                ++i;
            } else if (ch == '"') {
                inString = false;
            }
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            // With maxDepth 2, the text [[[ is refused at byte 2, while [[],[]] passes because
            // closed brackets give their level back.
            if (++depth > maxDepth) {
                return makeError("brackets nest deeper than " + std::to_string(maxDepth) +
                                 " levels (at byte " + std::to_string(i) + ")");
            }
        } else if (ch == ']' || ch == '}') {
            // Either closing bracket ends a level, whatever opened it: this measures depth and
            // does not check that the text is valid JSON.
            --depth;
        }
    }
    return {};
}

inline Result<float> number(const nlohmann::json& j) {
    if (!j.is_number()) return makeError("a number is needed");
    const double v = j.get<double>();
    // The range is tested on the double, before the narrowing to float. Exactly 1e9 still passes.
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return makeError(j.dump() + " is out of range (-1e9 to 1e9)");
    return static_cast<float>(v);
}

inline Result<int> integer(const nlohmann::json& j) {
    // Goes by how the number was written: 3 is accepted, while 3.0 is held as a floating-point
    // value and refused.
    if (!j.is_number_integer()) return makeError("a whole number is needed");
    const auto v = j.get<long long>();
    // These limits fit a 32-bit int, so the cast below loses nothing.
    if (v < -1000000000LL || v > 1000000000LL) return makeError(j.dump() + " is out of range (-1e9 to 1e9)");
    return static_cast<int>(v);
}

inline Result<bool> boolean(const nlohmann::json& j) {
    if (!j.is_boolean()) return makeError("true or false is needed");
    return j.get<bool>();
}

inline Result<std::string> text(const nlohmann::json& j) {
    if (!j.is_string()) return makeError("a text is needed");
    return j.get<std::string>();
}

// An element's own fault names it: "in [x, y], y: 1e+30 is out of range (-1e9 to 1e9)".
inline Result<Vec2> vec2(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 2) return makeError("[x, y] is needed");
    Vec2 v;
    // Pointers to the fields let the loop index choose both the element read and the field
    // written.
    float* out[2] = {&v.x, &v.y};
    for (std::size_t i = 0; i < 2; ++i) {
        Result<float> n = number(j[i]);
        if (!n) return makeError(std::string("in [x, y], ") + (i == 0 ? "x" : "y") + ": " + n.error());
        *out[i] = n.value();
    }
    return v;
}

inline Result<Vec3> vec3(const nlohmann::json& j) {
    // Two elements are accepted as well; the loop then ends early and z keeps the value Vec3
    // starts with.
    if (!j.is_array() || (j.size() != 3 && j.size() != 2)) return makeError("[x, y, z] is needed");
    Vec3 v;
    float* out[3] = {&v.x, &v.y, &v.z};
    static constexpr const char* kAxes[] = {"x", "y", "z"};
    for (std::size_t i = 0; i < j.size(); ++i) {
        Result<float> n = number(j[i]);
        if (!n) return makeError(std::string("in [x, y, z], ") + kAxes[i] + ": " + n.error());
        *out[i] = n.value();
    }
    return v;
}

// "#rrggbb", "#rrggbbaa" or [r, g, b, a] in 0..1.
inline Result<Color> color(const nlohmann::json& j) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so an array of three gives an opaque colour.
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            Result<float> n = number(j[i]);
            if (!n) return makeError("[r, g, b, a] is needed");
            c[i] = n.value();
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    if (!j.is_string()) return makeError("a colour \"#rrggbb\" or [r, g, b, a] is needed");
    const std::string s = j.get<std::string>();
    // With only these two lengths allowed, the digits after '#' come in whole pairs and s[2 + i *
    // 2] below stays within the text.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return makeError("a colour \"#rrggbb\" is needed");
    auto hex = [](char ch) {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    };
    float c[4] = {0, 0, 0, 1};
    // Reads one pair per channel: "#ff8000" gives 255, 128 and 0, so 1, about 0.502 and 0, and
    // alpha keeps its 1. A ninth-character text fills alpha from its fourth pair.
    for (std::size_t i = 0; 1 + i * 2 < s.size(); ++i) {
        const int hi = hex(s[1 + i * 2]);
        const int lo = hex(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return makeError("a colour \"#rrggbb\" is needed");
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

// The index of the name in names.
template <std::size_t N>
Result<int> choice(const nlohmann::json& j, const std::string_view (&names)[N]) {
    // The match is exact, including case, and the first of two equal names wins. The result is a
    // position, so reordering names changes what callers receive.
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == s) return static_cast<int>(i);
        }
    }
    // Reached by an unknown name and by a value that is not a string; both get the list of
    // accepted names, such as "one of a, b is needed".
    std::string all;
    for (std::string_view n : names) all += (all.empty() ? "" : ", ") + std::string(n);
    return makeError("one of " + all + " is needed");
}

}  // namespace m3::plat::tj
