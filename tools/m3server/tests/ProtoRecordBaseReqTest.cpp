/*
 * Checks event records at both ends: the JSON body that each kind builds and what the server
 * stores once it arrives. The list of sample records follows the order of EventRecordKinds(), and
 * that shared order is what ties a record to its table entry by index. Sending needs a logged-in
 * player, and the fixture reads back what the server kept for that player. Besides the plain path,
 * the tests cover refused records and records made while the server is down, which have to outlive
 * a restart of the game.
 */
#include "net/api/ProtoRecordBaseReq.h"

#include "tools/m3server/EventRecordTable.h"
#include "tools/m3server/tests/ServicesClientKit.h"

#include "net/api/ProtoArchive.h"

#include <gtest/gtest.h>

#include <set>

namespace m3 {
namespace proto_record_base_req_test {

using test::ServicesClientTest;

// One record of every kind, in the table's order, with members set away from their defaults.
std::vector<std::shared_ptr<ProtoRecordBaseReq>> everyRecord() {
    // A kind added to the table needs a record here at the same index. A missing one fails the
    // size check, and two swapped ones fail on their ids.
    std::vector<std::shared_ptr<ProtoRecordBaseReq>> records;
    auto signIn = std::make_shared<Proto_RecordSignInReq>();
    signIn->day = 3;
    records.push_back(signIn);
    auto start = std::make_shared<Proto_RecordLevelStartReq>();
    start->level_id = 12;
    start->remain_energy = 4;
    records.push_back(start);
    auto victory = std::make_shared<Proto_RecordLevelVictoryReq>();
    victory->level_id = 12;
    victory->star = 3;
    victory->score = 4500;
    records.push_back(victory);
    // Defaults are enough here, because a body must hold all members of its kind even when none
    // was set.
    records.push_back(std::make_shared<Proto_RecordLevelDefeatReq>());
    records.push_back(std::make_shared<Proto_RecordLevelQuitReq>());
    auto reborn = std::make_shared<Proto_RecordLevelRebornReq>();
    reborn->reborn_mode = "reborn_with_gold";
    records.push_back(reborn);
    records.push_back(std::make_shared<Proto_RecordOneStarErrorReq>());
    auto gain = std::make_shared<Proto_RecordGainGoldReq>();
    gain->from = "mail_award";
    gain->count = 10;
    gain->remain = 110;
    records.push_back(gain);
    auto spend = std::make_shared<Proto_RecordConsumeGoldReq>();
    spend->use_type = "Prop_1=1";
    records.push_back(spend);
    records.push_back(std::make_shared<Proto_RecordGainPetTicketReq>());
    records.push_back(std::make_shared<Proto_RecordConsumePetTicketReq>());
    auto prop = std::make_shared<Proto_RecordGainPropReq>();
    prop->prop_type = "Prop_1";
    records.push_back(prop);
    auto use = std::make_shared<Proto_RecordGameUsePropReq>();
    use->item_type = "Prop_3";
    records.push_back(use);
    auto ads = std::make_shared<Proto_RecordPlayAdsReq>();
    ads->video_pt = "reward_wheel";
    ads->video_type = "av";
    records.push_back(ads);
    auto revenue = std::make_shared<Proto_RecordAdRevenueReq>();
    revenue->revenue = 0.25;
    records.push_back(revenue);
    auto purchase = std::make_shared<Proto_RecordPurchaseSuccessReq>();
    purchase->production_id = "gold_1";
    purchase->sandbox = true;
    records.push_back(purchase);
    return records;
}

// Integers are asked for first because is_number() is true for them too; the other way round
// "integer" would never be returned. Null, arrays and objects become "other", which matches no
// member type.
const char* typeName(const nlohmann::json& value) {
    if (value.is_number_integer()) return "integer";
    if (value.is_number()) return "number";
    if (value.is_string()) return "text";
    if (value.is_boolean()) return "flag";
    return "other";
}

// Uses the same words as the JSON overload, so that a value and its declared type can be compared
// as text. The "?" is reached only by a value outside the enumerators and equals nothing the other
// overload returns.
const char* typeName(RecordMemberType type) {
    switch (type) {
        case RecordMemberType::Integer: return "integer";
        case RecordMemberType::Text: return "text";
        case RecordMemberType::Flag: return "flag";
        case RecordMemberType::Number: return "number";
    }
    return "?";
}

// Queued and cached, as the tracker sends them.
HttpSendFlags recordFlags() {
    HttpSendFlags flags;
    flags.enQueue = true;
    flags.isCached = true;
    return flags;
}

class ProtoRecordBaseReqTest : public ServicesClientTest {
protected:
    std::vector<ServiceStore::EventRecord> stored() {
        // Reads for whoever is logged in at the moment of the call. A failed read marks the test
        // as failed but returns an empty list, so a waitFor loop can keep calling this.
        auto records = server->Services().EventRecords(userId());
        EXPECT_TRUE(records) << records.error();
        return records ? records.value() : std::vector<ServiceStore::EventRecord>{};
    }
};

TEST_F(ProtoRecordBaseReqTest, EveryRecordsBodyHoldsTheHeaderItsIdAndItsTablesMembersAndTypes) {
    std::set<std::string> header;
    // A plain request supplies the set of common members; whatever else a record's body holds,
    // apart from its id, counts as the record's own.
    const nlohmann::json plain = Proto_ServerTimeReq().ToJson();
    for (const auto& [key, value] : plain.items()) header.insert(key);
    const auto records = everyRecord();
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(records.size(), EventRecordKinds().size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const nlohmann::json body = records[i]->ToJson();
        const EventRecordKind& kind = EventRecordKinds()[i];
        SCOPED_TRACE(std::string(kind.Id));
        // All kinds travel under one proto id, and the id inside the body tells them apart.
        EXPECT_EQ(records[i]->ProtoId(), "background_log");
        EXPECT_EQ(body["id"], kind.Id);
        std::set<std::string> own;
        for (const auto& [key, value] : body.items())
            if (!header.count(key) && key != "id") own.insert(key);
        std::set<std::string> expected;
        for (const RecordMember& member : kind.Members) {
            expected.insert(std::string(member.Name));
            ASSERT_TRUE(body.contains(member.Name)) << member.Name;
            EXPECT_STREQ(typeName(body[std::string(member.Name)]), typeName(member.Type)) << member.Name;
        }
        // Comparing whole sets catches an extra member as well as a missing one. For the sign-in
        // record, day is left once the header and the id are taken out, so the table must name it.
        EXPECT_EQ(own, expected);
        for (const std::string& key : header) EXPECT_TRUE(body.contains(key)) << key;
        EXPECT_FALSE(body.contains("ProtoId"));
        // Not every kind has this member, so it is checked only where present.
        if (body.contains("level_ab")) {
            EXPECT_EQ(body["level_ab"], "a");
        }
    }
}

TEST_F(ProtoRecordBaseReqTest, TheServerStoresEveryKindInTheOrderSent) {
    loggedIn();
    for (const auto& record : everyRecord()) wrapper->HttpRequest(record, recordFlags());
    // Requests need frames to reach the server, so the test waits for the full count before it
    // looks at the order.
    ASSERT_TRUE(waitFor([&] { return stored().size() == EventRecordKinds().size(); }));
    const auto records = stored();
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].Kind, EventRecordKinds()[i].Id);
        EXPECT_EQ(records[i].ClientTime, clientNow);
    }
    // Index 2 is the victory record, the one given a score of 4500.
    EXPECT_EQ(nlohmann::json::parse(records[2].Body)["score"], 4500);
    // The server can have stored the last record before the client has handled the answer, so the
    // cache is given time to empty.
    EXPECT_TRUE(waitFor([&] { return client->CachedReqList().empty(); }));
}

// A record with a free id and a day of any JSON type, for sending what the typed records cannot
// express.
struct OddRecord : ProtoRecordBaseReq {
    std::string kind = "checkin";
    nlohmann::json day = "three";
    std::string id() const override { return kind; }

protected:
    void WriteRecord(nlohmann::json& json) const override { json["day"] = day; }
};

TEST_F(ProtoRecordBaseReqTest, AnUnknownIdOrAMemberOfTheWrongTypeIsRefused) {
    loggedIn();
    struct Case {
        const char* kind;
        nlohmann::json day;
    };
    // The first three cases keep a known id and spoil only the type: text, null, and a number that
    // is not an integer. The last has a valid day, so only its id can be the reason for the
    // refusal.
    for (const Case& c : {Case{"checkin", "three"}, Case{"checkin", nullptr}, Case{"checkin", 2.5},
                          Case{"no_such_record", 3}}) {
        SCOPED_TRACE(c.kind + std::string(" ") + c.day.dump());
        auto record = std::make_shared<OddRecord>();
        record->kind = c.kind;
        record->day = c.day;
        // Taken before sending, so the wait below counts this case's request and not those of
        // earlier cases.
        const std::uint64_t before = mark();
        wrapper->HttpRequest(record);
        ASSERT_TRUE(waitFor([&] { return served("background_log", before).size() == 1; }));
        EXPECT_EQ(served("background_log").back().HttpStatus, 400);
    }
    EXPECT_TRUE(stored().empty());
}

TEST_F(ProtoRecordBaseReqTest, RecordsMadeOfflineSurviveARestartAndArriveOnceWithTheirEventTime) {
    loggedIn();
    const std::string user = userId();
    // Kept so that the server can come back on the same port after the stop.
    const int port = server->Port();
    server->Stop();
    // The clock is moved before the records are made and again before they are sent, so a record
    // stamped with its sending time would be 3600 too late and fail the check at the end.
    const std::int64_t eventTime = clientNow + 5;
    clientNow = eventTime;
    auto signIn = std::make_shared<Proto_RecordSignInReq>();
    signIn->day = 2;
    wrapper->HttpRequest(signIn, recordFlags());
    wrapper->HttpRequest(std::make_shared<Proto_RecordLevelStartReq>(), recordFlags());
    frames(40, 0.25);  // failed attempts
    ASSERT_EQ(client->CachedReqList().size(), 2U);
    for (const auto& msg : client->CachedReqList()) {
        // These cached requests are what outlives the run, so they must not hold any of the
        // personal members.
        ASSERT_TRUE(msg->RequestData);
        for (std::string_view member : ProtoReqBase::kPersonalMembers)
            EXPECT_FALSE(msg->RequestData->contains(member)) << member;
    }

    // The game starts again an hour later, with the server back.
    wrapper->destroy();
    client->destroy();
    frames(2);
    addClient(kit.scene().createRoot("Server2"));
    frames(2);
    clientNow = eventTime + 3600;
    ASSERT_TRUE(server->Start(port));
    loggedIn();
    // It has to be the same player, since stored() would otherwise read another player's records.
    ASSERT_EQ(userId(), user);
    ASSERT_TRUE(waitFor([&] { return stored().size() == 2; }));
    // A second log-in in the same run sends nothing again.
    wrapper->RequestLogin();
    // Counts over both runs: the first log-in, the one after the restart and this one.
    ASSERT_TRUE(waitFor([&] { return logCount("OnLoginSuccess!!!") == 3; }));
    // Gives a repeated record time to arrive before the count is checked again.
    frames(40, 0.25);
    const auto records = stored();
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].Kind, "checkin");
    EXPECT_EQ(nlohmann::json::parse(records[0].Body)["day"], 2);
    for (const auto& record : records) EXPECT_EQ(record.ClientTime, eventTime);
    // Two requests over both runs: the failed attempts never reached the server, and neither
    // record was sent twice once it was back.
    EXPECT_EQ(served("background_log").size(), 2U);
    EXPECT_TRUE(client->CachedReqList().empty());
}

}  // namespace proto_record_base_req_test
}  // namespace m3
