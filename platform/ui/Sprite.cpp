/*
 * Builds sprites from PNG files at two depths of checking. loadPng reads just the fixed-size start
 * of the file for its dimensions and adds an optional border file, while loadWholePng also runs
 * checkPng, which walks the chunks and inflates the image data without keeping it. Failures travel
 * up as Result errors, with the file name put in front where a path is known; fromPng and pngSize
 * reduce them to nothing.
 */
#include "platform/ui/Sprite.h"

#include "platform/ui/UiFile.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace m3::plat {

namespace {

constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uintmax_t kMaxPngFileBytes = 256u << 20;

// PNG stores its integers with the high byte first: 00 00 01 00 is 256. The casts come before the
// shifts so that a top byte of 0x80 or more does not shift into the sign bit of an int.
uint32_t be32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// Bytes of the filtered image data: per row one filter byte and the packed pixels; an interlaced
// image holds seven reduced passes.
uint64_t rawSize(uint64_t w, uint64_t h, uint64_t bitsPerPixel, bool interlaced) {
    // Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes, 3 with the
    // filter byte. An empty pass has no rows and so no filter bytes either.
    auto rows = [&](uint64_t pw, uint64_t ph) -> uint64_t {
        if (pw == 0 || ph == 0) return 0;
        return ph * (1 + (pw * bitsPerPixel + 7) / 8);
    };
    if (!interlaced) return rows(w, h);
    // The Adam7 passes, each as first column, first row, column step and row step.
    static constexpr uint64_t kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    uint64_t total = 0;
    for (const auto& p : kPass) {
        // Counts the pass's columns, rounding up: a width of 9 with start 4 and step 8 gives (9 -
        // 4 + 7) / 8 = 1. The comparison comes first because the unsigned subtraction would wrap
        // on an image narrower than the start.
        const uint64_t pw = w > p[0] ? (w - p[0] + p[2] - 1) / p[2] : 0;
        const uint64_t ph = h > p[1] ? (h - p[1] + p[3] - 1) / p[3] : 0;
        total += rows(pw, ph);
    }
    return total;
}

}  // namespace

Result<std::pair<int, int>> readPngSize(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(file, ec);
    // Tested before ec, since a missing file can set the error code as well and would then get the
    // vaguer message.
    if (st.type() == std::filesystem::file_type::not_found)
        return makeError(file.string() + ": no such file");
    if (ec) return makeError(file.string() + ": cannot be read: " + ec.message());
    // Checked before opening, because opening something like a named pipe could block.
    if (st.type() != std::filesystem::file_type::regular)
        return makeError(file.string() + ": not a regular file");
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in) return makeError(file.string() + ": cannot be read");
    // The 24 bytes are the signature (8), the first chunk's length (4) and type (4), then width
    // (4) and height (4), hence the offsets 12, 16 and 20 below.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size()))
        return makeError(file.string() + ": not a PNG image (shorter than its header)");
    for (std::size_t i = 0; i < kSignature.size(); ++i) {
        if (head[i] != kSignature[i])
            return makeError(file.string() + ": not a PNG image (no PNG signature)");
    }
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R')
        return makeError(file.string() + ": not a PNG image (no IHDR chunk first)");
    const uint32_t w = be32(&head[16]);
    const uint32_t h = be32(&head[20]);
    // The upper limit also keeps the casts to int below lossless.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        return makeError(file.string() + ": a PNG of " + std::to_string(w) + "x" + std::to_string(h) +
                         " pixels (1 to 16384 a side)");
    }
    return std::make_pair(static_cast<int>(w), static_cast<int>(h));
}

std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file) {
    Result<std::pair<int, int>> size = readPngSize(file);
    if (!size) return std::nullopt;
    return size.value();
}

Result<> checkPng(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), data))
        return makeError("not a PNG image (no PNG signature)");
    std::size_t at = kSignature.size();
    bool header = false;
    bool interlaced = false;
    uint64_t expected = 0;
    uint64_t inflated = 0;
    bool streamEnded = false;
    bool sawData = false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return makeError("cannot start inflating");
    // Frees the inflate state on every return below; it is set up only after inflateInit has
    // succeeded.
    struct End {
        z_stream& z;
        ~End() { inflateEnd(&z); }
    } end{z};
    std::array<unsigned char, 16384> scratch{};
    while (true) {
        // A chunk takes 12 bytes besides its body: length, type and checksum. at never passes the
        // end, because the length test below holds for each chunk stepped over, so this
        // subtraction cannot wrap.
        if (bytes.size() - at < 12) {
            return makeError(at == bytes.size() ? "truncated: no IEND chunk"
                                                : "truncated after byte " + std::to_string(at));
        }
        const uint32_t length = be32(data + at);
        const std::string type(bytes.substr(at + 4, 4));
        // Compares against what is left instead of adding to at, so a huge length cannot overflow.
        // It must precede the checksum read, which lies at body + length.
        if (length > bytes.size() - at - 12) return makeError("truncated in chunk " + type);
        const unsigned char* body = data + at + 8;
        const uint32_t crc = be32(body + length);
        // The checksum covers the type and the body but not the length field, hence the start at
        // at + 4 and the 4 extra bytes.
        if (crc32(crc32(0L, Z_NULL, 0), data + at + 4, length + 4) != crc)
            return makeError("bad checksum in chunk " + type);
        if (!header) {
            // The exact length of 13 is what lets the code below read up to body[12].
            if (type != "IHDR" || length != 13) return makeError("no IHDR chunk first");
            const uint32_t w = be32(body);
            const uint32_t h = be32(body + 4);
            const int depth = body[8];
            const int colour = body[9];
            if (w == 0 || h == 0 || w > 16384 || h > 16384) return makeError("not 1 to 16384 pixels a side");
            int channels = 0;
            switch (colour) {
                case 0: channels = 1; break;
                case 2: channels = 3; break;
                // A palette image stores one index per pixel, so it counts as one channel.
                case 3: channels = 1; break;
                case 4: channels = 2; break;
                case 6: channels = 4; break;
                default: return makeError("unknown colour type " + std::to_string(colour));
            }
            if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16)
                return makeError("unknown bit depth " + std::to_string(depth));
            if (body[12] > 1) return makeError("unknown interlace method");
            interlaced = body[12] == 1;
            // For example 100x50 with 4 channels of 8 bits, not interlaced, is 50 * (1 + 400) =
            // 20050 bytes.
            expected =
                rawSize(w, h, static_cast<uint64_t>(channels) * static_cast<uint64_t>(depth), interlaced);
            header = true;
        } else if (type == "IDAT") {
            sawData = true;
            // Consecutive IDAT chunks carry one zlib stream, so z and streamEnded live across
            // chunks. Once the stream has ended, only empty IDAT chunks are accepted.
            if (streamEnded) {
                if (length > 0) return makeError("image data past the end of its stream");
            } else {
                z.next_in = const_cast<unsigned char*>(body);
                z.avail_in = length;
                while (z.avail_in > 0 && !streamEnded) {
                    // The scratch buffer is overwritten on each round, as only the byte count
                    // matters; memory stays the same whatever the image's size.
                    z.next_out = scratch.data();
                    z.avail_out = static_cast<uInt>(scratch.size());
                    const int r = inflate(&z, Z_NO_FLUSH);
                    inflated += scratch.size() - z.avail_out;
                    // Tested after each piece of at most 16384 bytes, so a small file that
                    // inflates to far more than its header allows is stopped early.
                    if (inflated > expected) return makeError("image data larger than the header says");
                    if (r == Z_STREAM_END) {
                        streamEnded = true;
                    } else if (r != Z_OK) {
                        return makeError("image data does not inflate");
                    }
                }
            }
        } else if (type == "IEND") {
            if (!sawData) return makeError("no image data (IDAT)");
            // Both tests are needed: the stream can end with too few bytes, or give all its bytes
            // and lack its own end.
            if (!streamEnded || inflated != expected) {
                return makeError("image data ends early: " + std::to_string(inflated) + " of " +
                                 std::to_string(expected) + " bytes");
            }
            // The only successful way out; bytes after IEND are not looked at.
            return {};
        }
        // Chunk types not handled above are stepped over too, once their bounds and checksum have
        // passed.
        at += 12 + static_cast<std::size_t>(length);
    }
}

Result<> checkPngFile(const std::filesystem::path& file) {
    Result<std::string> read = readUiFile(file, kMaxPngFileBytes);
    if (!read) return makeError(read.error());
    const std::string& bytes = read.value();
    if (Result<> ok = checkPng(bytes); !ok) return makeError(file.string() + ": " + ok.error());
    return {};
}

std::shared_ptr<const Sprite> Sprite::fromPng(const std::filesystem::path& file) {
    Result<std::shared_ptr<const Sprite>> sprite = loadPng(file);
    return sprite ? sprite.value() : nullptr;
}

Result<std::shared_ptr<const Sprite>> Sprite::loadWholePng(const std::filesystem::path& file) {
    Result<std::shared_ptr<const Sprite>> sprite = loadPng(file);
    if (!sprite) return sprite;
    // Runs after the header has been accepted, so a file that is plainly not a PNG fails without
    // being read whole.
    if (Result<> whole = checkPngFile(file); !whole) return makeError(whole.error());
    return sprite;
}

Result<std::shared_ptr<const Sprite>> Sprite::loadPng(const std::filesystem::path& file) {
    const Result<std::pair<int, int>> size = readPngSize(file);
    if (!size) return makeError(size.error());
    auto sprite = std::make_shared<Sprite>();
    sprite->name = file.stem().string();
    sprite->texturePath = file;
    sprite->textureWidth = size.value().first;
    sprite->textureHeight = size.value().second;
    sprite->rect = {0.0f, 0.0f, static_cast<float>(size.value().first),
                    static_cast<float>(size.value().second)};
    std::filesystem::path borderFile = file;
    // Replaces the image's extension: panel.png looks for panel.border.json.
    borderFile.replace_extension(".border.json");
    std::error_code ec;
    // A missing, oversized or unreadable border file is no error; the border stays zero. When
    // file_size fails it returns the largest value, which fails the comparison.
    if (std::filesystem::is_regular_file(borderFile, ec) &&
        std::filesystem::file_size(borderFile, ec) < 4096) {
        std::ifstream in(borderFile);
        // With exceptions off, bad JSON yields a discarded value, which is not an object, so num
        // returns 0 for each side.
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        auto num = [&](const char* key) {
            const auto it = j.is_object() ? j.find(key) : j.end();
            if (it == j.end() || !it->is_number()) return 0.0f;
            const double v = it->get<double>();
            return v >= 0.0 && v <= 16384.0 ? static_cast<float>(v) : 0.0f;
        };
        // The order must follow the fields of SpriteBorder: left, bottom, right, top.
        sprite->border = {num("left"), num("bottom"), num("right"), num("top")};
    }
    return std::shared_ptr<const Sprite>(std::move(sprite));
}

}  // namespace m3::plat
