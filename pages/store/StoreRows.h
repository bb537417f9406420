#pragma once

// The shared steps of the gold store rows: the purchase front's price text written as it is, the
// awards of an item (logged when its text does not parse), and the store's ordering in force.

#include "pages/store/ShopFront.h"

#include "data/UserData.h"

#include <string>
#include <vector>

namespace m3::plat {
class Text;
}

namespace m3 {

class StoreRows {
public:
    static void WritePrice(plat::Text* price, const std::string& identifier);
    static std::vector<Award> AwardsOf(const ShopInfo& info);
    static void AwardsOf(const ShopInfo& info, std::vector<Award>& out);  // out cleared first
    // The shop rules the purchase front is connected to; null before.
    static ShopFront* Front();
};

}  // namespace m3
