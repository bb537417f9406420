/*
 * Switches one badge between a red and a green dot, each with a tip picture and a count.
 * InitializeUI finds the parts, and the four Show calls then hide the other colour before turning
 * on their own, so the two dots are not left on together. Red and Green bundle the parts of a
 * colour so that one Show and one Hide serve both.
 */
#include "pages/city/Sol_City_DotPar.h"

#include "pages/rewards/SolWidget.h"

#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace m3 {

Sol_City_DotPar* Sol_City_DotPar::Initialization(const std::string& assetName, plat::Node* parent,
                                                 bool setDefaultTransformInfo, bool active,
                                                 const std::string& groupName, bool isPermanent) {
    return SolWidget::Initialization<Sol_City_DotPar>(assetName, parent, setDefaultTransformInfo, active,
                                                      groupName, isPermanent);
}

void Sol_City_DotPar::InitializeUI() {
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    Img_RedDot = SolWidget::PartNode(node(), "Img_RedDot");
    Img_RedTip = SolWidget::PartNode(node(), "Img_RedDot/Img_RedTip");
    Txt_RedTipCount = SolWidget::Part<plat::Text>(node(), "Img_RedDot/Txt_RedTipCount");
    Img_GreenDot = SolWidget::PartNode(node(), "Img_GreenDot");
    Img_GreenTip = SolWidget::PartNode(node(), "Img_GreenDot/Img_GreenTip");
    Txt_GreenTipCount = SolWidget::Part<plat::Text>(node(), "Img_GreenDot/Txt_GreenTipCount");
    // Comes after the lookups, since hiding works through the parts just bound.
    HideDot();
}

Sol_City_DotPar::Dot Sol_City_DotPar::Red() const {
    return {Img_RedDot.get(), Img_RedTip.get(), Txt_RedTipCount.get()};
}

Sol_City_DotPar::Dot Sol_City_DotPar::Green() const {
    return {Img_GreenDot.get(), Img_GreenTip.get(), Txt_GreenTipCount.get()};
}

// The count is a pointer so that "no count" differs from zero: ShowRedDotCount(0) passes the text
// "0" and shows it, a null pointer hides the label.
void Sol_City_DotPar::Show(const Dot& dot, bool tip, const std::string* count) {
    if (dot.dot) dot.dot->setActive(true);
    if (dot.tip) dot.tip->setActive(tip);
    if (dot.count) {
        dot.count->node().setActive(count != nullptr);
        if (count) DisplayExtensions::SetSimpleStr(*dot.count, *count);
    }
}

void Sol_City_DotPar::Hide(const Dot& dot) {
    // Tip and count sit under the dot's node and vanish with it; their own switches stay as they
    // were until Show sets both again.
    if (dot.dot) dot.dot->setActive(false);
}

void Sol_City_DotPar::HideDot() {
    _isShowRedTip = false;
    Hide(Red());
    Hide(Green());
}

void Sol_City_DotPar::ShowRedDotTip() {
    _isShowRedTip = true;
    Hide(Green());
    Show(Red(), true, nullptr);
}

void Sol_City_DotPar::ShowRedDotCount(std::int32_t count) {
    const std::string text = std::to_string(count);
    Hide(Green());
    Show(Red(), false, &text);
}

void Sol_City_DotPar::ShowGreenDotTip() {
    Hide(Red());
    Show(Green(), true, nullptr);
}

void Sol_City_DotPar::ShowGreenDotCount(std::int32_t count) {
    const std::string text = std::to_string(count);
    Hide(Red());
    Show(Green(), false, &text);
}

}  // namespace m3
