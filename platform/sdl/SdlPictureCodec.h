#pragma once

// SdlPictureCodec: the picture codec of the SDL front end, over SDL_image (PNG and JPEG in, JPEG
// out). Safe to use from worker threads: it touches no window or renderer.

#include "platform/res/PictureCodec.h"

namespace m3::plat {

class SdlPictureCodec final : public PictureCodec {
public:
    Result<DecodedPicture> decode(std::string_view bytes) const override;
    Result<std::string> encodeJpeg(const DecodedPicture& picture, int quality) const override;
};

}  // namespace m3::plat
