/*
 * Finds a background picture and lets through nothing but textures and sprites. The direct load
 * may first try a local file, which is checked by its leading bytes, and falls back to the
 * resource manager; the asynchronous load goes to the manager at once. Whatever the manager
 * returns passes through one kind check, so callers see a picture or null.
 */
#include "resources/DlcBackgroundLoader.h"

#include "resources/ResourceManager.h"

#include "core/files/FileHelper.h"
#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"

#include <array>
#include <utility>

namespace m3 {

namespace {

bool isTexture(const plat::Asset& asset) {
    return asset.kind() == plat::AssetKind::Texture || asset.kind() == plat::AssetKind::Sprite;
}

// A texture asset, or null (logged) for an asset of another kind.
plat::AssetPtr textureOnly(plat::AssetPtr asset, const std::string& name) {
    // A null asset passes through without a message here; this logs only an asset of the wrong
    // kind.
    if (asset && !isTexture(*asset)) {
        LogUtil::LogError("LoadDLCBgFromDisk error," + LogUtil::ShortText(name, 64) + " is a " +
                          std::string(plat::assetKindName(asset->kind())) + ", not a texture");
        return nullptr;
    }
    return asset;
}

// The picture file beside the installed data, or null when there is none that reads as a picture.
plat::AssetPtr localPicture(const std::string& name, const std::string& endWith) {
    const std::string path = CommonHelper::GetDlcLocalFilePath(name, endWith);  // refuses unsafe names
    if (path.empty()) return nullptr;
    // Two kinds of absence: a failed result is a read error and is logged, while an empty optional
    // means there is no file and stays silent.
    plat::Result<std::optional<Bytes>> read = FileHelper::ReadBytesFromFile(path);
    if (!read) {
        LogUtil::LogError("LoadDLCBgFromDisk error," + read.error());
        return nullptr;
    }
    if (!read.value()) return nullptr;  // missing: the resource manager's copy serves
    std::string bytes(read.value()->begin(), read.value()->end());
    if (!DlcBackgroundLoader::IsPicture(bytes)) {
        LogUtil::LogError("LoadDLCBgFromDisk error,not a PNG or JPEG picture: " + path);
        return nullptr;
    }
    // The bytes stay encoded as they were in the file. The Texture kind is what marks this asset
    // as a picture.
    return std::make_shared<plat::TextAsset>(name, plat::AssetKind::Texture, std::move(bytes));
}

}  // namespace

// Looks at the header alone, so a file cut off further on still passes. A JPEG needs just its
// first three bytes to match, and its size is not checked.
bool DlcBackgroundLoader::IsPicture(const std::string& bytes) {
    // Plain char may be signed, and then bytes such as 0x89 or 0xFF would compare as negative
    // numbers.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 3 && byte(0) == 0xFF && byte(1) == 0xD8 && byte(2) == 0xFF) return true;
    static constexpr std::array<unsigned char, 8> kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover all that is read below: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then width and height with 4 each.
    if (bytes.size() < 24) return false;
    for (std::size_t i = 0; i < kPng.size(); ++i) {
        if (byte(i) != kPng[i]) return false;
    }
    if (bytes.compare(12, 4, "IHDR") != 0) return false;
    // PNG stores numbers high byte first: 00 00 04 00 gives 4 << 8 = 1024. Widening to 32 unsigned
    // bits before the shift keeps a high first byte from overflowing a signed int.
    const auto side = [&](std::size_t at) {
        return (std::uint32_t{byte(at)} << 24) | (std::uint32_t{byte(at + 1)} << 16) |
               (std::uint32_t{byte(at + 2)} << 8) | std::uint32_t{byte(at + 3)};
    };
    const std::uint32_t width = side(16);
    const std::uint32_t height = side(20);
    return width >= 1 && width <= 16384 && height >= 1 && height <= 16384;
}

plat::AssetPtr DlcBackgroundLoader::LoadDLCBgFromDisk(const std::string& name, const std::string& groupName,
                                                      std::int32_t width, std::int32_t height,
                                                      const std::string& endWith, bool isDlc) {
    (void)width, (void)height;
    ResourceManager* manager = ResourceManager::instance();
    if (manager == nullptr) return nullptr;
    // The manager's mode is the game's while the game runs.
    if (isDlc && manager->ResourceLoadType() != EResourceLoadType::AssetBundle) {
        // Any failure in there yields null and falls through to the manager, so a bad local file
        // costs a log line and not the picture.
        if (plat::AssetPtr local = localPicture(name, endWith)) return local;
    }
    return textureOnly(manager->LoadAsset<plat::Asset>(name, nullptr, groupName), name);
}

void DlcBackgroundLoader::LoadDLCBgFromDiskAsync(TextureCallback callback, const std::string& name,
                                                 const std::string& groupName, std::int32_t width,
                                                 std::int32_t height, const std::string& endWith,
                                                 bool isDlc) {
    (void)width, (void)height, (void)endWith, (void)isDlc;
    ResourceManager* manager = ResourceManager::instance();
    if (manager == nullptr) {
        if (callback) callback(nullptr);
        return;
    }
    manager->LoadAssetAsync(
        name,
        [callback = std::move(callback), name](plat::AssetPtr asset) {
            if (callback) callback(textureOnly(std::move(asset), name));
        },
        groupName);
}

}  // namespace m3
