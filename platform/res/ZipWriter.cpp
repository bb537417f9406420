/*
 * Queues the gathered entries in a libzip archive, then has zip_close() pack and save them; a
 * failure on the way discards the archive and returns an error with the file's path.
 */
#include "platform/res/ZipWriter.h"

#include <zip.h>

#include <system_error>

namespace m3::plat {

namespace {

constexpr time_t kStamp = 315532800;  // 1980-01-01, the first time a zip can record

}  // namespace

void ZipWriter::addStored(std::string name, std::string bytes) {
    entries_.emplace_back(std::move(name), std::move(bytes), true);
}

Result<> ZipWriter::write(const std::filesystem::path& file) const {
    const std::string origin = file.string();
    std::error_code ec;
    // ZIP_EXCL refuses an existing file, so the old one goes first. The result in ec is not looked
    // at: a file that could not be removed makes zip_open fail.
    std::filesystem::remove(file, ec);
    int code = 0;
    zip* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!archive) return makeError(origin + ": cannot create the archive");
    for (const Entry& e : entries_) {
        // libzip does not copy the bytes (the last 0 leaves them ours), so entries_ must stay
        // unchanged until zip_close().
        zip_source_t* source = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A source belongs to the archive only once zip_file_add succeeds. A name added twice
            // fails here, as no overwrite flag is given.
            if (source) zip_source_free(source);
            const std::string error = zip_strerror(archive);
            zip_discard(archive);
            return makeError(origin + ": cannot add '" + e.name + "' (" + error + ")");
        }
        const auto i = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, i, e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_mtime(archive, i, kStamp, 0) != 0) {
            const std::string error = zip_strerror(archive);
            zip_discard(archive);
            return makeError(origin + ": cannot set up '" + e.name + "' (" + error + ")");
        }
    }
    if (zip_close(archive) != 0) {
        const std::string error = zip_strerror(archive);
        zip_discard(archive);
        return makeError(origin + ": cannot write the archive (" + error + ")");
    }
    return {};
}

}  // namespace m3::plat
