#pragma once

// AnalyticsSdk: the app-analytics, crash-report and cloud-messaging calls the game makes, kept
// in order with their parameters, since no vendor library runs on this desktop build.
// The dependency check answers on a std::thread of its own, as the vendor's does; the answer is
// scripted ("available" unless told). Events are recorded with their parameters in order.
// Messaging: the token and messages arrive when a test delivers them. Any thread.

#include "platform/sdk/SdkRecorder.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace m3::plat::sdk {

using AnalyticsValue = std::variant<std::string, double, long long>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class AnalyticsSdk : public SdkRecorder {
public:
    AnalyticsSdk() = default;
    ~AnalyticsSdk();

    // The continuation runs on a worker thread with the scripted status.
    void checkAndFixDependencies(std::function<void(std::string status)> continuation);
    void join();  // waits for the dependency answer (tests; the destructor)

    void logEvent(const std::string& name, const AnalyticsParams& params = {});
    void subscribeMessaging(std::function<void(const std::string& token)> onToken,
                            std::function<void(const std::string& from)> onMessage);
    void requestToken() { record("requestToken"); }

    // ---- Scripting ----
    void scriptDependencyStatus(std::string status) {
        std::lock_guard lock(scriptMutex_);
        status_ = std::move(status);
    }
    void deliverToken(const std::string& token);
    void deliverMessage(const std::string& from);

    static std::string Text(const AnalyticsValue& value);

private:
    std::mutex scriptMutex_;
    std::string status_ = "available";
    std::thread worker_;
    std::function<void(const std::string&)> onToken_, onMessage_;
};

}  // namespace m3::plat::sdk
