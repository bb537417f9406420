#include "ui/framework/WindowTypes.h"

#include "ui/framework/SceneHandler.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/WindowHandler.h"

#include "platform/registry/TypeRegistry.h"

namespace m3::ui {

void registerWindowTypes(plat::TypeRegistry& types) {
    types.add<UIBase>("UIBase");
    types.add<WindowHandler, m3::WindowHandler>("UIWindowHandler");
    types.add<SceneHandler, m3::SceneHandler>("UISceneHandler");
}

}  // namespace m3::ui
