/*
 * Runs the path tool's scene on top of a FishPathEditor, which holds the records while this code
 * handles nodes, input fields and mouse. start() builds the grid, binds the buttons, reads the
 * file and opens a first cell; ready_ gates both saving and the per-frame work. Moves between
 * cells go through LoadToFishInfo, which keeps the scene and the editor on the same target. A save
 * copies the markers into the editor's list at once and writes the file later. update() drags the
 * markers first, then advances a running preview along the curve they define.
 */
#include "tools/m3fishpath/BezierSave.h"

#include "tools/m3fishpath/DrawStep.h"

#include "ui/effects/BezierHelper.h"

#include "core/log/LogUtil.h"

#include "platform/base/Delegate.h"
#include "platform/base/Services.h"
#include "platform/input/Input.h"
#include "platform/loop/CallScheduler.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace m3fishpath {

namespace plat = m3::plat;
using m3::LogUtil;

namespace {

// Says that an object named (0,0) must exist as the starting point of the flight.
constexpr const char* kNoStart = "必须要有名字为(0,0)物体作为飞机飞行起始点!";
constexpr float kMinGrabRadius = 0.3f;  // world units around a marker the mouse can take it by

// The name is the key by which cells are found again, so the grid and the lookups must both build
// it here. cellName(-3, 2) gives "(-3,2)", with no space after the comma.
std::string cellName(std::int32_t x, std::int32_t y) {
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

}  // namespace

void BezierSave::start() {
    // Returning early leaves ready_ false: no button is bound, update() does nothing and OnSave
    // refuses.
    if (editor_.Path().empty()) {
        LogUtil::LogError("BezierSave: no path file is set");
        return;
    }
    // The grid is built here rather than kept in the scene: the template holds one cell marker.
    GeneratePieces();
    plat::Node* start = node().scene().findByName(cellName(0, 0));
    if (start == nullptr) {
        LogUtil::LogError(kNoStart);
        return;
    }
    _fromPos = start->transform().position();
    // Pairs the address of each reference with its handler, so one loop can bind them all; a
    // button the template leaves unset is skipped.
    const std::pair<plat::Ref<plat::Button>*, void (BezierSave::*)()> buttons[] = {
        {&Btn_Save, &BezierSave::OnSave},
        {&Btn_Preview, &BezierSave::OnPreview},
        {&Btn_LoadAndPreview, &BezierSave::OnLoadAndPreview},
        {&Btn_CheckRest, &BezierSave::OnCheckRest},
        {&Btn_LoadNextRestPonit, &BezierSave::OnLoadNextRestPonit},
        {&Btn_Up, &BezierSave::OnUp},
        {&Btn_Down, &BezierSave::OnDown},
        {&Btn_Left, &BezierSave::OnLeft},
        {&Btn_Right, &BezierSave::OnRight},
    };
    for (const auto& [button, handler] : buttons) {
        if (plat::Button* b = button->get()) b->onClick().add(plat::Delegate<>::bind(*this, handler));
    }
    ready_ = true;
    // The records must be in memory before the first cell is opened, or its lookup would find
    // nothing and the markers would stay where the template put them.
    LoadFishBezierDatas();
    InitFishPosInfo();
}

void BezierSave::onDestroy() {
    WritePendingSave();
}

void BezierSave::GeneratePieces() {
    plat::Node* parent = PiecesParent.get();
    plat::Node* sample = Tran_Sample.get();
    if (parent == nullptr || sample == nullptr) {
        LogUtil::LogError("BezierSave: the grid needs Tran_Sample and PiecesParent");
        return;
    }
    // Clears earlier cells so that a second call does not leave two nodes with one name. Counting
    // down keeps the indices still to be visited valid if a destroyed child leaves the list at
    // once, and with no children the loop does not run.
    for (std::size_t i = parent->childCount(); i-- > 0;) parent->child(i).destroy();
    // Cells run on both sides of zero, which gives 2 * MAX_COLUMN - 1 columns and 2 * MAX_ROW - 1
    // rows with (0,0) in the middle. These are the same limits FishPathEditor::Clamp applies, so a
    // clamped target has a cell here.
    for (std::int32_t i = -(MAX_COLUMN - 1); i <= MAX_COLUMN - 1; ++i) {
        for (std::int32_t j = -(MAX_ROW - 1); j <= MAX_ROW - 1; ++j) {
            plat::Node& cell = platform().scenes().instantiate(*sample, parent);
            // The sample is inactive, so its copy has to be switched on to show.
            cell.setActive(true);
            cell.transform().setLocalPosition(
                {static_cast<float>(i) * TILE_WIDTH, static_cast<float>(j) * TILE_WIDTH, 0.0f});
            cell.setName(cellName(i, j));
            LogUtil::Log("GeneratePieces," + cell.name());
        }
    }
}

void BezierSave::ChangeToFishPos(std::int32_t column, std::int32_t row) {
    LoadToFishInfo(column, row);
}

void BezierSave::InitFishPosInfo() {
    LoadToFishInfo(4, 4);
}

void BezierSave::LoadFishBezierDatas() {
    editor_.LoadFishBezierDatas();
    // A failed load does not stop the tool: it goes on with an empty list, and the editor refuses
    // to write until a load succeeds.
    if (!editor_.LoadError().empty()) LogUtil::LogError("BezierSave: " + editor_.LoadError());
}

bool BezierSave::LoadToFishInfo(std::int32_t x, std::int32_t y) {
    // Clamped before the lookup, so a step past the edge opens the edge cell again instead of
    // failing.
    const auto [cx, cy] = FishPathEditor::Clamp(x, y);
    plat::Node* cell = node().scene().findByName(cellName(cx, cy));
    // Returns before anything has changed: To, the input fields and the editor's target all stay
    // on the previous cell.
    if (cell == nullptr) {
        LogUtil::LogError(kNoStart);
        return false;
    }
    if (plat::Node* to = To.get()) to->transform().setPosition(cell->transform().position());
    if (plat::InputField* field = InputField_ToX.get()) field->setText(std::to_string(cx));
    if (plat::InputField* field = InputField_ToY.get()) field->setText(std::to_string(cy));
    // The editor takes the new target even when it has no record for it. The markers then keep
    // their places, so the previous cell's shape serves as a starting point and Save creates the
    // record from it.
    if (!editor_.LoadToFishInfo(cx, cy)) {
        LogUtil::Log("没有对应点!");
        return true;
    }
    if (plat::Node* p = Pos1.get())
        p->transform().setPosition({editor_.Pos1.first, editor_.Pos1.second, 0.0f});
    if (plat::Node* p = Pos2.get())
        p->transform().setPosition({editor_.Pos2.first, editor_.Pos2.second, 0.0f});
    return true;
}

std::vector<std::pair<std::int32_t, std::int32_t>> BezierSave::GetRestPoints() {
    std::vector<std::pair<std::int32_t, std::int32_t>> rest = editor_.GetRestPoints();
    for (const auto& [x, y] : rest) LogUtil::LogWarning("未记录点:" + cellName(x, y));
    if (rest.empty()) LogUtil::Log("所有点均已设置!");
    return rest;
}

void BezierSave::MoveToNextRestPonit() {
    // Works from the list in memory, so a cell counts as recorded once Save is clicked, before the
    // file is written. It also logs the missing cells, as the check button does.
    const std::vector<std::pair<std::int32_t, std::int32_t>> rest = GetRestPoints();
    if (rest.empty()) {
        LogUtil::LogWarning("没有未记录点!!!!");
        return;
    }
    LoadToFishInfo(rest.front().first, rest.front().second);
}

void BezierSave::OnSave() {
    if (!ready_) {  // the file was never read: a write would drop what it holds
        LogUtil::LogError("BezierSave: the tool did not start; nothing saved");
        return;
    }
    // The positions below are read through Pos1 and Pos2 directly, so both must be alive by then.
    if (!MarkersSet()) {
        LogUtil::LogError("BezierSave: the markers Pos1 and Pos2 are missing; nothing saved");
        return;
    }
    const plat::Vec3 p1 = Pos1->transform().position();
    const plat::Vec3 p2 = Pos2->transform().position();
    editor_.Pos1 = {p1.x, p1.y};
    editor_.Pos2 = {p2.x, p2.y};
    // Stored now rather than at the write, so moving to another cell during the delay cannot
    // change what this click saved.
    editor_.StoreCurrent();
    // Clicks within the delay make one write of the latest list.
    savePending_ = true;
    // Cancelling first restarts the delay: clicks at 0 s and 0.06 s lead to a single write at
    // about 0.16 s.
    platform().calls().cancelInvoke(*this, "save");
    platform().calls().invoke(
        *this, "save", kSaveDelay, [this] { WritePendingSave(); }, plat::TimeBase::Unscaled);
}

void BezierSave::OnPreview() {
    // Only arms the preview; update() moves Target. A click during a preview starts it again from
    // the beginning.
    _preview = true;
    _timer = 0.0f;
    // Cleared before Target jumps to the curve, so the trail begins at the place where Target
    // stands now.
    if (plat::Node* target = Target.get()) {
        if (DrawStep* steps = target->getComponent<DrawStep>()) steps->Clear();
    }
}

void BezierSave::OnLoadAndPreview() {
    const std::string x = InputField_ToX.alive() ? InputField_ToX->text() : std::string();
    const std::string y = InputField_ToY.alive() ? InputField_ToY->text() : std::string();
    const auto cell = FishPathEditor::ParseInputs(x, y);
    // Text that is not two integers leaves the target and any running preview untouched. Integers
    // outside the grid are accepted and clamped by LoadToFishInfo.
    if (!cell) {
        LogUtil::LogWarning("BezierSave: the target cell must be two integers, not \"" +
                            LogUtil::ShortText(x, 16) + "\", \"" + LogUtil::ShortText(y, 16) + "\"");
        return;
    }
    LoadToFishInfo(cell->first, cell->second);
    OnPreview();
}

void BezierSave::OnCheckRest() {
    (void)GetRestPoints();
}
void BezierSave::OnLoadNextRestPonit() {
    MoveToNextRestPonit();
}
void BezierSave::OnUp() {
    // The arrow handlers step from the editor's target, not from the text in the input fields, so
    // typed but unloaded numbers have no effect on them.
    LoadToFishInfo(editor_.ToX(), editor_.ToY() + 1);
}
void BezierSave::OnDown() {
    LoadToFishInfo(editor_.ToX(), editor_.ToY() - 1);
}
void BezierSave::OnLeft() {
    LoadToFishInfo(editor_.ToX() - 1, editor_.ToY());
}
void BezierSave::OnRight() {
    LoadToFishInfo(editor_.ToX() + 1, editor_.ToY());
}

void BezierSave::FlushPendingSave() {
    // Without the cancel the scheduled call would still come; it would find savePending_ false and
    // do nothing.
    platform().calls().cancelInvoke(*this, "save");
    WritePendingSave();
}

void BezierSave::WritePendingSave() {
    // The delayed call, FlushPendingSave and onDestroy all end up here, and the flag lets just the
    // first of them write.
    if (!savePending_) return;
    // Cleared before the attempt, so a failed write is not retried by itself. The record stays in
    // the list and goes out with the next save.
    savePending_ = false;
    if (const m3::Result<> written = editor_.WriteFile(); !written) {
        ++savesFailed_;
        LogUtil::LogError("BezierSave: " + written.error());
        return;
    }
    ++savesWritten_;
    LogUtil::Log("BezierSave: saved " + cellName(editor_.ToX(), editor_.ToY()) + " to " + editor_.Path());
}

bool BezierSave::MarkersSet() const {
    return Pos1.alive() && Pos2.alive();
}

void BezierSave::update() {
    if (!ready_) return;
    DragMarkers();
    // Puts From back on the start cell every frame, so the curve starts there even if something
    // moved it.
    if (plat::Node* from = From.get()) from->transform().setPosition(_fromPos);
    if (!_preview) return;
    // Adds one fixed step per frame, so the length of a preview is counted in frames: a step of
    // 0.02 takes about 50 of them.
    _timer += static_cast<float>(platform().time().fixedDeltaTime());
    // Holding the timer at exactly 1 and still running the move below lets Target finish on the
    // end of the curve before the preview stops.
    if (_timer >= 1.0f) {
        _timer = 1.0f;
        _preview = false;
    }
    if (plat::Node* target = Target.get()) {
        target->transform().setPosition(
            m3::BezierHelper::GetBezierPoint(_timer, {From.get(), Pos1.get(), Pos2.get(), To.get()}));
    }
}

void BezierSave::DragMarkers() {
    const plat::Input& input = platform().input();
    const plat::CameraView view = plat::Camera::mainView(platform());
    const plat::Vec2 mouse = input.mousePosition();
    if (input.mouseButtonDown(plat::MouseButton::Left) &&
        !platform().ui().eventSystem().isPointerOverUI(mouse)) {
        // The nearest marker within its reach; the buttons' panel keeps its clicks.
        const plat::Vec3 at = view.screenToWorld(mouse);
        // Meaningful only once dragged_ is alive; until then the first marker in reach is taken
        // whatever its distance.
        float best = 0.0f;
        dragged_ = {};
        for (const plat::Ref<plat::Node>* marker : {&Pos1, &Pos2}) {
            plat::Node* n = marker->get();
            if (n == nullptr || !n->activeInHierarchy()) continue;
            const plat::Vec3 p = n->transform().position();
            // Half the longer side of the sprite, but at least kMinGrabRadius: a 1.0 by 0.4 sprite
            // can be taken from 0.5 away, a 0.2 by 0.2 one from 0.3.
            float reach = kMinGrabRadius;
            if (const auto* sprite = n->getComponent<plat::SpriteRenderer>())
                reach = std::max(reach, 0.5f * std::max(sprite->size().x, sprite->size().y));
            const float d = std::hypot(at.x - p.x, at.y - p.y);
            // The strict comparison keeps Pos1 when both markers are equally near.
            if (d <= reach && (!dragged_.alive() || d < best)) {
                dragged_ = *marker;
                best = d;
                // Keeps the marker from jumping its centre to the mouse. A marker at x = 2.0 taken
                // at 2.1 has offset -0.1, so moving the mouse to 3.1 puts it at 3.0.
                dragOffset_ = {p.x - at.x, p.y - at.y, 0.0f};
            }
        }
    }
    if (plat::Node* held = dragged_.get(); held && input.mouseButton(plat::MouseButton::Left)) {
        const plat::Vec3 at = view.screenToWorld(mouse);
        // Only x and y follow the mouse; the marker keeps its own depth.
        const float z = held->transform().position().z;
        held->transform().setPosition({at.x + dragOffset_.x, at.y + dragOffset_.y, z});
    }
    if (!input.mouseButton(plat::MouseButton::Left)) dragged_ = {};
}

}  // namespace m3fishpath
