/*
 * Plays a queue of guide rows one at a time: StartGuide filters and sorts the rows for a level and
 * trigger tag, and DoGuide takes the front row, shows it and records it in the user data. A tap
 * goes through OnContinueBtnClick to ContinueGuide, which shows the next row or, with the queue
 * empty, closes the page. CurrentGuideConfig doubles as the busy flag, set by the first row and
 * cleared only in OnRelease, so a second start is refused even while the page closes.
 * OnLoadedUIObj must run first for the girl and the continue widget to exist.
 */
#include "pages/level/Page_NewbieGuide.h"

#include "battle/EnterBattleData.h"
#include "pages/level/CustomGuideLayout.h"
#include "pages/level/LevelFlowServices.h"
#include "pages/level/LevelWidgets.h"
#include "pages/level/NewbieGuideManager.h"
#include "pages/rewards/Sol_Continue.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <utility>

namespace m3 {

namespace {

constexpr const char* kGirl = "girl";
constexpr const char* kDog = "dog";

// The sort is stable, so rows with equal Order keep their table order. Taking the vector by value
// lets callers move theirs in.
std::vector<ConfigNewbieGuide> sortedByOrder(std::vector<ConfigNewbieGuide> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const ConfigNewbieGuide& a, const ConfigNewbieGuide& b) {
        return a.Order < b.Order;
    });
    return rows;
}

bool contains(const std::vector<std::int32_t>& ids, std::int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Each DeclareView call ties a node path in the page's tree to a Ref member, so moving a node in
// the layout means changing its path here as well.
Page_NewbieGuide::Page_NewbieGuide() {
    CacheRepeat = true;
    CacheAssets = {GIRL, Sol_Continue::EFFECT};
    DeclareView("Tran_Main", "Tran_Main", Tran_Main);
    DeclareView("Img_Mask", "Tran_Main/Img_Mask", Img_Mask);
    DeclareView("Tran_Pos_Up", "Tran_Main/SafePanel/Tran_Pos_Up", Tran_Pos_Up);
    DeclareView("Tran_Pos_Middle", "Tran_Main/SafePanel/Tran_Pos_Middle", Tran_Pos_Middle);
    DeclareView("Tran_Pos_Down", "Tran_Main/SafePanel/Tran_Pos_Down", Tran_Pos_Down);
    DeclareView("Tran_Dialog", "Tran_Main/SafePanel/Tran_Dialog", Tran_Dialog);
    DeclareView("Img_Frame", "Tran_Main/SafePanel/Tran_Dialog/Img_Frame", Img_Frame);
    DeclareView("Img_Dirction", "Tran_Main/SafePanel/Tran_Dialog/Img_Frame/Img_Dirction", Img_Dirction);
    DeclareView("Txt_Des", "Tran_Main/SafePanel/Tran_Dialog/Txt_Des", Txt_Des);
    DeclareView("Tran_Girl", "Tran_Main/SafePanel/Charactor/Tran_Girl", Tran_Girl);
    DeclareView("Tran_Dog", "Tran_Main/SafePanel/Charactor/Tran_Dog", Tran_Dog);
    DeclareView("Tran_Left", "Tran_Main/SafePanel/Charactor/Tran_Left", Tran_Left);
    DeclareView("Tran_Right", "Tran_Main/SafePanel/Charactor/Tran_Right", Tran_Right);
    DeclareView("Tran_Continue", "Tran_Main/Tran_Continue", Tran_Continue);
}

Sol_Continue* Page_NewbieGuide::ContinueWidget() const {
    return _continueSol.get();
}

// Null before OnLoadedUIObj has loaded the skeleton, or when that load failed.
plat::SkeletonGraphic* Page_NewbieGuide::Girl() const {
    return _girl.get();
}

// The root stays hidden while the parts are fetched and wired, so a half-built page is not seen.
// The girl and the continue widget are created only when their Refs are dead; a later load reuses
// live ones but sets the sorting order and click handler again.
void Page_NewbieGuide::OnLoadedUIObj() {
    levelview::Show(Tran_Main.get(), false);
    if (!_girl.alive())
        if (plat::SkeletonGraphic* girl = guideview::LoadSkeleton(GIRL, Tran_Girl.get(), "Page_NewbieGuide"))
            _girl = plat::Ref<plat::SkeletonGraphic>(*girl);
    if (!_continueSol.alive()) {
        plat::Node* holder = Tran_Continue.get();
        Sol_Continue* widget = nullptr;
        // An existing first child of the holder is adopted as the widget and given the component
        // if it lacks one; only an empty holder has a new widget created under it.
        if (holder && holder->childCount() > 0) {
            plat::Node& first = holder->child(0);
            widget = first.getComponent<Sol_Continue>();
            if (!widget) widget = &first.addComponent<Sol_Continue>();
            widget->InitializeUI();
        } else if (holder) {
            widget = Sol_Continue::Initialization("Sol_Continue", holder);
        }
        if (widget) {
            _continueSol = plat::Ref<Sol_Continue>(*widget);
        } else {
            LogUtil::LogError("Page_NewbieGuide: no tap-to-continue widget under Tran_Continue");
        }
    }
    if (Sol_Continue* widget = _continueSol.get()) {
        widget->InitData(SortingOrder, true);
        // The handler holds a Ref instead of a raw this, so a click that arrives after the page is
        // gone does nothing.
        const plat::Ref<Page_NewbieGuide> self(*this);
        widget->SetHandleClick([self] {
            if (Page_NewbieGuide* page = self.get()) page->OnContinueBtnClick();
        });
        if (plat::Text* text = widget->Txt_Continue.get()) DisplayExtensions::SetStr(*text, "level_taptoc");
    }
    levelview::Show(Tran_Main.get(), true);
    if (plat::SkeletonGraphic* girl = _girl.get()) girl->node().setActive(true);
    _closing = false;
    TellManager();
}

void Page_NewbieGuide::TellManager() {
    if (NewbieGuideManager* manager = NewbieGuideManager::instance()) manager->SetGuideUI(*this);
}

// The sequence state is cleared before the completion runs, so that callback already finds no
// guide in progress. The exchange empties the member first, which means the callback runs at most
// once and whatever it stores there is not overwritten.
void Page_NewbieGuide::OnRelease() {
    CurrentGuideConfig.reset();
    _guideConfig.clear();
    _closing = false;
    if (std::function<void()> complete = std::exchange(_onGuideComplete, {})) complete();
}

// ---- Rows ----

std::vector<ConfigNewbieGuide> Page_NewbieGuide::GetConfigs(std::int32_t levelId,
                                                            const std::string& triggerTag) {
    // Rows already shown are not filtered out here; IsTriggerNewbieGuide is the check that looks
    // at the archive.
    std::vector<ConfigNewbieGuide> rows;
    for (const ConfigNewbieGuide& row : ConfigUtil::ConfigNewbieGuideData())
        if (row.IsOpen == 1 && row.TriggerTag == triggerTag && row.TriggerLevelId == levelId)
            rows.push_back(row);
    return sortedByOrder(std::move(rows));
}

// Gives the open rows whose Order is not below that of the given row, whatever their level or tag.
// From a row with Order 5, open rows with Orders 8, 3 and 5 come back as 5, 8. The starting row
// itself is left out if it is not open. An unknown id logs an error and gives an empty list.
std::vector<ConfigNewbieGuide> Page_NewbieGuide::GetConfigs(std::int32_t id) {
    const auto& table = ConfigUtil::ConfigNewbieGuideData();
    const ConfigNewbieGuide* from = table.Find(id);
    if (!from) {
        LogUtil::LogError("Page_NewbieGuide: no story row " + std::to_string(id));
        return {};
    }
    std::vector<ConfigNewbieGuide> rows;
    for (const ConfigNewbieGuide& row : table)
        if (row.IsOpen == 1 && row.Order >= from->Order) rows.push_back(row);
    return sortedByOrder(std::move(rows));
}

// One open row not yet shown is enough. If rows 1 and 2 of three are in the archive, row 3 makes
// this true, and StartGuide then plays all three from the beginning.
bool Page_NewbieGuide::IsTriggerNewbieGuide(std::int32_t levelId, const std::string& triggerTag) const {
    UserDataManager* user = UserDataManager::instance();
    // A named empty list lets the reference below bind to either list without copying the
    // archive's. With no user manager nothing counts as shown, so any open matching row triggers.
    const std::vector<std::int32_t> none;
    const std::vector<std::int32_t>& shown = user ? user->GetUserData().Guide.NewbieGuides : none;
    for (const ConfigNewbieGuide& row : ConfigUtil::ConfigNewbieGuideData())
        if (row.TriggerLevelId == levelId && row.TriggerTag == triggerTag && row.IsOpen == 1 &&
            !contains(shown, row.Id))
            return true;
    return false;
}

// ---- Sequence ----

void Page_NewbieGuide::StartGuide(std::int32_t levelId, const std::string& triggerTag,
                                  std::function<void()> onComplete) {
    LogUtil::LogFormat("StartGuide!!!levelId = {0},triggerTag = {1}", levelId, triggerTag);
    // Repeated here although loading already does it, so the manager is pointed at this page
    // whenever a guide is started.
    TellManager();
    // Both refusals return before onComplete is stored, so a rejected call leaves the running
    // guide's completion and queue untouched, and its own callback is not run.
    if (CurrentGuideConfig) {
        LogUtil::LogError("开始引导失败！有引导正在进行!CurrentGuideConfig.Id = " +
                          std::to_string(CurrentGuideConfig->Id));
        return;
    }
    std::vector<ConfigNewbieGuide> rows = GetConfigs(levelId, triggerTag);
    if (rows.empty()) {
        LogUtil::LogError("关卡不存在引导!levelId = " + std::to_string(levelId) +
                          ",triggerTag = " + triggerTag);
        return;
    }
    _levelId = levelId;
    // DoGuide adds one before it shows a row, so the first row is recorded as step 2, the second
    // as step 3.
    _stepId = 1;
    _onGuideComplete = std::move(onComplete);
    _guideConfig.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    DoGuide();
}

void Page_NewbieGuide::DoGuide() {
    LogUtil::Log("DoGuide!!!");
    if (_guideConfig.empty()) {
        LogUtil::LogError("引导失败!正在进行的引导数据列表数量为0!");
        return;
    }
    _stepId += 1;
    // The row is moved into a local because pop_front destroys the queue's element, while ShowRow
    // and RecordGuide still need the data.
    ConfigNewbieGuide row = std::move(_guideConfig.front());
    _guideConfig.pop_front();
    ShowRow(row);
    RecordGuide(row);
}

// Stores and reports a row once: an id already in the archive returns early, though its step has
// still been counted. With no user manager the row is neither stored nor reported.
void Page_NewbieGuide::RecordGuide(const ConfigNewbieGuide& row) {
    UserDataManager* user = UserDataManager::instance();
    if (!user) return;
    // A reference into the user data, so push_back changes the archive itself; the dirty mark must
    // follow the change.
    std::vector<std::int32_t>& shown = user->GetUserData().Guide.NewbieGuides;
    if (contains(shown, row.Id)) return;
    shown.push_back(row.Id);
    user->SetUserDataDirtyBase();
    LevelFlowServices::Current().RecordNewbieGuide(_levelId, _stepId);
}

void Page_NewbieGuide::ContinueGuide() {
    LogUtil::Log("ContinueGuide!!!");
    if (!CurrentGuideConfig) {
        LogUtil::LogError("继续引导失败!没有正在进行的引导!");
        return;
    }
    if (_closing) return;  // the last step is already closing the page
    if (_guideConfig.empty()) {
        // Set before ReturnBack so that taps arriving during the close are ignored; OnRelease and
        // the next load reset it.
        _closing = true;
        ReturnBack(1, {}, true, false, nullptr);
        return;
    }
    DoGuide();
}

void Page_NewbieGuide::OnContinueBtnClick() {
    if (_closing) return;  // a second tap while the page closes
    // The id is copied before ContinueGuide, which replaces CurrentGuideConfig with the next row
    // or starts closing the page. After that call only locals and global services are used. With
    // no current row the optional is empty, compares unequal to the step id, and the method
    // returns.
    const std::optional<std::int32_t> id =
        CurrentGuideConfig ? std::optional<std::int32_t>(CurrentGuideConfig->Id) : std::nullopt;
    ContinueGuide();
    if (id != ENTER_LEVEL_STEP) return;
    UserDataManager* user = UserDataManager::instance();
    EnterBattleData enter;
    // Without user data the battle falls back to level 1.
    enter.LevelId = user ? user->GetUserData().MaxUnlockLevelId() : 1;
    LevelFlowServices::Current().ChangeScene2Battle(enter);
}

// ---- One row on show ----

void Page_NewbieGuide::ShowRow(const ConfigNewbieGuide& row) {
    // Keeps a copy, because the row passed in is a local of DoGuide and is gone after the step.
    CurrentGuideConfig = row;
    ShowDialog(row);
    if (Sol_Continue* widget = _continueSol.get()) {
        const bool on = row.ShowContinue == 1;
        widget->SetEffectButtonActive(on);
        if (on) widget->SetSortingOrder(SortingOrder);
    }
    ShowCharacters(row);
    if (!row.AudioName.empty()) levelview::PlaySound(row.AudioName.c_str());
}

// Sets the text, then hides the bubble or moves it under the anchor that DialogPos names. A value
// outside the enum, such as 0, is logged and leaves the bubble visible where it last stood.
void Page_NewbieGuide::ShowDialog(const ConfigNewbieGuide& row) {
    if (plat::Text* text = Txt_Des.get()) DisplayExtensions::SetStr(*text, row.Dialog);
    plat::Node* dialog = Tran_Dialog.get();
    if (!dialog) return;
    plat::Node* anchor = nullptr;
    switch (row.DialogPos) {
        case Hidden: dialog->setActive(false); return;
        case Up: anchor = Tran_Pos_Up.get(); break;
        case Middle: anchor = Tran_Pos_Middle.get(); break;
        case Down: anchor = Tran_Pos_Down.get(); break;
        default:
            dialog->setActive(true);
            LogUtil::LogError("设置对话框位置错误!pos = " + std::to_string(row.DialogPos));
            return;
    }
    dialog->setActive(true);
    if (anchor) {
        // The bubble becomes a child of the anchor, and zeroing its local position puts it exactly
        // there, with no offset left from the previous row.
        dialog->setParent(anchor, false);
        guideview::SetLocal(*dialog, {0, 0, 0});
    }
    plat::Image* pointer = Img_Dirction.get();
    plat::RectTransform* rect = pointer ? pointer->node().getComponent<plat::RectTransform>() : nullptr;
    if (!rect) return;
    // Only the exact text "left" counts as left: the pointer goes to x -200 with scale 1. Any
    // other value, including an empty one, gives x 82 and a mirrored scale of -1. The y position
    // is kept.
    const bool left = row.SpeekPos == "left";
    rect->setAnchoredPosition({left ? POINTER_LEFT_X : POINTER_RIGHT_X, rect->anchoredPosition().y});
    plat::Vec3 scale = pointer->node().transform().localScale();
    scale.x = left ? 1.0f : -1.0f;
    pointer->node().transform().setLocalScale(scale);
}

void Page_NewbieGuide::ShowCharacters(const ConfigNewbieGuide& row) {
    plat::Node* girl = Tran_Girl.get();
    plat::Node* dog = Tran_Dog.get();
    // Both figures are hidden first, so nobody from the previous row lingers, and the early return
    // below leaves the stage empty.
    levelview::Show(girl, false);
    levelview::Show(dog, false);
    // Each character has a single node, which cannot stand on both sides. Two empty sides are
    // allowed and simply show nobody.
    if (!row.Left.empty() && row.Left == row.Right) {
        LogUtil::LogError("左右两边角色配置不能相同!");
        return;
    }
    const bool hasGirl = row.Left == kGirl || row.Right == kGirl;
    levelview::Show(girl, hasGirl);
    levelview::Show(dog, row.Left == kDog || row.Right == kDog);
    if (hasGirl) {
        // The girl speaks when her side matches SpeekPos: Left "girl" with SpeekPos "left" plays
        // "yindao" once and then loops "breath", while SpeekPos "right" starts the loop at once.
        const bool speaks =
            (row.Left == kGirl && row.SpeekPos == "left") || (row.Right == kGirl && row.SpeekPos == "right");
        if (plat::SkeletonGraphic* skeleton = _girl.get()) {
            if (speaks) {
                // The animation's callback can come after the skeleton is destroyed, so it checks
                // a Ref before starting the loop.
                const plat::Ref<plat::SkeletonGraphic> held(*skeleton);
                AnimationHelper::PlayGraphicSpine(skeleton, "yindao", false, [held] {
                    if (plat::SkeletonGraphic* s = held.get())
                        AnimationHelper::PlayGraphicSpine(s, "breath", true);
                });
            } else {
                AnimationHelper::PlayGraphicSpine(skeleton, "breath", true);
            }
        }
    }
    // Moves the named figure under its side's node. An empty side is skipped, and a name other
    // than the two known ones is logged with the row id.
    const auto stand = [&](const std::string& who, plat::Node* place) {
        if (who.empty() || !place) return;
        plat::Node* figure = who == kGirl ? girl : who == kDog ? dog : nullptr;
        if (!figure) {
            LogUtil::LogError("Page_NewbieGuide: no character " + who + " in row " + std::to_string(row.Id));
            return;
        }
        guideview::Reparent(*figure, *place);
    };
    stand(row.Left, Tran_Left.get());
    stand(row.Right, Tran_Right.get());
}

}  // namespace m3
