/*
 * Checks the archive record on its own, without a game or files: parsing and writing its JSON,
 * repairing level records, choosing event classes, setting up new players and deriving the gem
 * views. Most tests feed literal JSON through read(), call one of the record's check methods and
 * compare the fields. The checks run separately from parsing, so a test has to call them itself to
 * see repaired data. Writing is tested by reading the text back and comparing it with the
 * original.
 */
#include "data/UserData.h"

#include "core/tests/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace m3 {
namespace user_data_test {

// Reports a parse error but still returns a default record, so the test goes on and its own checks
// fail too. ASSERT_TRUE cannot be used here because it needs a function returning void.
UserData read(const std::string& text) {
    std::string error;
    std::optional<UserData> data = UserData::FromArchiveText(text, &error);
    EXPECT_TRUE(data) << error;
    return data ? std::move(*data) : UserData{};
}

// Builds the inner object only: levels(1, 2) gives {"1":{...},"2":{...}}. Two stars and 50 points
// differ from the 3 stars and 10000 points of a repaired record, so a test can tell kept from
// repaired.
std::string levels(int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i) {
        if (!out.empty()) out += ",";
        out +=
            "\"" + std::to_string(i) + "\":{\"Id\":" + std::to_string(i) + ",\"StarCount\":2,\"Score\":50}";
    }
    return "{" + out + "}";
}

TEST(UserDataTest, TheLevelRecordsCheckMatchesTheRecordsToTheHighestPassedLevel) {
    {
        // The raw literal ends inside the outer object, which the last "}" closes. Records 1 to 5
        // exist and 7 levels are passed, so 6 and 7 are filled in as passed, and 8 is added as the
        // open level, making 8 records.
        UserData data = read(R"({"MaxPassLevelId":{"Value":7},"LevelDatas":)" + levels(1, 5) + "}");
        data.DoLevelDatasCheck();
        ASSERT_EQ(data.LevelDatas.size(), 8u);
        for (int id : {6, 7}) EXPECT_EQ(data.LevelDatas[id], (LevelData{id, 3, 10000, 0})) << id;
        EXPECT_EQ(data.LevelDatas[5], (LevelData{5, 2, 50, 0}));  // a record with stars is kept
        EXPECT_EQ(data.LevelDatas[4], (LevelData{4, 2, 50, 0}));
        EXPECT_EQ(data.LevelDatas[8], (LevelData{8, 0, 0, 0}));
        EXPECT_EQ(data.MaxUnlockLevelId(), 8);
    }
    {
        // A record without stars is repaired like a missing one.
        UserData data =
            read(R"({"MaxPassLevelId":{"Value":3},"LevelDatas":{"1":{"Id":1,"StarCount":3},"2":{"Id":2}}})");
        data.MaxPassLevelId = 3;
        data.DoLevelDatasCheck();
        EXPECT_EQ(data.LevelDatas[2], (LevelData{2, 3, 10000, 0}));
        EXPECT_EQ(data.LevelDatas[1].StarCount, 3);
        EXPECT_EQ(data.LevelDatas[4], (LevelData{4, 0, 0, 0}));
    }
    {
        // Here the records reach further than the counter: the last one, 9, is taken as the open
        // level, so the highest passed level rises from 3 to 9 - 1 = 8.
        UserData data = read(R"({"MaxPassLevelId":{"Value":3},"LevelDatas":)" + levels(1, 9) + "}");
        data.DoLevelDatasCheck();
        EXPECT_EQ(data.MaxPassLevelId, 8);
    }
    {
        // The key decides: the record stored under "4" claims Id 2 and is given Id 4.
        UserData data = read(R"({"LevelDatas":{"1":{"Id":1},"4":{"Id":2,"StarCount":1}}})");
        data.DoLevelDatasCheck();
        EXPECT_EQ(data.LevelDatas[4].Id, 4);
    }
    {
        // A broken highest level cannot ask for billions of records.
        UserData data = read(R"({"MaxPassLevelId":{"Value":2000000000}})");
        data.DoLevelDatasCheck();
        // The repair adds a record per missing level, so without a ceiling this number would
        // exhaust memory.
        EXPECT_LE(data.LevelDatas.size(), 100000u);
    }
    {
        // The highest int: the unlocked level saturates before the check runs (and while it is written).
        UserData data = read(R"({"MaxPassLevelId":{"Value":2147483647}})");
        EXPECT_EQ(data.MaxUnlockLevelId(), 2147483647);
        data.DoLevelDatasCheck();
        EXPECT_LE(data.LevelDatas.size(), 100000u);
    }
}

// A fresh record already has level 1, and reading adds to it: the archive's level 2 and the fresh
// level 1 make two.
TEST(UserDataTest, AnArchiveWithoutLevelOneKeepsTheFreshLevelOne) {
    UserData data = read(R"({"LevelDatas":{"2":{"Id":2,"StarCount":3}}})");
    EXPECT_EQ(data.LevelDatas.size(), 2u);
    EXPECT_EQ(data.LevelDatas[1], (LevelData{1, 0, 0, 0}));
}

TEST(UserDataTest, CountersAreWrittenAsValueObjectsAndTheArchiveRoundTripsByteForByte) {
    UserData data;
    data.Gold = 120;
    data.Energy = 5;
    data.MaxPassLevelId = 6;
    data.UserId = "u-1";
    Prop prop;
    prop.Id = "10001";
    prop.Count = 3;
    data.PropData.Props[prop.Id] = prop;
    auto pass = std::make_unique<UserActivityInfo_BattlePass>();
    pass->ClaimedFreeAward = {1, 2};
    data.ActivityInfos.Set(28, std::move(pass));
    data.DoOldActivityInfoCheck();

    const Json json = data.ToJson();
    // Counters are wrapped in an object with a Value member, while derived numbers such as the
    // unlocked level (6 + 1 = 7) are written plainly.
    EXPECT_EQ(json["Gold"], (Json{{"Value", 120}}));
    EXPECT_EQ(json["Energy"], (Json{{"Value", 5}}));
    EXPECT_EQ(json["PropData"]["Props"]["10001"]["Count"], (Json{{"Value", 3}}));
    EXPECT_EQ(json["MaxUnlockLevelId"], 7);
    EXPECT_TRUE(json["UserName"].is_null());

    const std::string text = data.ToArchiveText();
    UserData back = read(text);
    EXPECT_EQ(back.Gold, 120);
    EXPECT_EQ(back.PropData.Props["10001"].Count, 3);
    EXPECT_EQ(back.MaxPassLevelId, 6);
    ASSERT_NE(back.ActivityInfos.Find(28), nullptr);
    EXPECT_EQ(dynamic_cast<UserActivityInfo_BattlePass*>(back.ActivityInfos.Find(28))->ClaimedFreeAward,
              (std::vector<std::int32_t>{1, 2}));
    // Equal text, not just equal fields, shows that nothing is dropped on reading and that members
    // are written in a stable order.
    EXPECT_EQ(back.ToArchiveText(), text);
}

TEST(UserDataTest, EventRecordsAreChosenByTheirEventIdAndTheMapWinsOverTheList) {
    // An event id may be a number or text holding one. The last two records, one with an id that
    // is no number and one without any, both end up under 0. With 57 and 26 that leaves three
    // entries from five records.
    UserData data = read(R"({"ActivityInfos":{"InfoObjectList":[
        {"event_id":57,"cycling":3,"MapId":2},
        {"event_id":"26","MedalCount":9},
        {"event_id":57,"cycling":4},
        {"event_id":"x"},
        {"cycling":1}]}})");
    data.DoNewActivityInfoCheck();
    auto* gem = dynamic_cast<UserActivityInfo_GemSweeper*>(data.ActivityInfos.Find(57));
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->cycling, 3);  // the second record of that id is dropped
    EXPECT_EQ(gem->MapId, 2);
    auto* medal = dynamic_cast<UserActivityInfo_Medal*>(data.ActivityInfos.Find(26));
    ASSERT_NE(medal, nullptr);
    EXPECT_EQ(medal->MedalCount, 9);
    UserActivityInfo* plain = data.ActivityInfos.Find(0);
    ASSERT_NE(plain, nullptr);
    // typeid compares the exact class; a dynamic_cast to the base would also accept each derived
    // record.
    EXPECT_EQ(typeid(*plain), typeid(UserActivityInfo));
    EXPECT_EQ(data.ActivityInfos.ActivityInfoDic.size(), 3u);

    struct Case {
        int id;
        const std::type_info& type;
    };
    const Case cases[] = {
        {26, typeid(UserActivityInfo_Medal)},           {28, typeid(UserActivityInfo_BattlePass)},
        {32, typeid(UserActivityInfo_ChristmasGift)},   {34, typeid(UserActivityInfo_TeamCollection)},
        {37, typeid(UserActivityInfo_EndlessTreasure)}, {38, typeid(UserActivityInfo_CollectionA)},
        {39, typeid(UserActivityInfo_CollectionB)},     {40, typeid(UserActivityInfo_SpeedRace)},
        {45, typeid(UserActivityInfo_AnHourPK)},        {46, typeid(UserActivityInfo_EndlessMode)},
        {48, typeid(UserActivityInfo_EndlessAds)},      {49, typeid(UserActivityInfo_DailyLimitPack)},
        {50, typeid(UserActivityInfo_BalloonDog)},      {57, typeid(UserActivityInfo_GemSweeper)},
        {58, typeid(UserActivityInfo_NoviceParty)},     {29, typeid(UserActivityInfo)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::unique_ptr<UserActivityInfo> info = CreateActivityInfo(Json{{"event_id", c.id}});
        EXPECT_EQ(typeid(*info), c.type);
        EXPECT_EQ(info->event_id, c.id);
        // Each class writes what it reads.
        EXPECT_EQ(CreateActivityInfo(info->ToJson())->ToJson(), info->ToJson());
    }
}

TEST(UserDataTest, GrantedOrdersReadBackAndAnOverlongListKeepsItsNewest) {
    struct Case {
        std::size_t stored;
        std::size_t kept;
    };
    for (const Case c :
         {Case{3, 3}, Case{UserData::kMaxProcessedOrders + 5, UserData::kMaxProcessedOrders}}) {
        SCOPED_TRACE(c.stored);
        nlohmann::json ids = nlohmann::json::array();
        for (std::size_t i = 0; i < c.stored; ++i) ids.push_back("o-" + std::to_string(i));
        const UserData data = read(nlohmann::json{{"ProcessedOrderIds", ids}}.dump());
        ASSERT_EQ(data.ProcessedOrderIds.size(), c.kept);
        EXPECT_EQ(data.ProcessedOrderIds.back(), "o-" + std::to_string(c.stored - 1));
        EXPECT_EQ(read(data.ToArchiveText()).ProcessedOrderIds, data.ProcessedOrderIds);
    }
}

TEST(UserDataTest, AMemberOfTheWrongTypeMakesTheWholeArchiveUnreadable) {
    // The cases go from a wrong type at the top level to ones deep inside a prop or an event, then
    // a map key that is no number, a root that is no object, cut-off text and empty text.
    for (const char* bad :
         {R"({"Gold":"many"})", R"({"LevelDatas":[1]})",
          R"({"PropData":{"Props":{"1":{"Count":{"Value":"x"}}}}})",
          R"({"ActivityInfos":{"ActivityInfoDic":{"26":{"event_id":26,"MedalCount":"x"}}}})",
          R"({"ActivityInfos":{"ActivityInfoDic":{"x":{}}}})", "[1]", "{", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(UserData::FromArchiveText(bad));
    }
    // Nesting past any real archive is refused before it is parsed (copying it would recurse).
    const std::string deep = R"({"ActivityInfos":{"ActivityInfoDic":{"40":{"event_id":40,"RoomData":)" +
                             std::string(100000, '[') + std::string(100000, ']') + "}}}}";
    std::string error;
    EXPECT_FALSE(UserData::FromArchiveText(deep, &error));
    EXPECT_NE(error.find("nests deeper"), std::string::npos);
}

TEST(UserDataTest, ANewPlayerGetsTheTableDefaultsAndTheFirstLevelOneAvatar) {
    NewPlayerDefaults defaults;
    defaults.initGold = "300";
    defaults.maxEnergy = "5";
    defaults.defaultName = "Player";
    // Award counts are floats but props are counted in whole numbers: 2.9 becomes 2, cut off and
    // not rounded.
    defaults.initProps = std::vector<Award>{{"20001", 2.9f}, {"20002", 1.0f}};
    // The avatar row must have level 1 and an empty third field. "h_event" fails on the field and
    // "h_10" on the level, so "h_1" is chosen before "h_1b" by its position.
    defaults.heads = {{"h_event", 1, "gift"}, {"h_10", 10, ""}, {"h_1", 1, ""}, {"h_1b", 1, ""}};
    UserData data;
    data.SetDefaultData(defaults, 1700000000);
    EXPECT_EQ(data.Gold, 300);
    EXPECT_EQ(data.Energy, 5);
    EXPECT_EQ(data.UserId, "");
    EXPECT_EQ(data.UserName, "Player");
    EXPECT_EQ(data.PropData.Props["20001"].Count, 2);
    EXPECT_EQ(data.Head.CurrentHead, "h_1");
    EXPECT_EQ(data.PropData.Props["h_1"].Count, 1);
    EXPECT_EQ(data.UserCreateTime, 1700000000);
    EXPECT_EQ(data.GemSweeperFirstCycling, -1);

    test::LogCapture log;
    // The repeated id makes the second entry fail, which ends the loop before "20003"; the error
    // is logged and not passed on to the caller.
    defaults.initProps = std::vector<Award>{{"20001", 1.0f}, {"20001", 1.0f}, {"20003", 1.0f}};
    UserData twice;
    twice.SetDefaultData(defaults, 0);
    EXPECT_TRUE(log.contains("SetDefaultData initPropStr error,ex = "));
    EXPECT_EQ(twice.PropData.Props.count("20003"), 0u);  // goes on with what was added so far
}

TEST(UserDataTest, AnExistingPlayerLosesAnAvatarAboveTheirLevelAndIsSwitchedToTheFirstLevelOneAvatar) {
    const std::vector<NewPlayerDefaults::HeadRow> heads = {{"h_1", 1, ""}, {"h_5", 5, ""}, {"h_20", 20, ""}};
    UserData data;
    data.MaxPassLevelId = 9;  // unlocks up to 10
    data.Head.CurrentHead = "h_20";
    data.PropData.Props["h_20"] = Prop{"h_20", 1};
    test::LogCapture log;
    // With levels up to 10 unlocked, "h_20" is taken away and "h_5" is granted. The current avatar
    // then becomes the first level one row, not the highest one available.
    data.SetDefaultHeadInfo(heads);
    EXPECT_EQ(data.Head.CurrentHead, "h_1");
    EXPECT_EQ(data.PropData.Props.count("h_20"), 0u);
    EXPECT_EQ(data.PropData.Props.count("h_5"), 1u);
    // The message says that an existing player's avatar is being changed.
    EXPECT_TRUE(log.contains("改变老玩家头像  h_1"));
}

TEST(UserDataTest, AbGroupsAndAwardText) {
    EXPECT_TRUE(ABTest::IsValueNone(""));
    EXPECT_TRUE(ABTest::IsValueA("a"));
    EXPECT_TRUE(ABTest::IsValueB("B"));
    // Letters match in either case, and a value other than A or B counts as no group, just as an
    // empty one does.
    EXPECT_TRUE(ABTest::IsValueNone("c"));
    EXPECT_EQ(Award("10001", 2.5f).ToString(), "Id = 10001,Count = 2.5");
}

TEST(UserDataTest, GemSweeperViewsComeFromTheStoredListsAndTheMapShapes) {
    UserActivityInfo_GemSweeper gem;
    const std::vector<GemSweeperMapShape> maps = {{2, 3}, {3, 4}};
    EXPECT_TRUE(gem.GetGemTypesList(maps).empty());  // nothing stored: no views
    gem.GemPosList = {{0, 4}, {5}};
    gem.TileStatusList = {"100000001", "0000010000000001"};
    // The views were already asked for while the lists were empty, so they are reset after the
    // lists change and before they are read again.
    gem.ResetViews();
    // The first number of each shape sets how many gems a map has, and numbering runs on across
    // maps: 2 gems give 1 and 2, the next 3 give 3 to 5.
    EXPECT_EQ(gem.GetGemTypesList(maps), (std::vector<std::vector<std::int32_t>>{{1, 2}, {3, 4, 5}}));
    const auto& pos = gem.GetIntricacyGemPosList(maps);
    // A position counts cells row by row: 4 on a map 3 wide is 4 / 3 = 1 and 4 % 3 = 1, and 5 on a
    // map 4 wide also gives 1 and 1.
    EXPECT_EQ(pos[0][1], (std::pair<std::int32_t, std::int32_t>{1, 1}));
    EXPECT_EQ(pos[1][0], (std::pair<std::int32_t, std::int32_t>{1, 1}));
    const auto& tiles = gem.GetIntricacyTileStatusList(maps);
    // One character per tile in the same order: in the 9 characters of the 3 by 3 map the ones at
    // 0 and 8 are the two opposite corners, and index 4 is the centre.
    EXPECT_TRUE(tiles[0][0][0]);
    EXPECT_TRUE(tiles[0][2][2]);
    EXPECT_FALSE(tiles[0][1][1]);
    // The last of 16 characters, index 15, is row 3 and column 3 on the map 4 wide.
    EXPECT_TRUE(tiles[1][3][3]);
}

}  // namespace user_data_test
}  // namespace m3
