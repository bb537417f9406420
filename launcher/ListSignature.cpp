/*
 * Signs and checks bundle lists with RSA over SHA-256 through OpenSSL, and keeps the public key
 * that the launcher hands in. Both directions read their key from XML with the same minimum size
 * and set the same padding, which must stay equal or signatures made by Sign would no longer
 * verify.
 */
#include "launcher/ListSignature.h"

#include "core/files/RsaKeyXml.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>
#include <string>

namespace m3::launcher {

namespace {

constexpr int kMinModulusBits = 1024;

// Lets the context be freed on each early return.
struct MdFree {
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
using MdContext = std::unique_ptr<EVP_MD_CTX, MdFree>;

}  // namespace

plat::Result<> ListSignature::Verify(std::string_view publicKeyXml, std::span<const std::uint8_t> data,
                                     std::span<const std::uint8_t> signature) {
    if (signature.empty() || signature.size() > kMaxSignatureBytes)
        return plat::makeError("list signature: missing or of a wrong length");
    auto key = RsaKeyXml::Read(publicKeyXml, false, kMinModulusBits, false);
    if (!key) return plat::makeError(key.error());
    MdContext md(EVP_MD_CTX_new());
    // Set by the init call and owned by the context, so it is not freed separately.
    EVP_PKEY_CTX* pctx = nullptr;
    if (!md || EVP_DigestVerifyInit(md.get(), &pctx, EVP_sha256(), nullptr, key.value().get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) <= 0)
        return plat::makeError("list signature: cannot set up the check");
    // The call gives 1 for a match, 0 for a mismatch and may give a negative value on error, so
    // only a comparison with 1 is right; a plain truth test would accept errors.
    if (EVP_DigestVerify(md.get(), signature.data(), signature.size(), data.data(), data.size()) != 1)
        return plat::makeError("list signature: does not verify");
    return {};
}

plat::Result<std::vector<std::uint8_t>> ListSignature::Sign(std::string_view privateKeyXml,
                                                            std::span<const std::uint8_t> data) {
    auto key = RsaKeyXml::Read(privateKeyXml, true, kMinModulusBits, false);
    if (!key) return plat::makeError(key.error());
    MdContext md(EVP_MD_CTX_new());
    EVP_PKEY_CTX* pctx = nullptr;
    std::size_t length = 0;
    // With no output buffer the last call only reports the largest size the signature can need,
    // which sizes the vector below.
    if (!md || EVP_DigestSignInit(md.get(), &pctx, EVP_sha256(), nullptr, key.value().get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) <= 0 ||
        EVP_DigestSign(md.get(), nullptr, &length, data.data(), data.size()) != 1)
        return plat::makeError("list signature: cannot sign");
    std::vector<std::uint8_t> signature(length);
    if (EVP_DigestSign(md.get(), signature.data(), &length, data.data(), data.size()) != 1)
        return plat::makeError("list signature: cannot sign");
    // The second call stores the real length, which may be smaller than the room reserved.
    signature.resize(length);
    return signature;
}

namespace {
std::string& shippedKey() {
    static std::string key;
    return key;
}
}  // namespace

void ListSignature::SetShippedPublicKey(std::string publicKeyXml) {
    shippedKey() = std::move(publicKeyXml);
}

// Returns a reference to the stored text, so a later SetShippedPublicKey changes what its holder
// sees.
const std::string& ListSignature::ShippedPublicKey() {
    return shippedKey();
}

}  // namespace m3::launcher
