#pragma once

// ServerClientServices: what the game server client asks of the layers above it (overlays and
// pages, the team socket), so that it never includes them. The game passes its implementation
// at start-up; tests pass a recorder. Main thread.

#include <functional>
#include <optional>
#include <string>

namespace m3 {

class ServerClientServices {
public:
    virtual ~ServerClientServices() = default;

    // The busy spinner overlay: shown after delaySeconds unless closed first.
    virtual void ShowCircleLoading(float delaySeconds) = 0;
    virtual void CloseCircleLoading() = 0;
    // The no-network tips page with its title, text and button keys; onConfirm may be empty.
    virtual void OpenNoNetTips(const std::string& titleKey, const std::string& textKey,
                               const std::string& buttonKey, std::function<void()> onConfirm) = 0;
    // The team socket's address; none when the router gave none.
    virtual void SetWebSocketUrl(const std::optional<std::string>& url) = 0;
};

}  // namespace m3
