#pragma once

// TemplateSnapshot: lays out one template on a headless platform of the given screen size and
// draws it into a software surface, with the fonts measuring its texts. A template whose root has
// no canvas is placed under a screen canvas named "RootCanvas".

#include "platform/base/Result.h"

#include <SDL.h>

#include <filesystem>
#include <memory>

namespace m3::plat {

struct SnapshotOptions {
    int width = 1080;  // screen pixels
    int height = 1920;
    std::filesystem::path sprites;  // empty: "<template folder>/../sprites"
};

// The drawn surface (RGBA32), or the error.
Result<std::shared_ptr<SDL_Surface>> snapshotTemplate(const std::filesystem::path& file,
                                                      const SnapshotOptions& options);
Result<> savePng(SDL_Surface& surface, const std::filesystem::path& file);

}  // namespace m3::plat
