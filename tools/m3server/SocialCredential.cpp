/*
 * Keeps a random signing key in a file of the data folder and makes and checks HMAC signatures
 * with it. KeyOf comes first: it reads the key, or makes it once and reads it back, and its text
 * is what Sign and Check take. Check signs the same kind and id again and compares, so a change to
 * the key file or to the signed message voids every credential handed out before.
 */
#include "tools/m3server/SocialCredential.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace m3 {

namespace {

constexpr std::size_t kKeyBytes = 32;
// Two hex digits for each byte: 64 characters.
constexpr std::size_t kKeyTextBytes = kKeyBytes * 2;

std::string hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    return out;
}

// Lowercase digits only, just as hex() writes them.
bool isKeyText(std::string_view text) {
    if (text.size() != kKeyTextBytes) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

plat::Result<std::string> readKey(const std::filesystem::path& file) {
    // O_NOFOLLOW makes the open fail when the file itself is a link.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return plat::makeError(file.string() + ": cannot be read");
    struct stat info {};
    // One byte more than a key, so a longer file reads as 65 characters and fails isKeyText. A
    // newline after the key is enough for that.
    std::string text(kKeyTextBytes + 1, '\0');
    ssize_t got = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = ::read(fd, text.data(), text.size());
    ::close(fd);
    if (got < 0) return plat::makeError(file.string() + ": not a regular file");
    text.resize(static_cast<std::size_t>(got));
    if (!isKeyText(text)) return plat::makeError(file.string() + ": not a signing key");
    return text;
}

}  // namespace

bool SocialCredential::IsKind(std::string_view kind) {
    return kind == "facebook" || kind == "apple" || kind == "PhoneNumber";
}

plat::Result<std::string> SocialCredential::KeyOf(const std::filesystem::path& dataDir,
                                                  std::string_view fileName) {
    const std::filesystem::path file = dataDir / std::string(fileName);
    if (auto kept = readKey(file)) return kept;
    std::error_code ec;
    // Only a file that is truly absent leads to a new key. A damaged one is reported and left
    // alone, since replacing it would void what it signed.
    if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found)
        return readKey(file);  // there but unreadable: say why
    std::array<unsigned char, kKeyBytes> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        return plat::makeError("no random bytes for a signing key");
    const std::string text = hex(bytes.data(), bytes.size());
    OPENSSL_cleanse(bytes.data(), bytes.size());
    // Written whole under a name of its own, then linked into place: a reader never sees half a
    // key, and of two makers at once the first link wins and both use its key.
    const std::filesystem::path temp =
        dataDir / (std::string(fileName) + ".new." + std::to_string(::getpid()));
    // O_EXCL refuses a name that already exists, and 0600 lets only the owner read the key.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return plat::makeError(temp.string() + ": cannot be made");
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // link() fails when the target exists, where a rename would replace another maker's key.
    const bool linked = written && ::link(temp.c_str(), file.c_str()) == 0;
    // Saved at once, because unlink below may change errno.
    const int linkError = linked ? 0 : errno;
    ::unlink(temp.c_str());
    if (!written) return plat::makeError(temp.string() + ": cannot be written");
    if (!linked && linkError != EEXIST) return plat::makeError(file.string() + ": cannot be made");
    // Reads the file back instead of returning text, which after EEXIST isn't the key in place.
    return readKey(file);
}

// The key's 64 characters are used as they are, not turned back into bytes. The newlines keep kind
// and id apart, and the result is 64 hex characters.
std::string SocialCredential::Sign(std::string_view key, std::string_view kind, std::string_view id) {
    std::string message = "m3-social\n";
    message.append(kind).append("\n").append(id);
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac.data(), &size);
    return hex(mac.data(), size);
}

bool SocialCredential::Check(std::string_view key, std::string_view kind, std::string_view id,
                             std::string_view credential) {
    // Sign takes any kind but Check only those of IsKind, so a signature made for "store-receipt"
    // never passes as a social credential.
    if (key.empty() || id.empty() || !IsKind(kind) || credential.size() > kMaxCredentialBytes) return false;
    const std::string expected = Sign(key, kind, id);
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the lengths must match
    // first.
    if (credential.size() != expected.size()) return false;
    return CRYPTO_memcmp(expected.data(), credential.data(), expected.size()) == 0;
}

}  // namespace m3
