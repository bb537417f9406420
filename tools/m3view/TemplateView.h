#pragma once

// TemplateView: what m3view draws. A template is laid out on a headless platform that knows every
// component type the game registers, and drawn to a software surface; with a language it is drawn
// in a running game whose texts come from the assets folder's language table.

#include "ui/text/MyLocalizeHandler.h"

#include "core/config/AppEnums.h"

#include "platform/base/Result.h"
#include "platform/sdl/TemplateSnapshot.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace m3::view {

// The language table file (ConfigLanguage_TableData.json), or one line naming the file and what
// is wrong with it (never its content).
plat::Result<MyLocalizeHandler::LanguageLookup> readLanguageTable(const std::filesystem::path& file);

// The drawn template (RGBA32), or one line naming the file and what is wrong.
plat::Result<std::shared_ptr<SDL_Surface>> drawTemplate(const std::filesystem::path& file,
                                                        plat::SnapshotOptions options,
                                                        std::optional<ELanguageType> language);

}  // namespace m3::view
