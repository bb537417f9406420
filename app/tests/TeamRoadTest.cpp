// The game run in-process, headless, against the development server on a loopback port: a named
// player with gold logs in, opens the team window from the city, sees it connect to the server's team
// socket, founds a team (paid once, only when the server made it) and sends a chat line that comes
// back from the team server as a new row of the chat list.

#include "app/GameApp.h"
#include "app/tests/RoadKit.h"
#include "app/tests/TeamRoadKit.h"
#include "tools/m3server/GameServer.h"

#include "team/net/ChatData.h"
#include "team/pages/LoopList_Team_Chat.h"
#include "team/pages/Page_Team.h"
#include "team/pages/TeamPageServices.h"
#include "team/state/TeamManager.h"

#include "data/UserData.h"
#include "data/UserDataManager.h"
#include "ui/framework/WindowHandler.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace m3::app {
namespace team_road_test {

using road::shownPage;

// The named player starts with this much gold. One founding at 100 leaves 250 - 100 = 150; a
// second charge would leave 50, so the gold checks below catch a double payment.
constexpr std::int32_t kGold = 250;

// Reads the live user data at each call, so a caller that wants to compare before and after must
// store the value itself.
std::int32_t gold() {
    return UserDataManager::instance()->GetUserData().Gold;
}

// Null while no team page services are current. The pointer is borrowed and fetched again in each
// frame that needs it, never kept between steps.
const team::TeamManager* teams() {
    const team::TeamPageServices* services = team::TeamPageServices::Current();
    return services ? services->Manager() : nullptr;
}

// What the run saw, copied out so that the test can judge it after the game and server are gone.
// The gold fields start at -1 and the flags at false, so a step that was never reached cannot pass
// for a good result.
struct RoadEnd {
    int code = -1;
    bool done = false;
    bool sawConnecting = false;  // the window waited for the socket before the online view
    bool online = false;
    std::int32_t goldBeforeCreate = -1;
    std::int32_t goldInTeam = -1;
    bool chatTabOpen = false;
    std::size_t rowsBeforeSend = 0;
    std::size_t sentRows = 0;  // rows of the sent line once the server answered
    std::int32_t goldAtEnd = -1;
};

// Runs server and game in one process and walks the steps from the frame callback. A set-up
// failure returns the untouched defaults, whose online is false, so the test's first assertion
// stops there.
RoadEnd teamRoad() {
    RoadEnd end;
    road::Folder data("m3team-");
    road::Folder serverData("m3team-server-");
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
    // The player must be on disk before the GameApp is made, as the options point the game at this
    // folder.
    if (!road::writeNamedPlayer(data.path, kGold)) return end;
    GameOptions o = road::headless(data.path, 5, 12000);
    o.router = server->RouterUrl();
    o.caFile = server->CaFile();
    enum class Step { Login, City, Online, InTeam, Echo, Done };
    road::Steps<Step> steps{Step::Login};
    const std::string line = "hello team";
    // Rows are counted by exact content, so the search uses this form; the typed line with its
    // plain space would match no row.
    const std::string sent = "hello\u00A0team";  // spaces travel as no-break spaces
    GameApp app(o);
    // Called for each frame. Returning without next() leaves the step as it is, so the same case
    // is tried again in the following frame.
    end.code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        auto settled = [&](bool ready, int wait) { return steps.settled(ready, frame, wait); };
        auto next = [&](Step s) { steps.next(s); };
        // Frame 5999 is the first to satisfy this; a run still going then quits with done left
        // false instead of hanging.
        if (frame % 6000 == 5999) platform.app().quit();  // a step that never came
        switch (steps.step) {
            case Step::Login:
                if (ui::UIBase* page = shownPage("Page_Login");
                    settled(page != nullptr, 90) && road::press(*page, "Tran_Btns/Btn_Login"))
                    next(Step::City);
                return;
            case Step::City:
                if (settled(shownPage("Page_City") != nullptr, 60)) {
                    ui::WindowHandler::Current()->ShowWindow(team::Page_Team::kPageName);
                    next(Step::Online);
                }
                return;
            case Step::Online: {
                auto* page = shownPage<team::Page_Team>(team::Page_Team::kPageName);
                if (!page) return;
                // Looked at before the early return below, because the loading view can only be
                // caught in the frames before the online view is up.
                if (page->Tran_Loading.get() && page->Tran_Loading->activeSelf()) end.sawConnecting = true;
                const team::TeamPageServices* services = team::TeamPageServices::Current();
                if (!settled(services && services->IsOnline() && page->Tran_Online->activeSelf(), 10)) return;
                end.online = true;
                // The gold must be read before foundTeam, which starts the purchase.
                end.goldBeforeCreate = gold();
                road::foundTeam(*page, "Night Owls");
                next(Step::InTeam);
                return;
            }
            case Step::InTeam: {
                auto* page = shownPage<team::Page_Team>(team::Page_Team::kPageName);
                const team::TeamManager* manager = teams();
                // Waits for both the manager's state and the shown view: the chat field used below
                // belongs to the in-team view.
                if (!page || !settled(manager && manager->IsInTeam() && page->Tran_TeamIn->activeSelf(), 30))
                    return;
                end.goldInTeam = gold();
                end.chatTabOpen = page->TeamInLabelType() == team::PageTeamInLabelType::Chat;
                // Counted before sending, so that Echo waits for an increase over this number and
                // not just for a matching row.
                end.rowsBeforeSend = road::wordsRows(*page, sent);
                plat::InputField& field = *page->Ipt_SendMessage;
                field.setText(line);
                field.select();
                // No send button is pressed here; ending the edit with Done is what submits the
                // line.
                field.endEdit(plat::KeyboardStatus::Done);
                next(Step::Echo);
                return;
            }
            case Step::Echo: {
                auto* page = shownPage<team::Page_Team>(team::Page_Team::kPageName);
                if (!page || !settled(road::wordsRows(*page, sent) > end.rowsBeforeSend, 30)) return;
                end.sentRows = road::wordsRows(*page, sent);
                // Read again after the echo, so a second charge arriving later than the founding
                // would still show.
                end.goldAtEnd = gold();
                end.done = true;
                platform.app().quit();
                return;
            }
            case Step::Done: return;
        }
    });
    server->Stop();
    return end;
}

TEST(TeamRoadTest, ATeamFoundedOverTheServerCostsAHundredGoldOnceAndItsChatComesBack) {
    // online and done are asserted, not merely expected, since the fields checked after each of
    // them are filled in only once that point was reached.
    const RoadEnd end = teamRoad();
    ASSERT_TRUE(end.online) << "code " << end.code;
    EXPECT_TRUE(end.sawConnecting);
    EXPECT_EQ(end.goldBeforeCreate, kGold);
    ASSERT_TRUE(end.done) << "code " << end.code;
    EXPECT_EQ(end.goldInTeam, kGold - 100);
    EXPECT_TRUE(end.chatTabOpen);
    EXPECT_EQ(end.rowsBeforeSend, 0U);
    EXPECT_EQ(end.sentRows, 1U) << "the line comes back once";
    EXPECT_EQ(end.goldAtEnd, kGold - 100);
}

}  // namespace team_road_test
}  // namespace m3::app
