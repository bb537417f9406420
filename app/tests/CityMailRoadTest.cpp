// The game run in-process, headless, against the development server on a loopback port: a mail
// added by the server's mail command and two announcements from its announcements file reach the
// city's mail button; its taps show the announcements one by one; a gift code added by the
// server's gift-code command is redeemed through the gift-code page and an unknown one refused;
// with the server stopped, the mail button keeps its count and the city waits on nothing.

#include "app/GameApp.h"
#include "app/tests/RoadKit.h"
#include "app/tests/ServerRoadKit.h"
#include "tools/m3server/GameServer.h"
#include "tools/m3server/ServiceCommands.h"

#include "pages/city/Page_Announcement.h"
#include "pages/city/Page_City.h"
#include "pages/city/Page_InputCDK.h"
#include "pages/rewards/Page_AwardBoxOpen.h"
#include "pages/rewards/Page_AwardGeneral.h"

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_Tips.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace m3::app {
namespace city_mail_road_test {

using road::press;
using road::shownPage;

// The pointers in argv point into args' own strings, which is why args is taken by value: the
// buffers are writable and live until the command returns. The caller passes the program name
// first, and argc counts it.
int runCommand(int (*command)(int, char**), std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return command(static_cast<int>(argv.size()), argv.data());
}

// Gives false, pressing nothing, for a null node, one without a button, a hidden one or one that
// is not interactable, so a step can stay where it is and try again on the next frame.
bool pressNode(plat::Node* node) {
    plat::Button* button = node ? node->getComponent<plat::Button>() : nullptr;
    if (!button || !node->activeInHierarchy() || !button->isInteractable()) return false;
    button->press();
    return true;
}

std::int32_t gold() {
    return UserDataManager::instance()->GetUserData().Gold;
}

// The notice overlay's message while it shows; null otherwise.
const plat::Text* tipsText() {
    // The text counts only while it is active in the hierarchy: a node that exists but is hidden
    // gives null, so a step waiting for a message is not satisfied by the overlay's mere presence.
    const ui::Permanent_Tips* tips = ui::Permanent_Tips::instance();
    const plat::Node* text = tips ? tips->node().find("Tran_Frame/Txt_TipsContent") : nullptr;
    return text && text->activeInHierarchy() ? text->getComponent<plat::Text>() : nullptr;
}

// What the road saw, filled in step by step and judged by the test afterwards. The starting values
// fail the test's checks, so a step that never ran cannot pass: with both gold fields at -1, for
// instance, the check compares -1 with 49.
struct RoadEnd {
    int code = -1;
    bool done = false;
    int lastStep = -1;  // where a road that did not finish stopped
    int mailCommand = -1, codeCommand = -1;
    std::int32_t countAtFetch = -1;  // the mail button's count once the mailbox arrived
    std::vector<std::string> announcementTitles;
    std::vector<std::int32_t> countsAfterEach;
    std::int32_t goldBeforeCode = -1, goldAfterCode = -1;
    bool codePageWaitedForAward = false;
    bool codePageClosedAfterAward = false;
    std::string refusedTips;
    bool refusedPageStays = false;
    std::int32_t countWithServerStopped = -1;
    bool mailButtonShownStopped = false;
    bool cityWaitsOnNothing = false;
};

// Starts the server, seeds it, then runs the game with a callback that moves through the steps
// frame by frame. A setup failure returns early with done still false, which stops the test at its
// first assertion.
RoadEnd mailRoad() {
    RoadEnd end;
    road::Folder data("m3mail-");
    road::Folder serverData("m3mail-server-");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the server opens the folder.
    std::ofstream(serverData.path / "announces.json") << R"([
        {"id": "news-1", "title": "First news", "content": "The spring event starts today."},
        {"id": "news-2", "title": "Second news", "content": "<b>Markup</b> shows as sent."}])";
    GameServerOptions serverOptions;
    serverOptions.DataDir = serverData.path;
    auto opened = GameServer::Open(serverOptions);
    if (!opened) {
        ADD_FAILURE() << opened.error();
        return end;
    }
    std::unique_ptr<GameServer> server = std::move(opened).value();
    if (auto started = server->Start(); !started) {
        ADD_FAILURE() << started.error();
        return end;
    }
    // The command writes to the folder of a server that is already running, so the code must be
    // accepted without a restart.
    end.codeCommand = runCommand(RunCDKeyCommand, {"m3server", "cdkey", "--data", serverData.path.string(),
                                                   "--code", "SPRING-26", "--award", "Gold=50"});

    if (!road::writeReturningPlayer(data.path, 20)) return end;
    GameOptions o = road::headless(data.path, 5, 20000);
    o.router = server->RouterUrl();
    o.caFile = server->CaFile();
    // The order matters for reading a failure, since lastStep prints the position: 0 is Login, 6
    // is Award, 10 is Done. Announce and AnnounceClosed alternate, once for each announcement; the
    // other steps run straight on.
    enum class Step {
        Login,
        City,
        Fetched,
        Announce,
        AnnounceClosed,
        Code,
        Award,
        CodeClosed,
        Refused,
        Stopped,
        Done
    };
    road::Steps<Step> steps{Step::Login};
    std::size_t announcesSeen = 0;
    int signInShown = 0;
    int treasureShown = 0;
    bool signInDone = false;
    bool refusedSent = false;
    GameApp app(o);
    // The callback captures the locals by reference, which holds because run returns only after
    // the last frame, while they are all still alive.
    end.code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        auto settled = [&](bool ready, int wait) { return steps.settled(ready, frame, wait); };
        auto next = [&](Step s) { steps.next(s); };
        // Looked up again in each frame and never kept, because pages open and close between
        // frames.
        Page_City* city = shownPage<Page_City>("Page_City");
        HttpWrapper* http = HttpWrapper::instance();
        ui::WindowHandler* windows = ui::WindowHandler::Current();
        // The road then ends with done false, and the test's message names the step it was stuck
        // in.
        if (frame > 18000) platform.app().quit();  // a step that never came
        // The day's sign-in pops up over the city on its own: closed, and its box claimed.
        if (ui::UIBase* signIn = shownPage("Page_SignIn"); signIn && ++signInShown > 30) {
            // The count goes up only in frames where the page is shown, so the close comes on the
            // 31st such frame; the reset gives the page another 31 before a second try.
            signIn->OnCloseBtnClick();
            signInShown = 0;
        }
        if (auto* box = shownPage<Page_AwardBoxOpen>("Page_AwardBoxOpen");
            box && box->Stage() == Page_AwardBoxOpen::EStage::Claimable) {
            // The City step does not go on until a box has been claimed here. These pop-ups are
            // handled ahead of the switch because they do not depend on the current step.
            box->OnCliamBtnClick();
            signInDone = true;
        }
        road::closeTreasurePopUp(treasureShown);
        end.lastStep = static_cast<int>(steps.step);
        // The server answers on its own clock: frames wait for it rather than running past it on a
        // loaded machine.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        switch (steps.step) {
            case Step::Login:
                // The press is tried only once the page has settled, and the step changes only if
                // the press succeeds; otherwise the next frame tries again.
                if (ui::UIBase* page = shownPage("Page_Login");
                    settled(page != nullptr, 90) && press(*page, "Tran_Btns/Btn_Login"))
                    next(Step::City);
                return;
            case Step::City:
                // The mail command needs the user id the server gave at login, and an open pop-up
                // would be in the way of the mail button, so both are waited for.
                if (!settled(city && http && !http->ServerUserId().empty() && signInDone &&
                                 !windows->ExistWindow("Page_SignIn") &&
                                 !windows->ExistWindow("Page_EndlessTreasure") &&
                                 !windows->ExistWindow("Page_AwardBoxOpen"),
                             60))
                    return;
                end.mailCommand =
                    runCommand(RunMailCommand, {"m3server", "mail", "--data", serverData.path.string(),
                                                "--user", http->ServerUserId(), "--award", "Gold=5"});
                // Asked for after the mail was added, so that the reply can contain it.
                http->RequestGetEmail();
                next(Step::Fetched);
                return;
            case Step::Fetched:
                // The exact sizes matter: a mailbox fetched before the mail command, with two
                // announcements and no mail, does not pass.
                if (!settled(city && http->EmailData && http->EmailData->emails.size() == 1 &&
                                 http->EmailData->announces.size() == 2,
                             30))
                    return;
                end.countAtFetch = city->GetHintEmailCount();
                next(Step::Announce);
                return;
            case Step::Announce:
                if (!settled(city != nullptr && !windows->ExistWindow("Page_Announcement"), 20)) return;
                // This step is entered three times. The first records nothing, the next two record
                // 2 and then 1, and the third goes on to the gift code without pressing the
                // button, so the mail itself stays unopened.
                if (announcesSeen > 0) end.countsAfterEach.push_back(city->GetHintEmailCount());
                if (announcesSeen == 2) {
                    next(Step::Code);
                } else if (pressNode(city->Button("Btn_Email"))) {
                    next(Step::AnnounceClosed);
                }
                return;
            case Step::AnnounceClosed:
                if (auto* page = shownPage<Page_Announcement>("Page_Announcement");
                    settled(page != nullptr, 30)) {
                    // A title that is no longer alive is recorded as empty, which fails the
                    // comparison in the test instead of being dereferenced.
                    end.announcementTitles.push_back(page->Txt_Title.alive() ? page->Txt_Title->text() : "");
                    press(*page, "SafePanel/Btn_Ok");
                    ++announcesSeen;
                    next(Step::Announce);
                }
                return;
            case Step::Code:
                // The page is requested only while it neither exists nor is pending, so the frames
                // it takes to open do not request it again.
                if (auto* page = shownPage<Page_InputCDK>("Page_InputCDK")) {
                    if (!settled(true, 40)) return;
                    // Read just before the code is sent, so gold from the sign-in box is already
                    // in it and only the code's 50 should make the difference.
                    end.goldBeforeCode = gold();
                    // The spaces around the code are deliberate: redemption must still match
                    // SPRING-26.
                    page->Ipt_CDKey->setText("  SPRING-26 ");
                    page->OnOkBtnClick();
                    next(Step::Award);
                } else if (!windows->ExistWindow("Page_InputCDK") &&
                           !windows->IsPendingWindow("Page_InputCDK")) {
                    windows->ShowWindow("Page_InputCDK");
                }
                return;
            case Step::Award:
                if (auto* award = shownPage<Page_AwardGeneral>("Page_AwardGeneral");
                    settled(award != nullptr, 90)) {
                    // Read while the award page is still open, so the gold must already be in the
                    // user data by then, not only after the page closes.
                    end.goldAfterCode = gold();
                    end.codePageWaitedForAward = windows->ExistWindow("Page_InputCDK");
                    award->OnCloseBtnClick();
                    next(Step::CodeClosed);
                }
                return;
            case Step::CodeClosed:
                // The road closes only the award page; the gift-code page has to go away by itself
                // for this step to pass.
                if (settled(
                        !windows->ExistWindow("Page_AwardGeneral") && !windows->ExistWindow("Page_InputCDK"),
                        20)) {
                    end.codePageClosedAfterAward = true;
                    windows->ShowWindow("Page_InputCDK");
                    next(Step::Refused);
                }
                return;
            case Step::Refused:
                // refusedSent keeps the bad code from being sent again in each frame the page
                // stays open; later frames fall through to waiting for the notice.
                if (auto* page = shownPage<Page_InputCDK>("Page_InputCDK"); page && !refusedSent) {
                    page->Ipt_CDKey->setText("NOT-A-CODE");
                    page->OnOkBtnClick();
                    refusedSent = true;
                } else if (settled(tipsText() != nullptr, 20)) {
                    // The message and the page's presence are read before the lines below dismiss
                    // the notice and close the page.
                    end.refusedTips = tipsText()->text();
                    end.refusedPageStays = windows->ExistWindow("Page_InputCDK");
                    ui::Permanent_Tips::instance()->OnCenterBtnClick();
                    if (auto* codePage = shownPage<Page_InputCDK>("Page_InputCDK"))
                        codePage->OnCloseBtnClick();
                    // Stopped before the request is made, so that the fetch meets a server that is
                    // gone.
                    server->Stop();
                    http->RequestGetEmail();
                    next(Step::Stopped);
                }
                return;
            case Step::Stopped:
                // Long enough for the refused connection and any retry the client makes.
                if (settled(city != nullptr, 900)) {
                    // Of the three at the fetch, two announcements were read, so 1 must remain; a
                    // failed fetch that cleared the mailbox would show up here.
                    end.countWithServerStopped = city->GetHintEmailCount();
                    end.mailButtonShownStopped = city->Button("Btn_Email")->activeInHierarchy();
                    end.cityWaitsOnNothing = !city->IsExistOpenWindowAction() && !city->IsInCityBlock();
                    next(Step::Done);
                }
                return;
            case Step::Done:
                end.done = true;
                platform.app().quit();
                return;
        }
    });
    // Covers a road that ended before the Refused step; after a full road the server has already
    // been stopped once.
    server->Stop();
    return end;
}

TEST(CityMailRoadTest, TheServersMailAnnouncementsAndGiftCodesReachTheCityAndAStoppedServerHangsNothing) {
    const RoadEnd end = mailRoad();
    // Checked first, since the other fields mean something only when every step has run.
    ASSERT_TRUE(end.done) << "code " << end.code << ", stopped at step " << end.lastStep;
    EXPECT_EQ(end.codeCommand, 0);
    EXPECT_EQ(end.mailCommand, 0);
    EXPECT_EQ(end.countAtFetch, 3) << "one mail, two unread announcements";
    EXPECT_EQ(end.announcementTitles, (std::vector<std::string>{"First news", "Second news"}));
    EXPECT_EQ(end.countsAfterEach, (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(end.goldAfterCode, end.goldBeforeCode + 50);
    EXPECT_TRUE(end.codePageWaitedForAward) << "the gift-code page waits for the award page";
    EXPECT_TRUE(end.codePageClosedAfterAward);
    EXPECT_EQ(end.refusedTips, "This gift code is not valid.");
    EXPECT_TRUE(end.refusedPageStays);
    EXPECT_EQ(end.countWithServerStopped, 1);
    EXPECT_TRUE(end.mailButtonShownStopped);
    EXPECT_TRUE(end.cityWaitsOnNothing);
}

}  // namespace city_mail_road_test
}  // namespace m3::app
