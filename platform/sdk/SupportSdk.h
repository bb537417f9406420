#pragma once

// SupportSdk: the customer-support calls (robot and human conversations, FAQ, user info,
// language), kept in order since no vendor library runs here. Records every call, credentials only as
// <set>/<empty>; the ready callback runs when a test reports ready. Main thread only.

#include "platform/sdk/SdkRecorder.h"

#include <functional>
#include <string>

namespace m3::plat::sdk {

struct SupportUser {
    std::string userId, userName, serverId, customData;
};

class SupportSdk : public SdkRecorder {
public:
    void enableLogging(bool on) { record("enableLogging", {on ? "true" : "false"}); }
    void init(const std::string& appKey, const std::string& domain, const std::string& appId,
              const std::string& language) {
        record("init", {Redacted(appKey), Redacted(domain), Redacted(appId), language});
    }
    void setReadyCallback(std::function<void()> onReady) {
        record("setReadyCallback");
        onReady_ = std::move(onReady);
    }
    void setLanguage(const std::string& code) { record("setLanguage", {code}); }
    void updateUserInfo(const SupportUser& user) {
        record("updateUserInfo", {user.userId, user.userName, user.serverId, user.customData});
    }
    void showConversation(const std::string& intent, bool alwaysShowHumanSupport,
                          const std::string& storyNode) {
        record("showConversation", {intent, alwaysShowHumanSupport ? "true" : "false", storyNode});
    }
    void showAllFAQSections(const std::string& conversationIntent, bool alwaysShowHumanSupport) {
        record("showAllFAQSections", {conversationIntent, alwaysShowHumanSupport ? "true" : "false"});
    }

    // ---- Scripting ----
    void reportReady() {
        if (onReady_) onReady_();
    }

private:
    std::function<void()> onReady_;
};

}  // namespace m3::plat::sdk
