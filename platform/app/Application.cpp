/*
 * Checks screen sizes and web addresses before accepting them, and turns queued focus and pause
 * reports into listener calls. Reports gather in reports_ until pump() moves them out and runs the
 * matching list for each, in arrival order. Both quit() and a pause report run the save callback,
 * if one is set.
 */
#include "platform/app/Application.h"

#include "platform/base/Log.h"

#include <string>
#include <utility>

namespace m3::plat {

bool Application::setScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log_.error("screen size " + std::to_string(width) + "x" + std::to_string(height) +
                   " refused: both sides must be above zero");
        return false;
    }
    screenWidth_ = width;
    screenHeight_ = height;
    return true;
}

void Application::quit() {
    quitRequested_ = true;
    if (saveNow_) saveNow_();
}

void Application::pump() {
    // A listener may report again: that report waits for the next frame.
    std::vector<Report> reports = std::exchange(reports_, {});
    for (const Report& report : reports) {
        const bool focus = report.kind == Report::Focus;
        (focus ? focusChanged_ : pauseChanged_)
            .runGuarded(
                [&](std::string_view what) {
                    log_.error(std::string(focus ? "focus" : "pause") +
                               " report: a listener failed: " + std::string(what));
                },
                report.value);
        // Comes after the listeners, so the save follows whatever they did on the pause. Focus
        // reports and a resume (value false) skip it.
        if (!focus && report.value && saveNow_) saveNow_();  // a paused app may be killed unasked
    }
}

}  // namespace m3::plat

namespace m3::plat {

bool Application::openURL(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    bool clean = url.size() <= 4096;
    // Read as unsigned, so bytes from 0x80 up, as in UTF-8 text, pass; as negative chars they
    // would fail c > 0x20.
    for (unsigned char c : url) clean = clean && c > 0x20 && c != 0x7f;
    if (!scheme || !clean) {
        log_.error("openURL refused '" + url.substr(0, 200) + "': only plain http(s) addresses open");
        return false;
    }
    openedURLs_.push_back(url);
    if (urlOpener_) urlOpener_(url);
    return true;
}

}  // namespace m3::plat
