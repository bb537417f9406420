#pragma once

// UmpSDK: the bridge to the consent platform's native class. Its operations are class-level, on
// the consent object RequestInfo obtains; before that, or when the platform has none, they do
// nothing and GetAvailable is false. Its instance in the hub's list does nothing.

#include "sdk/hub/SDKBase.h"

#include "platform/device/NativeBridge.h"

namespace m3 {

class UmpSDK : public SDKBase {
public:
    static constexpr std::string_view kClassName = "UmpSDK";
    static constexpr std::string_view kNativeClass = "com.tolvane.sdk.GoogleUMP";
    std::string_view ClassName() const override { return kClassName; }

    static void RequestInfo(plat::NativeBridge* bridge);
    static bool GetAvailable(plat::NativeBridge* bridge);
    static void PresentForm(plat::NativeBridge* bridge);
    static void Reset(plat::NativeBridge* bridge);
    static void Forget();  // drops the object (a new run, tests)
    // The player's answer on the consent form: the object's "GetConsentStatus" (1 granted,
    // 2 refused); none while there is no object or no answer yet.
    enum class EAnswer { None, Granted, Refused };
    static EAnswer ConsentAnswer(plat::NativeBridge* bridge);

private:
    static plat::NativeObject& Object(plat::NativeBridge* bridge);
};

}  // namespace m3
