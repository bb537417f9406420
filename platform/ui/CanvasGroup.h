#pragma once

// CanvasGroup: alpha and interaction switches over a subtree. Alphas multiply down nested groups,
// and a group that ignores its parents starts afresh; blocksRaycasts false lets the pointer pass
// through every graphic of the subtree; interactable false greys out selectables below.

#include "platform/scene/Component.h"

namespace m3::plat {

class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    static constexpr uint32_t kKind = ComponentKind::CanvasGroup;
    using KindClass = CanvasGroup;
    uint32_t kinds() const override { return kKind; }

public:
    float alpha() const { return alpha_; }
    void setAlpha(float alpha) { set(alpha_, alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha)); }
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { set(interactable_, on); }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { set(blocksRaycasts_, on); }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool on) { set(ignoreParentGroups_, on); }

private:
    template <class T>
    void set(T& field, T v) {
        if (field == v) return;
        field = v;
        notePlacementChange();  // the entries below keep their places in the list
    }

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// What the groups on a node and above it say together.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState groupStateOf(const Node& node);

}  // namespace m3::plat
