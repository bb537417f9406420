/*
 * Lays out a line made of a prefix, a run of dots and a suffix, filling a given length.
 * Initialization makes the node and binds its texts; InitData then sets the texts, measures them
 * and gives the dots the width left over. The order in InitData matters, as the dots depend on the
 * measured widths.
 */
#include "team/pages/Sol_Team_Point.h"

#include "team/pages/TeamRows.h"

#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/ViewBinding.h"

#include <algorithm>
#include <vector>

namespace m3::team {

// With a length of 500 and texts of 100 and 80 the result is 320 less kGap. Texts too long for the
// line give 0, not a negative width.
float Sol_Team_Point::FillerWidth(float length, float prefixWidth, float suffixWidth) {
    return std::max(0.0f, length - prefixWidth - suffixWidth - kGap);
}

Sol_Team_Point* Sol_Team_Point::Initialization(const std::string& assetName, plat::Node* parent,
                                               bool setDefaultTransformInfo, bool active,
                                               bool isReferenceByParent, const std::string& groupName,
                                               bool isPermanent) {
    plat::Node* made = MakeFromTemplate(assetName, parent, setDefaultTransformInfo, active,
                                        isReferenceByParent, groupName, isPermanent);
    if (!made) return nullptr;
    // A template that already carries the component keeps it; otherwise one is added.
    Sol_Team_Point* point = made->getComponent<Sol_Team_Point>();
    if (!point) point = &made->addComponent<Sol_Team_Point>();
    point->InitializeUI();
    return point;
}

void Sol_Team_Point::InitializeUI() {
    // Both Initialization and InitData call this, so the guard keeps a second call from binding
    // again and blanking the texts.
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    const std::vector<plat::ViewField> views{plat::bindView("Txt_PreFix", "Txt_PreFix", Txt_PreFix),
                                             plat::bindView("Txt_Point", "Txt_PreFix/Txt_Point", Txt_Point),
                                             plat::bindView("Txt_Suffix", "Txt_Suffix", Txt_Suffix)};
    plat::bindViews(node(), views);
    // Clears whatever text the template holds. InitData skips an empty suffix, so a new line
    // without one shows nothing there.
    if (plat::Text* prefix = Txt_PreFix.get()) prefix->setText("");
    if (plat::Text* suffix = Txt_Suffix.get()) suffix->setText("");
}

void Sol_Team_Point::InitData(const std::string& prefix, const std::string& suffix, float length) {
    InitializeUI();
    if (plat::RectTransform* rect = node().getComponent<plat::RectTransform>())
        rect->setSizeDelta({length, rect->sizeDelta().y});
    if (plat::Text* text = Txt_PreFix.get()) DisplayExtensions::SetStr(*text, prefix);
    if (plat::Text* text = Txt_Suffix.get(); text && !suffix.empty())
        DisplayExtensions::SetStr(*text, suffix);
    float widths = 0.0f;
    for (plat::Text* text : {Txt_PreFix.get(), Txt_Suffix.get()}) {
        if (!text) continue;
        // The layout is refreshed before the width is read, so that the rect matches the text just
        // set.
        DisplayUtil::RefreshImmediately(&text->node());
        if (const auto* rect = text->node().getComponent<plat::RectTransform>()) widths += rect->rect().width;
    }
    if (plat::Text* point = Txt_Point.get()) {
        // Only the sum of the widths counts, so it is passed as the prefix with 0 for the suffix.
        const float filler = FillerWidth(length, widths, 0.0f);
        if (auto* rect = point->node().getComponent<plat::RectTransform>())
            rect->setSizeDelta({filler, rect->sizeDelta().y});
        // Dots across the filler; the line cuts what does not fit.
        const float dot = std::max(1.0f, 0.3f * static_cast<float>(point->fontSize()));
        // A dot is taken as 0.3 of the font size: a filler of 300 at size 30 gives 300 / 9, so 33
        // dots. The floor of 1 on the dot width prevents a division by zero, and with the cap of
        // 4096 it limits the string to 4096 characters.
        point->setText(std::string(static_cast<std::size_t>(std::min(filler, 4096.0f) / dot), '.'));
    }
}

}  // namespace m3::team
