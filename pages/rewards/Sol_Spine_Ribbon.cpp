/*
 * Loads a skeleton ribbon under its holder and plays its animations by name. InitData picks the
 * three names and has to come before the first DoIn, since they start out empty. DoIn shows the
 * ribbon and chains the breath onto the end of the entry; DoOut hides it from its own completion
 * callback.
 */
#include "pages/rewards/Sol_Spine_Ribbon.h"

#include "resources/ResourceManager.h"

#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/ui/SkeletonGraphic.h"

namespace m3 {

void Sol_Spine_Ribbon::DeclareViews(SolViewTable& v) {
    v.DeclareView("Tran_Spine_Ribbon", "Tran_Spine_Ribbon", Tran_Spine_Ribbon);
    v.DeclareView("Img_Reword", "Img_Reword", Img_Reword);
}

plat::SkeletonGraphic* Sol_Spine_Ribbon::Spine() const {
    return _ribbonSpine.get();
}

void Sol_Spine_Ribbon::OnLoadedUIObj() {
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* holder = Tran_Spine_Ribbon.get();
    // If the manager, the holder or the skeleton is missing, _ribbonSpine stays empty and Spine
    // returns null.
    if (resources && holder) {
        if (plat::Node* made = resources->LoadGameObject(kSkeleton, holder)) {
            if (plat::SkeletonGraphic* graphic = made->getComponent<plat::SkeletonGraphic>())
                _ribbonSpine = plat::Ref<plat::SkeletonGraphic>(*graphic);
        }
    }
    // Done after the skeleton is loaded, because the word is attached to that graphic's bone.
    if (plat::Image* word = Img_Reword.get()) {
        DisplayExtensions::SetLocalizeImg(*word, kWord);
        AnimationHelper::SetBoneFollowerGraphic(&word->node(), _ribbonSpine.get(), kWordBone, true, false,
                                                false, false, false);
    }
    Show(false);
}

void Sol_Spine_Ribbon::Show(bool on) {
    // The word is not a child of the skeleton's holder, so both have to be switched.
    if (plat::Image* word = Img_Reword.get()) word->node().setActive(on);
    if (plat::Node* holder = Tran_Spine_Ribbon.get()) holder->setActive(on);
}

void Sol_Spine_Ribbon::InitData(ERibbonType type) {
    switch (type) {
        case ERibbonType::Hong:
            _ribbonActName_In = "in_hong";
            _ribbonActName_Breath = "breath_hong";
            _ribbonActName3_Out = "out_hong";
            break;
        case ERibbonType::Zi:
            _ribbonActName_In = "in_zi";
            _ribbonActName_Breath = "breath_zi";
            _ribbonActName3_Out = "out_zi";
            break;
        case ERibbonType::None: break;
    }
}

void Sol_Spine_Ribbon::DoIn() {
    Show(true);
    plat::Ref<Sol_Spine_Ribbon> self(*this);
    // The callback may run after the widget is gone, so it holds a checked reference rather than
    // this. The breath name is read only then, so a type set during the entry already applies to
    // the breath.
    AnimationHelper::PlayGraphicSpine(_ribbonSpine.get(), _ribbonActName_In, false, [self] {
        // The chain ends with the widget.
        if (Sol_Spine_Ribbon* ribbon = self.get())
            AnimationHelper::PlayGraphicSpine(ribbon->_ribbonSpine.get(), ribbon->_ribbonActName_Breath,
                                              false);
    });
}

void Sol_Spine_Ribbon::DoOut() {
    plat::Ref<Sol_Spine_Ribbon> self(*this);
    // Hiding waits for the callback; hiding right away would cut off the out animation.
    AnimationHelper::PlayGraphicSpine(_ribbonSpine.get(), _ribbonActName3_Out, false, [self] {
        if (Sol_Spine_Ribbon* ribbon = self.get()) ribbon->Show(false);
    });
}

}  // namespace m3
