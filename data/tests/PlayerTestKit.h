/*
 * Gives player data tests a running game whose config tables go through the real encoding and
 * reading path, while calls to the player services are only recorded. EncodedTables sets the codec
 * keys, points ConfigUtil at a temporary folder and writes encoded tables into it. PlayerTest
 * builds on that: it starts the game, opens and fills the tables, and only then adds the manager
 * and hands it the fake services. Dispatcher, table reader and codec keys are shared by the whole
 * process, so each fixture must close them before the next test.
 */
#pragma once

// A started headless game with a user data manager, a small set of config tables (encoded with a
// key set drawn for the tests) and a fake of the services the record's operations call.

#include "data/ConfigUtil.h"
#include "data/TableFolderSource.h"
#include "data/UserDataManager.h"

#include "core/app/MessageDispatcher.h"
#include "core/config/GameConfig.h"
#include "core/files/FileCodec.h"
#include "core/tests/AppTestKit.h"
#include "core/tests/LogCapture.h"
#include "core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace m3::test {

// Stores what the manager reports so that a test can compare it afterwards. Unnamed parameters are
// dropped, so a test cannot check them through this fake.
class FakePlayerServices final : public PlayerServices {
public:
    // The pair is built in place because a string_view converts to a string only explicitly; a
    // braced push_back would not compile.
    void UpdateTask(std::string_view flag, std::int32_t count) override { tasks.emplace_back(flag, count); }
    void OnNewLevelPassed() override { ++newLevelPassed; }
    void OnOldLevelInfoChanged(std::int32_t id, std::int32_t stars, std::int32_t score) override {
        oldLevelChanges.push_back({id, stars, score});
    }
    void OnUserInfoChanged() override { ++userInfoChanged; }
    bool IsNotificationEnabled() override { return notificationsOn; }
    bool IsServerTimeAvailable() override { return serverTime; }
    void AddInfiniteItemTime(const std::string& id, std::int64_t seconds) override {
        itemTime[id] += seconds;
    }
    // Time is a plain sum that does not run down. An id not seen before is added with 0 and
    // reports 0.
    std::int64_t GetInfiniteItemLeftTime(const std::string& id) override { return itemTime[id]; }
    void RecordGainProp(std::int32_t, const std::string& id, double amount, std::int64_t remainder) override {
        gains.push_back({id, amount, remainder});
    }
    // Remainder and amount arrive here in the opposite order to RecordGainProp, yet both are
    // stored as id, amount, remainder.
    void RecordConsumeProp(std::int32_t, const std::string& id, std::int64_t remainder,
                           double amount) override {
        spends.push_back({id, amount, remainder});
    }
    void RecordConsumeGold(std::int32_t, std::int32_t amount, std::int32_t balance, const std::string&,
                           std::int32_t) override {
        goldSpends.push_back({amount, balance});
    }
    void RecordGainGold(std::int32_t, std::int32_t change, std::int32_t balance) override {
        goldGains.push_back({change, balance});
    }
    void RecordPropChanged(std::int32_t) override { ++propChanged; }

    struct ItemRecord {
        std::string id;
        double amount;
        std::int64_t remainder;
    };
    std::vector<std::pair<std::string, std::int32_t>> tasks;
    std::vector<std::vector<std::int32_t>> oldLevelChanges;
    std::vector<ItemRecord> gains, spends;
    std::vector<std::pair<std::int32_t, std::int32_t>> goldSpends, goldGains;
    std::map<std::string, std::int64_t> itemTime;
    int newLevelPassed = 0, userInfoChanged = 0, propChanged = 0;
    // By default notifications are on and server time is missing; a test sets these fields to
    // reach the other branches.
    bool notificationsOn = true;
    bool serverTime = false;
};

// MaxLevelId 10 agrees with the last EndLevel of the chapters, and InitHead names a row that the
// item and head tables both hold. Keep them in step when changing one.
inline constexpr const char* kTestGlobal = R"j({"TableName":"ConfigGlobal_TableData","Datas":[
    {"Id":"MaxLevelId","Value":"10"},{"Id":"RateLevel_Start","Value":"3"},{"Id":"RateLevel_Loop","Value":"100"},
    {"Id":"PopupNotificationWindow","Value":"5"},{"Id":"PushAwardGold","Value":"50"},
    {"Id":"UserDefaultName","Value":"Player"},{"Id":"InitHead","Value":"h_1"}]})j";
inline constexpr const char* kTestChapters = R"j({"TableName":"ConfigChapter_TableData","Datas":[
    {"Id":1,"StartLevel":1,"EndLevel":3},{"Id":2,"StartLevel":4,"EndLevel":10}]})j";
inline constexpr const char* kTestItems = R"j({"TableName":"ConfigItem_TableData","Datas":[
    {"Id":"Gold","Type":1},{"Id":"Energy","Type":1},{"Id":"InfiniteEnergy","Type":1,"IsInfiniteProp":1},
    {"Id":"Prop_1","Type":2},{"Id":"Prop_2","Type":2},
    {"Id":"InfiniteProp_1","Type":2,"IsInfiniteProp":1,"LevelLimit":4},
    {"Id":"Prop_activity_hummer","Type":3},{"Id":"h_1","Type":4},{"Id":"h_2","Type":4},{"Id":"h_ev","Type":4}]})j";
// h_2 and h_ev share unlock level 3 and differ only in the event that h_ev also names.
inline constexpr const char* kTestHeads = R"j({"TableName":"ConfigHead_TableData","Datas":[
    {"Id":"h_1","LevelUnlock":1},{"Id":"h_2","LevelUnlock":3},{"Id":"h_ev","LevelUnlock":3,"EventUnlock":"ev"}]})j";
inline constexpr const char* kTestStageAwards = R"j({"TableName":"ConfigStageAward_TableData","Datas":[
    {"Id":2,"Award":"Gold=100+Prop_1=2"}]})j";
// Two systems share level 3, so passing one threshold can concern more than one row.
inline constexpr const char* kTestSystems = R"j({"TableName":"ConfigSystemUnlock_TableData","Datas":[
    {"Id":"Page_Pet","UnlockLevelId":2},{"Id":"Page_Team","UnlockLevelId":3},{"Id":"Page_Late","UnlockLevelId":3}]})j";
// Id 3 has no row, which leaves a gap between 5 and 8 extra steps.
inline constexpr const char* kTestReborn = R"j({"TableName":"ConfigRebornStepsEx_TableData","Datas":[
    {"Id":1,"StepsEx":3},{"Id":2,"StepsEx":5},{"Id":4,"StepsEx":8},{"Id":5,"StepsEx":10}]})j";

// Config tables as the game ships them: encoded with a key set drawn once for the tests, in a
// folder the table reader reads once opened. Closing (at the latest on destruction) drops the
// message listeners, the reader and the codec's keys, which outlive any one game.
class EncodedTables {
public:
    EncodedTables() = default;
    // Not copyable, because the destructor resets process-wide state: the end of a copy would
    // close the tables still in use by the other object.
    EncodedTables(const EncodedTables&) = delete;
    EncodedTables& operator=(const EncodedTables&) = delete;
    ~EncodedTables() { closeTables(); }

    static const FileEncoder::KeySet& keys() {
        // Generated on the first call and then kept for the whole process, so tables are encoded
        // and decoded with one matching set in every test.
        static const FileEncoder::KeySet set = FileEncoder::GenerateKeys().value();
        return set;
    }
    // The codec takes the test keys.
    static void useTestKeys() {
        const FileEncoder::KeySet& k = keys();
        EXPECT_TRUE(FileDecoder::SetKeys(k.publicKeyXml, k.aesKeyText).ok());
        EXPECT_TRUE(FileEncoder::SetPrivateKey(k.privateKeyXml).ok());
    }
    // The test keys, and the table reader afresh over the folder.
    void openTables() const {
        useTestKeys();
        // Clears what the reader held from an earlier test before it gets the new folder.
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
    }
    // Needs the keys set first, so call openTables or useTestKeys before it. The coded bytes are
    // copied by range, which keeps zero bytes that a C string would cut off at.
    void putTable(const std::string& asset, const std::string& json) const {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(json.data());
        const CodecBytes coded = FileEncoder::Encode(std::span(bytes, json.size())).value();
        tables.put(asset + ".bytes", std::string(coded.begin(), coded.end()));
    }
    static void closeTables() {
        // Listeners go first, since they may refer to fixture members. Calling this twice is
        // expected: the PlayerTest destructor does it, then the base destructor again.
        MessageDispatcher::Reset();
        ConfigUtil::Reset();
        FileDecoder::Reset();
        FileEncoder::Reset();
    }

    // The folder is removed only after the destructor body has dropped the reader that points at
    // it.
    TempFolder tables;
};

// EncodedTables is a base, so its folder outlives all members below, but its destructor also runs
// after the game member is gone. That is why this class closes the tables itself.
class PlayerTest : public ::testing::Test, protected EncodedTables {
protected:
    PlayerTest() {
        kit.startGame();
        openTables();
        putTable("ConfigGlobal_TableData", kTestGlobal);
        putTable("ConfigChapter_TableData", kTestChapters);
        putTable("ConfigItem_TableData", kTestItems);
        putTable("ConfigHead_TableData", kTestHeads);
        putTable("ConfigStageAward_TableData", kTestStageAwards);
        putTable("ConfigSystemUnlock_TableData", kTestSystems);
        putTable("ConfigRebornStepsEx_TableData", kTestReborn);
        log = &capture.emplace();  // after the game's start, which sets its own writer
        manager = &kit.scene().createRoot("UserDataManager").addComponent<UserDataManager>();
        manager->SetPlayerServices(services);
    }
    // The tables close before the game goes, as the game's own end would leave them.
    ~PlayerTest() override { closeTables(); }
    // Replaces the current config by one that holds only the server type. A failed assertion
    // leaves this helper but not the calling test.
    void useServer(const std::string& name) {
        GameConfig::ResetCurrent();
        ASSERT_TRUE(GameConfig::LoadCurrent(R"({"ServerType": ")" + name + R"("})", "test").ok());
    }
    // Records every message of that name with its payload.
    std::vector<std::any>& listen(const std::string& name) {
        // References into a std::map stay valid when other names are added, so the handler can
        // keep the bucket. The bucket must outlive the listener, which closeTables ensures by
        // resetting the dispatcher before the members go.
        auto& bucket = messages[name];
        MessageDispatcher::AddListener(name, MessageHandler::Keyed(this, name, [&bucket](const IMessage& m) {
                                           bucket.push_back(m.Data);
                                       }));
        return bucket;
    }
    UserData& data() { return manager->GetUserData(); }
    // Plays levels 1..n as first passes with the given stars.
    void passUpTo(std::int32_t n, std::int32_t star = 3) {
        // Starts at the highest unlocked level, so calls can be chained: with level 4 unlocked,
        // passUpTo(5) plays 4 and 5 with scores 4000 and 5000, and passUpTo(3) plays nothing.
        for (std::int32_t id = data().MaxUnlockLevelId(); id <= n; ++id)
            manager->UpdateLevelData(id, 1000 * id, star, UserDataManager::ELevelType::Normal);
    }

    AppTestKit kit;
    // Optional, because a plain member would be built before the constructor body starts the game.
    // Declared after kit, it is destroyed before it.
    std::optional<LogCapture> capture;
    LogCapture* log = nullptr;
    // Shared with the manager, so a test can read the recorded calls and change the switches while
    // the manager uses the same object.
    std::shared_ptr<FakePlayerServices> services = std::make_shared<FakePlayerServices>();
    UserDataManager* manager = nullptr;
    std::map<std::string, std::vector<std::any>> messages;
};

}  // namespace m3::test
