#include "shell/MyGameInitializer.h"

#include "shell/SceneLoader.h"
#include "shell/ShellServices.h"
#include "shell/ShellStartUpResources.h"
#include "shell/UIController.h"

#include "data/ConfigUtil.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/PermanentWindows.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/AutoCreateAttributes.h"
#include "core/log/LogUtil.h"

#include "platform/base/Services.h"
#include "platform/registry/TypeRegistry.h"

#include <algorithm>

namespace m3 {

const std::vector<std::string_view>& MyGameInitializer::GameStartClasses() {
    static const std::vector<std::string_view> names = {
        "PermissionManager",  "PhotoManager",        "KeyEventManager", "DLCManager",
        "APKDownloadManager", "NotificationManager", "UIController",    "PicDownLoadManager",
        "SceneLoader",        "TimeManager",         "HttpWrapper",     "WebSocketWrapper",
        "AdsSDKManager",      "LoginSDKManager",     "PaySDKManager",   "RecordManager",
        "SDKManager",         "CustomGuideManager",  "GuideManager"};
    return names;
}

const std::vector<std::string_view>& MyGameInitializer::AfterResourcesClasses() {
    static const std::vector<std::string_view> names = {
        "ComponentPoolManager", "SpriteLoader", "DirtyWordsManager", "TeamManager", "UserDataManager"};
    return names;
}

const std::vector<std::string_view>& MyGameInitializer::PermanentWindowClasses() {
    static const std::vector<std::string_view> names = {
        "Permanent_AwardPreview",  "Permanent_BattleLoading", "Permanent_CircleLoading",
        "Permanent_FloatTips",     "Permanent_GoldenFinger",  "Permanent_Shade",
        "Permanent_SliderLoading", "Permanent_Tips",          "Permanent_FloatAwards"};
    return names;
}

std::vector<const plat::TypeInfo*> MyGameInitializer::FindMarked(std::string_view marker) const {
    const std::vector<std::string_view>* listed = nullptr;
    if (marker == AutoCreateOnGameStartAttribute::Name) {
        listed = &GameStartClasses();
    } else if (marker == AutoCreateAfterResourcesInitAttribute::Name) {
        listed = &AfterResourcesClasses();
    } else if (marker == AutoCreateSingletonWindowAttribute::Name) {
        listed = &PermanentWindowClasses();
    }
    std::vector<const plat::TypeInfo*> marked = GameInitializer::FindMarked(marker);
    if (!listed) return marked;
    const plat::TypeRegistry& types = platform().types();
    std::vector<const plat::TypeInfo*> ordered;
    for (std::string_view name : *listed) {
        const plat::TypeInfo* type = types.byName(name);
        if (type) ordered.push_back(type);
    }
    for (const plat::TypeInfo* type : marked) {
        if (std::find(ordered.begin(), ordered.end(), type) == ordered.end()) ordered.push_back(type);
    }
    return ordered;
}

void MyGameInitializer::awake() {
    GameInitializer::awake();
    // The launcher may hand another before the pipeline starts.
    SetStartUpResources(std::make_shared<ShellStartUpResources>());
}

void MyGameInitializer::OnStartGame() {
    auto server = std::make_shared<ShellServices>();
    server->HasNetwork = [] {
        const HttpWrapper* http = HttpWrapper::instance();
        return http && http->HasNetwork();
    };
    server->IsLogin = [] {
        const HttpWrapper* http = HttpWrapper::instance();
        return http && http->IsLogin();
    };
    server->RequestActivityList = [] {
        if (HttpWrapper* http = HttpWrapper::instance()) http->RequestActivityList();
    };
    if (UIController* controller = UIController::instance()) controller->SetServices(server);
    if (SceneLoader* loader = SceneLoader::instance()) loader->SetServices(server);
}

plat::Task MyGameInitializer::InitTable() {
    plat::Task tables = ConfigUtil::Init();
    co_await std::move(tables);
    CompleteLoadResCount(1);
}

void MyGameInitializer::OnPermanentWindowCreated(plat::Component& window) {
    ui::WindowHandler* handler = ui::WindowHandler::Current();
    auto* overlay = dynamic_cast<ui::ISingletonWindow*>(&window);
    if (!handler || !overlay) {
        LogUtil::LogError("MyGameInitializer: " + window.node().name() +
                          " is not an overlay the window handler keeps");
        return;
    }
    handler->Permanents().Add(window, *overlay);
}

void MyGameInitializer::HandleSystemBack() {
    ui::WindowHandler* handler = ui::WindowHandler::Current();
    if (!handler) {
        LogUtil::LogError("HandleSystemBack错误,三种类型的响应窗口不应该都为空!");
        return;
    }
    handler->Permanents().HandleSystemBack(*handler);
}

}  // namespace m3
