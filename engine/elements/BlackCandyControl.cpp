#include "engine/elements/BlackCandyControl.h"

namespace m3 {

std::vector<BlackCandyControl::TwinBlackCandy> BlackCandyControl::getTwinBlackCandyList() const {
    return {};
}

}  // namespace m3
