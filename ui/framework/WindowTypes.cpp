/*
 * Fills a type registry with the window framework's components, so that they can be made by name
 * and have fields set from template JSON. Two small templates turn a pointer to a bool or float
 * member into a property setter, and the registration function stores those setters in the
 * property map that comes back from add. A link to another node goes into a separate reference map
 * instead, because resolving it needs the template's context. The string keys are what a template
 * has to write, so renaming a C++ member does not change them.
 */
#include "ui/framework/WindowTypes.h"

#include "ui/framework/DeviceInfo.h"
#include "ui/framework/Fix_GE832X.h"
#include "ui/framework/MyUIBase.h"
#include "ui/framework/SafeAreaUtils.h"
#include "ui/framework/SceneHandler.h"
#include "ui/framework/ScreenAdapterCanvas.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIScaler.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/GameManager.h"

#include "platform/registry/TypeRegistry.h"
#include "platform/ui/TemplateJson.h"
#include "platform/ui/TemplateProps.h"

namespace m3::ui {
namespace {

namespace tj = plat::tj;
namespace tp = plat::tp;

// The lambda holds the member pointer by value, so the setter stays usable after this call has
// returned.
template <class T>
plat::PropertySetter flag(bool T::*field) {
    return tp::prop<T>(&tj::boolean, [field](T& c, bool v) { c.*field = v; });
}
// Works as flag does, with tj::number turning the JSON value into the float that is assigned.
template <class T>
plat::PropertySetter windowNumber(float T::*field) {
    return tp::prop<T>(&tj::number, [field](T& c, float v) { c.*field = v; });
}

}  // namespace

void registerWindowTypes(plat::TypeRegistry& types) {
    types.add<UIBase>("UIBase");
    types.add<m3::MyUIBase, UIBase>("MyUIBase");  // the game's page base
    // Framework classes: the game's own handler subclasses are made in their place.
    const plat::TypeMarker framework{std::string(GameManager::kFrameworkClassMarker)};
    types.add<WindowHandler, m3::WindowHandler>("UIWindowHandler", {framework});
    types.add<SceneHandler, m3::SceneHandler>("UISceneHandler", {framework});

    types.add<ScreenAdapterCanvas>("ScreenAdapterCanvas");
    types.add<ScreenAdapterCamera>("ScreenAdapterCamera");
    auto& panel = types.add<SafeAreaPanel>("SafeAreaPanel").properties().properties;
    panel["customBottomFixedOffsetY"] = windowNumber(&SafeAreaPanel::customBottomFixedOffsetY);
    auto& scaler = types.add<UIScaler>("UIScaler").properties().properties;
    scaler["fitOnlyTheScaleIncrease"] = flag(&UIScaler::fitOnlyTheScaleIncrease);
    scaler["fitParentHeight"] = flag(&UIScaler::fitParentHeight);
    scaler["fitParentWidth"] = flag(&UIScaler::fitParentWidth);
    auto& anchor = types.add<MyAnchor>("MyAnchor").properties();
    // The braced list compiles only while all the pairs have one type, so a member that is not a
    // float needs its own line, as UseMinSize has.
    for (auto [name, field] :
         {std::pair{"Left", &MyAnchor::Left}, std::pair{"Right", &MyAnchor::Right},
          std::pair{"Top", &MyAnchor::Top}, std::pair{"Bottom", &MyAnchor::Bottom},
          std::pair{"MinWidth", &MyAnchor::MinWidth}, std::pair{"MinHight", &MyAnchor::MinHight}})
        anchor.properties[name] = windowNumber(field);
    anchor.properties["UseMinSize"] = flag(&MyAnchor::UseMinSize);
    // The cast holds because this setter is stored under MyAnchor's own entry. A reference that
    // does not resolve returns its error before Target is touched.
    anchor.references["Target"] = [](plat::Component& c, const nlohmann::json& j,
                                     plat::TemplateContext& ctx) -> plat::Result<> {
        plat::Result<plat::Node*> n = plat::resolveRef(j, ctx);
        if (!n) return plat::makeError(n.error());
        static_cast<MyAnchor&>(c).Target = plat::Ref<plat::Node>(*n.value());
        return {};
    };
    auto& full = types.add<UIFullScreen>("UIFullScreen").properties().properties;
    full["FitOnlyTheScaleIncrease"] = flag(&UIFullScreen::FitOnlyTheScaleIncrease);
    full["IsFitHeight"] = flag(&UIFullScreen::IsFitHeight);
    full["IsFitWidth"] = flag(&UIFullScreen::IsFitWidth);
    full["IsFitHeightOrWidth"] = flag(&UIFullScreen::IsFitHeightOrWidth);
    full["IsUseNewScale"] = flag(&UIFullScreen::IsUseNewScale);
    types.add<DeviceInfo>("DeviceInfo");
    types.add<Fix_GE832X>("Fix_GE832X");
}

}  // namespace m3::ui
