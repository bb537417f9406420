#pragma once

// UIScaler: when it starts, scales its object to fill its parent's height, width or both (the
// factors multiply). MyAnchor: every frame, sizes its frame around a target with margins (and a
// minimum size split between the margins) and centres it on the target, which stays in place.
// UIFullScreen: when it starts, scales a full-screen picture to the root canvas by height, width
// or the larger ratio (cover); optionally only ever enlarging it.

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

namespace m3::plat {
class RectTransform;
}

namespace m3::ui {

class UIScaler : public plat::Cloneable<UIScaler> {
public:
    void FitHeight();
    void FitWidth();

    plat::Ref<plat::Node> targetParent;  // the object's parent when unset
    bool fitOnlyTheScaleIncrease = false;
    bool fitParentHeight = false;
    bool fitParentWidth = false;
    plat::RectTransform* targetRectTransform = nullptr;

protected:
    void start() override;

private:
    void Fit(float parentSize, float ownSize);
};

class MyAnchor : public plat::Cloneable<MyAnchor> {
public:
    bool IsLegal() const;
    void Calculate();
    void CalculateSizeDelta();
    void CalculatePosition();

    plat::Ref<plat::Node> Target;
    float Left = 0.0f, Right = 0.0f, Top = 0.0f, Bottom = 0.0f;  // margins, canvas units
    bool UseMinSize = false;
    float MinWidth = 0.0f, MinHight = 0.0f;
    float _reallLeft = 0.0f, _reallRight = 0.0f, _reallTop = 0.0f, _reallBottom = 0.0f;  // in effect

protected:
    void awake() override;
    void update() override { Calculate(); }

private:
    plat::RectTransform* _rectTransform = nullptr;
};

class UIFullScreen : public plat::Cloneable<UIFullScreen> {
public:
    bool FitOnlyTheScaleIncrease = true;
    bool IsFitHeight = false;
    bool IsFitWidth = false;
    bool IsFitHeightOrWidth = true;
    bool IsUseNewScale = false;

protected:
    void start() override;
};

}  // namespace m3::ui
