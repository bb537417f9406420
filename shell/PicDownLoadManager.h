#pragma once

// PicDownLoadManager: friends' profile pictures by social user id, from memory, from the picture
// cache on the device or from the network; every delivered picture is posted as
// "DOWNLOAD_PIC_OVER" with [id, picture], the picture a texture holding JPEG bytes.
//
// The id names its cache file only as the hex SHA-256 of the id and goes into an address only
// URL-encoded. A picture over kMaxPictureBytes or kMaxPictureSide pixels a side is refused before
// it is decoded; a cache file that does not decode is deleted and the picture fetched again.
// Decoding and encoding run on Loom workers with the front end's picture codec (without one no
// picture loads). Main thread.

#include "core/app/SingletonBehaviour.h"

#include "platform/loop/Task.h"
#include "platform/res/Asset.h"
#include "platform/res/PictureCodec.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace m3 {

class PicDownLoadManager : public SingletonBehaviour<PicDownLoadManager> {
public:
    static constexpr std::string_view FACEBOOK_AVATAR_PATH = "Facebook_avatar";
    static constexpr std::string_view kDownloadPicOver = "DOWNLOAD_PIC_OVER";
    static constexpr std::size_t kMaxPictureBytes = std::size_t{1} << 20;
    static constexpr int kMaxPictureSide = 1024;
    static constexpr double kDownloadTimeoutSeconds = 20.0;
    static constexpr int kJpegQuality = 90;

    using Picture = plat::AssetPtr;  // a texture: its JPEG bytes
    using DoneCallback = std::function<void(bool, Picture)>;

    // The social sign-in's picture address of a friend ("" when it has none), and the address of
    // the public profile picture with "{0}" for the id (a deployment setting; "" for none).
    struct Facts {
        std::function<std::string(const std::string& id)> GetFirendPictureUrl;
        std::string UserAvatarImageUrlFormat;
    };
    void SetFacts(Facts facts) { facts_ = std::move(facts); }
    void SetPictureCodec(std::shared_ptr<const plat::PictureCodec> codec) { codec_ = std::move(codec); }

    void LoadFacebookAvatar(const std::string& id);
    std::string GetLocalPath();  // the cache folder, created when missing
    // GET address as a picture (20 s, https only); done(true, picture) on success only.
    plat::Task DownloadImage(std::string address, DoneCallback done);
    void Save2LocalPath(const std::string& id, const Picture& picture);

    static std::string CacheFileName(std::string_view id);  // hex SHA-256 of the id + ".jpg"
    bool IsInMemory(const std::string& id) const { return _avatarDic.contains(id); }

private:
    void Deliver(const std::string& id, const Picture& picture, bool save);
    void LoadFromDisk(const std::string& id, const std::string& path);
    void LoadFromNetwork(const std::string& id);
    // Checks size and pixels, decodes and encodes as JPEG on a worker; done on the main thread.
    void MakePicture(std::string name, std::string bytes, bool reencode, DoneCallback done);

    Facts facts_;
    std::shared_ptr<const plat::PictureCodec> codec_;
    std::map<std::string, Picture, std::less<>> _avatarDic;
};

}  // namespace m3
