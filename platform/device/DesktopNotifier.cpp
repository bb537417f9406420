/*
 * Shows and closes desktop pop-ups by calling the notification service over D-Bus, with the sd-bus
 * functions looked up at run time instead of linked. notify() and close() both start with
 * connect(), which loads the function table once for the process and opens one connection per
 * notifier, kept until the destructor. A failed connect leaves no connection behind, so the next
 * call tries again. error_ holds the text of the latest failure and is meaningful only after a
 * call that answered none or false.
 */
#include "platform/device/DesktopNotifier.h"

#include <cstring>
#include <dlfcn.h>
#include <string>
#include <systemd/sd-bus.h>
#include <type_traits>

namespace m3::plat {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// sd-bus, opened on the first pop-up: the game does not load it (and what it pulls in) at start.
struct Bus {
    // decltype takes just the type from the header's declaration, so calls are still checked
    // against the real signatures though no symbol is referenced.
    decltype(&sd_bus_open_user) openUser = nullptr;
    decltype(&sd_bus_new) create = nullptr;
    decltype(&sd_bus_set_address) setAddress = nullptr;
    decltype(&sd_bus_set_bus_client) setBusClient = nullptr;
    decltype(&sd_bus_start) start = nullptr;
    decltype(&sd_bus_set_method_call_timeout) setTimeout = nullptr;
    decltype(&sd_bus_call_method) call = nullptr;
    decltype(&sd_bus_message_read) read = nullptr;
    decltype(&sd_bus_message_unref) unrefMessage = nullptr;
    decltype(&sd_bus_error_free) freeError = nullptr;
    decltype(&sd_bus_error_is_set) errorIsSet = nullptr;
    decltype(&sd_bus_unref) unref = nullptr;
    decltype(&sd_bus_flush_close_unref) close = nullptr;
    std::string error;  // why it is not there

    static const Bus& get() {
        // The local static makes load() run once, on first use. A failed load is kept too: later
        // calls see the same error and do not try the library again.
        static const Bus bus = load();
        return bus;
    }
    bool ok() const { return error.empty(); }

private:
    static Bus load() {
        Bus b;
        void* lib = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            b.error = std::string("no D-Bus library: ") + dlerror();
            return b;
        }
        bool all = true;
        // dlsym gives a void*, so each pointer is cast to the type of the member it fills.
        auto take = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            all = all && fn != nullptr;
        };
        take(b.openUser, "sd_bus_open_user");
        take(b.create, "sd_bus_new");
        take(b.setAddress, "sd_bus_set_address");
        take(b.setBusClient, "sd_bus_set_bus_client");
        take(b.start, "sd_bus_start");
        take(b.setTimeout, "sd_bus_set_method_call_timeout");
        take(b.call, "sd_bus_call_method");
        take(b.read, "sd_bus_message_read");
        take(b.unrefMessage, "sd_bus_message_unref");
        take(b.freeError, "sd_bus_error_free");
        take(b.errorIsSet, "sd_bus_error_is_set");
        take(b.unref, "sd_bus_unref");
        take(b.close, "sd_bus_flush_close_unref");
        // One missing function makes the whole table not ok(), so callers test ok() once and never
        // a single pointer.
        if (!all) b.error = "the D-Bus library lacks a function it needs";
        return b;  // the library stays open for the process
    }
};

// A named error sent back over the bus wins over the plain code. Otherwise r is a negative errno:
// -2 becomes strerror(2).
std::string describe(const Bus& bus, int r, const sd_bus_error* e) {
    if (e && bus.errorIsSet(e))
        return std::string(e->name) + (e->message ? std::string(": ") + e->message : "");
    return std::strerror(r < 0 ? -r : r);
}

}  // namespace

DesktopNotifier::DesktopNotifier(std::string address) : address_(std::move(address)) {}

DesktopNotifier::~DesktopNotifier() {
    // bus_ is set only after a good load, so the close pointer is valid here.
    if (bus_) Bus::get().close(bus_);
}

bool DesktopNotifier::connect() {
    if (bus_) return true;
    const Bus& api = Bus::get();
    if (!api.ok()) {
        error_ = api.error;
        return false;
    }
    sd_bus* bus = nullptr;
    int r = 0;
    if (address_.empty()) {
        r = api.openUser(&bus);
    } else if ((r = api.create(&bus)) >= 0) {
        // The address and the bus-client flag must be set before start. Each step runs only if the
        // one before gave 0 or more, so r keeps the first failure.
        if ((r = api.setAddress(bus, address_.c_str())) >= 0 && (r = api.setBusClient(bus, 1)) >= 0)
            r = api.start(bus);
    }
    if (r < 0) {
        error_ = "no session bus: " + describe(api, r, nullptr);
        // create may have succeeded before a later step failed; this gives that half-made
        // connection back.
        if (bus) api.unref(bus);
        return false;
    }
    // sd-bus counts in microseconds: 2000 ms becomes 2000000.
    api.setTimeout(bus, static_cast<std::uint64_t>(kReplyTimeout.count()) * 1000u);
    bus_ = bus;
    return true;
}

std::optional<std::uint32_t> DesktopNotifier::notify(const std::string& appName, std::uint32_t replaces,
                                                     const std::string& summary, const std::string& body) {
    if (!connect()) return std::nullopt;
    const Bus& api = Bus::get();
    sd_bus_error e = SD_BUS_ERROR_NULL;
    // In the call's arguments each array (as, a{sv}) begins with its element count, so a lone 0
    // passes it empty.
    sd_bus_message* reply = nullptr;
    // (app name, replaced id, icon, summary, body, actions, hints, expiry: the service's default)
    int r = api.call(bus_, kService, kPath, kService, "Notify", &e, &reply, "susssasa{sv}i", appName.c_str(),
                     replaces, "", summary.c_str(), body.c_str(), 0, 0, -1);
    std::uint32_t id = 0;
    if (r >= 0) r = api.read(reply, "u", &id);
    // The text is built before freeError, which releases the strings that describe() reads.
    if (r < 0) error_ = "the notification service did not answer: " + describe(api, r, &e);
    api.freeError(&e);
    // reply is still null when the call failed; unref accepts that.
    api.unrefMessage(reply);
    if (r < 0) return std::nullopt;
    return id;
}

bool DesktopNotifier::close(std::uint32_t id) {
    if (!connect()) return false;
    const Bus& api = Bus::get();
    sd_bus_error e = SD_BUS_ERROR_NULL;
    // No reply is asked for, as success only means that the service answered without an error.
    const int r = api.call(bus_, kService, kPath, kService, "CloseNotification", &e, nullptr, "u", id);
    if (r < 0) error_ = "the notification service did not answer: " + describe(api, r, &e);
    api.freeError(&e);
    return r >= 0;
}

}  // namespace m3::plat
