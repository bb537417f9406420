/*
 * Records analytics and messaging calls and plays back scripted answers. A dependency check copies
 * the status under scriptMutex_ and answers on worker_, one thread at a time. Messaging handlers
 * are stored under the same mutex and run on the thread that delivers to them. No callback runs
 * with that mutex held.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include <cstdio>

namespace m3::plat::sdk {

AnalyticsSdk::~AnalyticsSdk() {
    // Destroying a std::thread that is still joinable ends the program, so the worker is finished
    // first.
    join();
}

void AnalyticsSdk::join() {
    if (worker_.joinable()) worker_.join();
}

void AnalyticsSdk::checkAndFixDependencies(std::function<void(std::string)> continuation) {
    record("checkAndFixDependencies");
    // Assigning over a joinable std::thread would terminate the program. A thread cannot join
    // itself, so the continuation must not start another check.
    join();  // one check at a time
    std::string status;
    {
        std::lock_guard lock(scriptMutex_);
        status = status_;
    }
    worker_ = std::thread([continuation = std::move(continuation), status = std::move(status)] {
        if (continuation) continuation(status);
    });
}

std::string AnalyticsSdk::Text(const AnalyticsValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<long long>(&value)) return std::to_string(*i);
    // Ten significant digits: 3.0 gives "3", 1e10 gives "1e+10".
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10g", std::get<double>(value));
    return buffer;
}

void AnalyticsSdk::logEvent(const std::string& name, const AnalyticsParams& params) {
    std::vector<std::string> args{name};
    // A parameter "level" holding 3 becomes the argument "level=3", after the event name.
    for (const auto& [key, value] : params) args.push_back(key + "=" + Text(value));
    record("logEvent", std::move(args));
}

void AnalyticsSdk::subscribeMessaging(std::function<void(const std::string&)> onToken,
                                      std::function<void(const std::string&)> onMessage) {
    record("subscribeMessaging");
    std::lock_guard lock(scriptMutex_);
    onToken_ = std::move(onToken);
    onMessage_ = std::move(onMessage);
}

void AnalyticsSdk::deliverToken(const std::string& token) {
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard lock(scriptMutex_);
        // Copied so that the handler runs unlocked and may subscribe again without deadlock.
        handler = onToken_;
    }
    if (handler) handler(token);
}

void AnalyticsSdk::deliverMessage(const std::string& from) {
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard lock(scriptMutex_);
        handler = onMessage_;
    }
    if (handler) handler(from);
}

}  // namespace m3::plat::sdk
