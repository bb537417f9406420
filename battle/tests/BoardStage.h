/*
 * Supplies board tests with level text built in memory and a fixture that sets up the scene around
 * a started battle. boardLevel turns a size and cell lists into the JSON of a level. The fixture
 * collects log text from its own construction until its destruction. A test calls startBoard
 * before it uses the component pointers; that adds default templates, starts the base stage,
 * builds the nodes and runs one frame. boardArt can provide the sprites passed to it.
 */
#pragma once

// The battle stage with the board's scene objects: a camera with its shadow camera, the
// background parent with its three sprites and the mask, the tile root, the root canvas and a
// touch service; levels of any size made up on the spot.

#include "battle/TouchManager.h"
#include "battle/tests/BattleStage.h"

#include "resources/SpriteLoader.h"
#include "ui/effects/MatchBGMask.h"

#include "core/log/LogUtil.h"

#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3::test {

struct Cell {
    int column = 0;
    int row = 0;
};

// A level of plain cells; holes are cells without a tile; focus makes it oversize.
inline std::string boardLevel(int columns, int rows, const std::vector<Cell>& holes = {},
                              const std::vector<Cell>& focus = {}) {
    // Rows are the outer array, so a cell is element[row][column]. With 3 columns, 2 rows and a
    // hole at column 1, row 0, the result is [[[],[2,1],[]],[[],[],[]]].
    nlohmann::json element = nlohmann::json::array();
    for (int row = 0; row < rows; ++row) {
        nlohmann::json line = nlohmann::json::array();
        for (int column = 0; column < columns; ++column) {
            bool hole = false;
            // A hole listed twice changes nothing, and one outside the grid matches no cell.
            for (const Cell& h : holes) hole = hole || (h.column == column && h.row == row);
            line.push_back(hole ? nlohmann::json::array({2, 1}) : nlohmann::json::array());
        }
        element.push_back(line);
    }
    nlohmann::json level = {{"eVersion", 4},
                            {"column", columns},
                            {"row", rows},
                            {"colorEnable", {1, 1, 1, 1, 0, 0, 0}},
                            {"element", element},
                            {"mission", {1, 24}},
                            {"missionLimit", {0, 24, 1000, 3000, 6000}}};
    // The key is left out when no focus is given. Otherwise the cells are flattened as column, row
    // pairs: {1,2} and {3,4} become [1,2,3,4].
    if (!focus.empty()) {
        nlohmann::json points = nlohmann::json::array();
        for (const Cell& cell : focus) {
            points.push_back(cell.column);
            points.push_back(cell.row);
        }
        level["focus"] = points;
    }
    return level.dump();
}

class BoardStage : public BattleStage {
protected:
    BoardStage() {
        // The writer holds this, so it must not outlive the fixture; the destructor's body resets
        // LogUtil while logged_ still exists. The text is copied into a string because a view does
        // not own its characters.
        LogUtil::SetWriter([this](LogSeverity, std::string_view text) { logged_.emplace_back(text); });
    }
    ~BoardStage() override { LogUtil::Reset(); }
    // Matches a part within a single stored line, so text spread over two log calls is not found.
    bool logged(std::string_view part) const {
        for (const std::string& line : logged_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    void clearLogs() { logged_.clear(); }

    // The stage with pools for tiles, masks and joined-area sprites, and the board's objects.
    // The board's own art from assets/battle/sprites, by file name.
public:
    // Static, so it can be called without a fixture. Keys are file names without the extension,
    // values the undecoded file bytes; a missing folder throws.
    static Templates boardArt() {
        Templates art;
        const std::filesystem::path folder = std::filesystem::path(M3_SOURCE_DIR) / "assets/battle/sprites";
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".png") continue;
            // Binary mode keeps the PNG bytes free of newline translation.
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            art[entry.path().stem().string()] = bytes.str();
        }
        return art;
    }

protected:
    // extra is taken by value because defaults are added to it. emplace keeps an existing key, so
    // a caller's template of the same name wins over the default.
    void startBoard(Templates extra = {}, const Templates& sprites = {}, const Templates& texts = {}) {
        extra.emplace("ChessBoardTileSprite",
                      spriteViewTemplate("ChessBoardTileSprite", "ChessBoardTileSprite"));
        extra.emplace("PieceMaskSprite", spriteViewTemplate("PieceMaskSprite", "PieceMaskSprite"));
        extra.emplace("PieceSprite", spriteViewTemplate("PieceSprite", "PieceSprite"));
        // start takes texts before sprites, the reverse of this method's own parameters.
        start(extra, texts, sprites);
        plat::Scene& scene = platform().scenes().activeScene();
        if (!sprites.empty()) scene.createRoot("SpriteLoader").addComponent<SpriteLoader>();
        plat::Node& cameraNode = scene.createRoot("Main Camera");
        cameraNode.setTag("MainCamera");
        cameraNode.transform().setPosition({0.0f, 0.0f, -10.0f});
        camera = &cameraNode.addComponent<plat::Camera>();
        camera->setOrthographicSize(9.6f);
        plat::Node& shadowNode = cameraNode.createChild("ParticleShadowCamera");
        shadowCamera = &shadowNode.addComponent<plat::Camera>();
        shadowCamera->setOrthographicSize(9.6f);
        plat::Node& parent = scene.createRoot("BackGroundParent");
        background = &parent.createChild("Background").addComponent<plat::SpriteRenderer>();
        // The renderer and the mask component share this node, so maskBackground and bgMask refer
        // to the same object in the scene.
        plat::Node& masked = parent.createChild("Background_Mask");
        maskBackground = &masked.addComponent<plat::SpriteRenderer>();
        bgMask = &masked.addComponent<MatchBGMask>();
        scene.createRoot("TileRoot");
        scene.createRoot("MaskSprite_Front").addComponent<plat::SpriteRenderer>();
        plat::Node& canvas = scene.createRoot("RootCanvas");
        canvas.addComponent<plat::Canvas>();
        touch = &scene.createRoot("TouchManager").addComponent<TouchManager>();
        // Runs only once all the nodes exist, so the components' first frame sees the complete
        // scene.
        frames(1);
    }

    // These pointers are null until startBoard sets them. The scene's nodes own the components, so
    // a pointer is good only while its node lives.
    plat::Camera* camera = nullptr;
    plat::Camera* shadowCamera = nullptr;
    plat::SpriteRenderer* background = nullptr;
    plat::SpriteRenderer* maskBackground = nullptr;
    MatchBGMask* bgMask = nullptr;
    TouchManager* touch = nullptr;
    std::vector<std::string> logged_;
};

}  // namespace m3::test
