#pragma once

// AIHelpSDK: the customer-support adapter. Initialised with the channel's support settings (never
// logged); opens the robot, a human conversation or the FAQ, each time after sending the player's
// id and name, and follows the game language. Off a device nothing opens.

#include "sdk/hub/SDKBase.h"

namespace m3 {

class AIHelpSDK : public SDKBase {
public:
    static constexpr std::string_view kClassName = "AIHelpSDK";
    std::string_view ClassName() const override { return kClassName; }

    static std::string GetLanguageStr(ELanguageType t);
    static std::string GetServerTypeStr(EServerType type);
    static std::string GetPlatform(EChannelType type);

    void OnCreate() override;
    void UpdateLanguage(ELanguageType t) override;
    void CallRobot();
    void CallManual();
    void CallFAQ();
    bool CheckInit();
    void UpdateUserInfo();
    void OnAIHelpInitializedCallback();
};

}  // namespace m3
