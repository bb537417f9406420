#pragma once

// AwardObj: the older, smaller award widget base a few rows still use: an icon, a count (hidden
// for a timed item), the timed item's time and an effect made once under the effect part. Unlike
// AwardObjBase an order of -1 still makes the effect, and the widget's canvas order is left alone.
//
// Main thread only.

#include "pages/rewards/SolWidget.h"

#include "data/ConfigTables.h"
#include "data/UserData.h"

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <string>

namespace m3 {

class ParticleEntity;

class AwardObj : public SolComponent {
public:
    static constexpr float kEffectScale = 1.2f;

    // An item the table lacks hides the count and the time, and is logged once per id.
    void LoadData(const m3::Award& award, std::int32_t effectOrder);
    void SetEffectSortingOrder(std::int32_t sortingOrder);
    void ShowAwardEffect(bool isShow);

    const m3::Award& LoadedAward() const { return _award; }
    ParticleEntity* Effect() const;

    plat::Ref<plat::Text> CountField;  // the default Count()

    virtual plat::Image* Icon() const = 0;
    virtual plat::Text* Count() const { return CountField.get(); }
    virtual plat::Node* InfinitTrans() const { return nullptr; }
    virtual plat::Text* InfinitTime() const { return nullptr; }
    virtual plat::Node* EffectTrans() const { return nullptr; }
    virtual std::string EffectName() const { return "fx_ui_reward_default"; }

protected:
    AwardObj() = default;
    AwardObj(const AwardObj& other) : SolComponent(other) {}
    AwardObj& operator=(const AwardObj&) = delete;

private:
    m3::Award _award;
    ConfigItem _config;
    plat::Ref<ParticleEntity> _effect;
    std::string _missingLogged;
};

}  // namespace m3
