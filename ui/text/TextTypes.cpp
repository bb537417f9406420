/*
 * Registers the localisation handler and the text and effect components by name, with setters that
 * let a template fill their properties from JSON. Each setter pairs a reader, which checks and
 * converts the JSON value, with the member that receives it. Most come from field(); the
 * gradient's colour keys have their own reader and setter.
 */
#include "ui/text/TextTypes.h"

#include "ui/effects/ColorGradient.h"
#include "ui/effects/CustomFlowLight.h"
#include "ui/effects/CustomGradient.h"
#include "ui/effects/CustomOutline.h"
#include "ui/effects/GradientThreeColor.h"
#include "ui/effects/GradientTwoColor.h"
#include "ui/effects/SpriteUnPackUVAsUV1.h"
#include "ui/effects/TextColorHelper.h"
#include "ui/effects/TextSpacing.h"
#include "ui/text/Localization.h"
#include "ui/text/MyLocalizeHandler.h"

#include "platform/registry/TypeRegistry.h"
#include "platform/ui/TemplateJson.h"
#include "platform/ui/TemplateProps.h"

#include <string>
#include <vector>

namespace m3::ui {
namespace {

namespace tj = plat::tj;
namespace tp = plat::tp;

// Builds a setter from a reader and a pointer to a member. V is deduced from both, so a reader
// whose result type differs from the member's does not compile.
template <class T, class V>
plat::PropertySetter field(plat::Result<V> (*read)(const nlohmann::json&), V T::*member) {
    return tp::prop<T>(read, [member](T& c, V v) { c.*member = std::move(v); });
}

// Colour keys as [{"color": [r, g, b, a], "time": t}, ...]; at most 64 of them.
plat::Result<std::vector<GradientColorKey>> colorKeys(const nlohmann::json& j) {
    // An empty array passes and gives an empty list.
    if (!j.is_array() || j.size() > 64) return plat::makeError("colour keys: an array of at most 64 keys");
    std::vector<GradientColorKey> keys;
    for (const nlohmann::json& k : j) {
        // One bad key refuses the whole list, so a gradient never receives only part of its keys.
        if (!k.is_object() || !k.contains("color") || !k.contains("time"))
            return plat::makeError("colour key: {\"color\": [r, g, b, a], \"time\": t}");
        plat::Result<plat::Color> c = tj::color(k["color"]);
        if (!c) return plat::makeError(c.error());
        plat::Result<float> t = tj::number(k["time"]);
        if (!t) return plat::makeError(t.error());
        // Keys stay in the order of the array; their times are neither sorted nor range-checked
        // here.
        keys.push_back({c.value(), t.value()});
    }
    return keys;
}

}  // namespace

// Separate from registerTextTypes, so the handler can be registered without the components.
// LocalizeHandler is given as the second type beside the concrete one.
void registerLocalizeHandler(plat::TypeRegistry& types) {
    types.add<MyLocalizeHandler, LocalizeHandler>("MyLocalizeHandler");
}

// The quoted names are what templates refer to. Renaming a C++ member needs no template change as
// long as its string stays, while changing a string breaks the templates that use it.
void registerTextTypes(plat::TypeRegistry& types) {
    types.add<Localization>("Localization").properties().properties["LocalizationKey"] =
        field(&tj::text, &Localization::LocalizationKey);
    types.add<LocalizationSdfText>("LocalizationSdfText").properties().properties["LocalizationKey"] =
        field(&tj::text, &LocalizationSdfText::LocalizationKey);
    // Has to be a reference: a plain auto would copy the map, and the setters added below would be
    // lost with the copy.
    auto& sprite = types.add<LocalizationSprite>("LocalizationSprite").properties().properties;
    sprite["LocalizationKey"] = field(&tj::text, &LocalizationSprite::LocalizationKey);
    sprite["SetNativeSize"] = field(&tj::boolean, &LocalizationSprite::SetNativeSize);

    types.add<CustomOutline>("CustomOutline").properties().properties["OutlineColor"] =
        field(&tj::color, &CustomOutline::OutlineColor);
    // The reader follows the member's type: integer for whole numbers such as this angle, number
    // for floats such as the spacing below.
    types.add<CustomFlowLight>("CustomFlowLight").properties().properties["angle"] =
        field(&tj::integer, &CustomFlowLight::angle);
    types.add<TextSpacing>("TextSpacing").properties().properties["_textSpacing"] =
        field(&tj::number, &TextSpacing::_textSpacing);
    // Registered by name alone, with no property for a template to set.
    types.add<SpriteUnPackUVAsUV1>("SpriteUnPackUVAsUV1");
    auto& gradient = types.add<CustomGradient>("CustomGradient").properties().properties;
    // The keys sit inside gradientColor, one level deeper than a pointer to a member of
    // CustomGradient reaches, so field() cannot be used here.
    gradient["colorKeys"] = tp::prop<CustomGradient>(
        &colorKeys,
        [](CustomGradient& g, std::vector<GradientColorKey> keys) { g.gradientColor.colorKeys = keys; });
    gradient["isVertical"] = field(&tj::boolean, &CustomGradient::isVertical);
    gradient["isMultiplyTextColor"] = field(&tj::boolean, &CustomGradient::isMultiplyTextColor);
    auto& two = types.add<GradientTwoColor>("GradientTwoColor").properties().properties;
    two["ColorTop"] = field(&tj::color, &GradientTwoColor::ColorTop);
    two["ColorBottom"] = field(&tj::color, &GradientTwoColor::ColorBottom);
    auto& three = types.add<GradientThreeColor>("GradientThreeColor").properties().properties;
    three["ColorTop"] = field(&tj::color, &GradientThreeColor::ColorTop);
    three["ColorCenter"] = field(&tj::color, &GradientThreeColor::ColorCenter);
    three["ColorBottom"] = field(&tj::color, &GradientThreeColor::ColorBottom);
    three["MultiplyTextColor"] = field(&tj::boolean, &GradientThreeColor::MultiplyTextColor);
    types.add<ColorGradient>("ColorGradient").properties().properties["Speed"] =
        field(&tj::number, &ColorGradient::Speed);
    // The type is stored as a plain integer; no range is checked at this point.
    types.add<TextColor>("TextColor").properties().properties["type"] = field(&tj::integer, &TextColor::type);
}

}  // namespace m3::ui
