#pragma once

// FileUploadHandler: uploads one local file with an HTTP PUT and waits for the answer. The body
// streams from the file in blocks of 1,024 bytes; credentials, when both are given, go with the
// first request and only over HTTPS; the password is never logged. Main thread only: the call
// advances the given web client itself until the upload ends.

#include "platform/base/Result.h"

#include <string>

namespace m3 {

namespace plat {
class WebClient;
}

class FileUploadHandler {
public:
    struct Answer {
        long StatusCode = 0;
        std::string Text;
    };

    // Puts localPath at fileUri + "/" + fileName (the name percent-encoded as one path segment).
    // An error names what failed: the local file, the transfer, or a status of 400 or more.
    static plat::Result<Answer> UploadFile(plat::WebClient& client, const std::string& fileUri,
                                           const std::string& fileName, const std::string& localPath,
                                           const std::string& userName, const std::string& password);

    // Seconds the whole upload may take: 10 s per whole MiB of the file, at least the default.
    static double TimeoutSeconds(unsigned long long size);
};

}  // namespace m3
