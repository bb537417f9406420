#pragma once

#include "engine/core/EnumKeyCompare.h"

#include <cstdint>
#include <optional>

namespace m3 {

// MyElement: the element codes of the level file. They also key the board model's element
// registry, the level previews and the element controls. The negative codes name elements the
// file describes under other keys (transmitter ends, curtains) or that other elements bring
// (marshmallow nets, cats); Ele_None is -9999, well apart from them.
enum class MyElement : std::int32_t {
#define M3_ELEMENT(name, number, ...) name = number,
#include "engine/blocks/MyElement.def"
#undef M3_ELEMENT
};

// The element code for a raw number from outside, or nothing when no element has that code.
constexpr std::optional<MyElement> toMyElement(std::int32_t code) {
    switch (code) {
#define M3_ELEMENT(name, number, ...) \
    case number:                      \
        return MyElement::name;
#include "engine/blocks/MyElement.def"
#undef M3_ELEMENT
        default: return std::nullopt;
    }
}

// The element's name as the enumeration spells it ("Ele_Bomb"); null for a value that names
// no element (a level file may hold any number).
const char* myElementName(MyElement element);

// The cells an element covers from its own cell: one, a two-by-two square (its cell the left-top
// one), or the drill's, the ice crusher's or the bear's own shape (MatchDataPool::getElementFootprint).
enum class ElementFootprint : std::uint8_t { Cell, TwoByTwo, Drill, IceCrusher, BearBottomIce };

// The element's footprint; Cell for a value that names no element.
constexpr ElementFootprint elementFootprint(MyElement element) {
    switch (element) {
#define M3_ELEMENT(name, number, footprint, ...) \
    case MyElement::name:                        \
        return ElementFootprint::footprint;
#include "engine/blocks/MyElement.def"
#undef M3_ELEMENT
    }
    return ElementFootprint::Cell;
}

// The board model's element registry lists the kind; false for a value that names no element.
constexpr bool isTrackedElementKind(MyElement element) {
    switch (element) {
#define M3_ELEMENT(name, number, footprint, tracked, ...) \
    case MyElement::name:                                 \
        return (tracked) != 0;
#include "engine/blocks/MyElement.def"
#undef M3_ELEMENT
    }
    return false;
}

using MyElementCompare = EnumKeyCompare<MyElement>;

}  // namespace m3
