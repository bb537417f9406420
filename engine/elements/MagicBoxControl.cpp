#include "engine/elements/MagicBoxControl.h"

namespace m3 {

void MagicBoxControl::strikeMatch(ItemMagicBox& /*magicBox*/) {}

}  // namespace m3
