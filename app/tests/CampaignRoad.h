#pragma once

// The campaign as a new player plays it, one frame at a time: the privacy terms accepted, every
// guide on the way completed by touches, each level played by drags the engine's own chooser picks
// (one level lost with the first possible swap, out of moves, and retried), the win page left to
// the next level. After every settled board each target counter must show what the engine still
// needs: the count while some are left, the tick once none are. The hands are the test's: SDL's
// mouse queue in the window, the platform's input queue headless.

#include "app/tests/CityRoad.h"

#include "battle/BattleEngineQueries.h"
#include "battle/BattleManager.h"
#include "battle/BattlePropUseControl.h"
#include "pages/level/GuideFormats.h"
#include "pages/level/GuideManager.h"
#include "pages/level/Page_Battle.h"
#include "pages/level/Page_Guide.h"
#include "pages/level/Page_LevelDetail.h"
#include "pages/level/Sol_Prop_BattleMain.h"
#include "pages/level/Sol_Target_BattleMain.h"

#include "ui/framework/UIBase.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/WindowHandler.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Text.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchSwap.h"
#include "engine/director/GameDirector.h"
#include "engine/hints/AutoPlayAiControl.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace m3::app::road {

// What the road does with its hands, at screen points (pixels, origin bottom-left).
class Hands {
public:
    virtual ~Hands() = default;
    virtual void tap(plat::Vec2 at) = 0;
    virtual void drag(plat::Vec2 from, plat::Vec2 to) = 0;
    virtual bool idle() const = 0;  // every queued event has gone in
};

// The shown node of the name below root, depth first.
inline plat::Node* findShown(plat::Node& root, const std::string& name) {
    if (!root.activeInHierarchy()) return nullptr;
    if (root.name() == name) return &root;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (plat::Node* found = findShown(root.child(i), name)) return found;
    return nullptr;
}

struct RoadPlan {
    std::int32_t lastLevel = 20;  // won, then the next level's battle (or the all-passed page) seen
    std::int32_t lostLevel = 10;  // played with the first possible swap until out of moves, once
};

class Road {
public:
    Road(RoadPlan plan, Hands& hands) : plan_(plan), hands_(hands) {}

    // One frame of the road; false once it has ended (done or a verdict).
    bool step(plat::Platform& platform, std::int64_t frame) {
        if (!verdict.empty() || done) return false;
        frame_ = frame;
        if (!hands_.idle() || frame < waitUntil_) return true;
        ui::WindowHandler* windows = ui::WindowHandler::Current();
        if (windows == nullptr || windows->Windows().empty()) return stuck("no page");
        ui::UIBase* top = windows->Windows().back()->TargetUIBase.get();
        const std::string name = windows->Windows().back()->WindowName;
        if (name != lastTop_) {
            lastTop_ = name;
            topSince_ = frame;
            pages.push_back(name);
        }
        if (top == nullptr || !top->node().activeInHierarchy()) return stuck(name + " not shown");
        if (frame - topSince_ < 20) return true;  // a page's entry settles
        if (name == "Page_Privacy") return tapNamed(platform, *top, "Btn_Accept");
        if (name == "Page_Login") return tapNamed(platform, *top, "Btn_Login");
        if (name == "Page_City") return cityLevel(platform, *top);
        if (name == "Page_LevelDetail") return startScreen(platform, *top);
        if (name == "Page_Guide") return guide(platform, *windows);
        if (name == "Page_Battle") return board(*top);
        if (name == "Page_BattleSuccess") return winPage(platform, *top);
        if (name == "Page_BattleResurgence") return offer(platform, *top);
        if (name == "Page_ContinuousFailure") return failurePage(platform, *top);
        if (name == "Page_SystemUnlock") return tapAt(centreOf(platform, top->node()), 30);
        if (name == "Page_Award") return awardPage(platform, *top);
        // After the campaign's last level there is no next battle: the road ends here.
        if (name == "Page_AllLevelPassed" &&
            std::find(won.begin(), won.end(), plan_.lastLevel) != won.end()) {
            done = true;
            return false;
        }
        // Banners and other passing pages close by themselves.
        return stuck("waiting on " + name);
    }

    std::string verdict;
    bool done = false;
    std::vector<std::string> pages;        // every page that came to the top, in order
    std::vector<std::int32_t> won;         // levels whose win page showed
    std::vector<std::int32_t> guidesDone;  // guide levels completed
    std::int32_t lostAt = 0;               // the level lost to out of moves
    bool retried = false;                  // the lost level was started again
    int counterChecks = 0;                 // settled boards whose counters matched the engine
    int moves = 0;
    // Called where a person would look: "start" (the level start screen, settled), "play" (the
    // board after a few moves), "win" (the win page, settled) and "award" (a level's award page, its
    // awards out), with the level.
    std::function<void(std::int32_t level, const char* where)> look;

private:
    static plat::Vec2 centreOf(plat::Platform& platform, const plat::Node& node) {
        return plat::screenRectOf(platform, node).center();
    }
    bool tapAt(plat::Vec2 at, int settle) {
        hands_.tap(at);
        waitUntil_ = frame_ + settle;
        return true;
    }
    bool cityLevel(plat::Platform& platform, ui::UIBase& page) {
        plat::Node* button = test::nextLevelButton(page);
        if (button == nullptr)
            return frame_ - topSince_ > 1800 ? stuck("the city never offered its next level") : true;
        return tapAt(centreOf(platform, *button), 30);
    }

    bool tapNamed(plat::Platform& platform, ui::UIBase& page, const std::string& button) {
        plat::Node* node = findShown(page.node(), button);
        if (node == nullptr) return stuck("no " + button + " on " + lastTop_);
        return tapAt(centreOf(platform, *node), 30);
    }
    // Long on one page: the road is stuck there.
    bool stuck(const std::string& what) {
        if (frame_ - topSince_ > 3000) verdict = "stuck: " + what;
        return verdict.empty();
    }

    bool startScreen(plat::Platform& platform, ui::UIBase& page) {
        auto* detail = dynamic_cast<Page_LevelDetail*>(&page);
        if (detail != nullptr && detail->Data().LevelId == lostAt && lostAt != 0) retried = true;
        if (frame_ - topSince_ < 60) return true;
        if (look && detail != nullptr) look(detail->Data().LevelId, "start");
        levelMoves_ = 0;
        return tapNamed(platform, page, "Btn_StartGame");
    }

    bool guide(plat::Platform& platform, ui::WindowHandler& windows) {
        GuideManager* manager = GuideManager::instance();
        Page_Guide* page = windows.GetUIBase<Page_Guide>();
        const ConfigGuide* row = manager ? manager->CurrentGuideConfig() : nullptr;
        if (page == nullptr || row == nullptr || page->IsPlayingAnimation() || !windows.IsInteractEnable())
            return stuck("a guide step that never shows");
        if (std::find(guidesDone.begin(), guidesDone.end(), row->TriggerLevelId) == guidesDone.end())
            guidesDone.push_back(row->TriggerLevelId);
        BattleManager* battle = BattleManager::getInstance();
        const auto cell = [&](const CellPos& c) { return battle->CellScreenPosition(c.x, c.y); };
        switch (manager->CurrentGuideType()) {
            case EGuideType::BasicMatch: {
                if (battle == nullptr || !BattleEngineQueries::IsWaitSwap()) return stuck("guide swap");
                if (!row->SwapPos.empty()) {
                    const std::vector<CellPos> cells = ConvertPos(row->SwapPos);
                    if (cells.size() == 2) {
                        hands_.drag(cell(cells[0]), cell(cells[1]));
                        waitUntil_ = frame_ + 30;
                        return true;
                    }
                }
                const std::vector<CellPos> cells = ConvertPos(row->DoubleClickPos);
                if (cells.empty()) return stuck("a guide swap of no cells");
                hands_.tap(cell(cells[0]));
                return tapAt(cell(cells[0]), 30);
            }
            case EGuideType::BattleProp: {
                auto* screen = windows.GetUIBase<Page_Battle>();
                for (Sol_Prop_BattleMain* b :
                     screen ? screen->LevelProps() : std::vector<Sol_Prop_BattleMain*>{})
                    if (b->PropId == row->PropID || b->PropId == "Infinite" + row->PropID) {
                        usePropAt_ = ConvertPos(row->PropUsePos);
                        return tapAt(centreOf(platform, b->node()), 30);
                    }
                return stuck("the guide's booster is not on the bar");
            }
            case EGuideType::LevelDetailProp: {
                auto* detail = windows.GetUIBase<Page_LevelDetail>();
                plat::Node* target =
                    detail ? detail->GetGameObject(std::string_view(row->SelectedGameObject)) : nullptr;
                if (target == nullptr) return stuck("the guide's start-screen booster is missing");
                return tapAt(centreOf(platform, *target), 30);
            }
            default:
                if (row->CanClickShade == 1 && page->Img_Click.alive())
                    return tapAt(centreOf(platform, page->Img_Click->node()), 30);
                if (row->ShowOkBtn == 1 && page->Btn_OK.alive())
                    return tapAt(centreOf(platform, page->Btn_OK->node()), 30);
                return stuck("a guide step with no way on");
        }
    }

    // The counters against the engine: false while they differ.
    bool countersMatch(const Page_Battle& screen, std::string& why) const {
        const GameDirector& director = GameDirector::getInstance();
        const auto& target = director.getMissionTarget();
        const auto& progress = director.getMissionProgress();
        for (const Sol_Target_BattleMain* counter : screen.RemainTargets()) {
            const std::int32_t* total = target.tryGet(counter->MissionType);
            const std::int32_t* got = progress.tryGet(counter->MissionType);
            const std::int32_t left = std::max(0, (total ? *total : 0) - (got ? *got : 0));
            const std::int32_t shown = std::max(0, counter->Remain);
            const plat::Node* tick = counter->Tran_Tick.get();
            const plat::Text* text = counter->Txt_Count.get();
            const bool tickShown = tick != nullptr && tick->activeSelf();
            const bool textShown = text != nullptr && text->node().activeSelf();
            const bool looks = shown < 1 ? tickShown && !textShown
                                         : !tickShown && textShown && text->text() == std::to_string(shown);
            if (shown != left || !looks) {
                why = "level " + std::to_string(BattleManager::getInstance()->CurrentLevelId) + " target " +
                      std::to_string(static_cast<int>(counter->MissionType)) + ": the counter shows " +
                      std::to_string(shown) + (looks ? "" : " (badly drawn)") + ", the engine needs " +
                      std::to_string(left);
                return false;
            }
        }
        return true;
    }

    bool board(ui::UIBase& page) {
        BattleManager* battle = BattleManager::getInstance();
        BattlePropUseControl* props = BattlePropUseControl::getInstance();
        auto* screen = dynamic_cast<Page_Battle*>(&page);
        if (battle == nullptr || props == nullptr || screen == nullptr) return stuck("no battle");
        const std::int32_t level = battle->CurrentLevelId;
        if (level > plan_.lastLevel) {
            done = true;
            return false;
        }
        const bool ready = battle->BattleStatus == EBattleStatus::BattleStatus_Running &&
                           !battle->IsMissionComplete && BattleEngineQueries::IsWaitSwap() &&
                           battle->IsTouchEnabled();
        if (!ready) {
            settledSince_ = -1;
            if (frame_ - topSince_ > 6000 && frame_ - lastMove_ > 3000)
                return stuck("a board that never waits");
            return true;
        }
        if (settledSince_ < 0) settledSince_ = frame_;
        GameDirector& director = GameDirector::getInstance();
        // An armed booster (the guide's): used on its cell, or where the chooser would move.
        if (props->IsUsingProp()) {
            std::optional<OperateInfoStr> best = director.commendOperateWithAI();
            CellPos at = !usePropAt_.empty()
                             ? usePropAt_.front()
                             : CellPos{best ? best->startColumn : 4, best ? best->startRow : 4};
            usePropAt_.clear();
            return tapAt(battle->CellScreenPosition(at.x, at.y), 40);
        }
        std::string why;
        if (!countersMatch(*screen, why)) {
            // Pieces still in flight land within a couple of seconds.
            if (frame_ - settledSince_ > 180) verdict = why;
            return verdict.empty();
        }
        if (frame_ - settledSince_ < 10) return true;
        ++counterChecks;
        if (look && levelMoves_ == 3) look(level, "play");
        const bool losing = level == plan_.lostLevel && lostAt == 0;
        std::optional<OperateInfoStr> best;
        if (losing) {
            for (const MatchSwap& swap : director.getAllSwapEnableData()) {
                const Pieces* a = swap.PiecesA.get();
                const Pieces* b = swap.PiecesB.get();
                if (a == nullptr || b == nullptr) continue;
                best = OperateInfoStr{false, a->Column, a->Row, b->Column, b->Row};
                break;
            }
        } else {
            best = director.commendOperateWithAI();
        }
        if (!best) return stuck("no move on the board");
        ++moves;
        ++levelMoves_;
        lastMove_ = frame_;
        settledSince_ = -1;
        const plat::Vec2 a = battle->CellScreenPosition(best->startColumn, best->startRow);
        if (best->douleClickMatch) {
            hands_.tap(a);
            return tapAt(a, 20);
        }
        hands_.drag(a, battle->CellScreenPosition(best->endColumn, best->endRow));
        waitUntil_ = frame_ + 20;
        return true;
    }

    bool winPage(plat::Platform& platform, ui::UIBase& page) {
        BattleManager* battle = BattleManager::getInstance();
        const std::int32_t level = battle ? battle->CurrentLevelId : 0;
        if (std::find(won.begin(), won.end(), level) == won.end()) won.push_back(level);
        if (frame_ - topSince_ < 240) return true;
        if (look) look(level, "win");
        plat::Node* area = findShown(page.node(), "Tran_Continue");
        if (area == nullptr || area->childCount() == 0) return stuck("a win page with no way on");
        return tapAt(centreOf(platform, area->child(0)), 60);
    }

    // A level's award: looked at once its awards are out, then left by its continue control.
    bool awardPage(plat::Platform& platform, ui::UIBase& page) {
        if (frame_ - topSince_ < 90) return true;
        if (look && awardLookedAt_ != topSince_) {
            awardLookedAt_ = topSince_;
            look(won.empty() ? 0 : won.back(), "award");
        }
        return tapNamed(platform, page, "Btn_Click");
    }

    bool offer(plat::Platform& platform, ui::UIBase& page) {
        BattleManager* battle = BattleManager::getInstance();
        if (battle != nullptr && lostAt == 0) lostAt = battle->CurrentLevelId;
        if (frame_ - topSince_ < 60) return true;
        return tapNamed(platform, page, "Btn_Close");
    }

    bool failurePage(plat::Platform& platform, ui::UIBase& page) {
        if (frame_ - topSince_ < 60) return true;
        for (const char* button : {"Btn_Retry", "Btn_Again", "Btn_Close"})
            if (plat::Node* node = findShown(page.node(), button))
                return tapAt(centreOf(platform, *node), 60);
        return stuck("a failure page with no way on");
    }

    RoadPlan plan_;
    Hands& hands_;
    std::int64_t frame_ = 0;
    std::int64_t waitUntil_ = 0;
    std::int64_t topSince_ = 0;
    std::int64_t awardLookedAt_ = -1;  // the award page last looked at, by when it came up
    std::int64_t settledSince_ = -1;
    std::int64_t lastMove_ = 0;
    int levelMoves_ = 0;
    std::string lastTop_;
    std::vector<CellPos> usePropAt_;
};

}  // namespace m3::app::road
