#pragma once

#include "tools/m3fishpath/FishPathEditor.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace m3::plat {
class Button;
class InputField;
class Node;
}  // namespace m3::plat

namespace m3fishpath {

// BezierSave: the fish path tool scene. It builds the grid of target cells from Tran_Sample,
// binds the nine buttons and reads the two inputs, shows the current target's record on the
// markers (Pos1 and Pos2 follow the mouse while held on them), previews the flight on Target and
// saves the record 0.1 s after Save is clicked (a save still waiting when the tool closes is
// written then). The grid's cell "(0,0)" is the flight start; without it nothing works.
class BezierSave : public m3::plat::Component {
public:
    static constexpr std::int32_t MAX_COLUMN = FishPathEditor::MAX_COLUMN;
    static constexpr std::int32_t MAX_ROW = FishPathEditor::MAX_ROW;
    static constexpr float TILE_WIDTH = FishPathEditor::TILE_WIDTH;
    static constexpr double kSaveDelay = 0.1;  // unscaled seconds from the click to the write

    // ---- Set by the scene template ----
    m3::plat::Ref<m3::plat::Node> Tran_Sample;  // one grid cell marker, inactive
    m3::plat::Ref<m3::plat::Node> PiecesParent;
    m3::plat::Ref<m3::plat::Button> Btn_Save;
    m3::plat::Ref<m3::plat::Button> Btn_Preview;
    m3::plat::Ref<m3::plat::Button> Btn_LoadAndPreview;
    m3::plat::Ref<m3::plat::Button> Btn_CheckRest;
    m3::plat::Ref<m3::plat::Button> Btn_LoadNextRestPonit;
    m3::plat::Ref<m3::plat::Button> Btn_Up;
    m3::plat::Ref<m3::plat::Button> Btn_Down;
    m3::plat::Ref<m3::plat::Button> Btn_Left;
    m3::plat::Ref<m3::plat::Button> Btn_Right;
    m3::plat::Ref<m3::plat::InputField> InputField_ToX;
    m3::plat::Ref<m3::plat::InputField> InputField_ToY;
    m3::plat::Ref<m3::plat::Node> From;
    m3::plat::Ref<m3::plat::Node> To;
    m3::plat::Ref<m3::plat::Node> Pos1;
    m3::plat::Ref<m3::plat::Node> Pos2;
    m3::plat::Ref<m3::plat::Node> Target;

    // The path file; set before the scene's first frame.
    void SetFilePath(std::string path) { editor_ = FishPathEditor(std::move(path)); }

    // ---- Operations ----
    void GeneratePieces();  // the grid under PiecesParent, each cell named "(column,row)"
    void ChangeToFishPos(std::int32_t column, std::int32_t row);
    void InitFishPosInfo();  // cell (4, 4)
    void LoadFishBezierDatas();
    // Goes to the cell: To on its marker, the inputs showing it, the markers on its record.
    // False (logged) when the grid has no such cell.
    bool LoadToFishInfo(std::int32_t x, std::int32_t y);
    std::vector<std::pair<std::int32_t, std::int32_t>> GetRestPoints();  // each one logged
    void MoveToNextRestPonit();

    // ---- The buttons ----
    void OnSave();
    void OnPreview();
    void OnLoadAndPreview();
    void OnCheckRest();
    void OnLoadNextRestPonit();
    void OnUp();
    void OnDown();
    void OnLeft();
    void OnRight();

    void FlushPendingSave();  // a save still waiting for its delay is written now

    // ---- What it holds ----
    bool IsReady() const { return ready_; }  // "(0,0)" found and the buttons bound
    bool IsPreviewing() const { return _preview; }
    float PreviewTimer() const { return _timer; }
    bool IsSavePending() const { return savePending_; }
    std::size_t SavesWritten() const { return savesWritten_; }
    std::size_t SavesFailed() const { return savesFailed_; }
    const FishPathEditor& Editor() const { return editor_; }

protected:
    void start() override;
    void onDestroy() override;

private:
    void update() override;
    void DragMarkers();
    void WritePendingSave();
    bool MarkersSet() const;

    FishPathEditor editor_{""};
    bool ready_ = false;
    bool _preview = false;
    float _timer = 0.0f;
    m3::plat::Vec3 _fromPos;
    bool savePending_ = false;
    std::size_t savesWritten_ = 0;
    std::size_t savesFailed_ = 0;
    m3::plat::Ref<m3::plat::Node> dragged_;  // the marker the mouse holds
    m3::plat::Vec3 dragOffset_;
};

}  // namespace m3fishpath
