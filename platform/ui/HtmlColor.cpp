/*
 * Reads short and long hex colours in one loop over their channels, giving nothing at the first
 * character that is not a hex digit.
 */
#include "platform/ui/HtmlColor.h"

namespace m3::plat {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> colorFromHtml(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    const std::size_t n = text.size();
    // Counted without the "#", so an empty text or a lone "#" fails here and the digit reads below
    // stay in range.
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    const std::size_t channels = shortForm ? n : n / 2;
    // Alpha keeps its 1 when only three channels are read.
    float out[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < channels; ++i) {
        int value = 0;
        if (shortForm) {
            const int d = hexDigit(text[i]);
            if (d < 0) return std::nullopt;
            value = d * 17;  // "f" is "ff"
        } else {
            const int hi = hexDigit(text[i * 2]);
            const int lo = hexDigit(text[i * 2 + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "80" is 8 * 16 + 0 = 128, about 0.502 as a channel.
            value = hi * 16 + lo;
        }
        out[i] = static_cast<float>(value) / 255.0f;
    }
    return Color{out[0], out[1], out[2], out[3]};
}

}  // namespace m3::plat
