#pragma once

// SdlWindow: a real window for a platform. pumpEvents() turns SDL's events into the input
// module's events and the application's reports: mouse, wheel, fingers, the game's keys, text for
// the focused input field (Enter ends its edit), focus and minimise reports, and close as quit.
// Under the touch profile the left mouse button also drives finger 0. present() draws the frame.
// The screen keeps its pixel size whatever the window's size (logical size).

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace m3::plat {

class Platform;

class SdlWindow {
public:
    // Opens a window of the platform's screen size times windowScale.
    SdlWindow(Platform& platform, SdlFonts& fonts, std::string title, float windowScale = 1.0f);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    Uint32 windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

    void pumpEvents();
    void present();
    bool savePng(const std::filesystem::path& file);
    // The flushes of the renderer made on the platform's asking (GraphicsSettings::requestFlush).
    std::uint64_t flushes() const { return flushes_; }

private:
    void handle(const SDL_Event& e);

    Platform& platform_;
    SdlFonts& fonts_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
    std::string error_;
    bool leftHeld_ = false;
    std::uint64_t flushesAsked_ = 0;
    std::uint64_t flushes_ = 0;
};

}  // namespace m3::plat
