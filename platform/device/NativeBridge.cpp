/*
 * Answers calls to native classes from a table of scripts and logs them for later inspection. The
 * constructor fills the table with defaults, and define(), find() and remove() change it
 * afterwards. Static calls, field reads, constructions and instance calls meet in dispatch(),
 * which logs first, then looks up the class and runs the method's script. An object is just an id
 * and a class name, so scripts belong to the class and are not told which object was called.
 */
#include "platform/device/NativeBridge.h"

#include "platform/time/ClockSource.h"

#include <utility>

namespace m3::plat {

namespace {

constexpr std::size_t kMaxRecordedCalls = 8192;  // a long run keeps the newest half

std::string appClass(std::string_view simpleName) {
    return std::string(NativeBridge::kAppPackage) + "." + std::string(simpleName);
}

}  // namespace

// A fixed value is wrapped in a script that ignores its arguments, so invoke() has one kind of
// answer to handle.
NativeClass& NativeClass::answer(std::string method, NativeValue value) {
    return answer(std::move(method), [value = std::move(value)](const NativeArgs&) { return value; });
}

// A second answer for the same method replaces the first. Returning the class lets calls be
// chained.
NativeClass& NativeClass::answer(std::string method, Script script) {
    scripts_[std::move(method)] = std::move(script);
    return *this;
}

NativeValue NativeClass::invoke(const std::string& method, const NativeArgs& args) const {
    const auto it = scripts_.find(method);
    // An empty std::function would throw when called, so it counts as unscripted.
    return it == scripts_.end() || !it->second ? NativeValue{} : it->second(args);
}

// The clock is held by reference and read on each call, so it must outlive the bridge.
NativeBridge::NativeBridge(const ClockSource& clock) {
    define(appClass("LocalTimeHandler")).answer("getElapsedRealtime", [&clock](const NativeArgs&) {
        return NativeValue{clock.bootMillis()};
    });
    define(appClass("ScreenAdapter"))
        .answer("GetAndroidVersion", NativeValue{int32_t(33)})
        .answer("GetHasNotchInScreen", NativeValue{false});
    define(appClass("CountryCodeHandler")).answer("getCountryCode", NativeValue{std::string("US")});
    define(appClass("PermissionManager")).answer("isNotificationEnabled", NativeValue{true});
    // Defined without answers: calls to it give Ok with an empty value, where an undefined class
    // gives ClassUnavailable.
    define(appClass("PhotoManager"));
    define(appClass("InstallAPKHandler"));
    define("com.tolvane.utils.Vibrate").answer("hasVibrator", NativeValue{true});
    define("com.tolvane.sdk.GoogleUMP")
        .answer("GetInstance",
                [this](const NativeArgs&) { return NativeValue{makeObject("com.tolvane.sdk.GoogleUMP")}; })
        .answer("GetAvailable", NativeValue{false});
    // Made once, so each currentActivity read gives the same object (id 1, the context id 2),
    // while GoogleUMP's GetInstance makes a new id per call.
    const NativeObject activity = makeObject(std::string(kActivityClass));
    const NativeObject context = makeObject(std::string(kContextClass));
    define(std::string(kPlayerClass)).answer("currentActivity", NativeValue{activity});
    define(std::string(kActivityClass)).answer("getApplicationContext", NativeValue{context});
    define(std::string(kContextClass));
}

bool NativeBridge::hasClass(std::string_view name) const {
    return classes_.find(name) != classes_.end();
}

NativeAnswer NativeBridge::callStatic(std::string_view className, std::string_view method, NativeArgs args) {
    return dispatch(CallKind::Static, className, method, std::move(args), 0);
}

NativeAnswer NativeBridge::getStatic(std::string_view className, std::string_view field) {
    return dispatch(CallKind::Field, className, field, {}, 0);
}

NativeAnswer NativeBridge::newObject(std::string_view className, NativeArgs args) {
    // An unknown class is still logged, with object 0, and uses up no id.
    if (!hasClass(className)) return dispatch(CallKind::New, className, {}, std::move(args), 0);
    const NativeObject object = makeObject(std::string(className));
    NativeAnswer answer = dispatch(CallKind::New, className, {}, std::move(args), object.id);
    answer.value = object;
    return answer;
}

NativeAnswer NativeBridge::call(const NativeObject& object, std::string_view method, NativeArgs args) {
    // A null object is turned away before dispatch(), so this call does not appear in the log.
    if (!object) return {NativeStatus::ClassUnavailable, {}};
    return dispatch(CallKind::Instance, object.className, method, std::move(args), object.id);
}

NativeAnswer NativeBridge::dispatch(CallKind kind, std::string_view className, std::string_view method,
                                    NativeArgs args, uint32_t object) {
    // At 8192 entries the oldest 4096 go, leaving 4097 with the new one. Dropping half at a time
    // keeps the costly shift of the vector rare.
    if (calls_.size() >= kMaxRecordedCalls)
        calls_.erase(calls_.begin(), calls_.begin() + std::ptrdiff_t(kMaxRecordedCalls / 2));
    // Logged before the lookup, so calls to undefined classes and calls whose script throws are
    // recorded too. args is copied because the script still needs it below.
    calls_.push_back({kind, std::string(className), std::string(method), args, object});
    const auto it = classes_.find(className);
    if (it == classes_.end()) return {NativeStatus::ClassUnavailable, {}};
    // Ok with an empty value; newObject() puts the object in.
    if (kind == CallKind::New) return {};
    return {NativeStatus::Ok, it->second->invoke(std::string(method), args)};
}

NativeClass& NativeBridge::define(std::string name) {
    auto it = classes_.find(name);
    if (it == classes_.end()) {
        // The class takes a copy of the name first, because the next line moves it into the key.
        auto cls = std::make_unique<NativeClass>(name);
        it = classes_.emplace(std::move(name), std::move(cls)).first;
    }
    // Each class has its own heap allocation, so this reference holds while others are added,
    // until remove() takes the class out.
    return *it->second;
}

NativeClass* NativeBridge::find(std::string_view name) {
    const auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

void NativeBridge::remove(std::string_view name) {
    const auto it = classes_.find(name);
    if (it != classes_.end()) classes_.erase(it);
}

NativeObject NativeBridge::makeObject(std::string className) {
    const uint32_t id = nextObject_++;
    // After 4294967295 the counter wraps to 0, which means no object, so it goes on from 1.
    if (nextObject_ == 0) nextObject_ = 1;
    return {id, std::move(className)};
}

// Returns copies, which outlive clearCalls() and the trimming in dispatch(). An empty method finds
// constructions.
std::vector<NativeBridge::Call> NativeBridge::callsTo(std::string_view className,
                                                      std::string_view method) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.className == className && c.method == method) out.push_back(c);
    return out;
}

}  // namespace m3::plat
