#include "shell/ShellTypes.h"

#include "shell/LaunchBgUI.h"
#include "shell/MyAudioHandler.h"
#include "shell/MyGameInitializer.h"
#include "shell/MySceneHandler.h"
#include "shell/MyUIBase.h"
#include "shell/MyWindowHandler.h"
#include "shell/SceneLoader.h"
#include "shell/ShellWiring.h"
#include "shell/UIController.h"

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "net/api/MyHttpClient.h"

#include "core/app/AutoCreateAttributes.h"

#include "platform/registry/TypeRegistry.h"

namespace m3 {

void registerShellTypes(plat::TypeRegistry& types) {
    types.add<MyAudioHandler, AudioHandler>("MyAudioHandler");
    types.add<MySceneHandler, ui::SceneHandler>("MySceneHandler");
    types.add<MyWindowHandler, ui::WindowHandler>("MyWindowHandler");
    types.add<MyUIBase, ui::UIBase>("MyUIBase");
    types.add<LaunchBgUI>("LaunchBgUI");
}

void registerShellStartUpTypes(plat::TypeRegistry& types) {
    types.add<MyGameInitializer, GameInitializer>("MyGameInitializer");
    types.add<MyHttpClient, HttpClient>("MyHttpClient");
    types.add<ShellWiring>("ShellWiring");
    types.add<UIController>("UIController", {AutoCreateOnGameStartAttribute()});
    types.add<SceneLoader>("SceneLoader", {AutoCreateOnGameStartAttribute()});
    types.add<HttpWrapper>("HttpWrapper", {AutoCreateOnGameStartAttribute(1)});
    types.add<UserDataManager>("UserDataManager", {AutoCreateAfterResourcesInitAttribute()});
}

}  // namespace m3
