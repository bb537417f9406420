#pragma once

// The guide table's two text forms. A cell list is items joined by "|", each a column and a row as
// decimal integers joined by "_" ("3_4|4_4"); empty items are skipped, a bad item is logged and
// skipped, an empty text logs and gives no cells. A vector is three decimal numbers joined by ","
// and optionally enclosed in "(" and ")" ("(0,420,0)"); a part that does not parse (or is
// missing) is logged and counts as 0, parts past the third are logged and ignored, and an empty
// text is (0, 0, 0).

#include "battle/BattleManager.h"

#include "platform/base/Math.h"

#include <string_view>
#include <vector>

namespace m3 {

std::vector<CellPos> ConvertPos(std::string_view text);
plat::Vec3 ConvertV3(std::string_view text);

}  // namespace m3
