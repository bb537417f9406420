/*
 * Runs a timed celebration around a level badge and closes on the first tap. InitData checks its
 * two arguments and sets up the badge and the continue control, then LoadEffects blocks input and
 * builds one sequence whose callbacks start the effects and scale tweens. Input is freed by the
 * callback at 0.5 s, or by OnRelease or a repeated InitData if the sequence is killed sooner.
 * LoadEffects comes after the continue control's setup because it shrinks that control's holder to
 * zero for the later pop-in.
 */
#include "pages/rewards/Page_Award_GoldStage.h"

#include "pages/rewards/AwardPageSupport.h"
#include "pages/rewards/Sol_Continue.h"
#include "pages/rewards/Sol_GoldStage.h"

#include "data/ELevelType.h"
#include "ui/effects/ParticleEntity.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

#include <any>
#include <cstdint>

namespace m3 {

namespace {

// Spreads each pair of scale and seconds over three axes: {1.05, 0.2} becomes a step to (1.05,
// 1.05, 1.05) lasting 0.2 s.
std::vector<EffectBoundData> Uniform(std::initializer_list<std::pair<float, float>> steps) {
    std::vector<EffectBoundData> datas;
    for (const auto& [scale, seconds] : steps) datas.push_back({{scale, scale, scale}, seconds});
    return datas;
}

}  // namespace

Page_Award_GoldStage::Page_Award_GoldStage() {
    CacheRepeat = true;
    IsHideSameWindowTypeWindow = false;
    IsHideAllFormerWindow = true;
    IsCallSystemBack = true;
    IsShowShade = true;
    IsHandleShadeClick = true;
    CacheAssets = {"Sol_Continue", "Sol_GoldStage", BURST, GLOW, FIREWORKS, CONFETTI};
    DeclareView("Tran_Effect", "SafePanel/Tran_Effect", Tran_Effect);
    DeclareView("Tran_GoldStage", "SafePanel/Tran_GoldStage", Tran_GoldStage);
    DeclareView("Txt_Title", "SafePanel/Txt_Title", Txt_Title);
    DeclareView("Txt_Des", "SafePanel/Txt_Des", Txt_Des);
    DeclareView("Tran_Continue", "SafePanel/Tran_Continue", Tran_Continue);
}

void Page_Award_GoldStage::OnLoadedUIObj() {
    GameManager* game = GameManager::instance();
    if (game && game->Audio()) game->Audio()->StopAllAudio();
}

void Page_Award_GoldStage::InitData(const ui::WindowArgs& args) {
    // What an earlier run left is undone before the arguments are checked, so a call with bad
    // arguments ends with input free and the page still closable.
    _timeline.kill();
    _input.Set(false);
    _closing = false;
    // any_cast matches exact types, so a level id stored as an integer type other than
    // std::int32_t counts as a bad argument.
    const auto* type = args.size() >= 2 ? std::any_cast<ELevelType>(&args[0]) : nullptr;
    const auto* levelId = args.size() >= 2 ? std::any_cast<std::int32_t>(&args[1]) : nullptr;
    if (!type || !levelId) {
        LogUtil::LogError("奖励参数错误!");
        return;
    }
    if (plat::Node* holder = Tran_GoldStage.get(); holder && holder->childCount() > 0) {
        Sol_GoldStage* badge = Sol_GoldStage::Bind(holder->child(0));
        badge->node().setActive(true);
        badge->InitData(*type, *levelId);
    }
    LoadContinueEffectInfo();
    LoadEffects();
    awardpage::PlaySound(SOUND);
}

void Page_Award_GoldStage::LoadContinueEffectInfo() {
    plat::Node* holder = Tran_Continue.get();
    if (!holder || holder->childCount() == 0) return;
    holder->setActive(true);
    Sol_Continue* next = Sol_Continue::Bind(holder->child(0));
    next->node().setActive(true);
    next->InitData(SortingOrder, true);
    // The closure holds a Ref instead of a bare this, so a click that comes after the page is gone
    // finds null and does nothing.
    next->SetHandleClick([self = plat::Ref<Page_Award_GoldStage>(*this)] {
        if (Page_Award_GoldStage* page = self.get()) page->OnShadeClick();
    });
    if (plat::Text* text = next->Txt_Continue.get()) DisplayExtensions::SetStr(*text, "level_taptoc");
}

void Page_Award_GoldStage::Effect(const char* name, int order) {
    awardpage::LoadEffectUnder(name, Tran_Effect.get(), SortingOrder + order, true, {0, 0, 0});
}

void Page_Award_GoldStage::LoadEffects() {
    _input.Set(true);
    for (plat::Node* node : {Tran_GoldStage.get(), Txt_Title.alive() ? &Txt_Title->node() : nullptr,
                             Txt_Des.alive() ? &Txt_Des->node() : nullptr, Tran_Continue.get()})
        if (node) node->transform().setLocalScale({0, 0, 0});
    awardpage::Show(Tran_Effect.get(), true);
    plat::Tweens& tweens = plat::Tweens::of(platform());
    _timeline = tweens.sequence();
    // The intervals add up: burst at 0.1 s, glow, badge and texts at 0.2, continue at 0.5,
    // fireworks at 0.8, confetti at 1.4. Tweens begun inside the callbacks run beside the sequence
    // and do not delay it.
    _timeline.appendInterval(0.1)
        .appendCallback([this] { Effect(BURST, 1); })
        .appendInterval(0.1)
        .appendCallback([this] {
            plat::Tweens& t = plat::Tweens::of(platform());
            if (ParticleEntity* glow =
                    awardpage::LoadEffectUnder(GLOW, Tran_Effect.get(), SortingOrder - 5, true, {0, 0, 0}))
                t.scale(glow->node(), 1.0f, 0.3);
            if (plat::Node* badge = Tran_GoldStage.get())
                t.scale(*badge, 1.2f, 0.3).setEase(plat::Ease::OutBack);
            if (plat::Text* title = Txt_Title.get())
                CustomBoundEffect(
                    title->node(),
                    Uniform({{0.0f, 0.0f}, {1.05f, 0.2f}, {0.95f, 0.2f}, {1.02f, 0.2f}, {1.0f, 0.2f}}));
            // The extra step from zero to zero holds the description back, so its bounce runs from
            // 0.4 to 1.2 s while the title's runs from 0.2 to 1.0.
            if (plat::Text* des = Txt_Des.get())
                CustomBoundEffect(des->node(), Uniform({{0.0f, 0.0f},
                                                        {0.0f, 0.2f},
                                                        {1.05f, 0.2f},
                                                        {0.95f, 0.2f},
                                                        {1.02f, 0.2f},
                                                        {1.0f, 0.2f}}));
        })
        .appendInterval(0.3)
        .appendCallback([this] {
            if (plat::Node* next = Tran_Continue.get())
                plat::Tweens::of(platform()).scale(*next, 1.0f, 0.2).setEase(plat::Ease::OutBack);
            // 0.1 + 0.1 + 0.3 gives the 0.5 s stated by INPUT_FREE_AT; changing an interval above
            // means changing that constant too.
            _input.Set(false);
        })
        .appendInterval(0.3)
        .appendCallback([this] { Effect(FIREWORKS, 1); })
        .appendInterval(0.6)
        .appendCallback([this] { Effect(CONFETTI, 1); });
    _timeline.setUpdate(plat::TimeBase::Unscaled);
    _timeline.setTarget(*this);
}

// Steps are appended, so they run one after another towards absolute scales and the whole lasts
// the sum of the delays.
plat::SequenceHandle Page_Award_GoldStage::CustomBoundEffect(plat::Node& trans,
                                                             const std::vector<EffectBoundData>& datas) {
    plat::Tweens& tweens = plat::Tweens::of(trans.platform());
    plat::SequenceHandle bounce = tweens.sequence();
    for (const EffectBoundData& step : datas) bounce.append(tweens.scale(trans, step.scale, step.delay));
    bounce.setTarget(trans);
    return bounce;
}

void Page_Award_GoldStage::HandleOnShadeClick() {
    LogUtil::LogWarning("HandleOnShadeClick!!!");
    if (_closing) return;
    _closing = true;
    ReturnBack(1, {}, true, false, nullptr);
}

// Killing the sequence before 0.5 s also drops the callback that frees input, so the hold must be
// released here.
void Page_Award_GoldStage::OnRelease() {
    _timeline.kill();
    _input.Set(false);
}

}  // namespace m3
