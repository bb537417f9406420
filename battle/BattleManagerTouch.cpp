// BattleManager: touches turned into the engine's swaps, double taps and element clicks.

#include "battle/BattleGuide.h"
#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePropUseControl.h"
#include "battle/BattleViewObserver.h"
#include "battle/TouchManager.h"
#include "battle/views/BattleElementControlBase.h"
#include "battle/views/BattleEntityBase.h"
#include "battle/views/SpriteFit.h"

#include "ui/effects/AlphaAnimation.h"

#include "core/app/AudioHandler.h"
#include "core/app/DispatcherName.h"
#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace m3 {
namespace {

// Together with the owner pointer, these keys identify the subscriptions. Adding and removing must
// use the same key, or the handler stays registered.
constexpr const char* kTouchBeginKey = "BattleManager.OnTouchBegin";
constexpr const char* kTouchMovedKey = "BattleManager.OnTouchMoved";
constexpr const char* kTouchEndKey = "BattleManager.OnTouchEnd";

bool listed(const std::vector<CellPos>& cells, std::int32_t column, std::int32_t row) {
    return std::find(cells.begin(), cells.end(), CellPos{column, row}) != cells.end();
}

// The pair -1, -1 tells the observer that the selection was cleared.
void reportSelect(std::int32_t column, std::int32_t row) {
    if (BattleViewObserver* observer = BattleManager::Services().observer) observer->OnSelect(column, row);
}

}  // namespace

void BattleManager::RegisterTouchEvent() {
    LogUtil::Log("RegisterTouchEvent!!!");
    TouchManager* touch = TouchManager::GetInstance();
    // The flag prevents a second registration, which would run each handler twice per touch. When
    // there is no TouchManager it stays false, so a later call can still register.
    if (touch == nullptr || touchRegistered_) return;
    using Handler = TouchManager::TouchEventHandler;
    // The handlers capture this without owning it, so DeregisterTouchEvent must run before the
    // manager goes away if TouchManager outlives it.
    touch->OneTouchBeginHandler.add(
        Handler::bindUnowned(this, kTouchBeginKey, [this](plat::Vec2 at, float d) { OnTouchBegin(at, d); }));
    touch->OneTouchMovedHandler.add(
        Handler::bindUnowned(this, kTouchMovedKey, [this](plat::Vec2 at, float d) { OnTouchMoved(at, d); }));
    touch->OneTouchEndedHandler.add(
        Handler::bindUnowned(this, kTouchEndKey, [this](plat::Vec2 at, float d) { OnTouchEnd(at, d); }));
    touchRegistered_ = true;
}

void BattleManager::DeregisterTouchEvent() {
    LogUtil::Log("DeregisterTouchEvent!!!");
    if (!touchRegistered_) return;
    // Cleared before TouchManager is looked up, so registration is possible again even if the old
    // TouchManager has gone.
    touchRegistered_ = false;
    TouchManager* touch = TouchManager::GetInstance();
    if (touch == nullptr) return;
    using Handler = TouchManager::TouchEventHandler;
    // The empty lambdas are never meant to run; owner and key are what tie these handlers to the
    // registered ones.
    touch->OneTouchBeginHandler.remove(Handler::bindUnowned(this, kTouchBeginKey, [](plat::Vec2, float) {}));
    touch->OneTouchMovedHandler.remove(Handler::bindUnowned(this, kTouchMovedKey, [](plat::Vec2, float) {}));
    touch->OneTouchEndedHandler.remove(Handler::bindUnowned(this, kTouchEndKey, [](plat::Vec2, float) {}));
}

void BattleManager::EnableTouch(bool enable) {
    touchEnabled_ = enable;
    if (TouchManager* touch = TouchManager::GetInstance()) touch->EnableTouch = enable;
}

// ---- Cells ----

CellPos BattleManager::GetTouchPosColumnRow(float touchX, float touchY) const {
    // Pixels per world unit: it turns the camera position and the tile size into the same canvas
    // units as the touch.
    const float k = GetSingleChessboardPixel();
    plat::Vec3 camera{0.0f, 0.0f, -10.0f};
    if (const plat::Camera* battleCamera = _battleCamera.get())
        camera = battleCamera->node().transform().position();
    // Removes the canvas scale, measures from the board's left edge and adds the camera's shift.
    // With scale 2, touch 400, left edge 50, camera 0, k = 100 and a tile width of 0.71, x is 200
    // - 50 = 150 and 150 / 71 gives column 2. The result is not limited to the board, so callers
    // check it.
    const float x = touchX / _canvasScaleFactor - _chessBoardLeftBottomPos.x + camera.x * k;
    const float y = touchY / _canvasScaleFactor - _chessBoardLeftBottomPos.y + camera.y * k;
    const EngineContext* context = EngineContext::tryCurrent();
    const float width = (context != nullptr ? context->config().Cof_TileWidth : 0.71f) * k;
    const float height = (context != nullptr ? context->config().Cof_TileHeight : 0.71f) * k;
    // Floor: a point exactly one tile left of the board is in column -1, not -2.
    return {static_cast<std::int32_t>(std::floor(x / width)),
            static_cast<std::int32_t>(std::floor(y / height))};
}

bool BattleManager::IsInBoard(std::int32_t column, std::int32_t row) const {
    if (column < 0 || row < 0) return false;
    // On a multiple board only the 9 by 9 window around the camera's coordinate is in play. With
    // the camera at column 10, columns 6 to 14 pass, even if the board is wider.
    if (IsMultiplyChessboard() &&
        (std::abs(column - _cameraCurrentCoordinate.x) > 4 || std::abs(row - _cameraCurrentCoordinate.y) > 4))
        return false;
    const GameDirector& director = GameDirector::getInstance();
    // Checked before the data pool is read; with no level loaded, no cell belongs to the board.
    if (!director.isLevelLoaded()) return false;
    const MatchDataPool& pool = director.getMatchDataPool();
    return column < pool.boardGlobals().TotalNumColumns && row < pool.boardGlobals().TotalNumRows;
}

// True for a horizontal or vertical neighbour only. (3,4) and (3,5) differ by 1 and pass; the
// diagonal (3,4) and (4,5) gives 2, and a cell compared with itself gives 0.
bool BattleManager::CheckIsTwoPosAdjacent(std::int32_t columnA, std::int32_t rowA, std::int32_t columnB,
                                          std::int32_t rowB) {
    return std::abs(columnA - columnB) + std::abs(rowA - rowB) == 1;
}

// ---- Tutorial restrictions ----

bool BattleManager::CanTouchPieceAt(std::int32_t column, std::int32_t row) const {
    // An empty touch area restricts nothing.
    if (_lockedTouchArea == nullptr || _lockedTouchArea->empty()) return true;
    return listed(*_lockedTouchArea, column, row);
}

// Without a list of its own, swapping is allowed only if no double-click list is set either. A
// tutorial step that sets just one list thereby forbids the other kind of move. Unlike the touch
// area, a list that is set but empty permits no cell.
bool BattleManager::CanSwapOrSingleClickPieceAt(std::int32_t column, std::int32_t row) const {
    if (_lockedSwapOrSingleClickPieces == nullptr) return _lockedDoubleClickPieces == nullptr;
    return listed(*_lockedSwapOrSingleClickPieces, column, row);
}

// Mirrors CanSwapOrSingleClickPieceAt with the two lists exchanged, so with neither set both moves
// are free.
bool BattleManager::CanDoubleClickPieceAt(std::int32_t column, std::int32_t row) const {
    if (_lockedDoubleClickPieces == nullptr) return _lockedSwapOrSingleClickPieces == nullptr;
    return listed(*_lockedDoubleClickPieces, column, row);
}

// With all three gone, each of the checks above allows any cell.
void BattleManager::ClearAllLockedPieces() {
    _lockedSwapOrSingleClickPieces.reset();
    _lockedDoubleClickPieces.reset();
    _lockedTouchArea.reset();
}

// ---- Selection ----

plat::Node* BattleManager::SelectedTagObject() const {
    return _selectedTagObject.get();
}

// Records the selection first and draws it afterwards, so touch handling works the same when no
// tag can be shown.
void BattleManager::ShowSelectedTag(std::int32_t column, std::int32_t row) {
    _selectedColumn = column;
    _selectedRow = row;
    GameDirector& director = GameDirector::getInstance();
    const Pieces* piece = director.piecesAtColumnRow(column, row);
    SelectedPiecesId = piece != nullptr ? piece->ObjUUID() : 0;
    // The tap that selects a piece ends after this reset and counts as 1, which makes the next tap
    // on the same cell the second one.
    _countTouchEndedInBoxSelectedPos = 0;
    reportSelect(column, row);
    if (BattleGuide::IsRunning()) return;  // no sound, no tag, no auto-hide
    if (GameManager* game = GameManager::instance(); game != nullptr && game->Audio() != nullptr)
        game->Audio()->PlayAudio("sfx_selectpieces", 0.0f, false, 1.0f, 0.0f, 0.1f);
    ReportSound("sfx_selectpieces");
    // The tag node is built once and then moved and reactivated. If the element root is absent,
    // the next selection tries again.
    if (_selectedTagObject.get() == nullptr) {
        if (plat::Node* root = ElementRootObject.get()) {
            plat::Node& tag = root->createChild("SeletedTag");
            auto& renderer = tag.addComponent<plat::SpriteRenderer>();
            renderer.setSortingOrder(-312);
            BattleEntityBase::LoadSprite(&renderer, "battle_qizi_select");
            FitToSprite(&renderer);
            tag.addComponent<AlphaAnimation>().SetAlphaComponentType(EAlphaComponentType::SpriteRenderer);
            _selectedTagObject = plat::Ref<plat::Node>(tag);
        }
    }
    if (plat::Node* tag = _selectedTagObject.get()) {
        tag->setActive(true);
        tag->transform().setPosition(BattleHelper::GetPos(column, row, 0.0f));
    }
    // A piece that can be matched by a double tap loses its selection after 2.0 of summed
    // deltaTime. For others the large value means the tag practically never times out.
    _autoHideSelectedTime = director.isPiecesCouldDoubleClickMatch(column, row) ? 2.0f : 999999.0f;
}

void BattleManager::HideSelectedTag() {
    // Read before the fields are cleared; otherwise the observer could not be told that a
    // selection has ended. Hiding when nothing is selected sends no report.
    const bool had = IsTagSelected();
    if (plat::Node* tag = _selectedTagObject.get(); tag != nullptr && tag->activeSelf())
        tag->setActive(false);
    SelectedPiecesId = 0;
    _selectedColumn = -1;
    _selectedRow = -1;
    // Forgetting the touch start also ends the current drag, so OnTouchMoved ignores the rest of
    // that gesture.
    _touchBeginColumn = -1;
    _touchBeginRow = -1;
    _countTouchEndedInBoxSelectedPos = 0;
    if (had) reportSelect(-1, -1);
}

void BattleManager::DetectSelectedSpriteInfo(float deltaTime) {
    // A timer that has run out stays idle until ShowSelectedTag sets it again, so the hiding below
    // happens once per timeout.
    if (_autoHideSelectedTime <= 0.0f) return;
    _autoHideSelectedTime -= deltaTime;
    if (_autoHideSelectedTime <= 0.0f) HideSelectedTag();
}

// ---- Moves ----

bool BattleManager::TrySwapPieces(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn,
                                  std::int32_t toRow) {
    // Selection and drag are dropped whatever the outcome. The coordinates are passed by value, so
    // callers may hand in _selectedColumn and _selectedRow although this call resets them to -1.
    HideSelectedTag();
    // Both cells need swap permission, but the touch area is tested only for the destination, as
    // OnTouchBegin has already tested the cell where the touch began.
    if (!CanSwapOrSingleClickPieceAt(fromColumn, fromRow) || !CanSwapOrSingleClickPieceAt(toColumn, toRow) ||
        !CanTouchPieceAt(toColumn, toRow))
        return false;
    // A prop that takes the pair uses up the gesture: the result is false, and neither LastSwapPos
    // nor the observer sees a move.
    if (BattlePropUseControl* props = BattlePropUseControl::getInstance();
        props != nullptr && props->TryUsePropAtColumnRow(fromColumn, fromRow, toColumn, toRow))
        return false;
    if (!GameDirector::getInstance().trySwapPieces(fromColumn, fromRow, toColumn, toRow)) return false;
    // Written only after the engine accepts, so it keeps the latest accepted swap when an attempt
    // is refused.
    LastSwapPos = SwapPosData{{fromColumn, fromRow}, {toColumn, toRow}};
    if (BattleViewObserver* observer = Services().observer)
        observer->OnMove(fromColumn, fromRow, toColumn, toRow);
    if (BattleGuide::IsRunning()) MessageDispatcher::SendMessage(DispatcherName::TRY_SWAP_PIECE_SUCCESS);
    return true;
}

void BattleManager::OnTouchBegin(plat::Vec2 position, float /*distance*/) {
    if (BattleStatus != EBattleStatus::BattleStatus_Running) return;
    GameDirector& director = GameDirector::getInstance();
    // While a tutorial runs, touches count only when the engine is waiting for a swap.
    if (BattleGuide::IsRunning() && director.MatchState() != GameState::GameState_WaitSwap) return;
    // Cleared before the remaining checks, so a touch that fails one of them cannot drag from the
    // cell of an earlier touch.
    _touchBeginColumn = -1;
    _touchBeginRow = -1;
    if (!director.isCurrrentSwapPiecesEnable()) {
        HideSelectedTag();
        return;
    }
    const CellPos cell = GetTouchPosColumnRow(position.x, position.y);
    if (!CanTouchPieceAt(cell.x, cell.y)) return;
    if (CanSwapOrSingleClickPieceAt(cell.x, cell.y)) {
        // An active prop gets the cell before selection does. The -1, -1 pair stands for no second
        // cell, whereas TrySwapPieces passes a real destination.
        if (BattlePropUseControl* props = BattlePropUseControl::getInstance();
            props != nullptr && props->TryUsePropAtColumnRow(cell.x, cell.y, -1, -1))
            return;
    }
    if (!director.isValidColumnRow(cell.x, cell.y) || !IsInBoard(cell.x, cell.y)) {
        // Touching outside the board also clears the selection, because TrySwapPieces hides the
        // tag before it checks anything.
        if (IsTagSelected()) TrySwapPieces(_selectedColumn, _selectedRow, cell.x, cell.y);
        return;
    }
    if (director.isExistSwapEnablePieces(cell.x, cell.y)) {
        // Set before the early returns below, so a drag can also start from the selected piece or
        // from its neighbour.
        _touchBeginColumn = cell.x;
        _touchBeginRow = cell.y;
        // Selecting again would reset the tap count, and a double tap could never reach 2.
        if (cell.x == _selectedColumn && cell.y == _selectedRow) return;
        // The old selection is kept so that OnTouchEnd can swap the two neighbours when the finger
        // lifts.
        if (IsTagSelected() && CheckIsTwoPosAdjacent(cell.x, cell.y, _selectedColumn, _selectedRow)) return;
        ShowSelectedTag(cell.x, cell.y);
        return;
    }
    // Reached only where no swappable piece lies; the cell may still hold an element that reacts
    // to clicks.
    ItemBase* item = director.getClickRespondItemAtColumnRow(cell.x, cell.y);
    if (item == nullptr) return;
    ClickElement(item);
    if (IsTagSelected()) HideSelectedTag();
}

// The swap is tried as soon as the finger enters a neighbouring cell, without waiting for the
// lift. Diagonal cells are passed over, and since TrySwapPieces clears the touch start, one touch
// tries at most one swap this way.
void BattleManager::OnTouchMoved(plat::Vec2 position, float /*distance*/) {
    if (_touchBeginColumn == -1 || _touchBeginRow == -1) return;
    const CellPos cell = GetTouchPosColumnRow(position.x, position.y);
    if (CheckIsTwoPosAdjacent(cell.x, cell.y, _touchBeginColumn, _touchBeginRow))
        TrySwapPieces(_touchBeginColumn, _touchBeginRow, cell.x, cell.y);
}

void BattleManager::OnTouchEnd(plat::Vec2 position, float /*distance*/) {
    // Runs on every lift, before the selection is looked at.
    DoCameraMoveSpeedUpCheck();
    // After a drag has tried its swap the selection is already gone, so lifting the finger does
    // not try a second one.
    if (!IsTagSelected()) return;
    const CellPos cell = GetTouchPosColumnRow(position.x, position.y);
    if (CheckIsTwoPosAdjacent(cell.x, cell.y, _selectedColumn, _selectedRow)) {
        TrySwapPieces(_selectedColumn, _selectedRow, cell.x, cell.y);
        return;
    }
    if (cell.x != _selectedColumn || cell.y != _selectedRow || !CanDoubleClickPieceAt(cell.x, cell.y)) return;
    ++_countTouchEndedInBoxSelectedPos;
    // The first tap selects and ends at 1, the second ends at 2 and goes on to the engine. If the
    // engine refuses, the count stays above 1 and the next tap tries again.
    if (_countTouchEndedInBoxSelectedPos <= 1) return;
    if (!GameDirector::getInstance().tryClickEffectPiecesMatch(cell.x, cell.y)) return;
    HideSelectedTag();
    // A double tap is reported as a move from a cell to itself, which is how an observer can tell
    // it from a swap. LastSwapPos is left alone.
    if (BattleViewObserver* observer = Services().observer) observer->OnMove(cell.x, cell.y, cell.x, cell.y);
    if (BattleGuide::IsRunning()) MessageDispatcher::SendMessage(DispatcherName::TRY_SWAP_PIECE_SUCCESS);
}

void BattleManager::ClickElement(ItemBase* item) {
    if (item == nullptr) return;
    // The cast gives null both for an item type with no control and for a control of another
    // class, and in either case the click is ignored.
    if (auto* control = dynamic_cast<BattleElementControlBase*>(GetElementControl(item->ItemType)))
        control->OnClick(item);
}

}  // namespace m3
