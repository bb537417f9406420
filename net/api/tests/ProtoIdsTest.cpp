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
    EXPECT_EQ(seen.size(), 42U);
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
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->Queued, c.queued);
        EXPECT_EQ(info->Reply, "Proto_GetRouterResp");
    }
    EXPECT_FALSE(FindProtoId("websocket").has_value());
    EXPECT_FALSE(FindProtoId("").has_value());
}

}  // namespace proto_ids_test
}  // namespace m3
