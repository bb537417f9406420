#pragma once

// BannerOpener: opens a banner page (level start, mission complete) whose closing lets play go
// on. The close callback runs once: when the page has closed, or at once, logged, when the page
// cannot open (no window handler, refused, already open or requested, no template, no page
// class), so a
// banner that fails never leaves the level waiting. A request that waits in the window queue is
// watched each frame until it opens or is dropped. The callback is held by the owner: gone with
// it, nothing runs.
//
// Main thread only.

#include <functional>
#include <string>

namespace m3::plat {
class Component;
}

namespace m3 {

class BannerOpener {
public:
    static void Open(plat::Component& owner, const std::string& windowName, std::function<void()> onClosed);
};

}  // namespace m3
