// The game run in-process, headless, against the development server on a loopback port: a returning
// player joins the medal race by a won level; with the server's clock past the race's end and its
// settlement, the final standings page shows the server's settled room, and Claim tapped twice pays
// the own place's gold once, into the archive on disk. A restart over the same folder offers only
// Continue, and a claim tapped anyway pays nothing.

#include "app/GameApp.h"
#include "app/tests/RoadKit.h"
#include "app/tests/ServerRoadKit.h"
#include "tools/m3server/ActivityEndpoints.h"
#include "tools/m3server/GameServer.h"
#include "tools/m3server/RoomEndpoints.h"

#include "pages/events/Page_MedalActivityRankAward.h"
#include "pages/rewards/Page_AwardBoxOpen.h"

#include "data/UserData.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/WindowHandler.h"

#include "core/files/PathTool.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace m3::app {
namespace medal_race_road_test {

using events::Page_MedalActivityRankAward;
using road::press;
using road::shownPage;

constexpr const char* kClaimPath = "SafePanel/Tran_Bottom/Btns/Btn_Claim";
constexpr std::int32_t kWonMedals = 2;
constexpr const char* kPopups[] = {"Page_SignIn", "Page_EndlessTreasure"};

std::int32_t gold() {
    return UserDataManager::instance()->GetUserData().Gold;
}

// The gold of the archive on disk; -1 when it does not read.
std::int32_t goldOnDisk() {
    const ArchiveRead disk = UserDataManager::ReadArchive(PathTool::UserDataPath());
    if (disk.kind != ArchiveRead::Kind::Text) return -1;
    const std::optional<UserData> saved = UserData::FromArchiveText(disk.text);
    return saved ? saved->Gold : -1;
}

bool shownActive(const plat::Node* node) {
    return node != nullptr && node->activeInHierarchy();
}

// What one start of the game saw of the settled race.
struct RunEnd {
    int code = -1;
    bool done = false;
    int lastStep = -1;
    bool joined = false;            // the won level put the player in a server room
    bool askedSettledRoom = false;  // the page asked the server for the room after the clock moved
    std::int32_t place = 0;         // the own place in the room the page shows
    std::size_t members = 0;        // rows of the shown room
    std::int32_t ownIndex = -1;     // the own entry among them
    std::int32_t ownScore = -1;     // the own entry's medals
    std::int32_t placesAbove = -1;  // members with more medals than the own entry
    std::string rankText;
    bool claimShown = false, continueShown = false;
    std::string skin;
    std::int32_t goldBefore = -1, goldAfter = -1, diskGoldAfter = -1;
    bool boxShown = false;  // the award box page opened after the claim
    bool claimedMark = false;
};

enum class Start { First, Restart };

RunEnd raceRun(GameServer& server, const road::Folder& data, Start start) {
    RunEnd end;
    GameOptions o = road::headless(data.path, 7, 20000);
    o.router = server.RouterUrl();
    o.caFile = server.CaFile();
    enum class Step { Login, City, Joined, Standings, Back, Done };
    road::Steps<Step> steps{Step::Login};
    int popupShown = 0;
    bool signInDone = false;
    std::uint64_t seqAtShow = 0;
    GameApp app(o);
    end.code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        auto settled = [&](bool ready, int wait) { return steps.settled(ready, frame, wait); };
        auto next = [&](Step s) { steps.next(s); };
        HttpWrapper* http = HttpWrapper::instance();
        UserDataManager* user = UserDataManager::instance();
        ui::WindowHandler* windows = ui::WindowHandler::Current();
        if (frame > 18000) platform.app().quit();  // a step that never came
        // The day's sign-in and the treasure event pop up over the city on their own: closed, and the
        // sign-in's box claimed; the award box of the claim is claimed the same way.
        for (const char* popup : kPopups)
            if (ui::UIBase* page = shownPage(popup); page && ++popupShown > 30) {
                page->OnCloseBtnClick();
                popupShown = 0;
            }
        if (auto* box = shownPage<Page_AwardBoxOpen>("Page_AwardBoxOpen")) {
            if (steps.step == Step::Back) end.boxShown = true;
            if (box->Stage() == Page_AwardBoxOpen::EStage::Claimable) {
                box->OnCliamBtnClick();
                signInDone = true;
            }
        }
        end.lastStep = static_cast<int>(steps.step);
        // The server answers on its own clock: frames wait for it rather than running past it.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        const bool cityOnly = shownPage("Page_City") && windows && !windows->ExistWindow("Page_SignIn") &&
                              !windows->ExistWindow("Page_EndlessTreasure") &&
                              !windows->ExistWindow("Page_AwardBoxOpen");
        switch (steps.step) {
            case Step::Login:
                if (ui::UIBase* page = shownPage("Page_Login");
                    settled(page != nullptr, 90) && press(*page, "Tran_Btns/Btn_Login"))
                    next(Step::City);
                return;
            case Step::City:
                // A restart on a later server day may or may not sign in again: it waits longer.
                if (!settled(cityOnly && http && http->MedalActivityInfo &&
                                 (start == Start::Restart || signInDone),
                             signInDone ? 60 : 600))
                    return;
                if (start == Start::First) {
                    http->OnActivityLevelStart(true, kWonMedals);
                    http->OnActivityVictory(true, kWonMedals);
                    next(Step::Joined);
                } else {
                    seqAtShow = server.RecordedCount();
                    windows->ShowWindow(Page_MedalActivityRankAward::kPageName);
                    next(Step::Standings);
                }
                return;
            case Step::Joined:
                if (!settled(http->GetMedalActivityTimeState() == EMedalActivityTimeState::ServerJoin, 30))
                    return;
                end.joined = true;
                // Past the race's end and its settlement time.
                server.SetNowMs(server.StartedMs() + (kSampleEventSeconds + kSampleMedalAwardSeconds) * 1000 +
                                60'000);
                seqAtShow = server.RecordedCount();
                windows->ShowWindow(Page_MedalActivityRankAward::kPageName);
                next(Step::Standings);
                return;
            case Step::Standings: {
                auto* page = shownPage<Page_MedalActivityRankAward>(Page_MedalActivityRankAward::kPageName);
                if (!settled(page && !page->IsLoading(), 30)) return;
                for (const GameServerRequest& r : server.Requests())
                    end.askedSettledRoom = end.askedSettledRoom ||
                                           (r.Seq > seqAtShow && r.Id == "new_medal_game" && r.Status == 0);
                const auto& entries = page->GetStandings().Entries();
                end.members = entries.size();
                end.ownIndex = page->GetStandings().OwnEntryIndex();
                if (end.ownIndex >= 0 && static_cast<std::size_t>(end.ownIndex) < entries.size()) {
                    const auto& own = entries[static_cast<std::size_t>(end.ownIndex)].Data;
                    end.place = own.rank;
                    end.ownScore = own.score;
                    end.placesAbove = 0;
                    for (const auto& e : entries) end.placesAbove += e.Data.score > own.score ? 1 : 0;
                }
                end.rankText = page->Txt_Rank.alive() ? page->Txt_Rank->text() : "";
                end.claimShown = page->Btn_Claim.alive() && shownActive(&page->Btn_Claim->node());
                end.continueShown = page->Btn_Continue.alive() && shownActive(&page->Btn_Continue->node());
                end.skin = page->Skin();
                end.goldBefore = gold();
                if (start == Start::First) {
                    // Two taps on one frame: the button's own and one more reaching the page.
                    press(*page, kClaimPath);
                    page->OnClaimBtnClick();
                } else {
                    // The hidden Claim reached anyway, twice.
                    page->OnClaimBtnClick();
                    page->OnClaimBtnClick();
                }
                end.diskGoldAfter = goldOnDisk();
                next(Step::Back);
                return;
            }
            case Step::Back:
                if (!settled(cityOnly && !windows->ExistWindow(Page_MedalActivityRankAward::kPageName), 90))
                    return;
                end.goldAfter = gold();
                end.claimedMark = user->IsClaimedMedalFinalAward();
                next(Step::Done);
                return;
            case Step::Done:
                end.done = true;
                platform.app().quit();
                return;
        }
    });
    return end;
}

TEST(MedalRaceRoadTest, TheSettledRoomsPlaceAwardIsClaimedOnceAndNotAgainAfterARestart) {
    road::Folder data("m3medal-");
    road::Folder serverData("m3medal-server-");
    std::unique_ptr<GameServer> server = road::startServer(serverData);
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(road::writeReturningPlayer(data.path, 20));

    const RunEnd first = raceRun(*server, data, Start::First);
    ASSERT_TRUE(first.done) << "code " << first.code << ", stopped at step " << first.lastStep;
    EXPECT_TRUE(first.joined);
    EXPECT_TRUE(first.askedSettledRoom);
    EXPECT_EQ(first.members, 10u) << "nine made-up racers and the player";
    ASSERT_GE(first.ownIndex, 0);
    EXPECT_EQ(first.ownScore, kWonMedals);
    EXPECT_EQ(first.place, first.placesAbove + 1) << "the own place among the room's scores";
    ASSERT_GE(first.place, 1);
    ASSERT_LE(first.place, 10);
    EXPECT_EQ(first.rankText, "#" + std::to_string(first.place));
    EXPECT_TRUE(first.claimShown);
    EXPECT_FALSE(first.continueShown);
    EXPECT_EQ(first.skin, "box_2") << "the server's places are Normal boxes";
    const std::int32_t award = 110 - 10 * first.place;  // the server's gold per place
    EXPECT_EQ(first.goldAfter, first.goldBefore + award) << "two taps, one award";
    EXPECT_EQ(first.diskGoldAfter, first.goldBefore + award) << "saved with the claim";
    EXPECT_TRUE(first.boxShown);
    EXPECT_TRUE(first.claimedMark);

    const RunEnd again = raceRun(*server, data, Start::Restart);
    server->Stop();
    ASSERT_TRUE(again.done) << "code " << again.code << ", stopped at step " << again.lastStep;
    EXPECT_EQ(again.place, first.place);
    EXPECT_EQ(again.members, 10u);
    EXPECT_FALSE(again.claimShown);
    EXPECT_TRUE(again.continueShown);
    EXPECT_EQ(again.goldAfter, again.goldBefore) << "the restart pays nothing";
    EXPECT_EQ(again.diskGoldAfter, again.goldBefore);
    EXPECT_FALSE(again.boxShown);
    EXPECT_TRUE(again.claimedMark);
}

}  // namespace medal_race_road_test
}  // namespace m3::app
