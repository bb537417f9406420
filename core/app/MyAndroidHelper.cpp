/*
 * Reads the current Android activity through the native bridge and asks it for the application
 * context, giving an empty object when there is none.
 */
#include "core/app/MyAndroidHelper.h"

#include "platform/Platform.h"

namespace m3 {

plat::NativeObject MyAndroidHelper::GetCurActivity(plat::Services& platform) {
    if (!platform.app().isMobileDevice()) return {};
    return platform.bridge()
        .getStatic(plat::NativeBridge::kPlayerClass, "currentActivity")
        .as<plat::NativeObject>();
}

plat::NativeObject MyAndroidHelper::GetApplicationContext(plat::Services& platform) {
    const plat::NativeObject activity = GetCurActivity(platform);
    // Off a mobile device this ends here, before any bridge call.
    if (!activity) return {};
    return platform.bridge().call(activity, "getApplicationContext").as<plat::NativeObject>();
}

}  // namespace m3
