/*
 * Forwards consent calls to one native object, held for the whole process together with the bridge
 * it came from. RequestInfo obtains the object and has to run first; the other operations look it
 * up through Object and do nothing, or give a neutral answer, without a bridge or an object.
 */
#include "sdk/hub/UmpSDK.h"

#include "core/log/LogUtil.h"

namespace m3 {

namespace {
struct Held {
    plat::NativeBridge* bridge = nullptr;
    plat::NativeObject object;
};
Held& held() {
    static Held h;
    return h;
}
}  // namespace

// Returns a reference into the static holder, so what RequestInfo assigns through it is kept for
// later calls.
plat::NativeObject& UmpSDK::Object(plat::NativeBridge* bridge) {
    Held& h = held();
    if (h.bridge != bridge) h = Held{bridge, {}};  // an object of another bridge is not ours
    return h.object;
}

void UmpSDK::Forget() {
    held() = Held{};
}

void UmpSDK::RequestInfo(plat::NativeBridge* bridge) {
    if (bridge == nullptr) return;
    plat::NativeObject& object = Object(bridge);
    const plat::NativeAnswer answer = bridge->callStatic(kNativeClass, "GetInstance");
    // A failed GetInstance also clears an object held from an earlier request.
    object = answer.ok() ? answer.as<plat::NativeObject>() : plat::NativeObject{};
    if (!object) return;
    const plat::NativeAnswer player = bridge->getStatic(plat::NativeBridge::kPlayerClass, "currentActivity");
    const plat::NativeObject activity = player.as<plat::NativeObject>();
    bridge->call(object, "RequestInfo", {activity, activity});
}

bool UmpSDK::GetAvailable(plat::NativeBridge* bridge) {
    if (bridge == nullptr) return false;
    const plat::NativeObject& object = Object(bridge);
    if (!object) return false;
    return bridge->call(object, "GetAvailable").as<bool>(false);
}

void UmpSDK::PresentForm(plat::NativeBridge* bridge) {
    if (bridge == nullptr) return;
    if (const plat::NativeObject& object = Object(bridge)) bridge->call(object, "PresentForm");
}

UmpSDK::EAnswer UmpSDK::ConsentAnswer(plat::NativeBridge* bridge) {
    if (bridge == nullptr) return EAnswer::None;
    const plat::NativeObject& object = Object(bridge);
    if (!object) return EAnswer::None;
    // Any status other than 1 or 2, 0 included, counts as no answer yet.
    switch (bridge->call(object, "GetConsentStatus").as<std::int32_t>(0)) {
        case 1: return EAnswer::Granted;
        case 2: return EAnswer::Refused;
        default: return EAnswer::None;
    }
}

void UmpSDK::Reset(plat::NativeBridge* bridge) {
    if (bridge == nullptr) return;
    if (const plat::NativeObject& object = Object(bridge)) bridge->call(object, "Reset");
}

}  // namespace m3
