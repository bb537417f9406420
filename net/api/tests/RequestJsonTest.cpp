/*
 * Holds RequestJson::Dump() to the exact bytes that nlohmann's own dump gives with the same
 * settings. The cases put texts around and above kLongText in different places of the value, with
 * escapes at the edges and bytes that aren't UTF-8. A second test sends a real upload record
 * through the dump and back through the parser.
 */
#include "net/api/RequestJson.h"

#include "net/api/ProtoArchive.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace request_json_test {

using nlohmann::json;

std::string nlohmannDump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A text of at least n bytes made of the unit, long enough for the fast path.
std::string longText(const std::string& unit, std::size_t n = RequestJson::kLongText) {
    // Stops at the first whole unit that reaches n, so the text can run past it. An empty unit
    // would loop forever.
    std::string text;
    while (text.size() < n) text += unit;
    return text;
}

TEST(RequestJsonTest, WritesEveryRequestAsNlohmannsDumpDoes) {
    std::string controls;
    // Appended one by one, because a string literal would end at the NUL.
    for (int c = 0; c < 0x20; ++c) controls += static_cast<char>(c);
    controls += "\x7f \"\\/";
    // The name mixes characters of two, three and four UTF-8 bytes.
    const std::string archive = longText(R"({"LevelId":12,"Star":3,"Name":"Zoë 中 😀"},)");
    const struct {
        const char* name;
        json value;
    } cases[] = {
        {"empty object", json::object()},
        {"short members", {{"status", 0}, {"user_id", "u1"}, {"fb_age", nullptr}, {"list", {1, "a"}}}},
        {"long archive beside the header", {{"Priority", 2}, {"archive", archive}, {"user_id", nullptr}}},
        {"just under the long size", {{"archive", std::string(RequestJson::kLongText - 1, '"')}}},
        {"every control character", {{"archive", longText(controls)}}},
        {"ends in an escape", {{"archive", longText("ab") + "\n"}}},
        {"two long texts", {{"a", archive}, {"b", longText("\\")}}},
        {"long text nested deeper", {{"inner", {{"archive", archive}}}, {"list", {archive}}}},
        {"key with escapes", {{"a\"b\n", archive}}},
        {"top-level array", json::array({archive})},
        {"top-level text", archive},
        // Bytes that are not UTF-8, written as U+FFFD.
        {"bad lead byte", {{"archive", longText("ok ") + "\xc3\x28 tail"}}},
        {"lone continuation byte", {{"archive", longText("ok ") + "\x80\x80z"}}},
        {"cut at the end", {{"archive", longText("ok ") + "\xe4\xb8"}}},
        {"overlong form", {{"archive", longText("ok ") + "\xc0\xaf!"}}},
        {"surrogate", {{"archive", longText("ok ") + "\xed\xa0\x80!"}}},
        {"above U+10FFFF", {{"archive", longText("ok ") + "\xf4\x90\x80\x80!"}}},
        {"bad bytes early, then a long tail", {{"archive", "\xff" + archive}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RequestJson::Dump(c.value), nlohmannDump(c.value));
    }
}

TEST(RequestJsonTest, AnUploadRecordReadsBackAsItsJson) {
    Proto_UploadArchiveReq record;
    record.archive = longText(R"({"Gold":12,"Name":"\u00e9"},)", 64 * 1024);
    const json request = record.ToJson();
    const std::string text = RequestJson::Dump(request);
    EXPECT_EQ(json::parse(text), request);
    // Plain dump() throws on broken UTF-8; this archive is pure ASCII, so it can be compared
    // directly.
    EXPECT_EQ(text, request.dump());
}

}  // namespace request_json_test
}  // namespace m3
