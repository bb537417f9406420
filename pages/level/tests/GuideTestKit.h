#pragma once

// The guide system in the level pages' tests: the level services with the guide calls answered by
// the guide manager (as the shell answers them), and guide table rows by their named fields.

#include "pages/level/GuideManager.h"
#include "pages/level/tests/LevelServicesKit.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace m3::testkit {

// The level services of the tests, with the guide calls answered by the guide manager as the
// shell answers them.
class GuideRoutedFlow : public RecordingLevelFlow {
public:
    bool IsTriggerGuideByLevelId(std::int32_t levelId, const std::string& tag) const override {
        return GuideManager::IsTriggerGuideByLevelId(levelId, tag);
    }
    std::optional<std::int32_t> FirstGuideConfigId(std::int32_t levelId,
                                                   const std::string& tag) const override {
        const auto rows = GuideManager::GetConfigs(levelId, tag);
        return rows.empty() ? std::nullopt : std::optional<std::int32_t>(rows.front()->Id);
    }
    void StartGuide(std::int32_t levelId, const std::string& tag) override {
        RecordingLevelFlow::StartGuide(levelId, tag);
        if (GuideManager* m = GuideManager::instance()) m->StartGuide(levelId, tag);
    }
    bool IsBattleGuiding() const override { return m() && m()->IsBattleGuiding(); }
    bool IsGuidePageActive() const override { return m() && (m()->IsLoadingPage() || m()->IsGuiding()); }
    std::int32_t CurrentGuideType() const override {
        return static_cast<std::int32_t>(m() ? m()->CurrentGuideType() : EGuideType::None);
    }
    bool IsCurrentGuideWithoutAwardProp() const override {
        const ConfigGuide* row = m() ? m()->CurrentGuideConfig() : nullptr;
        return row && row->AwardProp.empty();
    }
    void HideAllGuides() override {
        RecordingLevelFlow::HideAllGuides();
        if (m()) m()->HideAll();
    }
    void ContinueGuide() override {
        RecordingLevelFlow::ContinueGuide();
        if (m()) m()->ContinueGuide();
    }

private:
    static GuideManager* m() { return GuideManager::instance(); }
};

// A guide table row: the named fields over empty defaults.
inline nlohmann::json guideRow(int id, int level, const char* tag, const char* kind, int order,
                               const nlohmann::json& more = nlohmann::json::object()) {
    nlohmann::json row = {
        {"Id", id},    {"TriggerLevelId", level}, {"TriggerTag", tag}, {"GuideType", kind},
        {"IsOpen", 1}, {"Order", order},          {"IsGuideOnce", 1},  {"GuidDes", "guide_des_1"}};
    for (const char* text : {"Character1", "Character1Action", "DialogPos", "DialogIn", "DialogOut",
                             "SelectPos", "DoubleClickPos", "SwapPos", "PropUsePos", "PropID", "AwardProp",
                             "SelectedGameObject", "SelectedObjectEffectName"})
        row[text] = "";
    for (auto it = more.begin(); it != more.end(); ++it) row[it.key()] = it.value();
    // OK shows in the dialog: a row with OK and no dialog position gets one.
    if (row.value("ShowOkBtn", 0) == 1 && !more.contains("DialogPos")) row["DialogPos"] = "(0,0,0)";
    return row;
}

}  // namespace m3::testkit
