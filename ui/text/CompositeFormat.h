#pragma once

// CompositeFormat: fills "{0}", "{1,-8}", "{2:D3}" ... with the arguments in order: an index, an
// optional alignment (padded with blanks, left-aligned when negative) and an optional format (for
// numbers D, X, F, N, G with an optional precision; ignored for texts). "{{" and "}}" are
// braces. A malformed text, an index past the arguments or a format a number does not know is an
// error, and nothing is written. Bounded: alignment and precision are capped.

#include "core/app/LocalizeHandler.h"

#include "platform/base/Result.h"

#include <string>
#include <string_view>

namespace m3::ui {

class CompositeFormat {
public:
    static constexpr int kMaxAlignment = 4096;
    static constexpr int kMaxPrecision = 64;

    static plat::Result<std::string> Format(std::string_view format, const LocalizeParams& args);
};

}  // namespace m3::ui
