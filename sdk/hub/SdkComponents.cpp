/*
 * Ties the hub and the recorder to the scene's life cycle. The hub is built when its component
 * wakes; the recorder's component tries to connect on start and on each update until a hub is
 * published, then polls for consent. The recorder holds a reference to the hub, so the hub's
 * component disconnects it before freeing the hub, whichever component is destroyed first.
 */
#include "sdk/hub/SdkComponents.h"

#include "sdk/hub/GameSdkEnvironment.h"
#include "sdk/hub/UmpSDK.h"

#include "core/app/GameManager.h"
#include "core/storage/MemoryHelper.h"

namespace m3 {

namespace {
std::shared_ptr<SdkEnvironment>& NextEnvironment() {
    static std::shared_ptr<SdkEnvironment> env;
    return env;
}
}  // namespace

void SDKManagerBehaviour::SetEnvironmentForNextHub(std::shared_ptr<SdkEnvironment> env) {
    NextEnvironment() = std::move(env);
}

void SDKManagerBehaviour::awake() {
    SingletonBehaviour::awake();
    // A duplicate component builds no hub, so the published one is not replaced.
    if (!isRegisteredInstance()) return;
    // The handed environment is used up here, so a later hub gets a GameSdkEnvironment unless
    // another one is set.
    std::shared_ptr<SdkEnvironment> env = std::move(NextEnvironment());
    NextEnvironment() = nullptr;
    if (!env) env = std::make_shared<GameSdkEnvironment>();
    hub_ = std::make_unique<SDKManager>(std::move(env));
    // Published only after construction, so creation hooks run inside the constructor can't yet
    // reach this hub through Instance().
    SDKManager::SetInstance(hub_.get());
}

void SDKManagerBehaviour::update() {
    if (!hub_) return;
    hub_->Update();
    // language_ starts as None, so the first real language counts as a change and is passed on.
    if (const GameManager* game = GameManager::instance(); game && game->LanguageType() != language_) {
        language_ = game->LanguageType();
        hub_->UpdateLanguage(language_);
    }
}

void SDKManagerBehaviour::onDestroy() {
    // Must come before the reset below, or the recorder would be left with a dangling hub
    // reference.
    if (RecordManagerBehaviour* recorder = RecordManagerBehaviour::instance()) recorder->Disconnect();
    if (SDKManager::Instance() == hub_.get()) SDKManager::SetInstance(nullptr);
    hub_.reset();
}

void RecordManagerBehaviour::Connect() {
    // Does nothing once connected, so calling it every frame is cheap.
    if (recorder_ || !isRegisteredInstance() || !SDKManagerBehaviour::instance()) return;
    SDKManager* hub = SDKManager::Instance();
    if (hub == nullptr) return;
    recorder_ = std::make_unique<RecordManager>(*hub);
    RecordManager::SetInstance(recorder_.get());
}

void RecordManagerBehaviour::update() {
    Connect();
    PollConsent();
}

RecordManager::EConsent RecordManagerBehaviour::ReadConsent(EChannelType channel, bool privacyAccepted,
                                                            plat::NativeBridge* bridge) {
    // Privacy comes before the form: until it is accepted the bridge is not asked, and an earlier
    // form answer has no effect.
    if (!privacyAccepted) return RecordManager::EConsent::Waiting;
    if (channel != EChannelType::VRDA) return RecordManager::EConsent::Granted;
    switch (UmpSDK::ConsentAnswer(bridge)) {
        case UmpSDK::EAnswer::Granted: return RecordManager::EConsent::Granted;
        case UmpSDK::EAnswer::Refused: return RecordManager::EConsent::Refused;
        // No answer yet falls through to Waiting, so the poll goes on.
        case UmpSDK::EAnswer::None: break;
    }
    return RecordManager::EConsent::Waiting;
}

void RecordManagerBehaviour::PollConsent() {
    if (!recorder_ || recorder_->Consent() != RecordManager::EConsent::Waiting) return;
    SDKManager* hub = SDKManager::Instance();
    if (hub == nullptr) return;
    SdkEnvironment& env = hub->Env();
    // nextPoll_ starts at 0, so the first poll normally runs at once. A poll at 10.0 s sets it to
    // 12.0, and frames before that return here.
    if (env.MonotonicSeconds() < nextPoll_) return;
    nextPoll_ = env.MonotonicSeconds() + kConsentPollSeconds;
    const RecordManager::EConsent consent =
        ReadConsent(env.ChannelType(), MemoryHelper::CheckWhetherAcceptPrivacyInfo(), env.Bridge());
    // Only a real answer is passed on; handing over Waiting as false would count as a refusal.
    if (consent != RecordManager::EConsent::Waiting)
        recorder_->SetConsent(consent == RecordManager::EConsent::Granted);
}

// May run twice, from the hub's component and from this one's onDestroy; the second call finds no
// recorder and changes nothing of its own.
void RecordManagerBehaviour::Disconnect() {
    if (RecordManager::Instance() == recorder_.get()) RecordManager::SetInstance(nullptr);
    recorder_.reset();
}

void RecordManagerBehaviour::onDestroy() {
    Disconnect();
}

}  // namespace m3
