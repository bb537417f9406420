#pragma once

// DlcBackgroundLoader: the background pictures of city chapters, as textures. A texture is an
// asset of the Texture kind (the picture file's bytes) or a sprite (its picture).
//
// A downloadable chapter's background is read from its file in the shipped folder
// (CommonHelper::GetDlcLocalFilePath) while resources do not come from bundles; everywhere else,
// and whenever that file is missing, unreadable or not a PNG or JPEG picture, it comes from the
// resource manager by name in the given group. A texture takes its picture's own size, so width
// and height only say what the caller expects. Main thread only.

#include "platform/res/Asset.h"

#include <cstdint>
#include <functional>
#include <string>

namespace m3 {

class DlcBackgroundLoader {
public:
    using TextureCallback = std::function<void(plat::AssetPtr)>;

    DlcBackgroundLoader() = delete;

    // The texture, or null (logged) when there is none of that name or the asset is no texture.
    static plat::AssetPtr LoadDLCBgFromDisk(const std::string& name, const std::string& groupName,
                                            std::int32_t width, std::int32_t height,
                                            const std::string& endWith, bool isDlc);
    // Loads through the resource manager only; callback gets the texture, or null for a missing
    // asset or one that is no texture. It is called exactly once (at once without a manager).
    static void LoadDLCBgFromDiskAsync(TextureCallback callback, const std::string& name,
                                       const std::string& groupName, std::int32_t width, std::int32_t height,
                                       const std::string& endWith, bool isDlc);

    // Whether the bytes begin as a PNG (1 to 16384 pixels a side) or a JPEG picture.
    static bool IsPicture(const std::string& bytes);
};

}  // namespace m3
