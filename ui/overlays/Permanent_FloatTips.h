#pragma once

// Permanent_FloatTips: the floating toast: a short one-line text shown near a control (or in the
// middle of the screen) that plays its animation and closes by itself when it has played. One
// slot: a toast arriving while another shows replaces its text and place and restarts the
// animation; the overlay closes once, when the restarted animation ends. A text longer than
// kMaxUnits UTF-16 units is cut there with an ellipsis.

#include "ui/framework/SingletonWindow.h"

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <string>

namespace m3::ui {

enum class EFloatTipsDirType : std::int32_t { Center = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

struct FloatTipsData {
    std::string Content;  // shown verbatim
    plat::Ref<plat::Node> TargetTran;
    EFloatTipsDirType Dir = EFloatTipsDirType::Center;
};

class Permanent_FloatTips
    : public plat::Cloneable<Permanent_FloatTips, SingletonWindow<Permanent_FloatTips>> {
public:
    static constexpr const char* kAnimation = "Permanent_FloatTips_Tran_Tips_Ani";
    static constexpr std::size_t kMaxUnits = 200;
    static constexpr float kOffset = 200.0f;  // canvas units a direction moves the toast

    using SingletonWindow::Show;

    EWindowType WindowType() const override { return EWindowType::FloatTips; }

    void ShowFloatTips(const FloatTipsData& showData);
    void AddFloatTips(const std::string& key, const std::string& content);  // key unused

    // The text cut to kMaxUnits units with "…" when longer.
    static std::string OneLine(const std::string& content);

protected:
    void awake() override;

private:
    float AnimationLength() const;

    plat::Ref<plat::Node> Tran_TipsPar;
    plat::Ref<plat::Node> Tran_Tips;
    plat::Ref<plat::Text> Txt_tips;
};

}  // namespace m3::ui
