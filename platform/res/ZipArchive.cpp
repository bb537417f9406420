/*
 * Opens zip archives from a file or from memory and reads entries out of them within fixed limits.
 * openFile() and openBytes() both end in check(), which goes through the whole directory and
 * refuses the archive at the first entry that breaks a rule. Only then does a caller get the
 * object, so find() and read() can rely on names that are unique and sizes that are capped. read()
 * still compares the unpacked data with the recorded size.
 */
#include "platform/res/ZipArchive.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace m3::plat {

namespace {

// Below this size an entry may pack as tightly as it likes: the caps bound the work anyway, and
// small repetitive texts pack very well.
constexpr std::uint64_t kRatioFloorBytes = 1u << 20;

std::string zipError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied before zip_error_fini() releases it.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

bool ZipArchive::isSafeRelativePath(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        // An empty part covers a leading slash, a trailing slash and "a//b" in one test. Folder
        // entries therefore need their last slash removed before they come here.
        if (part.empty() || part == "." || part == "..") return false;
        for (const char c : part) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7f || c == '\\' || c == ':') return false;
        }
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool ZipArchive::isPlainName(std::string_view name) {
    return name.find('/') == std::string_view::npos && isSafeRelativePath(name);
}

ZipArchive::ZipArchive(zip* archive, std::string origin, std::string bytes)
    : zip_(archive), origin_(std::move(origin)), bytes_(std::move(bytes)) {}

ZipArchive::~ZipArchive() {
    // Closes the archive without writing anything. It runs before the members are destroyed, so
    // bytes_ is still there while libzip lets go of a source that borrows it. zip_ is null when
    // openBytes() gave up early.
    if (zip_) zip_discard(zip_);
}

Result<std::unique_ptr<ZipArchive>> ZipArchive::openFile(const std::filesystem::path& file) {
    const std::string origin = file.string();
    // O_NONBLOCK keeps the open from hanging on a named pipe with no writer. The type and size are
    // then taken from the open descriptor, so they describe the very file that gets read, even if
    // the path is changed meanwhile.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return makeError(origin + ": cannot open (" + std::strerror(errno) + ")");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return makeError(origin + ": not a regular file");
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxArchiveBytes || st.st_size == 0) {
        ::close(fd);
        return makeError(origin + (st.st_size == 0 ? ": empty, not a zip archive" : ": larger than 512 MiB"));
    }
    int code = 0;
    zip* archive = zip_fdopen(fd, ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        ::close(fd);  // zip_fdopen keeps the descriptor only when it succeeds
        return makeError(origin + ": not a readable zip archive (" + zipError(code) + ")");
    }
    return check(std::unique_ptr<ZipArchive>(new ZipArchive(archive, origin, {})));
}

Result<std::unique_ptr<ZipArchive>> ZipArchive::openBytes(std::string bytes, std::string origin) {
    if (bytes.size() > kMaxArchiveBytes) return makeError(origin + ": larger than 512 MiB");
    if (bytes.empty()) return makeError(origin + ": empty, not a zip archive");
    zip_error_t error;
    zip_error_init(&error);
    // The archive borrows the bytes; they move into it below and stay put (a string's heap
    // buffer does not move with the string object when the string is large, so keep a copy
    // owned by the archive before creating the source).
    std::unique_ptr<ZipArchive> owner(new ZipArchive(nullptr, std::move(origin), std::move(bytes)));
    // The 0 tells libzip not to free the buffer, which stays the property of the owner.
    zip_source_t* source = zip_source_buffer_create(owner->bytes_.data(), owner->bytes_.size(), 0, &error);
    if (!source) {
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return makeError(owner->origin_ + ": " + text);
    }
    zip* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        // The archive takes the source over only when opening succeeds; after a failure it must be
        // freed here.
        zip_source_free(source);
        return makeError(owner->origin_ + ": not a readable zip archive (" + text + ")");
    }
    zip_error_fini(&error);
    owner->zip_ = archive;
    return check(std::move(owner));
}

Result<std::unique_ptr<ZipArchive>> ZipArchive::check(std::unique_ptr<ZipArchive> archive) {
    const std::string& origin = archive->origin_;
    const zip_int64_t count = zip_get_num_entries(archive->zip_, 0);
    if (count < 0) return makeError(origin + ": the entry directory cannot be read");
    if (static_cast<std::uint64_t>(count) > kMaxEntries) {
        return makeError(origin + ": " + std::to_string(count) + " entries, more than 8192");
    }
    std::set<std::string, std::less<>> seen;
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // ZIP_FL_ENC_RAW returns names as stored, with no character set conversion. The valid
        // flags are tested because libzip may succeed without filling in each field.
        if (zip_stat_index(archive->zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) {
            return makeError(origin + ": entry " + std::to_string(i) + " cannot be read");
        }
        std::string name = st.name;
        const bool folder = !name.empty() && name.back() == '/';
        // With the slash gone, a folder "ui/" and a file "ui" count as the same name, and the
        // second one is refused as a duplicate.
        if (folder) name.pop_back();
        if (!isSafeRelativePath(name)) {
            std::string shown;
            for (const char c : std::string_view(st.name).substr(0, 80)) {
                shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
            }
            return makeError(origin + ": entry name '" + shown + "' refused (not a plain relative path)");
        }
        if (!seen.insert(name).second) return makeError(origin + ": entry '" + name + "' appears twice");
        if (folder) {
            if (st.size != 0) return makeError(origin + ": folder entry '" + name + "' holds data");
            continue;
        }
        if (st.size > kMaxEntryBytes)
            return makeError(origin + ": entry '" + name + "' is larger than 64 MiB");
        total += st.size;  // each term is capped, the count too: no overflow
        if (total > kMaxTotalBytes) return makeError(origin + ": entries add up to more than 512 MiB");
        // Whole-number division against a limit of 200: 2 MiB stored in 10,000 bytes gives 209 and
        // is refused, while 10,486 bytes gives 199 and passes. A stored size of 0 counts as 1 to
        // avoid dividing by zero.
        if (st.size > kRatioFloorBytes && st.size / (st.comp_size ? st.comp_size : 1) > kMaxRatio) {
            return makeError(origin + ": entry '" + name + "' unpacks over 200 times its stored size");
        }
        // The position is noted before the push, and the name is copied before the next line moves
        // it. This position differs from the zip index once folders are skipped: with "ui/" first
        // and "ui/a.png" second, the file is entries_[0] but has index 1.
        archive->byName_.emplace(name, archive->entries_.size());
        archive->entries_.push_back({std::move(name), st.size, st.comp_size, static_cast<std::uint64_t>(i)});
    }
    return Result<std::unique_ptr<ZipArchive>>(std::move(archive));
}

const ZipEntry* ZipArchive::find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

Result<std::string> ZipArchive::read(std::string_view name) const {
    const ZipEntry* entry = find(name);
    if (!entry) return makeError(origin_ + ": no entry '" + std::string(name) + "'");
    zip_file_t* file = zip_fopen_index(zip_, entry->index, 0);
    if (!file) {
        return makeError(origin_ + ": entry '" + entry->name + "' cannot be opened (" + zip_strerror(zip_) +
                         ")");
    }
    // The allocation follows the size recorded in the directory, which check() has already capped.
    std::string bytes(entry->size, '\0');
    std::uint64_t got = 0;
    zip_int64_t n = 0;
    while (got < entry->size) {
        // One call may return less than was asked for, so the loop goes on until the entry is
        // full, the data ends (0) or an error comes (-1).
        n = zip_fread(file, bytes.data() + got, entry->size - got);
        if (n <= 0) break;
        got += static_cast<std::uint64_t>(n);
    }
    // One byte more must not come: the directory's size is the bound, not the data. Reaching
    // the end is also where libzip compares the checksum.
    char extra = 0;
    // With 5 bytes recorded, 3 bytes of data stop the loop at got = 3, 5 bytes give 0 here, and 6
    // bytes give 1. An empty entry skips the loop and is still probed.
    if (n >= 0 && got == entry->size) n = zip_fread(file, &extra, 1);
    std::string fault;
    // Errors are tested first, since a failed read usually leaves got short as well and would
    // otherwise be reported as a short entry.
    if (n < 0) {
        fault = std::string("is damaged (") + zip_error_strerror(zip_file_get_error(file)) + ")";
    } else if (got != entry->size) {
        fault = "is shorter than recorded";
    } else if (n > 0) {
        fault = "is longer than recorded";
    }
    // The message had to be built before this, because closing the file frees the error it was
    // read from.
    zip_fclose(file);
    if (!fault.empty()) return makeError(origin_ + ": entry '" + entry->name + "' " + fault);
    return bytes;
}

}  // namespace m3::plat
