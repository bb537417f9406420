/*
 * Drives the prompt pages against a fake PromptServices that records calls and never acts on its
 * own. A test presses a button, checks what was asked for, then plays the system's part itself: it
 * changes the fake's state and sends the message, or calls the progress handler the page has
 * registered. This keeps each step of a download or a permission change separate and visible. The
 * arithmetic of the progress bar is tested on its own, without a game.
 */
#include "pages/profile/PromptPages.h"

#include "pages/profile/tests/ProfileFixture.h"

#include "data/UserDataManager.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace m3 {
namespace prompt_pages_test {

// One MiB in bytes, 1048576, in 64 bits so that products with it are not computed in int.
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

class FakePrompts : public PromptServices {
public:
    bool enabled = false;
    int settingsOpened = 0;
    std::vector<std::int32_t> awards;
    int stores = 0;
    int dlcLoads = 0;
    bool version = true;
    EPromptApkState state = EPromptApkState::CanDownload;
    std::uint64_t downloaded = 0, total = 0;
    std::vector<std::string> calls;
    std::function<void()> progress;
    bool IsNotificationEnabled() const override { return enabled; }
    void OpenNotificationSettings() override { ++settingsOpened; }
    // The close callbacks of the award windows wait here, so a test can check the page while the
    // award is still showing and then close it by calling the entry.
    std::vector<std::function<void()>> awardClosers;
    void ShowGoldAward(std::int32_t gold, std::function<void()> onClosed) override {
        awards.push_back(gold);
        awardClosers.push_back(std::move(onClosed));
    }
    void JumpToApplicationStore() override { ++stores; }
    void TryLoadDlcChapter() override { ++dlcLoads; }
    bool HasNewVersion() const override { return version; }
    EPromptApkState ApkState() const override { return state; }
    void ApkProgress(std::uint64_t& d, std::uint64_t& t) const override {
        d = downloaded;
        t = total;
    }
    void DownloadApk() override { calls.push_back("download"); }
    void PauseApkDownload() override { calls.push_back("pause"); }
    void InstallApk() override { calls.push_back("install"); }
    // Holds the handler last set; an empty one means that nobody is listening, which is how a test
    // sees that a page has let go of it.
    void SetProgressHandler(std::function<void()> handler) override { progress = std::move(handler); }
};

class PromptPagesTest : public testkit::ProfileFixture {
protected:
    // The fake is installed before a page can be opened, and the gold amount is fixed at 60 so the
    // expected sums don't depend on the shipped table.
    PromptPagesTest() {
        PromptServices::Set(&fake);
        putTable("ConfigGlobal_TableData", R"({"TableName":"ConfigGlobal_TableData","Datas":[
            {"Id":"PushAwardGold","Value":"60"}]})");
    }
    // Runs before the fake, a member, is destroyed, so the global pointer never outlives it.
    ~PromptPagesTest() override { PromptServices::Set(nullptr); }
    template <class T>
    void close(T* page, const std::string& name) {
        // Closes through the page's own handler and waits until the window is gone, so the next
        // open gets a new page. The pointer passed in must not be used afterwards.
        page->OnCloseBtnClick();
        ASSERT_TRUE(waitClosed(name));
    }
    // Looks at the node's own switch only, not at its parents, and treats a destroyed node as
    // hidden.
    static bool shown(const plat::Ref<plat::Node>& n) { return n.alive() && n->activeSelf(); }
    FakePrompts fake;
};

// Once a byte has arrived, the bar starts at 0.1 and the real share fills the other 0.9: 12 of 40
// MiB is 0.3, so 0.1 + 0.9 * 0.3 = 0.37, while the text says 30%. A total of zero must not be
// divided by: it gives an empty bar, or a full one when the download is complete.
TEST(ApkProgressTest, TheBarJumpsToATenthOnTheFirstByteWhileTheTextCountsWholePerCent) {
    struct Case {
        std::uint64_t downloaded, total;
        bool complete;
        float slider;
        const char* percent;
        const char* sizes;
    };
    const Case cases[] = {
        {0, 50 * kMiB, false, 0.0f, "0%", "0M/50M"},
        {1, 50 * kMiB, false, 0.1f, "0%", "0M/50M"},
        {25 * kMiB, 50 * kMiB, false, 0.55f, "50%", "25M/50M"},
        {12 * kMiB, 40 * kMiB, false, 0.37f, "30%", "12M/40M"},
        {0, 0, false, 0.0f, "0%", "0M/0M"},
        {3, 0, true, 1.0f, "100%", "0M/0M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.downloaded) + "/" + std::to_string(c.total));
        const ApkProgressLook look = ApkProgressOf(c.downloaded, c.total, c.complete);
        EXPECT_NEAR(look.slider, c.slider, 1e-5f);
        EXPECT_EQ(look.percent, c.percent);
        EXPECT_EQ(look.sizes, c.sizes);
    }
}

TEST_F(PromptPagesTest, EachDownloadStateShowsItsViewAndAPausedDownloadItsProgress) {
    struct Case {
        EPromptApkState state;
        const char* view;  // the one view shown, "" for none
        bool progress;
    };
    const Case cases[] = {
        {EPromptApkState::None, "", false},
        {EPromptApkState::GetApkSize, "", false},
        {EPromptApkState::CanDownload, "Tran_DownloadApk", false},
        {EPromptApkState::Downloading, "Tran_Downloading", true},
        {EPromptApkState::Stop, "Tran_Pausing", true},
        {EPromptApkState::Complete, "Tran_InstallApk", false},
        {EPromptApkState::NotEnoughSpace, "Tran_MemoryPausing", true},
    };
    // Set once for the whole table; whether the figures appear depends on the state alone. 12 of
    // 40 MiB gives the 30% expected below.
    fake.downloaded = 12 * kMiB;
    fake.total = 40 * kMiB;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        fake.state = c.state;
        auto* page = open<Page_NewVersion>("Page_NewVersion");
        ASSERT_NE(page, nullptr);
        const std::pair<const char*, plat::Ref<plat::Node>*> views[] = {
            {"Tran_DownloadApk", &page->Tran_DownloadApk},
            {"Tran_Downloading", &page->Tran_Downloading},
            {"Tran_Pausing", &page->Tran_Pausing},
            {"Tran_InstallApk", &page->Tran_InstallApk},
            {"Tran_MemoryPausing", &page->Tran_MemoryPausing}};
        // Checks the hidden views as well as the shown one, so a view left on from another state
        // fails the test. With "" no name matches and the five must be hidden.
        for (const auto& [name, view] : views) EXPECT_EQ(shown(*view), std::string(name) == c.view) << name;
        EXPECT_EQ(shown(page->Tran_Progress), c.progress);
        // Only the two paused states fill in the figures on opening, because no progress call will
        // come for them. Downloading shows its bar at 0M/0M until the handler is called, even
        // though the fake already has the figures.
        const bool paused = c.state == EPromptApkState::Stop || c.state == EPromptApkState::NotEnoughSpace;
        EXPECT_EQ(page->Txt_Progrecess->text(), paused ? "12M/40M" : "0M/0M");
        EXPECT_EQ(page->Txt_LoadProgress->text(), paused ? "30%" : "0%");
        close(page, "Page_NewVersion");
        EXPECT_FALSE(fake.progress);  // the page's callback goes with it
    }
}

TEST_F(PromptPagesTest, TheNewVersionPageFollowsTheManagersStatesAndProgressAndTipsAMismatch) {
    auto* page = open<Page_NewVersion>("Page_NewVersion");
    ASSERT_NE(page, nullptr);
    // The press only asks for the download. The view changes on the message below, after the
    // fake's state has been moved on; sending the message first would show the old state.
    page->Btn_DownloadApk->press();
    fake.state = EPromptApkState::Downloading;
    MessageDispatcher::SendMessage("DOWNLOADAPK_STATE_CHANGE");
    EXPECT_TRUE(shown(page->Tran_Downloading));
    fake.downloaded = 25 * kMiB;
    fake.total = 50 * kMiB;
    // Calling an empty handler would throw, so the page's registration is checked first.
    ASSERT_TRUE(fake.progress);
    fake.progress();
    EXPECT_EQ(page->Txt_LoadProgress->text(), "50%");
    EXPECT_NEAR(page->Slider_Progress->value(), 0.55f, 1e-5f);
    page->Btn_PauseDownload->press();
    fake.state = EPromptApkState::Stop;
    MessageDispatcher::SendMessage("DOWNLOADAPK_STATE_CHANGE");
    fake.downloaded = 30 * kMiB;
    fake.progress();  // ignored while paused
    EXPECT_EQ(page->Txt_Progrecess->text(), "25M/50M");
    // Continuing uses the same request as starting, hence the second "download" in the recorded
    // calls.
    page->Btn_ContinueDownload->press();
    fake.state = EPromptApkState::Complete;
    MessageDispatcher::SendMessage("DOWNLOADAPK_STATE_CHANGE");
    EXPECT_TRUE(shown(page->Tran_InstallApk));
    EXPECT_FALSE(shown(page->Tran_Progress));
    page->Btn_InstallApk->press();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"download", "pause", "download", "install"}));
    // The count is taken before the message, to show that the toast is a new line and not one left
    // from earlier steps.
    const std::size_t before = logged("profile toast: ");
    MessageDispatcher::SendMessage("DOWNLOADAPK_MD5_ERROR");
    EXPECT_EQ(logged(toast("download_md5_error")), 1u);
    EXPECT_GT(logged("profile toast: "), before);
    close(page, "Page_NewVersion");
}

TEST_F(PromptPagesTest, TheNotificationGoldComesOnceOnTheResumeThatFindsNotificationsOn) {
    UserData& data = user->GetUserData();
    // The starting gold is kept, because the checks are on the gain of 60 and not on a fixed sum.
    // data is a reference to the live record, so it follows the changes the page makes.
    const std::int32_t gold = data.Gold;
    auto* page = open<Page_Notification>("Page_Notification");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Txt_Gold->text(), "x60");
    EXPECT_FALSE(shown(page->Img_Enabled));
    page->Btn_Ok->press();  // off: to the system settings, the page stays
    EXPECT_EQ(fake.settingsOpened, 1);
    // The press leaves a tag in storage that says an award is owed; the resume that pays it has to
    // clear the tag, or the gold could be paid a second time.
    EXPECT_TRUE(MemoryHelper::GetGiveNotificationAwardTag());
    page->HandleOnResume();  // still off
    EXPECT_EQ(data.Gold, gold);
    fake.enabled = true;
    page->HandleOnResume();
    EXPECT_EQ(data.Gold, gold + 60);
    EXPECT_TRUE(data.IsOpendNotificationPermission);
    EXPECT_FALSE(MemoryHelper::GetGiveNotificationAwardTag());  // the start-up check pays nothing more
    EXPECT_TRUE(shown(page->Img_Enabled));
    // Another resume with notifications still on pays nothing: the gold and the single entry in
    // awards stay as they were.
    page->HandleOnResume();
    EXPECT_EQ(data.Gold, gold + 60);
    EXPECT_EQ(fake.awards, (std::vector<std::int32_t>{60}));
    ASSERT_EQ(fake.awardClosers.size(), 1u);
    fake.awardClosers[0]();
    ASSERT_TRUE(waitClosed("Page_Notification"));  // the award window's close closes it

    // Already on: OK only closes, and pays nothing there.
    page = open<Page_Notification>("Page_Notification");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(shown(page->Img_Enabled));
    page->Btn_Ok->press();
    ASSERT_TRUE(waitClosed("Page_Notification"));
    EXPECT_EQ(data.Gold, gold + 60);
}

TEST_F(PromptPagesTest, TheSmallPromptsCloseOpenTheStoreLoadPacksAndShowTheirKey) {
    // Cleared first, so that the true found later can only come from the steps in between.
    MemoryHelper::SetIsOpenNotification(false);
    auto* tip = open<Page_NotificationTip>("Page_NotificationTip");
    ASSERT_NE(tip, nullptr);
    tip->Btn_Ok->press();
    ASSERT_TRUE(waitClosed("Page_NotificationTip"));
    // The flag and the settings request are checked a few frames after the window has gone, which
    // leaves time for work that follows the close.
    frames(3, 0.05);
    EXPECT_TRUE(MemoryHelper::GetIsOpenNotification());
    EXPECT_EQ(fake.settingsOpened, 1);

    auto* dlc = open<Page_DlcTips>("Page_DlcTips");
    ASSERT_NE(dlc, nullptr);
    // The packs are asked for as the page opens, before OK is pressed; the button is only used to
    // close it.
    EXPECT_EQ(fake.dlcLoads, 1);
    dlc->Btn_OK->press();
    ASSERT_TRUE(waitClosed("Page_DlcTips"));

    // The window argument is a text key, not the text itself, and the page looks it up: the label
    // must equal the localised value. Any existing key serves for this.
    auto* soon = open<Page_ComingSoon>("Page_ComingSoon", {std::string("mail_title")});
    ASSERT_NE(soon, nullptr);
    EXPECT_EQ(soon->Txt_Des->text(), game->Localize()->GetLocalizeValue("mail_title", {}));
    soon->Btn_Continue->press();
    ASSERT_TRUE(waitClosed("Page_ComingSoon"));

    auto* update = open<Page_EndlessModeUpdate>("Page_EndlessModeUpdate");
    ASSERT_NE(update, nullptr);
    update->Btn_Update->press();
    EXPECT_EQ(fake.stores, 1);
    // Going to the store leaves the prompt open, so it takes the close button to be rid of it.
    EXPECT_NE(page<Page_EndlessModeUpdate>("Page_EndlessModeUpdate"), nullptr);  // it stays
    update->Btn_Close->press();
    ASSERT_TRUE(waitClosed("Page_EndlessModeUpdate"));
}

}  // namespace prompt_pages_test
}  // namespace m3
