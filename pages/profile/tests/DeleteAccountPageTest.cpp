/*
 * Tests the delete-account page from its link and confirm field to the answer of the server, and
 * then the real wipe on a folder in the temp directory. The page tests swap in a fake service that
 * holds each request until the test answers it, so the page can be examined while a request is
 * running. The wipe test leaves the service alone and instead points the global PathTool at its
 * own folders, putting the earlier paths back afterwards.
 */
#include "pages/profile/AccountDeletion.h"
#include "pages/profile/Page_DeleteAccount.h"
#include "pages/profile/tests/ProfileFixture.h"

#include "core/files/PathTool.h"
#include "core/storage/MemoryHelper.h"

#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace m3 {
namespace delete_account_page_test {

namespace fs = std::filesystem;

// Requests wait for the test to answer them; the wipe and the browser are counted.
class FakeDeletion : public AccountDeletionServices {
public:
    // Callbacks kept unanswered; a test plays the server by calling one with a status.
    std::vector<std::function<void(int)>> requests;
    int wipes = 0;
    // Set to false, it plays a wipe that was refused: the call is still counted.
    bool wipeAllowed = true;
    std::vector<std::string> urls;
    void RequestDeleteAccount(std::function<void(int)> done) override { requests.push_back(std::move(done)); }
    bool WipeAndQuit() override {
        ++wipes;
        return wipeAllowed;
    }
    void OpenUrl(const std::string& url) override { urls.push_back(url); }
};

class DeleteAccountPageTest : public testkit::ProfileFixture {
protected:
    DeleteAccountPageTest() { AccountDeletionServices::Set(&fake); }
    // The service holds a plain pointer to the fake, so it is cleared before the fake is
    // destroyed.
    ~DeleteAccountPageTest() override { AccountDeletionServices::Set(nullptr); }
    Page_DeleteAccount* openPage() { return open<Page_DeleteAccount>("Page_DeleteAccount"); }
    // Both halves count: the button's node must be shown and the gray one hidden.
    static bool deleteUsable(Page_DeleteAccount* page) {
        return page->Btn_DeleteSecond->node().activeSelf() && !page->Tran_GrayDelete->activeSelf();
    }
    static void type(Page_DeleteAccount* page, const std::string& text) { page->Ipt_Confirm->setText(text); }
    Page_DeleteAccount* onSecondStep() {
        Page_DeleteAccount* page = openPage();
        // A null page is handed on, so the test's own assertion reports it.
        if (!page) return nullptr;
        page->Btn_Delete->press();
        return page;
    }
    // Read from the localization, so the tests hold for whatever confirm word is loaded.
    std::string confirmWord() const { return game->Localize()->GetLocalizeValue("common_confirm", {}); }
    FakeDeletion fake;
};

TEST_F(DeleteAccountPageTest, TheLinkIsTheTemplatesAddressUnderlinedCharacterByCharacter) {
    Page_DeleteAccount* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Tran_First->activeSelf());
    EXPECT_FALSE(page->Tran_Second->activeSelf());
    ASSERT_FALSE(page->Url().empty());
    EXPECT_EQ(page->Txt_Underline->text(), std::string(page->Url().size(), '_'));
    page->Btn_Link->press();
    EXPECT_EQ(fake.urls, (std::vector<std::string>{page->Url()}));
    // Twenty characters of three bytes each: twenty underscores.
    std::string wide;
    // Counting bytes instead of characters would draw 60 underscores here.
    for (int i = 0; i < 20; ++i) wide += "\xe9\x93\xbe";
    page->Txt_Link->setText(wide);
    page->InitData({});
    EXPECT_EQ(page->Txt_Underline->text(), std::string(20, '_'));
}

TEST_F(DeleteAccountPageTest, OnlyTheConfirmWordInAnyCaseFreesTheDeleteButton) {
    Page_DeleteAccount* page = onSecondStep();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->Tran_First->activeSelf());
    EXPECT_TRUE(page->Tran_Second->activeSelf());
    EXPECT_EQ(page->Ipt_Confirm->text(), "");
    EXPECT_FALSE(deleteUsable(page));
    const std::string word = confirmWord();
    ASSERT_FALSE(word.empty());
    std::string upper = word;
    // Raises a to z and leaves other bytes alone, so a word without such letters stays equal to
    // the original and the case still holds.
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    struct Case {
        std::string typed;
        bool usable;
    };
    // One character too many and a missing first byte both fail, so neither a prefix nor a suffix
    // of the word is enough.
    const Case cases[] = {
        {upper, true}, {upper + "x", false}, {word, true}, {"", false}, {word.substr(1), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(page, c.typed);
        EXPECT_EQ(deleteUsable(page), c.usable);
    }
    // An unconfirmed field sends nothing, even when the button is pressed by other means.
    type(page, "nope");
    page->OnDeleteSecondBtnClick();
    EXPECT_TRUE(fake.requests.empty());
}

TEST_F(DeleteAccountPageTest, OneRequestAtATimeAndOnlyStatusZeroWipes) {
    struct Case {
        const char* name;
        int status;
        bool wiped;
    };
    // Status 0 is a yes, 1 a refusal, and the made-up status stands for no answer at all; the last
    // two must end alike.
    const Case cases[] = {{"yes", 0, true}, {"refused", 1, false}, {"no answer", kMadeUpReplyStatus, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake outlives the loop round, so it is emptied to make requests[0] and the wipe
        // count belong to this case.
        fake.requests.clear();
        fake.wipes = 0;
        Page_DeleteAccount* page = onSecondStep();
        ASSERT_NE(page, nullptr);
        type(page, confirmWord());
        page->Btn_DeleteSecond->press();
        // The second press comes while the first request is unanswered and must not send another.
        page->Btn_DeleteSecond->press();
        ASSERT_EQ(fake.requests.size(), 1u);
        EXPECT_TRUE(page->IsRequesting());
        EXPECT_FALSE(page->Btn_Delete->interactable());
        // Counted before the answer, since earlier cases may already have opened the tips page.
        const std::size_t tips = logged("Page_NoNetTips");
        fake.requests[0](c.status);
        EXPECT_EQ(fake.wipes, c.wiped ? 1 : 0);
        if (c.wiped) {  // the game quits; here the page is closed by hand
            page->OnCloseBtnClick();
            ASSERT_TRUE(waitClosed("Page_DeleteAccount"));
            continue;
        }
        ASSERT_TRUE(waitClosed("Page_DeleteAccount"));
        // The tips page comes after the close, so a few frames are run before looking for it.
        frames(5, 0.05);
        EXPECT_GT(logged("Page_NoNetTips"), tips);  // opened once this page had gone
    }
}

TEST_F(DeleteAccountPageTest, AWipeRefusedForItsFolderClosesThePageAsARefusalDoes) {
    fake.wipeAllowed = false;
    Page_DeleteAccount* page = onSecondStep();
    ASSERT_NE(page, nullptr);
    type(page, confirmWord());
    page->Btn_DeleteSecond->press();
    ASSERT_EQ(fake.requests.size(), 1u);
    // The server says yes, so the wipe is tried once; its false result then has to close the page.
    fake.requests[0](0);
    ASSERT_TRUE(waitClosed("Page_DeleteAccount"));
    EXPECT_EQ(fake.wipes, 1);
}

// The game's own wipe, on a data folder of our own.
class GameWipeTest : public testkit::ProfileFixture {
protected:
    GameWipeTest() {
        // The process id keeps test runs going on at the same time out of each other's folders.
        // Leftovers under the same name are removed first.
        root = fs::temp_directory_path() / ("m3_wipe_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data/UserData");
        fs::create_directories(root / "outside/kept");
        fs::create_directories(root / "shipped");
        write(root / "data/UserData/archive.json", "{}");
        write(root / "data/ABconfig.json", "{}");
        write(root / "outside/kept/precious.txt", "mine");
        write(root / "outside/alone.txt", "mine too");
        // One link to a folder and one to a file, both leading out of the data folder: following
        // either during the wipe would destroy what lies outside.
        fs::create_directory_symlink(root / "outside/kept", root / "data/linked_folder");
        fs::create_symlink(root / "outside/alone.txt", root / "data/linked_file");
        // PathTool is shared by the whole process, so its paths are kept for the destructor. The
        // shipped folder is taken as the parent of the asset bundle path, because Init wants the
        // folder above it.
        if (PathTool::IsInitialized()) {
            before = PathTool::GamePersistentDataPath();
            beforeShipped = fs::path(PathTool::AssetBundlePath()).parent_path().string();
        }
        PathTool::Reset();
        const plat::Result<> made = PathTool::Init((root / "data").string(), (root / "shipped").string());
        EXPECT_TRUE(made.ok());
    }
    ~GameWipeTest() override {
        PathTool::Reset();
        // An empty path means PathTool was not set up before this test, and it is then left reset.
        if (!before.empty()) {
            const plat::Result<> again = PathTool::Init(before, beforeShipped);
            EXPECT_TRUE(again.ok());
        }
        fs::remove_all(root);
    }
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    fs::path root;
    std::string before, beforeShipped;
};

TEST_F(GameWipeTest, TheWipeEmptiesTheDataFolderRemovingLinksNotWhatTheyPointAt) {
    // Gives the wipe a stored value to clear besides the files.
    MemoryHelper::SetSocialId("fb_1");
    ASSERT_TRUE(AccountDeletionServices::Current().WipeAndQuit());
    for (const auto& entry : fs::recursive_directory_iterator(root / "data")) {
        SCOPED_TRACE(entry.path().string());
        // is_directory() follows a link, so a surviving link to a folder would pass without the
        // is_symlink() check. The iterator itself does not enter linked folders by default.
        EXPECT_TRUE(entry.is_directory() && !entry.is_symlink());  // folders stay, no file or link
    }
    EXPECT_TRUE(fs::exists(root / "outside/kept/precious.txt"));
    EXPECT_TRUE(fs::exists(root / "outside/alone.txt"));
    EXPECT_EQ(MemoryHelper::GetSocialId(), "");
}

}  // namespace delete_account_page_test
}  // namespace m3
