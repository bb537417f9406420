#pragma once

// Sol_City_DotPar: the badge of a city entry button: a red or a green dot carrying a tip picture
// or a count. Each call sets exactly the parts it names; IsShowRedTip changes only with the red tip.
//
// Main thread only.

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace m3::plat {
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_City_DotPar : public plat::Cloneable<Sol_City_DotPar> {
public:
    static Sol_City_DotPar* Initialization(const std::string& assetName, plat::Node* parent,
                                           bool setDefaultTransformInfo = true, bool active = true,
                                           const std::string& groupName = {}, bool isPermanent = false);

    void InitializeUI();  // binds the parts once, then hides both dots
    void HideDot();
    void ShowRedDotTip();
    void ShowRedDotCount(std::int32_t count);
    void ShowGreenDotTip();
    void ShowGreenDotCount(std::int32_t count);
    bool IsShowRedTip() const { return _isShowRedTip; }

    plat::Ref<plat::Node> Img_RedDot;
    plat::Ref<plat::Node> Img_RedTip;
    plat::Ref<plat::Text> Txt_RedTipCount;
    plat::Ref<plat::Node> Img_GreenDot;
    plat::Ref<plat::Node> Img_GreenTip;
    plat::Ref<plat::Text> Txt_GreenTipCount;

private:
    struct Dot {
        plat::Node* dot;
        plat::Node* tip;
        plat::Text* count;
    };
    Dot Red() const;
    Dot Green() const;
    static void Show(const Dot& dot, bool tip, const std::string* count);
    static void Hide(const Dot& dot);

    bool _isShowRedTip = false;
    bool _hasLoadUI = false;
};

}  // namespace m3
