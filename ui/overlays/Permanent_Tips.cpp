/*
 * Fills and runs a message box that has a one-button and a two-button form in the same frame. Each
 * full Show hides both forms, turns on the one it needs, lays out the text, stores the callbacks
 * and plays the opening step; the shorter overloads only add a default title key. Clicks play the
 * closing step and finish in its callback, where the box closes. The frame is sized later than the
 * text, by a task that waits for the end of the frame.
 */
#include "ui/overlays/Permanent_Tips.h"

#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/base/Delegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <utility>

namespace m3::ui {
namespace {

// A missing node is logged and gives an empty reference; setActive and the other users skip such
// references, so the rest of the box still works.
plat::Ref<plat::Node> tipsNodeAt(plat::Node& root, const char* path) {
    plat::Node* n = root.find(path);
    if (!n) LogUtil::LogError(std::string("Permanent_Tips: no ") + path);
    return n ? plat::Ref<plat::Node>(*n) : plat::Ref<plat::Node>();
}
plat::Ref<plat::Text> textAt(plat::Node& root, const char* path) {
    plat::Node* n = root.find(path);
    plat::Text* t = n ? n->getComponent<plat::Text>() : nullptr;
    if (!t) LogUtil::LogError(std::string("Permanent_Tips: no text ") + path);
    return t ? plat::Ref<plat::Text>(*t) : plat::Ref<plat::Text>();
}
void setActive(const plat::Ref<plat::Node>& n, bool on) {
    if (n.alive()) n->setActive(on);
}

}  // namespace

float Permanent_Tips::FrameHeight(float textHeight) {
    // The minimum holds up to a text height of 240: a height of 100 gives 760 and is raised to
    // 900, while 300 gives 960.
    return std::max(textHeight + kFrameExtraHeight, kFrameMinHeight);
}

void Permanent_Tips::awake() {
    SingletonWindow::awake();
    plat::Node& root = node();
    Tran_Frame = tipsNodeAt(root, "Tran_Frame");
    Img_Frame_OneBtn = tipsNodeAt(root, "Tran_Frame/Img_Frame_OneBtn");
    Tran_OneBtn = tipsNodeAt(root, "Tran_Frame/Tran_OneBtn");
    Btn_Center = tipsNodeAt(root, "Tran_Frame/Tran_OneBtn/Btn_Center");
    Txt_Center = textAt(root, "Tran_Frame/Tran_OneBtn/Btn_Center/Txt_Center");
    Img_Frame_TwoBtn = tipsNodeAt(root, "Tran_Frame/Img_Frame_TwoBtn");
    Tran_TwoBtn = tipsNodeAt(root, "Tran_Frame/Tran_TwoBtn");
    Btn_Left = tipsNodeAt(root, "Tran_Frame/Tran_TwoBtn/Btn_Left");
    Txt_LeftBtn = textAt(root, "Tran_Frame/Tran_TwoBtn/Btn_Left/Txt_LeftBtn");
    Btn_Right = tipsNodeAt(root, "Tran_Frame/Tran_TwoBtn/Btn_Right");
    Txt_RightBtn = textAt(root, "Tran_Frame/Tran_TwoBtn/Btn_Right/Txt_RightBtn");
    Btn_Close = tipsNodeAt(root, "Tran_Frame/Btn_Close");
    Tran_Title = tipsNodeAt(root, "Tran_Frame/Tran_Title");
    Txt_Title = textAt(root, "Tran_Frame/Tran_Title/Txt_Title");
    Txt_TipsContent = textAt(root, "Tran_Frame/Txt_TipsContent");
    // Binds a click to a member function; a node that is missing or has no button is passed over.
    auto wire = [this](const plat::Ref<plat::Node>& n, void (Permanent_Tips::*handler)()) {
        plat::Button* button = n.alive() ? n->getComponent<plat::Button>() : nullptr;
        if (button) button->onClick().add(plat::Delegate<>::bind(*this, handler));
    };
    wire(Btn_Left, &Permanent_Tips::OnLeftBtnClick);
    wire(Btn_Right, &Permanent_Tips::OnRightBtnClick);
    wire(Btn_Center, &Permanent_Tips::OnCenterBtnClick);
    wire(Btn_Close, &Permanent_Tips::OnCloseBtnClick);
}

void Permanent_Tips::SetKeyText(const plat::Ref<plat::Text>& text, const std::string& key) {
    if (text.alive()) DisplayExtensions::SetStr(*text, key);
}

void Permanent_Tips::Reset() {
    // Both forms go off, so a box rebuilt in place shows no parts of the other form. The title
    // goes too, and SetTitle brings it back if there is one. The close button is not in the list
    // and keeps the state last given to ShowCloseBtn.
    for (const auto* n : {&Tran_OneBtn, &Tran_TwoBtn, &Tran_Title, &Img_Frame_OneBtn, &Img_Frame_TwoBtn})
        setActive(*n, false);
}

void Permanent_Tips::Show(const std::string& title, const std::string& tips, Callback handleLeft,
                          Callback handleRight, const std::string& left, const std::string& right) {
    Show();
    Reset();
    setActive(Tran_TwoBtn, true);
    LayoutMessage(tips);
    _handleLeft = std::move(handleLeft);
    _handleRight = std::move(handleRight);
    SetKeyText(Txt_LeftBtn, left);
    SetKeyText(Txt_RightBtn, right);
    PlayAnimation(true, {});
    setActive(Img_Frame_TwoBtn, true);
    // Must come after Reset, which hides the title.
    SetTitle(title);
}

void Permanent_Tips::Show(const std::string& tips, Callback handleLeft, Callback handleRight,
                          const std::string& left, const std::string& right) {
    Show("common_notice", tips, std::move(handleLeft), std::move(handleRight), left, right);
}

void Permanent_Tips::Show(const std::string& title, const std::string& tips, Callback handleCenter,
                          const std::string& center, const LocalizeParams& params) {
    Show();
    Reset();
    setActive(Tran_OneBtn, true);
    LayoutMessage(tips, params);
    _handleCnter = std::move(handleCenter);
    SetKeyText(Txt_Center, center);
    PlayAnimation(true, {});
    setActive(Img_Frame_OneBtn, true);
    SetTitle(title);
}

void Permanent_Tips::Show(const std::string& tips, Callback handleCenter, const std::string& center) {
    // Four arguments with a single callback pick the one-button overload, with no format
    // arguments.
    Show("common_notice", tips, std::move(handleCenter), center);
}

void Permanent_Tips::SetTitle(const std::string& title) {
    // An empty title changes nothing here, so after Reset the box has no title, while a call on
    // its own leaves the present title standing.
    if (title.empty()) return;
    setActive(Tran_Title, true);
    SetKeyText(Txt_Title, title);
}

void Permanent_Tips::ShowCloseBtn(bool isTrue) {
    setActive(Btn_Close, isTrue);
}

void Permanent_Tips::LayoutMessage(const std::string& tips, const LocalizeParams& params) {
    if (tips.empty()) return;
    if (Txt_TipsContent.alive()) DisplayExtensions::SetStr(*Txt_TipsContent, tips, params);
    // Rebuilt at once so that the text's rect has its new height by the time the sizing task reads
    // it.
    if (Txt_TipsContent.alive()) plat::LayoutRebuilder::rebuildNow(Txt_TipsContent->node());
    startTask(SizeFrameAtEndOfFrame(), "SizeFrame");
}

plat::Task Permanent_Tips::SizeFrameAtEndOfFrame() {
    co_await plat::endOfFrame();
    // Checked after the wait, because the nodes may have gone in the meantime.
    if (!Tran_Frame.alive() || !Txt_TipsContent.alive()) co_return;
    const plat::RectTransform* text = Txt_TipsContent->node().getComponent<plat::RectTransform>();
    plat::RectTransform* frame = Tran_Frame->getComponent<plat::RectTransform>();
    // Only the height depends on the text; the width is fixed.
    if (text && frame) frame->setSizeDelta({kFrameWidth, FrameHeight(text->rect().height)});
}

// Takes the callback by value, so the closing step holds its own copy and OnClose can empty the
// members. As the box is closed before the callback runs, the callback can open the next message
// in the same box.
void Permanent_Tips::CloseThen(Callback callback) {
    PlayAnimation(false, [this, callback = std::move(callback)] {
        Close();
        if (callback) callback();
    });
}

void Permanent_Tips::OnLeftBtnClick() {
    CloseThen(_handleLeft);
}
void Permanent_Tips::OnRightBtnClick() {
    CloseThen(_handleRight);
}
void Permanent_Tips::OnCenterBtnClick() {
    CloseThen(_handleCnter);
}

void Permanent_Tips::OnCloseBtnClick() {
    PlayAnimation(false, [this] {
        // The copy keeps the function alive while it runs, even if it leads to a new value in
        // _handleCnter.
        Callback center = _handleCnter;
        if (center) center();
        Close();
    });
}

// Frees whatever the callbacks captured and keeps them from the next box: a two-button box opened
// after a close has no center callback for its close button to run.
void Permanent_Tips::OnClose() {
    _handleLeft = {};
    _handleRight = {};
    _handleCnter = {};
}

}  // namespace m3::ui
