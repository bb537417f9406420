/*
 * Enters each core component class in the registry it is given, under a string equal to the class
 * name.
 */
#include "core/CoreTypes.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameInitializer.h"
#include "core/app/GameManager.h"
#include "core/app/HttpClient.h"
#include "core/app/KeyEventManager.h"
#include "core/app/LocalizeHandler.h"
#include "core/app/Loom.h"
#include "core/app/SceneHandler.h"
#include "core/app/VibratorHandler.h"
#include "core/app/WindowHandler.h"

#include "platform/registry/TypeRegistry.h"

namespace m3 {

void registerCoreTypes(plat::TypeRegistry& types) {
    types.add<GameManager>("GameManager");
    types.add<WindowHandler>("WindowHandler");
    types.add<HttpClient>("HttpClient");
    types.add<AudioHandler>("AudioHandler");
    types.add<VibratorHandler>("VibratorHandler");
    types.add<SceneHandler>("SceneHandler");
    types.add<LocalizeHandler>("LocalizeHandler");
    types.add<GameInitializer>("GameInitializer");
    types.add<Loom>("Loom");
    // The only entry with a marker. The marker is a plain string, so the compiler does not check
    // its spelling against code that looks for it.
    types.add<KeyEventManager>("KeyEventManager", {plat::TypeMarker{"AutoCreateOnGameStartAttribute"}});
}

}  // namespace m3
