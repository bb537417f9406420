#pragma once

// A headless game for the ranking-event rows and pages: the shipped templates named, every shipped
// sprite, the shipped language table, a small global table, a user data manager and the server
// layer, whose event records a test fills in directly.

#include "pages/events/EventPageTypes.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "data/tests/PlayerTestKit.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/InputAndListTypes.h"
#include "ui/framework/MyScrollRect.h"
#include "ui/text/tests/LanguageTableKit.h"

#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace m3::testkit {

inline constexpr const char* kEventsGlobal = R"j({"TableName":"ConfigGlobal_TableData","Datas":[
    {"Id":"MaxLevelId","Value":"200"},{"Id":"UserDefaultName","Value":"Player"},{"Id":"InitHead","Value":"h_1"}]})j";

class EventPagesFixture : public test::LocalizedFixture, protected test::EncodedTables {
protected:
    explicit EventPagesFixture(const std::vector<std::string>& templates)
        : test::LocalizedFixture(templates) {
        plat::TypeRegistry& types = platform().types();
        if (!types.find<MyScrollRect>()) registerInputAndListTypes(types);
        events::registerEventPageTypes(types);
        openTables();
        putTable("ConfigGlobal_TableData", kEventsGlobal);
        putTable("ConfigItem_TableData", test::kTestItems);
        plat::Scene& scene = platform().scenes().activeScene();
        plat::Node& server = scene.createRoot("Server");
        user = &server.addComponent<UserDataManager>();
        user->SetPlayerServices(services);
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
        http = &server.addComponent<HttpWrapper>();
        holder = &rootCanvas().createChild("Holder");
        holder->addComponent<plat::RectTransform>().setSizeDelta({1080, 1920});
    }
    ~EventPagesFixture() override { closeTables(); }

    static std::string spriteOf(const plat::Image* image) {
        return image && image->sprite() ? image->sprite()->name : "";
    }
    static bool shown(const plat::Node* node) { return node && node->activeSelf(); }
    template <class Part>
    static bool shown(const plat::Ref<Part>& part) {
        if constexpr (std::is_same_v<Part, plat::Node>)
            return shown(part.get());
        else
            return part.get() && shown(&part->node());
    }
    static std::string textOf(const plat::Text* text) { return text ? text->text() : "<none>"; }
    static std::string color(const plat::Text* text) {
        if (!text) return "";
        const plat::Color c = text->color();
        char out[8];
        std::snprintf(out, sizeof out, "#%02x%02x%02x", static_cast<int>(c.r * 255 + 0.5f),
                      static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f));
        return out;
    }
    // Every outline and shadow of the text is on (and it has one).
    static bool effectsOn(const plat::Text* text) {
        bool any = false;
        for (plat::Shadow* s : text->node().getComponents<plat::Shadow>()) {
            if (!s->enabled()) return false;
            any = true;
        }
        return any;
    }
    static bool effectsOff(const plat::Text* text) {
        for (plat::Shadow* s : text->node().getComponents<plat::Shadow>())
            if (s->enabled()) return false;
        return true;
    }

    std::shared_ptr<test::FakePlayerServices> services = std::make_shared<test::FakePlayerServices>();
    UserDataManager* user = nullptr;
    HttpWrapper* http = nullptr;
    plat::Node* holder = nullptr;
};

}  // namespace m3::testkit
