#pragma once

// Sol_Award: the general award item: the four standard views, an effect node and a panel picture,
// all under its animation node. Load variants for an ordinary reward (with or without effect), a
// sign-in box reward (the box's panel), a reward of the continue offer (restyled by the level's
// look) and an event token that has no item row.
//
// Main thread only.

#include "pages/rewards/AwardWidget.h"

#include "data/ELevelType.h"

#include "platform/base/Math.h"

#include <cstdint>
#include <string>

namespace m3 {

// The reward boxes; the sign-in boxes are the ones the award item dresses (None: no box).
enum class EAwardBoxType : std::int32_t {
    None = 0,
    SignNormalBox = 1,
    SignSpecialBox = 2,
    LevelBox = 3,
    DecorateAwardBox = 4,
    TaskAwardBox = 5,
    FreeGift = 6,
    MedalAwardBox = 7,
    DessertAwardBox = 8,
    StarBox = 9,
    PreLevelAdsAwardBox = 10,
    CollectionAwardBox = 11,
    BattlePassAwardBox = 12,
    ChristmasGiftAwardBox = 13,
    DessertAwardBox_Christmas = 14,
    TeamCollectAwardBox = 15,
    SpeedRaceAwardBox = 16,
    AnHourPKBox = 17,
    EndlessModeAwardBox = 18,
    NovicePartyAwardBox = 19,
};

class Sol_Award : public StandardAwardWidget<Sol_Award> {
public:
    static constexpr const char* kPrefix = "Tran_Animation/";

    void InitData(const m3::Award& award, std::int32_t effectSortingOrder, const std::string& effectName);
    void InitGeneralAwardData(const m3::Award& award);
    void InitSinginAwardData(const m3::Award& award, EAwardBoxType boxType, std::int32_t effectSortingOrder);
    void InitRebornPurchaseAwardData(const m3::Award& award, ELevelType levelType, float scale);
    void SetRebornPurchaseAwardUIInfo(ELevelType levelType, float scale);
    // An event token: the icon sprite and the count text as given; hidden (the animation node at
    // scale 0) until its owner brings it in. The award fields stay as they were.
    void InitActivityItem(const std::string& icon, const std::string& count, plat::Vec3 scale);

    plat::Node* Transform_Animation() const override { return Tran_Animation.get(); }
    plat::Node* Transform_Effect() const override { return Tran_Effect.get(); }

    plat::Ref<plat::Node> Tran_Animation;
    plat::Ref<plat::Image> Img_Panel;
    plat::Ref<plat::Node> Tran_Effect;

protected:
    void DeclareOwnViews(SolViewTable& v) override;
};

}  // namespace m3
