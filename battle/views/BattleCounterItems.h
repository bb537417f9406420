#pragma once

#include "battle/views/BattleEntityBase.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace m3 {

namespace plat {
class Animator;
class Canvas;
class Text;
}  // namespace plat

// One collection-event pop-up.
struct BattleCollectData {
    // The collected item kind: 0 none, 1 fish, 2 red chess (the server API's own enum lives above
    // the battle, so the kind travels as its number).
    std::int32_t Type = 0;
    std::int32_t CollectCount = 0;  // points shown
    plat::Vec3 LocalPos;            // under the battle's element root
};

// One one-hour PK pop-up.
struct BattleAnHourPKData {
    plat::Vec3 LocalPos;
    std::int32_t Score = 0;
};

// The counters that pop up on the board where a running event earned points. Each draws above
// the in-level screen: its icon at the battle screen's sorting order + 25, its number canvas at
// + 26, set once when its object first starts. Each goes back to its pool when its animation
// ends; one whose animation cannot play goes back at once rather than staying on the board.
namespace counter_items {
constexpr std::int32_t kIconAbove = 25;
constexpr std::int32_t kNumberAbove = 26;
// The battle screen's sorting order, or the top page's without a battle (for the collect item).
std::int32_t ScreenSortingOrder(bool fallBackToTopPage);
}  // namespace counter_items

// The collection-event counter: the event's item icon, a plus sign and the count.
class BattleCollectItem : public plat::Cloneable<BattleCollectItem, BattleEntityBase> {
public:
    static constexpr std::string_view kAnimation = "BattleCollectitem_Ani";

    plat::Ref<plat::SpriteRenderer> _collectIcon;
    plat::Ref<plat::Canvas> _numCanvas;
    plat::Ref<plat::Text> _collectNum;
    plat::Ref<plat::Animator> _animator;  // on the widget's own object

    void InitData(const BattleCollectData& data);
    void PlayAnimation();  // the tween-driven look the template may use instead

protected:
    void start() override;
    void remapReferences(const plat::RefRemap& remap) override;
};

// The one-hour PK item: a short icon animation where a remaining move turned into an effect.
class BattleAnHourPKItem : public plat::Cloneable<BattleAnHourPKItem, plat::Component> {
public:
    plat::Ref<plat::SpriteRenderer> _icon;
    plat::Ref<plat::Canvas> _numCanvas;
    plat::Ref<plat::Text> _txt_Num;
    plat::Ref<plat::Animator> _animator;

    void InitData(plat::Vec3 localPosition);

protected:
    void start() override;
    void remapReferences(const plat::RefRemap& remap) override;
};

// The one-hour PK score pop-up: comes in, counts from +0 up to its score over 2 s, goes out.
class BattleAnHourPK : public plat::Cloneable<BattleAnHourPK, BattleEntityBase> {
public:
    static constexpr double kCountTime = 2.0;

    plat::Ref<plat::SpriteRenderer> _icon;
    plat::Ref<plat::Canvas> _numCanvas;
    plat::Ref<plat::Text> _num;
    plat::Ref<plat::Animator> _ani;

    void InitData(const BattleAnHourPKData& data);
    void PlayAnimation();  // in, then breath

protected:
    void start() override;
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3
