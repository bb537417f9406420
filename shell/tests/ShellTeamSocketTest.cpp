#include "shell/ShellTeamSocket.h"

#include "shell/tests/StartUpFixture.h"

#include "core/storage/MemoryStore.h"
#include "core/storage/TeamKeys.h"

#include <gtest/gtest.h>

namespace m3 {
namespace shell_team_socket_test {

class ShellTeamSocketTest : public test::StartUpFixture {
protected:
    void SetUp() override {
        // Gift boxes pay items by their table row.
        putTable("ConfigItem_TableData", R"({"TableName":"ConfigItem_TableData","Datas":[
            {"Id": "Gold", "Type": 5, "SubType": 0, "Name": "item_name_Gold", "Icon": "icon_gold",
             "IsInfiniteProp": 0, "Desc": "item_desc_Gold", "LevelLimit": 0, "Order": 1,
             "FloatSpriteName": "float_gold", "BattlePropConfigId": "", "HeadConfigId": ""}]})");
        ASSERT_TRUE(startUp());
        ASSERT_FALSE(initializer()->FailedStep().has_value());
        ASSERT_NE(UserDataManager::instance(), nullptr);
    }
    std::int32_t gold() { return UserDataManager::instance()->GetUserData().Gold; }
};

TEST_F(ShellTeamSocketTest, TheHostsGoldAndGiftBoxesReachThePlayersData) {
    ShellTeamSocketHost host(platform());
    const std::int32_t before = gold();
    host.AddGold(5, team::WebSocketWrapper::kHelpGoldSource);
    EXPECT_EQ(gold(), before + 5);
    host.GrantAward("Gold=7", "box-1");
    EXPECT_EQ(gold(), before + 12);
    host.GrantAward("", "box-2");  // no award: nothing paid, one error line
    EXPECT_EQ(gold(), before + 12);
}

TEST_F(ShellTeamSocketTest, TheNoticeBoxOpensTheTipsOverlayWithOneButton) {
    ShellTeamSocketHost host(platform());
    ui::Permanent_Tips* tips = ui::Permanent_Tips::instance();
    ASSERT_NE(tips, nullptr);
    ASSERT_FALSE(tips->IsShow());
    host.ShowNoticeBox("common_notice", "team_exist", "common_ok");
    frames(1);
    EXPECT_TRUE(tips->IsShow());
    tips->Close();
}

// What one run stored, the next run's host reads: the keys live in the game's settings.
TEST_F(ShellTeamSocketTest, TheTeamKeysOutliveTheHostThatStoredThem) {
    team::EnergyListData lives;
    lives.Datas.resize(2);
    lives.Datas[0].uuid = "e|1";  // a separator inside an id survives
    lives.Datas[0].created_ts = 1'700'000'000'000;
    lives.Datas[1].uuid = "e2";
    {
        ShellTeamSocketHost first(platform());
        first.SetRequestLifeTime(1'700'000'000'123);
        first.StoreEnergyList(lives);
        first.StoreUsedLives({"e|1", "e=3&x"});
        team::Proto_UserRankResp rank;
        rank.rank_info.resize(1);
        rank.rank_info[0].member_id = "u7";
        first.StoreUserRank(rank);
    }
    TeamKeys::SetChatIndex(41);
    frames(4);  // rank caches are stored from a worker a few frames later
    ShellTeamSocketHost second(platform());
    EXPECT_EQ(second.GetChatIndex(), 41);
    EXPECT_EQ(second.GetRequestLifeTime(), 1'700'000'000'123);
    const team::EnergyListData read = second.LoadEnergyList();
    EXPECT_EQ(read.Datas, lives.Datas);
    EXPECT_EQ(second.LoadUsedLives(), (std::vector<std::string>{"e|1", "e=3&x"}));
    ASSERT_EQ(second.LoadUserRank().rank_info.size(), 1U);
    EXPECT_EQ(second.LoadUserRank().rank_info[0].member_id, "u7");
    // None left: the key goes, and an undecodable one reads as none.
    second.StoreUsedLives({});
    EXPECT_FALSE(MemoryStore::HasKey(ShellTeamSocketHost::kUsedLivesKey));
    MemoryStore::SetValue(ShellTeamSocketHost::kUsedLivesKey, std::string("[1,"));
    EXPECT_TRUE(second.LoadUsedLives().empty());
}

}  // namespace shell_team_socket_test
}  // namespace m3
