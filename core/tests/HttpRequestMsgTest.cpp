/*
 * Checks that a response read from JSON reports status -1 when the text gives no status or a null
 * one, and the given number otherwise, both through from_json into an existing record and through
 * the decoder of ResponseTypes::Base().
 */
#include "core/app/HttpRequestMsg.h"

#include <gtest/gtest.h>

namespace m3 {
namespace http_request_msg_test {

TEST(HttpRequestMsgTest, AnAnswerWithoutAStatusReadsMinusOne) {
    EXPECT_EQ(ProtoResponseBase{}.status, -1);
    struct Case {
        const char* name;
        const char* json;
        std::int32_t status;
    };
    const Case cases[] = {
        {"absent", R"({})", -1},
        {"null", R"({"status":null})", -1},
        {"absent among others", R"({"router_list":[]})", -1},
        {"zero", R"({"status":0})", 0},
        {"seven", R"({"status":7})", 7},
        {"negative", R"({"status":-3})", -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProtoResponseBase record;
        // A stale value, so the -1 rows prove that from_json writes the field instead of leaving
        // it alone.
        record.status = 12345;
        from_json(nlohmann::json::parse(c.json), record);
        EXPECT_EQ(record.status, c.status);
        const auto decoded = ResponseTypes::Base().decode(nlohmann::json::parse(c.json));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->status, c.status);
    }
}

}  // namespace http_request_msg_test
}  // namespace m3
