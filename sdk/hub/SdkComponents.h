#pragma once

// The scene components the start-up list makes under the names "SDKManager" and "RecordManager":
// each owns the one hub or recorder of the run and publishes it through Instance(). The hub's
// frame step runs its timers and hands it the game's language whenever that changes. The
// recorder comes up once the hub is there (the start-up list makes it first), and hands the
// player's consent on: the privacy page accepted and, on VRDA, the consent form answered (asked
// every kConsentPollSeconds until it is, then never again).

#include "sdk/hub/RecordManager.h"
#include "sdk/hub/SDKManager.h"

#include "core/app/SingletonBehaviour.h"

#include <memory>

namespace m3 {

class SDKManagerBehaviour : public SingletonBehaviour<SDKManagerBehaviour> {
public:
    SDKManager* Hub() const { return hub_.get(); }
    // What the hub is built over (tests hand a recording one before the component wakes).
    static void SetEnvironmentForNextHub(std::shared_ptr<SdkEnvironment> env);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    std::unique_ptr<SDKManager> hub_;
    ELanguageType language_ = ELanguageType::None;
};

class RecordManagerBehaviour : public SingletonBehaviour<RecordManagerBehaviour> {
public:
    RecordManager* Recorder() const { return recorder_.get(); }
    void Disconnect();  // the hub is going: the recorder goes first

protected:
    void start() override { Connect(); }
    void update() override;
    void onDestroy() override;

public:
    static constexpr double kConsentPollSeconds = 2.0;
    // The consent as the game holds it now: granted, refused or not yet.
    static RecordManager::EConsent ReadConsent(EChannelType channel, bool privacyAccepted,
                                               plat::NativeBridge* bridge);

private:
    void Connect();
    void PollConsent();
    std::unique_ptr<RecordManager> recorder_;
    double nextPoll_ = 0;
};

}  // namespace m3
