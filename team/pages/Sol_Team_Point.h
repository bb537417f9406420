#pragma once

// Sol_Team_Point: a labelled value line of the team info pages: the label, a dotted filler and the
// value, the filler taking what the label and the value leave of the line. Main thread only.

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace m3::plat {
class Node;
class Text;
}  // namespace m3::plat

namespace m3::team {

class Sol_Team_Point : public plat::Cloneable<Sol_Team_Point> {
public:
    static constexpr float kGap = 20.0f;

    // What the filler gets of a line: never less than nothing.
    static float FillerWidth(float length, float prefixWidth, float suffixWidth);

    static Sol_Team_Point* Initialization(const std::string& assetName, plat::Node* parent,
                                          bool setDefaultTransformInfo, bool active, bool isReferenceByParent,
                                          const std::string& groupName, bool isPermanent);
    void InitializeUI();
    // prefix and suffix are language keys (a missing one shows as itself, so numbers pass); an
    // empty suffix keeps the value as it was.
    void InitData(const std::string& prefix, const std::string& suffix, float length);

    plat::Ref<plat::Text> Txt_PreFix;
    plat::Ref<plat::Text> Txt_Point;
    plat::Ref<plat::Text> Txt_Suffix;

    Sol_Team_Point() = default;
    // A copy binds its own parts.
    Sol_Team_Point(const Sol_Team_Point& other) : plat::Cloneable<Sol_Team_Point>(other) {}

private:
    bool _hasLoadUI = false;
};

}  // namespace m3::team
