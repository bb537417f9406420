#pragma once

// LimitPackRow<Derived, Icon>: what the gold store's novice and daily limited-pack rows share: the
// price, the discount badge, the gold (the first award of item type 5) and the other awards in
// reused icons, and the time left on the pack's countdown. The countdown listener belongs to the
// row: hiding the row or giving it another entry removes it, so a reused row never writes another
// pack's time. Derived names its countdown, its listener key, its discount text and its extras.

#include "pages/rewards/BadgeWidgets.h"
#include "pages/store/GoldStoreItemBase.h"

#include "data/UserData.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class CustomTimer;

// The time-left text: hours, minutes and seconds up to one day, days and hours above it.
std::string LimitPackTimeText(std::int64_t secondsLeft);

template <class Derived, class Icon>
class LimitPackRow : public SolWidgetOf<Derived, GoldStoreItemBase> {
public:
    void OnInitData(const ShopItemData& data) override;
    void OnTimeChanged(std::int64_t leftTime);

    plat::Ref<Sol_Clock_Yellow> clockSol;
    std::vector<plat::Ref<Icon>> awardSolList;

    plat::Ref<plat::Node> Tran_Content;
    plat::Ref<plat::Text> Txt_Num;
    plat::Ref<plat::Node> Tran_Awards;
    plat::Ref<plat::Node> Tran_ValueOff;
    plat::Ref<plat::Text> Txt_ValueOff;
    plat::Ref<plat::Node> Tran_Clock;
    plat::Ref<plat::Text> Txt_LeftTime;
    plat::Ref<plat::Button> Btn_Buy;
    plat::Ref<plat::Text> Txt_Price;

    const std::string& ListeningKey() const { return listeningKey_; }

protected:
    LimitPackRow() = default;
    LimitPackRow(const LimitPackRow& other) : SolWidgetOf<Derived, GoldStoreItemBase>(other) {}

    void DeclareViews(SolViewTable& v) override;
    void OnLoadedUIObj() override;
    void onDisable() override { StopListening(); }
    void onDestroy() override { StopListening(); }

private:
    void StopListening();

    std::string listeningFlag_;
    std::string listeningKey_;
};

}  // namespace m3
