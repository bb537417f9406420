/*
 * Calls a simulated native bridge by class and method name and checks the status, the value and
 * the record of calls. Each bridge test builds its own bridge on a virtual clock, so changes made
 * by define() or remove() stay within that test. The last test leaves the bridge aside and checks
 * how a device id is computed and overridden.
 */
#include "platform/device/NativeBridge.h"

#include "platform/device/SystemInfo.h"
#include "platform/time/VirtualClock.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace m3::plat {
namespace native_bridge_test {

const std::string kApp = std::string(NativeBridge::kAppPackage) + ".";

TEST(NativeBridgeTest, LinuxDefaultsAnswerAsTheirDeviceClassesWould) {
    VirtualClock clock;
    clock.advance(2.5);
    NativeBridge bridge(clock);
    // The clock was moved 2.5 s forward before the bridge was made, and the answer has to agree
    // with that clock, not with real time.
    EXPECT_EQ(bridge.callStatic(kApp + "LocalTimeHandler", "getElapsedRealtime").as<int64_t>(),
              clock.bootMillis());
    EXPECT_TRUE(bridge.callStatic(kApp + "PermissionManager", "isNotificationEnabled").as<bool>());
    EXPECT_TRUE(bridge.callStatic("com.tolvane.utils.Vibrate", "hasVibrator").as<bool>());
    EXPECT_EQ(bridge.callStatic(kApp + "CountryCodeHandler", "getCountryCode").as<std::string>(), "US");

    // Instance methods need an object first: newObject(), getStatic() or a static call gives a
    // NativeObject, which is then passed to call().
    const NativeAnswer adapter = bridge.newObject(kApp + "ScreenAdapter");
    ASSERT_TRUE(adapter.ok());
    const NativeObject screen = adapter.as<NativeObject>();
    EXPECT_EQ(bridge.call(screen, "GetAndroidVersion").as<int32_t>(), 33);
    EXPECT_FALSE(bridge.call(screen, "GetHasNotchInScreen").as<bool>(true));

    const NativeObject activity =
        bridge.getStatic(NativeBridge::kPlayerClass, "currentActivity").as<NativeObject>();
    ASSERT_TRUE(activity);
    EXPECT_EQ(bridge.call(activity, "getApplicationContext").as<NativeObject>().className,
              NativeBridge::kContextClass);

    const NativeObject ump = bridge.callStatic("com.tolvane.sdk.GoogleUMP", "GetInstance").as<NativeObject>();
    ASSERT_TRUE(ump);
    EXPECT_FALSE(bridge.call(ump, "GetAvailable").as<bool>(true));
}

TEST(NativeBridgeTest, UnknownClassesAreUnavailableAndEveryCallIsRecordedWithItsArguments) {
    VirtualClock clock;
    NativeBridge bridge(clock);
    EXPECT_EQ(bridge.callStatic("com.example.Nope", "x").status, NativeStatus::ClassUnavailable);
    EXPECT_EQ(bridge.newObject("com.example.Nope").status, NativeStatus::ClassUnavailable);
    // A default-made object names no class, so calling on it fails with the same status as an
    // unknown class.
    EXPECT_EQ(bridge.call(NativeObject{}, "x").status, NativeStatus::ClassUnavailable);

    bridge.callStatic("com.tolvane.utils.Vibrate", "playSingleVibrate",
                      {NativeObject{7, "android.app.Activity"}, int32_t(16), int32_t(90)});
    const auto calls = bridge.callsTo("com.tolvane.utils.Vibrate", "playSingleVibrate");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 3u);
    // The object is argument 0, so the two numbers sit at 1 and 2, with their type and order kept.
    EXPECT_EQ(std::get<int32_t>(calls[0].args[1]), 16);
    EXPECT_EQ(std::get<int32_t>(calls[0].args[2]), 90);
    // A failed call is recorded too. The count is 1 because newObject() called no method "x" and
    // the call on the empty object carried no class name.
    EXPECT_EQ(bridge.callsTo("com.example.Nope", "x").size(), 1u);

    // Removal turns a class that has just answered into an unavailable one.
    bridge.remove("com.tolvane.utils.Vibrate");
    EXPECT_EQ(bridge.callStatic("com.tolvane.utils.Vibrate", "hasVibrator").status,
              NativeStatus::ClassUnavailable);
}

TEST(NativeBridgeTest, ScriptsAnswerFromTheArgumentsAndANativeErrorReachesTheCaller) {
    VirtualClock clock;
    NativeBridge bridge(clock);
    // answer() calls can be chained, one for each method. A script receives the call's arguments,
    // so 21 comes back as 42.
    bridge.define("com.example.Maths")
        .answer("twice",
                [](const NativeArgs& args) { return NativeValue{2 * std::get<int32_t>(args.at(0))}; })
        .answer("boom", [](const NativeArgs&) -> NativeValue { throw std::runtime_error("native failure"); });
    EXPECT_EQ(bridge.callStatic("com.example.Maths", "twice", {int32_t(21)}).as<int32_t>(), 42);
    EXPECT_THROW(bridge.callStatic("com.example.Maths", "boom"), std::runtime_error);
    // A method without a script on a defined class still succeeds, with an empty value; only a
    // missing class gives ClassUnavailable.
    const NativeAnswer unscripted = bridge.callStatic("com.example.Maths", "other");
    EXPECT_TRUE(unscripted.ok());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(unscripted.value));
}

TEST(NativeBridgeTest, RecordingStaysBoundedOverALongRun) {
    VirtualClock clock;
    NativeBridge bridge(clock);
    for (int i = 0; i < 100000; ++i) bridge.callStatic(kApp + "LocalTimeHandler", "getElapsedRealtime");
    // After 100,000 calls the record may hold at most 8192 entries, yet must still hold at least
    // 4096. The lower bound rules out a record that keeps only the last few calls or was just
    // emptied.
    EXPECT_LE(bridge.calls().size(), 8192u);
    EXPECT_GE(bridge.calls().size(), 4096u);
}

TEST(SystemInfoTest, DeviceIdIsThirtyTwoHexDigitsStablePerMachineAndPackageAndOverridable) {
    const std::string a = SystemInfo::computeDeviceId("0123456789abcdef", "com.example.one");
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(a, SystemInfo::computeDeviceId("0123456789abcdef", "com.example.one"));
    EXPECT_NE(a, SystemInfo::computeDeviceId("0123456789abcdef", "com.example.two"));
    // SHA-256("abc") starts ba7816bf8f01cfea414140de5dae2223.
    EXPECT_EQ(SystemInfo::computeDeviceId("ab", "c"), "ba7816bf8f01cfea414140de5dae2223");

    SystemInfo info;
    const std::string first = info.deviceUniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    // A second, fresh object derives the same id. This is compared before the override, which
    // replaces the derived value in info.
    EXPECT_EQ(SystemInfo().deviceUniqueIdentifier(), first);
    info.setDeviceUniqueIdentifier("fixed");
    EXPECT_EQ(info.deviceUniqueIdentifier(), "fixed");
}

}  // namespace native_bridge_test
}  // namespace m3::plat
