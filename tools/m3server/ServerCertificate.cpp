/*
 * Makes a self-signed certificate and its private key for a host and keeps both as PEM files in a
 * folder, reusing them on later calls. A call first checks the host text, then looks at both
 * paths, and goes on to generate only when at least one is absent. Generation builds the
 * certificate in memory with OpenSSL, turns key and certificate into text, and only then touches
 * the disk. No state is held between calls; the two files are the only record.
 */
#include "tools/m3server/ServerCertificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace m3 {

namespace {

namespace fs = std::filesystem;

// Ten years of 365 days, 315,360,000 seconds, which also fits a 32-bit long.
constexpr long kValidSeconds = 10L * 365 * 24 * 3600;

// inet_pton needs a terminated string, hence the copy; 16 bytes hold an IPv6 address, the larger
// of the two forms.
bool isIpAddress(std::string_view host) {
    const std::string text(host);
    unsigned char buffer[16];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

bool addExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate because it signs itself.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (extension == nullptr) return false;
    const bool added = X509_add_ext(cert, extension, -1) == 1;
    // X509_add_ext stores its own copy, so the extension is freed here whether or not it was
    // added.
    X509_EXTENSION_free(extension);
    return added;
}

// Writes the bytes to a temporary file beside `path`, syncs it and renames it into place.
plat::Result<> writeWhole(const fs::path& path, const std::string& bytes, mode_t mode) {
    // The temporary file shares the folder of the target, so the rename stays within one file
    // system and replaces the target in one step.
    const fs::path temp = path.string() + ".tmp";
    ::unlink(temp.c_str());  // left by a run that was stopped while writing
    // O_EXCL insists on a new file, so the mode given here applies from its creation and a name
    // that reappears after the unlink is an error.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return plat::makeError(temp.string() + ": cannot be made: " + std::system_category().message(errno));
    std::size_t done = 0;
    // A write may take only part of the bytes, so the loop goes on from `done`; an interrupted
    // call is repeated, and another failure leaves `done` short, which the check below catches.
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        done += static_cast<std::size_t>(wrote);
    }
    const bool synced = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return plat::makeError(path.string() + ": cannot be written");
    }
    return {};
}

// Runs a PEM writer against a memory BIO; an empty string means failure. The BIO owns the data, so
// it is copied out before the BIO is freed.
std::string pemOf(const std::function<int(BIO*)>& write) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!bio || write(bio.get()) != 1) return {};
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

plat::Result<> makeCertificate(const ServerCertificateFiles& files, std::string_view host) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    if (!key || !cert) return plat::makeError("certificate: no key could be made");
    long serial = 0;
    RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial);
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    // The mask keeps 31 bits, so the serial number is never negative.
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial & 0x7fffffffL);
    // Starting an hour in the past lets a client whose clock runs slightly behind accept a new
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidSeconds);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    const std::string common(host);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(common.c_str()), -1, -1, 0);
    // The name is copied, so the common name has to be added before this.
    X509_set_issuer_name(cert.get(), name);
    std::string names = "IP:127.0.0.1";
    if (host != "127.0.0.1") names += (isIpAddress(host) ? ",IP:" : ",DNS:") + common;
    if (!addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") ||
        !addExtension(cert.get(), NID_subject_alt_name, names))
        return plat::makeError("certificate: bad extension");
    // The signature covers the fields and extensions, so a change to the certificate belongs above
    // this step.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
        return plat::makeError("certificate: not signed");
    const std::string keyPem = pemOf([&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    const std::string certPem = pemOf([&](BIO* bio) { return PEM_write_bio_X509(bio, cert.get()); });
    if (keyPem.empty() || certPem.empty()) return plat::makeError("certificate: cannot be written out");
    // The key goes first: a certificate in place means its key is whole.
    if (auto wrote = writeWhole(files.Key, keyPem, 0600); !wrote) return wrote;
    return writeWhole(files.Cert, certPem, 0644);
}

}  // namespace

// For a DNS name the character check keeps out commas and colons, which have a meaning of their
// own in the alternative names text built from the host.
bool IsServerHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    if (isIpAddress(host)) return true;
    for (char c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '-'))
            return false;
    return host.front() != '-' && host.front() != '.';
}

// The host matters for the contents only when a pair is made; an existing pair is returned without
// being opened or compared with it.
plat::Result<ServerCertificateFiles> EnsureServerCertificate(const fs::path& dir, std::string_view host) {
    if (!IsServerHostName(host)) return plat::makeError("not a host name or address: " + std::string(host));
    const ServerCertificateFiles files{dir / "cert.pem", dir / "key.pem"};
    bool whole = true;
    for (const fs::path& file : {files.Cert, files.Key}) {
        std::error_code ec;
        // The link itself is examined, not its target, so a symbolic link counts as not regular
        // and is refused below.
        const fs::file_status status = fs::symlink_status(file, ec);
        // Tested before `ec`, since a missing file may set that too. The loop goes on to the other
        // path, so an irregular entry there still stops the call before anything is written.
        if (status.type() == fs::file_type::not_found) {
            whole = false;
            continue;
        }
        if (ec) return plat::makeError(file.string() + ": cannot be read: " + ec.message());
        if (status.type() != fs::file_type::regular)
            return plat::makeError(file.string() + ": not a regular file");
    }
    if (whole) return files;
    if (auto made = makeCertificate(files, host); !made) return plat::makeError(made.error());
    return files;
}

}  // namespace m3
