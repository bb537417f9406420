/*
 * Builds the game that the profile tests run in and replaces the outside world with recording
 * fakes. The fakes are plain objects: a test fills their public fields, installs them through the
 * matching Set call, opens a page by name and then reads what the page asked for. Requests to open
 * a mail or fetch friends are stored as callbacks, so a test decides when and how they are
 * answered, while log-out and award sync are answered at once. Pages run on simulated frames, so
 * the open and wait helpers step the game themselves.
 */
#pragma once

// A headless game for the profile pages: the widgets' game with the profile classes registered,
// a small item and head table (h_1 is the default head) and a way to give the player a head.

#include "pages/profile/MailSources.h"
#include "pages/profile/ProfileTypes.h"
#include "pages/profile/RankSources.h"
#include "pages/profile/SettingsEnvironment.h"
#include "pages/rewards/tests/RewardWidgetFixture.h"

#include "data/UserData.h"
#include "ui/framework/InputAndListTypes.h"
#include "ui/framework/MyUIBase.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/WindowHandler.h"

#include "core/storage/MemoryHelper.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace m3::testkit {

// Four level heads (h_1 is the default head), an event head unlocked "by level" on the item table,
// and a head the head table lacks.
inline constexpr const char* kProfileItems = R"j({"TableName":"ConfigItem_TableData","Datas":[
{"Id":"Gold","Type":5,"SubType":0,"Name":"n","Icon":"icon_gold","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":0,"FloatSpriteName":"float_gold","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"h_1","Type":7,"SubType":0,"Name":"n","Icon":"head_1","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":1,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":"h_1"},
{"Id":"h_2","Type":7,"SubType":0,"Name":"n","Icon":"head_2","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":2,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":"h_2"},
{"Id":"h_3","Type":7,"SubType":0,"Name":"n","Icon":"head_3","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":3,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":"h_3"},
{"Id":"h_4","Type":7,"SubType":0,"Name":"n","Icon":"head_4","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":4,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":"h_4"},
{"Id":"h_xmas","Type":7,"SubType":0,"Name":"n","Icon":"head_4","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":5,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":"h_xmas"},
{"Id":"h_loose","Type":7,"SubType":0,"Name":"n","Icon":"head_2","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":6,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""}]})j";

// The unlock levels don't follow the item order: h_4 needs 2 while h_3 needs 4, so a list sorted
// by level differs from one sorted by Order. h_xmas has the lowest level but also names an event,
// which tells the two kinds of lock apart. h_loose is on the item table with an empty HeadConfigId
// and has no row here.
inline constexpr const char* kProfileHeads = R"j({"TableName":"ConfigHead_TableData","Datas":[
{"Id":"h_1","Type":1,"LevelShow":0,"LevelUnlock":1,"EventUnlock":""},
{"Id":"h_2","Type":1,"LevelShow":0,"LevelUnlock":3,"EventUnlock":""},
{"Id":"h_3","Type":1,"LevelShow":0,"LevelUnlock":4,"EventUnlock":""},
{"Id":"h_4","Type":2,"LevelShow":0,"LevelUnlock":2,"EventUnlock":""},
{"Id":"h_xmas","Type":2,"LevelShow":0,"LevelUnlock":1,"EventUnlock":"christmasgift"}]})j";

// The device, channel and SDK answers a test sets.
class FakeSettingsEnvironment : public SettingsEnvironment {
public:
    EChannelType channel = EChannelType::AllSDK;
    bool vibrate = true;
    bool permitted = true;
    bool consent = true;
    bool social = true;
    int logouts = 0;
    EChannelType Channel() const override { return channel; }
    bool CanVibrate() const override { return vibrate; }
    bool IsNotificationPermitted() const override { return permitted; }
    bool IsConsentFormAvailable() const override { return consent; }
    bool IsShowSocialLogin() const override { return social; }
    // Answers before it returns, with the count raised and the social type already cleared, so the
    // callback sees the logged-out state. The callback is called without a check and must not be
    // empty.
    void LogoutSocial(ESocialType, std::function<void()> onSuccess) override {
        ++logouts;
        MemoryHelper::SetSocialType(ESocialType::none);  // as the log-in service does
        onSuccess();
    }
};

// The sources as plain lists; the open requests wait for the test to answer them.
class FakeMailSources : public MailSources {
public:
    std::int32_t overstep = 0;
    // Unset makes ServerMails return null, which is a different answer from an empty list; a test
    // picks one by leaving this alone or assigning an empty vector.
    std::optional<std::vector<EmailInfo>> mails;
    std::vector<AwardSyncRespData> sync;
    std::vector<ClientAwardEmail> made;
    // Each entry pairs the mail id with the callback to answer it; calling it with true or false
    // plays the server's reply, and until then the request stays open.
    std::vector<std::pair<std::string, std::function<void(bool)>>> opens;
    std::vector<std::string> synced;
    std::vector<std::string> granted;
    std::vector<std::vector<Award>> windows;
    std::vector<std::int32_t> records;
    std::function<void()> onWindow;  // called as the award window opens
    std::int32_t OverstepEnergy() const override { return overstep; }
    // Adds to the stored amount but never goes below zero: with overstep 2, a change of -5 leaves
    // 0, not -3.
    void ChangeOverstepEnergy(std::int32_t change) override { overstep = std::max(0, overstep + change); }
    // Hands out a pointer into the fake itself, so a caller's edits to the list stay visible to
    // the test. Resetting the optional ends the life of that list, and a pointer taken earlier
    // must not be used after it.
    std::vector<EmailInfo>* ServerMails() override { return mails ? &*mails : nullptr; }
    std::vector<AwardSyncRespData>* SyncAwards() override { return &sync; }
    std::vector<ClientAwardEmail>* ClientAwards() override { return &made; }
    void RequestOpenEmail(const std::string& id, std::function<void(bool)> done) override {
        opens.emplace_back(id, std::move(done));
    }
    bool IsGrantedAwardId(const std::string& id) const override {
        return std::find(granted.begin(), granted.end(), id) != granted.end();
    }
    // The id counts as granted as soon as the request is made, so IsGrantedAwardId is true right
    // after this call. A repeated request is recorded again, which lets a test notice a double
    // sync.
    void RequestAwardSync(const std::string& id) override {
        synced.push_back(id);
        granted.push_back(id);
    }
    // Removes by equality, so if two equal entries were made, both go; a mail that isn't in the
    // list changes nothing.
    void RemoveClientAwardEmail(const ClientAwardEmail& mail) override {
        made.erase(std::remove(made.begin(), made.end(), mail), made.end());
    }
    // The awards are stored before onWindow runs, so a hook can already read them from windows and
    // can check the state of the game at the moment the window appears.
    void ShowAwardWindow(const std::vector<Award>& awards) override {
        windows.push_back(awards);
        if (onWindow) onWindow();
    }
    void RecordSundry(std::int32_t eventId) override { records.push_back(eventId); }
};

// The leaderboard's lists and facts as a test sets them; the requests kept in order.
class FakeRankSources : public RankSources {
public:
    // For these three lists, unset reads as null, in contrast to a list that is present but empty.
    std::optional<std::vector<team::UserRankData>> levels;
    std::optional<std::vector<team::TeamRankData>> teams;
    std::optional<std::vector<RankData>> friends;
    bool boundFB = true;
    std::string ownTeam;
    std::int32_t maxPass = 41;
    bool pass = false;
    // Friend queries pile up here unanswered. A test calls an entry with a list of ids to play the
    // reply, and the ids that are then asked for land in rankRequests.
    std::vector<std::function<void(std::vector<std::string>)>> friendQueries;
    std::vector<std::vector<std::string>> rankRequests;
    std::vector<std::string> avatars;

    const std::vector<team::UserRankData>* LevelRanks() const override { return levels ? &*levels : nullptr; }
    const std::vector<team::TeamRankData>* TeamRanks() const override { return teams ? &*teams : nullptr; }
    const std::vector<RankData>* FriendRanks() const override { return friends ? &*friends : nullptr; }
    // Null whatever the test sets, as there is no field behind the star list.
    const std::vector<RankData>* StarRanks() const override { return nullptr; }
    bool IsBindFB() const override { return boundFB; }
    std::string OwnSocialId() const override { return "me_1"; }
    std::string OwnTeamId() const override { return ownTeam; }
    std::int32_t MaxPassLevelId() const override { return maxPass; }
    bool IsPassActive() const override { return pass; }
    void GetFriends(std::function<void(std::vector<std::string>)> onFriends) override {
        friendQueries.push_back(std::move(onFriends));
    }
    void RequestFriendRank(const std::vector<std::string>& ids) override { rankRequests.push_back(ids); }
    void RequestAvatar(const std::string& id) override { avatars.push_back(id); }
};

// The full-screen page the pop-ups open over.
class Page_ProfileTestBase : public MyUIBase {
public:
    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void InitData(const ui::WindowArgs&) override {}
    void OnRelease() override {}
};

// Adds the profile pages, types and tables on top of the reward fixture. The page templates are
// passed to the base constructor, so they are in place before the types are registered in the body
// here.
class ProfileFixture : public RewardWidgetFixture {
protected:
    // Static because it runs while the base class is still being built from its result. The page
    // templates are read from the asset folder of the source tree, so the tests lay out the real
    // pages; a new page needs its name in this list before open can be used on it.
    static std::vector<File> profileFiles() {
        const std::filesystem::path templates = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/templates";
        std::vector<File> files;
        for (const char* page :
             {"Page_EditName", "Page_EditInformation", "Page_Settings", "Page_Email", "Page_EmailContent",
              "Page_Rate", "Page_Rank", "Page_DeleteAccount", "Page_Notification", "Page_NotificationTip",
              "Page_NewVersion", "Page_DlcTips", "Page_ComingSoon", "Page_EndlessModeUpdate",
              "Page_Age_AppropriateTips", "Page_AntiAddictionGift"})
            files.push_back({std::string("ui/") + page + ".tmpl.json",
                             plat::test::readAll(templates / (std::string(page) + ".tmpl.json"))});
        // The base page has no asset of its own: a canvas with one coloured image, both stretched
        // over the full screen.
        files.push_back(
            {"ui/Page_ProfileTestBase.tmpl.json", R"({"format": 1, "root": {"name": "Page_ProfileTestBase",
     "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
     "children": [{"name": "Floor", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                   "components": [{"type": "Image", "color": "#3a6e5a"}]}]}})"});
        return files;
    }

    ProfileFixture() : RewardWidgetFixture(profileFiles()) {
        platform().types().add<Page_ProfileTestBase, MyUIBase>("Page_ProfileTestBase");
        registerInputAndListTypes(platform().types());
        registerProfileTypes(platform().types());
        openTables();
        putTable("ConfigItem_TableData", kProfileItems);
        putTable("ConfigHead_TableData", kProfileHeads);
        windows = ui::WindowHandler::Current();
    }
    // Opens the base page, then the page by name; null when it did not open.
    template <class T>
    T* open(const std::string& name, ui::WindowArgs args = {}) {
        // The base page is opened once per test and reused, so later pop-ups stack on the same
        // one.
        if (!windows->ExistWindow("Page_ProfileTestBase")) {
            windows->ShowWindow("Page_ProfileTestBase");
            frames(2, 0.05);
        }
        windows->ShowWindow(name, std::move(args));
        // Gives the page up to ten frames of 0.01 s to appear and stops early once it is there.
        // The 20 frames of 0.05 s that follow add a full second, and the page is looked up again
        // after them, so one that closed itself meanwhile comes back as null.
        for (int i = 0; i < 10 && !page<T>(name); ++i) frames(1, 0.01);
        frames(20, 0.05);  // past the come-in animations
        return page<T>(name);
    }
    // Null both when no such window is open and when the window holds a page of another type, so a
    // wrong template argument looks like a page that didn't open.
    template <class T>
    T* page(const std::string& name) const {
        ui::UIWindow* w = windows->GetWindow(name);
        return w ? dynamic_cast<T*>(w->TargetUIBase.get()) : nullptr;
    }
    // Steps at most 200 frames of 0.01 s, two simulated seconds, and returns early once the window
    // is gone. A name that was never open counts as closed.
    bool waitClosed(const std::string& name) {
        for (int i = 0; i < 200 && windows->ExistWindow(name); ++i) frames(1, 0.01);
        return !windows->ExistWindow(name);
    }
    // The exact log text of a toast in the current language, for use with logged. Its prefix must
    // stay the same as the one that toasts counts.
    std::string toast(std::string_view key, const LocalizeParams& params = {}) const {
        return "profile toast: " + game->Localize()->GetLocalizeValue(key, params);
    }
    // The game's log lines go to the platform's log once the game runs.
    std::size_t toasts() { return logged("profile toast: "); }
    // Counts lines, not occurrences, over the whole log so far. The log isn't emptied here, so a
    // test that wants only the new lines takes the count before and after.
    std::size_t logged(std::string_view part) {
        std::size_t n = 0;
        for (const plat::LogLine& line : platform().log().lines())
            if (line.text.find(part) != std::string::npos) ++n;
        return n;
    }
    ui::WindowHandler* windows = nullptr;
    // Gives the player exactly one of the item, making the entry if there is none. Calling it
    // again for the same id sets the count back to 1 and overwrites the first-get flag, so the
    // last call decides whether the item is marked as new.
    void own(const std::string& id, bool firstGet = false) {
        Prop& p = user->GetUserData().PropData.Props[id];
        p.Id = id;
        p.Count = 1;
        p.IsFirstGet = firstGet;
    }
};

}  // namespace m3::testkit
