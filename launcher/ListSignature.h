#pragma once

// ListSignature: the detached signature of a server bundle list, "ABconfig.json.sig": RSA
// PKCS #1 v1.5 over the SHA-256 of the list's bytes, checked with the shipped public key
// ("PublicKey", RSAKeyValue XML). Made only where lists are published, with the private key of
// the key folder; the game holds the public key alone.

#include "platform/base/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace m3::launcher {

class ListSignature {
public:
    static constexpr std::string_view kSuffix = ".sig";
    static constexpr std::size_t kMaxSignatureBytes = 1024;  // a 8192-bit key's signature

    // Success only when the signature verifies over data with the key.
    static plat::Result<> Verify(std::string_view publicKeyXml, std::span<const std::uint8_t> data,
                                 std::span<const std::uint8_t> signature);
    // The key the game shipped, once the launcher has read it; empty before.
    static void SetShippedPublicKey(std::string publicKeyXml);
    static const std::string& ShippedPublicKey();
    // The private key as RSAKeyValue XML with its private parameters.
    static plat::Result<std::vector<std::uint8_t>> Sign(std::string_view privateKeyXml,
                                                        std::span<const std::uint8_t> data);
};

}  // namespace m3::launcher
