/*
 * Builds the world a team page needs and lets a test steer the server's side of it. The
 * constructor registers the page types, fills the tables, creates the user data, hands the team to
 * the manager and installs the services; a test then opens windows with open(). Requests from a
 * page are only written down, and their callbacks wait until the test calls them with an answer.
 * The team data is shared with the manager, so a change a test makes to it reaches the pages.
 */
#pragma once

// A headless game for the team pages: the shipped templates and sprites they use, the shipped
// language table, a small global table, a user data manager and a team manager installed behind
// recording page services.

#include "team/net/SocketReplies.h"
#include "team/pages/TeamChatWidget.h"
#include "team/pages/TeamPageServices.h"
#include "team/pages/TeamPageTypes.h"
#include "team/state/DirtyWordsManager.h"
#include "team/state/TeamManager.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "data/tests/PlayerTestKit.h"
#include "ui/framework/InputAndListTypes.h"
#include "ui/framework/MyUIBase.h"
#include "ui/framework/WindowHandler.h"
#include "ui/text/tests/LanguageTableKit.h"

#include "core/app/MessageDispatcher.h"

#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3::testkit {

// The default name equals the one TeamHostForTests returns, so a nameless player is "Player" from
// either source. The two badge counts differ, 24 and 16, which makes it visible which key was
// read.
inline constexpr const char* kTeamGlobal = R"j({"TableName":"ConfigGlobal_TableData","Datas":[
    {"Id":"MaxLevelId","Value":"200"},{"Id":"UserDefaultName","Value":"Player"},{"Id":"InitHead","Value":"h_1"},
    {"Id":"TeamBadgeCount","Value":"24"},{"Id":"TeamBadgeCount_CN_ZH","Value":"16"},
    {"Id":"RequestLifeMax","Value":"5"}]})j";

// The city the team pages return to: an empty scene window under the city's name.
class CityStandIn : public MyUIBase {
public:
    ui::EWindowType WindowType() const override { return ui::EWindowType::SceneBaseWindow; }
    void InitData(const ui::WindowArgs&) override {}
    void OnRelease() override {}
};

// Answers the manager with fixed values and drops what it is told to store, so no chat state
// carries over. Only maxPass is meant to be set by a test.
class TeamHostForTests : public team::TeamManagerHost {
public:
    std::int32_t maxPass = 0;
    std::int32_t MaxPassLevelId() const override { return maxPass; }
    // A clock that stands still keeps results that depend on time the same on every run.
    std::int64_t UnixSeconds() const override { return 1'700'000'000; }
    std::string UserDefaultName() const override { return "Player"; }
    std::string GetChatInfo() const override { return {}; }
    void SetChatInfo(const std::string&) override {}
    void SetChatIndex(std::int32_t) override {}
    void SetRequestLifeTime(std::int64_t) override {}
};

// Requests are added to lists or counters, and questions are answered from public fields that a
// test sets. There is one slot for each kind of callback, so a second request replaces the first
// one's callback, and a callback stays in its slot after being called.
class RecordingTeamPages : public team::TeamPageServices {
public:
    // Keeps a reference, so the manager has to outlive this object.
    explicit RecordingTeamPages(team::TeamManager& manager) : manager_(manager) {}
    team::TeamManager* Manager() const override { return &manager_; }
    void RequestOtherTeamInfo(const std::string& teamId) override { otherTeamInfo.push_back(teamId); }
    bool IsBattlePassActivate() const override { return battlePass; }
    void RequestTeamRecommend() override { ++recommendRequests; }
    void RequestSearchTeam(const std::string& word, std::int32_t start, std::int32_t end) override {
        // Searching "red" from 0 to 20 is kept as "red 0-20".
        searches.push_back(word + " " + std::to_string(start) + "-" + std::to_string(end));
    }
    void RequsetCreateTeam(const std::string& name, const std::string& des, std::int32_t badge,
                           std::int32_t minLv, bool isOpen, std::function<void(bool)> done) override {
        // Fields are joined with '|' in the order of the parameters: name "Reds", text "hi", badge
        // 3, level 15 and open give "Reds|hi|3|15|open". A team that is not open ends in "check".
        creates.push_back(name + "|" + des + "|" + std::to_string(badge) + "|" + std::to_string(minLv) + "|" +
                          (isOpen ? "open" : "check"));
        createDone = std::move(done);
    }
    void RequestQuitTeam(std::function<void(bool)> done) override {
        ++quits;
        quitDone = std::move(done);
    }
    bool IsOnline() const override { return online; }
    void ShowGoldStoreWindow(std::int32_t pageIndex) override { goldStores.push_back(pageIndex); }
    team::TeamChatServices* ChatServices() override { return chat; }
    void RequestSendChat(const std::string& content) override { sentChats.push_back(content); }
    void RequestEnergy() override { ++energyRequests; }
    std::size_t UnclaimedLives() const override { return unclaimedLives; }
    std::int64_t RequestLifeTime() const override { return requestLifeTime; }
    // Null until a test sets otherTeam; the object stays owned by that shared pointer.
    const team::Proto_TeamInfoResp* OtherTeamInfo() const override { return otherTeam.get(); }
    void RequestJoinTeam(const std::string& teamId) override { joins.push_back(teamId); }
    void RequestSelfTeamInfo() override { ++selfTeamInfoRequests; }
    void RequsetEditTeam(const std::string& des, std::int32_t badge, std::int32_t minLv, bool isOpen,
                         std::function<void()> done) override {
        edits.push_back(des + "|" + std::to_string(badge) + "|" + std::to_string(minLv) + "|" +
                        (isOpen ? "open" : "check"));
        editDone = std::move(done);
    }
    void CheckShowNameEditPage(bool mustCreate, std::function<void()> next) override {
        // With a name, next runs at once inside this call; without one it is held, and the test
        // calls nameNext to act as if the name had been entered.
        nameChecks.push_back(mustCreate);
        if (hasName)
            next();
        else
            nameNext = std::move(next);
    }

    void RequsetKickMember(const std::string& memberId, std::function<void(bool)> done) override {
        kicks.push_back(memberId);
        kickDone = std::move(done);
    }
    void RequsetChangeCaptain(const std::string& memberId, std::function<void(bool)> done) override {
        handOvers.push_back(memberId);
        handOverDone = std::move(done);
    }
    void ChangeTeam(const std::string& teamId, std::function<void(bool)> done) override {
        teamChanges.push_back(teamId);
        changeDone = std::move(done);
    }
    void RecordFuctionBtnClick(std::int32_t recordType, const std::string& label) override {
        // Type 0 with label "x" gives "0 x", while an empty label gives the number alone, with no
        // trailing space.
        records.push_back(std::to_string(recordType) + (label.empty() ? "" : " " + label));
    }
    // Returns a copy, so a page that holds the result does not see lives claimed later.
    std::vector<EnergyData> GetNoUsedEnergyData() override { return lives; }
    // As the socket client does: the claimed lives leave the list, then the list's message goes out.
    void UseEnergyData(const std::vector<std::string>& ids) override {
        // Every id passed in is kept in used, even one that matches no life.
        used.insert(used.end(), ids.begin(), ids.end());
        std::erase_if(lives, [&](const EnergyData& life) {
            return std::find(ids.begin(), ids.end(), life.uuid) != ids.end();
        });
        // Sent only after the erase, so a listener that asks for the list again gets the shortened
        // one.
        MessageDispatcher::SendMessage("TEAM_ENERGY_LIST_UPDATE");
    }

    std::vector<std::string> kicks;
    std::function<void(bool)> kickDone;
    std::vector<std::string> handOvers;
    std::function<void(bool)> handOverDone;
    std::vector<std::string> teamChanges;
    std::function<void(bool)> changeDone;
    std::vector<std::string> records;
    std::vector<EnergyData> lives;
    std::vector<std::string> used;
    std::vector<std::string> otherTeamInfo;
    bool battlePass = false;
    bool online = true;
    int recommendRequests = 0;
    std::vector<std::string> searches;
    std::vector<std::string> creates;
    std::function<void(bool)> createDone;
    std::vector<std::int32_t> goldStores;
    int quits = 0;
    std::function<void(bool)> quitDone;
    team::TeamChatServices* chat = nullptr;
    std::vector<std::string> sentChats;
    int energyRequests = 0;
    std::size_t unclaimedLives = 0;
    std::int64_t requestLifeTime = 0;
    std::shared_ptr<team::Proto_TeamInfoResp> otherTeam;
    std::vector<std::string> joins;
    int selfTeamInfoRequests = 0;
    std::vector<bool> nameChecks;
    bool hasName = true;
    std::function<void()> nameNext;  // held while the name page is open
    std::vector<std::string> edits;
    std::function<void()> editDone;

private:
    team::TeamManager& manager_;
};

class TeamPagesFixture : public test::LocalizedFixture, protected test::EncodedTables {
protected:
    // The order counts: types and tables are ready before the user data component is created, and
    // the services are installed last, once the team is in place.
    explicit TeamPagesFixture(const std::vector<std::string>& templates, std::vector<File> extra = {})
        : test::LocalizedFixture(templates, std::move(extra)) {
        plat::TypeRegistry& types = platform().types();
        if (!types.find<MyScrollRect>()) registerInputAndListTypes(types);
        team::registerTeamPageTypes(types);
        // The type is registered for every test, but opening the city also needs its template,
        // which a test passes in through extra.
        if (!types.find<CityStandIn>()) types.add<CityStandIn, MyUIBase>("Page_City");
        openTables();
        putTable("ConfigGlobal_TableData", kTeamGlobal);
        plat::Scene& scene = platform().scenes().activeScene();
        user = &scene.createRoot("UserDataManager").addComponent<UserDataManager>();
        user->SetPlayerServices(services);
        holder = &rootCanvas().createChild("Holder");
        holder->addComponent<plat::RectTransform>().setSizeDelta({1080, 1920});
        mine->MyMemberId = "m_self";
        mine->TeamId = "t_1";
        // The manager shares this object, so tests can go on filling in members, name and badge
        // after construction.
        manager.SetMyTeamData(mine);
        team::TeamPageServices::Install(&pages);
    }
    ~TeamPagesFixture() override {
        // Install() was given a plain pointer to a member. This body runs before the members are
        // destroyed, so clearing it here keeps any later teardown from reaching dead services.
        team::TeamPageServices::Install(nullptr);
        closeTables();
    }

    // The page of a window opened by name, once it is open (none, failing the test, when it does not).
    template <class Page>
    Page* open(const std::string& name, ui::WindowArgs args = {}) {
        ui::WindowHandler* windows = ui::WindowHandler::Current();
        windows->ShowWindow(name, std::move(args));
        // Waits up to 20 frames of 0.05. A window of that name that is already open ends the wait
        // at once, so close it first to get a new page.
        for (int i = 0; i < 20 && !windows->ExistWindow(name); ++i) frames(1, 0.05);
        ui::UIWindow* w = windows->GetWindow(name);
        // A window whose page is of another class also gives null. The check below does not stop
        // the test, so callers assert the result before using it.
        Page* p = w ? dynamic_cast<Page*>(w->TargetUIBase.get()) : nullptr;
        EXPECT_NE(p, nullptr) << name;
        return p;
    }
    // The game's word filter, forbidding these words.
    team::DirtyWordsManager& forbid(const std::vector<std::string>& words) {
        // The filter sits on a scene node of its own, so the returned reference is not the
        // caller's to delete.
        auto& filter = platform()
                           .scenes()
                           .activeScene()
                           .createRoot("DirtyWordsManager")
                           .addComponent<team::DirtyWordsManager>();
        for (const std::string& word : words) filter.AddWord(word);
        return filter;
    }
    // The template of the city stand-in, for the extra files.
    static File cityStandInTemplate() {
        // The root is stretched over its whole parent and has no children, so the city has no
        // widgets to bind.
        return {"ui/Page_City.tmpl.json",
                R"j({"format":1,"root":{"name":"Page_City","rect":{"anchorMin":[0,0],"anchorMax":[1,1],)j"
                R"j("sizeDelta":[0,0]},"components":[{"type":"Canvas"},{"type":"GraphicRaycaster"}]}})j"};
    }
    static std::string spriteOf(const plat::Image* image) {
        // A missing image and an image without a sprite both give an empty string.
        return image && image->sprite() ? image->sprite()->name : "";
    }
    // Looks at the node's own flag only; an inactive parent does not count.
    static bool shown(const plat::Node* node) { return node && node->activeSelf(); }
    static std::string textOf(const plat::Text* text) { return text ? text->text() : "<none>"; }

    std::shared_ptr<test::FakePlayerServices> services = std::make_shared<test::FakePlayerServices>();
    // Owned by the scene node it was added to, like holder below by the canvas.
    UserDataManager* user = nullptr;
    plat::Node* holder = nullptr;
    // Keep host, manager and pages in this order: each is built from the one before it and is
    // destroyed first.
    TeamHostForTests host;
    team::TeamManager manager{host};
    std::shared_ptr<team::MyTeamData> mine = std::make_shared<team::MyTeamData>();
    RecordingTeamPages pages{manager};
};

}  // namespace m3::testkit
