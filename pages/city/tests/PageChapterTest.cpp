/*
 * Drives the chapter list page through a real window open, against small made-up chapter tables
 * and a player prepared in the fixture. The constructor writes the tables, points the config
 * lookup at them, sets the player's progress and starts listening for the chapter message; the
 * tests then open the page and read its rows and items or tap them. Config source, chapter cache
 * and message listeners outlive a single test object, so the fixture resets or removes what it
 * touches.
 */
#include "pages/city/Page_Chapter.h"
#include "pages/level/tests/BannerFixture.h"
#include "shell/ChapterHelper.h"

#include "ui/framework/InputAndListTypes.h"
#include "ui/framework/MyScrollRect.h"

#include "core/app/MessageDispatcher.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <any>

namespace m3 {
namespace page_chapter_test {

using testkit::BannerFixture;

// Chapters 1 (1..20), 2 (21..40), 4 (41..70; no 3: the ids have a gap) and 5 (starting at the last
// level, 60: not listed); the player has passed 24: chapter 2 holds the highest unlocked level.
class PageChapterTest : public BannerFixture {
protected:
    // Static because its result is an argument to the base constructor, which runs before this
    // object's own members exist. Page and list item are separate templates, and both are handed
    // over.
    static std::vector<File> pageTemplates() {
        std::vector<File> files;
        for (const char* name : {"Page_Chapter", "Sol_ChapterItem"})
            files.push_back(
                {std::string("ui/") + name + ".tmpl.json",
                 plat::test::readAll(std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/templates" /
                                     (std::string(name) + ".tmpl.json"))});
        return files;
    }
    PageChapterTest() : BannerFixture({}, pageTemplates()) {
        // The input and list types are added just when the registry doesn't know MyScrollRect yet,
        // so a registry that already has them isn't filled twice.
        if (!platform().types().find<MyScrollRect>()) registerInputAndListTypes(platform().types());
        registerCityPageTypes(platform().types());
        putTable("ConfigGlobal_TableData", R"j({"TableName":"ConfigGlobal_TableData","Datas":[
            {"Id":"MaxLevelId","Value":"60"},{"Id":"InitHead","Value":"h_1"}]})j");
        putTable("ConfigChapter_TableData", R"j({"TableName":"ConfigChapter_TableData","Datas":[
            {"Id":1,"ChapterDetailId":"chapter_1","StartLevel":1,"EndLevel":20,"MaxLevelPerPic":10},
            {"Id":2,"ChapterDetailId":"chapter_2","StartLevel":21,"EndLevel":40,"MaxLevelPerPic":10},
            {"Id":4,"ChapterDetailId":"chapter_3","StartLevel":41,"EndLevel":70,"MaxLevelPerPic":10},
            {"Id":5,"ChapterDetailId":"chapter_3","StartLevel":60,"EndLevel":80,"MaxLevelPerPic":10}]})j");
        // The detail rows are the shipped ones, unlike the tables above, so the ChapterDetailId
        // values used there must exist in the assets.
        putTable("ConfigChapterDetail_TableData",
                 plat::test::readAll(std::filesystem::path(M3_SOURCE_DIR) /
                                     "assets/tables/ConfigChapterDetail_TableData.json"));
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
        ChapterHelper::Reset();
        user->GetUserData().MaxPassLevelId = 24;
        // The second value is the star count: level 1 gives chapter 1 its 3, levels 21 and 22 give
        // chapter 2 its 2 + 1 = 3.
        user->GetUserData().LevelDatas[1] = LevelData{1, 3, 0, 0};
        user->GetUserData().LevelDatas[21] = LevelData{21, 2, 0, 0};
        user->GetUserData().LevelDatas[22] = LevelData{22, 1, 0, 0};
        MessageDispatcher::AddListener(kCityChapterChanged, heard_);
    }
    ~PageChapterTest() override {
        // The handler captures this, so it has to be gone from the dispatcher before the object
        // is.
        MessageDispatcher::RemoveListener(kCityChapterChanged, heard_);
        ChapterHelper::Reset();
    }
    Page_Chapter* open(std::int32_t chapter) {
        windows->ShowWindow("Page_Chapter", {std::any(chapter)});
        EXPECT_TRUE(waitOpen("Page_Chapter"));
        frames(2);
        return page<Page_Chapter>("Page_Chapter");
    }
    // Searches the active items, not the page's rows, so a chapter without a live item gives null;
    // callers must be ready for that.
    Sol_ChapterItem* itemOf(Page_Chapter& p, std::int32_t id) {
        for (Sol_ChapterItem* item : p.List()->GetActiveItemList())
            if (item->Config && item->Config->Id == id) return item;
        return nullptr;
    }

    std::vector<std::int32_t> messages;
    MessageHandler heard_ = MessageHandler::Keyed(this, "heard", [this](const IMessage& m) {
        // The pointer form of any_cast yields null for a payload of another type, so such a
        // message is skipped instead of throwing.
        if (const auto* id = std::any_cast<std::int32_t>(&m.Data)) messages.push_back(*id);
    });
};

TEST_F(PageChapterTest, TheListIsNewestFirstWithLocksAndStarSums) {
    Page_Chapter* p = open(2);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Rows().size(), 3u);
    EXPECT_EQ(p->Rows()[0]->Id, 4);
    EXPECT_EQ(p->Rows()[2]->Id, 1);
    struct Case {
        std::int32_t id;
        bool unlocked;
        const char* stars;
    };
    // Totals are three stars a level: 20 levels make 60. Chapter 4 is cut at MaxLevelId, so 41..60
    // counts and not 41..70, which would give 90.
    const Case cases[] = {{4, false, "0/60"}, {2, true, "3/60"}, {1, true, "3/60"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Sol_ChapterItem* item = itemOf(*p, c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->IsUnlock, c.unlocked);
        EXPECT_EQ(item->Txt_Star->text(), c.stars);
        EXPECT_EQ(item->Tran_ChapterLock->activeSelf(), !c.unlocked);
        EXPECT_EQ(item->Btn_Item->interactable(), c.unlocked);
    }
    EXPECT_EQ(itemOf(*p, 2)->Txt_ChapterDes->text(), "Candy Harbour");
}

TEST_F(PageChapterTest, TappingAnUnlockedChapterClosesThePageThenNamesTheChapter) {
    Page_Chapter* p = open(2);
    ASSERT_NE(p, nullptr);
    itemOf(*p, 4)->Btn_Item->onClick().run();  // locked: nothing
    // Leaves time for a late message or a closing page to show up before checking that neither
    // happened.
    frames(5);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(windows->ExistWindow("Page_Chapter"));
    itemOf(*p, 1)->Btn_Item->onClick().run();
    // Checked with no frame in between: the message must go out during the tap itself, while the
    // closing may take longer.
    EXPECT_EQ(messages, (std::vector<std::int32_t>{1}));
    // Waits at most 40 steps of 0.05, 2.0 in total, and stops as soon as the window is gone.
    for (int i = 0; i < 40 && windows->ExistWindow("Page_Chapter"); ++i) frames(1, 0.05);
    EXPECT_FALSE(windows->ExistWindow("Page_Chapter"));
}

}  // namespace page_chapter_test
}  // namespace m3
