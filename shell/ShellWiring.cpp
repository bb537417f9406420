/*
 * Connects the long-lived parts of the game at start-up and takes those connections apart again
 * when the component is destroyed. Wire builds the objects, keeps them in owning members and hands
 * bare pointers or closures to the singletons that call them, so most of the order in Wire follows
 * from which object needs which. Requests from the server client come in through
 * GameServerServices, which looks up the page, overlay, team or SDK object at the moment of the
 * call. Each frame, update moves the clock and countdowns on. onDestroy ends a running battle and
 * withdraws what was installed, and the destructor withdraws the request header source last.
 */
#include "shell/ShellWiring.h"

#include "battle/BattleEngine.h"
#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "pages/store/PaySDKManager.h"
#include "sdk/hub/GameSdkEnvironment.h"
#include "sdk/hub/RecordManager.h"
#include "sdk/hub/SDKManager.h"
#include "shell/MyGameInitializer.h"
#include "shell/ShellBattlePages.h"
#include "shell/ShellLevelServices.h"
#include "shell/ShellRankSources.h"
#include "shell/ShellSdkServices.h"
#include "shell/ShellShop.h"
#include "shell/ShellTeamSocket.h"
#include "shell/UIController.h"

#include "data/EnergyDataManager.h"
#include "data/ServerTimeManager.h"
#include "data/UserDataManager.h"
#include "device/CustomTimer.h"
#include "device/NotificationDesktop.h"
#include "device/NotificationManager.h"
#include "device/TimeManager.h"
#include "net/api/GameHeaderSource.h"
#include "net/api/HttpArchiveUploader.h"
#include "net/api/HttpWrapper.h"
#include "net/api/MyHttpClient.h"
#include "net/api/ServerClientServices.h"
#include "resources/ResourceManager.h"
#include "ui/framework/SceneHandler.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_BattleLoading.h"
#include "ui/overlays/Permanent_CircleLoading.h"
#include "ui/overlays/Permanent_Tips.h"

#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"
#include "core/app/MessageDispatcher.h"
#include "core/config/ChannelSettings.h"
#include "core/config/GameConfig.h"
#include "core/files/PathTool.h"
#include "core/log/LogUtil.h"
#include "core/storage/SettingsKeys.h"
#include "core/util/Util.h"

#include "platform/base/Services.h"
#include "platform/device/DesktopNotifier.h"
#include "platform/res/Asset.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

#include <any>
#include <chrono>
#include <memory>
#include <utility>

namespace m3 {
namespace {

// A text asset of the resources by name; none when it is missing.
std::optional<std::string> resourceText(std::string_view name) {
    ResourceManager* resources = ResourceManager::instance();
    // No resource manager and no such asset give the same empty answer. The manager is looked up
    // on each call, so this function can be handed out as a loader to the server client, the
    // battle helper and the shop.
    auto text = resources ? resources->LoadAsset<plat::TextAsset>(std::string(name)) : nullptr;
    if (!text) return std::nullopt;
    return text->text();
}

// Gives null when there is no game manager, when it has no scene handler, or when the handler is
// of another type, so callers have one case to test.
const ui::SceneHandler* WiringScenes() {
    const GameManager* game = GameManager::instance();
    return game ? dynamic_cast<const ui::SceneHandler*>(game->Scene()) : nullptr;
}

// Without a scene handler the answer is StartScene, so the log-in check below says no instead of
// failing.
ESceneType WiringCurrentScene() {
    const ui::SceneHandler* scenes = WiringScenes();
    return scenes ? scenes->CurrentSceneType : ESceneType::StartScene;
}

// What the server client asks of the pages, overlays and scenes.
class GameServerServices : public ServerClientServices {
public:
    void ShowCircleLoading(float delaySeconds) override {
        if (ui::Permanent_CircleLoading* circle = ui::Permanent_CircleLoading::instance())
            circle->ShowDelay(delaySeconds);
    }
    void CloseCircleLoading() override {
        if (ui::Permanent_CircleLoading* circle = ui::Permanent_CircleLoading::instance()) circle->Close();
    }
    void OpenNoNetTips(const std::string& titleKey, const std::string& textKey, const std::string& buttonKey,
                       std::function<void()> onConfirm) override {
        ui::WindowHandler* windows = ui::WindowHandler::Current();
        if (!windows) {
            LogUtil::LogError("ShellWiring: no window handler for Page_NoNetTips");
            return;
        }
        // The page receives its arguments by position: title key, text key, button key, then the
        // confirm callback. If no window handler exists, the branch above returns and onConfirm is
        // not called.
        windows->ShowWindow("Page_NoNetTips",
                            {titleKey, textKey, buttonKey, UIController::Callback(std::move(onConfirm))});
    }
    void SetWebSocketUrl(const std::optional<std::string>& url) override {
        WebSocketWrapperBehaviour::SetWebSocketUrl(url);
    }
    bool IsInLoginScene() const override { return WiringCurrentScene() == ESceneType::LoginScene; }
    // Being in the city is not enough: while a scene load is running this stays false, so a caller
    // does not act on a city that is about to be replaced.
    bool IsCityShownAndIdle() const override {
        const ui::SceneHandler* scenes = WiringScenes();
        return scenes && scenes->CurrentSceneType == ESceneType::CityScene && !scenes->IsLoadingScene;
    }
    void ShowPermanentTips(const std::string& titleKey, const std::string& textKey,
                           const std::string& buttonKey, std::function<void()> onPress) override {
        if (ui::Permanent_Tips* tips = ui::Permanent_Tips::instance()) {
            // Show takes the press callback before the button key, the other way round from this
            // method's own parameters. The texts go over as keys, unlike in ShowTips, which looks
            // its text up first.
            tips->Show(titleKey, textKey, std::move(onPress), buttonKey);
        } else {
            LogUtil::LogError("ShellWiring: no tips overlay for " + textKey);
        }
    }
    void ShowArchiveConflictWindow(const UserData& server, const std::string& serverUserId) override {
        if (UIController* controller = UIController::instance())
            controller->ShowArchiveConflictWindow(server, serverUserId);
    }
    void GameLogout() override {
        // The next account starts with no team of the last one's.
        if (team::TeamManager* team = TeamManagerBehaviour::Manager()) team->OnLogout();
        // The team manager has been told of the log-out by now; the game's own log-out follows.
        // Each of the two steps is skipped on its own when its object does not exist.
        if (GameManager* game = GameManager::instance()) game->Logout();
    }
    void ChangeScene2Luanch(float seconds) override {
        if (SceneLoader* loader = SceneLoader::instance())
            loader->ChangeScene2Luanch({}, {}, ELoadingType::Slider, seconds);
    }
    // The multiple goes on as a float and the controller applies it to a copy of the list: with
    // multiple 2, an award with Count 5 is shown as 10 while the list passed in keeps 5. No close
    // callback is given.
    void ShowAwardWindow(const std::vector<Award>& awards, std::int32_t multiple, bool redRibbon) override {
        if (UIController* controller = UIController::instance())
            controller->ShowAwardWindow(awards, {}, static_cast<float>(multiple),
                                        redRibbon ? ERibbonType::Hong : ERibbonType::None);
    }
    void OpenAwardGeneral(GeneralAwardData data) override {
        if (ui::WindowHandler* windows = ui::WindowHandler::Current())
            windows->ShowWindow("Page_AwardGeneral", {std::move(data)});
    }
    void OpenSignInPage() override {
        if (UIController* controller = UIController::instance()) controller->ShowDailySignWindow();
    }
    void ShowTips(const std::string& textKey, const std::optional<std::string>& param,
                  const std::string& buttonKey) override {
        ui::Permanent_Tips* tips = ui::Permanent_Tips::instance();
        if (!tips) {
            LogUtil::LogError("ShellWiring: no tips overlay for " + textKey);
            return;
        }
        // The key itself is the fallback text, so without a game manager or localizer the player
        // still sees something. The optional parameter becomes the single entry of the localize
        // parameters; when it is absent the list stays empty.
        std::string text = textKey;
        if (const GameManager* game = GameManager::instance(); game && game->Localize()) {
            LocalizeParams params;
            if (param) params.push_back(*param);
            text = game->Localize()->GetLocalizeValue(textKey, params);
        }
        tips->Show(text, {}, buttonKey);
    }

    // ---- Analytics and the attribution ids (the SDK hub and the recorder) ----
    void RecordLoginSuccess(bool isNewUser) override {
        // With no recorder the event is dropped here, not kept for later. The sign-in and the two
        // mission records below behave the same way.
        if (RecordManager* recorder = shell_sdk::Recorder()) recorder->RecordLoginSuccess(isNewUser);
    }
    void RecordSignIn(std::int32_t day) override {
        if (RecordManager* recorder = shell_sdk::Recorder()) recorder->RecordSignIn(day);
    }
    void RecordMissionEnd(const std::string& missionType, std::int32_t missionId,
                          const std::string& missionName, std::int32_t missionLev) override {
        if (RecordManager* recorder = shell_sdk::Recorder())
            recorder->RecordMissionEnd(missionType, missionId, missionName, missionLev);
    }
    void RecordMissionReward(const std::string& missionType, std::int32_t missionId,
                             const std::string& missionName, std::int32_t missionLev) override {
        if (RecordManager* recorder = shell_sdk::Recorder())
            recorder->RecordMissionReward(missionType, missionId, missionName, missionLev);
    }
    std::optional<std::string> AdjustAdid() const override {
        // The getter is passed as a pointer, not called, so finding the SDK manager and calling it
        // is left to shell_sdk::Id. The other attribution ids below go the same way.
        return shell_sdk::Id(&SDKManager::GetAdjustADID);
    }
    std::optional<std::string> AdjustGpsAdid() const override {
        return shell_sdk::Id(&SDKManager::GetAdjustGPSADID);
    }
    std::optional<std::string> AdjustIdfa() const override {
        return shell_sdk::Id(&SDKManager::GetAdjustIDFA);
    }
    std::optional<std::string> AdjustNetwork() const override {
        return shell_sdk::Id(&SDKManager::GetAdjustNetwork);
    }
    std::optional<std::string> AdjustAdgroup() const override {
        return shell_sdk::Id(&SDKManager::GetAdjustadgroup);
    }
    std::optional<std::string> AdjustCampaign() const override {
        return shell_sdk::Id(&SDKManager::GetAdjustCampaign);
    }
    std::optional<std::string> FacebookUserName() const override { return shell_sdk::SocialName(); }
    std::optional<std::string> FacebookUserEmail() const override { return shell_sdk::SocialEmail(); }
    void GetFriends(std::function<void(std::vector<std::string>)> onFriends) override {
        shell_sdk::SocialFriends(std::move(onFriends));
    }

    // ---- The team socket ----
    bool IsInTeam() const override { return TeamManagerBehaviour::IsInTeam(); }
    void DoConnectServerCheck() override { TeamManagerBehaviour::DoConnectServerCheck(); }
    void SetMyMemberInfo() override { TeamManagerBehaviour::SetMyMemberInfo(); }
    void UpDateEnergyListData(const std::vector<EnergyData>& lives) override {
        // The lives are passed on when a socket wrapper exists at this moment; otherwise this
        // update is skipped and nothing is stored for a later connection.
        if (team::WebSocketWrapper* wrapper = SocketWrapper()) wrapper->UpDateEnergyListData(lives);
    }
    void RefreshSocketPlayerData() override {
        if (team::WebSocketWrapper* wrapper = SocketWrapper()) wrapper->OnPlayerDataChange();
    }

private:
    // Looked up again for each call, so no pointer to a wrapper is held between calls. Null covers
    // both a missing behaviour and a behaviour that has no wrapper.
    static team::WebSocketWrapper* SocketWrapper() {
        const WebSocketWrapperBehaviour* socket = WebSocketWrapperBehaviour::instance();
        return socket ? socket->Wrapper() : nullptr;
    }
};

}  // namespace

ShellWiring::ShellWiring() = default;

ShellWiring::~ShellWiring() {
    // The body runs before the members are freed, so the global pointer is cleared while header_
    // is still alive. The comparison leaves a source alone that someone else installed in the
    // meantime.
    if (header_ && ProtoHeaderSource::Current() == header_.get()) ProtoHeaderSource::Install(nullptr);
}

// The closures capture nothing, which is why this can be static and why the result does not depend
// on this component's lifetime. Each one has an answer for a missing singleton: false for the
// yes/no questions, an empty optional for the level data, 0 for the step offset.
std::shared_ptr<ShellServices> ShellWiring::MakeShellServices() {
    auto services = std::make_shared<ShellServices>();
    services->HasNetwork = [] {
        const HttpWrapper* http = HttpWrapper::instance();
        // No server client counts as no network, and in the next closure as not logged in, so
        // callers take their offline path.
        return http && http->HasNetwork();
    };
    services->IsLogin = [] {
        const HttpWrapper* http = HttpWrapper::instance();
        return http && http->IsLogin();
    };
    services->RequestActivityList = [] {
        if (HttpWrapper* http = HttpWrapper::instance()) http->RequestActivityList();
    };
    services->GetEndlessModeActivityTimeState = [] {
        const HttpWrapper* http = HttpWrapper::instance();
        // The braces give the enumeration's zero value when there is no server client to ask.
        return http ? http->GetEndlessModeActivityTimeState() : EEndlessModeActivityTimeState{};
    };
    services->GetEndlessModeLevelDataByLv = [](std::int32_t lv) -> std::optional<EndlessModeLevelData> {
        const HttpWrapper* http = HttpWrapper::instance();
        return http ? http->GetEndlessModeLevelDataByLv(lv) : std::nullopt;
    };
    services->GetEndlessModeLevelDataOffsetStepByLevelId = [](std::int32_t levelId) {
        const HttpWrapper* http = HttpWrapper::instance();
        return http ? http->GetEndlessModeLevelDataOffsetStepByLevelId(levelId) : 0;
    };
    services->IsAndroid = [] { return Util::IsAndroid; };
    services->IsChinaChannel = [] {
        const GameConfig* config = GameConfig::TryCurrent();
        // Without a game config the channel is taken as not China.
        return config && config->ChannelType == EChannelType::China;
    };
    services->ShowLaunchBg = [](bool show, std::int32_t sortingOrder, bool playAnimation) {
        const GameManager* game = GameManager::instance();
        // The cast gives null for an initializer of another type as well as for a missing one, and
        // the request is then ignored.
        if (auto* initializer = game ? dynamic_cast<MyGameInitializer*>(game->Initializer()) : nullptr)
            initializer->ShowLaunchBg(show, sortingOrder, playAnimation);
    };
    return services;
}

SceneFlowServices ShellWiring::MakeFlowServices() {
    SceneFlowServices flow;
    flow.SetMatchThreeConfig = [this](const std::string& text) -> SceneFlowServices::Error {
        // The engine is made in Wire, so a configuration that comes earlier is answered with an
        // error text. This closure captures the component and is valid only while the component
        // lives.
        if (!engine_) return std::string("there is no match engine");
        return engine_->SetConfigText(text);
    };
    flow.SetFishBezierDatas = [](FishBezierTable table) {
        BattleHelper::SetFishBezierDatas(std::move(table));
    };
    flow.InitBattle = [](const EnterBattleData& data, std::function<void(SceneFlowServices::Error)> done) {
        BattleManager* manager = BattleManager::getInstance();
        // The first battle creates the manager; later ones find the existing instance and only
        // load new data into it.
        if (!manager) manager = &BattleManager::CreateInstance();
        // Translates the battle's Result into the flow's Error: success becomes an empty optional,
        // a failure becomes its error value. The done callback is moved into this closure because
        // loading may finish after InitBattle has returned.
        manager->InitData(data, [done = std::move(done)](const Result<>& loaded) {
            if (loaded) {
                done(std::nullopt);
            } else {
                done(loaded.error());
            }
        });
    };
    // Asked for at each call, so the flow gets null while the overlay does not exist and must be
    // ready for that.
    flow.BattleLoading = []() -> ui::ISceneLoading* { return ui::Permanent_BattleLoading::instance(); };
    return flow;
}

void ShellWiring::Wire() {
    if (wired_) return;
    // Set before the work starts, so a call that comes back into Wire from one of the steps below
    // returns at once and does not build a second set of objects.
    wired_ = true;
    LogUtil::Log("ShellWiring--Wire");
    engine_ = std::make_unique<BattleEngine>();
    plat::Services& services = platform();
    // Made early because both the header source and the start of the server client take a
    // reference to it.
    server_ = std::make_unique<GameServerServices>();

    // The clocks: the countdowns take the server's time, the server client the day and the hour.
    clock_ = std::make_unique<TimeManager>(services.time().clock(), services.prefs(), [] {
        if (HttpWrapper* http = HttpWrapper::instance()) http->OnNewDayStart();
    });
    clock_->SetIntegralPointHandler([] {
        if (HttpWrapper* http = HttpWrapper::instance()) http->TriggerIntegralPoint();
    });
    countdowns_ = std::make_unique<CustomTimer>(services.time().clock(), services.prefs());
    countdowns_->SetServerTimestamp(&MyGameInitializer::GetServerTimestamp);
    // The closure reads clock_ each time a timestamp is wanted, so a later correction from the
    // server shows up in it. Install receives a bare pointer, which is why the destructor has to
    // withdraw it.
    header_ = std::make_unique<GameHeaderSource>(*server_, [this] { return clock_->NowTimestamp(); });
    ProtoHeaderSource::Install(header_.get());

    // The transport: the game manager's client when it made one, else our own.
    if (const GameManager* game = GameManager::instance())
        if (auto* made = dynamic_cast<MyHttpClient*>(game->Http())) client_ = plat::Ref<MyHttpClient>(*made);
    // From here on client_ refers to a client, which the dereference in the Init call below
    // depends on.
    if (!client_.get()) client_ = plat::Ref<MyHttpClient>(node().addComponent<MyHttpClient>());

    HttpWrapper* http = HttpWrapper::instance();
    UserDataManager* player = UserDataManager::instance();
    if (player) {
        // The timer stays owned by this component; the player data, and further down the server
        // client, get a bare pointer to it.
        player->SetCountdownTimer(countdowns_.get());
        player->SetPlayerServices(std::make_shared<SdkPlayerServices>());
        // The player's changes (lives, infinite lives) reach the pages through the bus.
        player->SetMessageSender([](std::string_view name, const std::string& data) {
            // The message carries a std::any that holds a std::string, so a listener has to cast
            // to exactly that type. There is no sender, hence the null.
            MessageDispatcher::SendMessage(nullptr, name, std::any(data));
        });
    }
    if (http) {
        // This is how the server's time enters the game clock. The sink, the countdowns, the event
        // modules and the text loader are all set before Init, so whatever Init starts already
        // finds them in place.
        http->SetServerTimeSink([this](std::int64_t seconds) { clock_->SetServerTimestamp(seconds); });
        http->SetCountdowns(countdowns_.get());
        http->UseTaskModules();
        http->UseRoomEventModules();
        http->UseBalloonDogModules();
        http->UseGemSweeperModules();
        http->UseNovicePartyModules();
        // The shop's built-in fallback ordering, from the resources.
        http->SetTextLoader(resourceText);
        const GameConfig* config = GameConfig::TryCurrent();
        // Without a game config the router address is an empty string; the client is still
        // initialised.
        http->Init(*client_, *server_, config ? config->RouterUrl : std::string());
        if (player) player->SetUploader(std::make_shared<HttpArchiveUploader>(*http));
    } else {
        // The wiring goes on without a server client: log-in, battle and notification parts are
        // still set up, and the shop further down is left out.
        LogUtil::LogError("ShellWiring: no server client to start");
    }

    // The battle reads its level texts from the resources (the battle preload loads them).
    BattleHelper::SetLevelTextSource(resourceText);

    // One shared object serves both the UI controller and the scene loader, so the two get their
    // answers from the same closures.
    services_ = MakeShellServices();
    levels_ = std::make_unique<ShellLevelServices>();
    loginPages_ = std::make_unique<SdkLoginPageServices>();
    LoginPageServices::Install(loginPages_.get());
    // Takes a reference to loginPages_, so that object must be made first. In the class it is also
    // declared first, and since members are destroyed in reverse order it outlives its user.
    socialLogin_ = std::make_unique<ShellLoginSDKServices>(*loginPages_);
    LoginSDKManager::SetServices(socialLogin_.get());
    // The countdown timer is fetched through the closure when it is needed instead of being stored
    // as a pointer here.
    phoneLogin_ = std::make_unique<ShellPhoneNumberLoginServices>([this] { return Countdowns(); });
    PhoneNumberLoginServices::Install(phoneLogin_.get());
    ShellRankSources::Install();
    // The battle's end pages open through the game's window handler.
    battlePages_ = std::make_unique<ShellBattlePages>();
    // The struct carries bare pointers to the pages and records owned by this component. onDestroy
    // therefore replaces it with an empty one before those objects are freed.
    BattleServices battle;
    battle.pages = battlePages_.get();
    battleRecords_ = std::make_unique<SdkBattleRecords>();
    battle.records = battleRecords_.get();
    BattleManager::SetServices(battle);
    GameSdkEnvironment::SetInLevelQuery([] { return BattleManager::IsInBattle(); });
    // The controller and the loader must exist by now: Wire does its work once, and a singleton
    // that appears later is not given the services by this code.
    if (UIController* controller = UIController::instance()) controller->SetServices(services_);
    if (SceneLoader* loader = SceneLoader::instance()) {
        loader->SetServices(services_);
        loader->SetFlowServices(MakeFlowServices());
    }
    // The shop takes the server client by reference, so it is built only when there is one;
    // otherwise shop_ stays null and users have to check it.
    if (http) {
        const ChannelSettings* channels = ChannelSettings::Instance();
        plat::Node& holder = platform().scenes().activeScene().createRoot("IAP");
        // The holder is created in the active scene and would be destroyed with it; this keeps the
        // node alive across scene changes, as the shop goes on using it.
        platform().scenes().dontDestroyOnLoad(holder);
        shop_ = std::make_unique<ShellShop>(
            *http, PaySDKManager::instance(), holder, PathTool::GamePersistentDataPath(),
            channels ? channels->GetCurrentChannelName() : std::string(), resourceText);
    }
    WireNotifications();
}

void ShellWiring::WireNotifications() {
    NotificationManager* notifications = NotificationManager::instance();
    // A notification service that is already configured is kept, so this desktop one does not
    // replace it.
    if (!notifications || notifications->Notification()) return;
    NotificationDesktop::Options options;
    // An empty or missing app name leaves the default of the options untouched.
    if (const GameConfig* config = GameConfig::TryCurrent(); config && !config->AppName.empty())
        options.appName = config->AppName;
    options.popups = std::make_shared<plat::DesktopNotifier>();
    const plat::ClockSource& clock = platform().time().clock();
    // Two different clocks go in: the manager gets the server's current seconds, while the desktop
    // service gets the device's UTC time. The latter is cut to whole seconds, so 1999 ms after the
    // epoch reads as 1. The notification setting is read through a closure, so a change by the
    // player counts from the next query. The platform clock is captured by reference and has to
    // outlive the service.
    notifications->Configure(
        clock, [] { return ServerTimeManager::NowSeconds(); },
        std::make_unique<NotificationDesktop>(
            [&clock] {
                return std::chrono::duration_cast<std::chrono::seconds>(clock.utcNow().time_since_epoch())
                    .count();
            },
            [] { return SettingsKeys::GetIsOpenNotification(); }, std::move(options)));
}

// Members are still alive while this runs, so everything that holds a bare pointer to them is
// released here. It also has to work when Wire was never called, hence the null and wired_ tests.
void ShellWiring::onDestroy() {
    if (shop_) shop_->Stop();
    // Withdrawn only if the installed object is still ours, so a replacement set by someone else
    // stays. The test of loginPages_ comes first, so Current is not asked when nothing was
    // installed from here. The two blocks below follow the same rule.
    if (loginPages_ && &LoginPageServices::Current() == loginPages_.get())
        LoginPageServices::Install(nullptr);
    if (socialLogin_ && &LoginSDKManager::Services() == socialLogin_.get())
        LoginSDKManager::SetServices(nullptr);
    if (phoneLogin_ && PhoneNumberLoginServices::Current() == phoneLogin_.get())
        PhoneNumberLoginServices::Install(nullptr);
    ShellRankSources::Uninstall();
    // A battle runs in our engine: it ends before the engine goes.
    if (BattleManager* battle = BattleManager::getInstance()) battle->QuitGame();
    if (wired_) BattleHelper::SetLevelTextSource({});
    // Comes after QuitGame, so the battle still has its pages and records while it is ending.
    if (battlePages_) BattleManager::SetServices({});
    if (wired_) GameSdkEnvironment::SetInLevelQuery({});
}

void ShellWiring::update() {
    if (!wired_) return;
    // Unscaled time, so slowing or pausing the game through the time scale does not slow the clock
    // or the countdowns.
    const auto seconds = static_cast<float>(platform().time().unscaledDeltaTime());
    clock_->Update(seconds);
    countdowns_->Update(seconds);
    // The lives recount: it runs at most once a server second, and drives the lives countdown.
    if (UserDataManager* user = UserDataManager::instance())
        if (EnergyDataManager* energy = user->Energy()) energy->UpdateData(false);
}

}  // namespace m3
