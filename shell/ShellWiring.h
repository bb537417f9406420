#pragma once

// ShellWiring: the owner of what joins the server client, the clocks, the engine and the shell
// at game start. The initializer makes it once, in its game-start step; it then
//  - starts the server client (its transport, the services it asks of the pages and overlays,
//    the request header, the router address) with every event module's slots filled, the cached
//    event list restored and the archive uploads of the player data going through it;
//  - owns the game clock and the countdowns, drives both each frame, and hands the server's time,
//    the new day and the hourly call to the server client;
//  - owns the match engine's context (installed for the component's life), so the scene flow can
//    hand it the engine configuration and start the battle controller in it;
//  - fills the page shortcuts' and the scene flow's services with the real calls.
//
// Main thread only.

#include "shell/SceneLoader.h"
#include "shell/ShellServices.h"

#include "core/app/SingletonBehaviour.h"

#include "platform/base/Ref.h"

#include <memory>
#include <optional>

namespace m3 {

class BattleEngine;
class ShellShop;
class CustomTimer;
class GameHeaderSource;
class MyHttpClient;
class SdkBattleRecords;
class SdkLoginPageServices;
class ShellLoginSDKServices;
class ShellPhoneNumberLoginServices;
class ServerClientServices;
class ShellBattlePages;
class ShellLevelServices;
class TimeManager;

class ShellWiring : public SingletonBehaviour<ShellWiring> {
public:
    ShellWiring();
    ~ShellWiring() override;

    // Once; a second call does nothing.
    void Wire();
    bool IsWired() const { return wired_; }

    BattleEngine* Engine() const { return engine_.get(); }
    TimeManager* Clock() const { return clock_.get(); }
    CustomTimer* Countdowns() const { return countdowns_.get(); }
    MyHttpClient* Client() const { return client_.get(); }
    ServerClientServices& ServerServices() const { return *server_; }
    const std::shared_ptr<ShellServices>& Services() const { return services_; }
    // Test-only: the purchase road, so a window test can script the store stand-in; null offline.
    ShellShop* ShopForTests() const { return shop_.get(); }

    // The calls the shell's singletons are given (each reaches the live singletons at call time).
    static std::shared_ptr<ShellServices> MakeShellServices();
    SceneFlowServices MakeFlowServices();

protected:
    void update() override;
    void onDestroy() override;

private:
    // Local notifications on the desktop: plans kept and shown as pop-ups where a service runs.
    void WireNotifications();
    std::unique_ptr<BattleEngine> engine_;
    std::unique_ptr<ServerClientServices> server_;
    std::unique_ptr<GameHeaderSource> header_;
    std::unique_ptr<TimeManager> clock_;
    std::unique_ptr<CustomTimer> countdowns_;
    plat::Ref<MyHttpClient> client_;
    std::shared_ptr<ShellServices> services_;
    std::unique_ptr<ShellLevelServices> levels_;                 // what the level pages ask of the shell
    std::unique_ptr<ShellBattlePages> battlePages_;              // the battle's end pages
    std::unique_ptr<SdkLoginPageServices> loginPages_;           // the log-in pages' analytics and consent
    std::unique_ptr<ShellLoginSDKServices> socialLogin_;         // what the social log-in manager reaches
    std::unique_ptr<ShellPhoneNumberLoginServices> phoneLogin_;  // the phone page's requests
    std::unique_ptr<SdkBattleRecords> battleRecords_;            // the battle's analytics records
    std::unique_ptr<ShellShop> shop_;  // the purchase road: store, catalogue, the server's shop rules
    bool wired_ = false;
};

}  // namespace m3
