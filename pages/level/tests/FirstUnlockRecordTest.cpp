#include "pages/level/Page_LevelDetail.h"
#include "pages/level/tests/LevelStage.h"

#include "data/ConfigUtil.h"
#include "data/TableFacts.h"
#include "data/TableFolderSource.h"
#include "data/UserData.h"
#include "data/UserDataManager.h"
#include "data/tests/PlayerTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace m3 {
namespace first_unlock_record_test {

// Level 12 unlocks "Prop_fly"; the player has never held one.
class FirstUnlockRecordTest : public test::LevelStage {
protected:
    static constexpr std::int32_t kLevel = 12;

    FirstUnlockRecordTest() {
        levels["Level_12"] = levels["Level_1"];
        levelRow(R"j({"Id":1,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000},
                     {"Id":12,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
    }
    // The gift configured ("" leaves the row out); read on the next lookup.
    void giftOf(const std::string& count) {
        const std::string row =
            count.empty() ? "" : R"({"Id":"PropUnlockGiveCount","Value":")" + count + "\"}";
        putTable("ConfigGlobal_TableData", R"({"TableName":"ConfigGlobal_TableData","Datas":[)" + row + "]}");
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
    }
    // The start screen of level 12 opened over its battle and closed again after its entry.
    void openAndClose() {
        LevelDetailData data;
        data.LevelId = kLevel;
        windows->ShowWindow("Page_LevelDetail", {std::any(data)});
        runUntil([&] { return windows->ExistWindow("Page_LevelDetail") && !windows->IsLoadingWindow(); }, 60);
        frames(60);  // the entry animations, then the first-unlock check
        ASSERT_NE(windows->GetUIBase<Page_LevelDetail>(), nullptr);
        closeToBattle();
    }
    std::int32_t flies() const { return user->GetItemCount("Prop_fly"); }

    std::shared_ptr<test::FakePlayerServices> players = std::make_shared<test::FakePlayerServices>();
    std::unique_ptr<TableFacts> facts;
};

// With no gift configured the unlock is still kept, so a gift configured later is not given for
// it, neither on the next opening nor after the archive went to disk and came back.
TEST_F(FirstUnlockRecordTest, AnUnlockWithoutAGiftIsKeptSoNoLaterOpeningGivesOne) {
    giftOf("");
    ASSERT_NE(openBattle({kLevel, ELevelType::Normal, {}, 0}), nullptr);
    user->SetPlayerServices(players);
    facts = std::make_unique<TableFacts>();
    frames(60);
    closeToBattle();  // the level-start banner
    UserData record;
    record.MaxPassLevelId = kLevel - 1;
    user->LoadUserData(record, false);

    openAndClose();
    EXPECT_EQ(flies(), 0);
    ASSERT_TRUE(user->GetUserData().PropData.Props.contains("Prop_fly"));

    giftOf("2");
    openAndClose();
    EXPECT_EQ(flies(), 0);

    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("m3-first-unlock-" + std::to_string(std::random_device()()));
    ASSERT_TRUE(UserDataManager::WriteArchive(file.string(), user->GetUserData().ToArchiveText()).ok);
    const ArchiveRead read = UserDataManager::ReadArchive(file.string());
    std::filesystem::remove(file);
    ASSERT_EQ(read.kind, ArchiveRead::Kind::Text) << read.error;
    const std::optional<UserData> back = UserData::FromArchiveText(read.text);
    ASSERT_TRUE(back.has_value());
    user->LoadUserData(*back, false);
    openAndClose();
    EXPECT_EQ(flies(), 0);

    // A player whose record never saw the level gets the gift once.
    user->LoadUserData(record, false);
    openAndClose();
    EXPECT_EQ(flies(), 2);
    openAndClose();
    EXPECT_EQ(flies(), 2);
}

}  // namespace first_unlock_record_test
}  // namespace m3
