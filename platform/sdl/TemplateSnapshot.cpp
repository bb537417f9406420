/*
 * Turns a template file, or a platform that is already running, into an RGBA32 surface or a PNG.
 * The template path builds a private headless platform, sets its size, folders and fonts, loads
 * the file, advances the frames that lay it out, and then hands over to the same screenshot code a
 * running platform uses. Each step that fails ends the work with an error result, so a caller gets
 * a picture only when all of them passed.
 */
#include "platform/sdl/TemplateSnapshot.h"

#include "platform/HeadlessRunner.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <SDL_image.h>

namespace m3::plat {

Result<std::shared_ptr<SDL_Surface>> snapshotTemplate(const std::filesystem::path& file,
                                                      const SnapshotOptions& options) {
    if (options.width < 1 || options.height < 1 || options.width > 8192 || options.height > 8192) {
        return makeError("size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                         " refused: each side 1..8192");
    }
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    if (!platform.app().setScreenSize(options.width, options.height)) return makeError("bad screen size");
    // The default folders are found from the template's own place: for ui/templates/A.json the
    // sprites are in ui/templates/../sprites.
    platform.ui().setSpriteFolder(options.sprites.empty() ? file.parent_path() / ".." / "sprites"
                                                          : options.sprites);
    // Set before the load, and the same object is passed to screenshot() below, which refuses
    // texts measured with other fonts.
    const std::shared_ptr<SdlFonts> fonts = layOutWithSdlFonts(platform);
    platform.ui().templates().setDataFolder(options.data.empty() ? file.parent_path() / ".." / ".." / "anim"
                                                                 : options.data);
    if (options.prepare) options.prepare(platform);
    Result<Node*> loaded = platform.ui().templates().load(file, nullptr);
    if (!loaded) return makeError(loaded.error());
    Node* root = loaded.value();
    // Checked before drawing, so a broken image ends in an error naming the template file instead
    // of a picture with a hole.
    if (Result<> images = TemplateLoader::checkImages(*root); !images)
        return makeError(file.string() + ": " + images.error());
    if (!root->getComponent<Canvas>()) {
        Node& canvas = platform.scenes().activeScene().createRoot("RootCanvas");
        canvas.addComponent<RectTransform>();
        canvas.addComponent<Canvas>();
        canvas.addComponent<GraphicRaycaster>();
        root->setParent(&canvas, false);
    }
    runner.advance(2);  // layouts and meshes in the canvas phase
    // Both references are for the duration of the call: the runner behind them ends with this
    // function.
    if (options.inspect) options.inspect(platform, *root);
    return screenshot(platform, *fonts);
}

Result<std::shared_ptr<SDL_Surface>> screenshot(Platform& platform, SdlFonts& fonts) {
    // Texts laid out by other metrics than the glyphs drawn show their letters apart or overlapping.
    const auto* measurer = dynamic_cast<const SdlTextMeasurer*>(&platform.ui().measurer());
    // Compares identity, not content: a second SdlFonts object counts as different fonts. Even
    // then only a text with a non-empty layout is refused, so a frame without text can still be
    // drawn.
    if (measurer == nullptr || measurer->fonts().get() != &fonts) {
        if (const auto list = platform.ui().drawList()) {
            for (const DrawEntry& e : *list) {
                const auto* text = dynamic_cast<const TextGraphic*>(e.graphic);
                if (text != nullptr && !text->layout().empty())
                    return makeError(
                        "a text was laid out without the fonts the picture draws it with "
                        "(lay out with layOutWithSdlFonts)");
            }
        }
    }
    OffscreenCanvas target(platform.app().screenWidth(), platform.app().screenHeight());
    if (!target.ok()) return makeError(std::string("offscreen surface: ") + SDL_GetError());
    {
        SdlRenderer renderer(target.surface(), fonts);
        renderer.draw(platform);
        // Carries out what SDL still has queued for the target, so the surface is complete before
        // it is copied.
        SDL_RenderPresent(target.renderer());
    }
    // The copy has its own pixels and outlives target; the shared pointer frees it through
    // SDL_FreeSurface.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(target.surface(), SDL_PIXELFORMAT_RGBA32, 0);
    if (!copy) return makeError(std::string("copy: ") + SDL_GetError());
    return std::shared_ptr<SDL_Surface>(copy, SDL_FreeSurface);
}

Result<> screenshot(Platform& platform, SdlFonts& fonts, const std::filesystem::path& file) {
    auto shot = screenshot(platform, fonts);
    if (!shot) return makeError(shot.error());
    return savePng(*shot.value(), file);
}

Result<> savePng(SDL_Surface& surface, const std::filesystem::path& file) {
    if (IMG_SavePNG(&surface, file.c_str()) != 0) return makeError(file.string() + ": " + IMG_GetError());
    return {};
}

}  // namespace m3::plat
