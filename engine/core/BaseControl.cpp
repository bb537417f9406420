#include "engine/core/BaseControl.h"

namespace m3 {

BaseControl::~BaseControl() = default;

void BaseControl::update(float /*dTime*/) {}

}  // namespace m3
