#pragma once

// MyAndroidHelper: the app's current Android activity and its application context, read through
// the native bridge from the player class's static field "currentActivity". Empty objects where
// there is no such class (a desktop profile, or the class missing).

#include "platform/device/NativeBridge.h"

namespace m3 {

namespace plat {
class Services;
}

class MyAndroidHelper {
public:
    MyAndroidHelper() = delete;
    static plat::NativeObject GetCurActivity(plat::Services& platform);
    static plat::NativeObject GetApplicationContext(plat::Services& platform);
};

}  // namespace m3
