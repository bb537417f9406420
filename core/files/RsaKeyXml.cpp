/*
 * Turns RSAKeyValue text into an OpenSSL key and holds the Base64 conversion that this needs. Read
 * cuts out each named element, decodes it to a big number, collects the numbers in a parameter
 * builder and lets OpenSSL make the key from them, checking the modulus length on the way. The
 * OpenSSL objects sit in smart pointers, so an early return with an error frees what was made so
 * far.
 */
#include "core/files/RsaKeyXml.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <utility>

namespace m3 {

namespace {

struct RsaBnFree {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};
struct BldFree {
    void operator()(OSSL_PARAM_BLD* bld) const { OSSL_PARAM_BLD_free(bld); }
};
struct ParamFree {
    void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); }
};
struct RsaPkeyCtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using RsaBn = std::unique_ptr<BIGNUM, RsaBnFree>;

// A plain text search, not an XML parser: the first matching tag wins, and a tag carrying
// attributes is not found. The closing ">" is part of the search, so "D" does not match "<DP>".
// The result is a view into xml and lives only as long as that text.
std::optional<std::string_view> element(std::string_view xml, std::string_view name) {
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    const std::size_t start = xml.find(open);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t end = xml.find(close, start + open.size());
    if (end == std::string_view::npos) return std::nullopt;
    return xml.substr(start + open.size(), end - start - open.size());
}

struct RsaKeyNumber {
    const char* xml;
    const char* param;
};
// Modulus has to stay first: Read measures the key length on the first number pushed.
constexpr RsaKeyNumber kPublicParts[] = {{"Modulus", OSSL_PKEY_PARAM_RSA_N},
                                         {"Exponent", OSSL_PKEY_PARAM_RSA_E}};
constexpr RsaKeyNumber kPrivateParts[] = {
    {"D", OSSL_PKEY_PARAM_RSA_D},          {"P", OSSL_PKEY_PARAM_RSA_FACTOR1},
    {"Q", OSSL_PKEY_PARAM_RSA_FACTOR2},    {"DP", OSSL_PKEY_PARAM_RSA_EXPONENT1},
    {"DQ", OSSL_PKEY_PARAM_RSA_EXPONENT2}, {"InverseQ", OSSL_PKEY_PARAM_RSA_COEFFICIENT1}};

}  // namespace

plat::Result<RsaKey> RsaKeyXml::Read(std::string_view xml, bool withPrivate, int modulusBits,
                                     bool exactBits) {
    if (xml.size() > kMaxText) return plat::makeError("RSA key: the text is too long");
    std::unique_ptr<OSSL_PARAM_BLD, BldFree> builder(OSSL_PARAM_BLD_new());
    if (!builder) return plat::makeError("RSA key: out of memory");
    // The builder keeps only pointers to the numbers it is given, so they must stay alive until
    // OSSL_PARAM_BLD_to_param has copied them.
    std::vector<RsaBn> numbers;
    const auto push = [&](const RsaKeyNumber& part) -> plat::Result<> {
        const std::optional<std::string_view> text = element(xml, part.xml);
        if (!text) return plat::makeError(std::string("RSA key: no <") + part.xml + "> element");
        const std::optional<std::vector<unsigned char>> bytes = Base64Decode(*text);
        if (!bytes || bytes->empty())
            return plat::makeError(std::string("RSA key: <") + part.xml + "> is not Base64");
        // The cast to int cannot overflow, since kMaxText already bounds the text the bytes came
        // from.
        RsaBn number(BN_bin2bn(bytes->data(), static_cast<int>(bytes->size()), nullptr));
        if (!number || !OSSL_PARAM_BLD_push_BN(builder.get(), part.param, number.get()))
            return plat::makeError("RSA key: out of memory");
        numbers.push_back(std::move(number));
        return {};
    };
    for (const RsaKeyNumber& part : kPublicParts) {
        if (plat::Result<> pushed = push(part); !pushed) return plat::makeError(pushed.error());
    }
    if (withPrivate) {
        for (const RsaKeyNumber& part : kPrivateParts) {
            if (plat::Result<> pushed = push(part); !pushed) return plat::makeError(pushed.error());
        }
    }
    // BN_num_bits ignores leading zero bits, so a 256-byte modulus whose top bit is set counts
    // 2048 bits, with or without an extra zero byte in front.
    const int bits = BN_num_bits(numbers[0].get());
    if (exactBits && bits != modulusBits)
        return plat::makeError("RSA key: the modulus is not " + std::to_string(modulusBits) + " bits");
    if (!exactBits && bits < modulusBits)
        return plat::makeError("RSA key: the modulus is shorter than " + std::to_string(modulusBits) +
                               " bits");
    std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(builder.get()));
    std::unique_ptr<EVP_PKEY_CTX, RsaPkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* made = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0 ||
        EVP_PKEY_fromdata(ctx.get(), &made, withPrivate ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY,
                          params.get()) <= 0) {
        return plat::makeError("RSA key: the numbers do not form a key");
    }
    // The shared pointer takes over the one reference OpenSSL handed out and releases it with
    // EVP_PKEY_free.
    return RsaKey(made, EVP_PKEY_free);
}

std::optional<std::vector<unsigned char>> RsaKeyXml::Base64Decode(std::string_view text) {
    std::string clean;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '/' || c == '=';
        if (!ok) return std::nullopt;
        clean += c;
    }
    // Checked after the whitespace is gone, so line breaks do not count towards the groups of
    // four. Text with nothing but whitespace is refused too.
    if (clean.empty() || clean.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> out(clean.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                  static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    std::size_t size = static_cast<std::size_t>(n);
    // EVP_DecodeBlock counts three bytes for each group, padding included: "TQ==" reports 3, and
    // its two "=" bring that down to the 1 real byte.
    for (std::size_t i = clean.size(); i > 0 && clean[i - 1] == '='; --i) --size;  // the padding
    out.resize(size);
    return out;
}

std::string RsaKeyXml::Base64Encode(const std::vector<unsigned char>& bytes) {
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock writes at the end. One byte needs 4 + 1 = 5; the resize below then drops the
    // NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace m3
