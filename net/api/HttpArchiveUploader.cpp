/*
 * Passes the player data's questions and uploads on to the wrapper, which is looked up at each
 * call. When the wrapper is gone, the answers are "not logged in", an empty user id and a failed
 * upload.
 */
#include "net/api/HttpArchiveUploader.h"

#include "net/api/HttpWrapper.h"

namespace m3 {

HttpArchiveUploader::HttpArchiveUploader(HttpWrapper& wrapper) : wrapper_(wrapper) {}

bool HttpArchiveUploader::IsLogin() const {
    const HttpWrapper* wrapper = wrapper_.get();
    return wrapper != nullptr && wrapper->IsLogin();
}

std::string HttpArchiveUploader::ServerUserId() const {
    const HttpWrapper* wrapper = wrapper_.get();
    return wrapper != nullptr ? wrapper->ServerUserId() : std::string();
}

void HttpArchiveUploader::RequestUploadArchive(const std::string& archive, std::function<void(bool)> done) {
    HttpWrapper* wrapper = wrapper_.get();
    const bool sent =
        wrapper != nullptr &&
        wrapper->RequestUploadArchive(archive, [done](std::shared_ptr<Proto_UploadArchiveResp> resp) {
            // Both tests are needed: a reply with status 0 whose request result is not Success
            // still reports false.
            if (done) done(resp->status == 0 && resp->RequestResult == EHttpRequestResult::Success);
        });
    // Refused before sending: no answer comes, so the failure is told now.
    if (!sent && done) done(false);
}

}  // namespace m3
