// m3fishpath: the fish path file's tool. `FILE` opens the path tool scene in a window; `missing
// FILE` lists the cells without a path; `fill FILE` adds computed paths for them. One line on
// stdout; exit 0 done, 1 cells missing (missing) or a save that failed (window), 2 bad input.

#include "tools/m3fishpath/BezierSave.h"
#include "tools/m3fishpath/FishPathEditor.h"
#include "tools/m3fishpath/FishPathScene.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#ifdef M3FISHPATH_WINDOW
#include "platform/Platform.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/time/ClockSource.h"

#include <SDL.h>

#include <chrono>
#include <memory>
#include <thread>
#endif

namespace {

constexpr const char* kUsage =
    "usage: m3fishpath FILE | missing FILE | fill FILE | --help\n"
    "  FILE          open the path tool in a window on FILE (made by the first save): move the target\n"
    "                cell with the buttons or the two inputs, drag the two control points, preview,\n"
    "                save; closing the window prints one JSON line\n"
    "  missing FILE  print the target cells (-8..8 x -10..10) without a path, as one JSON line;\n"
    "                exit 1 when any is missing\n"
    "  fill FILE     add computed paths for the missing cells and replace the file atomically\n"
    "exit codes: 0 done, 1 cells missing (missing) or a save failed (window), 2 bad input\n";

// Puts the error on stdout as JSON for scripts and on stderr as plain text for people. It returns
// the bad input code 2, so callers can write `return fail(...)`.
int fail(const std::string& error) {
    std::cout << nlohmann::json{{"error", error}}.dump() << std::endl;
    std::cerr << "m3fishpath: " << error << '\n';
    return 2;
}

#ifdef M3FISHPATH_WINDOW
// What a window session ends with: the records held and the saves made.
struct Session {
    // Counts the list in memory, which can hold records whose save failed.
    std::size_t records = 0;
    std::size_t saved = 0;
    std::size_t failed = 0;
};

// The order of the locals matters: the window uses the platform and the fonts, so it is declared
// after them and destroyed before them. Every early return unwinds in that same order.
m3::Result<Session> runSession(const std::string& file) {
    namespace plat = m3::plat;
    plat::SystemClock clock;
    plat::Platform platform(clock);
    platform.app().setProfile(plat::DeviceProfile::Desktop);
    if (!platform.app().setScreenSize(1200, 900)) return m3::makeError("the window size was refused");
    const m3::Result<m3fishpath::BezierSave*> opened =
        m3fishpath::OpenFishPathScene(platform, m3fishpath::FishPathSceneTemplate(), file);
    if (!opened) return m3::makeError(opened.error());
    // Held as a Ref because the scene owns the component and may destroy it during the loop;
    // alive() and get() then tell, where a plain pointer would dangle.
    const plat::Ref<m3fishpath::BezierSave> tool(*opened.value());
    const std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform);
    plat::SdlWindow window(platform, *fonts, "m3fishpath " + file);
    if (!window.ok()) return m3::makeError(window.error());
    constexpr auto kFrame = std::chrono::microseconds(16667);
    for (int frame = 1; !platform.app().isQuitRequested(); ++frame) {
        const auto begin = std::chrono::steady_clock::now();
        window.pumpEvents();
        platform.runFrame();
        window.present();
        // Checked once, after the second frame: a tool that is not ready by then ends the session
        // with an error instead of leaving a window that does nothing.
        if (frame == 2 && (!tool.alive() || !tool->IsReady()))
            return m3::makeError(file + ": the tool scene did not start");
        // The time spent on the frame counts towards its 16.667 ms: after 5 ms of work the sleep
        // is about 11.7 ms. A frame that ran over does not sleep, and later frames do not catch
        // up, since begin is taken anew each round.
        std::this_thread::sleep_until(begin + kFrame);
    }
    m3fishpath::BezierSave* t = tool.get();
    if (t == nullptr) return m3::makeError("the tool scene went away");
    // A save waits a short while before it is written, so one clicked just before closing may
    // still be pending. It has to be flushed before the counts below are read.
    t->FlushPendingSave();
    return Session{t->Editor().Records().size(), t->SavesWritten(), t->SavesFailed()};
}
#endif

int runWindow(const std::string& file) {
    // A file that is there but does not load is refused before a save could write over it.
    if (const auto loaded = m3::FishBezierFile::Load(file); !loaded) return fail(loaded.error());
#ifndef M3FISHPATH_WINDOW
    return fail("this build has no window (SDL2 was not found)");
#else
    const m3::Result<Session> session = runSession(file);
    // Runs after runSession has returned, so its window and fonts are already gone, and before the
    // error check, so a failed session gets it too.
    SDL_Quit();  // what SDL keeps for the process goes with it
    if (!session) return fail(session.error());
    const Session& s = session.value();
    std::cout << nlohmann::json{{"file", file},
                                {"records", s.records},
                                {"saved", s.saved},
                                {"failed", s.failed}}
                     .dump()
              << std::endl;
    // One failed save is enough for exit code 1, however many others were written.
    return s.failed > 0 ? 1 : 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    // A lone argument is a file name unless it is empty or starts with a dash, so even `missing`
    // without a FILE opens a window on a file of that name.
    if (args.size() == 1 && !args[0].empty() && args[0][0] != '-') return runWindow(args[0]);
    if (args.size() != 2 || (args[0] != "missing" && args[0] != "fill")) {
        std::cerr << kUsage;
        return fail("expected FILE, `missing FILE` or `fill FILE`");
    }
    m3fishpath::FishPathEditor tool(args[1]);
    tool.LoadFishBezierDatas();
    // Without this stop an unreadable file would pass for an empty list, and its cells would be
    // reported as missing.
    if (!tool.LoadError().empty()) return fail(tool.LoadError());
    if (args[0] == "missing") {
        // Starting from an array makes a complete file print [] and not null. Each cell becomes a
        // pair such as [-8,-10].
        nlohmann::json cells = nlohmann::json::array();
        for (const auto& [x, y] : tool.GetRestPoints()) cells.push_back({x, y});
        const bool any = !cells.empty();
        std::cout << nlohmann::json{{"file", args[1]}, {"missing", cells.size()}, {"cells", cells}}.dump()
                  << '\n';
        return any ? 1 : 0;
    }
    const std::size_t added = tool.FillRestPoints();
    // When no cell was missing the file is left untouched, not rewritten with the same content.
    if (added > 0) {
        if (const m3::Result<> saved = tool.WriteFile(); !saved) return fail(saved.error());
    }
    // records is counted after the fill, so it includes the added ones.
    std::cout
        << nlohmann::json{{"file", args[1]}, {"added", added}, {"records", tool.Records().size()}}.dump()
        << '\n';
    return 0;
}
