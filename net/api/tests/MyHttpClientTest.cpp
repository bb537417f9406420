/*
 * Checks the static codec of MyHttpClient without a network: text to gzip to a changed Base64 and
 * back, the request envelope, and the opening of replies into typed records. A second encoder
 * written here gives the expected wire form and lets the tests wrap bytes that the client itself
 * would not produce. Replies go through OpenReply, which needs a registered response type, so a
 * small record with its own reader is defined for that. The largest table lists damaged or
 * oversized replies, and each must come back as a failed result.
 */
#include "net/api/MyHttpClient.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace m3 {
namespace my_http_client_test {

// The envelope's text of raw bytes, written as the server's codec would.
std::string encodeBytes(const std::vector<std::uint8_t>& bytes) {
    // The standard Base64 order, except that '.' and '{' take the places of '+' and '/'. Further
    // down '}' takes the place of '=' as padding.
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.{";
    std::string out;
    std::size_t i = 0;
    // Takes whole groups of three bytes; writing i + 2 on the left avoids the unsigned underflow
    // that size() - 2 would have for short input.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        // Cuts 24 bits into four groups of six, highest first. The bytes of "abc" give 24, 22, 9
        // and 35, which is "YWJj".
        for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
    }
    // One byte left over gives two characters and "}}", two bytes give three characters and "}",
    // so the length stays a multiple of four.
    if (i < bytes.size()) {
        unsigned v = bytes[i] << 16;
        if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '}';
        out += '}';
    }
    return out;
}

std::vector<std::uint8_t> gzipOf(const std::string& text) {
    // The span only views the text's bytes, so the string has to live until Compress returns.
    return MyHttpClient::Compress({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::string encoded(const std::string& json) {
    return MyHttpClient::GZipCompressString(json);
}

struct TypedReply : ProtoResponseBase {
    std::string name;
    std::int64_t count = 0;
};
// Absent members keep their defaults and a member of the wrong type makes get throw a JSON
// exception. The negative count throws a plain standard exception instead, so the tests can see
// that OpenReply handles that kind too.
void from_json(const nlohmann::json& json, TypedReply& record) {
    if (const auto found = json.find("name"); found != json.end()) record.name = found->get<std::string>();
    if (const auto found = json.find("count"); found != json.end()) record.count = found->get<std::int64_t>();
    if (record.count < 0) throw std::out_of_range("count below zero");
}
const ResponseTypeInfo& typedReply() {
    // The function static registers the type on the first call only, however many tests ask for
    // it.
    static const ResponseTypeInfo& info = ResponseTypes::Add<TypedReply>("TypedReplyForTest");
    return info;
}

TEST(MyHttpClientTest, EncodedTextOpensToItselfAndAvoidsTheReplacedCharacters) {
    // The 0xff bytes are not valid UTF-8 and still have to survive: the codec works on raw bytes,
    // and it is OpenReply that turns such text away.
    const std::string samples[] = {"abc",
                                   "abcd",
                                   "abcde",
                                   "{\"status\":0}",
                                   std::string(1000, '\xff'),
                                   "\xe4\xb8\xad\xe6\x96\x87",
                                   std::string(70000, 'a')};
    for (const std::string& text : samples) {
        SCOPED_TRACE(text.substr(0, 20));
        const std::string code = MyHttpClient::GZipCompressString(text);
        EXPECT_EQ(code.find_first_of("+/="), std::string::npos);
        EXPECT_EQ(code, encodeBytes(gzipOf(text)));  // the wire form, padding included
        const auto opened = MyHttpClient::GZipDecompressString(code);
        ASSERT_TRUE(opened.ok()) << opened.error();
        EXPECT_EQ(opened.value(), text);
    }
    // Empty text becomes an empty code, not the code of an empty gzip stream. OpenReply accepts
    // neither of the two.
    EXPECT_EQ(MyHttpClient::GZipCompressString(""), "");
    ASSERT_TRUE(MyHttpClient::GZipDecompressString("").ok());
    EXPECT_EQ(MyHttpClient::GZipDecompressString("").value(), "");
}

TEST(MyHttpClientTest, CompressedBytesAreOneGzipStreamThatZlibReads) {
    const std::string text(5000, 'x');
    const auto gz = gzipOf(text);
    // A gzip stream has a header of at least 10 bytes and a trailer of 8; the two bytes checked
    // next are its fixed signature.
    ASSERT_GE(gz.size(), 18U);
    EXPECT_EQ(gz[0], 0x1f);
    EXPECT_EQ(gz[1], 0x8b);
    const auto back = MyHttpClient::Decompress(gz);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(std::string(back.value().begin(), back.value().end()), text);
}

TEST(MyHttpClientTest, EnvelopeIsOnePayloadMemberWithoutWhiteSpace) {
    const std::string body = MyHttpClient::EnvelopeBody("{\"a\":1}");
    const auto json = nlohmann::json::parse(body);
    ASSERT_TRUE(json.is_object());
    ASSERT_EQ(json.size(), 1U);
    // The default dump writes no spaces or line breaks, so equality proves that the body has none.
    EXPECT_EQ(body, json.dump());
    EXPECT_EQ(MyHttpClient::GZipDecompressString(json["payload"].get<std::string>()).value(), "{\"a\":1}");
}

TEST(MyHttpClientTest, QuotedReplyOpensAsTheBareOne) {
    const std::string code = encoded(R"({"status":0,"name":"n","count":3})");
    for (const std::string& text : {code, "\"" + code + "\""}) {
        SCOPED_TRACE(text.substr(0, 1));
        const auto reply = MyHttpClient::OpenReply(text, typedReply());
        ASSERT_TRUE(reply.ok()) << reply.error();
        // The cast is valid because OpenReply was given typedReply(), so the record it built is a
        // TypedReply.
        const auto& typed = static_cast<const TypedReply&>(*reply.value());
        EXPECT_EQ(typed.status, 0);
        EXPECT_EQ(typed.name, "n");
        EXPECT_EQ(typed.count, 3);
    }
}

TEST(MyHttpClientTest, StatusAbsentOrNullReadsMinusOneAndOthersAsSent) {
    // The last case is the largest 32-bit signed value, which must still pass; the next test has
    // one beyond the range.
    const struct {
        const char* json;
        std::int32_t status;
    } cases[] = {
        {R"({})", -1},          {R"({"status":null})", -1}, {R"({"status":0})", 0},
        {R"({"status":7})", 7}, {R"({"status":-5})", -5},   {R"({"status":2147483647})", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto reply = MyHttpClient::OpenReply(encoded(c.json), ResponseTypes::Base());
        ASSERT_TRUE(reply.ok()) << reply.error();
        EXPECT_EQ(reply.value()->status, c.status);
    }
}

TEST(MyHttpClientTest, HostileRepliesDoNotOpen) {
    const std::string good = encoded(R"({"status":0,"name":"n"})");
    auto gz = gzipOf(R"({"status":0,"name":"n"})");
    // Removing 6 bytes leaves only 2 of the 8 trailer bytes. The compressed data itself is whole,
    // so a reader that did not insist on the trailer would accept it.
    std::vector<std::uint8_t> truncated(gz.begin(), gz.end() - 6);
    std::vector<std::uint8_t> badCheck = gz;
    badCheck[badCheck.size() - 5] ^= 0x55;  // the CRC-32 of the trailer
    std::vector<std::uint8_t> trailing = gz;
    trailing.push_back(0);
    // A small stream that unpacks past the limit: 17 MiB of spaces inside an object.
    const std::string bomb = "{\"status\":0,\"name\":\"" + std::string((std::size_t{17} << 20), ' ') + "\"}";
    // Each text is meant to fail at its own step. The "+" replaces a character, so the length
    // stays right. The text over 8 MiB has a length divisible by four, so its size is what counts.
    // Status 4294967296 would become 0, a success, if it were cut to 32 bits. The nested arrays
    // have to end in an error and not in an exhausted stack.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"only quotes", "\"\"\"\""},
        {"bad length", good.substr(0, good.size() - 1)},
        {"character outside the alphabet", "+" + good.substr(1)},
        {"padding inside", "AA}}" + good},
        {"not gzip", encodeBytes({'h', 'e', 'l', 'l', 'o', '!'})},
        {"truncated gzip", encodeBytes(truncated)},
        {"gzip failing its check", encodeBytes(badCheck)},
        {"bytes after the stream", encodeBytes(trailing)},
        {"unpacks over 16 MiB", encodeBytes(gzipOf(bomb))},
        {"opens to nothing", encodeBytes(gzipOf(""))},
        {"not JSON", encoded("{status:0")},
        {"an array", encoded("[1,2]")},
        {"a string", encoded("\"ok\"")},
        {"status a text", encoded(R"({"status":"0"})")},
        {"status a fraction", encoded(R"({"status":0.5})")},
        {"status past 32 bits", encoded(R"({"status":4294967296})")},
        {"member of the wrong type", encoded(R"({"status":0,"name":5})")},
        {"over 8 MiB of text", std::string((std::size_t{8} << 20) + 4, 'A')},
        {"invalid UTF-8", encoded("{\"status\":0,\"name\":\"\xff\xfe\"}")},
        {"deeply nested, cut short", encoded(std::string(200000, '['))},
        {"deeply nested inside an object",
         encoded("{\"status\":0,\"name\":" + std::string(100000, '[') + std::string(100000, ']') + "}")},
        {"reader fails its own way", encoded(R"({"status":0,"count":-1})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = MyHttpClient::OpenReply(c.text, typedReply());
        EXPECT_FALSE(reply.ok());
        if (!reply.ok()) {
            // The reason never quotes the text.
            EXPECT_LT(reply.error().size(), 80U);
        }
    }
    // The unchanged reply opens, so the cases derived from it fail because of their damage and not
    // because of the base text.
    EXPECT_TRUE(MyHttpClient::OpenReply(good, typedReply()).ok());
}

}  // namespace my_http_client_test
}  // namespace m3
