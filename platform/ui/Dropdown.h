#pragma once

// Dropdown: a choice among texts. A click opens the list below it: one item per option (the
// chosen one marked) on a canvas of its own above everything of its page, with a blocker over
// the rest of the screen; clicking an item chooses it and closes the list, clicking the blocker
// or the dropdown again closes it. Setting value (clamped to the options) fires onValueChanged
// when it changes; the caption text shows the chosen option. At most kMaxShownOptions items open.

#include "platform/base/CallbackList.h"
#include "platform/base/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

#include <string>
#include <vector>

namespace m3::plat {

class Dropdown : public Cloneable<Dropdown, Selectable> {
public:
    static constexpr std::size_t kMaxShownOptions = 500;
    static constexpr int kListOrderAbove = 30000;  // the list's canvas order over the dropdown's
    static constexpr Color kItemColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color kChosenColor{0.8f, 0.85f, 1.0f, 1.0f};

    std::vector<std::string> options;
    float itemHeight = 0.0f;  // canvas units; 0: the dropdown's own height

    int value() const { return value_; }
    void setValue(int v);  // clamped to the options; fires onValueChanged when it changes
    void setValueWithoutNotify(int v);
    CallbackList<int>& onValueChanged() { return onValueChanged_; }
    Text* captionText() const { return caption_.get(); }
    void setCaptionText(Text* t);
    void refreshShownValue();  // the caption shows the chosen option

    void show();
    void hide();
    bool isExpanded() const { return list_.alive(); }
    Node* list() const { return list_.get(); }
    Node* blocker() const { return blocker_.get(); }

    uint32_t handledEvents() const override { return EventKind::PointerClick | EventKind::PointerDown; }
    void onPointerClick(PointerEventData& data) override;

protected:
    void onDisable() override { hide(); }
    void remapReferences(const RefRemap& remap) override {
        Selectable::remapReferences(remap);
        caption_ = remap(caption_);
    }

private:
    int value_ = 0;
    Ref<Text> caption_;
    Ref<Node> list_;
    Ref<Node> blocker_;
    UiEvent<int> onValueChanged_;
};

}  // namespace m3::plat
