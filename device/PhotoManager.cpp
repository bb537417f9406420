/*
 * Encodes an RGBA image as PNG, writes it into the photo folder and then gives the native class
 * the path. SavePhoto runs these steps in order and stops at the first failure, which is logged;
 * an empty byte list or an empty path is how the helpers report one. The flag set in awake decides
 * whether a path is given at all.
 */
#include "device/PhotoManager.h"

#include "core/files/FileHelper.h"
#include "core/files/PathUtil.h"
#include "core/log/LogUtil.h"

#include "platform/Platform.h"

#include <zlib.h>

#include <filesystem>
#include <limits>
#include <system_error>

namespace m3 {

namespace {

// Highest byte first, as PNG requires: 258 is written as 0, 0, 1, 2.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    putU32(out, std::uint32_t(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data but not the length, hence the start at typeAt.
    const uLong crc = crc32(0L, out.data() + typeAt, uInt(out.size() - typeAt));
    putU32(out, std::uint32_t(crc));
}

// Accepts "name.png" and, as callers of old passed it, "/name.png"; nothing with a path in it.
bool plainName(std::string_view& name) {
    // Changes the caller's view, so the name used afterwards has no leading slash. Only one is
    // removed: "//a.png" is still refused below.
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    // The length 3 is given explicitly so that the zero character counts as one of the forbidden
    // ones.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

void PhotoManager::awake() {
    SingletonBehaviour<PhotoManager>::awake();
    _jc = platform().app().isMobileDevice() && platform().bridge().hasClass(kNativeClass);
}

std::vector<std::uint8_t> PhotoManager::EncodePng(const PhotoImage& image) {
    // The upper limit also keeps the raw size, at most 65537 * 16384 bytes, within 32 bits for
    // zlib's length types.
    if (image.width <= 0 || image.height <= 0 || image.width > 16384 || image.height > 16384) return {};
    const std::size_t row = std::size_t(image.width) * 4;
    if (image.rgba.size() != row * std::size_t(image.height)) return {};
    std::vector<std::uint8_t> raw;
    raw.reserve((row + 1) * std::size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        // Each row starts with its own filter byte, so a 2 by 2 image takes 2 * (8 + 1) = 18 raw
        // bytes.
        raw.push_back(0);  // no filter
        const auto begin = image.rgba.begin() + std::ptrdiff_t(row * std::size_t(y));
        raw.insert(raw.end(), begin, begin + std::ptrdiff_t(row));
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    // compress2 has replaced the worst-case size with the real one; without the cut, spare zeros
    // would end up in the IDAT chunk.
    packed.resize(packedSize);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    putU32(header, std::uint32_t(image.width));
    putU32(header, std::uint32_t(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

std::string PhotoManager::GetPhotoSavePath(std::string_view pictureName) {
    if (!_jc) {
        LogUtil::LogWarning("SavePhoto失败，非移动端!!!");
        return "";
    }
    std::string_view name = pictureName;
    if (!plainName(name)) {
        LogUtil::LogError("SavePhoto: refused picture name " + LogUtil::ShortText(pictureName, 64));
        return "";
    }
    std::error_code ec;
    // An existing folder leaves ec clear, so the check below fires only when the folder could not
    // be looked up or made.
    if (!std::filesystem::exists(androidFolder_, ec)) std::filesystem::create_directories(androidFolder_, ec);
    if (ec) {
        LogUtil::LogError("SavePhoto: cannot make the photo folder: " + ec.message());
        return "";
    }
    plat::Result<std::string> path = PathUtil::ResolveInside(androidFolder_, name);
    if (!path.ok()) {
        LogUtil::LogError("SavePhoto: " + path.error());
        return "";
    }
    return path.value();
}

void PhotoManager::SavePhoto(const PhotoImage* image, std::string_view pictureName) {
    if (!image) {
        LogUtil::LogError("SavePhoto失败，texture2D为空!!!");
        return;
    }
    // Leaves before the costly encoding.
    if (platform().app().profile() == plat::DeviceProfile::Desktop) return;
    const std::vector<std::uint8_t> png = EncodePng(*image);
    if (png.empty()) {
        LogUtil::LogError("SavePhoto: the image's size and pixels disagree");
        return;
    }
    const std::string path = GetPhotoSavePath(pictureName);
    if (path.empty()) return;
    const plat::Result<> written = FileHelper::WriteBytesToFile(path, png);
    if (!written.ok()) {
        LogUtil::LogError("SavePhoto: " + written.error());
        return;
    }
    if (LogUtil::CanShowLog()) LogUtil::Log("savePath========" + path);
    // Comes after the write because the native side receives only the path, not the pixels.
    if (_jc) platform().bridge().callStatic(kNativeClass, "savePhoto", {path});
}

}  // namespace m3
