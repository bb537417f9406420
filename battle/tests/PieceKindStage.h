#pragma once

// The board stage with the piece views as they ship: the templates, animator controllers,
// skeletons, particles and art under assets/battle/, and a level whose "color" rows place the
// pieces named below (the rest of the board is filled at random).

#include "battle/tests/PieceViewStage.h"

#include "engine/blocks/Pieces.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace m3::test {

inline std::string readAsset(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Row 0 of the level, column by column, and row 1.
inline const char* kKindRow0 = "[11, 3, 10, 3, 13, 3, 14, 1, 12, 0, 1, 7, 4, 7, 3, 6, 1, 6]";
inline const char* kKindRow1 = "[1, 8, 3, 2, 8, 2, 1, 4, 0, 5, 3, 1, 4, 2, 1, 3, 8, 0, 9, 0]";

// The "element" rows of a 9 x 9 level with nothing placed.
inline std::string emptyElements() {
    std::string element = "[";
    for (int row = 0; row < 9; ++row) {
        element += row == 0 ? "[" : ", [";
        for (int column = 0; column < 9; ++column) element += column == 0 ? "[]" : ", []";
        element += "]";
    }
    return element + "]";
}

// A 9 x 9 level of six colours with those rows and the given targets.
inline std::string kindLevel(const std::string& missions = "[1, 24, 7, 5, 8, 5]") {
    return std::string(R"({"eVersion": 4, "column": 9, "row": 9, "colorEnable": [1, 1, 1, 1, 1, 1, 0],)") +
           R"("element": )" + emptyElements() + R"(, "color": [)" + kKindRow0 + ", " + kKindRow1 +
           R"(], "mission": )" + missions + R"(, "missionLimit": [0, 24, 1000, 3000, 6000]})";
}

// A 9 x 9 level of six colours whose middle row (row 4) starts with the given cells.
inline std::string middleRowLevel(const std::string& row4) {
    return std::string(R"({"eVersion": 4, "column": 9, "row": 9, "colorEnable": [1, 1, 1, 1, 1, 1, 0],)") +
           R"("element": )" + emptyElements() + R"(, "color": [[], [], [], [], )" + row4 +
           R"(, [], [], [], []], "mission": [1, 300], "missionLimit": [0, 30, 1000, 3000, 6000]})";
}

class PieceKindStage : public PieceViewStage {
protected:
    static std::filesystem::path assets() { return std::filesystem::path(M3_SOURCE_DIR) / "assets/battle"; }

    // Every template, controller and skeleton of the battle's views and skeletons folders.
    static void shipped(Templates& templates, Templates& texts) {
        for (const char* folder : {"views", "skeletons", "particles"}) {
            for (const auto& entry : std::filesystem::directory_iterator(assets() / folder)) {
                const std::string file = entry.path().filename().string();
                const std::string text = readAsset(entry.path());
                if (file.ends_with(".tmpl.json"))
                    templates[file.substr(0, file.size() - 10)] = text;
                else if (file.ends_with(".skel.json"))
                    texts[file.substr(0, file.size() - 10)] = text;
                else if (file.ends_with(".json"))
                    texts[file.substr(0, file.size() - 5)] = text;
            }
        }
    }

    BattleManager& enterKinds(const std::string& level = kindLevel(), const Templates& sprites = boardArt()) {
        levels["Level_1"] = level;
        Templates templates;
        Templates texts;
        shipped(templates, texts);
        startBoard(templates, sprites, texts);
        platform().scenes().activeScene().createRoot("GameManager").addComponent<GameManager>();
        frames(2);
        LogUtil::SetWriter([this](LogSeverity, std::string_view text) { logged_.emplace_back(text); });
        BattleManager& manager = enter(1, 600);
        watch.clear();
        return manager;
    }

    static std::string spriteName(const plat::SpriteRenderer* renderer) {
        return renderer != nullptr && renderer->sprite() != nullptr ? renderer->sprite()->name : "";
    }
    bool spawned(BattleObjectType type) const { return watch.count(watch.spawns, type) > 0; }
    bool returned(BattleObjectType type) const { return watch.count(watch.returns, type) > 0; }
    bool sounded(const std::string& name) const {
        return std::find(watch.sounds.begin(), watch.sounds.end(), name) != watch.sounds.end();
    }
    bool traced(const std::string& kind, const std::string& name) const {
        return std::find(watch.animations.begin(), watch.animations.end(), kind + ":" + name) !=
               watch.animations.end();
    }
};

}  // namespace m3::test
