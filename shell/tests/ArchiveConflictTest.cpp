/*
 * Drives the archive conflict page through its buttons and checks the result in three places: the
 * requests the scripted server received, the player data in memory and the archive file on disk.
 * The fixture loads the configuration, wires up the HTTP client and waits for the routes, and each
 * test then writes a device archive and opens the page with a server archive beside it. Network
 * answers arrive while frames are being stepped, so tests wait on a condition before they check a
 * result. Server answers have to be scripted before the press that triggers the request.
 */
#include "shell/Page_ArchieveConflict.h"
#include "shell/tests/LoginPagesFixture.h"

#include "net/api/ArchiveKeeper.h"
#include "net/api/GameHeaderSource.h"
#include "net/api/HttpWrapper.h"
#include "net/api/MyHttpClient.h"
#include "net/api/tests/ServerClientTestKit.h"

#include "core/files/PathTool.h"

#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace m3 {
namespace archive_conflict_test {

using test::Answer;

// The conflict page against the server client and a scripted game server on a loopback port; the
// device archive is on disk before the page opens.
class ArchiveConflictTest : public test::LoginPagesFixture {
protected:
    // Given to the system info in the constructor, and sent back as "openudid" in the scripted
    // log-in answer.
    static constexpr const char* kDeviceId = "device-7f3a9c0d";

    // The order matters: the configuration, the certificate file and the device id are set before
    // the client exists, the defaults provider before the user data is loaded, and the header
    // source before Init asks the server for its routes.
    ArchiveConflictTest() {
        GameConfig::ResetCurrent();
        EXPECT_TRUE(GameConfig::LoadCurrent(test::networkedConfig(), "test").ok());
        platform().net().setCaFile(server.cert.certFile());
        platform().systemInfo().setDeviceUniqueIdentifier(kDeviceId);
        user->SetDefaultsProvider([] {
            NewPlayerDefaults d;
            d.initGold = "100";
            d.maxEnergy = "5";
            d.defaultName = "Player";
            d.initProps = std::vector<Award>{};
            d.heads = {{"h_1", 1, ""}};
            return d;
        });
        user->LoadUserData();
        plat::Node& root = platform().scenes().activeScene().createRoot("Server");
        client = &root.addComponent<MyHttpClient>();
        http = &root.addComponent<HttpWrapper>();
        ProtoHeaderSource::Install(&header);
        frames(2);
        http->Init(*client, services2, server.url("/GetRouter"));
        // A route is known only once the router's answer is in, so no test starts before the page
        // could send its choice.
        EXPECT_TRUE(waitFor([&] { return http->GetProtoUrl("fix_archive_conflict").has_value(); }));
        open("Page_Full");  // the city's page under the dialog
    }
    // Runs before the members are destroyed, so the installed pointer never refers to a dead
    // header source.
    ~ArchiveConflictTest() override { ProtoHeaderSource::Install(nullptr); }

    // Steps one frame and then sleeps, so that both the game loop and the server's side get time
    // to run. The default limit of 4000 rounds of 500 microseconds is at least 2 seconds of real
    // time. The condition is tested once more after the last round, so a change made by that round
    // still counts.
    bool waitFor(const std::function<bool()>& condition, int limit = 4000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            frames(1, 1e-3);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return condition();
    }
    // The device archive with these facts, written to disk.
    void deviceArchive(std::optional<std::string> userId, std::int32_t maxPass, std::int32_t gold) {
        // Edits the live data directly, then marks it all dirty and saves at once, so memory and
        // file agree before the page opens. A userId of nullopt gives a device that has never had
        // a player id.
        UserData& data = user->GetUserData();
        data.UserId = std::move(userId);
        data.MaxPassLevelId = maxPass;
        data.Gold = gold;
        user->SetUserDataDirtyAll();
        user->SaveNow();
        frames(2);
    }
    // The defaults (level 40, gold 9000) differ from the 12 and 300 most tests give the device, so
    // a single value shows which archive it came from.
    static UserData serverData(std::int32_t maxPass = 40, std::int32_t gold = 9000) {
        UserData data;
        data.UserId = "u-server";
        data.MaxPassLevelId = maxPass;
        data.Gold = gold;
        return data;
    }
    // Reads the file itself, not the data in memory, so tests can compare the stored text exactly.
    std::string archiveOnDisk() const { return test::readFile(PathTool::UserDataPath()); }
    // The arguments go by position: the server's archive first, then the server's player id.
    Page_ArchieveConflict* openConflict(ui::WindowArgs args = {std::any(serverData()),
                                                               std::string("u-server")}) {
        open("Page_ArchieveConflict", std::move(args));
        play(0.5);
        return page<Page_ArchieveConflict>("Page_ArchieveConflict");
    }
    // A missing node or text component gives "?", so the comparison fails with a readable value
    // instead of a crash.
    std::string textOf(const std::string& path) {
        plat::Node* n = nodeOf("Page_ArchieveConflict", path);
        plat::Text* t = n ? n->getComponent<plat::Text>() : nullptr;
        return t ? t->text() : "?";
    }
    void type(const std::string& word) {
        plat::Node* n = nodeOf("Page_ArchieveConflict", "Tran_Frame/Tran_LoadGame/Ipt_Confirm");
        // A fatal assertion leaves only this helper, not the test that called it. It also needs a
        // void return type, which is why the helpers that assert return nothing.
        ASSERT_NE(n, nullptr);
        n->getComponent<plat::InputField>()->setText(word);
    }
    // Goes the whole way a player would: open the confirmation view, type the word, press OK. The
    // server archive can't be taken by one press.
    void takeServerArchive() {
        ASSERT_TRUE(press("Page_ArchieveConflict", "Tran_Frame/Tran_Main/Btn_LoadGame"));
        type("CONFIRM");
        ASSERT_TRUE(press("Page_ArchieveConflict", "Tran_Frame/Tran_LoadGame/Btn_Ok_LoadGame"));
    }
    void settle() {
        // Ends when the page has closed or is no longer busy with a choice. A timeout isn't
        // reported here, so the caller has to check the state afterwards.
        waitFor([&] {
            auto* conflict = page<Page_ArchieveConflict>("Page_ArchieveConflict");
            return !conflict || !conflict->IsChoosing();
        });
        frames(5);
    }

    // Members are destroyed in reverse order: header refers to services2, so it has to be declared
    // after it.
    test::ScriptedGameServer server;
    test::RecordingServices services2;
    // Both components belong to the scene node they were added to; these pointers only borrow
    // them.
    MyHttpClient* client = nullptr;
    HttpWrapper* http = nullptr;
    // The time function returns a constant, so it gives the same value in every run.
    GameHeaderSource header{services2, [] { return std::int64_t{1700000123}; }};
};

// The "Old" labels show the server's archive and the "Current" ones the device's. Moving between
// the two views only resizes the frame, from 1180 high to 1020 and back, and sends nothing to the
// server.
TEST_F(ArchiveConflictTest, ThePageComparesTheTwoArchivesInTheMainView) {
    deviceArchive("u-device", 12, 300);
    ASSERT_NE(openConflict(), nullptr);
    EXPECT_EQ(textOf("Tran_Frame/Tran_Main/Txt_OldLevel"), "40");
    EXPECT_EQ(textOf("Tran_Frame/Tran_Main/Txt_OldGold"), "9000");
    EXPECT_EQ(textOf("Tran_Frame/Tran_Main/Txt_CurrentLevel"), "12");
    EXPECT_EQ(textOf("Tran_Frame/Tran_Main/Txt_CurrentGold"), "300");
    // Looks the size up again on each call, because the frame changes between the checks.
    const auto frame = [&] {
        return nodeOf("Page_ArchieveConflict", "Tran_Frame")
            ->getComponent<plat::RectTransform>()
            ->sizeDelta();
    };
    EXPECT_FLOAT_EQ(frame().y, 1180.0f);
    EXPECT_TRUE(shown("Page_ArchieveConflict", "Tran_Frame/Tran_Main"));
    EXPECT_FALSE(shown("Page_ArchieveConflict", "Tran_Frame/Tran_LoadGame"));
    ASSERT_TRUE(press("Page_ArchieveConflict", "Tran_Frame/Tran_Main/Btn_LoadGame"));
    EXPECT_FLOAT_EQ(frame().y, 1020.0f);
    EXPECT_FALSE(shown("Page_ArchieveConflict", "Tran_Frame/Tran_Main"));
    EXPECT_FALSE(shown("Page_ArchieveConflict", "Tran_Frame/Tran_LoadGame/Btn_Ok_LoadGame"));
    ASSERT_TRUE(press("Page_ArchieveConflict", "Tran_Frame/Tran_LoadGame/Btn_CloseLoadGame"));
    EXPECT_FLOAT_EQ(frame().x, 1028.0f);
    EXPECT_FLOAT_EQ(frame().y, 1180.0f);
    EXPECT_TRUE(shown("Page_ArchieveConflict", "Tran_Frame/Tran_Main"));
    EXPECT_EQ(server.hits("fix_archive_conflict"), 0);
}

TEST_F(ArchiveConflictTest, TheConfirmationWordIsAcceptedInAnyCase) {
    deviceArchive("u-device", 12, 300);
    ASSERT_NE(openConflict(), nullptr);
    ASSERT_TRUE(press("Page_ArchieveConflict", "Tran_Frame/Tran_Main/Btn_LoadGame"));
    // Case is ignored but the rest must match exactly: "confirm " with a trailing space is wrong,
    // so the input isn't trimmed, and a beginning such as "conf" isn't enough.
    const struct {
        const char* typed;
        bool right;
    } cases[] = {{"confirm", true}, {"CONFIRM", true}, {"Confirm", true}, {"confirm ", false},
                 {"conf", false},   {"", false},       {"确认", false}};
    // Each round replaces the whole text, so right and wrong words in turn also show that the OK
    // button and the failure hint switch back and forth.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.typed);
        EXPECT_EQ(shown("Page_ArchieveConflict", "Tran_Frame/Tran_LoadGame/Btn_Ok_LoadGame"), c.right);
        EXPECT_EQ(shown("Page_ArchieveConflict", "Tran_Frame/Tran_LoadGame/Tran_InputFail"), !c.right);
    }
    // A wrong word sends nothing, even pressed by hand.
    type("nope");
    // The OK button is hidden for a wrong word, so the handler is called directly to show that it
    // checks the word itself. The frames after it give a mistaken request time to arrive.
    page<Page_ArchieveConflict>("Page_ArchieveConflict")->OnLoadGameOKBtnClick();
    frames(20);
    EXPECT_EQ(server.hits("fix_archive_conflict"), 0);
}

// Runs through argument lists that don't add up to a usable server archive, such as none at all or
// text where the data should be. The load button must be hidden, and a direct call to the choice
// must send nothing either.
TEST_F(ArchiveConflictTest, WithoutServerDataOnlyTheDeviceArchiveCanBeKept) {
    deviceArchive("u-device", 12, 300);
    // Taking each list by value gives a copy that can be moved from, since the elements of an
    // initializer list are const.
    for (ui::WindowArgs args : {ui::WindowArgs{}, ui::WindowArgs{std::any(serverData()), std::string()},
                                ui::WindowArgs{std::string("not data"), std::string("u-server")}}) {
        ASSERT_NE(openConflict(std::move(args)), nullptr);
        EXPECT_FALSE(shown("Page_ArchieveConflict", "Tran_Frame/Tran_Main/Btn_LoadGame"));
        page<Page_ArchieveConflict>("Page_ArchieveConflict")->ChooseServerArchive();
        frames(10);
        EXPECT_EQ(server.hits("fix_archive_conflict"), 0);
        // Closes the page so that the next round opens it with its own arguments.
        windows->ReturnBack(1);
        frames(2);
    }
    // Counted over the whole loop: three rounds, three messages.
    EXPECT_EQ(countLogged("服务器数据为空!!!"), 3u);
}

TEST_F(ArchiveConflictTest, KeepingTheDeviceArchiveReportsItThenLogsInAgainAndCloses) {
    deviceArchive("u-device", 12, 300);
    // Scripted before the page opens, because the log-in follows the choice without another press.
    server.answer("login", {Answer::reply({{"status", 0},
                                           {"user_id", "u-server"},
                                           {"openudid", kDeviceId},
                                           {"archive", ""},
                                           {"ab", {{"piece_type", "A"}}}})});
    ASSERT_NE(openConflict(), nullptr);
    // The close button of the confirmation view keeps the device archive too.
    ASSERT_TRUE(press("Page_ArchieveConflict", "Tran_Frame/Tran_Main/Btn_LoadGame"));
    ASSERT_TRUE(press("Page_ArchieveConflict", "Tran_Frame/Btn_Close"));
    // The page closing marks the end of the whole chain, so the requests and the file can be
    // checked from here on.
    ASSERT_TRUE(waitFor([&] { return !windows->ExistWindow("Page_ArchieveConflict"); }));
    // The server knows the chooser by the token, whose player is the server's id: the choice and
    // the upload name that player, and the device's archive goes on as that player's.
    EXPECT_EQ(server.received("fix_archive_conflict").at(0)["select_user_id"], "u-server");
    // A lower bound, since only the first upload matters here; at(0) picks it out whatever
    // follows.
    ASSERT_GE(server.hits("upload_archive"), 1);
    EXPECT_EQ(server.received("upload_archive").at(0)["user_id"], "u-server");
    // The upload carries the archive as text, which is parsed the same way as the file on disk.
    const std::optional<UserData> sent =
        UserData::FromArchiveText(server.received("upload_archive").at(0)["archive"].get<std::string>());
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->UserId.value_or(""), "u-server");
    EXPECT_EQ(sent->Gold, 300);
    EXPECT_GE(server.hits("login"), 1);
    // The device's progress stays; the new log-in only stamps its own fields.
    const std::optional<UserData> saved = UserData::FromArchiveText(archiveOnDisk());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->MaxPassLevelId, 12);
    EXPECT_EQ(saved->Gold, 300);
    EXPECT_EQ(saved->UserId.value_or(""), "u-server");
    // The archive as it was, under its old owner, stays in a kept copy.
    const std::vector<std::string> kept = ArchiveKeeper::KeptCopies();
    ASSERT_FALSE(kept.empty());
    const std::optional<UserData> copy = UserData::FromArchiveText(test::readFile(kept.back()));
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->UserId.value_or(""), "u-device");
}

// The device starts without a player id and keeps its own archive, so the id it ends up with can
// only have come from the server's side.
TEST_F(ArchiveConflictTest, ADeviceThatNeverLoggedInAdoptsTheServerIdOnceTheServerAgrees) {
    deviceArchive(std::nullopt, 2, 50);
    ASSERT_NE(openConflict(), nullptr);
    ASSERT_TRUE(press("Page_ArchieveConflict", "Tran_Frame/Tran_Main/Btn_Cancel"));
    ASSERT_TRUE(waitFor([&] { return server.hits("upload_archive") == 1; }));
    EXPECT_EQ(server.received("fix_archive_conflict").at(0)["select_user_id"], "u-server");
    // The upload already names the server's id; the device takes it once the upload is answered.
    EXPECT_EQ(server.received("upload_archive").at(0)["user_id"], "u-server");
    // Seeing the upload arrive isn't enough, as its answer may still be on the way. The wait is
    // therefore on the id in memory, and the file is read after that.
    ASSERT_TRUE(waitFor([&] { return user->GetUserData().UserId.value_or("") == "u-server"; }));
    const std::optional<UserData> saved = UserData::FromArchiveText(archiveOnDisk());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->UserId.value_or(""), "u-server");
    EXPECT_EQ(saved->Gold, 50);
}

TEST_F(ArchiveConflictTest, TakingTheServerArchiveReplacesTheDeviceOnlyAfterBothAnswersThenLogsOut) {
    deviceArchive("u-device", 12, 300);
    // The held answer freezes the flow between sending the choice and hearing back, which is the
    // moment this test is about.
    server.answer("fix_archive_conflict", {Answer::hold()});
    ASSERT_NE(openConflict(), nullptr);
    const std::string before = archiveOnDisk();
    takeServerArchive();
    ASSERT_TRUE(waitFor([&] { return server.hits("fix_archive_conflict") == 1; }));
    // The server has the request by now; these frames give the page a chance to apply the server's
    // copy too early, which the next checks would catch.
    frames(20);
    // Unanswered: nothing of the server copy is on the device yet, in memory or on disk.
    EXPECT_EQ(archiveOnDisk(), before);
    EXPECT_EQ(user->GetUserData().MaxPassLevelId, 12);
    server.release();
    // The log line of the scene change is the sign that the flow has finished, so the file is read
    // only after it.
    ASSERT_TRUE(waitFor([&] { return countLogged("SceneLoader--ChangeScene2Luanch!!!") == 1; }));
    EXPECT_EQ(server.received("fix_archive_conflict").at(0)["select_user_id"], "u-server");
    // Taking the server's archive also sends one upload, and the device is replaced only after
    // that is answered too.
    EXPECT_EQ(server.hits("upload_archive"), 1);
    const std::optional<UserData> saved = UserData::FromArchiveText(archiveOnDisk());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->MaxPassLevelId, 40);
    EXPECT_EQ(saved->Gold, 9000);
    EXPECT_EQ(saved->UserId.value_or(""), "u-server");
    EXPECT_EQ(http->LoginState(), ELoginState::None);  // logged out
    // The device's archive stays recoverable in a copy no later save rotates out.
    const std::vector<std::string> kept = ArchiveKeeper::KeptCopies();
    ASSERT_FALSE(kept.empty());
    const std::optional<UserData> copy = UserData::FromArchiveText(test::readFile(kept.back()));
    ASSERT_TRUE(copy.has_value());
    // Level 12 and the old id show that the copy was made from the device's archive before the
    // replacement.
    EXPECT_EQ(copy->MaxPassLevelId, 12);
    EXPECT_EQ(copy->UserId.value_or(""), "u-device");
}

// Every way the choice can end without the server's agreement leaves the archive file as it was,
// byte for byte, and the player can choose again.
TEST_F(ArchiveConflictTest, EveryCloseAndFailurePathLeavesTheArchiveFileAsItWas) {
    enum class Do { CloseButton, KeepButton, CloseOperation, BackKey, TakeServer };
    // An empty answer list means the default set in the loop: success for the choice and the
    // upload, refusal for the log-in. A case therefore names only the step where it departs from
    // that.
    const struct {
        const char* name;
        Do action;
        std::vector<Answer> resolve;
        std::vector<Answer> upload;
        std::vector<Answer> login;
        bool closePageMidway;
        // True only where the server accepted both the choice and the upload, so the player id may
        // change while the progress must not.
        bool ownerTaken = false;
    } cases[] = {
        {"close button, the choice refused",
         Do::CloseButton,
         {Answer::reply({{"status", 3}})},
         {},
         {},
         false},
        {"keep button, the server fails", Do::KeepButton, {Answer::http(500)}, {}, {}, false},
        {"the page's close operation, a garbled answer",
         Do::CloseOperation,
         {Answer::raw("{{{")},
         {},
         {},
         false},
        {"keep button, the upload refused", Do::KeepButton, {}, {Answer::reply({{"status", 9}})}, {}, false},
        // The server took the choice and the archive here: only the owner's id has changed.
        {"keep button, the log-in after it refused",
         Do::KeepButton,
         {},
         {},
         {Answer::reply({{"status", 4}})},
         false,
         true},
        {"the back key does nothing here", Do::BackKey, {}, {}, {}, false},
        {"server archive, the choice refused",
         Do::TakeServer,
         {Answer::reply({{"status", 3}})},
         {},
         {},
         false},
        {"server archive, the server fails", Do::TakeServer, {Answer::http(502)}, {}, {}, false},
        {"server archive, the upload fails", Do::TakeServer, {}, {Answer::http(500)}, {}, false},
        {"server archive, the page gone before the answer", Do::TakeServer, {Answer::hold()}, {}, {}, true},
    };
    // All cases share one fixture, so hit counts and log lines add up from round to round, and
    // each round has to restore the archive and the scripted answers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("fix_archive_conflict",
                      c.resolve.empty() ? std::vector<Answer>{Answer::reply({{"status", 0}})} : c.resolve);
        server.answer("upload_archive",
                      c.upload.empty() ? std::vector<Answer>{Answer::reply({{"status", 0}})} : c.upload);
        // The log-in is refused by default, so no case ends in a completed one.
        server.answer("login",
                      c.login.empty() ? std::vector<Answer>{Answer::reply({{"status", 4}})} : c.login);
        // Rewrites the id as well as the progress: the case with ownerTaken leaves "u-server"
        // behind, and the next one needs "u-device" again.
        deviceArchive("u-device", 12, 300);
        Page_ArchieveConflict* conflict = openConflict();
        ASSERT_NE(conflict, nullptr);
        // Taken after the page has opened, so a later difference comes from the choice and not
        // from opening.
        const std::string before = archiveOnDisk();
        ASSERT_FALSE(before.empty());
        // Hits from earlier rounds are still counted, so the wait below looks for one more than
        // this number.
        const int reports = server.hits("fix_archive_conflict");
        switch (c.action) {
            case Do::CloseButton: ASSERT_TRUE(press("Page_ArchieveConflict", "Tran_Frame/Btn_Close")); break;
            case Do::KeepButton:
                ASSERT_TRUE(press("Page_ArchieveConflict", "Tran_Frame/Tran_Main/Btn_Cancel"));
                break;
            case Do::CloseOperation: conflict->OnCloseBtnClick(); break;
            case Do::BackKey: conflict->HandleSystemBack(); break;
            case Do::TakeServer: takeServerArchive(); break;
        }
        // The back key makes no choice, so there is no request to wait for.
        if (c.action != Do::BackKey) {
            ASSERT_TRUE(waitFor([&] { return server.hits("fix_archive_conflict") == reports + 1; }));
        }
        if (c.closePageMidway) {
            // Going back to the page underneath closes the dialog while its request is still held;
            // the answer is released only then, so it arrives with no page to receive it.
            windows->ReturnBack("Page_Full");
            frames(3);
            server.release();
            // The condition is never true, so this simply runs 300 rounds, at least 150
            // milliseconds, to let the late answer arrive. The result is ignored on purpose.
            waitFor([&] { return false; }, 300);
        } else {
            settle();
            // Still open, ready for another choice.
            ASSERT_TRUE(windows->ExistWindow("Page_ArchieveConflict"));
            EXPECT_FALSE(conflict->IsChoosing());
        }
        frames(10);
        // With ownerTaken the file differs by the new id, so the exact comparison is left out and
        // the checks below cover level and id.
        if (!c.ownerTaken) {
            EXPECT_EQ(archiveOnDisk(), before);
        }
        EXPECT_EQ(user->GetUserData().MaxPassLevelId, 12);
        EXPECT_EQ(user->GetUserData().UserId.value_or(""), c.ownerTaken ? "u-server" : "u-device");
        // The count covers all rounds so far, so zero means that no case up to here has left for
        // the launch scene.
        EXPECT_EQ(countLogged("SceneLoader--ChangeScene2Luanch!!!"), 0u);
        // The midway case has closed the dialog already; in the others it is still open and must
        // go before the next round opens it again.
        if (windows->ExistWindow("Page_ArchieveConflict")) {
            windows->ReturnBack("Page_Full");
            frames(3);
        }
    }
}

}  // namespace archive_conflict_test
}  // namespace m3
