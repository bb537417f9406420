#include "launcher/ListSignature.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <memory>
#include <optional>
#include <string>

namespace m3::launcher {

namespace {

constexpr std::size_t kMaxKeyText = 64 * 1024;
constexpr int kMinModulusBits = 1024;

struct Free {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
    void operator()(BIGNUM* p) const { BN_free(p); }
    void operator()(OSSL_PARAM_BLD* p) const { OSSL_PARAM_BLD_free(p); }
    void operator()(OSSL_PARAM* p) const { OSSL_PARAM_free(p); }
};
template <class T>
using Own = std::unique_ptr<T, Free>;

std::optional<std::string_view> element(std::string_view xml, std::string_view name) {
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    const std::size_t start = xml.find(open);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t end = xml.find(close, start + open.size());
    if (end == std::string_view::npos) return std::nullopt;
    return xml.substr(start + open.size(), end - start - open.size());
}

std::optional<std::vector<unsigned char>> base64(std::string_view text) {
    std::string clean;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '/' || c == '=';
        if (!ok) return std::nullopt;
        clean += c;
    }
    if (clean.empty() || clean.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> out(clean.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                  static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    std::size_t size = static_cast<std::size_t>(n);
    for (std::size_t i = clean.size(); i > 0 && clean[i - 1] == '='; --i) --size;
    out.resize(size);
    return out;
}

plat::Result<Own<EVP_PKEY>> keyFromXml(std::string_view xml, bool withPrivate) {
    if (xml.size() > kMaxKeyText) return plat::makeError("RSA key: the text is too long");
    struct Part {
        const char* xml;
        const char* param;
    };
    static constexpr Part kPublic[] = {{"Modulus", OSSL_PKEY_PARAM_RSA_N},
                                       {"Exponent", OSSL_PKEY_PARAM_RSA_E}};
    static constexpr Part kPrivate[] = {
        {"D", OSSL_PKEY_PARAM_RSA_D},          {"P", OSSL_PKEY_PARAM_RSA_FACTOR1},
        {"Q", OSSL_PKEY_PARAM_RSA_FACTOR2},    {"DP", OSSL_PKEY_PARAM_RSA_EXPONENT1},
        {"DQ", OSSL_PKEY_PARAM_RSA_EXPONENT2}, {"InverseQ", OSSL_PKEY_PARAM_RSA_COEFFICIENT1}};
    Own<OSSL_PARAM_BLD> builder(OSSL_PARAM_BLD_new());
    if (!builder) return plat::makeError("RSA key: out of memory");
    std::vector<Own<BIGNUM>> numbers;
    auto push = [&](const Part& part) -> bool {
        const auto text = element(xml, part.xml);
        const auto bytes = text ? base64(*text) : std::nullopt;
        if (!bytes || bytes->empty()) return false;
        Own<BIGNUM> number(BN_bin2bn(bytes->data(), static_cast<int>(bytes->size()), nullptr));
        if (!number || !OSSL_PARAM_BLD_push_BN(builder.get(), part.param, number.get())) return false;
        numbers.push_back(std::move(number));
        return true;
    };
    for (const Part& part : kPublic)
        if (!push(part)) return plat::makeError(std::string("RSA key: no readable <") + part.xml + ">");
    if (withPrivate) {
        for (const Part& part : kPrivate)
            if (!push(part)) return plat::makeError(std::string("RSA key: no readable <") + part.xml + ">");
    }
    if (BN_num_bits(numbers[0].get()) < kMinModulusBits)
        return plat::makeError("RSA key: the modulus is shorter than 1024 bits");
    Own<OSSL_PARAM> params(OSSL_PARAM_BLD_to_param(builder.get()));
    Own<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* made = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0 ||
        EVP_PKEY_fromdata(ctx.get(), &made, withPrivate ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY,
                          params.get()) <= 0)
        return plat::makeError("RSA key: the numbers do not form a key");
    return Own<EVP_PKEY>(made);
}

}  // namespace

plat::Result<> ListSignature::Verify(std::string_view publicKeyXml, std::span<const std::uint8_t> data,
                                     std::span<const std::uint8_t> signature) {
    if (signature.empty() || signature.size() > kMaxSignatureBytes)
        return plat::makeError("list signature: missing or of a wrong length");
    auto key = keyFromXml(publicKeyXml, false);
    if (!key) return plat::makeError(key.error());
    Own<EVP_MD_CTX> md(EVP_MD_CTX_new());
    EVP_PKEY_CTX* pctx = nullptr;
    if (!md || EVP_DigestVerifyInit(md.get(), &pctx, EVP_sha256(), nullptr, key.value().get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) <= 0)
        return plat::makeError("list signature: cannot set up the check");
    if (EVP_DigestVerify(md.get(), signature.data(), signature.size(), data.data(), data.size()) != 1)
        return plat::makeError("list signature: does not verify");
    return {};
}

plat::Result<std::vector<std::uint8_t>> ListSignature::Sign(std::string_view privateKeyXml,
                                                            std::span<const std::uint8_t> data) {
    auto key = keyFromXml(privateKeyXml, true);
    if (!key) return plat::makeError(key.error());
    Own<EVP_MD_CTX> md(EVP_MD_CTX_new());
    EVP_PKEY_CTX* pctx = nullptr;
    std::size_t length = 0;
    if (!md || EVP_DigestSignInit(md.get(), &pctx, EVP_sha256(), nullptr, key.value().get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) <= 0 ||
        EVP_DigestSign(md.get(), nullptr, &length, data.data(), data.size()) != 1)
        return plat::makeError("list signature: cannot sign");
    std::vector<std::uint8_t> signature(length);
    if (EVP_DigestSign(md.get(), signature.data(), &length, data.data(), data.size()) != 1)
        return plat::makeError("list signature: cannot sign");
    signature.resize(length);
    return signature;
}

}  // namespace m3::launcher
