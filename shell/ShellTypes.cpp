/*
 * Enters the shell's classes in the type registry under the names they are made by at run time, in
 * three groups: the game's handlers, the pages, and the start-up managers. These functions only
 * register; no instance is made here. Where a second type is given, it is the base the class is
 * registered as, and the attributes in the last group mark the components to be created
 * automatically and at which stage. The names are plain strings, so a mismatch with a caller shows
 * only at run time.
 */
#include "shell/ShellTypes.h"

#include "pages/store/PaySDKManager.h"
#include "sdk/ads/Page_LevelPreAds.h"
#include "sdk/ads/Page_Noads.h"
#include "sdk/hub/SdkComponents.h"
#include "sdk/login/LoginSDKManager.h"
#include "shell/LaunchBgUI.h"
#include "shell/MyAudioHandler.h"
#include "shell/MyGameInitializer.h"
#include "shell/MySceneHandler.h"
#include "shell/MyWindowHandler.h"
#include "shell/Page_AccountClash.h"
#include "shell/Page_ArchieveConflict.h"
#include "shell/Page_Loading.h"
#include "shell/Page_Login.h"
#include "shell/Page_LoginSocial.h"
#include "shell/Page_LoginSocialId.h"
#include "shell/Page_LoginWrongTips.h"
#include "shell/Page_NoNetTips.h"
#include "shell/Page_PhoneNumberLogin.h"
#include "shell/Page_Privacy.h"
#include "shell/Page_UpdateVersion.h"
#include "shell/PicDownLoadManager.h"
#include "shell/SceneLoader.h"
#include "shell/ShellAdverts.h"
#include "shell/ShellTeamSocket.h"
#include "shell/ShellWiring.h"
#include "shell/UIController.h"
#include "team/state/DirtyWordsManager.h"

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "net/api/MyHttpClient.h"
#include "ui/framework/MyUIBase.h"

#include "core/app/AutoCreateAttributes.h"

#include "platform/registry/TypeRegistry.h"

namespace m3 {

void registerShellTypes(plat::TypeRegistry& types) {
    // The handlers are entered with their framework bases. Dropping the second type would leave
    // the class known by its own name but no longer tied to the base it stands in for.
    types.add<MyAudioHandler, AudioHandler>("MyAudioHandler");
    types.add<MySceneHandler, ui::SceneHandler>("MySceneHandler");
    types.add<MyWindowHandler, ui::WindowHandler>("MyWindowHandler");
    types.add<LaunchBgUI>("LaunchBgUI");
}

// Each page goes in as MyUIBase under its own class name, and that name is what a caller passes to
// open it, as the team socket's host does with ShowWindow("Page_AccountClash"). A new shell page
// needs its line here.
void registerShellPages(plat::TypeRegistry& types) {
    types.add<Page_Login, MyUIBase>("Page_Login");
    types.add<Page_LoginSocial, MyUIBase>("Page_LoginSocial");
    types.add<Page_LoginSocialId, MyUIBase>("Page_LoginSocialId");
    types.add<Page_PhoneNumberLogin, MyUIBase>("Page_PhoneNumberLogin");
    types.add<Page_AccountClash, MyUIBase>("Page_AccountClash");
    types.add<Page_LoginWrongTips, MyUIBase>("Page_LoginWrongTips");
    types.add<Page_ArchieveConflict, MyUIBase>("Page_ArchieveConflict");
    types.add<Page_Loading, MyUIBase>("Page_Loading");
    types.add<Page_NoNetTips, MyUIBase>("Page_NoNetTips");
    types.add<Page_Privacy, MyUIBase>("Page_Privacy");
    types.add<Page_UpdateVersion, MyUIBase>("Page_UpdateVersion");
    types.add<Page_LevelPreAds, MyUIBase>("Page_LevelPreAds");
    types.add<Page_Noads, MyUIBase>("Page_Noads");
}

void registerShellStartUpTypes(plat::TypeRegistry& types) {
    // These first three carry no creation attribute, so they are not marked for automatic creation
    // as the entries below are.
    types.add<MyGameInitializer, GameInitializer>("MyGameInitializer");
    types.add<MyHttpClient, HttpClient>("MyHttpClient");
    types.add<ShellWiring>("ShellWiring");
    types.add<UIController>("UIController", {AutoCreateOnGameStartAttribute()});
    types.add<SceneLoader>("SceneLoader", {AutoCreateOnGameStartAttribute()});
    types.add<HttpWrapper>("HttpWrapper", {AutoCreateOnGameStartAttribute(1)});
    types.add<PicDownLoadManager>("PicDownLoadManager", {AutoCreateOnGameStartAttribute()});
    // Marked for creation after the resources are initialised, unlike the game-start entries
    // around it. Components from the game-start group must therefore cope with missing player
    // data, as the team socket's hosts do.
    types.add<UserDataManager>("UserDataManager", {AutoCreateAfterResourcesInitAttribute()});
    // The name need not be the class name: RecordManagerBehaviour is "RecordManager" here and
    // ShellAdverts is "AdsSDKManager". Keep the string when renaming a class.
    types.add<RecordManagerBehaviour>("RecordManager", {AutoCreateOnGameStartAttribute()});
    types.add<SDKManagerBehaviour>("SDKManager", {AutoCreateOnGameStartAttribute()});
    types.add<ShellAdverts>("AdsSDKManager", {AutoCreateOnGameStartAttribute()});
    types.add<LoginSDKManager>("LoginSDKManager", {AutoCreateOnGameStartAttribute()});
    types.add<PaySDKManager>("PaySDKManager", {AutoCreateOnGameStartAttribute(2)});
    // This component owns both the socket client and the team manager's state. The "TeamManager"
    // entry below adds only a component whose static calls look that state up here, so removing
    // this line would leave them without a manager.
    types.add<WebSocketWrapperBehaviour>("WebSocketWrapper", {AutoCreateOnGameStartAttribute()});
    types.add<team::DirtyWordsManager>("DirtyWordsManager", {AutoCreateAfterResourcesInitAttribute()});
    types.add<TeamManagerBehaviour>("TeamManager", {AutoCreateAfterResourcesInitAttribute()});
}

}  // namespace m3
