/*
 * Takes an id through memory, the cache folder and the network in that order, and stops at the
 * first that has it. The two slower ways meet in MakePicture, which checks and decodes on a
 * worker, and end in Deliver, which posts the picture and remembers it. Only a network picture is
 * also written to disk. A load that fails for good posts no message and leaves just a log entry.
 * Callbacks carry a Ref to the manager and test it, since it can be gone when they run.
 */
#include "shell/PicDownLoadManager.h"

#include "core/app/Loom.h"
#include "core/app/MessageDispatcher.h"
#include "core/files/FileHelper.h"
#include "core/files/PathTool.h"
#include "core/log/LogUtil.h"

#include "platform/base/Services.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"

#include <openssl/evp.h>

#include <any>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace m3 {

namespace {

// Keeps letters, digits and - _ . ~ and turns any other byte into % and two hex digits, so a slash
// or an & in an id stays part of the value. "a b" becomes "a%20b".
std::string urlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // Where char is signed, a byte above 0x7F would be negative and c >> 4 would index in
        // front of kHex.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

// The file's bytes when it is a regular file of at most `limit` bytes; none otherwise.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    // Asking for the size first keeps an oversized file out of memory; a file of exactly `limit`
    // bytes still passes.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > limit) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The reference points into the picture itself, or to a static empty string when the picture is
// null or not a TextAsset. Callers test for empty() and must keep the picture alive meanwhile.
const std::string& jpegBytes(const PicDownLoadManager::Picture& picture) {
    static const std::string none;
    const auto* texture = dynamic_cast<const plat::TextAsset*>(picture.get());
    return texture != nullptr ? texture->bytes() : none;
}

}  // namespace

// The digest has 32 bytes, so the name is 64 hex digits and ".jpg" whatever the id's length or
// characters. Reading and saving both call this, which is how a saved picture is found again.
std::string PicDownLoadManager::CacheFileName(std::string_view id) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(id.data(), id.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name;
    for (unsigned int i = 0; i < length; ++i) {
        name += kHex[digest[i] >> 4];
        name += kHex[digest[i] & 0x0F];
    }
    return name + ".jpg";
}

// A folder that cannot be created is only logged. The path is returned all the same, and the file
// operations that follow show the failure.
std::string PicDownLoadManager::GetLocalPath() {
    const std::string path = PathTool::GamePersistentDataPath() + "/" + std::string(FACEBOOK_AVATAR_PATH);
    if (plat::Result<> made = FileHelper::DoDirectoryCreateCheck(path); !made)
        LogUtil::LogError("PicDownLoadManager GetLocalPath failed:" + made.error());
    LogUtil::Log("PicDownLoadManager GetLocalPath ===" + path);
    return path;
}

void PicDownLoadManager::LoadFacebookAvatar(const std::string& id) {
    if (id.empty()) {
        LogUtil::LogError("LoadImage error,id is empty!");
        return;
    }
    LogUtil::Log("PicDownLoadManager DownloadImage start id===" + LogUtil::ShortText(id, 200));
    if (const auto found = _avatarDic.find(id); found != _avatarDic.end()) {
        MessageDispatcher::SendMessage(nullptr, kDownloadPicOver, std::vector<std::any>{id, found->second});
        return;
    }
    const std::string path = GetLocalPath() + "/" + CacheFileName(id);
    // That the file exists is enough to leave the network alone for now; whether it holds a
    // picture turns out in LoadFromDisk.
    if (FileHelper::ExistFile(path)) {
        LogUtil::Log("PicDownLoadManager DownloadImage inDisk id===" + LogUtil::ShortText(id, 200));
        LoadFromDisk(id, path);
        return;
    }
    LoadFromNetwork(id);
}

void PicDownLoadManager::LoadFromDisk(const std::string& id, const std::string& path) {
    std::optional<std::string> bytes = readSmallFile(path, kMaxPictureBytes);
    // Shared by both failures below, a file that cannot be read within the limit and a false from
    // MakePicture.
    auto replace = [self = plat::Ref<PicDownLoadManager>(*this), id, path] {
        // A cache file that does not load would block the picture for good.
        PicDownLoadManager* manager = self.get();
        if (manager == nullptr) return;
        LogUtil::LogError("PicDownLoadManager DownloadImage fail===file://" + path);
        (void)FileHelper::DeleteFile(path);
        manager->LoadFromNetwork(id);
    };
    if (!bytes) {
        replace();
        return;
    }
    // Cache files already hold the JPEG bytes that Save2LocalPath wrote, so they are not encoded
    // again here, and Deliver is told not to save them.
    MakePicture(id, std::move(*bytes), false,
                [self = plat::Ref<PicDownLoadManager>(*this), id, replace](bool ok, Picture picture) {
                    PicDownLoadManager* manager = self.get();
                    if (manager == nullptr) return;
                    if (!ok) {
                        replace();
                        return;
                    }
                    manager->Deliver(id, picture, false);
                });
}

void PicDownLoadManager::LoadFromNetwork(const std::string& id) {
    std::string address = facts_.GetFirendPictureUrl ? facts_.GetFirendPictureUrl(id) : std::string();
    if (address.empty()) {
        const std::string& format = facts_.UserAvatarImageUrlFormat;
        const std::size_t slot = format.find("{0}");
        if (slot == std::string::npos) {
            LogUtil::LogError("PicDownLoadManager: no picture address for the id");
            return;
        }
        // slot + 3 steps over the three characters of "{0}"; only the first one is replaced. The
        // format "pic/{0}/big" with the id "a b" gives "pic/a%20b/big".
        address = format.substr(0, slot) + urlEncode(id) + format.substr(slot + 3);
    }
    startTask(DownloadImage(address,
                            [self = plat::Ref<PicDownLoadManager>(*this), id](bool ok, Picture picture) {
                                PicDownLoadManager* manager = self.get();
                                if (manager != nullptr && ok) manager->Deliver(id, picture, true);
                            }),
              "DownloadImage");
}

void PicDownLoadManager::Deliver(const std::string& id, const Picture& picture, bool save) {
    MessageDispatcher::SendMessage(nullptr, kDownloadPicOver, std::vector<std::any>{id, picture});
    // When two loads of one id both finish, the picture stored first stays in memory.
    _avatarDic.try_emplace(id, picture);
    if (save) Save2LocalPath(id, picture);
}

// Both parameters are taken by value because the coroutine still needs them frames later, when the
// caller's strings are gone. The task ends once MakePicture has been started, so `done` can come
// after it.
plat::Task PicDownLoadManager::DownloadImage(std::string address, DoneCallback done) {
    auto request = std::make_shared<plat::WebRequest>(address, plat::WebMethod::Get);
    request->setTimeoutSeconds(kDownloadTimeoutSeconds);
    request->setMaxBodyBytes(static_cast<std::int64_t>(kMaxPictureBytes));
    platform().net().send(request);
    while (!request->isDone()) co_await plat::nextFrame();
    const std::string shown = LogUtil::ShortText(address, 300);
    if (request->result() != plat::WebResult::Success || request->responseCode() != 200) {
        LogUtil::Log("PicDownLoadManager DownloadImage fail===" + shown);
        co_return;
    }
    MakePicture(address, request->text(), true, [done = std::move(done), shown](bool ok, Picture picture) {
        if (!ok) {
            LogUtil::Log("PicDownLoadManager DownloadImage fail===" + shown);
            return;
        }
        LogUtil::Log("PicDownLoadManager DownloadImage success===" + shown);
        if (done) done(true, std::move(picture));
    });
}

// Without a codec or Loom, `done` is called before this method returns; otherwise it comes later,
// on the main thread. Callers must cope with both.
void PicDownLoadManager::MakePicture(std::string name, std::string bytes, bool reencode, DoneCallback done) {
    Loom* loom = Loom::Instance();
    if (!codec_ || loom == nullptr) {
        LogUtil::LogError("PicDownLoadManager: no picture codec");
        done(false, nullptr);
        return;
    }
    struct Work {
        std::string bytes;
        std::string jpeg;
        bool ok = false;
    };
    auto work = std::make_shared<Work>();
    work->bytes = std::move(bytes);
    // The worker holds its own share of the codec and does not touch the manager, so
    // SetPictureCodec can be called during a decode.
    auto decode = [work, codec = codec_, reencode] {
        // The pixel size is checked before decoding because a small file can unfold into a huge
        // image. A side of exactly 1024 passes, 1025 does not.
        const std::optional<plat::PictureSize> size = plat::ProbePicture(work->bytes);
        if (work->bytes.size() > kMaxPictureBytes || !size || size->width > kMaxPictureSide ||
            size->height > kMaxPictureSide)
            return;
        plat::Result<plat::DecodedPicture> decoded = codec->decode(work->bytes);
        if (!decoded) return;
        // For a cache file the decode is only a test. The original bytes are kept, which avoids a
        // second lossy JPEG pass.
        if (!reencode) {
            work->jpeg = std::move(work->bytes);
            work->ok = true;
            return;
        }
        plat::Result<std::string> jpeg = codec->encodeJpeg(decoded.value(), kJpegQuality);
        if (!jpeg) return;
        work->jpeg = std::move(jpeg.value());
        work->ok = true;
    };
    loom->RunWorkThreadThenMainThread(*this, decode, [work, name = std::move(name), done = std::move(done)] {
        if (!work->ok) {
            done(false, nullptr);
            return;
        }
        done(true, std::make_shared<plat::TextAsset>(name, plat::AssetKind::Texture, std::move(work->jpeg)));
    });
}

void PicDownLoadManager::Save2LocalPath(const std::string& id, const Picture& picture) {
    const std::string& bytes = jpegBytes(picture);
    const std::string path = GetLocalPath() + "/" + CacheFileName(id);
    LogUtil::Log("PicDownLoadManager Save2LocalPath ====  " + path);
    if (bytes.empty()) {
        LogUtil::LogError("PicDownLoadManager Save2LocalPath failed,no picture:" + path);
        return;
    }
    // The write ends after this call, so it gets its own copy of the bytes.
    FileHelper::WriteBytesToFileAsync(
        path, Bytes(bytes.begin(), bytes.end()), [path](const plat::Result<>& written) {
            if (!written)
                LogUtil::LogError("PicDownLoadManager Save2LocalPath failed:" + path + "," + written.error());
        });
}

}  // namespace m3
