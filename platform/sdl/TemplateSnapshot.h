#pragma once

// TemplateSnapshot: lays out one template on a headless platform of the given screen size and
// draws it into a software surface, with the fonts measuring its texts. A template whose root has
// no canvas is placed under a screen canvas named "RootCanvas". screenshot() draws whatever a
// running platform shows now, at its screen size, with no window.

#include "platform/base/Result.h"

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace m3::plat {

class Node;
class Platform;

struct SnapshotOptions {
    int width = 1080;  // screen pixels
    int height = 1920;
    std::filesystem::path sprites;  // empty: "<template folder>/../sprites"
    std::filesystem::path data;     // controllers, skeletons, clips; empty: "<template folder>/../../anim"
    // Run on the fresh platform before the template loads: a game registers the component types
    // its templates name here.
    std::function<void(Platform&)> prepare;
    // Run once the template is laid out, before it is drawn, with its root: a check reads the
    // placed rects here.
    std::function<void(Platform&, Node&)> inspect;
};

// The drawn surface (RGBA32), or the error.
Result<std::shared_ptr<SDL_Surface>> snapshotTemplate(const std::filesystem::path& file,
                                                      const SnapshotOptions& options);
Result<> savePng(SDL_Surface& surface, const std::filesystem::path& file);

class SdlFonts;
// The platform's current frame (RGBA32) as the SDL front end draws it, or the error.
Result<std::shared_ptr<SDL_Surface>> screenshot(Platform& platform, SdlFonts& fonts);
// The same, written to a PNG file.
Result<> screenshot(Platform& platform, SdlFonts& fonts, const std::filesystem::path& file);

}  // namespace m3::plat
