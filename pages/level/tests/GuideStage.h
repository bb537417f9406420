#pragma once

// The level screens with the real guide page: its manager, its templates, the level services
// with the guide calls answered by the manager, and the guide table a test writes.

#include "pages/level/GuideManager.h"
#include "pages/level/Page_Guide.h"
#include "pages/level/tests/GuideTestKit.h"
#include "pages/level/tests/LevelStage.h"

#include "data/ConfigUtil.h"
#include "data/TableFolderSource.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3::test {

// The level screens with the real guide page, its manager and the guide table a test writes.
class GuideStage : public LevelStage {
public:
    GuideStage() {
        for (const char* name :
             {"Page_Guide", "spine_ui_hand", "Sol_Continue", "fx_guide01", "fx_guide02", "fx_ui_guide_skill"})
            extraTemplates.emplace(name, readAsset(std::string("ui/templates/") + name + ".tmpl.json"));
        extraTemplates.emplace("ClippingNode", readAsset("battle/board/ClippingNode.tmpl.json"));
        LevelFlowServices::Install(&flow);
    }
    ~GuideStage() override { LevelFlowServices::Install(&services_.flow); }

    void guideTable(const std::vector<nlohmann::json>& rows) {
        nlohmann::json table = {{"TableName", "ConfigGuide_TableData"}, {"Datas", rows}};
        putTable("ConfigGuide_TableData", table.dump());
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
    }
    GuideManager& guides() {
        if (!manager_.alive())
            manager_ = plat::Ref<GuideManager>(
                platform().scenes().activeScene().createRoot("GuideManager").addComponent<GuideManager>());
        return *manager_.get();
    }
    // The level's battle with the in-level screen; its guide check runs as the scene load ends.
    // beforeStart runs once the board is there, before the check (to write the table for it).
    Page_Battle* enterLevel(std::int32_t level, std::vector<std::string> preLevelProps = {},
                            const std::function<void()>& beforeStart = {}) {
        Page_Battle* page = openBattle({level, ELevelType::Normal, std::move(preLevelProps), 0}, false);
        if (!page) return nullptr;
        guides();
        if (beforeStart) beforeStart();
        page->OnSceneLoadComplete();
        frames(3);
        return page;
    }
    Page_Guide* guidePage() { return windows ? windows->GetUIBase<Page_Guide>() : nullptr; }
    bool waitStep(EGuideType type, int limit = 120) {
        return runUntil([&] { return guides().CurrentGuideType() == type; }, limit);
    }

    testkit::GuideRoutedFlow flow;
    plat::Ref<GuideManager> manager_;
};

}  // namespace m3::test
