#pragma once

// PhotoManager: saves a picture as PNG to the device's photo folder and tells the app's native
// class about it (so the gallery picks it up). Android only: on the desktop profile nothing is
// saved. A picture name is a plain file name; the separator is added here and the path is checked
// to stay inside the photo folder.

#include "core/app/SingletonBehaviour.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

// Pixels to save: rows from the top, 4 bytes (RGBA) per pixel.
struct PhotoImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class PhotoManager : public SingletonBehaviour<PhotoManager> {
public:
    static constexpr std::string_view kNativeClass = "com.kifa.didor3.free.games.android.PhotoManager";
    static constexpr std::string_view kAndroidPhotoFolder = "/storage/emulated/0/DCIM/kifa";

    void SavePhoto(const PhotoImage* image, std::string_view pictureName);
    std::string GetPhotoSavePath(std::string_view pictureName);  // "" where nothing may be saved

    // Where Android pictures go (tests point it at a temporary folder).
    void SetAndroidPhotoFolder(std::string folder) { androidFolder_ = std::move(folder); }

    // A PNG file of the image; empty for an image whose size and pixels disagree.
    static std::vector<std::uint8_t> EncodePng(const PhotoImage& image);

protected:
    void awake() override;

private:
    bool _jc = false;
    std::string androidFolder_ = std::string(kAndroidPhotoFolder);
};

}  // namespace m3
