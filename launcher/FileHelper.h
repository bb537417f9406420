#pragma once

// The launcher's file layer: the core's file helpers (whole-file writes by atomic replace, reads
// that refuse what is not a regular file, checked trees) and its signed-file codec, and reads of
// files reachable only through a web request that wait frame by frame instead of holding one.

#include "core/files/FileCodec.h"
#include "core/files/FileHelper.h"

#include "platform/loop/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace m3::plat {
class Services;
class WebRequest;
}  // namespace m3::plat

namespace m3::launcher {

using m3::FileDecoder;
using m3::FileEncoder;

class FileHelper : public m3::FileHelper {
public:
    static constexpr double kRuntimeTimeoutSeconds = 9.0;
    using RequestCallback = std::function<void(std::shared_ptr<plat::WebRequest>)>;
    using BytesCallback = std::function<void(std::optional<Bytes>)>;
    using TextCallback = std::function<void(std::optional<std::string>)>;

    // Deletes the folder when it exists: with everything in it when recursive, else only when it
    // is empty. Logs "DeleteDirctory,dirPath:{0},recursive:{1}" when it deleted.
    static plat::Result<> DeleteDirctory(const std::string& path, bool recursive);

    // A local or remote file through the platform's web requests (9 s, the answer in memory). The
    // task ends with the request (stopping the task aborts it); done hears the finished request,
    // or null when it failed (logged). The forms below hand over a copy and drop the request.
    static plat::Task LoadFileRuntime(plat::Services& platform, std::string url, RequestCallback done);
    static plat::Task LoadFileBytesRuntime(plat::Services& platform, std::string url, BytesCallback done);
    static plat::Task LoadFileStringRuntime(plat::Services& platform, std::string url, TextCallback done);
    // With decode, through the signed-file codec: a file that does not verify gives none.
    static plat::Task ReadBytesFromFileRuntime(plat::Services& platform, std::string path, bool decode,
                                               BytesCallback done);
    // The empty text (logged) when nothing could be read.
    static plat::Task ReadStringFromFileRuntime(plat::Services& platform, std::string path, bool decode,
                                                std::function<void(std::string)> done);
};

}  // namespace m3::launcher
