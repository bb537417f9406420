#pragma once

// AttributionSdk: the attribution and event-tracking calls (install attribution, device ids,
// events by token, revenue and advert revenue), kept in order since no vendor library runs here. Records
// every call; answers the ids a test scripted, the Google advertising id through a callback that runs when
// the test delivers it (the first read on a device comes back empty), and reports attribution
// changes when a test makes one. Main thread only.

#include "platform/sdk/SdkRecorder.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace m3::plat::sdk {

struct Attribution {
    std::string network, adgroup, campaign;
};

struct AttributionConfig {
    std::string appToken;  // recorded as <set> / <empty> only
    bool production = false;
    bool suppressLog = false;
    std::function<void(const Attribution&)> onAttributionChanged;
};

class AttributionSdk : public SdkRecorder {
public:
    std::string version() const { return "stand-in 1.0"; }
    void start(AttributionConfig config) {
        record("start", {Redacted(config.appToken), config.production ? "production" : "sandbox",
                         config.suppressLog ? "suppress" : "verbose"});
        onChanged_ = std::move(config.onAttributionChanged);
    }
    void trackEvent(const std::string& token) { record("trackEvent", {token}); }
    void trackRevenue(const std::string& token, double amount, const std::string& currency) {
        record("trackRevenue", {token, std::to_string(amount), currency});
    }
    void trackAdRevenue(const std::string& source, double revenue, const std::string& currency,
                        const std::string& network, const std::string& unit, const std::string& placement) {
        record("trackAdRevenue", {source, std::to_string(revenue), currency, network, unit, placement});
    }
    void requestTrackingAuthorization() { record("requestTrackingAuthorization"); }

    std::string adid() {
        record("adid");
        return adid_;
    }
    std::string idfa() {
        record("idfa");
        return idfa_;
    }
    void googleAdId(std::function<void(std::string)> answer) {
        record("googleAdId");
        pendingGoogle_.push_back(std::move(answer));
    }

    // ---- Scripting ----
    void scriptAdid(std::string id) { adid_ = std::move(id); }
    void scriptIdfa(std::string id) { idfa_ = std::move(id); }
    // Answers every waiting Google advertising id request.
    void deliverGoogleAdId(const std::string& id) {
        std::vector<std::function<void(std::string)>> waiting;
        waiting.swap(pendingGoogle_);
        for (auto& answer : waiting) {
            if (answer) answer(id);
        }
    }
    void changeAttribution(const Attribution& attribution) {
        if (onChanged_) onChanged_(attribution);
    }

private:
    std::string adid_, idfa_;
    std::vector<std::function<void(std::string)>> pendingGoogle_;
    std::function<void(const Attribution&)> onChanged_;
};

}  // namespace m3::plat::sdk
