#include "shell/ShellTypes.h"

#include "shell/MyAudioHandler.h"
#include "shell/MySceneHandler.h"

#include "platform/registry/TypeRegistry.h"

namespace m3 {

void registerShellTypes(plat::TypeRegistry& types) {
    types.add<MyAudioHandler, AudioHandler>("MyAudioHandler");
    types.add<MySceneHandler, ui::SceneHandler>("MySceneHandler");
}

}  // namespace m3
