// BattleManager: the board on the screen: background, camera size and tours, the board's origin,
// the tile layer and its masks, joined areas and the tutorial's stencils.

#include "battle/BattleEventHooks.h"
#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattleViewObserver.h"
#include "battle/EBattleOrderInLayer.h"
#include "battle/views/ChessBoardTileSprite.h"
#include "battle/views/PieceMaskSprite.h"
#include "battle/views/PieceSprite.h"
#include "battle/views/SpriteFit.h"

#include "data/ConfigTables.h"
#include "data/ConfigUtil.h"
#include "resources/ResourceManager.h"
#include "resources/SpriteLoader.h"
#include "ui/effects/MatchBGMask.h"
#include "ui/effects/ParticleShadowCamera.h"

#include "core/app/AppPlatform.h"
#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/Tweens.h"
#include "platform/app/Application.h"
#include "platform/base/Services.h"
#include "platform/device/SystemInfo.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchConfig.h"
#include "engine/director/GameDirector.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace m3 {
namespace {

// InitCameraPos, the tours and CellScreenPosition's fallback share this depth, so a tour's legs
// stay in one plane and the camera keeps its distance from the board.
constexpr float kCameraZ = -10.0f;
// A board within 9 by 13 cells keeps the camera size it has; CheckCameraOrthographicSize widens
// the view once either limit is passed.
constexpr std::int32_t kDesignColumns = 9;
constexpr std::int32_t kDesignRows = 13;
constexpr float kCameraSpeed = 5.0f;  // world units per second

struct BoardSize {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
};

// Gives 0 by 0 while no level is loaded, so callers needn't test for that themselves: the camera
// check returns early and the stencil loops run zero times.
BoardSize boardSize() {
    const GameDirector& director = GameDirector::getInstance();
    if (!director.isLevelLoaded()) return {};
    const MatchDataPool& pool = director.getMatchDataPool();
    return {pool.boardGlobals().TotalNumColumns, pool.boardGlobals().TotalNumRows};
}

// Outside an engine context the fallback of 0.71 world units keeps the board geometry finite and
// non-zero.
float tileWidth() {
    const EngineContext* context = EngineContext::tryCurrent();
    return context != nullptr ? context->config().Cof_TileWidth : 0.71f;
}
float tileHeight() {
    const EngineContext* context = EngineContext::tryCurrent();
    return context != nullptr ? context->config().Cof_TileHeight : 0.71f;
}

// Stream output keeps logs short: 0.71f prints as 0.71, where std::to_string would print 0.710000.
std::string text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string cellText(CellPos cell) {
    return std::to_string(cell.x) + "," + std::to_string(cell.y);
}

// Looks in the active scene first and then in the kept scene, so an active node wins when both
// hold the name. The pointer is borrowed, and it is null without a platform or a match; callers
// must test it.
plat::Node* findNamed(std::string_view name) {
    plat::Services* platform = AppPlatform::Current();
    if (platform == nullptr) return nullptr;
    plat::SceneManager& scenes = platform->scenes();
    if (plat::Node* node = scenes.activeScene().findByName(name)) return node;
    return scenes.keptScene().findByName(name);
}

// Does nothing without an observer. The views may point at temporaries that die when the call
// ends, as the tour's route string does, so an observer must copy what it wants to keep.
void reportCamera(std::string_view what, std::string_view fields) {
    if (BattleViewObserver* observer = BattleManager::Services().observer) observer->OnCamera(what, fields);
}

}  // namespace

plat::Vec3 BattleManager::cellPoint(std::int32_t column, std::int32_t row, float z) const {
    return BattleHelper::GetPos(column, row, z);
}

// This getter and the two below return null when findBoardObjects found no such object, so callers
// have to check.
plat::Camera* BattleManager::BattleCamera() const {
    return _battleCamera.get();
}
plat::SpriteRenderer* BattleManager::MaskBackground() const {
    return _maskBackground.get();
}
MatchBGMask* BattleManager::BgMask() const {
    return _bgMask.get();
}

// ---- Scene objects and background ----

void BattleManager::findBoardObjects() {
    if (plat::Node* mask = findNamed("MaskSprite_Front")) {
        if (auto* renderer = mask->getComponent<plat::SpriteRenderer>())
            _maskSprite_Front = plat::Ref<plat::SpriteRenderer>(*renderer);
    }
    // The camera is looked up ahead of BackGroundParent because that node is hung under it next.
    plat::Services* platform = AppPlatform::Current();
    plat::Camera* camera = platform != nullptr ? plat::Camera::main(*platform) : nullptr;
    if (camera != nullptr) _battleCamera = plat::Ref<plat::Camera>(*camera);
    if (plat::Node* parent = findNamed("BackGroundParent")) {
        _backGroundParent = plat::Ref<plat::Node>(*parent);
        if (camera != nullptr) {
            // As a child of the camera the backdrop travels with it during tours, so it needs no
            // moves of its own. The local z of 10 cancels the camera's z of -10 and puts the
            // picture at the board's depth.
            parent->setParent(&camera->node(), false);
            parent->transform().setLocalPosition({0.0f, 0.0f, 10.0f});
        }
    }
    if (plat::Node* background = findNamed("Background")) {
        if (auto* renderer = background->getComponent<plat::SpriteRenderer>())
            _background = plat::Ref<plat::SpriteRenderer>(*renderer);
    }
    if (plat::Node* masked = findNamed("Background_Mask")) {
        if (auto* renderer = masked->getComponent<plat::SpriteRenderer>())
            _maskBackground = plat::Ref<plat::SpriteRenderer>(*renderer);
        if (auto* mask = masked->getComponent<MatchBGMask>()) _bgMask = plat::Ref<MatchBGMask>(*mask);
    }
    // A camera can only have come from a live platform, so the platform pointer is used below
    // without another null test.
    if (camera != nullptr) {
        if (plat::Node* shadow = camera->node().find("ParticleShadowCamera")) {
            if (auto* shadowCamera = shadow->getComponent<plat::Camera>())
                _particleShadowCamera = plat::Ref<plat::Camera>(*shadowCamera);
            // One step above the masked background, which LoadBoardInfo puts at -284; change the
            // two together.
            if (auto* shadows = shadow->getComponent<ParticleShadowCamera>())
                shadows->SetQuadSortingOrder(BattleHelper::GetFormatSortingOrder(-283, true));
            // Weak GPUs get no particle shadows.
            const std::string& gpu = platform->systemInfo().graphicsDeviceName;
            const bool weak =
                gpu.find("GE8322") != std::string::npos || gpu.find("GE8320") != std::string::npos;
            shadow->setActive(!weak);
        }
    }
    if (plat::Node* tiles = findNamed("TileRoot")) _tileRoot = plat::Ref<plat::Node>(*tiles);
    // The scale converts between screen pixels and canvas pixels. It is a divisor in LoadBoardInfo
    // and SetChessboardLeftBottomPos and a factor in CellScreenPosition, so all three have to use
    // the same value.
    if (plat::Node* canvas = findNamed("RootCanvas")) {
        if (auto* root = canvas->getComponent<plat::Canvas>()) _canvasScaleFactor = root->scaleFactor();
    }
}

// Picks the picture by falling through a chain: the endless mode's fixed name, then the level's
// chapter, then chapter 1, then a built-in name. Without chapter facts the level counts as chapter
// 1.
std::string BattleManager::BattleBackgroundName() const {
    if (BattleEventHooks* hooks = Services().hooks; hooks != nullptr && hooks->IsEndlessModeJoined())
        return "vague_bg_1";
    DlcChapterFacts* facts = CommonHelper::GetDlcChapterFacts();
    const std::int32_t chapterId = facts != nullptr ? facts->GetChapterId(CurrentLevelId) : 1;
    // Yields an empty string when the chapter row or its detail is absent, which is what the
    // fallbacks below test for.
    auto bgOf = [](std::int32_t chapter) -> std::string {
        const ConfigChapter* row = ConfigUtil::ConfigChapterData().Find(chapter);
        const ConfigChapterDetail* detail = row != nullptr ? row->ChapterDetail() : nullptr;
        return detail != nullptr ? detail->BattleBgName : std::string();
    };
    // This branch returns directly and skips the fallbacks below. If the temporary chapter has no
    // picture name, the result is empty and LoadBoardInfo takes its path for a missing sprite.
    if (facts != nullptr && CommonHelper::CheckDlcRes(chapterId) && !CommonHelper::CheckDlcEnable(chapterId))
        return bgOf(CommonHelper::GetDlcTempChapterId());
    std::string name = bgOf(chapterId);
    if (name.empty()) name = bgOf(1);
    if (name.empty()) {
        // Without the chapter table the board still stands on the first chapter's picture.
        LogUtil::LogError("LoadBoardInfo: no chapter background for level " + std::to_string(CurrentLevelId));
        name = "battle_bg_1";
    }
    return name;
}

// Needs the references from findBoardObjects. It writes the backdrop's scale as an absolute value,
// so it has to come before CheckCameraOrthographicSize, which multiplies that scale for large
// boards; the other way round the enlargement would be lost.
void BattleManager::LoadBoardInfo() {
    LogUtil::Log("LoadBoardInfo!!!");
    // The orders form a ladder that the rest of the code relies on: background -500, tile corners
    // -497, tile fill -496, hole masks -400, front mask -350, masked background -284.
    if (plat::SpriteRenderer* background = _background.get())
        background->setSortingOrder(BattleHelper::GetFormatSortingOrder(-500, true));
    if (plat::SpriteRenderer* masked = _maskBackground.get())
        masked->setSortingOrder(BattleHelper::GetFormatSortingOrder(-284, true));
    const std::string name = BattleBackgroundName();
    SpriteLoader* loader = SpriteLoader::instance();
    // A null sprite stands for three cases alike: no loader, an empty name or a failed load. The
    // code below tests just the pointer.
    std::shared_ptr<const plat::Sprite> sprite =
        loader != nullptr && !name.empty()
            ? loader->GetSprite(name, nullptr, BattlePoolManager::kResourceGroup)
            : nullptr;
    if (sprite == nullptr) {
        // No picture: nothing is drawn there rather than a plain sheet.
        LogUtil::LogError("LoadBoardInfo: no background " + name);
        for (plat::SpriteRenderer* renderer : {_background.get(), _maskBackground.get()}) {
            if (renderer != nullptr) renderer->setEnabled(false);
        }
    }
    // The three renderers share one sprite, so the masked copy lines up with the picture behind
    // it.
    for (plat::SpriteRenderer* renderer : {_background.get(), CoverBackground.get(), _maskBackground.get()}) {
        if (renderer == nullptr || sprite == nullptr) continue;
        renderer->setSprite(sprite);
        FitToSprite(renderer);
    }
    if (plat::Node* parent = _backGroundParent.get(); parent != nullptr && sprite != nullptr) {
        const plat::Vec2 pixels{sprite->rect.width, sprite->rect.height};
        // The root canvas's height in canvas pixels: the screen's over the canvas scale.
        plat::Services* platform = AppPlatform::Current();
        // First estimate, used when the canvas has no measurable rectangle: a screen 1920 pixels
        // high with a scale of 1 gives 1920. A positive height from the canvas itself replaces it
        // below.
        float canvasHeight = platform != nullptr
                                 ? static_cast<float>(platform->app().screenHeight()) / _canvasScaleFactor
                                 : 1920.0f;
        if (plat::Node* canvas = findNamed("RootCanvas")) {
            const auto* rect = canvas->getComponent<plat::RectTransform>();
            if (rect != nullptr && rect->rect().height > 0.0f) canvasHeight = rect->rect().height;
        }
        const float fit = canvasHeight / 2335.0f;
        // Stretches any picture to a 1440 by 2335 frame and then scales the frame to the canvas
        // height. A 720 by 2335 picture on a canvas 1920 high has fit = 0.822, so x becomes 2 *
        // 0.822 = 1.644 and y becomes 0.822.
        parent->transform().setLocalScale({1440.0f / pixels.x * fit, 2335.0f / pixels.y * fit, fit});
    }
    if (plat::SpriteRenderer* front = _maskSprite_Front.get()) {
        front->setSortingOrder(BattleHelper::GetFormatSortingOrder(-350, true));
        BattleEntityBase::LoadSprite(front, "board_new_tile_16");
        front->node().transform().setLocalScale({100.0f, 100.0f, 1.0f});
        // A mask, not a picture: our renderer has no sprite masks, so it is not drawn.
        front->setEnabled(false);
    }
}

// ---- Camera size and origin ----

void BattleManager::CheckCameraOrthographicSize() {
    const BoardSize size = boardSize();
    LogUtil::Log("CheckCameraOrthographicSize, column--" + std::to_string(size.columns) + "  row--" +
                 std::to_string(size.rows));
    // Also covers the 0 by 0 size of an unloaded level, which keeps zero out of the divisions
    // below.
    if (size.columns <= kDesignColumns && size.rows <= kDesignRows) return;
    const float cr = static_cast<float>(kDesignColumns) / static_cast<float>(size.columns);
    const float rr = static_cast<float>(kDesignRows) / static_cast<float>(size.rows);
    // The smaller ratio belongs to the axis that overflows more, so fitting it fits the other too.
    // With 12 columns and 13 rows, cr = 0.75 and rr = 1, which makes m = 0.75.
    const float m = std::min(cr, rr);
    if (plat::Node* parent = _backGroundParent.get()) {
        const plat::Vec3 scale = parent->transform().localScale();
        // The backdrop grows by the full 1/m while the view grows by 0.975/m. A picture that
        // filled the view before therefore still does, with a small margin.
        parent->transform().setLocalScale({scale.x / m, scale.y / m, scale.z / m});
    }
    // For m = 0.75 this is 1.333 * 0.975 = 1.3, so the cameras show 1.3 times as much height as
    // before.
    const float f = (1.0f / m) * 0.975f;
    // Both cameras take the same factor; otherwise the particle shadows would be drawn at another
    // scale than the board.
    for (plat::Camera* camera : {_battleCamera.get(), _particleShadowCamera.get()}) {
        if (camera != nullptr) camera->setOrthographicSize(camera->orthographicSize() * f);
    }
    _cameraOrthographicSizeOffset = f;
    LogUtil::Log("CheckCameraOrthographicSize, columnReal--" + text(cr) + "  rowReal--" + text(rr) +
                 " minReal--" + text(m) + " size--" + text(1.0f / m));
}

// Centres the whole board on the screen, in canvas pixels, and keeps its lower left corner for
// CellScreenPosition. The canvas scale must be known by now. On a 1080 by 1920 screen with scale 1
// and cells of 71 pixels, a 9 by 13 board starts at (540 - 319.5, 960 - 461.5) = (220.5, 498.5).
void BattleManager::SetChessboardLeftBottomPos() {
    LogUtil::Log("SetChessboardLeftBottomPos!!!");
    const BoardSize size = boardSize();
    const float p = GetSingleChessboardPixel();
    const float width = tileWidth() * p;
    const float height = tileHeight() * p;
    plat::Services* platform = AppPlatform::Current();
    const float screenW = platform != nullptr ? static_cast<float>(platform->app().screenWidth()) : 1080.0f;
    const float screenH = platform != nullptr ? static_cast<float>(platform->app().screenHeight()) : 1920.0f;
    const plat::Vec2 centre{screenW * 0.5f / _canvasScaleFactor, screenH * 0.5f / _canvasScaleFactor};
    _chessBoardLeftBottomPos = {centre.x - 0.5f * width * static_cast<float>(size.columns),
                                centre.y - 0.5f * height * static_cast<float>(size.rows)};
    LogUtil::Log("width = " + text(width) + ",height = " + text(height) + ",(" + text(centre.x) + "," +
                 text(centre.y) + "),_chessBoardLeftBottomPos = (" + text(_chessBoardLeftBottomPos.x) + "," +
                 text(_chessBoardLeftBottomPos.y) + ")");
}

// Gives a cell's centre in screen pixels. It works in canvas pixels from the stored corner, takes
// off the camera's shift and applies the canvas scale last. With the corner at x = 220.5 and cells
// of 71 pixels, column 4 is at 4.5 * 71 + 220.5 = 540; a camera moved one cell to the right brings
// it to 469.
plat::Vec2 BattleManager::CellScreenPosition(std::int32_t column, std::int32_t row) const {
    const float k = GetSingleChessboardPixel();
    plat::Vec3 camera{0.0f, 0.0f, kCameraZ};
    if (const plat::Camera* battleCamera = _battleCamera.get())
        camera = battleCamera->node().transform().position();
    const float x = (static_cast<float>(column) + 0.5f) * tileWidth() * k;
    const float y = (static_cast<float>(row) + 0.5f) * tileHeight() * k;
    return {(x + _chessBoardLeftBottomPos.x - camera.x * k) * _canvasScaleFactor,
            (y + _chessBoardLeftBottomPos.y - camera.y * k) * _canvasScaleFactor};
}

// ---- Tiles ----

std::int32_t BattleManager::GetBlockIndex(std::int32_t column, std::int32_t row, std::int32_t extra,
                                          const CellTest& exists) {
    // An empty test counts as no cells at all, so GenerateBlock clears the slot instead of calling
    // an empty function.
    if (!exists) return 0;
    std::int32_t index = 0;
    if (exists(column - 1, row - 1, extra)) index |= 4;  // lower left
    if (exists(column - 1, row, extra)) index |= 1;      // upper left
    if (exists(column, row, extra)) index |= 2;          // upper right
    if (exists(column, row - 1, extra)) index |= 8;      // lower right
    return index;
}

void BattleManager::CheckHideTile() {
    plat::Node* root = _tileRoot.get();
    if (root == nullptr) return;
    const BattleDeveloperSwitches* switches = Services().switches;
    const bool hide = switches != nullptr && switches->IsHideBattleTile;
    // Acts only when the state has to change: the node must be active exactly when hide is false,
    // so equal values mean it is wrong. Without switches the tiles are shown.
    if (root->activeSelf() == hide) root->setActive(!hide);
}

// Builds the layer in two passes: edge sprites on the cell corners, then a fill or a mask on the
// cells themselves. Sprites come from the pool and hang under the tile root, so CheckHideTile can
// switch the whole layer at once.
void BattleManager::DrawTile() {
    LogUtil::Log("DrawTile!!!");
    plat::Node* root = _tileRoot.get();
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    if (root == nullptr || pools == nullptr) return;
    root->transform().setPosition({0.0f, 0.0f, 0.0f});
    const BoardSize size = boardSize();
    const GameDirector& director = GameDirector::getInstance();
    // Both passes also ask about coordinates just outside the board, such as column -1, and depend
    // on getting false there. The third argument is ignored, since tiles need no extra key.
    const CellTest hasTile = [&director](std::int32_t column, std::int32_t row, std::int32_t) {
        return director.tilesExistAtColumnRow(column, row);
    };
    const BattleObjectType tileType = toBattleObjectType(EBattleComponentType::ChessBoardTileSprite);
    const BattleObjectType maskType = toBattleObjectType(EBattleComponentType::PieceMaskSprite);
    // The corners: one sprite per corner that touches a cell.
    for (std::int32_t row = 0; row <= size.rows; ++row) {
        // The upper bound is inclusive because a row of n cells has n + 1 corners: a 9 by 13 board
        // is scanned over 10 by 14 corners.
        for (std::int32_t column = 0; column <= size.columns; ++column) {
            const std::int32_t index = GetBlockIndex(column, row, 0, hasTile);
            if (index == 0) continue;
            auto* tile = pools->SpawnComponent<ChessBoardTileSprite>(tileType, false);
            if (tile == nullptr) continue;
            tile->node().setParent(root, false);
            const plat::Vec3 at = cellPoint(column, row, 1.0f);
            // Moves the sprite half a tile left and down from the cell's point, onto the corner
            // that the index was computed for.
            tile->node().transform().setLocalPosition(
                {at.x - tileWidth() / 2, at.y - tileHeight() / 2, 1.0f});
            tile->LoadSprite("board_new_tile_" + std::to_string(index));
            FitToSprite(tile->_sprite.get());
            tile->SetSortingOrder(-497, true);
            tile->node().setName("Tile_" + std::to_string(row) + "*" + std::to_string(column));
        }
    }
    // The fill, with a ring of masks around the board and on every hole.
    for (std::int32_t row = -1; row <= size.rows; ++row) {
        // Starting at -1 and ending at the size adds one cell on each side, so a 9 by 13 board is
        // scanned over 11 by 15 cells. The ring has no tiles and therefore receives masks.
        for (std::int32_t column = -1; column <= size.columns; ++column) {
            const plat::Vec3 at = cellPoint(column, row, 0.0f);
            BattleSpriteEntityBase* sprite = nullptr;
            std::int32_t layer = 0;
            std::string name;
            if (director.tilesExistAtColumnRow(column, row)) {
                sprite = pools->SpawnComponent<ChessBoardTileSprite>(tileType, false);
                layer = -496;
                name = "Tile_";
            } else {
                sprite = pools->SpawnComponent<PieceMaskSprite>(maskType, false);
                layer = -400;
                name = "TileMask_";
            }
            if (sprite == nullptr) continue;
            sprite->node().setParent(root, false);
            sprite->node().transform().setLocalPosition({at.x, at.y, 0.0f});
            sprite->node().transform().setLocalScale({1.0f, 1.0f, 1.0f});
            // Corner sprites use indices 1 to 15, so 16 is free for the full square that both fill
            // and mask share.
            sprite->LoadSprite("board_new_tile_16");
            FitToSprite(sprite->_sprite.get());
            sprite->SetSortingOrder(layer, true);
            if (!director.tilesExistAtColumnRow(column, row)) {
                // A mask hides pieces; it is not drawn itself (our renderer has no sprite masks).
                if (plat::SpriteRenderer* renderer = sprite->_sprite.get()) renderer->setEnabled(false);
            }
            sprite->node().setName(name + std::to_string(row) + "*" + std::to_string(column));
        }
    }
}

std::int32_t BattleManager::GetCurrentChessBoardTiles() const {
    return GameDirector::getInstance().getCurChessboardTileCount();
}

// ---- Joined areas ----

void BattleManager::GenerateBlock(std::int32_t column, std::int32_t row, const CellTest& handleExist,
                                  const std::string& spriteNamePrefix, std::int32_t sortingOrder,
                                  BlockArray* array, std::int32_t extra, plat::Node* parent) {
    if (array == nullptr) {
        LogUtil::LogError("生成具体的块失败,array不能为空!");
        return;
    }
    const auto rows = static_cast<std::int32_t>(array->size());
    // The array is indexed by corner, so it needs one more line and one more slot per line than
    // the board has cells: 14 lines of 10 for a 9 by 13 board. Anything outside is logged and left
    // alone.
    if (row < 0 || row >= rows) {
        LogUtil::LogError("生成具体的块失败,array行数" + std::to_string(rows) + "小于等于了目标行数" +
                          std::to_string(row) + "!");
        return;
    }
    std::vector<PieceSprite*>& line = (*array)[static_cast<std::size_t>(row)];
    const auto columns = static_cast<std::int32_t>(line.size());
    if (column < 0 || column >= columns) {
        LogUtil::LogError("生成具体的块失败,array列数" + std::to_string(columns) + "小于等于了目标行数" +
                          std::to_string(column) + "!");
        return;
    }
    // A reference into the caller's array, so the assignments below update the stored pointer
    // itself.
    PieceSprite*& slot = line[static_cast<std::size_t>(column)];
    const std::int32_t index = GetBlockIndex(column, row, extra, handleExist);
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    // No cell of the area touches this corner any more. The slot must be emptied along with the
    // despawn, or the next call would reuse a sprite that the pool may have handed out elsewhere.
    if (index == 0) {
        if (slot != nullptr && pools != nullptr) pools->DespawnComponent(slot, false);
        slot = nullptr;
        return;
    }
    if (slot != nullptr) {
        slot->node().setActive(true);
    } else if (pools != nullptr) {
        slot =
            pools->SpawnComponent<PieceSprite>(toBattleObjectType(EBattleComponentType::PieceSprite), true);
    }
    if (slot == nullptr) return;
    // Without an explicit parent the sprite goes under the common element root. This applies to
    // reused sprites too, so a later call with another parent moves them.
    plat::Node* under = parent != nullptr ? parent : ElementRootObject.get();
    if (under != nullptr) slot->node().setParent(under, false);
    const plat::Vec3 at = cellPoint(column, row, 1.0f);
    slot->node().transform().setLocalPosition({at.x - tileWidth() / 2, at.y - tileHeight() / 2, 1.0f});
    // Runs for reused sprites as well, because a neighbour's change gives the same corner another
    // index and so another picture.
    slot->LoadSprite(spriteNamePrefix + std::to_string(index));
    FitToSprite(slot->_sprite.get());
    slot->SetSortingOrder(sortingOrder, true);
    // The name puts the column first, while DrawTile's names put the row first; keep this in mind
    // when looking up nodes by name.
    slot->node().setName("Block_" + std::to_string(column) + "*" + std::to_string(row));
}

// One changed cell affects its four corners, so these four are redrawn and no others. The test
// must already reflect the change. A lone cell at (3, 5) gives index 2 at corner (3, 5), 1 at (4,
// 5), 8 at (3, 6) and 4 at (4, 6), which together form a closed outline.
void BattleManager::GenerateNewBlock(std::int32_t column, std::int32_t row, const CellTest& handleExist,
                                     const std::string& spriteNamePrefix, std::int32_t sortingOrder,
                                     BlockArray* array, std::int32_t extra, plat::Node* parent) {
    GenerateBlock(column, row, handleExist, spriteNamePrefix, sortingOrder, array, extra, parent);
    GenerateBlock(column + 1, row, handleExist, spriteNamePrefix, sortingOrder, array, extra, parent);
    GenerateBlock(column, row + 1, handleExist, spriteNamePrefix, sortingOrder, array, extra, parent);
    GenerateBlock(column + 1, row + 1, handleExist, spriteNamePrefix, sortingOrder, array, extra, parent);
}

// Removal is the same redraw, provided the test already answers false for the cell. If (3, 5) goes
// while (4, 5) stays, corner (4, 5) falls from 3 to 2; corners left without cells lose their
// sprite. The sprites that remain end up under the element root, as no parent is passed.
void BattleManager::RemoveBlock(std::int32_t column, std::int32_t row, const CellTest& handleExist,
                                const std::string& spriteNamePrefix, std::int32_t sortingOrder,
                                BlockArray* array) {
    GenerateNewBlock(column, row, handleExist, spriteNamePrefix, sortingOrder, array, 0, nullptr);
}

// ---- Camera ----

bool BattleManager::IsMultiplyChessboard() const {
    return GameDirector::getInstance().isLevelLoaded() &&
           !GameDirector::getInstance().getOverSizeChessboardFocusData().empty();
}

void BattleManager::InitCameraPos() {
    LogUtil::Log("InitCameraPos!!!");
    plat::Camera* camera = _battleCamera.get();
    if (!IsMultiplyChessboard()) {
        _cameraCurrentCoordinate = {4, 4};
        if (camera != nullptr) camera->node().transform().setPosition({0.0f, 0.0f, kCameraZ});
        return;
    }
    const std::vector<CoordinateInt> focus = GameDirector::getInstance().getOverSizeChessboardFocusData();
    // The camera is placed on the last focus entry, but the first is recorded as current, since
    // that is where the opening tour ends. With entries (4, 4) and (4, 13) it starts at (4, 13)
    // and the window already counts as centred on (4, 4).
    _cameraCurrentCoordinate = {focus.front().column, focus.front().row};
    const plat::Vec3 at = cellPoint(focus.back().column, focus.back().row, kCameraZ);
    if (camera != nullptr) camera->node().transform().setPosition({at.x, at.y, kCameraZ});
    LogUtil::Log("InitCameraPos,pos = (" + text(at.x) + "," + text(at.y) + "," + text(kCameraZ) + ")");
}

void BattleManager::InitMaskBackgroundInfo() {
    plat::SpriteRenderer* masked = _maskBackground.get();
    if (!IsMultiplyChessboard()) {
        if (masked != nullptr) masked->node().setActive(false);
        return;
    }
    if (masked != nullptr) masked->node().setActive(true);
    MatchBGMask* mask = _bgMask.get();
    if (mask == nullptr) return;
    // The last focus entry is where InitCameraPos puts the camera, so the opening view and the
    // mask's window share a centre.
    const CoordinateInt last = GameDirector::getInstance().getOverSizeChessboardFocusData().back();
    const plat::Vec3 at = cellPoint(last.column, last.row, 0.0f);
    mask->SetCenter({at.x, at.y});
    // The window is slightly larger than nine cells a side: with tiles of 0.71 it measures about
    // 6.64 units, against 6.39 for the cells alone.
    mask->SetSize({tileWidth() * 9.3f * 1.005f, tileHeight() * 9.3f * 1.005f});
    mask->clipSoftness = {0.005f, 0.005f};
}

float BattleManager::GetCameraMoveTime(plat::Vec3 from, plat::Vec3 to) const {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float dz = to.z - from.z;
    const float time = std::sqrt(dx * dx + dy * dy + dz * dz) / kCameraSpeed;
    LogUtil::Log("GetCameraMoveTime," + text(dx) + "," + text(dy) + "," + text(dz) + "," + text(time));
    return time;
}

// Measures from where the camera is now, or from the origin when there is no camera.
float BattleManager::GetCameraMoveTime(plat::Vec3 to) const {
    const plat::Camera* camera = _battleCamera.get();
    return GetCameraMoveTime(camera != nullptr ? camera->node().transform().position() : plat::Vec3{}, to);
}

bool BattleManager::IsCameraMoving() const {
    return _cameraMoveSeq.isActive();
}

// Zero doubles as the answer for no tour; a running one reports its speed factor, which
// DoCameraMoveSpeedUpCheck raises towards 5.
float BattleManager::CameraMoveTimeScale() const {
    const std::shared_ptr<plat::Tween> tour = _cameraMoveSeq.get();
    return tour != nullptr ? tour->timeScale() : 0.0f;
}

// The opening tour over the level's focus points. With no level, no focus list or a single entry
// the callback runs at once, inside this call, so callers must be ready for that.
void BattleManager::MoveCamera(std::function<void()> callback) {
    std::vector<CoordinateInt> focus;
    if (GameDirector::getInstance().isLevelLoaded())
        focus = GameDirector::getInstance().getOverSizeChessboardFocusData();
    if (!focus.empty()) focus.pop_back();  // the camera stands there already
    std::vector<CellPos> cells;
    for (const CoordinateInt& cell : focus) cells.push_back({cell.column, cell.row});
    if (cells.empty()) {
        // Nothing to visit: the window stays centred on the one entry.
        if (callback) callback();
        return;
    }
    MoveCamera(cells, std::move(callback));
}

// Visits the cells from last to first and finishes on the first. For cells A, B, C the camera goes
// to C, then B, then A. Clicks are off from the tour's first step until its end.
void BattleManager::MoveCamera(const std::vector<CellPos>& cells, std::function<void()> callback) {
    LogUtil::Log("MoveCamera!!!");
    plat::Camera* camera = _battleCamera.get();
    if (cells.empty() || camera == nullptr) {
        // Without a camera the destination still becomes the current window and the callback still
        // runs, so game logic waiting for the tour goes on. An empty list leaves the window as it
        // was.
        if (!cells.empty()) _cameraCurrentCoordinate = cells.front();
        if (callback) callback();
        return;
    }
    // A tour still running ends first, so its end steps and callback are never lost.
    if (_cameraMoveSeq.isActive()) _cameraMoveSeq.complete();
    plat::Tweens& tweens = plat::Tweens::of(camera->platform());
    plat::SequenceHandle sequence = tweens.sequence();
    sequence.setTarget(camera->node());
    // Blocking clicks is a step of the new sequence, not a direct call, and an earlier tour has
    // been completed by then. That tour's end step turns clicks on, so it must not come after
    // this.
    sequence.appendCallback([this] { EnableUIClick(false); });
    sequence.appendInterval(0.2);
    // The start of each leg is tracked by hand: nothing moves while the sequence is being built,
    // so the camera's own position would give the first start for all legs.
    plat::Vec3 from = camera->node().transform().position();
    std::string route;
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        const plat::Vec3 point = cellPoint(cell->x, cell->y, kCameraZ);
        const plat::Vec3 to{point.x, point.y, kCameraZ};
        const float duration = GetCameraMoveTime(from, to);
        LogUtil::Log("MoveCamera,(" + cellText(*cell) + ")=>" + text(duration));
        LogUtil::Log("MoveCamera,duration = " + text(duration) + ",(" + text(from.x) + "," + text(from.y) +
                     ")=>(" + text(to.x) + "," + text(to.y) + ")");
        // Linear easing keeps the speed constant, so the joints between legs show no slowing down.
        sequence.append(tweens.move(camera->node(), to, duration).setEase(plat::Ease::Linear));
        route += (route.empty() ? "" : ";") + cellText(*cell);
        from = to;
    }
    const CellPos first = cells.front();
    // Expires with the manager. The end step tests it before touching any member, because the
    // tween may outlive this object.
    const std::weak_ptr<const void> alive = alive_;
    // Numbers the tours so that an end step can tell whether its own tour is still the latest one.
    const std::uint64_t serial = ++cameraTourSerial_;
    sequence.onComplete([this, alive, first, serial, callback = std::move(callback)] {
        if (alive.expired()) return;
        _cameraCurrentCoordinate = first;
        EnableUIClick(true);
        // The handle is dropped before the callback runs. A callback that starts another tour
        // stores a new handle, and clearing afterwards would wipe it. The serial protects a newer
        // tour in the same way.
        if (serial == cameraTourSerial_) _cameraMoveSeq = plat::SequenceHandle();
        LogUtil::Log("MoveCamera Complete!");
        reportCamera("end", "at=" + cellText(first));
        if (callback) callback();
    });
    _cameraMoveSeq = sequence;
    reportCamera("tour", "cells=" + route);
}

// Refocuses on one cell during play: holds the director's state, pauses, moves the camera and then
// undoes both, but only as far as this call caused them.
void BattleManager::MoveCamera(std::int32_t column, std::int32_t row) {
    LogUtil::Log("MoveCamera=>(" + std::to_string(column) + "," + std::to_string(row) + ")");
    // The tour it replaces ends first, so that tour's status change comes before this pause.
    if (_cameraMoveSeq.isActive()) _cameraMoveSeq.complete();
    // Set at once, so IsShowClipNode judges cells by the new window while the camera is still on
    // its way. It must follow the completion above, whose end step writes the old tour's cell.
    _cameraCurrentCoordinate = {column, row};
    GameDirector::getInstance().setStateKeepTime(5.0f);
    const bool wasPaused = BattleStatus == EBattleStatus::BattleStatus_Pause;
    PauseGame();
    // Play resumes at the end only when this refocus paused it and nothing asked for a pause since.
    const bool pausedHere = !wasPaused && BattleStatus == EBattleStatus::BattleStatus_Pause;
    // Read after PauseGame, so this call's own pause is already included and a difference later
    // means that someone else paused.
    const std::uint64_t pauses = pauseSerial_;
    const std::weak_ptr<const void> alive = alive_;
    // The hold is lifted whatever happens to the pause. If the game was paused beforehand, or
    // another pause was requested during the move, it stays paused.
    MoveCamera(std::vector<CellPos>{{column, row}}, [this, alive, pausedHere, pauses] {
        if (alive.expired()) return;
        GameDirector::getInstance().setStateKeepTime(0.0f);
        if (pausedHere && pauses == pauseSerial_ && BattleStatus == EBattleStatus::BattleStatus_Pause)
            setStatus(EBattleStatus::BattleStatus_Running);
    });
}

// Speeds up a running tour smoothly instead of jumping: a second tween raises the tour's time
// scale to 5 within 0.3 seconds. That tween runs on unscaled time, so the game's time scale
// doesn't affect it. With no tour it does nothing.
void BattleManager::DoCameraMoveSpeedUpCheck() {
    const std::shared_ptr<plat::Tween> tour = _cameraMoveSeq.get();
    plat::Camera* camera = _battleCamera.get();
    if (tour == nullptr || camera == nullptr) return;
    // The helper tween holds the tour weakly, so it doesn't keep a finished one alive; its setter
    // then does nothing and its getter answers with the normal speed of 1.
    const std::weak_ptr<plat::Tween> held = tour;
    plat::Tweens::of(camera->platform())
        .to(plat::TweenProperty<float>{plat::Ref<plat::Object>(camera->node()),
                                       [held] {
                                           const auto live = held.lock();
                                           return live != nullptr ? live->timeScale() : 1.0f;
                                       },
                                       [held](const float& scale) {
                                           if (const auto live = held.lock()) live->setTimeScale(scale);
                                       }},
            5.0f, 0.3)
        .setUpdate(plat::TimeBase::Unscaled);
}

void BattleManager::SetBgMaskColor(float r, float g, float b, float a) {
    if (plat::SpriteRenderer* masked = _maskBackground.get()) masked->setColor({r, g, b, a});
}

// ---- Tutorial stencils ----

bool BattleManager::IsShowClipNode(std::int32_t column, std::int32_t row) const {
    if (IsMultiplyChessboard() &&
        (std::abs(column - _cameraCurrentCoordinate.x) > 4 || std::abs(row - _cameraCurrentCoordinate.y) > 4))
        return false;
    return GameDirector::getInstance().tilesExistAtColumnRow(column, row);
}

// Adds the tutorial's list to the general test; the order of the list doesn't matter.
bool BattleManager::IsShowClipNode(const std::vector<CellPos>& cells, std::int32_t column,
                                   std::int32_t row) const {
    if (!IsShowClipNode(column, row)) return false;
    return std::find(cells.begin(), cells.end(), CellPos{column, row}) != cells.end();
}

// Has no effect until SetClipInfo has loaded the node.
void BattleManager::ShowClipNode(bool show) {
    if (plat::Node* clip = _clippingNode.get()) clip->setActive(show);
}

// Collects the stencil's children except the template, which must stay hidden because new images
// are copied from it. The pointers are borrowed from the scene.
std::vector<plat::Node*> BattleManager::StencilImages() const {
    std::vector<plat::Node*> images;
    if (plat::Node* stencil = _stencilNode.get()) {
        for (std::size_t i = 0; i < stencil->childCount(); ++i) {
            if (&stencil->child(i) != _stencilImage.get()) images.push_back(&stencil->child(i));
        }
    }
    return images;
}

// Cuts holes in the tutorial's shade over the listed cells that are visible. The node and its
// images are kept from call to call, so a later call moves existing images and copies the template
// only when it needs more.
void BattleManager::SetClipInfo(const std::vector<CellPos>& cells, std::int32_t sortingOrder) {
    if (cells.empty()) {
        LogUtil::LogError("设置阴影失败，目标列表为空!");
        return;
    }
    // Loads on first use, or again if the reference no longer holds a node. The children are
    // looked up here once, so a prefab without them ends at the combined null test below.
    if (_clippingNode.get() == nullptr) {
        ResourceManager* resources = ResourceManager::instance();
        plat::Node* canvas = findNamed("RootCanvas");
        plat::Node* clip = resources != nullptr ? resources->LoadGameObject("ClippingNode", canvas) : nullptr;
        if (clip == nullptr) {
            LogUtil::LogError("SetClipInfo: no ClippingNode");
            return;
        }
        _clippingNode = plat::Ref<plat::Node>(*clip);
        if (plat::Node* stencil = clip->find("StencilNode")) {
            _stencilNode = plat::Ref<plat::Node>(*stencil);
            if (plat::Node* image = stencil->find("StencilImage")) {
                _stencilImage = plat::Ref<plat::Node>(*image);
                image->setActive(false);
            }
        }
    }
    plat::Node* clip = _clippingNode.get();
    plat::Node* stencil = _stencilNode.get();
    plat::Node* templateImage = _stencilImage.get();
    if (clip == nullptr || stencil == nullptr || templateImage == nullptr) return;
    std::vector<plat::Node*> images = StencilImages();
    // Images from the last call are hidden first, since this call may need fewer and the surplus
    // would leave holes in the wrong places.
    for (plat::Node* image : images) image->setActive(false);
    ClippingNodeSortingOrder = sortingOrder;
    DisplayUtil::SetCanvasSortingOrder(clip, sortingOrder);
    clip->setActive(true);
    const float width = static_cast<float>(_tilePixelWidth);
    const float height = static_cast<float>(_tilePixelHeight);
    std::size_t k = 0;
    // Returns the image at an index, copying the template until there are enough. Size and active
    // state are set at each use, because reused images were just hidden and copies come from a
    // hidden template.
    auto image = [&](std::size_t index) -> plat::Node& {
        while (images.size() <= index) {
            plat::Node& copy = stencil->platform().scenes().instantiate(*templateImage, stencil);
            images.push_back(&copy);
        }
        plat::Node& node = *images[index];
        if (auto* rect = node.getComponent<plat::RectTransform>()) rect->setSizeDelta({width, height});
        node.setActive(true);
        return node;
    };
    const BoardSize size = boardSize();
    const GameDirector& director = GameDirector::getInstance();
    for (std::int32_t row = 0; row < size.rows; ++row) {
        for (std::int32_t column = 0; column < size.columns; ++column) {
            if (!IsShowClipNode(cells, column, row)) continue;
            const plat::Vec3 at = cellPoint(column, row, 0.0f);
            image(k).transform().setPosition(at);
            const ItemBase* entrance = director.getFixedElement(MyElement::Ele_Transmit_In, column, row);
            // The exit is looked up only when there is no entrance, so an entrance wins if a cell
            // has both.
            const ItemBase* exit = entrance == nullptr
                                       ? director.getFixedElement(MyElement::Ele_Transmit_Out, column, row)
                                       : nullptr;
            if (entrance == nullptr && exit == nullptr) {
                k += 1;
                continue;
            }
            const CoordinateInt direction = director.getMoveDiretionAtTile(column, row);
            // An entrance shifts its second image along the move direction and an exit shifts it
            // against. With upward movement and a tile height of 0.71, the shift is 0.2 * 0.71 =
            // 0.142 up for an entrance and 0.142 down for an exit.
            const float sign = entrance != nullptr ? 1.0f : -1.0f;
            // Starts from the cell itself, so a direction that matches none of the four tests
            // leaves the second image exactly on the first.
            plat::Vec3 offset = at;
            if (BattleHelper::IsTop(direction))
                offset.y += sign * 0.2f * tileHeight();
            else if (BattleHelper::IsDown(direction))
                offset.y -= sign * 0.2f * tileHeight();
            else if (BattleHelper::IsLeft(direction))
                offset.x -= sign * 0.2f * tileWidth();
            else if (BattleHelper::IsRight(direction))
                offset.x += sign * 0.2f * tileWidth();
            image(k + 1).transform().setPosition(offset);
            // Such a cell uses two images, the plain one and the shifted one, so three listed
            // cells with one entrance among them take four in all.
            k += 2;
        }
    }
}

}  // namespace m3
