/*
 * Pins down the JSON form of the socket records in both directions: the key order of outgoing
 * frames, and how strictly incoming text becomes typed records. Requests take shared values from
 * an installed ProtoHeaderSource, so the fixture installs one with known literals before a test
 * and removes it afterwards. Incoming text first passes SocketJson::Parse, which accepts or
 * refuses the whole text, and then ReadRecord, which judges it for one record type;
 * SocketActionTable finds that type by action name. Later tests cover work done after reading,
 * such as ranking rows and storing chat entries with the client's own fields.
 */
#include "team/net/SocketActionTable.h"
#include "team/net/SocketBroadcasts.h"
#include "team/net/SocketReplies.h"
#include "team/net/SocketRequests.h"

#include <gtest/gtest.h>

#include <set>

namespace m3::team {
namespace socket_records_test {

// Gives the same header values to every request a test builds. Several literals are repeated in
// the expectations below, such as tok-secret for the session token, so a change here must be made
// there too.
class FixedHeader : public ProtoHeaderSource {
public:
    ProtoHeaderValues Read() const override {
        ProtoHeaderValues v;
        v.user_id = "u-1";
        v.device_id = "dev-9";
        v.client_time = 1700000000;
        v.appversion = "1.2.3";
        v.social_id = "fb-7";
        v.social_type = "facebook";
        v.fb_email = "a@b.c";
        v.session_token = "tok-secret";
        return v;
    }
};

class SocketRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { ProtoHeaderSource::Install(&header_); }
    // The installed pointer refers to a member of this fixture, which is destroyed after TearDown;
    // clearing it first keeps a later reader from following a dangling pointer.
    void TearDown() override { ProtoHeaderSource::Install(nullptr); }

    // Returns the keys in iteration order. The golden lists are not alphabetical, with content
    // ahead of action, so comparing them also requires Json to keep insertion order.
    static std::vector<std::string> keysOf(const Json& json) {
        std::vector<std::string> keys;
        for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
        return keys;
    }
    // Takes the shared header keys in their declared order and leaves out those in `without`. A
    // request that writes user_id as its own member passes that name here, because the frame
    // carries the key once, in the earlier place.
    static std::vector<std::string> header(std::initializer_list<std::string_view> without) {
        std::vector<std::string> keys;
        for (std::string_view key : SocketProtoReqBase::kHeaderKeys)
            if (std::find(without.begin(), without.end(), key) == without.end()) keys.emplace_back(key);
        return keys;
    }
    // The first list is taken by value, so loginOwn stays as written while the tail is appended to
    // a copy.
    static std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    FixedHeader header_;
};

TEST_F(SocketRecordsTest, RequestFramesKeepTheirGoldenKeyOrder) {
    const std::vector<std::string> tail = {"action", "api_version", "Priority"};
    Proto_ChatReq chat;
    chat.content = "hi";
    Proto_EnergyHelpReq help;
    help.to_help_member_id = "m2";
    Proto_LoginSocketReq login;
    // The log-in request takes the header values into its own members before ToFrame is called.
    // Its golden list is therefore loginOwn plus the tail, with no separate header block.
    login.FillFromHeader();
    Proto_EnergyUseReq use;
    use.user_id = "u-1";
    use.energy_list = {"a", "b"};
    Proto_SetMemberInfoReq info;
    struct Case {
        const char* action;
        const SocketProtoReqBase* request;
        std::vector<std::string> keys;
        std::int32_t apiVersion;
    };
    const std::vector<std::string> loginOwn = {
        "user_id",           "lv",          "chat_index",      "social_type",    "social_id",
        "device_id",         "member_name", "avatar",          "appversion",     "client_time",
        "packagename",       "platform",    "adjust_adid",     "adjust_gpsadid", "adjust_idfa",
        "onsignal_playerid", "country",     "systemversion",   "devicemodle",    "fb_name",
        "fb_email",          "fb_gender",   "fb_age",          "push_id",        "push_type",
        "channel",           "appname",     "timezone_offset", "res_version",    "session_token"};
    // The expected order is own members, header, tail. For consume_energy_req that means user_id,
    // energy_list, the header without user_id, then action, api_version and Priority.
    // energy_help_req is the one case here with api_version 1.
    const Case cases[] = {
        {"chat_req", &chat, join(join({"content"}, header({})), tail), 0},
        {"energy_help_req", &help, join(join({"to_help_member_id"}, header({})), tail), 1},
        {"login_req", &login, join(loginOwn, tail), 0},
        {"consume_energy_req", &use, join(join({"user_id", "energy_list"}, header({"user_id"})), tail), 0},
        {"update_member_info_req", &info,
         join(join({"user_id", "member_name", "lv", "avatar"}, header({"user_id"})), tail), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const Json frame = c.request->ToFrame();
        EXPECT_EQ(keysOf(frame), c.keys);
        EXPECT_EQ(frame["action"], c.action);
        EXPECT_EQ(frame["api_version"], c.apiVersion);
        EXPECT_EQ(frame["Priority"], 2);
        // The HTTP token travels only in the log-in frame.
        EXPECT_EQ(frame.contains("session_token"), std::string(c.action) == "login_req");
    }
    // Building a frame twice gives identical text, so ToFrame must neither alter the request nor
    // mix in a value that varies between calls. The header's client_time is fixed, so it cannot
    // hide such a difference.
    EXPECT_EQ(chat.ToFrame().dump(), chat.ToFrame().dump());
    EXPECT_EQ(chat.ToFrame().dump().find('\n'), std::string::npos);
    EXPECT_EQ(login.ToFrame()["session_token"], "tok-secret");
    EXPECT_EQ(use.ToFrame()["energy_list"], Json::array({"a", "b"}));
}

TEST_F(SocketRecordsTest, BlankedFramesHideTheTokenAndPersonalMembers) {
    Proto_LoginSocketReq login;
    login.FillFromHeader();
    login.member_name = "Alice";
    // The search runs over the serialized text and not over chosen keys, so a value left under an
    // unexpected key is found too. Alice is set on the request itself, which shows that blanking
    // covers more than the header values.
    const std::string text = SocketProtoReqBase::Blanked(login.ToFrame()).dump();
    for (const char* secret : {"tok-secret", "dev-9", "fb-7", "a@b.c", "Alice", "u-1"}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(text.find(secret), std::string::npos);
    }
    // The action has to survive blanking, so a blanked frame still shows which request it was.
    EXPECT_NE(text.find("login_req"), std::string::npos);
}

TEST_F(SocketRecordsTest, FramesReadByTheRulesOfTheWire) {
    // When `reads` is false the last three values go unchecked, since a failed read leaves no
    // record to compare.
    struct Case {
        const char* name;
        const char* frame;
        bool reads;
        bool isok;
        std::int32_t count;
        std::string fromId;
    };
    // Names match regardless of letter case, but an exact match wins whatever the order: Count 9
    // followed by count 5 gives 5. A missing or null member keeps its default, while a member of
    // the wrong kind fails the whole record instead of being converted or skipped. 2147483648 is
    // one past the largest signed 32-bit value and is refused, not wrapped.
    const Case cases[] = {
        {"exact names", R"({"action":"energy_help_broadcast","isok":true,"count":3,"from_id":"m1"})", true,
         true, 3, "m1"},
        {"letter case ignored", R"({"ACTION":"energy_help_broadcast","IsOk":true,"Count":4,"FROM_ID":"m2"})",
         true, true, 4, "m2"},
        {"exact match wins", R"({"Count":9,"count":5})", true, false, 5, ""},
        {"unknown keys ignored", R"({"count":1,"whatever":[1,2,{"x":1}]})", true, false, 1, ""},
        {"absent keys keep defaults", R"({})", true, false, 0, ""},
        {"null keeps the default", R"({"count":null,"from_id":null})", true, false, 0, ""},
        {"text for a number fails", R"({"count":"3"})", false, false, 0, ""},
        {"number for text fails", R"({"from_id":7})", false, false, 0, ""},
        {"fraction fails", R"({"count":1.5})", false, false, 0, ""},
        {"past 32 bits fails", R"({"count":2147483648})", false, false, 0, ""},
        {"number for a bool fails", R"({"isok":1})", false, false, 0, ""},
        {"object for a list fails", R"({"helper1":[]})", false, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto json = SocketJson::Parse(c.frame);
        // These texts are all well-formed objects, so Parse must accept them; the refusals in the
        // table belong to ReadRecord.
        ASSERT_TRUE(json.has_value());
        const auto record = SocketJson::ReadRecord<Proto_EnergyHelpBroadcast>(*json);
        ASSERT_EQ(record.has_value(), c.reads);
        if (!record) continue;
        EXPECT_EQ(record->isok, c.isok);
        EXPECT_EQ(record->count, c.count);
        EXPECT_EQ(record->from_id, c.fromId);
    }
}

TEST_F(SocketRecordsTest, MalformedAndDeepTextsAreRefusedBeforeReading) {
    // Forty nested lists are valid JSON by themselves. Set inside an object they make 41 levels,
    // which Parse refuses for depth and not for syntax.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    // An empty list and a bare text are valid JSON too, yet they are refused because the top level
    // has to be an object. Text after a complete object fails the parse instead of being ignored.
    for (const std::string& text :
         {std::string("{"), std::string("[]"), std::string("\"x\""), std::string(""), "{\"a\":" + deep + "}",
          std::string("{\"action\":\"pong\"} trailing")}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(SocketJson::Parse(text).has_value());
    }
    // Brackets inside texts do not count towards the depth.
    EXPECT_TRUE(SocketJson::Parse("{\"content\":\"" + deep + "\\\"" + deep + "\"}").has_value());
}

TEST_F(SocketRecordsTest, NestedListsAndTheCreateAnswersOwnErrorRead) {
    // In a log-in answer the error is an object with its own error_code, and ErrorCode() returns
    // that number, here 116.
    const auto login = SocketJson::ReadRecord<Proto_LoginSocketResp>(*SocketJson::Parse(
        R"({"action":"login_resp","isok":true,"error":{"error_code":116,"opt1":"x"},)"
        R"("chat_history":[{"content":"a","chat_index":3,"from_id":"m1","ts":5,"UserType":2}],)"
        R"("member_list":[{"member_id":"m1","Rank":7}],"energy_list":[{"uuid":"e1","created_ts":9}]})"));
    ASSERT_TRUE(login.has_value());
    ASSERT_TRUE(login->error.has_value());
    EXPECT_EQ(login->ErrorCode(), 116);
    ASSERT_EQ(login->chat_history.size(), 1U);
    EXPECT_EQ(login->chat_history[0].chat_index, 3);
    EXPECT_EQ(login->chat_history[0].content, "a");
    // Client fields are the client's: a server's copy of them is not taken.
    EXPECT_EQ(login->chat_history[0].UserType, TeamChatDataUserType::None);
    // Rank was sent as 7 but stays 0: it is a client field, filled in by Format from the row's
    // position.
    EXPECT_EQ(login->member_list[0].Rank, 0);
    EXPECT_EQ(login->energy_list[0].uuid, "e1");
    EXPECT_TRUE(login->tips.empty());

    // Here error is a plain number and not an object. isok is absent and so reads false although
    // error is 0, which means a false isok does not show a refusal for this answer.
    const auto created = SocketJson::ReadRecord<Proto_CreateTeamResp>(
        *SocketJson::Parse(R"({"action":"create_team_resp","error":0,"team_id":"t1"})"));
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->error, 0);
    EXPECT_FALSE(created->isok);
    // The object form used by the log-in answer is the wrong kind for this member and fails the
    // whole record.
    EXPECT_FALSE(
        SocketJson::ReadRecord<Proto_CreateTeamResp>(*SocketJson::Parse(R"({"error":{"error_code":1}})"))
            .has_value());
}

TEST_F(SocketRecordsTest, FormatFillsRanksAndMarksThePlayer) {
    Proto_TeamInfoResp team;
    for (const char* id : {"a", "me", "b"}) {
        MemberData m;
        m.member_id = id;
        team.member_info.push_back(m);
    }
    // Rank is the position counted from 1, and IsSelf marks the row whose id equals the argument.
    team.Format("me");
    EXPECT_EQ(
        (std::vector<int>{team.member_info[0].Rank, team.member_info[1].Rank, team.member_info[2].Rank}),
        (std::vector<int>{1, 2, 3}));
    EXPECT_EQ((std::vector<bool>{team.member_info[0].IsSelf, team.member_info[1].IsSelf,
                                 team.member_info[2].IsSelf}),
              (std::vector<bool>{false, true, false}));
    // A repeated call must also take marks away: "me" was marked by the call above and does not
    // match the empty id.
    team.Format("");
    EXPECT_FALSE(team.member_info[1].IsSelf);

    Proto_FriendRankResp friends;
    for (const char* id : {"s1", "", "s3"}) {
        FriendRankData row;
        row.social_id = id;
        friends.rank_info.push_back(row);
    }
    // Friend rows are matched by social_id where team rows are matched by member_id. The row with
    // an empty id in the middle still takes up a rank, so s3 is third.
    friends.Format("s3");
    EXPECT_EQ(friends.rank_info[2].Rank, 3);
    EXPECT_TRUE(friends.rank_info[2].IsSelf);
    EXPECT_FALSE(friends.rank_info[1].IsSelf);
    // With no stored id only a row without an id is the player's.
    friends.Format("");
    EXPECT_TRUE(friends.rank_info[1].IsSelf);
    EXPECT_FALSE(friends.rank_info[0].IsSelf);
}

TEST_F(SocketRecordsTest, TheActionTableHoldsEveryAnswerBroadcastAndPushBothWays) {
    const auto& table = SocketActionTable::Instance();
    // The total of 41 catches an action that is added or dropped, so a new record has to raise the
    // matching term here.
    EXPECT_EQ(table.Size(), 24U + 17U);  // answers, then broadcasts and pushes
    struct Case {
        const char* action;
        std::type_index type;
        bool broadcast;
    };
    const Case cases[] = {
        {"pong", typeid(Proto_PingResp), false},
        {"login_resp", typeid(Proto_LoginSocketResp), false},
        {"edit_team_info_resp", typeid(Proto_EditTeamResp), false},
        {"chat_broadcast", typeid(Proto_ChatBroadcast), true},
        {"energy_list_push", typeid(Proto_EnergyListBroadcast), true},
        {"kick_push", typeid(Proto_KickRespPush), true},
        {"friends_rank_resp", typeid(Proto_FriendRankResp), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const SocketActionEntry* entry = table.Find(c.action);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->type, c.type);
        EXPECT_EQ(entry->broadcast, c.broadcast);
        EXPECT_EQ(table.ActionOf(c.type), c.action);
        // A frame holding nothing but the action must be readable, so these records treat their
        // other members as optional.
        const auto record = entry->read(*SocketJson::Parse(std::string("{\"action\":\"") + c.action + "\"}"));
        ASSERT_NE(record, nullptr);
        // The action and the broadcast flag are checked on the record as well as on the entry,
        // because the table and the record types have to agree.
        EXPECT_EQ(record->Action(), c.action);
        EXPECT_EQ(record->IsBroadcast(), c.broadcast);
    }
    // A request's action is not in the table and a base class has no action of its own; both
    // lookups report absence as a plain result.
    EXPECT_EQ(table.Find("chat_req"), nullptr);
    EXPECT_FALSE(table.ActionOf(typeid(SocketBroadcastProtoBase)).has_value());
}

// A stored copy keeps the client's own fields, each in its place, and reads them back; a frame
// from the server cannot set them.
TEST_F(SocketRecordsTest, StoredChatEntriesKeepTheClientsFieldsInTheirPlace) {
    EnergyRequestData request;
    request.UserType = TeamChatDataUserType::My;
    // Three differs from the default of 5, so the reads below can tell a restored value from one
    // that was never set.
    request.TotalLifeCount = 3;
    request.max_count = 4;
    const Json stored = JsonConvert::Write(request);
    std::vector<std::string> keys;
    for (const auto& item : stored.items()) keys.push_back(item.key());
    ASSERT_EQ(keys.size(), 26U);
    // Client fields are written among the wire members and not gathered at the end: UserType comes
    // just before count. Adding or moving a field shifts these indexes.
    EXPECT_EQ(keys[6], "UserType");
    EXPECT_EQ(keys[7], "count");
    EXPECT_EQ((std::vector<std::string>(keys.end() - 2, keys.end())),
              (std::vector<std::string>{"TotalLifeCount", "max_count"}));
    EnergyRequestData back;
    JsonConvert::Read(stored, back);
    EXPECT_EQ(back.UserType, TeamChatDataUserType::My);
    EXPECT_EQ(back.TotalLifeCount, 3);
    EXPECT_EQ(back.max_count, 4);
    // The same JSON read as a server frame loses the client fields: UserType falls back to None
    // and TotalLifeCount to 5. max_count stays 4 because it is a wire member.
    const std::optional<EnergyRequestData> wire = SocketJson::ReadRecord<EnergyRequestData>(stored);
    ASSERT_TRUE(wire.has_value());
    EXPECT_EQ(wire->UserType, TeamChatDataUserType::None);
    EXPECT_EQ(wire->TotalLifeCount, 5);
    EXPECT_EQ(wire->max_count, 4);
}

TEST_F(SocketRecordsTest, ALifeRequestKnowsItsHelpers) {
    EnergyRequestData request;
    // Slots 3 and 8 are filled while the first two stay empty, so the lookup must not stop at the
    // first empty slot.
    request.helper3 = "m3";
    request.helper8 = "m8";
    EXPECT_TRUE(request.IsHelped("m3"));
    EXPECT_TRUE(request.IsHelped("m8"));
    EXPECT_FALSE(request.IsHelped("m1"));
    EXPECT_EQ(request.TotalLifeCount, 5);
    EXPECT_EQ(request.InfoType(), TeamChatDataInfoType::Life);
    request.from_id = "x";
    request.ts = 12;
    // The text covers the shared chat fields and leaves out the helpers and life counters. An
    // empty field still prints its name, with nothing after the equals sign.
    EXPECT_EQ(request.ToString(),
              "InfoType = Life,UserType = None,ts = 12,from_id = x,from_name = ,avatar = ");
}

}  // namespace socket_records_test
}  // namespace m3::team
