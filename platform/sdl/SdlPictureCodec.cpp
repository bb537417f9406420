/*
 * Turns PNG or JPEG bytes into RGBA rows without gaps, and such rows back into JPEG bytes, all in
 * memory. decode checks, loads and converts through SDL surfaces; encodeJpeg wraps the caller's
 * pixels in a surface and has SDL_image write to a stream whose callbacks append to a string.
 * Surfaces sit in a unique_ptr, so the early returns free them too.
 */
#include "platform/sdl/SdlPictureCodec.h"

#include <SDL.h>

#include <SDL_image.h>
#include <limits>
#include <memory>

namespace m3::plat {

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// An SDL stream that appends what is written to a text.
size_t appendWrite(SDL_RWops* context, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(context->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    // The full count tells SDL that everything was written; a smaller one would count as an error.
    return count;
}
Sint64 appendSize(SDL_RWops* context) {
    return static_cast<Sint64>(static_cast<std::string*>(context->hidden.unknown.data1)->size());
}
// Offset and origin are ignored and the end is reported, since this stream can only append.
Sint64 appendSeek(SDL_RWops* context, Sint64, int) {
    return appendSize(context);
}
size_t appendRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
// Frees the stream that SDL_AllocRW made, but not the string, which belongs to encodeJpeg.
int appendClose(SDL_RWops* context) {
    SDL_FreeRW(context);
    return 0;
}

}  // namespace

Result<DecodedPicture> SdlPictureCodec::decode(std::string_view bytes) const {
    if (!ProbePicture(bytes)) return makeError("not a PNG or JPEG picture");
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return makeError("picture too large");
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (in == nullptr) return makeError(SDL_GetError());
    // The 1 makes SDL_image close the stream, whether or not the picture loads.
    Surface loaded(IMG_Load_RW(in, 1));
    if (!loaded) return makeError(std::string("picture does not decode: ") + IMG_GetError());
    // RGBA32 is the byte order R, G, B, A in memory on little- and big-endian machines alike.
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return makeError(SDL_GetError());
    DecodedPicture picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Surface rows may be padded, so the source steps by pitch while the copy steps by width *
        // 4.
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + static_cast<std::ptrdiff_t>(rgba->w) * 4,
                  picture.rgba.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    return picture;
}

Result<std::string> SdlPictureCodec::encodeJpeg(const DecodedPicture& picture, int quality) const {
    // A 2 x 3 picture is due 24 bytes. A negative side would wrap in the cast, which is why the
    // sides are tested before due is compared.
    const std::size_t due =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
    if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() != due)
        return makeError("no picture to encode");
    // The surface borrows the picture's pixels without a copy, so it must not outlive the picture;
    // the const_cast only meets the parameter's type.
    Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.rgba.data()),
                                                       picture.width, picture.height, 32, picture.width * 4,
                                                       SDL_PIXELFORMAT_RGBA32));
    if (!surface) return makeError(SDL_GetError());
    std::string out;
    SDL_RWops* sink = SDL_AllocRW();
    if (sink == nullptr) return makeError(SDL_GetError());
    sink->size = appendSize;
    sink->seek = appendSeek;
    sink->read = appendRead;
    sink->write = appendWrite;
    sink->close = appendClose;
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->hidden.unknown.data1 = &out;
    // The 1 passes sink to SDL_image, which closes it through appendClose; sink is not to be used
    // afterwards.
    if (IMG_SaveJPG_RW(surface.get(), sink, 1, quality) != 0)
        return makeError(std::string("JPEG encoding failed: ") + IMG_GetError());
    if (out.empty()) return makeError("JPEG encoding wrote nothing");
    return out;
}

}  // namespace m3::plat
