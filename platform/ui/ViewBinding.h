#pragma once

// View binding: a page or widget class declares rows {field, path, slot}; bindViews() finds each
// path under the template root and fills the slot (a Ref to the node or to a component on it).
// The field's prefix names what it holds: Tran_/Nd_ node, Img_ Image, RImg_ RawImage, Txt_ Text,
// Btn_ button, Ipt_ InputField, Scrr_/Sccr_ ScrollRect, Sld_ Slider, Drop_ Dropdown. A missing
// path or component logs the field and the path and leaves the slot empty; the caller learns each
// miss, to treat it as bad input (a template from outside) or as a programmer's error (its own).

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

enum class ViewKind : uint8_t {
    Node = 0,
    Image,
    RawImage,
    Text,
    Button,
    InputField,
    ScrollRect,
    Slider,
    Dropdown,
    Other
};

ViewKind viewKindOf(std::string_view field);  // by prefix; Other when none matches

struct ViewField {
    std::string field;
    std::string path;
    std::function<bool(Node&)> assign;  // false: the node lacks the component
    std::function<void()> clear;
};

template <class T>
ViewField bindView(std::string field, std::string path, Ref<T>& slot) {
    ViewField row{std::move(field), std::move(path), {}, {}};
    row.assign = [&slot](Node& n) {
        if constexpr (std::is_same_v<T, Node>) {
            slot = Ref<Node>(n);
            return true;
        } else {
            T* c = n.getComponent<T>();
            slot = c ? Ref<T>(*c) : Ref<T>();
            return c != nullptr;
        }
    };
    row.clear = [&slot] { slot = Ref<T>(); };
    return row;
}

// Fills every slot; returns how many rows missed (each logged, and its text added to misses).
std::size_t bindViews(Node& root, const std::vector<ViewField>& table,
                      std::vector<std::string>* misses = nullptr);
void unbindViews(const std::vector<ViewField>& table);

}  // namespace m3::plat
