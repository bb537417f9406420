#pragma once

// A panel's badge: the red tip while it is wanted, nothing otherwise. A page without that badge
// (its template lacks the holder) skips it.

#include "pages/city/Sol_City_DotPar.h"

namespace m3 {

inline void ShowTipOrHide(Sol_City_DotPar* badge, bool wanted) {
    if (!badge) return;
    if (wanted) {
        badge->ShowRedDotTip();
    } else {
        badge->HideDot();
    }
}

}  // namespace m3
