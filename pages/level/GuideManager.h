#pragma once

// GuideManager: the entry point of the tutorial guides. A guide is the open rows of the guide table
// that share a trigger level and a trigger tag ("Battle": on the board, "Page_LevelDetail": on the
// level start screen), played in ascending Order on the guide page. The manager opens the page,
// answers the in-level screen's, the start screen's and the board's questions about the running
// step, and keeps its page after the page closes (the queries then read the reset page).
//
// A row whose GuideType names no step kind, or whose step has no way on, would show a step nothing
// can end: such rows are logged and left out of every query. When the page cannot be started
// (refused, no rows, or the page fails to load) the waiting in-level screen is told the guide is
// over ("MATCH_GUIDE_COMPLETE").
//
// Main thread only.

#include "battle/BattleGuide.h"
#include "pages/level/EGuideType.h"

#include "data/ConfigTables.h"

#include "core/app/MessageHandler.h"
#include "core/app/SingletonBehaviour.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

class Page_Guide;

class GuideManager : public SingletonBehaviour<GuideManager> {
public:
    static constexpr const char* PAGE_NAME = "Page_Guide";
    static constexpr const char* TAG_BATTLE = "Battle";
    static constexpr const char* TAG_LEVEL_DETAIL = "Page_LevelDetail";

    // ---- The guide table ----
    // The guide's open, well-formed rows in play order (stable by Order over the table's order).
    static std::vector<const ConfigGuide*> GetConfigs(std::int32_t levelId, std::string_view triggerTag);
    // Some open row of the level and tag is not a completed once-only row.
    static bool IsTriggerGuideByLevelId(std::int32_t levelId, std::string_view triggerTag);
    // The row's GuideType names a step kind and the step has a way on; logs the row otherwise.
    static bool IsWellFormedRow(const ConfigGuide& row);
    // OK (in a dialog), a tap anywhere or skip is shown, or the kind's own action can be made from the row:
    // the swap of two cells or the double tap of one, a booster the step hands out, a start-screen tap.
    static bool HasWayOn(const ConfigGuide& row);

    // ---- Running a guide ----
    void StartGuide(std::int32_t levelId, const std::string& triggerTag);
    void ContinueGuide();
    void HideAll();

    // ---- Queries (no page: none, none, false) ----
    bool IsBattleGuiding() const;
    bool IsGuiding() const;
    bool IsLoadingPage() const { return _loadingPage; }
    EGuideType CurrentGuideType() const;
    const ConfigGuide* CurrentGuideConfig() const;
    Page_Guide* GuidePage() const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    // The board's questions, answered from the running step.
    class BoardSide final : public BattleGuide {
    public:
        explicit BoardSide(GuideManager& owner) : owner_(owner) {}
        bool IsBattleGuiding() const override { return owner_.IsBattleGuiding(); }
        std::int32_t CurrentGuideType() const override {
            return static_cast<std::int32_t>(owner_.CurrentGuideType());
        }
        void ContinueGuide() override { owner_.ContinueGuide(); }

    private:
        GuideManager& owner_;
    };

    void update() override;  // a page load that ended without a page
    // Heard before the in-level screen hears it (the manager subscribes at game start), so the
    // guide page is gone before the end pages open.
    void OnLevelEnd(const IMessage& msg);
    void OnPageReady(std::int32_t levelId, const std::string& triggerTag);
    void StartOnPage(Page_Guide& page, std::int32_t levelId, const std::string& triggerTag);
    static void ReleaseWaiters();

    plat::Ref<Page_Guide> _guideUI;
    bool _loadingPage = false;
    bool _listening = false;
    BoardSide _boardSide{*this};
};

}  // namespace m3
