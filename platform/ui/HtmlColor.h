#pragma once

// HTML colour texts: "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (the "#" may be left out), hex
// digits in either case, to a colour of channels 0..1 (alpha 1 when not given). Anything else
// gives nothing.

#include "platform/base/Math.h"

#include <optional>
#include <string_view>

namespace m3::plat {

std::optional<Color> colorFromHtml(std::string_view text);

}  // namespace m3::plat
