/*
 * Floats award icons upward from given positions, recycling widgets between a pool parent and a
 * show parent. Each flight takes a widget from the pool or makes one, counts itself in _showCount,
 * and on landing returns the widget and lowers the count; the overlay closes when the count falls
 * to zero. A list of awards is first spread out along an offset, then started one after another
 * through the scheduler.
 */
#include "ui/overlays/Permanent_FloatAwards.h"

#include "resources/ResourceManager.h"
#include "resources/SpriteLoader.h"
#include "ui/overlays/UiPlacement.h"

#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Services.h"
#include "platform/loop/CallScheduler.h"
#include "platform/res/Asset.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace m3::ui {

// ShowFloatAward fetches Sol_ClaimAward_Float with a direct LoadAsset call when the pool is empty,
// so it belongs in this list to be loaded beforehand.
const std::vector<std::string>& Permanent_FloatAwards::PreloadAssets() {
    static const std::vector<std::string> names{"Sol_ClaimAward_Float", "Sol_Award_Preview", "Fx_GiftBox"};
    return names;
}

plat::Task Permanent_FloatAwards::AsyncInit() {
    ResourceManager* resources = ResourceManager::instance();
    if (!resources) {
        LogUtil::LogWarning("Permanent_FloatAwards: no resource manager; nothing is preloaded");
        co_return;
    }
    plat::Task load = resources->ILoadAssetListAsync(PreloadAssets(), {}, {}, kGroup, true);
    co_await std::move(load);
}

void Permanent_FloatAwards::awake() {
    SingletonWindow::awake();
    if (plat::Node* pool = node().find("Tran_AwardPool")) Tran_AwardPool = plat::Ref<plat::Node>(*pool);
    if (plat::Node* show = node().find("Tran_AwardShow")) Tran_AwardShow = plat::Ref<plat::Node>(*show);
    if (!Tran_AwardPool.alive() || !Tran_AwardShow.alive())
        LogUtil::LogError("Permanent_FloatAwards: a parent is missing");
}

void Permanent_FloatAwards::OnClose() {
    // Given no name, this drops every delayed start that ShowFloatAwards still has pending.
    platform().calls().cancelInvoke(*this);
}

void Permanent_FloatAwards::ShowFloatAward(const FloatAwardData& data) {
    Show();
    if (!Tran_AwardShow.alive() || !Tran_AwardPool.alive()) {
        if (_showCount < 1) Close();
        return;
    }
    plat::Node* icon = nullptr;
    // Moving the widget under the show parent also takes it out of the pool, so the next award
    // cannot pick it up in mid-flight.
    if (Tran_AwardPool->childCount() > 0) {
        icon = &Tran_AwardPool->child(0);
        icon->setParent(Tran_AwardShow.get(), false);
    } else if (ResourceManager* resources = ResourceManager::instance()) {
        auto tmpl = resources->LoadAsset<plat::TemplateAsset>("Sol_ClaimAward_Float");
        if (tmpl && tmpl->root())
            icon = &platform().scenes().instantiate(*tmpl->root(), Tran_AwardShow.get());
    }
    plat::RectTransform* rect = icon ? icon->getComponent<plat::RectTransform>() : nullptr;
    if (!rect) {
        // Nothing can fly: the widget goes back, and with nothing else in flight the overlay closes.
        if (icon) icon->setParent(Tran_AwardPool.get(), false);
        if (_showCount < 1) Close();
        return;
    }
    // Counted only once a widget that can move is in hand, so the increment is matched by the
    // decrement at the end of its flight.
    ++_showCount;
    icon->setActive(true);
    UiPlacement::SetPosition(*icon, data.WorldPos);
    if (plat::Node* image = icon->find("Tran_Scale/Tran_Ani/Img_Icon"); image && SpriteLoader::instance())
        SpriteLoader::instance()->LoadSprite(image->getComponent<plat::Image>(), data.Icon);
    if (plat::Node* count = icon->find("Tran_Scale/Tran_Ani/Txt_Count"))
        if (plat::Text* text = count->getComponent<plat::Text>())
            DisplayExtensions::SetSimpleStr(*text, "x" + CommonHelper::CountText(data.Count));
    // Read after SetPosition, as the rise is relative to the spot where the widget was just
    // placed.
    const plat::Vec2 from = rect->anchoredPosition();
    plat::Ref<plat::Node> flying(*icon);
    plat::Tweens::of(platform())
        .anchorMove(*rect, {from.x, from.y + kRise}, kFloatTime)
        .onComplete([this, flying] {
            --_showCount;
            if (flying.alive() && Tran_AwardPool.alive()) flying->setParent(Tran_AwardPool.get(), false);
            if (_showCount < 1) Close();
        });
}

void Permanent_FloatAwards::ShowFloatAwards(std::vector<FloatAwardData>& datas, plat::Vec3 disPos) {
    const std::size_t n = datas.size();
    if (n == 0) return;
    if (n == 1) {
        ShowFloatAward(datas[0]);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Two awards sit half an offset to either side; more repeat in threes. With a disPos of
        // 100 along x, four awards move by -100, 0, 100 and -100. The cast to int comes before the
        // subtraction because an unsigned 0 - 1 would wrap around.
        const float step = n == 2 ? (i == 0 ? -0.5f : 0.5f) : static_cast<float>(static_cast<int>(i % 3) - 1);
        datas[i].WorldPos = datas[i].WorldPos + disPos * step;
    }
    plat::CallScheduler& calls = platform().calls();
    for (std::size_t i = 0; i < n; ++i) {
        // Copied because the delayed calls run after this method has returned, when the caller's
        // vector may be gone.
        const FloatAwardData data = datas[i];
        if (i == 0) {
            ShowFloatAward(data);
        } else {
            calls.invoke(
                *this, "FloatAward" + std::to_string(i), kStartGap * static_cast<double>(i),
                [this, data] { ShowFloatAward(data); }, plat::TimeBase::Unscaled);
        }
    }
}

}  // namespace m3::ui
