#pragma once

// Application: what the device tells the game and what the game asks of it: the device profile,
// the screen size in pixels, full screen, quitting, and the focus and pause reports.
//
// Focus and pause reports come from the front end (or a test) at any time on the main thread;
// they are queued and handed out in the pump phase of the next frame, in the order they came,
// each to its own list (focusChanged or pauseChanged). A failing listener is logged and the rest
// of that list still runs. Main thread only.

#include "platform/base/CallbackList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace m3::plat {

class Log;

// Which device the build poses as. Android takes the touch paths, Desktop the pointer paths.
enum class DeviceProfile : uint8_t { Android = 0, Desktop = 1 };

class Application {
public:
    explicit Application(Log& log) : log_(log) {}
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // ---- Device ----
    DeviceProfile profile() const { return profile_; }
    void setProfile(DeviceProfile profile) { profile_ = profile; }
    bool isMobileDevice() const { return profile_ == DeviceProfile::Android; }

    // ---- Screen (pixels) ----
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    bool setScreenSize(int width, int height);  // both above zero, else refused with an error log
    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }

    // ---- Quitting: a flag the front end reads; nothing here ends the process ----
    void quit();
    bool isQuitRequested() const { return quitRequested_; }

    // ---- Clipboard and browser ----
    void clipboardSet(std::string text) { clipboard_ = std::move(text); }
    const std::string& clipboard() const { return clipboard_; }
    // Hands an http(s) address to the opener (the front end's browser call; headless: recorded
    // only). Anything else, or an address with control characters, is refused with an error log.
    // Nothing is passed through a shell.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    void setURLOpener(std::function<void(const std::string&)> opener) { urlOpener_ = std::move(opener); }

    // ---- Language and sleep ----
    // The device's language by its English name ("English", "ChineseSimplified", ...); settable.
    const std::string& systemLanguage() const { return systemLanguage_; }
    void setSystemLanguage(std::string language) { systemLanguage_ = std::move(language); }
    bool neverSleep() const { return neverSleep_; }  // the screen stays on while set
    void setNeverSleep(bool neverSleep) { neverSleep_ = neverSleep; }

    // ---- Focus and pause ----
    void reportFocus(bool focused) { reports_.push_back({Report::Focus, focused}); }
    void reportPause(bool paused) { reports_.push_back({Report::Pause, paused}); }
    CallbackList<bool>& focusChanged() { return focusChanged_; }
    CallbackList<bool>& pauseChanged() { return pauseChanged_; }

    // ---- Frame loop only ----
    void pump();  // hands out the queued reports
    // What must reach the disk before the process may go (the stored settings): run inside
    // quit() and right after the listeners of a pause report, since neither waits for a frame end.
    void setSaveNow(std::function<void()> saveNow) { saveNow_ = std::move(saveNow); }

private:
    struct Report {
        enum Kind : uint8_t { Focus, Pause } kind;
        bool value;
    };

    Log& log_;
    DeviceProfile profile_ = DeviceProfile::Android;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    bool fullScreen_ = false;
    std::string systemLanguage_ = "English";
    bool neverSleep_ = false;
    bool quitRequested_ = false;
    std::vector<Report> reports_;
    CallbackList<bool> focusChanged_;
    CallbackList<bool> pauseChanged_;
    std::function<void()> saveNow_;
    std::string clipboard_;
    std::vector<std::string> openedURLs_;
    std::function<void(const std::string&)> urlOpener_;
};

}  // namespace m3::plat
