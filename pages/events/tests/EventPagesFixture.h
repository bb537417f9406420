#pragma once

// A headless game for the ranking-event rows and pages: the reward widgets' bundle (every shipped
// widget template and sprite, the item and language tables) with the event page templates named
// and the controllers their widgets play, a user data manager with a fresh archive and the server
// layer, whose event records a test fills in directly.

#include "pages/events/EventPageTypes.h"
#include "pages/rewards/tests/RewardWidgetFixture.h"

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/InputAndListTypes.h"
#include "ui/framework/MyScrollRect.h"
#include "ui/framework/MyUIBase.h"
#include "ui/framework/WindowHandler.h"

#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace m3::testkit {

// The city page the event pages return to: a plain full-screen floor.
class CityStandIn : public MyUIBase {
public:
    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void InitData(const ui::WindowArgs&) override {}
    void OnRelease() override {}
};

inline constexpr const char* kCityStandIn = R"({"format": 1, "root": {"name": "Page_City",
     "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
     "children": [{"name": "Floor", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                   "components": [{"type": "Image", "color": "#3a6e5a"}]}]}})";

class EventPagesFixture : public RewardWidgetFixture {
protected:
    // pages: the page templates of the bundle (the widget templates are all there).
    static std::vector<File> pageFiles(const std::vector<std::string>& pages) {
        const std::filesystem::path assets = std::filesystem::path(M3_SOURCE_DIR) / "assets";
        std::vector<File> files;
        for (const std::string& name : pages)
            if (!name.starts_with("Sol_"))
                files.push_back({"ui/" + name + ".tmpl.json",
                                 plat::test::readAll(assets / "ui/templates" / (name + ".tmpl.json"))});
        files.push_back({"ui/Page_City.tmpl.json", kCityStandIn});
        for (const char* controller : {"Sol_Clock_Yellow_Controller", "Sol_Loading_Controller"})
            files.push_back({std::string("ui/") + controller + ".json",
                             plat::test::readAll(assets / "anim" / (std::string(controller) + ".json"))});
        return files;
    }

    explicit EventPagesFixture(const std::vector<std::string>& pages)
        : RewardWidgetFixture(pageFiles(pages)) {
        plat::TypeRegistry& types = platform().types();
        if (!types.find<MyScrollRect>()) registerInputAndListTypes(types);
        events::registerEventPageTypes(types);
        if (!types.byName("Page_City")) types.add<CityStandIn, MyUIBase>("Page_City");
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
        http = &platform().scenes().activeScene().createRoot("Server").addComponent<HttpWrapper>();
        holder->getComponent<plat::RectTransform>()->setSizeDelta({1080, 1920});
    }

    // The city under the event pages, as the game has it.
    void openCity() {
        ui::WindowHandler* windows = ui::WindowHandler::Current();
        windows->ShowWindow("Page_City");
        for (int i = 0; i < 20 && !windows->ExistWindow("Page_City"); ++i) frames(1, 0.05);
    }

    using RewardWidgetFixture::shown;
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

    HttpWrapper* http = nullptr;
};

}  // namespace m3::testkit
