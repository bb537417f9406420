/*
 * Compares ReplyJson::Parse() with nlohmann's parser, which serves as the reference for both the
 * result and the refusal. Most texts carry a string literal longer than kLongText, placed first,
 * last, nested, repeated or at top level, and filled with plain, escaped or broken content. Any
 * difference from nlohmann in what is accepted or in the value read is a failure.
 */
#include "net/api/ReplyJson.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace reply_json_test {

// A JSON string literal holding n bytes of an archive-like text with escapes in it.
std::string longLiteral(std::size_t n, const std::string& unit = R"(\"LevelId\":12,\"Star\":3,)") {
    // Whole units are added, so an escape or a UTF-8 sequence is never cut: n = 100 with the
    // default unit of 26 bytes gives 4 units, 104 bytes, and 106 with the quotes. The unit goes in
    // as raw JSON text and must not be empty, or the loop wouldn't end.
    std::string body;
    while (body.size() < n) body += unit;
    return "\"" + body + "\"";
}

TEST(ReplyJsonTest, ReadsEveryTextAsNlohmannDoes) {
    const std::string big = longLiteral(ReplyJson::kLongText * 3);
    // For a key given twice nlohmann keeps the last value, so the two orders check a short text
    // replacing a long one and the reverse. The text that never closes loses both its final quote
    // and its brace.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"short object", R"({"status":0,"archive":"x"})"},
        {"long archive", "{\"status\":0,\"archive\":" + big + "}"},
        {"long archive first, spaces", " { \"archive\" : " + big + " ,\n \"status\" : 0 } "},
        {"two long texts", "{\"a\":" + big + ",\"b\":" + big + ",\"n\":null}"},
        {"long text nested deeper",
         "{\"status\":0,\"inner\":{\"archive\":" + big + "},\"list\":[" + big + "]}"},
        {"every escape",
         "{\"archive\":" +
             longLiteral(ReplyJson::kLongText + 1, R"(\\ \/ \b \f \n \r \t \u00e9 \u4e2d \ud83d\ude00 )") +
             "}"},
        {"raw UTF-8",
         "{\"archive\":" + longLiteral(ReplyJson::kLongText + 1, "\xe4\xb8\xad\xf0\x9f\x98\x80 ") + "}"},
        {"NUL escape", "{\"archive\":" + longLiteral(ReplyJson::kLongText + 1, R"(\u0000)") + "}"},
        {"a key given twice", "{\"archive\":" + big + ",\"archive\":\"short\"}"},
        {"a key given twice, long last", "{\"archive\":\"short\",\"archive\":" + big + "}"},
        // Texts nlohmann refuses.
        {"bad escape", "{\"archive\":" + longLiteral(ReplyJson::kLongText + 1, R"(\q)") + "}"},
        {"lone high surrogate", "{\"archive\":" + longLiteral(ReplyJson::kLongText + 1, R"(\ud83d )") + "}"},
        {"lone low surrogate", "{\"archive\":" + longLiteral(ReplyJson::kLongText + 1, R"(\ude00)") + "}"},
        {"short hex", "{\"archive\":" + longLiteral(ReplyJson::kLongText + 1, R"(\u12)") + "}"},
        {"raw control character", "{\"archive\":" + longLiteral(ReplyJson::kLongText + 1, "a\tb") + "}"},
        {"bad UTF-8", "{\"archive\":" + longLiteral(ReplyJson::kLongText + 1, "\xc3\x28") + "}"},
        {"overlong UTF-8", "{\"archive\":" + longLiteral(ReplyJson::kLongText + 1, "\xc0\xaf") + "}"},
        {"UTF-8 surrogate", "{\"archive\":" + longLiteral(ReplyJson::kLongText + 1, "\xed\xa0\x80") + "}"},
        {"never closes", "{\"archive\":" + big.substr(0, big.size() - 1)},
        {"trailing text", "{\"archive\":" + big + "} x"},
        {"two colons", "{\"archive\"::" + big + "}"},
        {"value without key", "{" + big + "}"},
        {"top-level array", "[" + big + "]"},
        {"top-level text", big},
        {"missing comma", "{\"a\":1 \"archive\":" + big + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The false turns exceptions off: a refused text gives a discarded value instead of a
        // throw.
        const nlohmann::json expected = nlohmann::json::parse(c.text, nullptr, false);
        const nlohmann::json got = ReplyJson::Parse(c.text);
        // When both refuse there is no value to compare, so agreeing on the refusal is the whole
        // check.
        ASSERT_EQ(got.is_discarded(), expected.is_discarded());
        if (!expected.is_discarded()) {
            // EXPECT_EQ would print both documents in full on a failure, long texts included.
            EXPECT_TRUE(got == expected);
        }
    }
}

}  // namespace reply_json_test
}  // namespace m3
