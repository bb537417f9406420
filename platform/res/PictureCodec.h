#pragma once

// PictureCodec: decodes PNG and JPEG pictures into pixels and encodes pixels as JPEG, for
// pictures that come from outside (profile pictures). The front end supplies the codec; headless
// builds have none. ProbePicture reads only a picture's header, so a caller can refuse a picture
// by its size before anything is decoded.

#include "platform/base/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// A PNG's or a baseline or progressive JPEG's size from its header; none for anything else.
std::optional<PictureSize> ProbePicture(std::string_view bytes);

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

class PictureCodec {
public:
    virtual ~PictureCodec() = default;
    virtual Result<DecodedPicture> decode(std::string_view bytes) const = 0;
    virtual Result<std::string> encodeJpeg(const DecodedPicture& picture, int quality) const = 0;
};

}  // namespace m3::plat
