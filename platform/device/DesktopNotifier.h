#pragma once

// DesktopNotifier: desktop pop-ups through the freedesktop notification service
// (org.freedesktop.Notifications) on a session bus. Every call is bounded by a reply time-out;
// with no bus or no service it answers none or false and says why in error(). Main thread only.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

struct sd_bus;

namespace m3::plat {

class DesktopNotifier {
public:
    static constexpr std::chrono::milliseconds kReplyTimeout{2000};

    // address: a D-Bus address ("unix:path=..."); empty: the user's session bus.
    explicit DesktopNotifier(std::string address = {});
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Shows a pop-up (replacing the service's pop-up `replaces`, 0: none) and gives the service's
    // id for it.
    std::optional<std::uint32_t> notify(const std::string& appName, std::uint32_t replaces,
                                        const std::string& summary, const std::string& body);
    bool close(std::uint32_t id);
    const std::string& error() const { return error_; }

private:
    bool connect();

    std::string address_;
    sd_bus* bus_ = nullptr;
    std::string error_;
};

}  // namespace m3::plat
