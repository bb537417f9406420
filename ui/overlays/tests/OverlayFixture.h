#pragma once

// The localised game of the text tests with the permanent overlays made from their templates
// (assets/ui/templates), each registered with the window handler and hidden, as the start-up
// pipeline leaves them.

#include "resources/ResourceManager.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/OverlayTypes.h"
#include "ui/text/tests/LanguageTableKit.h"

#include "platform/res/Asset.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/UiSystem.h"

#include <filesystem>
#include <string>
#include <vector>

namespace m3::test {

class OverlayFixture : public LocalizedFixture {
protected:
    // withPieces: the battle loading's twelve pieces ship too.
    explicit OverlayFixture(bool withPieces = true) : LocalizedFixture(templates(withPieces)) {
        // The pooled widgets' animator controllers, as the game ships them.
        platform().ui().templates().setDataFolder(std::filesystem::path(M3_SOURCE_DIR) / "assets" / "anim");
        windows = ui::WindowHandler::Current();
    }
    static std::vector<std::string> templates(bool withPieces) {
        std::vector<std::string> names{
            "Permanent_Shade",        "Permanent_CircleLoading", "Permanent_SliderLoading",
            "Permanent_Tips",         "Permanent_FloatTips",     "Ui_TextEffects",
            "Permanent_AwardPreview", "Sol_Award_Preview",       "Permanent_FloatAwards",
            "Sol_ClaimAward_Float",   "Permanent_BattleLoading"};
        for (int n = 1; withPieces && n <= 12; ++n) names.push_back("UI_LoadingPiece_" + std::to_string(n));
        return names;
    }

    template <class T>
    T& overlay(const std::string& name) {
        auto tmpl = ResourceManager::instance()->LoadAsset<plat::TemplateAsset>(name);
        if (!tmpl || !tmpl->root()) {
            std::string why;
            for (const plat::LogLine& line : platform().log().lines()) why += line.text + "\n";
            plat::Result<plat::Node*> direct = platform().ui().templates().loadText(
                readAll(std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/templates" / (name + ".tmpl.json")),
                {}, nullptr, name);
            ADD_FAILURE() << name << " did not load: " << (direct ? std::string("?") : direct.error());
        }
        plat::Node& n = platform().scenes().instantiate(*tmpl->root(), &rootCanvas());
        T* o = n.getComponent<T>();
        EXPECT_NE(o, nullptr) << name;
        windows->Permanents().Add(*o);
        n.setActive(false);
        return *o;
    }
    // Game seconds in frames of dt.
    void play(double seconds, double dt = 0.05) {
        for (double t = 0; t < seconds - 1e-9; t += dt) frames(1, dt);
    }

    ui::WindowHandler* windows = nullptr;
};

}  // namespace m3::test
