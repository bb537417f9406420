// The room events' client against GameServer when the answers are not plain successes: every
// status from 1 to 4 to every action, rooms too large or of the wrong types, an answer delivered
// twice, a server that keeps a lower score, and the one-hour PK's award for joining.

#include "tools/m3server/GameServer.h"
#include "tools/m3server/RoomEndpoints.h"
#include "tools/m3server/tests/GameClientKit.h"

#include "net/api/tests/ServiceTablesKit.h"

#include "core/storage/MemoryHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <map>
#include <mutex>
#include <typeinfo>

namespace m3 {
namespace room_answers_test {

using nlohmann::json;

// Fixed answers for the whole suite: the player is in a team, and the one-hour PK's battle count
// is 5.
struct RoomServices : test::QuietClientServices {
    bool IsInTeam() const override { return true; }
    std::int32_t GetAnHourPKBattleCount() const override { return 5; }
};

// Keeps every grant as its own entry, so a test can tell one award of 3600 seconds from two, which
// a sum or a flag would blur.
struct LivesRecorder : PlayerServices {
    std::vector<std::int64_t> added;
    void AddInfiniteEnergyTime(std::int64_t seconds) override { added.push_back(seconds); }
};

// Drops the title and the text; the id and the fire time, in seconds, are what the one-hour PK
// test compares.
struct Reminders : LocalNotificationScheduler {
    std::vector<std::pair<std::int32_t, std::int64_t>> scheduled;  // id, fire time
    void Schedule(std::int32_t id, const std::string&, const std::string&, std::int64_t fireTime) override {
        scheduled.emplace_back(id, fireTime);
    }
};

// The handler lines each reply is logged with, before its status.
constexpr const char* kMedalHandler = "OnReceiveMedalActivityUpDateRespMsg,status = ";
// These texts are searched for in the log, so they must match the handlers' lines letter by
// letter, odd spellings and the missing space after the comma included. A text that no longer
// matches shows up as a wait that runs out.
constexpr const char* kSpeedJoinHandler = "OnReceiveSpeedRaceJoinRoomRespMsg,status = ";
constexpr const char* kSpeedUpdateHandler = "OnReceiveUpdateSpeedRaceDataRespMsg,status = ";
constexpr const char* kPKJoinHandler = "OnReceiveAnHourPKJoinRoomRespMsg,status = ";
constexpr const char* kPKUpdateHandler = "OnReceiveUpdateAnHourPKDataRespMsg,status = ";
constexpr const char* kEndlessHandler = "OnReceiveEndlessModeActivityUpDateRespMsg,status = ";
constexpr const char* kTeamUpdateHandler = "OnReceiveTeamCollectionActivityUpDateRespMsg,status = ";
// The small r in "Onreceive" belongs to the logged text.
constexpr const char* kTeamStatusHandler = "OnreceiveTeamCollectActivityQueryRespMsg,status = ";
// The largest 32-bit signed integer: the status in the made-up reply a handler gets when an
// attempt fails, so it can't be mixed up with the statuses 0 to 4 used here.
constexpr const char* kMadeUp = "2147483647";
constexpr const char* kDoesNotRead = "does not read as";  // the transport's line for an unread answer

// The usual course of a test: set a fault for a message id, send the request, wait for the
// handler's log line with the expected status, then compare state() and the messages in heard. The
// log line is the signal because many of these answers are meant to leave no other trace.
class RoomAnswerTest : public test::GameClientTest<RoomServices> {
protected:
    // The client is started here and not in the base's constructor because wireClient() is
    // virtual: only in this body does a call reach the override below, and only now are lives and
    // reminders built.
    RoomAnswerTest() : GameClientTest("device-room-answers") {
        tables.emplace();
        startClient();
        logIn();
        // The events arrive after the login; the tests use the five records without checking for
        // null.
        EXPECT_TRUE(waitFor([&] { return allHeld() && idle(); }));
        // Added after the login has settled, so the messages of the first activity list are not in
        // heard.
        for (const char* name :
             {"UPDATE_MEDALACTIVITY_DATA", "UPDATE_SPEEDRACEACTIVITY_DATA", "SPEEDRACE_ADDROOM_STATE",
              "UPDATE_ANHOURPK_ACTIVITY_DATA", "ANHOURPK_ADDROOM_STATE", "UPDATE_ENDLESSMODE_ACTIVITY_DATA",
              "GET_ENDLESSMODE_LACTIVITY_ROOM_DATA", "UPDATE_TEAM_COLLECTACTIVITY_DATA"})
            MessageDispatcher::AddListener(
                name, MessageHandler::Keyed(this, name, [this](const IMessage& m) {
                    // A bool payload becomes part of the recorded name, as in
                    // "SPEEDRACE_ADDROOM_STATE false"; for other payloads only the type is kept.
                    heard.push_back(m.Data.has_value() && m.Data.type() == typeid(bool)
                                        ? m.Type + (std::any_cast<bool>(m.Data) ? " true" : " false")
                                        : m.Type);
                }));
    }
    // A restarted client is wired to the same recorders, so lives->added counts awards across both
    // runs.
    void wireClient() override {
        wrapper->UseRoomEventModules();
        wrapper->SetNotificationScheduler(&reminders);
        player->SetPlayerServices(lives);
    }
    // An event that is over has its record dropped, so a null pointer here means either not loaded
    // yet or cleared.
    bool allHeld() const {
        return wrapper->MedalActivityInfo && wrapper->SpeedRaceActivityInfo &&
               wrapper->AnHourPKActivityInfo && wrapper->EndlessModeActivityInfo &&
               wrapper->TeamCollectionActivityInfo;
    }
    // The five events as the client holds them: the records, the player's records, the pending gains.
    json state() const {
        // The record goes through text into a plain JSON value, so two snapshots compare by
        // content. A missing record becomes null, which makes clearing a record visible as a
        // difference.
        const auto of = [](const auto* record) {
            return record != nullptr ? json::parse(record->ToJson().dump()) : json();
        };
        const auto held = [](const auto& record) {
            return record ? json::parse(record->ToJson().dump()) : json();
        };
        // Pairs that start with a string make a JSON object; the five numbers under "gains" make
        // an array. A new piece of client state that an answer could change has to be added here,
        // or the "changes nothing" checks will not notice it.
        return {{"medal", held(wrapper->MedalActivityInfo)},
                {"medal user", of(player->GetMedalActivityData())},
                {"speed", held(wrapper->SpeedRaceActivityInfo)},
                {"speed user", of(player->GetSpeedRaceActivityData())},
                {"pk", held(wrapper->AnHourPKActivityInfo)},
                {"pk user", of(player->GetAnHourPKActivityData())},
                {"endless", held(wrapper->EndlessModeActivityInfo)},
                {"endless user", of(player->GetEndlessModeActivityData())},
                {"team", held(wrapper->TeamCollectionActivityInfo)},
                {"team user", of(player->GetTeamCollectionActivityData())},
                {"gains",
                 {MemoryHelper::GetMedalActivityGetMedalCount(), MemoryHelper::GetSpeedRaceActivityGetScore(),
                  MemoryHelper::GetAnHourPKActivityScore(), MemoryHelper::GetEndlessModeActivityGetScore(),
                  MemoryHelper::GetTeamCollectActivityGetScore()}}};
    }
    // Counts over the whole log since the start and matches the text anywhere in a line. Lines are
    // not removed, so callers take a count before the request and wait for it to grow.
    std::size_t logged(const std::string& text) {
        std::size_t n = 0;
        for (const plat::LogLine& line : kit.platform().log().lines())
            n += line.text.find(text) != std::string::npos;
        return n;
    }
    // Sends the request with its answer's status set, and waits until the handler has run.
    void answeredWith(const char* id, std::optional<int> status, const char* handler,
                      const std::function<void()>& request) {
        // One altered answer only; whatever the client sends after it meets the server's normal
        // behaviour.
        GameServerFault fault{.Times = 1};
        fault.Status = status;
        // Without a status no fault is set here, so one the test has set stays in force: the
        // replayed answers and the 503 failures below rely on that. The wait is then for the line
        // with status 0.
        if (status) server->SetFault(id, fault);
        const std::string line = handler + std::to_string(status.value_or(0));
        const std::size_t before = logged(line);
        request();
        // The idle condition lets requests that the answer itself sets off finish too, before the
        // test goes on.
        ASSERT_TRUE(waitFor([&] { return logged(line) > before && idle(); }, 0.05)) << line;
    }
    // The same, with what the client held just after the request went out; then the answer handled.
    json answeredWithFrom(const char* id, int status, const char* handler,
                          const std::function<void()>& request, json& before) {
        // Returns the state after the answer and puts the state before it in the last argument.
        // Tests write EXPECT_EQ(answeredWithFrom(..., before), before): this works because the
        // macro takes both sides by reference and compares them after the call has filled in
        // before.
        server->SetFault(id, {.Status = status, .Times = 1});
        const std::string line = handler + std::to_string(status);
        const std::size_t seen = logged(line);
        request();
        // Taken after the request but before any frame runs, so what the request changes locally,
        // such as a win's points, is already in it. What differs later is the work of the answer.
        before = state();
        // Messages sent by the request itself are dropped; heard then holds those of the answer.
        heard.clear();
        // An ASSERT would not compile here, since it returns without a value and this method
        // returns one.
        EXPECT_TRUE(waitFor([&] { return logged(line) > seen && idle(); }, 0.05)) << line;
        return state();
    }
    // Brings back an event that a status of 4 has cleared: the activity list is requested again,
    // until the given record is held.
    void reloadList(const std::function<bool()>& held) {
        wrapper->RequestActivityList();
        ASSERT_TRUE(waitFor([&] { return held() && idle(); }, 0.05));
    }
    // Time for a request loop, were there one, to show: frames with real time between them.
    void settle() { test::RunFramesWithRealTime(kit, 400, 0.01); }
    // Compares whole names, so a message with a bool payload must be given with its " true" or "
    // false".
    int heardCount(const std::string& name) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), name));
    }

    std::optional<test::ServiceTables> tables;
    std::shared_ptr<LivesRecorder> lives = std::make_shared<LivesRecorder>();
    Reminders reminders;
    // answeredWithFrom() empties this for each request; answeredWith() lets it grow.
    std::vector<std::string> heard;
};

// ---- Statuses 1 to 4 ----

TEST_F(RoomAnswerTest, MedalStatusesOneToFourChangeNothingButAFourToAnUpload) {
    wrapper->CheckMedalAcitvityIntoBattle(true);
    const auto upload = [&] { wrapper->CheckMedalAcitvityWinBattle(2); };
    const auto status = [&] { wrapper->ReqMedalRoomState(); };
    // A plain success first, which gives the player a room and 2 medals: the refused answers below
    // then have something they could damage.
    answeredWith("new_medal_game", std::nullopt, kMedalHandler, upload);
    ASSERT_TRUE(wrapper->MedalActivityInfo->IsHasRoom());
    json before;
    // Four is left out because, to an upload, it clears the event; it comes last, when nothing
    // else needs the record.
    for (int s : {1, 2, 3}) {
        SCOPED_TRACE("update_score " + std::to_string(s));
        EXPECT_EQ(answeredWithFrom("new_medal_game", s, kMedalHandler, upload, before), before);
        EXPECT_TRUE(heard.empty());
    }
    // The same handler serves both actions, but to a status request even a four leaves everything
    // as it was.
    for (int s : {1, 2, 3, 4}) {
        SCOPED_TRACE("status " + std::to_string(s));
        EXPECT_EQ(answeredWithFrom("new_medal_game", s, kMedalHandler, status, before), before);
        EXPECT_TRUE(heard.empty());
    }
    // One accepted upload and three refused ones of 2 medals each: 2 + 3 * 2 = 8. A refusal does
    // not take back what was won.
    EXPECT_EQ(player->GetMedalCount(), 8);
    // Four to an upload: the event is over on the server; cleared without a message.
    answeredWithFrom("new_medal_game", 4, kMedalHandler, upload, before);
    EXPECT_FALSE(wrapper->MedalActivityInfo);
    EXPECT_EQ(player->GetMedalCount(), 0);
    EXPECT_EQ(player->GetMedalActivityData()->cycling, -1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(RoomAnswerTest, SpeedRaceStatusesOneToFourPerAction) {
    const auto join = [&] { wrapper->SpeedRaceJoinRoom(); };
    const auto update = [&] { wrapper->CheckSpeedRaceActivityWinBattle(); };
    json before;
    // Two and three refuse the join without any effect, so the same record serves both rounds and
    // the join after them.
    for (int s : {2, 3}) {
        SCOPED_TRACE("join " + std::to_string(s));
        EXPECT_EQ(answeredWithFrom("speedrace", s, kSpeedJoinHandler, join, before), before);
        EXPECT_TRUE(heard.empty());
    }
    // One: already in a room; it is taken, the points kept, the join pages not told.
    player->SetSpeedRaceScore(3);
    answeredWithFrom("speedrace", 1, kSpeedJoinHandler, join, before);
    EXPECT_TRUE(wrapper->SpeedRaceIsHaveRoom());
    EXPECT_EQ(player->GetSpeedRaceScore(), 3);
    EXPECT_EQ(heard, std::vector<std::string>{"UPDATE_SPEEDRACEACTIVITY_DATA"});
    // Four: the event is gone.
    answeredWithFrom("speedrace", 4, kSpeedJoinHandler, join, before);
    // To a join a four is announced, with the payload false; to an update, at the end of this
    // test, it clears the event in silence.
    EXPECT_FALSE(wrapper->SpeedRaceActivityInfo);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"UPDATE_SPEEDRACEACTIVITY_DATA", "SPEEDRACE_ADDROOM_STATE false"}));
    // The four has dropped the record, and the next join needs one.
    reloadList([&] { return wrapper->SpeedRaceActivityInfo != nullptr; });
    // Zero is a fresh join: unlike the one above, it starts the score at 0 and tells the join
    // pages.
    answeredWithFrom("speedrace", 0, kSpeedJoinHandler, join, before);
    ASSERT_TRUE(wrapper->SpeedRaceIsHaveRoom());
    EXPECT_EQ(player->GetSpeedRaceScore(), 0);
    EXPECT_EQ(heardCount("SPEEDRACE_ADDROOM_STATE true"), 1);

    for (int s : {1, 2, 3}) {
        SCOPED_TRACE("update " + std::to_string(s));
        EXPECT_EQ(answeredWithFrom("speedrace", s, kSpeedUpdateHandler, update, before), before);
        EXPECT_TRUE(heard.empty());
    }
    // Three wins of one point each since the join. The refused updates leave the points with the
    // player.
    EXPECT_EQ(player->GetSpeedRaceScore(), 3);
    answeredWithFrom("speedrace", 4, kSpeedUpdateHandler, update, before);
    EXPECT_FALSE(wrapper->SpeedRaceActivityInfo);
    EXPECT_TRUE(heard.empty());
}

TEST_F(RoomAnswerTest, OneHourPKStatusesOneToFourPerAction) {
    const auto join = [&] { wrapper->AnHourPKJoinRoom(); };
    const auto update = [&] { wrapper->CheckAnHourPKActivityWinBattle(5); };
    json before;
    for (int s : {2, 3}) {
        SCOPED_TRACE("join " + std::to_string(s));
        EXPECT_EQ(answeredWithFrom("one_hour_game", s, kPKJoinHandler, join, before), before);
        EXPECT_TRUE(heard.empty());
    }
    // Any score other than 0 would do: it shows that a one keeps the points, while the four below
    // resets them.
    player->SetAnHourPKScore(7);
    answeredWithFrom("one_hour_game", 1, kPKJoinHandler, join, before);
    EXPECT_TRUE(wrapper->AnHourPKIsHaveRoom());
    EXPECT_EQ(player->GetAnHourPKScore(), 7);
    EXPECT_EQ(heard, std::vector<std::string>{"UPDATE_ANHOURPK_ACTIVITY_DATA"});
    // A room taken through status 1 sets no reminder; only the fresh join further down does.
    EXPECT_TRUE(reminders.scheduled.empty());
    answeredWithFrom("one_hour_game", 4, kPKJoinHandler, join, before);
    EXPECT_FALSE(wrapper->AnHourPKActivityInfo);
    EXPECT_EQ(player->GetAnHourPKScore(), 0);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"UPDATE_ANHOURPK_ACTIVITY_DATA", "ANHOURPK_ADDROOM_STATE false"}));
    reloadList([&] { return wrapper->AnHourPKActivityInfo != nullptr; });
    // Zero: a fresh join from 0 points, with the reminder at the room's end (the server's first
    // join, an hour from now, comes before the event's).
    player->SetAnHourPKScore(7);
    answeredWithFrom("one_hour_game", 0, kPKJoinHandler, join, before);
    ASSERT_TRUE(wrapper->AnHourPKIsHaveRoom());
    EXPECT_EQ(player->GetAnHourPKScore(), 0);
    EXPECT_EQ(heardCount("ANHOURPK_ADDROOM_STATE true"), 1);
    // The fire time is in seconds while the server's clock is in milliseconds, hence the division
    // by 1000. Comparing the whole list also proves that just one reminder was set.
    EXPECT_EQ(reminders.scheduled, (std::vector<std::pair<std::int32_t, std::int64_t>>{
                                       {10011, serverNowMs / 1000 + kSamplePKRoomSeconds}}));

    // One, two and four to an update change nothing: no award for joining either.
    for (int s : {1, 2, 4}) {
        SCOPED_TRACE("update " + std::to_string(s));
        EXPECT_EQ(answeredWithFrom("one_hour_game", s, kPKUpdateHandler, update, before), before);
        EXPECT_TRUE(heard.empty());
    }
    // Three wins of 5 since the join at 0, each kept although its update was refused.
    EXPECT_EQ(player->GetAnHourPKScore(), 15);
    EXPECT_FALSE(player->GetAnHourPKIsClaimedEneryAward());
    // Three: the room as the server has it; the player's record as it was.
    answeredWithFrom("one_hour_game", 3, kPKUpdateHandler, update, before);
    EXPECT_EQ(state()["pk user"], before["pk user"]);
    // The fourth win makes 4 * 5 = 20: the room shows the points of the three refused updates as
    // well.
    EXPECT_EQ(wrapper->AnHourPKActivityInfo->room->GetSelfScore(), 20);
    EXPECT_NE(state()["pk"], before["pk"]);
    // A three brings a room but not the award for joining.
    EXPECT_TRUE(lives->added.empty());
}

// One handler serves joins and updates, and the same status means different things to them: a one
// gives the room to a join but ends the event for an update, a four ends it for a join but only
// sends a message for an update.
TEST_F(RoomAnswerTest, EndlessModeStatusesOneToFourPerAction) {
    const auto join = [&] { wrapper->JoinEndlessModeRoom(); };
    const auto update = [&] { wrapper->AddEndlessModeScore(1); };
    json before;
    for (int s : {2, 3}) {
        SCOPED_TRACE("join " + std::to_string(s));
        EXPECT_EQ(answeredWithFrom("endless_mode", s, kEndlessHandler, join, before), before);
        EXPECT_TRUE(heard.empty());
    }
    answeredWithFrom("endless_mode", 1, kEndlessHandler, join, before);
    ASSERT_TRUE(wrapper->EndlessModeActivityInfo->room);
    EXPECT_EQ(wrapper->EndlessModeActivityInfo->final_award, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"UPDATE_ENDLESSMODE_ACTIVITY_DATA",
                                               "GET_ENDLESSMODE_LACTIVITY_ROOM_DATA"}));
    // A level other than 0, so that the reset by the four can be seen.
    player->SetEndlessModeLv(4);
    answeredWithFrom("endless_mode", 4, kEndlessHandler, join, before);
    EXPECT_FALSE(wrapper->EndlessModeActivityInfo);
    EXPECT_EQ(player->GetEndlessModeLv(), 0);
    // Only the room message of the earlier join could be repeated here; it comes once with the
    // four as well.
    EXPECT_EQ(heardCount("GET_ENDLESSMODE_LACTIVITY_ROOM_DATA"), 1);
    reloadList([&] { return wrapper->EndlessModeActivityInfo != nullptr; });
    answeredWithFrom("endless_mode", 0, kEndlessHandler, join, before);
    ASSERT_TRUE(wrapper->EndlessModeActivityInfo->room);

    // Each update request adds a point before its answer; before already has it, so the two states
    // are equal.
    EXPECT_EQ(answeredWithFrom("endless_mode", 2, kEndlessHandler, update, before), before);
    EXPECT_TRUE(heard.empty());
    // Four to an update: only the room message.
    EXPECT_EQ(answeredWithFrom("endless_mode", 4, kEndlessHandler, update, before), before);
    EXPECT_EQ(heard, std::vector<std::string>{"GET_ENDLESSMODE_LACTIVITY_ROOM_DATA"});
    // Three to an update: the room is taken (it holds the points sent).
    answeredWithFrom("endless_mode", 3, kEndlessHandler, update, before);
    // One point from each of the updates answered with two, four and three: 1 + 1 + 1 = 3.
    EXPECT_EQ(wrapper->EndlessModeActivityInfo->room->GetSelfScore(), 3);
    EXPECT_EQ(heardCount("GET_ENDLESSMODE_LACTIVITY_ROOM_DATA"), 1);
    // One to an update: the event is over for the player.
    player->SetEndlessModeLv(4);
    answeredWithFrom("endless_mode", 1, kEndlessHandler, update, before);
    EXPECT_FALSE(wrapper->EndlessModeActivityInfo);
    EXPECT_EQ(player->GetEndlessModeLv(), 0);
}

TEST_F(RoomAnswerTest, TeamCollectionStatusesOneToFourPerAction) {
    MemoryHelper::SetIsShowTeamCollectionOpenPage(true);
    player->SetTeamCollectTeamID("t1");
    const auto update = [&] { wrapper->AddTeamCollectScore(3); };
    const auto status = [&] { wrapper->QueryTeamCollectActivityStatus(); };
    json before;
    // Three is left out: it moves the player to another team and is checked at the end.
    for (int s : {1, 2, 4}) {
        SCOPED_TRACE("update " + std::to_string(s));
        EXPECT_EQ(answeredWithFrom("new_collection", s, kTeamUpdateHandler, update, before), before);
        EXPECT_TRUE(heard.empty());
    }
    for (int s : {1, 2, 3, 4}) {
        SCOPED_TRACE("status " + std::to_string(s));
        EXPECT_EQ(answeredWithFrom("new_collection", s, kTeamStatusHandler, status, before), before);
        EXPECT_TRUE(heard.empty());
    }
    // Three updates of 3 points; the status requests in between add none.
    EXPECT_EQ(player->GetTeamCollectionActivityScore(), 9);
    // Three to an update: the server knows another team; the score starts again under it, and a
    // box already taken black-lists the player.
    player->SetTeamCollectBoxAwardProgress(100);
    // Set by hand because the answer needs another team id as well as a status, which
    // answeredWith() cannot give.
    server->SetFault("new_collection",
                     {.Status = 3, .Times = 1, .Edit = [](json& reply) { reply["team_id"] = "t2"; }});
    const std::size_t seen = logged(std::string(kTeamUpdateHandler) + "3");
    update();
    ASSERT_TRUE(
        waitFor([&] { return logged(std::string(kTeamUpdateHandler) + "3") > seen && idle(); }, 0.05));
    const UserActivityInfo_TeamCollection* info = player->GetTeamCollectionActivityData();
    // The 12 points gathered under "t1" are gone, and the room with them; the open page stays
    // marked as shown.
    EXPECT_EQ(info->Score, 0);
    EXPECT_EQ(info->LastTeamScore, 0);
    EXPECT_EQ(info->TeamID, "t2");
    EXPECT_TRUE(info->IsShowOpenPage);
    EXPECT_TRUE(info->IsBlack);
    EXPECT_EQ(info->cycling, 1);
    EXPECT_FALSE(wrapper->TeamCollectionActivityInfo->room);
}

// The client meets a room it is not listed in, asks for the state once, and must not take the gap
// as a reason to drop the event, the score or the box progress.
TEST_F(RoomAnswerTest, ATeamRoomWithoutThePlayerAsksTheStateOnceAndKeepsTheProgress) {
    MemoryHelper::SetIsShowTeamCollectionOpenPage(true);
    player->SetTeamCollectTeamID("t1");
    player->SetTeamCollectBoxAwardProgress(100);
    // One answer whose lists leave the player out.
    server->SetFault("new_collection",
                     {.Times = 1, .Edit = [](json& reply) {
                          // The player could be in any of the three lists, so each is rebuilt
                          // without the entry marked is_self. With Times at 1 the next answer is
                          // whole again.
                          for (const char* list : {"member_list", "unranklist", "blacklist"}) {
                              json kept = json::array();
                              for (const json& m : reply["room"][list])
                                  if (m["is_self"] != true) kept.push_back(m);
                              reply["room"][list] = kept;
                          }
                      }});
    answeredWith("new_collection", std::nullopt, kTeamUpdateHandler,
                 [&] { wrapper->AddTeamCollectScore(4); });
    ASSERT_TRUE(wrapper->TeamCollectionActivityInfo->room);
    // Counted before the time state is read, since it is the reading that sends the status
    // request.
    const int asked = hits("new_collection", "status");
    // Three readings with no frame between them: the second and third find the request already
    // under way and must not send more.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(wrapper->GetTeamCollectionActivityTimeState(), ETeamCollectionActivityTimeState::NoScore);
    EXPECT_TRUE(wrapper->TeamCollectionActivityInfo);
    EXPECT_EQ(player->GetTeamCollectionActivityScore(), 4);
    EXPECT_EQ(player->GetTeamCollectBoxAwardProgress(), std::vector<std::int32_t>{100});
    // The answer lists the player again.
    ASSERT_TRUE(waitFor([&] { return logged(std::string(kTeamStatusHandler) + "0") == 1 && idle(); }, 0.05));
    // One request for the three readings, and none added while waiting for its answer.
    EXPECT_EQ(hits("new_collection", "status"), asked + 1);
    EXPECT_EQ(wrapper->GetTeamCollectionActivityTimeState(), ETeamCollectionActivityTimeState::HaveScore);
    EXPECT_EQ(player->GetTeamCollectionActivityScore(), 4);
}

// ---- Rooms that do not read ----

json members(std::size_t n) {
    // A list that reads well as it is: members(3) has ranks 1, 2 and 3, and the first entry is the
    // player. Each spoiled case then fails for the one thing it changes.
    json list = json::array();
    for (std::size_t i = 0; i < n; ++i)
        list.push_back({{"rank", int(i) + 1}, {"name", "m"}, {"score", 1}, {"is_self", i == 0}});
    return list;
}

// Five events times five spoiled lists, 25 rounds. In each the first attempt fails on the spoiled
// answer, the held state stays as it was, and the queue's next attempt succeeds, so each round
// starts again from a good room.
TEST_F(RoomAnswerTest, AHugeOrMistypedRoomFailsTheAttemptWithoutTouchingTheHeldRoom) {
    // Every event holds a room.
    MemoryHelper::SetIsShowTeamCollectionOpenPage(true);
    player->SetTeamCollectTeamID("t1");
    wrapper->CheckMedalAcitvityIntoBattle(true);
    answeredWith("new_medal_game", std::nullopt, kMedalHandler,
                 [&] { wrapper->CheckMedalAcitvityWinBattle(2); });
    answeredWith("speedrace", std::nullopt, kSpeedJoinHandler, [&] { wrapper->SpeedRaceJoinRoom(); });
    answeredWith("one_hour_game", std::nullopt, kPKJoinHandler, [&] { wrapper->AnHourPKJoinRoom(); });
    // The award for joining comes with the first update; later made-up replies find it granted.
    answeredWith("one_hour_game", std::nullopt, kPKUpdateHandler, [&] { wrapper->UpdateAnHourPKData(); });
    answeredWith("endless_mode", std::nullopt, kEndlessHandler, [&] { wrapper->JoinEndlessModeRoom(); });
    answeredWith("new_collection", std::nullopt, kTeamUpdateHandler,
                 [&] { wrapper->AddTeamCollectScore(2); });
    // Without a held room, "unchanged" would prove nothing for that event.
    ASSERT_TRUE(wrapper->MedalActivityInfo->IsHasRoom() && wrapper->SpeedRaceActivityInfo->room &&
                wrapper->AnHourPKActivityInfo->room && wrapper->EndlessModeActivityInfo->room &&
                wrapper->TeamCollectionActivityInfo->room);

    struct Event {
        const char* id;
        const char* handler;
        std::function<void()> request;
        // Returns a reference into the reply, so that the edit changes the reply itself.
        std::function<json&(json&)> lists;  // the reply's member list
    };
    // The return type is spelled out because a lambda would otherwise return a copy of the list.
    // The medal reply has its list at the top level, the others have it under "room".
    const auto inRoom = [](json& reply) -> json& { return reply["room"]["member_list"]; };
    const Event events[] = {
        {"new_medal_game", kMedalHandler, [&] { wrapper->ReqMedalRoomState(); },
         [](json& reply) -> json& { return reply["member_list"]; }},
        {"speedrace", kSpeedUpdateHandler, [&] { wrapper->UpdateSpeedRaceData(); }, inRoom},
        {"one_hour_game", kPKUpdateHandler, [&] { wrapper->UpdateAnHourPKData(); }, inRoom},
        {"endless_mode", kEndlessHandler, [&] { wrapper->UpLoadEndlessModeData(true); }, inRoom},
        {"new_collection", kTeamStatusHandler, [&] { wrapper->QueryTeamCollectActivityStatus(); }, inRoom},
    };
    struct Spoil {
        const char* name;
        std::function<void(json&)> edit;
    };
    const Spoil spoils[] = {
        {"10,000 members", [](json& list) { list = members(10000); }},
        {"501 members", [](json& list) { list = members(501); }},
        {"a rank as text",
         [](json& list) {
             list = members(3);
             // A number in quotes; the reader must refuse it and not convert it.
             list[1]["rank"] = "2";
         }},
        {"a score past 32 bits",
         [](json& list) {
             list = members(3);
             // This is 2 to the power of 32: cut down to 32 bits it would become 0 and pass for a
             // normal score.
             list[0]["score"] = 4294967296LL;
         }},
        {"members not a list", [](json& list) { list = "members"; }},
    };
    for (const Event& e : events) {
        for (const Spoil& s : spoils) {
            SCOPED_TRACE(std::string(e.id) + ", " + s.name);
            // Copied, so the function the server keeps does not refer to the loop's own variables.
            auto lists = e.lists;
            auto edit = s.edit;
            // Without Times the fault holds for every answer until ClearFaults(), so it can't run
            // out before the round has checked its effect.
            server->SetFault(e.id, {.Edit = [lists, edit](json& reply) { edit(lists(reply)); }});
            const std::string madeUp = e.handler + std::string(kMadeUp);
            const std::string answered = e.handler + std::string("0");
            const std::size_t seen = logged(madeUp);
            const std::size_t fine = logged(answered);
            const std::size_t unread = logged(kDoesNotRead);
            e.request();
            // Taken after the request, so the request's own changes don't count against the
            // answer.
            const json before = state();
            // The attempt fails as an answer that does not read (short frames: not a time-out),
            // and the handler gets a made-up reply; the queue tries again.
            ASSERT_TRUE(waitFor([&] { return logged(madeUp) > seen; }, 1e-3, 60000));
            EXPECT_EQ(logged(kDoesNotRead), unread + 1);
            EXPECT_EQ(state(), before);
            // Must come before the next wait: the retry has to get a whole answer, or status 0
            // would never be logged.
            server->ClearFaults();
            ASSERT_TRUE(waitFor([&] { return logged(answered) > fine && idle(); }, 0.01));
        }
    }
    // One award from the setup; none of the failed attempts or retries granted it again.
    EXPECT_EQ(lives->added, std::vector<std::int64_t>{3600});
}

// ---- Answers delivered twice, and lower scores ----

// Answers every request of its id with the first answer it saw.
struct Replay {
    // The server may call the edit from another thread than the test's.
    std::mutex mutex;
    std::optional<json> first;
    // The first reply passes unchanged and is stored; later ones are overwritten whole, whatever
    // their action. An upload's answer can thus come back to a status request.
    void operator()(json& reply) {
        std::lock_guard lock(mutex);
        if (!first)
            first = reply;
        else
            reply = *first;
    }
};

TEST_F(RoomAnswerTest, AMedalAnswerDeliveredAgainChangesNothingAndALowerCountIsSentOnceMore) {
    // Shared because a std::function must be copyable and a mutex is not; every copy of the edit
    // then uses the same stored reply.
    auto replay = std::make_shared<Replay>();
    server->SetFault("new_medal_game", {.Edit = [replay](json& reply) { (*replay)(reply); }});
    wrapper->CheckMedalAcitvityIntoBattle(true);
    answeredWith("new_medal_game", std::nullopt, kMedalHandler,
                 [&] { wrapper->CheckMedalAcitvityWinBattle(2); });
    ASSERT_EQ(wrapper->MedalActivityInfo->new_medal_room_data->medal_count, 2);
    const json once = state();
    answeredWith("new_medal_game", std::nullopt, kMedalHandler, [&] { wrapper->ReqMedalRoomState(); });
    EXPECT_EQ(state(), once);
    // The replayed count of 2 equals the player's own, so there is no reason to send it again.
    EXPECT_EQ(hits("new_medal_game", "update_score"), 1);

    // Two more medals; the server keeps answering with its count of 2: the total goes once more.
    wrapper->CheckMedalAcitvityWinBattle(2);
    // The third upload is the repeat: 1 before, 1 for the new total of 4, and 1 more because the
    // answer still says 2.
    ASSERT_TRUE(waitFor([&] { return idle() && hits("new_medal_game", "update_score") >= 3; }, 0.05));
    // Reaching 3 does not show that it stops there; a loop would go on sending during these
    // frames.
    settle();
    EXPECT_EQ(hits("new_medal_game", "update_score"), 3);
    EXPECT_EQ(player->GetMedalCount(), 4);
    // The client puts its own higher total into the held room instead of the 2 it was answered.
    EXPECT_EQ(wrapper->MedalActivityInfo->new_medal_room_data->medal_count, 4);
    const json twice = state();
    answeredWith("new_medal_game", std::nullopt, kMedalHandler, [&] { wrapper->ReqMedalRoomState(); });
    EXPECT_EQ(state(), twice);
    // The status answer says 2 as well, but the one repeat for this total is used up.
    EXPECT_EQ(hits("new_medal_game", "update_score"), 3);
    // A new gain may be sent again, once.
    wrapper->CheckMedalAcitvityWinBattle(1);
    ASSERT_TRUE(waitFor([&] { return idle() && hits("new_medal_game", "update_score") >= 5; }, 0.05));
    settle();
    // A new total allows one upload and one repeat again: 3 + 2 = 5.
    EXPECT_EQ(hits("new_medal_game", "update_score"), 5);
    EXPECT_EQ(player->GetMedalCount(), 5);
}

TEST_F(RoomAnswerTest, AStaleRoomAnswerDeliveredAgainChangesNothing) {
    MemoryHelper::SetIsShowTeamCollectionOpenPage(true);
    player->SetTeamCollectTeamID("t1");
    answeredWith("speedrace", std::nullopt, kSpeedJoinHandler, [&] { wrapper->SpeedRaceJoinRoom(); });
    answeredWith("one_hour_game", std::nullopt, kPKJoinHandler, [&] { wrapper->AnHourPKJoinRoom(); });
    answeredWith("endless_mode", std::nullopt, kEndlessHandler, [&] { wrapper->JoinEndlessModeRoom(); });
    answeredWith("new_collection", std::nullopt, kTeamUpdateHandler,
                 [&] { wrapper->AddTeamCollectScore(1); });
    // Requests that change nothing before their answer.
    struct Event {
        const char* id;
        const char* handler;
        std::function<void()> request;
    };
    // None of these adds points, so a difference between the two snapshots can come only from the
    // answer.
    const Event events[] = {
        {"speedrace", kSpeedUpdateHandler, [&] { wrapper->UpdateSpeedRaceData(); }},
        {"one_hour_game", kPKUpdateHandler, [&] { wrapper->UpdateAnHourPKData(); }},
        {"endless_mode", kEndlessHandler, [&] { wrapper->UpLoadEndlessModeData(true); }},
        {"new_collection", kTeamStatusHandler, [&] { wrapper->QueryTeamCollectActivityStatus(); }},
    };
    for (const Event& e : events) {
        SCOPED_TRACE(e.id);
        // A new one for each event, since it stores a single reply.
        auto replay = std::make_shared<Replay>();
        server->SetFault(e.id, {.Edit = [replay](json& reply) { (*replay)(reply); }});
        answeredWith(e.id, std::nullopt, e.handler, e.request);
        // The first delivery has been handled here, the award for joining the one-hour PK
        // included, so the second is measured against a settled state.
        const json once = state();
        // Time passes (a fresh answer would show the made-up members further on); the old answer
        // comes again.
        elapse(600);
        const int sent = hits(e.id);
        answeredWith(e.id, std::nullopt, e.handler, e.request);
        EXPECT_EQ(state(), once);
        // One request more and no follow-up: the stale answer sets off no repeat.
        EXPECT_EQ(hits(e.id), sent + 1);
        server->ClearFaults();
    }
}

TEST_F(RoomAnswerTest, AnEndlessRoomThatKeepsALowerScoreGetsTheScoreOnceMore) {
    answeredWith("endless_mode", std::nullopt, kEndlessHandler, [&] { wrapper->JoinEndlessModeRoom(); });
    ASSERT_TRUE(wrapper->EndlessModeActivityInfo->room);
    // Set after the join, so the room is held already. Every later answer gives the player's score
    // as 0, lower than what was sent.
    server->SetFault("endless_mode", {.Edit = [](json& reply) {
                         for (json& m : reply["room"]["member_list"])
                             if (m["is_self"] == true) m["score"] = 0;
                     }});
    wrapper->AddEndlessModeScore(3);
    ASSERT_TRUE(waitFor([&] { return idle() && hits("endless_mode", "update") >= 2; }, 0.05));
    settle();
    // The upload of 3 points and one repeat. The join is another action and is not counted.
    EXPECT_EQ(hits("endless_mode", "update"), 2);
    EXPECT_EQ(player->GetEndlessModeScore(), 3);
    wrapper->AddEndlessModeScore(1);
    ASSERT_TRUE(waitFor([&] { return idle() && hits("endless_mode", "update") >= 4; }, 0.05));
    settle();
    // The new total of 4 gets its own upload and repeat, 2 + 2 = 4, while the player's score stays
    // as earned.
    EXPECT_EQ(hits("endless_mode", "update"), 4);
    EXPECT_EQ(player->GetEndlessModeScore(), 4);
}

// ---- The one-hour PK's award for joining ----

TEST_F(RoomAnswerTest, TheOneHourPKJoinAwardIsGrantedOnceThroughFailuresRepeatsAndARestart) {
    answeredWith("one_hour_game", std::nullopt, kPKJoinHandler, [&] { wrapper->AnHourPKJoinRoom(); });
    ASSERT_TRUE(wrapper->AnHourPKIsHaveRoom());
    // Joining alone grants nothing; the award comes with the first update that succeeds.
    EXPECT_TRUE(lives->added.empty());
    // Two failed attempts (two made-up replies), then the answer; then two more updates.
    server->SetFault("one_hour_game", {.HttpStatus = 503, .Times = 2});
    // A single request: the queue's own retries carry it through both failures to the answer with
    // status 0 that this waits for.
    answeredWith("one_hour_game", std::nullopt, kPKUpdateHandler, [&] { wrapper->UpdateAnHourPKData(); });
    EXPECT_EQ(logged(std::string(kPKUpdateHandler) + kMadeUp), 2U);
    for (int i = 0; i < 2; ++i)
        answeredWith("one_hour_game", std::nullopt, kPKUpdateHandler, [&] { wrapper->UpdateAnHourPKData(); });
    // Five replies have reached the handler, two made up and three real, and one award was given.
    EXPECT_EQ(lives->added, std::vector<std::int64_t>{3600});
    EXPECT_TRUE(player->GetAnHourPKIsClaimedEneryAward());

    // The game starts again: the room comes back with the next join, the award does not.
    wrapper->SaveActivity();
    player->SaveNow();
    countdowns->Save();
    stopClient();
    startClient();
    logIn();
    ASSERT_TRUE(waitFor([&] { return wrapper->AnHourPKActivityInfo && idle(); }));
    // Status 1 gives the room without a fresh join, so the claim from the first run has to hold.
    answeredWith("one_hour_game", 1, kPKJoinHandler, [&] { wrapper->AnHourPKJoinRoom(); });  // already in
    ASSERT_TRUE(wrapper->AnHourPKIsHaveRoom());
    // A failure and a success once more, now in the second run, where an award kept only in memory
    // would be granted again.
    server->SetFault("one_hour_game", {.HttpStatus = 503, .Times = 1});
    answeredWith("one_hour_game", std::nullopt, kPKUpdateHandler, [&] { wrapper->UpdateAnHourPKData(); });
    // The recorder has outlived the restart, so this one entry covers both runs.
    EXPECT_EQ(lives->added, std::vector<std::int64_t>{3600});
}

}  // namespace room_answers_test
}  // namespace m3
