#pragma once

// The launcher's file layer: the core's file helpers (whole-file writes by atomic replace, reads
// that refuse what is not a regular file, checked trees) and its signed-file codec.

#include "core/files/FileCodec.h"
#include "core/files/FileHelper.h"

#include <string>

namespace m3::launcher {

using m3::FileDecoder;
using m3::FileEncoder;

class FileHelper : public m3::FileHelper {
public:
    // Deletes the folder when it exists: with everything in it when recursive, else only when it
    // is empty. Logs "DeleteDirctory,dirPath:{0},recursive:{1}" when it deleted.
    static plat::Result<> DeleteDirctory(const std::string& path, bool recursive);
};

}  // namespace m3::launcher
