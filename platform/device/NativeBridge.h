#pragma once

// NativeBridge: calls into the app's own native (Android) classes by class name, method name and
// positional arguments. Here every class is a scriptable recorder: it records each call and
// answers what a test scripted, or its default. A class that is not defined answers
// ClassUnavailable, as on a device without it.
//
// Defined at start (the Linux defaults):
//   ...android.LocalTimeHandler   getElapsedRealtime -> milliseconds since boot
//   ...android.ScreenAdapter      (object) GetAndroidVersion -> 33, GetHasNotchInScreen -> false
//   ...android.CountryCodeHandler getCountryCode -> "US"
//   ...android.PermissionManager  isNotificationEnabled -> true, intentToNotification
//   ...android.PhotoManager       savePhoto
//   ...android.InstallAPKHandler  installAPK
//   com.tolvane.utils.Vibrate     hasVibrator -> true, playSingleVibrate, playWaveVibrate
//   com.tolvane.sdk.GoogleUMP     GetInstance -> an object; RequestInfo, GetAvailable -> false,
//                                 PresentForm, Reset
//   the player class              currentActivity -> the activity object, whose
//                                 getApplicationContext gives the context object
// An answer script may throw: the error reaches the caller, as a native exception would.
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace m3::plat {

class ClockSource;

struct NativeObject {
    uint32_t id = 0;  // 0: none
    std::string className;
    explicit operator bool() const { return id != 0; }
    bool operator==(const NativeObject&) const = default;
};

using NativeValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, NativeObject>;
using NativeArgs = std::vector<NativeValue>;

enum class NativeStatus : uint8_t { Ok = 0, ClassUnavailable = 1 };

struct NativeAnswer {
    NativeStatus status = NativeStatus::Ok;
    NativeValue value;
    bool ok() const { return status == NativeStatus::Ok; }
    template <class T>
    T as(T fallback = {}) const {
        const T* v = std::get_if<T>(&value);
        return v ? *v : fallback;
    }
};

class NativeClass {
public:
    using Script = std::function<NativeValue(const NativeArgs&)>;

    explicit NativeClass(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // The answer of a method (static or on an object of this class) or of a static field.
    NativeClass& answer(std::string method, NativeValue value);
    NativeClass& answer(std::string method, Script script);
    NativeValue invoke(const std::string& method, const NativeArgs& args) const;  // monostate unscripted

private:
    std::string name_;
    std::map<std::string, Script, std::less<>> scripts_;
};

class NativeBridge {
public:
    static constexpr std::string_view kAppPackage = "com.kifa.didor3.free.games.android";
    static constexpr std::string_view kPlayerClass = "com.kifa.didor3.free.games.android.GameActivity";
    static constexpr std::string_view kActivityClass = "android.app.Activity";
    static constexpr std::string_view kContextClass = "android.content.Context";

    enum class CallKind : uint8_t { Static, Field, New, Instance };
    struct Call {
        CallKind kind;
        std::string className;
        std::string method;  // the field for Field, empty for New
        NativeArgs args;
        uint32_t object = 0;  // Instance: the object's id
    };

    explicit NativeBridge(const ClockSource& clock);  // defines the Linux defaults
    NativeBridge(const NativeBridge&) = delete;
    NativeBridge& operator=(const NativeBridge&) = delete;

    bool hasClass(std::string_view name) const;
    NativeAnswer callStatic(std::string_view className, std::string_view method, NativeArgs args = {});
    NativeAnswer getStatic(std::string_view className, std::string_view field);
    NativeAnswer newObject(std::string_view className, NativeArgs args = {});
    NativeAnswer call(const NativeObject& object, std::string_view method, NativeArgs args = {});

    // ---- Scripting ----
    NativeClass& define(std::string name);  // a new empty class, or the existing one
    NativeClass* find(std::string_view name);
    void remove(std::string_view name);              // the class becomes unavailable
    NativeObject makeObject(std::string className);  // an object a script can hand out

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsTo(std::string_view className, std::string_view method) const;
    void clearCalls() { calls_.clear(); }

private:
    NativeAnswer dispatch(CallKind kind, std::string_view className, std::string_view method, NativeArgs args,
                          uint32_t object);

    std::map<std::string, std::unique_ptr<NativeClass>, std::less<>> classes_;
    std::vector<Call> calls_;
    uint32_t nextObject_ = 1;
};

}  // namespace m3::plat
