/*
 * Checks the signature over a bundle list and the signed file codec, both with one RSA key set
 * made for the whole suite. Each test first shows that untouched data is accepted, then changes a
 * key, the data or the signature and expects a refusal. The codec keeps its keys in static state,
 * which the second test sets and the suite's teardown clears.
 */
#include "launcher/ListSignature.h"

#include "launcher/FileHelper.h"
#include "launcher/tests/LauncherTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::launcher {
namespace list_signature_test {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

class SignatureTest : public test::KeyedSuite {
protected:
    // Hides the base version of the same name, so it has to call that one itself or the key set
    // would leak. The resets then drop the codec's static keys before other suites run.
    static void TearDownTestSuite() {
        KeyedSuite::TearDownTestSuite();
        FileDecoder::Reset();
        FileEncoder::Reset();
    }
};

TEST_F(SignatureTest, AListVerifiesOnlyWithItsOwnSignatureAndKey) {
    const auto list = bytesOf(R"({"ResVersion":2,"BundleInfoList":[]})");
    const auto signature = ListSignature::Sign(keys_->privateKeyXml, list);
    ASSERT_TRUE(signature.ok()) << signature.error();
    EXPECT_TRUE(ListSignature::Verify(keys_->publicKeyXml, list, signature.value()).ok());

    auto other = FileEncoder::GenerateKeys();
    ASSERT_TRUE(other.ok());
    EXPECT_FALSE(ListSignature::Verify(other.value().publicKeyXml, list, signature.value()).ok());
    EXPECT_FALSE(ListSignature::Verify(keys_->publicKeyXml, list, {}).ok());
    EXPECT_FALSE(ListSignature::Verify("<RSAKeyValue></RSAKeyValue>", list, signature.value()).ok());
    // Covers the first, middle and last byte of the list.
    for (std::size_t at : {std::size_t{0}, list.size() / 2, list.size() - 1}) {
        SCOPED_TRACE(at);
        auto changed = list;
        // Flipping one bit by XOR gives a different byte whatever was there before.
        changed[at] ^= 1;
        EXPECT_FALSE(ListSignature::Verify(keys_->publicKeyXml, changed, signature.value()).ok());
        auto badSignature = signature.value();
        // The signature's length differs from the list's, so the remainder keeps the index inside
        // it.
        badSignature[at % badSignature.size()] ^= 1;
        EXPECT_FALSE(ListSignature::Verify(keys_->publicKeyXml, list, badSignature).ok());
    }
}

TEST_F(SignatureTest, TheSignedFileCodecRefusesOneChangedByteInSignatureOrBody) {
    ASSERT_TRUE(FileDecoder::SetKeys(keys_->publicKeyXml, keys_->aesKeyText).ok());
    ASSERT_TRUE(FileEncoder::SetPrivateKey(keys_->privateKeyXml).ok());
    const auto plain = bytesOf("a config table's text, long enough for a few blocks of cipher text");
    const auto encoded = FileHelper::Encode(plain);
    ASSERT_TRUE(encoded.has_value());
    // The unchanged bytes must decode first; otherwise the refusals below would prove nothing
    // about the changed byte.
    ASSERT_EQ(FileHelper::Decode(*encoded), plain);
    // Offsets 127 and 128 lie on either side of the 128-byte mark, and the last offset is the end
    // of the encoded data.
    for (std::size_t at :
         {std::size_t{0}, std::size_t{64}, std::size_t{127}, std::size_t{128}, encoded->size() - 1}) {
        SCOPED_TRACE(at);
        auto changed = *encoded;
        changed[at] ^= 0x20;
        EXPECT_FALSE(FileHelper::Decode(changed).has_value());
    }
}

}  // namespace list_signature_test
}  // namespace m3::launcher
