/*
 * Starts a headless game around one "Holder" node and gives tests the means to make chat rows and
 * the entries that fill them. row() hands each row the address of the fixture's services, so what
 * a widget asks for lands in their vectors, where the test reads it back. A test sets fields such
 * as now, members or joinTs first, then fills a row with OnInitData. Gold floats travel another
 * way, through the message dispatcher, and are collected in floats.
 */
#pragma once

// A headless game for the team chat's row widgets: the shipped row templates, the gold skeleton and
// the light effect in one bundle with the shipped sprites and the life row's controller, the
// shipped language table, and services that record what the widgets ask for.

#include "team/pages/Sol_TeamChatPar.h"
#include "team/pages/TeamChatWidget.h"

#include "ui/effects/EffectLoader.h"
#include "ui/text/tests/LanguageTableKit.h"

#include "core/app/DispatcherName.h"
#include "core/app/GetGoldFloatTipData.h"
#include "core/app/MessageDispatcher.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3::team::testkit {

// Answers from plain fields and notes requests instead of carrying them out. Nothing completes by
// itself: a claim ends when the test calls its stored completion.
class RecordingChatServices : public TeamChatServices {
public:
    // In seconds, while the entries' ts is in milliseconds; entry() multiplies by 1000.
    std::int64_t now = 1'700'000'000;
    std::string me = "me";
    // In milliseconds, to be compared with an entry's ts. The default 0 makes an entry stamped now
    // count as later than the join.
    std::int64_t joinTs = 0;
    std::map<std::string, std::string> members;  // id -> name
    // Empty stands for no open city.
    std::optional<std::int32_t> cityOrder;

    std::vector<std::string> sentLives;
    std::vector<std::string> answers;  // "<request id> agree|refuse"
    std::vector<std::string> claims;
    // Pushed together with claims, so both share their indices until one of them is cleared.
    std::vector<std::function<void()>> claimCompletions;
    std::vector<std::shared_ptr<EnergyRequestData>> removed;
    std::vector<std::int32_t> clicks;
    std::vector<std::int32_t> sundries;
    std::vector<std::string> toasts;
    std::vector<std::string> heads;  // "<slot name> <head> <frame>"
    bool passActive = false;

    std::int64_t NowSeconds() const override { return now; }
    // The member record wins over the name the entry carries, so a rename also shows on old
    // entries: with "m5" recorded as "Renamed", an entry named "Name of m5" reads "Renamed". With
    // neither name it is "Player".
    std::string MemberName(const std::string& id, const std::string& name) const override {
        const auto it = members.find(id);
        if (it != members.end()) return it->second;
        return name.empty() ? "Player" : name;
    }
    std::string MyMemberId() const override { return me; }
    std::int64_t JoinTeamTs() const override { return joinTs; }
    void RemoveEnergyRequest(const std::shared_ptr<EnergyRequestData>& request) override {
        removed.push_back(request);
    }
    std::string UserName() const override { return "Myself"; }
    std::string MyHead() const override { return "Head_7"; }
    bool IsBattlePassActive() const override { return passActive; }
    bool ShowHead(plat::Node& slot, const std::string& head, const std::string& frame) override {
        heads.push_back(slot.name() + " " + head + " " + frame);
        return true;
    }
    // "Gold*30" gives 30; an award without a star gives no count. std::stod also reads "1e20" and
    // "nan", which the gold range test relies on, and throws when no number follows the star.
    std::optional<double> FirstAwardCount(const std::string& award) const override {
        const std::size_t star = award.find('*');
        if (star == std::string::npos) return std::nullopt;
        return std::stod(award.substr(star + 1));
    }
    void RequestSendEnergy(const std::string& memberId) override { sentLives.push_back(memberId); }
    void RequestAnswerJoinTeam(const std::string& requestId, bool allowJoin) override {
        answers.push_back(requestId + (allowJoin ? " agree" : " refuse"));
    }
    void RequestClaimBattlePassGift(const std::string& boxId, std::function<void()> complete) override {
        claims.push_back(boxId);
        claimCompletions.push_back(std::move(complete));
    }
    std::int32_t HelpLiftGold() const override { return 5; }
    void RecordFunctionBtnClick(std::int32_t id) override { clicks.push_back(id); }
    void RecordSundry(std::int32_t id) override { sundries.push_back(id); }
    void ShowCenterToast(const std::string& text) override { toasts.push_back(text); }
    std::optional<std::int32_t> CitySortingOrder() const override { return cityOrder; }
};

inline const std::vector<std::string>& chatTemplates() {
    static const std::vector<std::string> names{"Sol_TeamChatPar",
                                                "Sol_TeamChatChat",
                                                "Sol_TeamChatLife",
                                                "Sol_TeamChatRequestJoin",
                                                "Sol_TeamChatJoinAndLeaveTeam",
                                                "Sol_TeamChatBattlePassGift",
                                                "spine_ui_team_gold_2",
                                                "Sol_Prop_Head"};
    return names;
}

// The row templates with the light, the gold skeleton and the life row's controller they load
// (File: the bundle file of the fixture asking).
template <class File>
std::vector<File> chatWidgetFiles() {
    const std::filesystem::path assets = std::filesystem::path(M3_SOURCE_DIR) / "assets";
    std::vector<File> files;
    for (const std::string& name : chatTemplates())
        files.push_back(
            {"ui/" + name + ".tmpl.json", test::readAll(assets / "ui/templates" / (name + ".tmpl.json"))});
    // The light is the one the level and award pages use.
    files.push_back({"ui/fx_pass_reward_WhiteLight.tmpl.json",
                     test::readAll(assets / "battle/particles/fx_pass_reward_WhiteLight.tmpl.json")});
    files.push_back({"ui/Team_Gold.skel.json", test::readAll(assets / "anim/Team_Gold.skel.json")});
    files.push_back({"ui/Sol_TeamChatLife_Controller.json",
                     test::readAll(assets / "anim/Sol_TeamChatLife_Controller.json")});
    // Takes just the border files. The pictures are left to the caller; TeamChatFixture adds the
    // .png files itself.
    for (const auto& entry : std::filesystem::directory_iterator(assets / "ui/sprites"))
        if (entry.path().filename().string().ends_with(".border.json"))
            files.push_back({"ui/" + entry.path().filename().string(), test::readAll(entry.path())});
    return files;
}

class TeamChatFixture : public test::HeadlessGameFixture {
protected:
    TeamChatFixture() {
        // The types are registered before the game starts and the first row is made, so they are
        // known by the time a template is loaded.
        RegisterEffectTemplateTypes(platform().ui());
        registerTeamChatWidgetTypes(platform().types());
        const std::filesystem::path assets = std::filesystem::path(M3_SOURCE_DIR) / "assets";
        std::vector<File> files = chatWidgetFiles<File>();
        for (const auto& entry : std::filesystem::directory_iterator(assets / "ui/sprites")) {
            if (entry.path().extension() == ".png")
                files.push_back({"ui/" + entry.path().filename().string(), test::readAll(entry.path())});
        }
        bundle({"ui.ab", files});
        ship();
        startGame();
        // RootCanvas is dereferenced unchecked, so this lookup has to stay after startGame().
        holder = &platform().scenes().activeScene().findByName("RootCanvas")->createChild("Holder");
        holder->addComponent<plat::RectTransform>().setSizeDelta({1080.0f, 1920.0f});
        MessageDispatcher::AddListener(DispatcherName::GET_GOLD_FLOAT_TIP,
                                       MessageHandler::Keyed(this, "floats", [this](const IMessage& m) {
                                           // The pointer form of any_cast gives null for a payload
                                           // of another type, which is then skipped instead of
                                           // throwing.
                                           if (const auto* f = std::any_cast<GetGoldFloatTipData>(&m.Data))
                                               floats.push_back(*f);
                                       }));
    }
    // The listener added in the constructor captures this and the dispatcher outlives the fixture,
    // so it must be dropped here; otherwise a later message would call into a destroyed object.
    ~TeamChatFixture() override { MessageDispatcher::Reset(); }

    // A row made as the list's item creator makes it, with the recording services.
    Sol_TeamChatPar& row() {
        Sol_TeamChatPar* made = Sol_TeamChatPar::Initialization("Sol_TeamChatPar", holder);
        EXPECT_NE(made, nullptr);
        // Set before the row gets its first entry, as filling a row already asks the services for
        // names, heads and times.
        made->Services = &services;
        return *made;
    }
    // An entry of the given kind stamped with the services' current time. With the default sender
    // the id is "m2" and the name "Name of m2", which is what a row shows while members has no
    // "m2". Change services.now before the call, not after, for the stamp to follow it.
    template <class T>
    std::shared_ptr<T> entry(TeamChatDataUserType who, const std::string& from = "m2") {
        auto e = std::make_shared<T>();
        e->UserType = who;
        e->from_id = from;
        e->from_name = "Name of " + from;
        e->ts = services.now * 1000;
        return e;
    }
    // Asks activeInHierarchy, so a part that is on under a hidden parent counts as not shown. A
    // dead reference counts as not shown too, hence an EXPECT_FALSE alone does not prove that the
    // part is bound.
    static bool shown(const plat::Ref<plat::Node>& node) { return node.alive() && node->activeInHierarchy(); }
    template <class T>
    static bool shown(const plat::Ref<T>& part) {
        return part.alive() && part->node().activeInHierarchy();
    }
    static std::string textOf(const plat::Ref<plat::Text>& text) {
        return text.alive() ? text->text() : "<unbound>";
    }
    // A missing node or rect gives -1, so a comparison with a real height fails with a readable
    // value and does not crash.
    static float heightOf(const plat::Ref<plat::Node>& node) {
        plat::RectTransform* rect = node.alive() ? node->getComponent<plat::RectTransform>() : nullptr;
        return rect ? rect->sizeDelta().y : -1.0f;
    }

    RecordingChatServices services;
    plat::Node* holder = nullptr;
    std::vector<GetGoldFloatTipData> floats;
};

}  // namespace m3::team::testkit
