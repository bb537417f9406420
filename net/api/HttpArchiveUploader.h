#pragma once

// HttpArchiveUploader: the player data's uploads through the server client: an upload counts as
// done only when the server answered it with status 0; a refused or failed one is reported, so
// the player data tries again later.

#include "data/UserDataManager.h"

#include "platform/base/Ref.h"

namespace m3 {

class HttpWrapper;

class HttpArchiveUploader : public ArchiveUploader {
public:
    explicit HttpArchiveUploader(HttpWrapper& wrapper);

    bool IsLogin() const override;
    std::string ServerUserId() const override;
    void RequestUploadArchive(const std::string& archive, std::function<void(bool)> done) override;

private:
    plat::Ref<HttpWrapper> wrapper_;
};

}  // namespace m3
