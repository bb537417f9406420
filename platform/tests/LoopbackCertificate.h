/*
 * Does all its work in the constructor: it makes a key and a certificate in memory, signs the one
 * with the other and writes both as PEM files into the folder the object owns. When a step it
 * checks fails, it throws std::runtime_error. Afterwards only the files are left, and callers
 * reach them through the two path methods.
 */
#pragma once

// LoopbackCertificate: a throwaway self-signed certificate for 127.0.0.1 and its key, made in a
// temporary folder for one test and removed with it, so loopback servers speak HTTPS that a
// client verifies as usual once it trusts certFile(). Nothing of it is ever stored in the tree.

#include "platform/tests/TempFolder.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace m3::plat::test {

class LoopbackCertificate {
public:
    LoopbackCertificate() {
        // The smart pointers free the key and the certificate on every way out, including a throw
        // from a later step.
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
        std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
        if (!key || !cert) throw std::runtime_error("test certificate: no key");
        // The version field counts from zero, so 2 stands for X.509 v3, the version that allows
        // extensions.
        X509_set_version(cert.get(), 2);
        // The mask keeps 31 bits, so the serial is not negative even where long has 32 bits.
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()),
                         static_cast<long>(std::random_device{}() & 0x7fffffff));
        // Both times are seconds relative to now: valid from an hour ago until a day ahead.
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
        X509_set_pubkey(cert.get(), key.get());
        // This name belongs to the certificate and must not be freed here; using it as the issuer
        // as well makes the certificate self-issued.
        X509_NAME* name = X509_get_subject_name(cert.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert.get(), name);
        addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
        // Clients that connect by address look for it in an IP entry here, not in a DNS name.
        addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1");
        // Signing comes last because the signature covers all the fields and extensions set above.
        if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
            throw std::runtime_error("test certificate: not signed");
        write(certFile(), [&](std::FILE* f) { return PEM_write_X509(f, cert.get()); });
        write(keyFile(), [&](std::FILE* f) {
            return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        });
    }

    std::string certFile() const { return (folder_.path() / "cert.pem").string(); }
    std::string keyFile() const { return (folder_.path() / "key.pem").string(); }

private:
    static void addExtension(X509* cert, int nid, const char* value) {
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        // The certificate is passed as both issuer and subject, as it signs itself.
        X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        if (extension == nullptr) throw std::runtime_error("test certificate: bad extension");
        // The -1 appends at the end; the certificate takes a copy, so the extension is still ours
        // to free.
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
    }
    template <class Write>
    static void write(const std::string& path, Write writeTo) {
        std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
        // The PEM writers return 0 on failure, and the file is closed even when this throws.
        if (!file || writeTo(file.get()) == 0)
            throw std::runtime_error("test certificate: cannot write " + path);
    }

    // Built before the constructor's body runs, so the paths are usable there; servers must load
    // the files while this object lives.
    TempFolder folder_;
};

}  // namespace m3::plat::test
