#pragma once

// The city map over its shipped template in a headless game: the shipped chapters, details,
// levels and slots, a recording page, and a player who has passed level 24.

#include "pages/city/CityMap.h"
#include "pages/city/CityPageTypes.h"
#include "pages/city/Sol_CityLevel.h"
#include "pages/city/tests/RecordingCityHost.h"
#include "pages/level/tests/BannerFixture.h"
#include "pages/rewards/SolWidget.h"
#include "shell/ChapterHelper.h"
#include "shell/SceneLoader.h"

#include "core/storage/CityMarkKeys.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/UiSystem.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace m3::testkit {

// A page the map opens, standing in for its own.
class CityStandInPage : public MyUIBase {
public:
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void InitData(const ui::WindowArgs&) override {}
    void OnRelease() override {}
};

class CityDlcTipsStandIn : public CityStandInPage {};

// The shipped chapters (1..20, 21..40, 41..60, ten levels a picture) and their slots; the player
// has passed 24.
class CityMapFixture : public BannerFixture {
protected:
    static std::vector<File> mapTemplates() {
        std::vector<File> files;
        for (const char* name :
             {"Page_City_Map", "Sol_CityMap", "Sol_CityMapBg", "Sol_CityMapSpine", "Sol_CityLevel",
              "Sol_JumpChapter", "fx_ui_chuansongmen", "city_spine_1", "city_spine_2", "city_spine_3",
              "Page_Chapter", "Sol_ChapterItem", "fx_Endlesslevel_crown_star", "fx_Endlesslevel_coin_star",
              "fx_ui_Endlessleve_button_star", "fx_ui_button", "fx_btn_unlock", "fx_touxiang_in",
              "spine_ui_guankalibaodaiji"})
            files.push_back({std::string("ui/") + name + ".tmpl.json",
                             shipped(std::string("ui/templates/") + name + ".tmpl.json")});
        // The coming-soon marker's breath.
        files.push_back(
            {"ui/Sol_Comingsoon_Controller.json", shipped("anim/Sol_Comingsoon_Controller.json")});
        // The level start page's animations, for the window run that opens it.
        for (const char* skeleton : {"LevelDetail_Box", "LevelDetail_Bubble", "LevelDetail_Girl",
                                     "LevelDetail_Heart", "LevelDetail_Moto"})
            files.push_back({std::string("ui/") + skeleton + ".skel.json",
                             shipped(std::string("anim/") + skeleton + ".skel.json")});
        files.push_back({"ui/sfx_unlock_stage.wav", shipped("ui/sounds/sfx_unlock_stage.wav")});
        // The pages the map opens, as plain stand-ins.
        for (const char* page : {"Page_EndlessModeActivityOpen", "Page_DlcTips"})
            files.push_back({std::string("ui/") + page + ".tmpl.json",
                             std::string(R"({"format": 1, "root": {"name": ")") + page +
                                 R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                                 "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}]}})"});
        return files;
    }
    static std::vector<File> join(std::vector<File> a, std::vector<File> b) {
        a.insert(a.end(), std::make_move_iterator(b.begin()), std::make_move_iterator(b.end()));
        return a;
    }
    static std::string shipped(const std::string& rel) {
        return plat::test::readAll(std::filesystem::path(M3_SOURCE_DIR) / "assets" / rel);
    }

    // extra: further bundle files; withMap false leaves the map to the page a test opens.
    explicit CityMapFixture(std::vector<File> extra = {}, bool withMap = true)
        : BannerFixture({}, join(mapTemplates(), std::move(extra))) {
        registerCityWidgetTypes(platform().types());
        // The buttons' and heads' animator states (and the level start page's), from the shipped folder.
        platform().ui().templates().setDataFolder(std::filesystem::path(M3_SOURCE_DIR) / "assets" / "anim");
        if (!platform().types().find<CityStandInPage>())
            platform().types().add<CityStandInPage, MyUIBase>("Page_EndlessModeActivityOpen");
        if (!platform().types().find<CityDlcTipsStandIn>())
            platform().types().add<CityDlcTipsStandIn, MyUIBase>("Page_DlcTips");
        putTable("ConfigGlobal_TableData", R"j({"TableName":"ConfigGlobal_TableData","Datas":[
            {"Id":"MaxLevelId","Value":"60"},{"Id":"InitHead","Value":"h_1"}]})j");
        for (const char* table :
             {"ConfigChapter_TableData", "ConfigChapterDetail_TableData", "ConfigLevel_TableData"})
            putTable(table, shipped(std::string("tables/") + table + ".json"));
        putTable("ConfigStageAward_TableData", R"j({"TableName":"ConfigStageAward_TableData","Datas":[
            {"Id":30,"Award":"Gold*50","Icon":"2"},{"Id":38,"Award":"Prop_1*1","Icon":"1"}]})j");
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
        ChapterHelper::Reset();
        std::string error;
        ChapterHelper::SetMapInfos(*SceneLoader::DecodeMapLevelPos(shipped("shell/MapLevelPos.json"), error));
        user->GetUserData().MaxPassLevelId = 24;
        CityMarkKeys::DeleteAllLevelPassedTag();
        if (!withMap) return;
        root_ = SolWidget::LoadTemplate("Page_City_Map", &game->RootCanvas()->node(), {}, false);
        EXPECT_NE(root_, nullptr);
        host.mask = root_ ? root_->find("RImg_LoadingMask") : nullptr;
        map_ = std::make_unique<CityMap>(host, *root_);
        map_->OpenLevelDetail = [this](std::int32_t id) { opened.push_back(id); };
        map_->InitLevelPanel();
    }
    ~CityMapFixture() override {
        map_.reset();
        CityMarkKeys::DeleteAllLevelPassedTag();
        ChapterHelper::Reset();
    }

    CityMap& map() { return *map_; }
    void tick(double seconds) {
        if (!map_) return;
        for (double t = 0; t < seconds - 1e-9; t += 0.05) map_->Tick(0.05);
    }
    static plat::Vec2 anchored(const plat::Node& node) {
        const plat::RectTransform* rect = node.getComponent<plat::RectTransform>();
        return rect ? rect->anchoredPosition() : plat::Vec2{};
    }
    // A button's place in map units: its picture's centre plus its slot.
    static plat::Vec2 onMap(const Sol_CityLevel& button) {
        const plat::Node* picture = button.node().parent() ? button.node().parent()->parent() : nullptr;
        return anchored(*picture) + anchored(button.node());
    }
    bool maskUp() const { return host.mask && host.mask->activeSelf(); }

    test::RecordingCityHost host;
    plat::Node* root_ = nullptr;
    std::unique_ptr<CityMap> map_;
    std::vector<std::int32_t> opened;
};

}  // namespace m3::testkit
