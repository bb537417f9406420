#pragma once

// RsaKeyXml: RSA keys as RSAKeyValue XML, each number Base64 (big-endian) in its named element:
// Modulus and Exponent, and for a private key D, P, Q, DP, DQ and InverseQ.

#include "platform/base/Result.h"

#include <openssl/types.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

using RsaKey = std::shared_ptr<EVP_PKEY>;

class RsaKeyXml {
public:
    static constexpr std::size_t kMaxText = 64 * 1024;  // a key file is a few hundred bytes

    // The key the text holds; with exactBits the modulus must have modulusBits bits, else at least
    // that many.
    static plat::Result<RsaKey> Read(std::string_view xml, bool withPrivate, int modulusBits, bool exactBits);

    // Standard Base64; whitespace is skipped, anything else outside the alphabet refuses the text.
    static std::optional<std::vector<unsigned char>> Base64Decode(std::string_view text);
    static std::string Base64Encode(const std::vector<unsigned char>& bytes);
};

}  // namespace m3
