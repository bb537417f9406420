/*
 * Supplies the default update, which sleeps until wake clears the key.
 */
#include "engine/core/BaseControl.h"

namespace m3 {

BaseControl::~BaseControl() = default;

void BaseControl::update(float /*dTime*/) {
    sleepKey_ = kSleepsForGood;
}

}  // namespace m3
