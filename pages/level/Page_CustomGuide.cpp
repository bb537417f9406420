/*
 * Shows one guide at a time: ShowCustomGuide lowers what the last guide raised, stores the new
 * data, raises its objects and calls RefreshPos, which places hand and dialog and is repeated from
 * update() while the guide follows its target. _selectGo and _lightGoList record what was raised,
 * apart from the guide data, so LowerRaised can undo it on a new guide, a close or a release.
 * CloseCustomGuide runs the guide's callback, which may itself show another guide, and then leaves
 * the page unless the guide waits.
 */
#include "pages/level/Page_CustomGuide.h"

#include "pages/level/CustomGuideLayout.h"
#include "pages/level/LevelWidgets.h"

#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <utility>

namespace m3 {

namespace {

// Turn about z, in degrees, for a hand that points down at 0: a quarter turn counter-clockwise
// brings it to the right, so Right is 90 and Left 270.
float arrowAngle(ECustomGuideDataArrowDir dir) {
    switch (dir) {
        case ECustomGuideDataArrowDir::Up: return 180.0f;
        case ECustomGuideDataArrowDir::Down: return 0.0f;
        case ECustomGuideDataArrowDir::Left: return 270.0f;
        case ECustomGuideDataArrowDir::Right: return 90.0f;
    }
    return 0.0f;  // a value from outside the four
}

plat::Node* nodeOf(const plat::Ref<plat::Button>& button) {
    return button.alive() ? &button->node() : nullptr;
}

}  // namespace

Page_CustomGuide::Page_CustomGuide() {
    CacheRepeat = true;
    CacheAssets = {HAND};
    DeclareView("Tran_Main", "Tran_Main", Tran_Main);
    DeclareView("Img_Mask", "Tran_Main/Img_Mask", Img_Mask);
    DeclareView("Tran_Canvas", "Tran_Main/SafePanel/Tran_Canvas", Tran_Canvas);
    DeclareView("Tran_DialogContent", "Tran_Main/SafePanel/Tran_Canvas/Tran_DialogContent",
                Tran_DialogContent);
    DeclareView("Img_Frame", "Tran_Main/SafePanel/Tran_Canvas/Tran_DialogContent/Img_Frame", Img_Frame);
    DeclareView("Txt_Des", "Tran_Main/SafePanel/Tran_Canvas/Tran_DialogContent/Txt_Des", Txt_Des);
    DeclareView("Tran_Arrow", "Tran_Main/SafePanel/Tran_Canvas/Tran_Arrow", Tran_Arrow);
    DeclareView("Tran_Pos", "Tran_Main/SafePanel/Tran_Canvas/Tran_Pos", Tran_Pos);
    DeclareView("Btn_Click", "Tran_Main/Btn_Click", Btn_Click);
}

plat::SkeletonGraphic* Page_CustomGuide::Hand() const {
    return _hand.get();
}

void Page_CustomGuide::OnLoadedUIObj() {
    if (!_clickBound) {
        if (plat::Button* click = Btn_Click.get()) {
            click->onClick().add(plat::Delegate<>::bind(*this, &Page_CustomGuide::OnShadeBtnClick));
            _clickBound = true;
        }
    }
    // Loaded only while there is no live hand, so a repeated load reuses it and a destroyed one is
    // replaced.
    if (!_hand.alive()) {
        if (plat::SkeletonGraphic* hand =
                guideview::LoadSkeleton(HAND, Tran_Arrow.get(), "Page_CustomGuide")) {
            // The shared hand points up at its tip from below; the turns of this overlay take a hand
            // that points down at 0°, so it hangs upside down in its holder.
            hand->node().transform().setLocalRotation(plat::Quat::fromEuler({0, 0, 180}));
            _hand = plat::Ref<plat::SkeletonGraphic>(*hand);
        }
    }
    levelview::Show(Tran_Main.get(), true);
    if (plat::SkeletonGraphic* hand = _hand.get()) hand->node().setActive(true);
}

void Page_CustomGuide::OnRelease() {
    // Closed from outside (a return to an earlier page): the raised objects must not stay above
    // every later page.
    LowerRaised();
    _curGuideData.reset();
}

// Must run before _selectGo and the list are overwritten, since they are the page's record of
// which objects carry an extra canvas. Clearing them leaves a second call with nothing to lower.
void Page_CustomGuide::LowerRaised() {
    DisplayUtil::DestroyCanvas(_selectGo.get());
    for (const plat::Ref<plat::Node>& light : _lightGoList) DisplayUtil::DestroyCanvas(light.get());
    _selectGo = {};
    _lightGoList.clear();
}

void Page_CustomGuide::ShowCustomGuide(CustomGuideData data) {
    LowerRaised();
    levelview::Show(Tran_DialogContent.get(), false);
    levelview::Show(Tran_Arrow.get(), false);
    _curGuideData = std::move(data);
    const CustomGuideData& shown = *_curGuideData;
    if (plat::Node* target = shown.SelectGo.get()) {
        _selectGo = shown.SelectGo;
        // With the page at order 100 the lit objects get 105, the target 106 and the guide's
        // canvas 107, so the hand and tip draw over the target.
        DisplayUtil::SetCanvasSortingOrder(target, SortingOrder + SORTING_ORDER_SELECT);
    }
    for (const plat::Ref<plat::Node>& light : shown.LightGoList) {
        if (!light.alive()) continue;  // gone since the caller built the data
        _lightGoList.push_back(light);
        DisplayUtil::SetCanvasSortingOrder(light.get(), SortingOrder + SORTING_ORDER_LIGHT);
    }
    if (!shown.Tips.empty()) {
        levelview::Show(Tran_DialogContent.get(), true);
        levelview::SetPlain(Txt_Des.get(), shown.Tips);
    }
    // Comes after the tip is set, because the frame height is measured from the text.
    RefreshPos();
    DisplayUtil::SetCanvasSortingOrder(Tran_Canvas.get(), SortingOrder + SORTING_ORDER_GUIDE);
    if (plat::SkeletonGraphic* hand = _hand.get()) AnimationHelper::PlayGraphicSpine(hand, "breath", true);
}

void Page_CustomGuide::RefreshPos() {
    if (!_curGuideData) return;
    const CustomGuideData& shown = *_curGuideData;
    plat::Node* pos = Tran_Pos.get();
    plat::Node* arrow = Tran_Arrow.get();
    plat::Node* dialog = Tran_DialogContent.get();
    plat::Node* target = _selectGo.get();
    if (target && pos) {
        levelview::Show(nodeOf(Btn_Click), false);
        // Tran_Pos serves as a converter: once set to the target's world position, its local
        // position is the target's place within Tran_Canvas, the parent it shares with the arrow
        // and the dialog.
        guideview::SetWorld(*pos, guideview::WorldOf(*target));
        if (arrow) {
            arrow->setActive(true);
            guideview::SetLocal(*arrow, guideview::LocalOf(*pos) + shown.ArrowPos);
            arrow->transform().setLocalRotation(plat::Quat::fromEuler({0, 0, arrowAngle(shown.ArrowDir)}));
        }
    } else {
        levelview::Show(nodeOf(Btn_Click), true);
        DisplayUtil::SetCanvasSortingOrder(nodeOf(Btn_Click), SortingOrder + SORTING_ORDER_GUIDE);
        levelview::Show(arrow, false);
    }
    if (dialog && pos) {
        plat::Vec3 at = guideview::LocalOf(*dialog);
        // Only the height is replaced: a marker at y 300 with DialogPos.y of -150 puts the dialog
        // at 150, while its x and z stay.
        at.y = guideview::LocalOf(*pos).y + shown.DialogPos.y;
        guideview::SetLocal(*dialog, at);
    }
    plat::Text* text = Txt_Des.get();
    // A following guide is measured again on later updates; any other may get just this one pass,
    // so its text is refreshed before the height is read below.
    if (!shown.IsFollowSelectGo && text) DisplayUtil::RefreshImmediately(&text->node());
    plat::Image* frame = Img_Frame.get();
    plat::RectTransform* frameRect = frame ? frame->node().getComponent<plat::RectTransform>() : nullptr;
    plat::RectTransform* textRect = text ? text->node().getComponent<plat::RectTransform>() : nullptr;
    // A text 50 high gives 170, raised to the minimum of 200; one 150 high gives 270.
    if (frameRect && textRect)
        frameRect->setSizeWithCurrentAnchors(
            plat::Axis::Vertical, std::max(textRect->rect().height + FRAME_PADDING, FRAME_MIN_HEIGHT));
}

void Page_CustomGuide::update() {
    if (!_curGuideData || !_curGuideData->IsFollowSelectGo) return;
    // Lit objects keep the refresh going even after the target is gone; RefreshPos then hides the
    // arrow and turns on the full-screen button.
    if (!_selectGo.alive() && _lightGoList.empty()) return;
    RefreshPos();
}

void Page_CustomGuide::CloseCustomGuide(const std::string& id) {
    LowerRaised();
    if (_curGuideData) {
        // Complete may show the next guide on this page; what it leaves is read afterwards.
        const bool wait = _curGuideData->IsWait;
        if (_curGuideData->Id == id && _curGuideData->Complete) {
            // Copied first: if the callback shows another guide, _curGuideData is replaced, and
            // the function stored in it would be destroyed while still running.
            const std::function<void()> complete = _curGuideData->Complete;
            complete();
        }
        if (wait) return;
    }
    _curGuideData.reset();
    ReturnBack(1, {}, true, false, nullptr);
}

void Page_CustomGuide::OnShadeBtnClick() {
    if (_curGuideData) CloseCustomGuide(_curGuideData->Id);
}

}  // namespace m3
