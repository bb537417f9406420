#pragma once

// Page_NewbieGuide: the story guide. A girl and a dog stand left and right; one speaks through a
// bubble at one of three anchors, a sound plays, and a tap goes on to the next row of the
// level's sequence. Every shown row is stored in the archive's story progress; after the row
// 2000003 the player goes into the highest unlocked level. The caller opens the page by name and
// starts it with StartGuide; its completion runs when the page is released.
//
// Main thread only.

#include "data/ConfigTables.h"
#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace m3::plat {
class Image;
class Node;
class SkeletonGraphic;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_Continue;

class Page_NewbieGuide : public MyUIBase {
public:
    static constexpr const char* GIRL = "spine_ui_girl";
    static constexpr std::int32_t ENTER_LEVEL_STEP = 2000003;  // the tap after it enters the level
    static constexpr float POINTER_LEFT_X = -200.0f;
    static constexpr float POINTER_RIGHT_X = 82.0f;

    // The bubble anchors of a row's DialogPos.
    enum EDialogPos : std::int32_t { Hidden = -1, Up = 1, Middle = 2, Down = 3 };

    Page_NewbieGuide();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Guide; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override { (void)args; }  // reads no argument
    void OnRelease() override;

    void StartGuide(std::int32_t levelId, const std::string& triggerTag, std::function<void()> onComplete);
    bool IsTriggerNewbieGuide(std::int32_t levelId, const std::string& triggerTag) const;
    static std::vector<ConfigNewbieGuide> GetConfigs(std::int32_t levelId, const std::string& triggerTag);
    static std::vector<ConfigNewbieGuide> GetConfigs(std::int32_t id);
    void ContinueGuide();
    bool IsDuringNewbieGuiding() const { return CurrentGuideConfig.has_value(); }
    void OnContinueBtnClick();

    std::optional<ConfigNewbieGuide> CurrentGuideConfig;

    Sol_Continue* ContinueWidget() const;
    plat::SkeletonGraphic* Girl() const;

    plat::Ref<plat::Node> Tran_Main;
    plat::Ref<plat::Image> Img_Mask;
    plat::Ref<plat::Node> Tran_Pos_Up;
    plat::Ref<plat::Node> Tran_Pos_Middle;
    plat::Ref<plat::Node> Tran_Pos_Down;
    plat::Ref<plat::Node> Tran_Dialog;
    plat::Ref<plat::Image> Img_Frame;
    plat::Ref<plat::Image> Img_Dirction;
    plat::Ref<plat::Text> Txt_Des;
    plat::Ref<plat::Node> Tran_Girl;
    plat::Ref<plat::Node> Tran_Dog;
    plat::Ref<plat::Node> Tran_Left;
    plat::Ref<plat::Node> Tran_Right;
    plat::Ref<plat::Node> Tran_Continue;

private:
    void DoGuide();
    void ShowRow(const ConfigNewbieGuide& row);
    void ShowDialog(const ConfigNewbieGuide& row);
    void ShowCharacters(const ConfigNewbieGuide& row);
    void RecordGuide(const ConfigNewbieGuide& row);
    void TellManager();

    plat::Ref<Sol_Continue> _continueSol;
    plat::Ref<plat::SkeletonGraphic> _girl;
    std::int32_t _levelId = 0;
    std::int32_t _stepId = 0;
    std::deque<ConfigNewbieGuide> _guideConfig;
    std::function<void()> _onGuideComplete;
    bool _closing = false;  // the close is under way: later taps must not close a second page
};

}  // namespace m3
