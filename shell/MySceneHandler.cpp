/*
 * Turns four scene types into asset names and announces a finished scene change on the message
 * bus. The notice does not carry the scene type, so a listener that needs it must get it
 * elsewhere.
 */
#include "shell/MySceneHandler.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

namespace m3 {

std::string MySceneHandler::GetSceneName(ESceneType sceneType) const {
    switch (sceneType) {
        case ESceneType::StartScene: return "startScene";
        case ESceneType::LoginScene: return "loginScene";
        case ESceneType::CityScene: return "cityScene";
        case ESceneType::BattleScene: return "battleScene";
        default: return "";
    }
}

void MySceneHandler::OnSceneLoadComplete(ESceneType sceneType) {
    (void)sceneType;
    MessageDispatcher::SendMessage(DispatcherName::SCENE_LOAD_COMPLETE);
}

}  // namespace m3
