#pragma once

// Sol_GoldStoreItemAward: one award group of a gold store pack row: ordinary items, timed items
// or unlimited lives, at most four icons in a grid, with the duration and a clock for the timed
// kinds. Icons are kept and reused; a refill hides the unused ones. SetSize lays the group out by
// how many groups the row shows and which one it is.

#include "pages/rewards/SolWidget.h"
#include "pages/store/Sol_Award_GoldStore.h"

#include "data/UserData.h"

#include "platform/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace m3::plat {
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class MyGridLayoutGroup;
class Sol_Clock_Yellow;

enum class EGoldStoreItemAwardType : std::uint8_t { Normal = 0, InfiniteProp = 1, InfiniteEnergy = 2 };

class Sol_GoldStoreItemAward : public SolWidgetOf<Sol_GoldStoreItemAward> {
public:
    static constexpr std::size_t kMaxIcons = 4;

    void InitData(EGoldStoreItemAwardType kind, const std::vector<Award>& awards);
    void SetSize(std::size_t total, std::size_t index);

    EGoldStoreItemAwardType type = EGoldStoreItemAwardType::Normal;
    std::vector<plat::Ref<Sol_Award_GoldStore>> sols;
    plat::Ref<MyGridLayoutGroup> group;
    plat::Ref<Sol_Clock_Yellow> clock;

    plat::Ref<plat::Image> Img_Bg;
    plat::Ref<plat::Node> Tran_Award;
    plat::Ref<plat::Text> Txt_PropsTime;
    plat::Ref<plat::Node> Tran_AwardCloc;

protected:
    void DeclareViews(SolViewTable& v) override;
    void OnLoadedUIObj() override;
};

}  // namespace m3
