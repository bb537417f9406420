/*
 * Encodes data with FileEncoder, decodes it with FileDecoder, and checks the file layout, the
 * refusals and the logged error texts. Both classes keep their keys in static state, so the
 * fixture installs one shared key set before each test and clears it afterwards; a test may swap
 * or drop keys freely. An encoded file is a signature of 128 bytes followed by encrypted blocks of
 * 16 bytes, and the tests rely on those sizes when they damage or rebuild a file. A failed decode
 * returns only an empty optional, so its reason has to be looked up in the captured log.
 */
#include "core/files/FileCodec.h"

#include "core/files/FileHelper.h"
#include "core/tests/LogCapture.h"
#include "core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace m3 {
namespace file_codec_test {

// Shared by signature, length and padding failures, so finding it doesn't tell which check refused
// the input.
constexpr std::string_view kDecodeFailed = "解密数据失败,解密结果数据为空!";

CodecBytes bytesOf(std::string_view text) {
    return CodecBytes(text.begin(), text.end());
}

// Throw-away keys, made once for the whole suite (key generation takes a moment).
class FileCodecTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        plat::Result<FileEncoder::KeySet> made = FileEncoder::GenerateKeys();
        ASSERT_TRUE(made.ok()) << made.error();
        keys_ = new FileEncoder::KeySet(std::move(made).value());
    }
    static void TearDownTestSuite() {
        delete keys_;
        // Setup runs again when the suite is repeated, and until then no stale pointer is left
        // behind.
        keys_ = nullptr;
    }
    // The decoder takes the public key and the AES key text, the encoder the private key; all
    // three must come from the same set.
    void SetUp() override {
        ASSERT_TRUE(FileDecoder::SetKeys(keys_->publicKeyXml, keys_->aesKeyText).ok());
        ASSERT_TRUE(FileEncoder::SetPrivateKey(keys_->privateKeyXml).ok());
    }
    void TearDown() override {
        FileDecoder::Reset();
        FileEncoder::Reset();
    }

    static FileEncoder::KeySet* keys_;
    // Made anew with each test's fixture object, so back() cannot return a line from an earlier
    // test.
    test::LogCapture log_;
};

FileEncoder::KeySet* FileCodecTest::keys_ = nullptr;

TEST_F(FileCodecTest, RoundTripKeepsTheContentAndPadsToWholeBlocks) {
    for (const std::size_t size : {0u, 1u, 15u, 16u, 17u, 1000u}) {
        SCOPED_TRACE(size);
        CodecBytes plain(size);
        // The pattern repeats only after 256 bytes, so neighbouring blocks differ and a mix-up
        // between them would show.
        for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<std::uint8_t>(i * 7);
        const std::optional<CodecBytes> encoded = FileEncoder::Encode(plain);
        ASSERT_TRUE(encoded.has_value());
        // Padding adds 1 to 16 bytes, so a full last block is followed by a whole block of
        // padding: 15 bytes become 16, 16 become 32, and 1000 become (62 + 1) * 16 = 1008, plus
        // the signature.
        EXPECT_EQ(encoded->size(), DataFileFormat::kSignatureBytes + (size / 16 + 1) * 16);
        const std::optional<CodecBytes> decoded = FileDecoder::Decode(*encoded);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, plain);
    }
    EXPECT_TRUE(log_.texts(LogSeverity::Error).empty());
}

TEST_F(FileCodecTest, AnyChangedByteGivesNullAndTheMessage) {
    const CodecBytes encoded = FileEncoder::Encode(bytesOf(R"({"TableName":"Item","Datas":[]})")).value();
    // First and last byte of the signature, first byte of the ciphertext, last byte of the file:
    // both sides of the border at 128 are hit.
    for (const std::size_t at : {std::size_t{0}, std::size_t{127}, std::size_t{128}, encoded.size() - 1}) {
        SCOPED_TRACE(at);
        CodecBytes changed = encoded;
        changed[at] ^= 0x01;
        // The log grows across the loop, so the count before the call shows that this decode adds
        // exactly one error.
        const std::size_t before = log_.texts(LogSeverity::Error).size();
        EXPECT_FALSE(FileDecoder::Decode(changed).has_value());
        ASSERT_EQ(log_.texts(LogSeverity::Error).size(), before + 1);
        EXPECT_EQ(log_.texts(LogSeverity::Error).back(), kDecodeFailed);
    }
}

TEST_F(FileCodecTest, ShortEmptyAndBadlyPaddedInputGiveNullWithoutThrowing) {
    const struct {
        const char* name;
        // The rows use parentheses: CodecBytes(127, 7) is 127 bytes of value 7, while braces would
        // make a list of two bytes.
        CodecBytes data;
        std::string_view expected;
    } cases[] = {
        {"empty", {}, "解密数据失败!原始数据为空!"},
        {"one byte", CodecBytes(1, 7), kDecodeFailed},
        {"127 bytes", CodecBytes(127, 7), kDecodeFailed},
        {"signature only", CodecBytes(128, 7), kDecodeFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(FileDecoder::Decode(c.data).has_value());
        EXPECT_EQ(log_.texts(LogSeverity::Error).back(), c.expected);
    }
    // A correctly signed ciphertext whose padding is wrong, signed again with the private key:
    // whole blocks whose last byte decrypts to 0 (never valid padding; an arbitrary block would
    // decrypt to valid padding about once in 256 keys), and a length that is not whole blocks.
    CodecBytes zeroPadded = FileEncoder::Encode(CodecBytes(16, 7)).value();
    // Only the ciphertext is kept. It has to be signed again after the change, or the stale
    // signature alone would explain the refusal.
    zeroPadded.erase(zeroPadded.begin(), zeroPadded.begin() + DataFileFormat::kSignatureBytes);
    ASSERT_EQ(zeroPadded.size(), 32u);  // the data block and a block of sixteen 16s
    // The last padding byte becomes 16 ^ 16 = 0. The first block decrypts to garbage, which
    // doesn't matter here.
    zeroPadded[15] ^= 16;               // in CBC, flips the same byte of the next block's plaintext
    for (const CodecBytes& cipher : {zeroPadded, CodecBytes(20, 0x5a)}) {
        SCOPED_TRACE(cipher.size());
        // The signature covers the hash of the ciphertext, not of the plaintext, and stands in
        // front of it in the file.
        CodecBytes file = FileEncoder::CreateRSASignature(FileDecoder::GetFileHash(cipher)).value();
        file.insert(file.end(), cipher.begin(), cipher.end());
        std::optional<CodecBytes> plain;
        EXPECT_NO_THROW(plain = FileDecoder::Decode(file));
        EXPECT_FALSE(plain.has_value());
        EXPECT_EQ(log_.texts(LogSeverity::Error).back(), kDecodeFailed);
    }
}

TEST_F(FileCodecTest, EmptyPlaintextDecodesToNoBytesAndToNoString) {
    const CodecBytes encoded = FileEncoder::Encode({}).value();
    // 128 bytes of signature and one block that is all padding.
    EXPECT_EQ(encoded.size(), 144u);
    EXPECT_TRUE(FileDecoder::Decode(encoded).value().empty());
    // Decode reports an empty plaintext as success, Decode2String as a failure with its own
    // message.
    EXPECT_FALSE(FileDecoder::Decode2String(encoded).has_value());
    EXPECT_EQ(log_.texts(LogSeverity::Error).back(), "解密数据成字符串失败,解密结果数据为空!");
    EXPECT_EQ(FileDecoder::Decode2String(FileEncoder::Encode(bytesOf("名字")).value()).value(), "名字");
}

TEST_F(FileCodecTest, OtherKeysAndMissingKeysRefuse) {
    const CodecBytes encoded = FileEncoder::Encode(bytesOf("table")).value();
    const FileEncoder::KeySet other = FileEncoder::GenerateKeys().value();
    // Only the public key is swapped and the AES key still fits, so it is the signature that
    // fails.
    ASSERT_TRUE(FileDecoder::SetKeys(other.publicKeyXml, keys_->aesKeyText).ok());
    EXPECT_FALSE(FileDecoder::Decode(encoded).has_value());

    FileEncoder::Reset();
    EXPECT_FALSE(FileEncoder::Encode(bytesOf("table")).has_value());
    EXPECT_EQ(log_.texts(LogSeverity::Error).back(), "编辑器下才能创建RSA签名!");
    FileDecoder::Reset();
    EXPECT_FALSE(FileDecoder::Decode(encoded).has_value());
}

TEST_F(FileCodecTest, MalformedKeyTextsAreRefusedWithAReason) {
    const struct {
        const char* xml;
        const char* expected;
    } cases[] = {
        {"", "no <Modulus> element"},
        {"<RSAKeyValue><Modulus>!!!!</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>", "not Base64"},
        {"<RSAKeyValue><Modulus>AQAB</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>", "not 1024 bits"},
        {"<RSAKeyValue><Modulus>AQAB</Modulus></RSAKeyValue>", "no <Exponent> element"},
    };
    // Four Base64 characters give three bytes, so AQAB as a modulus is readable but has 24 bits
    // instead of 1024. The last row has the same short modulus yet reports the missing exponent,
    // so presence is checked before size.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        const plat::Result<> set = FileDecoder::SetKeys(c.xml, "key");
        ASSERT_FALSE(set.ok());
        EXPECT_NE(set.error().find(c.expected), std::string::npos) << set.error();
    }
    EXPECT_FALSE(FileEncoder::SetPrivateKey(keys_->publicKeyXml).ok());  // no private parameters
    EXPECT_FALSE(FileDecoder::SetKeys(keys_->publicKeyXml, "").ok());
}

TEST_F(FileCodecTest, KeyFolderIsWrittenOwnerOnlyOnceAndLoadsBack) {
    test::TempFolder dir;
    const std::string folder = dir / "keys";
    ASSERT_TRUE(FileEncoder::WriteKeyFolder(folder).ok());
    struct stat info {};
    ASSERT_EQ(::stat((dir / "keys/PrivateKey.txt").c_str(), &info), 0);
    // Masks the group and other bits: mode 0600 leaves 0, while 0644 would leave 044.
    EXPECT_EQ(info.st_mode & 077, 0u);
    EXPECT_FALSE(FileEncoder::WriteKeyFolder(folder).ok());  // never replaces keys

    // Replaces the keys from SetUp on both sides; loading only one of them would leave a pair that
    // doesn't match.
    ASSERT_TRUE(FileDecoder::LoadKeyFolder(folder).ok());
    ASSERT_TRUE(FileEncoder::LoadKeyFolder(folder).ok());
    const CodecBytes encoded = FileEncoder::Encode(bytesOf("row")).value();
    EXPECT_EQ(FileDecoder::Decode(encoded).value(), bytesOf("row"));
}

TEST_F(FileCodecTest, FileHelperFlagsPassTheBytesThroughTheCodec) {
    test::TempFolder dir;
    ASSERT_TRUE(FileHelper::WriteStringToFile(dir / "table.bytes", "{\"a\":1}", true).ok());
    EXPECT_NE(dir.read("table.bytes"), "{\"a\":1}");
    // The outer value() is the Result of the reading, the inner one the optional content.
    EXPECT_EQ(FileHelper::ReadStringFromFile(dir / "table.bytes", true).value().value(), "{\"a\":1}");
    dir.put("plain.json", "{\"a\":1}");
    // The seven bytes are shorter than a signature. Reading them worked, so the Result is ok and
    // only the optional is empty.
    EXPECT_FALSE(FileHelper::ReadBytesFromFile(dir / "plain.json", true).value().has_value());
    EXPECT_EQ(log_.texts(LogSeverity::Error).back(), kDecodeFailed);

    // Without the private key the encoding fails, and the caller gets an error instead of
    // unencoded text on disk.
    FileEncoder::Reset();
    dir.put("kept", "old");
    EXPECT_FALSE(FileHelper::WriteStringToFile(dir / "kept", "new", true).ok());
    EXPECT_EQ(dir.read("kept"), "old");  // nothing to write, nothing touched
}

}  // namespace file_codec_test
}  // namespace m3
