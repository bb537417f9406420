/*
 * Checks the table of request ids against the code that reads it: the ids themselves, the lookup
 * by id, and the send flags worked out from a row. The lookup test starts from ids that a record
 * and the wrapper give, so one that no longer matches its row fails here. The flags test gives
 * FlagsOfRow() what a sender asks and compares what is sent.
 */
#include "net/api/ProtoIds.h"

#include "net/api/HttpWrapper.h"
#include "net/api/ProtoRouter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace m3 {
namespace proto_ids_test {

TEST(ProtoIdsTest, EveryIdIsOneRouterKeyAndNoneIsTheSocketKey) {
    std::set<std::string_view> seen;
    for (const ProtoIdInfo& info : kProtoIds) {
        SCOPED_TRACE(info.Id);
        EXPECT_TRUE(seen.insert(info.Id).second);
        EXPECT_NE(info.Id, kWebSocketRouterKey);
    }
    // Repeats collapse in the set, so this also fails on a duplicate. Adding or removing a row has
    // to change the number.
    EXPECT_EQ(seen.size(), 44U);
}

TEST(ProtoIdsTest, RecordsNameTheirOwnIds) {
    const struct {
        std::string id;
        EProtoFlag queued;
    } cases[] = {
        {Proto_GetRouterReq().ProtoId(), EProtoFlag::Yes},
        {HttpWrapper::PROTO_ID_ROUTER, EProtoFlag::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto info = FindProtoId(c.id);
        // Leaves the test on a missing row, since the checks below read through the optional.
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->Queued, c.queued);
        EXPECT_EQ(info->Reply, "Proto_GetRouterResp");
    }
    EXPECT_FALSE(FindProtoId("websocket").has_value());
    EXPECT_FALSE(FindProtoId("").has_value());
}

TEST(ProtoIdsTest, ARequestGoesWithItsRowsFlagsAndTheSendersOnlyWhereTheRowLeavesThemToIt) {
    struct Flags {
        bool queued, spinner, tips;
    };
    struct Case {
        const char* id;
        Flags asked;
        Flags sent;
    };
    // The fixed rows ask for something other than what is sent, so flags passed straight through
    // would fail: id_auth asks no, no, yes and sends yes, yes, no. The two login rows swap spinner
    // and tips, while the queue flag turns from no to yes in both.
    const Case cases[] = {
        // Fixed by the row, whatever the sender asks.
        {"get_valid_activity", {false, true, true}, {true, false, false}},
        {"cdkey", {true, false, false}, {false, true, true}},
        {"delete_account", {false, false, true}, {false, true, false}},
        {"id_auth", {false, false, true}, {true, true, false}},
        // Left to the sender: the queue fixed, the spinner and the tips as asked.
        {"login", {false, true, false}, {true, true, false}},
        {"login", {false, false, true}, {true, false, true}},
        {"upload_archive", {true, false, true}, {true, false, true}},
        // No sender in the table, or outside it: as asked.
        {"set_name", {true, true, false}, {true, true, false}},
        {"no_such_request", {false, true, true}, {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.asked.queued ? " q" : "") + (c.asked.spinner ? " s" : "") +
                     (c.asked.tips ? " t" : ""));
        HttpWrapper::SendFlags asked;
        asked.enQueue = c.asked.queued;
        asked.isShowLoading = c.asked.spinner;
        asked.isShowDefaultRequestFailedTips = c.asked.tips;
        // Set on the way in so that the last check can show it comes through.
        asked.isCached = true;
        const HttpWrapper::SendFlags sent = HttpWrapper::FlagsOfRow(c.id, asked);
        EXPECT_EQ(sent.enQueue, c.sent.queued);
        EXPECT_EQ(sent.isShowLoading, c.sent.spinner);
        EXPECT_EQ(sent.isShowDefaultRequestFailedTips, c.sent.tips);
        EXPECT_TRUE(sent.isCached);  // not a column of the table
    }
}

}  // namespace proto_ids_test
}  // namespace m3
