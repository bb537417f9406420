#pragma once

// A headless game for the team pages: the shipped templates and sprites they use, the shipped
// language table, a small global table, a user data manager and a team manager installed behind
// recording page services.

#include "team/net/SocketReplies.h"
#include "team/pages/TeamChatWidget.h"
#include "team/pages/TeamPageServices.h"
#include "team/pages/TeamPageTypes.h"
#include "team/state/TeamManager.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "data/tests/PlayerTestKit.h"
#include "ui/framework/InputAndListTypes.h"
#include "ui/text/tests/LanguageTableKit.h"

#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3::testkit {

inline constexpr const char* kTeamGlobal = R"j({"TableName":"ConfigGlobal_TableData","Datas":[
    {"Id":"MaxLevelId","Value":"200"},{"Id":"UserDefaultName","Value":"Player"},{"Id":"InitHead","Value":"h_1"},
    {"Id":"TeamBadgeCount","Value":"24"},{"Id":"TeamBadgeCount_CN_ZH","Value":"16"},
    {"Id":"RequestLifeMax","Value":"5"}]})j";

class TeamHostForTests : public team::TeamManagerHost {
public:
    std::int32_t maxPass = 0;
    std::int32_t MaxPassLevelId() const override { return maxPass; }
    std::int64_t UnixSeconds() const override { return 1'700'000'000; }
    std::string UserDefaultName() const override { return "Player"; }
    std::string GetChatInfo() const override { return {}; }
    void SetChatInfo(const std::string&) override {}
    void SetChatIndex(std::int32_t) override {}
    void SetRequestLifeTime(std::int64_t) override {}
};

class RecordingTeamPages : public team::TeamPageServices {
public:
    explicit RecordingTeamPages(team::TeamManager& manager) : manager_(manager) {}
    team::TeamManager* Manager() const override { return &manager_; }
    void RequestOtherTeamInfo(const std::string& teamId) override { otherTeamInfo.push_back(teamId); }
    bool IsBattlePassActivate() const override { return battlePass; }
    void RequestTeamRecommend() override { ++recommendRequests; }
    void RequestSearchTeam(const std::string& word, std::int32_t start, std::int32_t end) override {
        searches.push_back(word + " " + std::to_string(start) + "-" + std::to_string(end));
    }
    void RequsetCreateTeam(const std::string& name, const std::string& des, std::int32_t badge,
                           std::int32_t minLv, bool isOpen, std::function<void(bool)> done) override {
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
        nameChecks.push_back(mustCreate);
        if (hasName)
            next();
        else
            nameNext = std::move(next);
    }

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
    explicit TeamPagesFixture(const std::vector<std::string>& templates, std::vector<File> extra = {})
        : test::LocalizedFixture(templates, std::move(extra)) {
        plat::TypeRegistry& types = platform().types();
        if (!types.find<MyScrollRect>()) registerInputAndListTypes(types);
        team::registerTeamPageTypes(types);
        openTables();
        putTable("ConfigGlobal_TableData", kTeamGlobal);
        plat::Scene& scene = platform().scenes().activeScene();
        user = &scene.createRoot("UserDataManager").addComponent<UserDataManager>();
        user->SetPlayerServices(services);
        holder = &rootCanvas().createChild("Holder");
        holder->addComponent<plat::RectTransform>().setSizeDelta({1080, 1920});
        mine->MyMemberId = "m_self";
        mine->TeamId = "t_1";
        manager.SetMyTeamData(mine);
        team::TeamPageServices::Install(&pages);
    }
    ~TeamPagesFixture() override {
        team::TeamPageServices::Install(nullptr);
        closeTables();
    }

    static std::string spriteOf(const plat::Image* image) {
        return image && image->sprite() ? image->sprite()->name : "";
    }
    static bool shown(const plat::Node* node) { return node && node->activeSelf(); }
    static std::string textOf(const plat::Text* text) { return text ? text->text() : "<none>"; }

    std::shared_ptr<test::FakePlayerServices> services = std::make_shared<test::FakePlayerServices>();
    UserDataManager* user = nullptr;
    plat::Node* holder = nullptr;
    TeamHostForTests host;
    team::TeamManager manager{host};
    std::shared_ptr<team::MyTeamData> mine = std::make_shared<team::MyTeamData>();
    RecordingTeamPages pages{manager};
};

}  // namespace m3::testkit
