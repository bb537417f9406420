#pragma once

// The city page over its shipped template in a headless game: the map's fixture without its own
// map, the page's template, its badges and every asset of its resource group, two plain
// full-screen pages to open above it, and the steps the page runs recorded by name.

#include "pages/city/Page_City.h"
#include "pages/city/tests/CityMapFixture.h"

#include "core/app/MessageDispatcher.h"

#include "platform/registry/TypeRegistry.h"

#include <any>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace m3::testkit {

class CityFullScreenA : public CityStandInPage {
public:
    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
};
class CityFullScreenB : public CityFullScreenA {};
class CityPopUp : public CityStandInPage {};
class CityAwardStandIn : public CityStandInPage {};
// Pages of other features the city opens by name, until their own pages land.
template <std::size_t N>
class CityNamedStandIn : public CityStandInPage {};
constexpr const char* kCityNamedStandIns[] = {"Page_Rank",
                                              "Page_Team",
                                              "Page_TeamLockTIps",
                                              "Page_EndlessAds",
                                              "Page_SignIn",
                                              "Page_Rate",
                                              "Page_ContinuousVictoryActivity",
                                              "Page_EndlessTreasure",
                                              "Page_Noads"};
// Templates of pages whose type a test registers or leaves out (a page the game lacks).
constexpr const char* kCityOptionalPages[] = {"Page_UpdateVersion"};

class CityPageFixture : public CityMapFixture {
protected:
    // without: templates of the page's group left out of the bundle (a broken install).
    static std::vector<File> pageFiles(const std::set<std::string>& without = {}) {
        std::vector<File> files;
        const std::filesystem::path assets = std::filesystem::path(M3_SOURCE_DIR) / "assets";
        std::vector<std::string> names(Page_City::CachedAssetNames().begin(),
                                       Page_City::CachedAssetNames().end());
        names.push_back("Page_City");
        for (const char* popUp : {"Page_InputCDK", "Page_Announcement", "Permanent_Tips"})
            names.push_back(popUp);
        std::set<std::string> taken;
        for (const File& f : mapTemplates()) taken.insert(f.path);
        for (const std::string& name : bannerTemplates()) taken.insert("ui/" + name + ".tmpl.json");
        for (const std::string& name : names) {
            if (taken.contains("ui/" + name + ".tmpl.json") || without.contains(name)) continue;
            for (const char* folder : {"ui/templates/", "battle/particles/"}) {
                const std::filesystem::path file = assets / folder / (name + ".tmpl.json");
                if (!std::filesystem::is_regular_file(file)) continue;
                files.push_back({"ui/" + name + ".tmpl.json", plat::test::readAll(file)});
                break;
            }
        }
        // Plain pages to open above the city; the pop-up shows a panel, so a picture shows it over the city.
        std::vector<const char*> plain = {"Page_FullA", "Page_FullB", "Page_Wheel", "Page_Award"};
        plain.insert(plain.end(), std::begin(kCityNamedStandIns), std::end(kCityNamedStandIns));
        plain.insert(plain.end(), std::begin(kCityOptionalPages), std::end(kCityOptionalPages));
        for (const char* page : plain)
            files.push_back({std::string("ui/") + page + ".tmpl.json",
                             std::string(R"({"format": 1, "root": {"name": ")") + page +
                                 R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                                 "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
                                 "children": [{"name": "Img_Panel", "active": )" +
                                 (std::string(page) == "Page_Wheel" ? "true" : "false") +
                                 R"(, "rect": {"sizeDelta": [700, 700]},
                                 "components": [{"type": "Image", "color": "#fff4dcf0"}]}]}})"});
        return files;
    }

    template <std::size_t... N>
    static void addNamedStandIns(plat::TypeRegistry& types, std::index_sequence<N...>) {
        ((types.find<CityNamedStandIn<N>>()
              ? void()
              : void(types.add<CityNamedStandIn<N>, MyUIBase>(kCityNamedStandIns[N]))),
         ...);
    }

    explicit CityPageFixture(bool open = true, const std::set<std::string>& without = {})
        : CityMapFixture(pageFiles(without), false) {
        plat::TypeRegistry& types = platform().types();
        registerCityPage(types);
        if (!types.find<CityFullScreenA>()) types.add<CityFullScreenA, MyUIBase>("Page_FullA");
        if (!types.find<CityFullScreenB>()) types.add<CityFullScreenB, MyUIBase>("Page_FullB");
        if (!types.find<CityPopUp>()) types.add<CityPopUp, MyUIBase>("Page_Wheel");
        if (!types.find<CityAwardStandIn>()) types.add<CityAwardStandIn, MyUIBase>("Page_Award");
        addNamedStandIns(types, std::make_index_sequence<std::size(kCityNamedStandIns)>{});
        for (const char* table : {"ConfigCityAction_TableData", "ConfigGameBtnOrder_TableData",
                                  "ConfigActivityBtnOrder_TableData", "ConfigSystemUnlock_TableData"})
            putTable(table, shipped(std::string("tables/") + table + ".json"));
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
        Page_City::StepRecorder = [this](std::string_view step) { steps.emplace_back(step); };
        if (open) openCity();
    }
    ~CityPageFixture() override { Page_City::StepRecorder = {}; }

    void openCity() {
        windows->ShowWindow("Page_City");
        ASSERT_TRUE(waitOpen("Page_City"));
        city = page<Page_City>("Page_City");
        ASSERT_NE(city, nullptr);
    }
    // Opens a page above the city and tells the city, as the game's window handler does.
    void openAbove(const std::string& name) {
        windows->ShowWindow(name);
        ASSERT_TRUE(waitOpen(name));
        MessageDispatcher::SendMessage(nullptr, "OPEN_WINDOW_COMPLETE", std::any(name));
    }
    void closeTop(const std::string& name) {
        windows->ReturnBack(1);
        for (int i = 0; i < 40 && windows->ExistWindow(name); ++i) frames(1, 0.05);
        MessageDispatcher::SendMessage(nullptr, "RELEASE_WINDOW_COMPLETE", std::any(name));
    }
    bool inputOn() const { return windows->IsInteractEnable(); }
    // The game clock's Unix seconds.
    std::int64_t Now() {
        return std::chrono::duration_cast<std::chrono::seconds>(runner.clock().utcNow().time_since_epoch())
            .count();
    }
    // The player's lives, the next one starting to come back now.
    void setLives(std::int32_t lives) {
        UserData record = user->GetUserData();
        record.Energy = lives;
        record.EnergyRecoverStartTimestamp = Now();
        user->LoadUserData(record, false);
    }

    Page_City* city = nullptr;
    std::vector<std::string> steps;
};

}  // namespace m3::testkit
