/*
 * Looks up element names with a switch generated from MyElement.def; the returned literals are
 * never freed.
 */
#include "engine/blocks/MyElement.h"

namespace m3 {

const char* myElementName(MyElement element) {
    switch (element) {
#define M3_ELEMENT(name, number, ...) \
    case MyElement::name:             \
        return #name;
#include "engine/blocks/MyElement.def"
#undef M3_ELEMENT
    }
    return nullptr;
}

}  // namespace m3
