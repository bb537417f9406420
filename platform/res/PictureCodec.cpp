/*
 * Finds a picture's width and height from its leading bytes without decoding any pixels.
 * ProbePicture() tries the PNG layout first and then walks the JPEG segments, and both probes give
 * none when the bytes are too short or do not fit.
 */
#include "platform/res/PictureCodec.h"

namespace m3::plat {

namespace {

// Reads two bytes, high one first: 0x02 0x80 gives 640. The caller checks that at + 1 is in range.
int bigEndian16(std::string_view bytes, std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

std::optional<PictureSize> probePng(std::string_view bytes) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // 24 bytes cover the signature (8), the chunk length (4), "IHDR" (4), the width (4) and the
    // height (4).
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const std::uint32_t w = bigEndian32(bytes, 16);
    const std::uint32_t h = bigEndian32(bytes, 20);
    // The upper bound keeps the casts to int from overflowing.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PictureSize> probeJpeg(std::string_view bytes) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    // Segment by segment to the first frame header; each step moves forward, so this ends.
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {
            at += 1;  // fill byte
            continue;
        }
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const int length = bigEndian16(bytes, at + 2);
        if (length < 2) return std::nullopt;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Marker (2), length (2), precision (1), height (2) and width (2) make 9 bytes. The
            // length field leaves out the marker, hence 7.
            if (at + 9 > bytes.size() || length < 7) return std::nullopt;
            const int h = bigEndian16(bytes, at + 5);
            const int w = bigEndian16(bytes, at + 7);
            if (w == 0 || h == 0) return std::nullopt;
            return PictureSize{w, h};
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame before the data
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // ends at 20.
        at += 2 + static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> ProbePicture(std::string_view bytes) {
    if (auto png = probePng(bytes)) return png;
    return probeJpeg(bytes);
}

}  // namespace m3::plat
