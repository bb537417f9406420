#pragma once

// TextColorHelper: the UI's fixed colour vocabulary: text colours (palette index -99..99), button
// text colours (100..199, two per decade), quality colours (0..6), their hexadecimal texts and
// rich-text colour tags. TextColor gives the basic UI text on its object a palette colour when it
// starts.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

#include <array>
#include <string>
#include <string_view>

namespace m3 {

class TextColorHelper {
public:
    static const std::array<plat::Color32, 23>& colorList();
    static const std::array<plat::Color32, 13>& buttonColorList();
    static const std::array<plat::Color32, 7>& qualityColorList();

    // Any index outside the palettes gives Color0 (white).
    static plat::Color32 GetColorByIndex(int index);
    static plat::Color32 GetColorByQuality(int quality);          // 0..6; others give white
    static std::string GetColorStringByQuality(int quality);      // 0..6; others give ""
    static std::string GetHtmlColorString(plat::Color32 colour);  // RRGGBBAA, upper case
    static std::string GetHtmlColorStringByIndex(int index, std::string_view text);  // "" for ""
    static std::string GetColorRichText(std::string_view text, plat::Color colour);
    static std::string GetColorRichText(std::string_view text, std::string_view hex);  // hex verbatim
    // "#" optional; "" gives (0, 0, 0, 0), and so does a text that is no colour.
    static plat::Color GetColorByHtml(std::string_view text);
};

class TextColor : public plat::Cloneable<TextColor> {
public:
    int type = 0;  // the palette index

protected:
    void start() override;
};

}  // namespace m3
