/*
 * Ties one SDL window to the platform: SDL events go in as queued input and application reports,
 * and the drawn frame comes out through an SdlRenderer. The constructor stops at its first failure
 * with the message in error_ and the later pointers still null, which is why present() and
 * savePng() test a pointer before they draw. SDL measures y from the top and the platform from the
 * bottom, so pointer positions are flipped on the way in. present() skips frames that did not
 * change, so whatever loses the shown picture has to call redrawAll().
 */
#include "platform/sdl/SdlWindow.h"

#include "platform/Platform.h"
#include "platform/ui/InputField.h"

#include <SDL_image.h>
#include <cmath>
#include <optional>

namespace m3::plat {

namespace {
// A key without an entry gives nullopt, and handle() then queues no KeyEvent for it. Both Enter
// keys give one Key, as do the two codes for Escape and the two for Home.
std::optional<Key> keyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_HOME: return Key::Home;
        case SDLK_AC_HOME: return Key::Home;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_RETURN: return Key::Enter;
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_s: return Key::S;
        case SDLK_q: return Key::Q;
        case SDLK_w: return Key::W;
        case SDLK_e: return Key::E;
        default: return std::nullopt;
    }
}
}  // namespace

SdlWindow::SdlWindow(Platform& platform, SdlFonts& fonts, std::string title, float windowScale)
    : platform_(platform), fonts_(fonts) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    const int w = platform.app().screenWidth();
    const int h = platform.app().screenHeight();
    // Zero, a negative number and NaN all fail the comparison and open the window at the screen's
    // size. A screen 720 wide at 0.5 opens 360 wide.
    const float scale = windowScale > 0.0f ? windowScale : 1.0f;
    window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         static_cast<int>(std::lround(static_cast<float>(w) * scale)),
                         static_cast<int>(std::lround(static_cast<float>(h) * scale)), SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error_ = std::string("SDL window: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        error_ = std::string("SDL renderer: ") + SDL_GetError();
        return;
    }
    // With a logical size SDL also converts mouse positions back from window to screen pixels, so
    // handle() uses them without scaling them itself.
    SDL_RenderSetLogicalSize(renderer_, w, h);
    drawer_ = std::make_unique<SdlRenderer>(renderer_, fonts_);
    platform.app().setURLOpener([](const std::string& url) { SDL_OpenURL(url.c_str()); });
    // Text input stays on from here, so SDL_TEXTINPUT arrives without each field asking for it;
    // handle() drops the text when no input field is selected.
    SDL_StartTextInput();
}

// The order matters: the drawer holds a texture of the renderer, and the renderer belongs to the
// window, so each goes before what it depends on.
SdlWindow::~SdlWindow() {
    platform_.app().setURLOpener(nullptr);
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

void SdlWindow::handle(const SDL_Event& e) {
    Input& input = platform_.input();
    // Used to flip y: on a screen 1920 high, SDL's y of 100 becomes 1820.
    const float h = static_cast<float>(platform_.app().screenHeight());
    const bool touchProfile = platform_.app().profile() == DeviceProfile::Android;
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            // SDL also makes mouse events out of touches. The finger cases below already take
            // those, and letting both through would count one touch twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vec2 p{static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y)};
            input.queue(MouseMoveEvent{p});
            // A finger has no hovering, so moves become touch moves only between the press and the
            // release of the left button.
            if (touchProfile && leftHeld_) input.queue(TouchEvent{0, TouchPhase::Moved, p});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const Vec2 p{static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)};
            MouseButton b = MouseButton::Left;
            if (e.button.button == SDL_BUTTON_RIGHT) b = MouseButton::Right;
            if (e.button.button == SDL_BUTTON_MIDDLE) b = MouseButton::Middle;
            // The move goes in ahead of the button, so the press is handled at the place where it
            // happened and not at the last reported position.
            input.queue(MouseMoveEvent{p});
            input.queue(MouseButtonEvent{b, down});
            if (b == MouseButton::Left) {
                leftHeld_ = down;
                if (touchProfile) input.queue(TouchEvent{0, down ? TouchPhase::Began : TouchPhase::Ended, p});
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            input.queue(WheelEvent{{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const float w = static_cast<float>(platform_.app().screenWidth());
            // Finger coordinates are fractions of the window, 0 to 1: an x of 0.25 on a screen
            // 1080 wide is 270.
            const Vec2 p{e.tfinger.x * w, h - e.tfinger.y * h};
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            // Finger 0 is the mouse's under the touch profile; real fingers count from 1.
            input.queue(TouchEvent{1 + static_cast<int>(e.tfinger.fingerId & 0xffff), phase, p});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes the system send further downs; the first down and the release get
            // through.
            if (e.key.repeat) break;
            if (auto k = keyOf(e.key.keysym.sym)) input.queue(KeyEvent{*k, e.type == SDL_KEYDOWN});
            if (e.type == SDL_KEYDOWN &&
                (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
                // The edit ends here at once, while the KeyEvent above waits in the input queue. A
                // selected node without an InputField is left alone.
                if (Node* sel = platform_.ui().eventSystem().selected()) {
                    if (InputField* f = sel->getComponent<InputField>()) f->endEdit(KeyboardStatus::Done);
                }
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (Node* sel = platform_.ui().eventSystem().selected()) {
                // SDL hands over UTF-8, which may hold several characters in one event.
                if (InputField* f = sel->getComponent<InputField>()) f->typeText(e.text.text);
            }
            break;
        case SDL_WINDOWEVENT:
            // Losing the focus and being minimised are separate reports: a window that is merely
            // behind another one is not paused.
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: platform_.app().reportFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: platform_.app().reportFocus(false); break;
                case SDL_WINDOWEVENT_MINIMIZED: platform_.app().reportPause(true); break;
                case SDL_WINDOWEVENT_RESTORED: platform_.app().reportPause(false); break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:  // what the window shows must be presented again
                    // Without this an unchanged frame would count as shown already, and present()
                    // would leave the window stale.
                    if (drawer_) drawer_->redrawAll();
                    break;
                default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:  // the frame's texture lost what it showed
            if (drawer_) drawer_->redrawAll();
            break;
        case SDL_QUIT: platform_.app().quit(); break;
        default: break;
    }
}

void SdlWindow::present() {
    if (!drawer_) return;
    drawer_->draw(platform_);
    // An unchanged frame is not presented again: the window keeps showing it, and a GL driver
    // does no work for it.
    if (drawer_->shownNew()) SDL_RenderPresent(renderer_);
    // The platform's number of requests is compared with the one seen last, so several requests
    // between two presents cost a single flush: going from 3 to 6 flushes once.
    const std::uint64_t asked = platform_.ui().graphics().flushRequests();
    if (asked != flushesAsked_) {
        flushesAsked_ = asked;
        SDL_RenderFlush(renderer_);
        ++flushes_;
    }
}

// Writes a freshly drawn frame, not the one on display. False means no renderer, no surface, or a
// failed read or save; the surface and the target texture are released on the failing paths too.
bool SdlWindow::savePng(const std::filesystem::path& file) {
    // A renderer that exists implies a drawer, which the constructor makes right after it, so
    // drawer_ needs no test of its own below.
    if (!renderer_) return false;
    const int w = platform_.app().screenWidth();
    const int h = platform_.app().screenHeight();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // The frame is drawn again at the screen's own size: a window scaled to fit the display holds
    // fewer pixels than the screen, and reading those into a full-size picture left white strips.
    SDL_Texture* target =
        SDL_RenderTargetSupported(renderer_) == SDL_TRUE
            ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h)
            : nullptr;
    // When the texture cannot be made the target, the frame is drawn and read from the window's
    // own buffer instead.
    if (target != nullptr && SDL_SetRenderTarget(renderer_, target) != 0) {
        SDL_DestroyTexture(target);
        target = nullptr;
    }
    drawer_->redrawAll();  // the renderer's buffer holds nothing after a frame not presented
    drawer_->draw(platform_);
    // SDL reads from the current render target, so the pixels have to be fetched before the target
    // is set back.
    const bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
        IMG_SavePNG(s, file.c_str()) == 0;
    if (target != nullptr) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(target);
        drawer_->redrawAll();  // the window's own buffer was not drawn this time
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace m3::plat
