/*
 * Fills a reusable award widget from an award and its item row, and keeps one effect under it.
 * Subclasses supply the parts through virtual getters, and a part that is null is skipped.
 * LoadData can run again on the same widget, so it sets visibility both ways each time, while the
 * effect is made once and later only reordered, shown or hidden.
 */
#include "pages/rewards/AwardObj.h"

#include "data/ConfigUtil.h"
#include "resources/ResourceManager.h"
#include "resources/SpriteLoader.h"
#include "ui/effects/EffectLoader.h"
#include "ui/effects/ParticleEntity.h"

#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"
#include "core/util/Util.h"

namespace m3 {

ParticleEntity* AwardObj::Effect() const {
    return _effect.get();
}

void AwardObj::LoadData(const m3::Award& award, std::int32_t effectOrder) {
    InitializeUI();
    const ConfigItem* row = ConfigUtil::ConfigItemData().Find(award.Id);
    if (!row) {
        // A reused row must not go on showing its last reward.
        if (plat::Image* icon = Icon()) icon->setEnabled(false);
        if (plat::Text* count = Count()) count->node().setActive(false);
        if (plat::Node* infinite = InfinitTrans()) infinite->setActive(false);
        // Only the latest missing id is remembered: loading A twice logs once, while A, B, A logs
        // three times.
        if (_missingLogged != award.Id) {
            _missingLogged = award.Id;
            LogUtil::LogError("加载奖励失败,道具不存在,award.Id = " + LogUtil::ShortText(award.Id, 80));
        }
        // Leaves before _award is assigned, so LoadedAward() still returns the last award whose
        // item was found.
        return;
    }
    _award = award;
    _config = *row;
    const bool timed = row->IsInfiniteProp == 1;
    if (plat::Image* icon = Icon()) {
        // Undoes the disabling done when an earlier load found no row.
        icon->setEnabled(true);
        if (SpriteLoader* sprites = SpriteLoader::instance())
            sprites->LoadSprite(icon, Util::TransIconName(row->Icon, false));
    } else {
        LogUtil::LogError("Icon不能为空!");
    }
    if (plat::Text* count = Count()) {
        count->node().setActive(false);
        if (!timed) {
            count->node().setActive(true);
            CommonHelper::SetPropStr(*count, award.Id, award.Count);
        }
    }
    plat::Node* infinite = InfinitTrans();
    plat::Text* time = InfinitTime();
    if (infinite && time) {
        infinite->setActive(timed);
        if (timed) CommonHelper::SetPropStr(*time, award.Id, award.Count);
    }
    plat::Node* holder = EffectTrans();
    ResourceManager* resources = ResourceManager::instance();
    // A living effect is kept, so effectOrder counts only for the load that creates it; later
    // changes go through SetEffectSortingOrder.
    if (!holder || _effect.alive() || !resources) return;
    if (ParticleEntity* effect =
            m3::LoadEffect(*resources, EffectName(), holder, effectOrder, true, {0, 0, 0})) {
        effect->SetLocalScale(kEffectScale, true);
        _effect = plat::Ref<ParticleEntity>(*effect);
    }
}

void AwardObj::SetEffectSortingOrder(std::int32_t sortingOrder) {
    plat::Node* holder = EffectTrans();
    if (!holder) return;
    // Setting an order also shows the holder, even after ShowAwardEffect(false).
    holder->setActive(true);
    if (ParticleEntity* effect = _effect.get()) effect->SetSortingOrder(sortingOrder);
}

// Switches the holder and not the effect itself, so the effect survives hiding and needs no
// reload.
void AwardObj::ShowAwardEffect(bool isShow) {
    if (plat::Node* holder = EffectTrans()) holder->setActive(isShow);
}

}  // namespace m3
