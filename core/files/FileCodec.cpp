/*
 * Encodes data files as an RSA signature followed by AES ciphertext, and decodes them again.
 * Encode encrypts, hashes the ciphertext and signs the hash; Decode splits the data at the fixed
 * signature length, verifies the hash and only then decrypts. Both classes share one process-wide
 * key set behind a mutex, and each operation works on its own snapshot of it. FileDecoder sets the
 * public key and the AES key, FileEncoder the private key, so encoding needs setters of both.
 * GenerateKeys and WriteKeyFolder make new key files without installing them.
 */
#include "core/files/FileCodec.h"

#include "core/files/RsaKeyXml.h"
#include "core/log/GString.h"
#include "core/log/LogUtil.h"

#include "platform/storage/FileReader.h"
#include "platform/storage/Files.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <utility>

namespace m3 {

namespace {

constexpr std::string_view kDecodeEmpty = "解密数据失败!原始数据为空!";
constexpr std::string_view kDecodeFailed = "解密数据失败,解密结果数据为空!";
constexpr std::string_view kStringEmpty = "解密数据成字符串失败!原始数据为空!";
constexpr std::string_view kStringFailed = "解密数据成字符串失败,解密结果数据为空!";
constexpr std::string_view kNoPrivateKey = "编辑器下才能创建RSA签名!";

// The deleters below tie OpenSSL objects to smart pointers, so that the early returns in this code
// release them too.
struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct BnFree {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};
using Pkey = RsaKey;
using Bn = std::unique_ptr<BIGNUM, BnFree>;

// Set once, then only read; each call takes its own reference and its own cipher context.
struct Keys {
    Pkey publicKey;
    std::array<unsigned char, DataFileFormat::kAesKeyBytes> aesKey{};
    // Kept apart from the bytes because a fixed-size array cannot show whether a key has been
    // stored in it.
    bool hasAes = false;
    Pkey privateKey;
};

std::mutex& keysMutex() {
    static std::mutex mutex;
    return mutex;
}

Keys& keys() {
    static Keys k;
    return k;
}

// The lock is held only while the set is copied, so the cryptographic work runs without it. The
// copy holds a reference to each RSA key, which keeps a key alive for a running call after SetKeys
// or Reset has replaced it.
Keys snapshot() {
    std::lock_guard lock(keysMutex());
    return keys();
}

// ---- RSAKeyValue XML ----

struct KeyNumber {
    const char* xml;
    const char* param;
};

// Returns one number of the key as an XML element, or "" when the key does not yield it. The bytes
// are big-endian without leading zeros: an exponent of 65537 is 1, 0, 1, which is AQAB in standard
// Base64.
std::string numberXml(EVP_PKEY* key, const char* param, const char* name) {
    // Must start as null: OpenSSL then allocates the number, and the Bn below takes over freeing
    // it.
    BIGNUM* raw = nullptr;
    if (EVP_PKEY_get_bn_param(key, param, &raw) <= 0) return {};
    const Bn number(raw);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(BN_num_bytes(number.get())));
    BN_bn2bin(number.get(), bytes.data());
    return std::string("<") + name + ">" + RsaKeyXml::Base64Encode(bytes) + "</" + name + ">";
}

plat::Result<std::string> readKeyFile(const std::string& folder, const char* name) {
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    plat::Result<std::string> text = plat::FileReader::read(path);
    if (!text) return plat::makeError(text.error());
    // The limit applies before any parsing, and the error names the path, not the content.
    if (text.value().size() > RsaKeyXml::kMaxText)
        return plat::makeError(path.string() + ": too long for a key file");
    return text;
}

// Serves both directions. An empty result can mean no AES key, a failed setup, input that is too
// long, or bad padding; the caller cannot tell which.
std::optional<CodecBytes> crypt(std::span<const std::uint8_t> input, bool encrypt) {
    const Keys k = snapshot();
    if (!k.hasAes) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    const unsigned char iv[DataFileFormat::kAesBlockBytes] = {};
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k.aesKey.data(), iv, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // OpenSSL takes and returns lengths as int. Leaving one block of room keeps the padded length,
    // n + tail, within that range too.
    if (input.size() > static_cast<std::size_t>(INT32_MAX) - DataFileFormat::kAesBlockBytes)
        return std::nullopt;
    // Padding adds 1 to 16 bytes when encrypting, so one extra block is enough: 20 bytes of input
    // become 32 and the buffer holds 36.
    CodecBytes out(input.size() + DataFileFormat::kAesBlockBytes);
    int n = 0;
    int tail = 0;
    // Update writes the whole blocks and Final the last one behind them. For 20 bytes to encrypt,
    // n is 16 and tail is 16, and the buffer is then cut from 36 to 32.
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1) {
        return std::nullopt;  // a bad length or bad padding
    }
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

}  // namespace

plat::Result<> FileDecoder::SetKeys(std::string_view publicKeyXml, std::string_view aesKeyText) {
    // The checks that can fail come before the lock and the first assignment, so a refused call
    // leaves the previous keys in force.
    plat::Result<Pkey> key = RsaKeyXml::Read(publicKeyXml, false, DataFileFormat::kRsaModulusBits, true);
    if (!key) return plat::makeError(key.error());
    if (aesKeyText.empty()) return plat::makeError("AES key: the text is empty");
    std::lock_guard lock(keysMutex());
    keys().publicKey = std::move(key).value();
    // Cleared first so that a shorter text does not keep bytes of the previous key. The characters
    // themselves are the key bytes, with no hex or Base64 decoding, and those past kAesKeyBytes
    // are ignored.
    keys().aesKey.fill(0);
    for (std::size_t i = 0; i < aesKeyText.size() && i < DataFileFormat::kAesKeyBytes; ++i)
        keys().aesKey[i] = static_cast<unsigned char>(aesKeyText[i]);
    keys().hasAes = true;
    return {};
}

plat::Result<> FileDecoder::LoadKeyFolder(const std::string& folder) {
    plat::Result<std::string> publicKey = readKeyFile(folder, DataFileFormat::kPublicKeyFile);
    if (!publicKey) return plat::makeError(publicKey.error());
    plat::Result<std::string> aes = readKeyFile(folder, DataFileFormat::kAesKeyFile);
    if (!aes) return plat::makeError(aes.error());
    // Line ends are stripped because in a text shorter than the key they would count as key bytes.
    // Other white space is kept.
    std::string aesText = aes.value();
    while (!aesText.empty() && (aesText.back() == '\n' || aesText.back() == '\r')) aesText.pop_back();
    return SetKeys(publicKey.value(), aesText);
}

// True when Decode has both keys it needs; the private key plays no part.
bool FileDecoder::HasKeys() {
    const Keys k = snapshot();
    return k.publicKey && k.hasAes;
}

// Leaves the private key alone, which FileEncoder::Reset drops. A call that already has its
// snapshot finishes with the old keys.
void FileDecoder::Reset() {
    std::lock_guard lock(keysMutex());
    keys().publicKey.reset();
    keys().aesKey.fill(0);
    keys().hasAes = false;
}

// A hash failure is reported as an empty result, while a successful one has the digest's length
// even for empty input.
CodecBytes FileDecoder::GetFileHash(std::span<const std::uint8_t> bytes) {
    CodecBytes digest(DataFileFormat::kDigestBytes);
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr) != 1) return {};
    digest.resize(size);
    return digest;
}

bool FileDecoder::RSAVerifySignature(std::span<const std::uint8_t> digest,
                                     std::span<const std::uint8_t> signature) {
    const Keys k = snapshot();
    if (!k.publicKey || signature.size() != DataFileFormat::kSignatureBytes) return false;
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new(k.publicKey.get(), nullptr));
    // EVP_PKEY_verify returns 1 for a match, 0 for a mismatch and possibly a negative value for an
    // error, hence the comparison with 1.
    return ctx && EVP_PKEY_verify_init(ctx.get()) > 0 &&
           EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) > 0 &&
           EVP_PKEY_CTX_set_signature_md(ctx.get(), EVP_md5()) > 0 &&
           EVP_PKEY_verify(ctx.get(), signature.data(), signature.size(), digest.data(), digest.size()) == 1;
}

std::optional<CodecBytes> FileDecoder::AESDecrypt(std::span<const std::uint8_t> ciphertext) {
    return crypt(ciphertext, false);
}

std::optional<CodecBytes> FileDecoder::AESEncrypt(std::span<const std::uint8_t> plaintext) {
    return crypt(plaintext, true);
}

std::optional<CodecBytes> FileDecoder::Decode(std::span<const std::uint8_t> data) {
    if (data.empty()) {
        LogUtil::LogErrorDirect(kDecodeEmpty);
        return std::nullopt;
    }
    // Too short to hold a signature: nothing can verify.
    if (data.size() < DataFileFormat::kSignatureBytes || !HasKeys()) {
        LogUtil::LogErrorDirect(kDecodeFailed);
        return std::nullopt;
    }
    // Both spans are views into data, with no copy made. An input of kSignatureBytes + 32 bytes
    // leaves 32 bytes of ciphertext.
    const std::span<const std::uint8_t> signature = data.first(DataFileFormat::kSignatureBytes);
    const std::span<const std::uint8_t> ciphertext = data.subspan(DataFileFormat::kSignatureBytes);
    // The signature is checked before anything is decrypted.
    if (!RSAVerifySignature(GetFileHash(ciphertext), signature)) {
        LogUtil::LogErrorDirect(kDecodeFailed);
        return std::nullopt;
    }
    std::optional<CodecBytes> plain = AESDecrypt(ciphertext);
    if (!plain) LogUtil::LogErrorDirect(kDecodeFailed);
    return plain;
}

std::optional<std::string> FileDecoder::Decode2String(std::span<const std::uint8_t> data) {
    if (data.empty()) {
        LogUtil::LogErrorDirect(kStringEmpty);
        return std::nullopt;
    }
    // A failing Decode has logged its own line already, and this method adds a second one. An
    // empty plaintext counts as a failure here, although Decode itself returns it as a success.
    const std::optional<CodecBytes> plain = Decode(data);
    if (!plain || plain->empty()) {
        LogUtil::LogErrorDirect(kStringFailed);
        return std::nullopt;
    }
    return std::string(plain->begin(), plain->end());
}

// The key is parsed before the lock is taken, so a bad text leaves the earlier private key in
// place. Encode also needs the AES key, which is set through FileDecoder.
plat::Result<> FileEncoder::SetPrivateKey(std::string_view privateKeyXml) {
    plat::Result<Pkey> key = RsaKeyXml::Read(privateKeyXml, true, DataFileFormat::kRsaModulusBits, true);
    if (!key) return plat::makeError(key.error());
    std::lock_guard lock(keysMutex());
    keys().privateKey = std::move(key).value();
    return {};
}

plat::Result<> FileEncoder::LoadKeyFolder(const std::string& folder) {
    plat::Result<std::string> text = readKeyFile(folder, DataFileFormat::kPrivateKeyFile);
    if (!text) return plat::makeError(text.error());
    return SetPrivateKey(text.value());
}

bool FileEncoder::HasPrivateKey() {
    return snapshot().privateKey != nullptr;
}

void FileEncoder::Reset() {
    std::lock_guard lock(keysMutex());
    keys().privateKey.reset();
}

std::optional<CodecBytes> FileEncoder::CreateRSASignature(std::span<const std::uint8_t> digest) {
    const Keys k = snapshot();
    if (!k.privateKey) {
        LogUtil::LogErrorDirect(kNoPrivateKey);
        return std::nullopt;
    }
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new(k.privateKey.get(), nullptr));
    CodecBytes signature(DataFileFormat::kSignatureBytes);
    // Goes in as the room in the buffer and comes back as the bytes written. It must equal
    // kSignatureBytes, because Decode finds the ciphertext by that fixed offset.
    std::size_t size = signature.size();
    if (!ctx || EVP_PKEY_sign_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_CTX_set_signature_md(ctx.get(), EVP_md5()) <= 0 ||
        EVP_PKEY_sign(ctx.get(), signature.data(), &size, digest.data(), digest.size()) <= 0 ||
        size != DataFileFormat::kSignatureBytes) {
        LogUtil::LogErrorDirect("FileEncoder: signing failed");
        return std::nullopt;
    }
    return signature;
}

std::optional<CodecBytes> FileEncoder::Encode(std::span<const std::uint8_t> plaintext) {
    const std::optional<CodecBytes> ciphertext = AESEncrypt(plaintext);
    if (!ciphertext) {
        LogUtil::LogErrorDirect("FileEncoder: no AES key is set");
        return std::nullopt;
    }
    // The signature covers the ciphertext, not the plaintext, which is what lets Decode verify
    // before it decrypts. CreateRSASignature logs its own failures, so none is logged here.
    const std::optional<CodecBytes> signature = CreateRSASignature(GetFileHash(*ciphertext));
    if (!signature) return std::nullopt;
    CodecBytes out(*signature);
    out.insert(out.end(), ciphertext->begin(), ciphertext->end());
    return out;
}

// Only produces the texts. They take effect once they go through SetKeys and SetPrivateKey.
plat::Result<FileEncoder::KeySet> FileEncoder::GenerateKeys() {
    const Pkey key(EVP_RSA_gen(DataFileFormat::kRsaModulusBits), PkeyFree{});
    if (!key) return plat::makeError("cannot generate an RSA key");
    KeySet set;
    const std::string publicPart = numberXml(key.get(), OSSL_PKEY_PARAM_RSA_N, "Modulus") +
                                   numberXml(key.get(), OSSL_PKEY_PARAM_RSA_E, "Exponent");
    std::string privatePart;
    // Together with Modulus and Exponent in front, this is the element order of .NET's RSAKeyValue
    // text.
    constexpr KeyNumber kOrder[] = {{"P", OSSL_PKEY_PARAM_RSA_FACTOR1},
                                    {"Q", OSSL_PKEY_PARAM_RSA_FACTOR2},
                                    {"DP", OSSL_PKEY_PARAM_RSA_EXPONENT1},
                                    {"DQ", OSSL_PKEY_PARAM_RSA_EXPONENT2},
                                    {"InverseQ", OSSL_PKEY_PARAM_RSA_COEFFICIENT1},
                                    {"D", OSSL_PKEY_PARAM_RSA_D}};
    for (const KeyNumber& part : kOrder) {
        const std::string text = numberXml(key.get(), part.param, part.xml);
        // An empty text is how numberXml reports a number it could not read; going on would give
        // an incomplete private key.
        if (text.empty()) return plat::makeError("cannot read the generated RSA key");
        privatePart += text;
    }
    set.publicKeyXml = "<RSAKeyValue>" + publicPart + "</RSAKeyValue>\n";
    set.privateKeyXml = "<RSAKeyValue>" + publicPart + privatePart + "</RSAKeyValue>\n";
    // Letters and digits, so the key text stays a plain line in a settings file.
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[DataFileFormat::kAesKeyBytes];
    if (RAND_bytes(random, sizeof random) != 1) return plat::makeError("cannot draw random bytes");
    // sizeof counts the literal's closing zero, so 1 is taken off to leave the 62 characters: a
    // byte of 65 gives index 3, which is D.
    for (const unsigned char r : random) set.aesKeyText += kAlphabet[r % (sizeof kAlphabet - 1)];
    // LoadKeyFolder strips this line end again when it reads the file.
    set.aesKeyText += '\n';
    return set;
}

// Refuses the whole folder if even one of the three files exists, and checks this before
// generating, so that new files never mix with an older set.
plat::Result<> FileEncoder::WriteKeyFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return plat::makeError(folder + ": cannot create the folder: " + ec.message());
    for (const char* name :
         {DataFileFormat::kPublicKeyFile, DataFileFormat::kPrivateKeyFile, DataFileFormat::kAesKeyFile}) {
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // existing.
        if (std::filesystem::exists(
                std::filesystem::symlink_status(std::filesystem::path(folder) / name, ec)))
            return plat::makeError((std::filesystem::path(folder) / name).string() +
                                   ": exists; keys are never replaced");
    }
    // Generated completely before the first write, so a failure here leaves no key file behind.
    plat::Result<KeySet> set = GenerateKeys();
    if (!set) return plat::makeError(set.error());
    // The entries point into set, which must stay alive until the loop has written them.
    const std::pair<const char*, const std::string*> files[] = {
        {DataFileFormat::kPublicKeyFile, &set.value().publicKeyXml},
        {DataFileFormat::kPrivateKeyFile, &set.value().privateKeyXml},
        {DataFileFormat::kAesKeyFile, &set.value().aesKeyText}};
    // The first failed write ends the loop. Files written before it stay, and a later call then
    // refuses the folder until they are removed.
    for (const auto& [name, text] : files) {
        // Written owner-only (writeAtomic's temporary files are).
        if (plat::Result<> written = plat::Files::writeAtomic(std::filesystem::path(folder) / name, *text);
            !written)
            return written;
    }
    return {};
}

}  // namespace m3
