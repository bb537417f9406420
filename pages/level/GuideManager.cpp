/*
 * Picks the guide rows for a level and trigger, and starts them on the one guide page, opening it
 * first if needed. A start goes from StartGuide to StartOnPage, directly or by way of OnPageReady
 * once the page has loaded, while update catches a load that ends without a page. Where a start
 * fails and no guide is running or loading, MATCH_GUIDE_COMPLETE is still sent, so listeners are
 * not left waiting. The queries at the end answer from the page reference and report no guide when
 * the page is gone.
 */
#include "pages/level/GuideManager.h"

#include "pages/level/GuideFormats.h"
#include "pages/level/Page_Guide.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include "platform/base/Delegate.h"

#include <algorithm>
#include <cstdlib>

namespace m3 {

// True when the player can get past this step. A button, a tap on the shade or a skip is enough
// for any kind; otherwise the kind must offer an action that the row really describes.
bool GuideManager::HasWayOn(const ConfigGuide& row) {
    // OK sits in the dialog: without a dialog it never shows.
    if ((row.ShowOkBtn == 1 && !row.DialogPos.empty()) || row.CanClickShade == 1 || row.ShowSkip == 1)
        return true;
    // ConvertPos logs an error on empty text, but these columns may well be empty, so that case is
    // answered here.
    const auto cells = [](const std::string& text) {
        return text.empty() ? std::vector<CellPos>{} : ConvertPos(text);
    };
    const std::vector<CellPos> swap = cells(row.SwapPos);
    // The two cells must be direct neighbours: 3_4 and 4_4 are 1 apart, while the diagonal 3_4 and
    // 4_5 gives 2 and a repeated cell 0.
    const bool swapOk =
        swap.size() == 2 && std::abs(swap[0].x - swap[1].x) + std::abs(swap[0].y - swap[1].y) == 1;
    // A type that does not parse counts as None and ends in the default, as do the board kinds
    // without an action of their own: such rows need one of the ways checked above.
    switch (ParseGuideType(row.GuideType).value_or(EGuideType::None)) {
        case EGuideType::BasicMatch: return swapOk || cells(row.DoubleClickPos).size() == 1;
        // The bar takes a tap during a step only when the step hands out a booster.
        case EGuideType::BattleProp: return !row.PropID.empty() && !row.AwardProp.empty();
        case EGuideType::LevelDetailProp: return true;  // any booster tap of the start screen
        default: return false;
    }
}

bool GuideManager::IsWellFormedRow(const ConfigGuide& row) {
    if (!ParseGuideType(row.GuideType)) {
        LogUtil::LogError("引导配置错误,GuideType与已有引导类型不匹配,已忽略,config.Id = " +
                          std::to_string(row.Id) + ",GuideType = " + LogUtil::ShortText(row.GuideType, 64));
        return false;
    }
    if (HasWayOn(row)) return true;
    LogUtil::LogError("引导配置错误,引导步骤无法继续(无确定、点击、跳过或可做的操作),已忽略,config.Id = " +
                      std::to_string(row.Id));
    return false;
}

// The result points into the config table's own rows, so it holds only as long as that table does.
std::vector<const ConfigGuide*> GuideManager::GetConfigs(std::int32_t levelId, std::string_view triggerTag) {
    std::vector<const ConfigGuide*> rows;
    // The row check comes last in the condition because it logs: only open rows of this very level
    // and trigger are reported.
    for (const ConfigGuide& row : ConfigUtil::ConfigGuideData())
        if (row.IsOpen == 1 && row.TriggerTag == triggerTag && row.TriggerLevelId == levelId &&
            IsWellFormedRow(row))
            rows.push_back(&row);
    // Stable, so rows of equal Order keep their order in the table.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ConfigGuide* a, const ConfigGuide* b) { return a->Order < b->Order; });
    return rows;
}

// One row still to be shown is enough. A row that is not once-only always counts, and without user
// data a once-only row counts as not yet seen.
bool GuideManager::IsTriggerGuideByLevelId(std::int32_t levelId, std::string_view triggerTag) {
    UserDataManager* user = UserDataManager::instance();
    const std::vector<std::int32_t>* done = user ? &user->GetUserData().Guide.Guides : nullptr;
    for (const ConfigGuide* row : GetConfigs(levelId, triggerTag)) {
        if (row->IsGuideOnce != 1) return true;
        if (!done || std::find(done->begin(), done->end(), row->Id) == done->end()) return true;
    }
    return false;
}

void GuideManager::awake() {
    SingletonBehaviour<GuideManager>::awake();
    // An instance that is not the registered one stops here: it neither takes over the board side
    // nor listens, and _listening lets onDestroy know whether there is anything to remove.
    if (!isRegisteredInstance()) return;
    BattleGuide::Set(&_boardSide);
    _listening = true;
    // A win, and a run out of moves, end the level before any end page opens.
    MessageDispatcher::AddListener(DispatcherName::MISSION_COMPLETE,
                                   MessageHandler(this, &GuideManager::OnLevelEnd));
    MessageDispatcher::AddListener(DispatcherName::BATTLE_STEP_USEUP,
                                   MessageHandler(this, &GuideManager::OnLevelEnd));
}

void GuideManager::onDestroy() {
    // Cleared only while it is still this object's, so the end of a spare instance does not unhook
    // the registered one.
    if (BattleGuide::Get() == &_boardSide) BattleGuide::Set(nullptr);
    if (!_listening) return;
    _listening = false;
    // The handlers are built anew from the same object and method as in awake, so the two lists
    // must be kept in step.
    MessageDispatcher::RemoveListener(DispatcherName::MISSION_COMPLETE,
                                      MessageHandler(this, &GuideManager::OnLevelEnd));
    MessageDispatcher::RemoveListener(DispatcherName::BATTLE_STEP_USEUP,
                                      MessageHandler(this, &GuideManager::OnLevelEnd));
}

void GuideManager::OnLevelEnd(const IMessage&) {
    if (Page_Guide* page = GuidePage()) page->EndWithLevel();
}

Page_Guide* GuideManager::GuidePage() const {
    return _guideUI.get();
}

void GuideManager::StartGuide(std::int32_t levelId, const std::string& triggerTag) {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (Page_Guide* open = windows ? windows->GetUIBase<Page_Guide>() : nullptr) {
        _guideUI = plat::Ref<Page_Guide>(*open);
        StartOnPage(*open, levelId, triggerTag);
        return;
    }
    if (!windows) {
        LogUtil::LogError("开始引导失败!没有窗口管理器!levelId = " + std::to_string(levelId));
        ReleaseWaiters();
        return;
    }
    // This request is dropped and not queued. No completion is sent, because the first start is
    // still under way and will report for itself.
    if (_loadingPage) {
        LogUtil::LogError("开始引导失败!引导界面正在加载!levelId = " + std::to_string(levelId));
        return;
    }
    // Set before ShowWindow, because OnPageReady clears it: set afterwards, it could stay on if
    // the callback ran within that call.
    _loadingPage = true;
    // The callback may run after the caller's string is gone, so it captures a copy.
    const std::string tag = triggerTag;
    windows->ShowWindow(PAGE_NAME, {},
                        ui::WindowCallback::bind(*this, "GuidePageReady",
                                                 [this, levelId, tag] { OnPageReady(levelId, tag); }));
}

void GuideManager::OnPageReady(std::int32_t levelId, const std::string& triggerTag) {
    _loadingPage = false;
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    Page_Guide* page = windows ? windows->GetUIBase<Page_Guide>() : nullptr;
    if (!page) {
        LogUtil::LogError("开始引导失败!引导界面没有打开!levelId = " + std::to_string(levelId));
        ReleaseWaiters();
        return;
    }
    _guideUI = plat::Ref<Page_Guide>(*page);
    StartOnPage(*page, levelId, triggerTag);
}

void GuideManager::StartOnPage(Page_Guide& page, std::int32_t levelId, const std::string& triggerTag) {
    // A start refused while another guide runs changes nothing and sends no completion; that guide
    // goes on.
    if (page.StartGuide(levelId, triggerTag)) return;
    // A refused start: the page stays as it is; an idle one closes so nothing is left dimmed.
    if (!page.IsGuiding()) {
        page.ReturnBack(1, {}, true, true, nullptr);
        ReleaseWaiters();
    }
}

void GuideManager::update() {
    if (!_loadingPage) return;
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    // A page that exists but has not reported ready yet also counts as loading. Without a window
    // handler the load is given up.
    if (windows && (windows->IsPendingWindow(PAGE_NAME) || windows->GetUIBase<Page_Guide>())) return;
    // The load ended without a page (no template, no class, a failed load): nothing will start.
    _loadingPage = false;
    LogUtil::LogError("开始引导失败!引导界面加载失败!");
    ReleaseWaiters();
}

// Sends the same message as a finished guide, so listeners go on although no guide was shown.
void GuideManager::ReleaseWaiters() {
    MessageDispatcher::SendMessage(DispatcherName::MATCH_GUIDE_COMPLETE);
}

void GuideManager::ContinueGuide() {
    if (Page_Guide* page = _guideUI.get()) page->ContinueGuide();
}

void GuideManager::HideAll() {
    if (Page_Guide* page = _guideUI.get()) page->HideAll();
}

bool GuideManager::IsBattleGuiding() const {
    const Page_Guide* page = _guideUI.get();
    return page && page->IsBattleGuiding();
}

bool GuideManager::IsGuiding() const {
    const Page_Guide* page = _guideUI.get();
    return page && page->IsGuiding();
}

EGuideType GuideManager::CurrentGuideType() const {
    const Page_Guide* page = _guideUI.get();
    return page ? page->CurrentGuideType() : EGuideType::None;
}

// Null without a page, so callers must check before reading the row.
const ConfigGuide* GuideManager::CurrentGuideConfig() const {
    const Page_Guide* page = _guideUI.get();
    return page ? page->CurrentGuideConfig() : nullptr;
}

}  // namespace m3
