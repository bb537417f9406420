/*
 * Maps colour numbers and qualities to fixed palettes and wraps text in rich-text colour tags. The
 * tables are reached through the lookups, which check the range first and fall back to the first
 * general colour. TextColor applies the general lookup to the text on its own object.
 */
#include "ui/effects/TextColorHelper.h"

#include "platform/scene/Node.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Text.h"

#include <cstdio>

namespace m3 {
namespace {

// Red is in the top byte and alpha in the lowest: 0xFBD69BFF gives 251, 214, 155, 255.
constexpr plat::Color32 rgba(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

}  // namespace

// The position is the colour number, so entries must not be reordered; entry 0 is also the
// fallback. The static is built on first use, which makes it usable from other static
// initialisers.
const std::array<plat::Color32, 23>& TextColorHelper::colorList() {
    static const std::array<plat::Color32, 23> list{
        rgba(0xFFFFFFFF), rgba(0xFFFFFFFF), rgba(0x969696FF), rgba(0xFFF3CBFF), rgba(0xFBD69BFF),
        rgba(0xFFB96BFF), rgba(0xC6D6F9FF), rgba(0x6AD5F8FF), rgba(0x3BAEFFFF), rgba(0x45FFF8FF),
        rgba(0x9CF33FFF), rgba(0xFE2F2FFF), rgba(0xF240F4FF), rgba(0x412202FF), rgba(0x000000FF),
        rgba(0x133717FF), rgba(0x022441FF), rgba(0x6B6B6BFF), rgba(0x868BB6FF), rgba(0x30263AFF),
        rgba(0xE0B363FF), rgba(0x625132FF), rgba(0xFFD700FF)};
    return list;
}

const std::array<plat::Color32, 13>& TextColorHelper::buttonColorList() {
    static const std::array<plat::Color32, 13> list{
        rgba(0xFFFFFFFF), rgba(0xFFFFFFFF), rgba(0x888789FF), rgba(0xFFFFFFFF), rgba(0x868BB6FF),
        rgba(0xFFEAC1FF), rgba(0x9EA1C5FF), rgba(0x412202FF), rgba(0x412202FF), rgba(0xFFFBEEFF),
        rgba(0xE9D29EFF), rgba(0x412202FF), rgba(0x412202FF)};
    return list;
}

const std::array<plat::Color32, 7>& TextColorHelper::qualityColorList() {
    static const std::array<plat::Color32, 7> list{rgba(0xFFFFFFFF), rgba(0xFFFFFFFF), rgba(0x9CF33FFF),
                                                   rgba(0x3BAEFFFF), rgba(0xF240F4FF), rgba(0xFFF3CBFF),
                                                   rgba(0xFE2F2FFF)};
    return list;
}

plat::Color32 TextColorHelper::GetColorByIndex(int index) {
    const plat::Color32 fallback = colorList()[0];
    // Numbers 0 to 22 are positions in the general list; negative ones and 23 to 99 get the
    // fallback.
    if (index >= -99 && index <= 99) return index >= 0 && index <= 22 ? colorList()[index] : fallback;
    if (index >= 100 && index <= 199) {
        // The tens digit picks a pair and odd or even picks within it: 110 gives 2 + 0 - 1 = 1,
        // 111 gives 2, and 161 gives 12. 100 gives -1 and 170 gives 13, so both fall back. Other
        // last digits repeat these, as 112 equals 110.
        const int position = 2 * ((index - 100) / 10) + (index % 2) - 1;
        return position >= 0 && position <= 12 ? buttonColorList()[position] : fallback;
    }
    return fallback;
}

plat::Color32 TextColorHelper::GetColorByQuality(int quality) {
    return quality >= 0 && quality <= 6 ? qualityColorList()[quality] : colorList()[0];
}

std::string TextColorHelper::GetColorStringByQuality(int quality) {
    // These repeat qualityColorList as text, so the two must change together. Outside 0 to 6 the
    // result is empty, whereas GetColorByQuality returns a colour.
    static const char* const texts[] = {"ffffffFF", "ffffffFF", "9cf33fFF", "3baeffFF",
                                        "f240f4FF", "fff3cbFF", "fe2f2fFF"};
    return quality >= 0 && quality <= 6 ? texts[quality] : std::string();
}

std::string TextColorHelper::GetHtmlColorString(plat::Color32 colour) {
    // Eight hex digits and the terminating zero fill the buffer exactly.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", colour.r, colour.g, colour.b, colour.a);
    return buf;
}

std::string TextColorHelper::GetHtmlColorStringByIndex(int index, std::string_view text) {
    // Empty text gives no tags at all, while GetColorRichText wraps even an empty text.
    if (text.empty()) return {};
    return "<color=#" + GetHtmlColorString(GetColorByIndex(index)) + ">" + std::string(text) + "</color>";
}

std::string TextColorHelper::GetColorRichText(std::string_view text, plat::Color colour) {
    return GetColorRichText(text, GetHtmlColorString(plat::Color32::fromColor(colour)));
}

// hex comes without the leading #, which is added here, and is not checked.
std::string TextColorHelper::GetColorRichText(std::string_view text, std::string_view hex) {
    return "<color=#" + std::string(hex) + ">" + std::string(text) + "</color>";
}

plat::Color TextColorHelper::GetColorByHtml(std::string_view text) {
    if (text.empty()) return {};
    // Text that does not parse gives the same default colour as empty text.
    return plat::colorFromHtml(text).value_or(plat::Color{});
}

// The colour is set at start only, so a later change of type does not reach the text from here.
void TextColor::start() {
    if (plat::Text* text = node().getComponent<plat::Text>())
        text->setColor(TextColorHelper::GetColorByIndex(type).toColor());
}

}  // namespace m3
