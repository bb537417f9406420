#pragma once

// The signed and encrypted data files of the config tables: a 128-byte RSA signature
// (PKCS #1 v1.5 over the MD5 digest of the ciphertext) followed by the AES-128-CBC ciphertext of
// the content (zero IV, PKCS#7 padding).
//
// This hides the tables from casual reading; it is not secrecy: the AES key ships with the game.
// No key is built in. The keys are deployment settings loaded at start (SetKeys or
// LoadKeyFolder); the private signing key exists only where data files are made, never in a
// shipped game. Every failure gives null with an error line; nothing throws.

#include "platform/base/Result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

using CodecBytes = std::vector<std::uint8_t>;

// The fixed parameters of the format.
struct DataFileFormat {
    static constexpr int kRsaModulusBits = 1024;
    static constexpr std::size_t kSignatureBytes = kRsaModulusBits / 8;  // 128
    static constexpr std::size_t kAesKeyBytes = 16;                      // AES-128
    static constexpr std::size_t kAesBlockBytes = 16;
    static constexpr std::size_t kDigestBytes = 16;  // MD5
    static constexpr const char* kDigestName = "MD5";
    // The files of a key folder.
    static constexpr const char* kPublicKeyFile = "PublicKey.xml";
    static constexpr const char* kPrivateKeyFile = "PrivateKey.txt";
    static constexpr const char* kAesKeyFile = "AesKey.txt";
};

class FileDecoder {
public:
    // The public key as RSAKeyValue XML (Base64 Modulus and Exponent) and the AES key text (its
    // UTF-8 bytes at the front of 16 zero bytes; only the first 16 count). Replaces earlier keys.
    static plat::Result<> SetKeys(std::string_view publicKeyXml, std::string_view aesKeyText);
    // SetKeys from the folder's PublicKey.xml and AesKey.txt.
    static plat::Result<> LoadKeyFolder(const std::string& folder);
    static bool HasKeys();
    static void Init() {}
    static void Reset();  // forgets the keys (tests)

    // Verifies, then decrypts. Null for empty input, input shorter than a signature, a signature
    // that does not verify, a bad length or padding, and when no keys are set.
    static std::optional<CodecBytes> Decode(std::span<const std::uint8_t> data);
    static std::optional<std::string> Decode2String(std::span<const std::uint8_t> data);

    static CodecBytes GetFileHash(std::span<const std::uint8_t> bytes);  // the MD5 digest
    static bool RSAVerifySignature(std::span<const std::uint8_t> digest,
                                   std::span<const std::uint8_t> signature);
    static std::optional<CodecBytes> AESDecrypt(std::span<const std::uint8_t> ciphertext);
    static std::optional<CodecBytes> AESEncrypt(std::span<const std::uint8_t> plaintext);
};

class FileEncoder {
public:
    // The private key as RSAKeyValue XML with the private parameters.
    static plat::Result<> SetPrivateKey(std::string_view privateKeyXml);
    static plat::Result<> LoadKeyFolder(const std::string& folder);  // its PrivateKey.txt
    static bool HasPrivateKey();
    static void Reset();

    // Encrypts (with the decoder's AES key), signs, concatenates; null without keys.
    static std::optional<CodecBytes> Encode(std::span<const std::uint8_t> plaintext);
    static std::optional<CodecBytes> AESEncrypt(std::span<const std::uint8_t> plaintext) {
        return FileDecoder::AESEncrypt(plaintext);
    }
    static CodecBytes GetFileHash(std::span<const std::uint8_t> bytes) {
        return FileDecoder::GetFileHash(bytes);
    }
    static std::optional<CodecBytes> CreateRSASignature(std::span<const std::uint8_t> digest);

    // A fresh key set, as the three files' texts: public XML, private XML, AES key text.
    struct KeySet {
        std::string publicKeyXml;
        std::string privateKeyXml;
        std::string aesKeyText;
    };
    static plat::Result<KeySet> GenerateKeys();
    // GenerateKeys written into folder (created when missing; existing key files are not replaced).
    static plat::Result<> WriteKeyFolder(const std::string& folder);
};

}  // namespace m3
