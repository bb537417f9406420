#pragma once

// Sol_JumpChapter: the portal gateway at a chapter's top or bottom: a button under its one portal
// effect, drawn at its own sorting order. A second InitData keeps the effect and replaces only the
// order and the action.
//
// Main thread only.

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <functional>
#include <string>

namespace m3::plat {
class Button;
class Node;
}  // namespace m3::plat

namespace m3 {

class Sol_JumpChapter : public plat::Cloneable<Sol_JumpChapter> {
public:
    static constexpr const char* kPortalEffect = "fx_ui_chuansongmen";

    static Sol_JumpChapter* Initialization(const std::string& assetName, plat::Node* parent,
                                           bool setDefaultTransformInfo = true, bool active = true,
                                           const std::string& groupName = {}, bool isPermanent = false);
    // Binds a gateway already placed in a page's template.
    static Sol_JumpChapter* Bind(plat::Node& node);

    void InitializeUI();
    void InitData(int sortingOrder, std::function<void()> call);
    void OnJumpClick();

    plat::Node* FxGo() const { return _fxGo.get(); }

    plat::Ref<plat::Node> Tran_EffectJumpChapter;
    plat::Ref<plat::Button> Btn_JumpChapter;

private:
    plat::Ref<plat::Node> _fxGo;
    std::function<void()> _jumpHandler;
    bool _hasLoadUI = false;
};

}  // namespace m3
