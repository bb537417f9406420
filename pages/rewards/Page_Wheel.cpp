#include "pages/rewards/Page_Wheel.h"

#include "pages/rewards/SolWidget.h"
#include "pages/rewards/SpinWheelHandler.h"

#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "net/api/GeneralAwardData.h"
#include "resources/ResourceManager.h"
#include "ui/effects/ParticleEntity.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_FloatTips.h"

#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/AnimationHelper.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace m3 {

namespace {

void ShowPart(plat::Node* node, bool on) {
    if (node) node->setActive(on);
}

template <class T>
plat::Node* NodeOf(const plat::Ref<T>& part) {
    return part.alive() ? &part->node() : nullptr;
}

}  // namespace

Page_Wheel::Page_Wheel() {
    CacheRepeat = true;
    IsHideSameWindowTypeWindow = false;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsHandleShadeClick = true;
    IsCallSystemBack = true;
    CacheAssets = {"Sol_WheelPiece", "Sol_Continue", LIGHT_RING, REFRESH_EFFECT, BACK_GLOW};
    DeclareView("Btn_Close", "SafePanel/Frame/Btn_Close", Btn_Close);
    DeclareView("Btn_Wheel", "SafePanel/Frame/Btn_Wheel", Btn_Wheel);
    DeclareView("Btn_Get", "SafePanel/Frame/Btn_Get", Btn_Get);
    DeclareView("Txt_Times", "SafePanel/Frame/Txt_Times", Txt_Times);
    DeclareView("Tran_Loading", "SafePanel/Frame/Tran_Loading", Tran_Loading);
    DeclareView("Tran_Wheel", "SafePanel/Frame/Tran_Wheel", Tran_Wheel);
    DeclareView("Tran_Award", "SafePanel/Tran_Award", Tran_Award);
    DeclareView("Tran_LightSpinePar", "SafePanel/Frame/Tran_LightSpinePar", Tran_LightSpinePar);
    DeclareView("Tran_SpineRefreshEffect", "SafePanel/Frame/Tran_SpineRefreshEffect",
                Tran_SpineRefreshEffect);
    DeclareView("Tran_AwardCanvas", "SafePanel/Tran_Award/Tran_AwardCanvas", Tran_AwardCanvas);
    DeclareView("Tran_EffectPar", "SafePanel/Tran_Award/Tran_EffectPar", Tran_EffectPar);
}

SpinWheelHandler* Page_Wheel::Handler() const {
    return _spinWheelHandler.get();
}

void Page_Wheel::OnLoadedUIObj() {
    if (plat::Button* b = Btn_Close.get())
        b->onClick().add(plat::Delegate<>::bind(*this, &Page_Wheel::OnCloseBtnClick));
    if (plat::Button* b = Btn_Wheel.get())
        b->onClick().add(plat::Delegate<>::bind(*this, &Page_Wheel::OnWheelBtnClick));
    if (plat::Button* b = Btn_Get.get())
        b->onClick().add(plat::Delegate<>::bind(*this, &Page_Wheel::OnGetBtnClick));
    Listen(true);
    awardpage::LoadEffectUnder(REFRESH_EFFECT, Tran_SpineRefreshEffect.get(), SortingOrder + 1, false, {});
    if (plat::Node* canvas = Tran_AwardCanvas.get()) {
        DisplayUtil::SetCanvasSortingOrder(DisplayUtil::AddCanvas(canvas, false), SortingOrder + 1);
    }
    ShowPart(Tran_SpineRefreshEffect.get(), false);
    if (plat::Node* wheel = Tran_Wheel.get()) {
        SpinWheelHandler* handler = wheel->getComponent<SpinWheelHandler>();
        if (!handler) handler = &wheel->addComponent<SpinWheelHandler>();
        _spinWheelHandler = plat::Ref<SpinWheelHandler>(*handler);
    }
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* ring = resources && Tran_LightSpinePar.alive()
                           ? resources->LoadGameObject(LIGHT_RING, Tran_LightSpinePar.get())
                           : nullptr;
    if (plat::SkeletonGraphic* light = ring ? ring->getComponent<plat::SkeletonGraphic>() : nullptr) {
        light->setRaycastTarget(false);
        _lightSpine = plat::Ref<plat::SkeletonGraphic>(*light);
    } else {
        if (ring) ring->destroy();
        LogUtil::LogError(std::string("Page_Wheel: 转盘灯光加载失败 ") + LIGHT_RING);
    }
    if (ParticleEntity* glow =
            awardpage::LoadEffectUnder(BACK_GLOW, Tran_EffectPar.get(), SortingOrder, false, {}))
        glow->SetLocalScale(2.0f);
    ShowPart(NodeOf(Btn_Close), true);
    ShowPart(Tran_Award.get(), false);
    if (WheelAds* ads = WheelAds::Current()) ads->RecordAdsBtnShow();
    MemoryHelper::SetWheelFirstOpen(true);
}

void Page_Wheel::Listen(bool on) {
    if (on == _listening) return;
    _listening = on;
    MessageHandler loaded = MessageHandler::Keyed(this, ADS_LOADED_MESSAGE,
                                                  [this](const IMessage&) { OnAdsLoadingSuccessMsg(); });
    MessageHandler reset =
        MessageHandler::Keyed(this, RESET_MESSAGE, [this](const IMessage&) { OnReceivedResetWheelInfo(); });
    const GameManager::LifeCircleCallback resume =
        GameManager::LifeCircleCallback::bind(*this, &Page_Wheel::HandleOnResume);
    GameManager* game = GameManager::instance();
    if (on) {
        MessageDispatcher::AddListener(ADS_LOADED_MESSAGE, std::move(loaded));
        MessageDispatcher::AddListener(RESET_MESSAGE, std::move(reset));
        if (game) game->AddHandleOnResume(resume);
    } else {
        MessageDispatcher::RemoveListener(ADS_LOADED_MESSAGE, loaded);
        MessageDispatcher::RemoveListener(RESET_MESSAGE, reset);
        if (game) game->RemoveHandleOnResume(resume);
    }
}

void Page_Wheel::PlayLight(const char* animation) {
    if (plat::SkeletonGraphic* light = _lightSpine.get())
        AnimationHelper::PlayGraphicSpine(light, animation, true);
}

void Page_Wheel::InitData(const ui::WindowArgs&) {
    for (const plat::TweenHandle& wait : _waits) wait.kill();
    _waits.clear();
    _input.Set(false);
    _spinning = false;
    _closing = false;
    ++_spin;
    if (SpinWheelHandler* handler = _spinWheelHandler.get()) handler->ResetData();
    LoadInfo();
}

void Page_Wheel::LoadInfo() {
    PlayLight("burath");
    WheelAds* ads = WheelAds::Current();
    if (!ads || !ads->HasWheel()) {
        LogUtil::LogError("加载转盘数据失败,转盘数据为null");
        return;
    }
    LoadBtnState();
    LoadAwardInfo();
}

void Page_Wheel::LoadBtnState() {
    if (LogUtil::CanShowLog()) LogUtil::Log("LoadBtnState!!!");
    WheelAds* ads = WheelAds::Current();
    if (!ads) return;
    const bool ready = ads->IsRewardAdvertReady();
    const bool open = ads->IsCanShowWheel();
    const bool idle = !_spinning;
    ShowPart(NodeOf(Btn_Wheel), ready && open && idle);
    ShowPart(NodeOf(Txt_Times), idle);
    ShowPart(Tran_Loading.get(), idle && open && !ready);
    ShowPart(NodeOf(Btn_Close), idle);
    ShowPart(NodeOf(Btn_Get), !open);
    if (plat::Text* times = Txt_Times.get()) {
        const std::int32_t left = ads->DayMaxCount() - ads->TurnCount();
        if (left <= 0) {
            DisplayExtensions::SetStr(*times, "rotary_over");
        } else {
            DisplayExtensions::SetStr(*times, "rotary_text", {left});
        }
    }
}

void Page_Wheel::LoadAwardInfo() {
    _wheelPieces.clear();
    WheelAds* ads = WheelAds::Current();
    _spinConfig = ads ? ads->CurrentTurn() : std::nullopt;
    plat::Node* wheel = Tran_Wheel.get();
    if (!_spinConfig || !wheel) {
        LogUtil::LogError("当前轮次的转盘奖励为空!");
        return;
    }
    std::size_t k = 0;
    std::string_view rest = _spinConfig->Award;
    while (!rest.empty() && k < 64) {
        const std::size_t amp = rest.find('&');
        const std::string_view item = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        const std::optional<m3::Award> award =
            CommonHelper::ConvertAward<m3::Award>(item, TableItemCatalog());
        if (!award) continue;
        Sol_WheelPiece* piece = k < wheel->childCount()
                                    ? Sol_WheelPiece::Bind(wheel->child(k))
                                    : Sol_WheelPiece::Initialization("Sol_WheelPiece", wheel);
        if (!piece) break;
        piece->node().setActive(true);
        piece->InitData({*award, k % 2 == 0 ? "wheel_shanye1" : "wheel_shanye2"});
        piece->node().transform().setLocalRotation(
            plat::Quat::fromEuler({0, 0, -kPieceDegrees * static_cast<float>(k)}));
        _wheelPieces.emplace_back(*piece);
        ++k;
    }
}

void Page_Wheel::OnWheelBtnClick() {
    WheelAds* ads = WheelAds::Current();
    if (!ads || _spinning || _closing) return;
    plat::Ref<Page_Wheel> self(*this);
    ads->PlayRewardAdvert(
        [self](bool watched) {
            if (Page_Wheel* page = self.get()) page->OnAdvertClosed(watched);
        },
        [self] {
            if (LogUtil::CanShowLog()) LogUtil::Log("HandleAdsFailed!!!");
            if (Page_Wheel* page = self.get()) page->LoadBtnState();
        });
    ads->RecordSpinClick();
}

void Page_Wheel::OnGetBtnClick() {
    ui::Permanent_FloatTips* tips = ui::Permanent_FloatTips::instance();
    if (!tips) {
        LogUtil::LogError("Page_Wheel: no toast overlay for rotary_over");
        return;
    }
    const GameManager* game = GameManager::instance();
    ui::FloatTipsData tip;
    tip.Content =
        game && game->Localize() ? game->Localize()->GetLocalizeValue("rotary_over", {}) : "rotary_over";
    if (plat::Node* at = NodeOf(Btn_Get)) tip.TargetTran = plat::Ref<plat::Node>(*at);
    tip.Dir = ui::EFloatTipsDirType::Up;
    tips->ShowFloatTips(tip);
}

void Page_Wheel::HandleOnResume() {
    LoadBtnState();
}

void Page_Wheel::OnAdsLoadingSuccessMsg() {
    if (IsAlive() && !_spinning && !_closing) LoadBtnState();
}

void Page_Wheel::OnReceivedResetWheelInfo() {
    OnCloseBtnClick();
}

void Page_Wheel::RefreshSpine() {
    // Resetting a turning wheel would drop its answer: a spin finishes first.
    if (_spinning || _closing) return;
    if (SpinWheelHandler* handler = _spinWheelHandler.get()) handler->ResetData();
    if (plat::Node* holder = Tran_SpineRefreshEffect.get()) {
        holder->setActive(true);
        for (ParticleEntity* effect : holder->getComponentsInChildren<ParticleEntity>(true))
            effect->PlayParticleSystem();
    }
    LoadInfo();
}

void Page_Wheel::OnAdvertClosed(bool watched) {
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("WheelAwardAdsCallBack--{0}!!!", watched ? "True" : "False");
    if (!watched || _spinning || _closing) return;
    StartSpin();
}

void Page_Wheel::StartSpin() {
    WheelAds* ads = WheelAds::Current();
    SpinWheelHandler* handler = _spinWheelHandler.get();
    if (!ads || !handler) return;
    awardpage::PlaySound("sfx_wheelmove");
    _spinning = true;
    _input.Set(true);
    handler->StartSpin(1);
    PlayLight("burath2");
    _spinStarted = platform().time().realtimeSinceStartup();
    LoadBtnState();
    const std::uint64_t spin = ++_spin;
    plat::Ref<Page_Wheel> self(*this);
    // A server that never answers: the wheel stops after the wait; its late answer finds a newer spin.
    _waits.push_back(plat::Tweens::of(platform())
                         .delayedCall(
                             *this, kAnswerSeconds, [this, spin] { OnSpinAnswer(spin, std::nullopt); },
                             plat::TimeBase::Unscaled));
    ads->RequestSpin([self, spin](std::optional<WheelSpinAnswer> answer) {
        if (Page_Wheel* page = self.get()) page->OnSpinAnswer(spin, std::move(answer));
    });
}

bool Page_Wheel::PayOnce(const std::vector<m3::Award>& awards, const std::string& apId,
                         UserDataManager& user) {
    std::vector<std::string>& paid = user.GetUserData().AwardGrants.WheelApIds;
    if (apId.empty() || std::find(paid.begin(), paid.end(), apId) != paid.end()) return false;
    paid.push_back(apId);
    if (paid.size() > AwardGrants::kMaxWheelApIds)
        paid.erase(paid.begin(), paid.end() - static_cast<std::ptrdiff_t>(AwardGrants::kMaxWheelApIds));
    user.SetWheelTurnCount();
    user.ChangePropCount(&awards, kSource, true);
    user.SaveNow();
    return true;
}

void Page_Wheel::OnSpinAnswer(std::uint64_t spin, std::optional<WheelSpinAnswer> answer) {
    if (spin != _spin || !_spinning) return;  // an answer of an earlier spin, or after the wait
    ++_spin;
    for (const plat::TweenHandle& wait : _waits) wait.kill();
    _waits.clear();
    if (!answer || answer->Status != 0) {
        LogUtil::LogError("转盘: 服务器没有给出奖励,status = " +
                          std::to_string(answer ? answer->Status : -1));
        EndSpin();
        return;
    }
    if (LogUtil::CanShowLog()) LogUtil::Log("awardStr = " + LogUtil::ShortText(answer->GetAwards, 200));
    std::vector<m3::Award> awards =
        CommonHelper::ConvertAwards<m3::Award>(answer->GetAwards, TableItemCatalog());
    if (awards.empty()) {
        LogUtil::Log("转盘奖励串错误!");
        EndSpin();
        return;
    }
    // Paid before the stop is shown: a game killed while the wheel eases keeps the award once.
    if (UserDataManager* user = UserDataManager::instance()) PayOnce(awards, answer->ApId, *user);
    std::vector<std::size_t> matches;
    for (std::size_t k = 0; k < _wheelPieces.size(); ++k) {
        const Sol_WheelPiece* piece = _wheelPieces[k].get();
        if (piece && piece->PieceData().Award.Id == awards[0].Id &&
            std::fabs(piece->PieceData().Award.Count - awards[0].Count) < 0.000001f)
            matches.push_back(k);
    }
    if (matches.empty()) {
        LogUtil::LogError("服务器返回的转盘奖励不在奖励列表里!! award = " + awards[0].ToString());
        EndSpin();
        ShowAward(std::move(awards));
        return;
    }
    // Pieces of one award are equally likely; the server's id decides, so a replay stops alike.
    const std::size_t piece = matches[std::hash<std::string>{}(answer->ApId) % matches.size()];
    const double waited = platform().time().realtimeSinceStartup() - _spinStarted;
    if (waited >= kStopAfter) {
        StopOn(piece, std::move(awards));
        return;
    }
    _waits.push_back(plat::Tweens::of(platform())
                         .delayedCall(
                             *this, kStopAfter - waited, [this, piece, awards] { StopOn(piece, awards); },
                             plat::TimeBase::Unscaled));
}

void Page_Wheel::StopOn(std::size_t piece, std::vector<m3::Award> awards) {
    SpinWheelHandler* handler = _spinWheelHandler.get();
    if (!handler) {
        EndSpin();
        ShowAward(std::move(awards));
        return;
    }
    handler->EndSpinHandler = [self = plat::Ref<Page_Wheel>(*this), awards] {
        Page_Wheel* page = self.get();
        if (!page) return;
        awardpage::PlaySound("sfx_wheel_get_award");
        page->PlayLight("burath");
        page->_spinning = false;
        page->_input.Set(false);
        page->ShowAward(awards);
    };
    handler->StopSpin(360.0f - kPieceDegrees * static_cast<float>(piece), 0.5f);
}

void Page_Wheel::EndSpin() {
    if (SpinWheelHandler* handler = _spinWheelHandler.get()) handler->ResetData();
    PlayLight("burath");
    _spinning = false;
    _input.Set(false);
    LoadBtnState();
}

void Page_Wheel::ShowAward(std::vector<m3::Award> awards) {
    if (_closing) return;
    _closing = true;
    GeneralAwardData data;
    data.Awards = std::move(awards);
    data.ShowType = EGeneralAwardShowType::AppearInPlace;
    data.IsBlockInteract = true;
    data.HandleOnCloseAction = [] { MessageDispatcher::SendMessage(WHEEL_INFO_MESSAGE); };
    ReturnBack(1, {}, true, false, nullptr);
    if (ui::WindowHandler* windows = ui::WindowHandler::Current())
        windows->ShowWindow("Page_AwardGeneral", {data});
}

void Page_Wheel::OnCloseBtnClick() {
    if (_spinning || _closing) return;
    if (SpinWheelHandler* handler = _spinWheelHandler.get();
        handler && handler->GetWheelState() != SpinWheelStateType::None)
        return;
    _closing = true;
    ReturnBack(1, {}, true, false, nullptr);
}

void Page_Wheel::OnRelease() {
    Listen(false);
    for (const plat::TweenHandle& wait : _waits) wait.kill();
    _waits.clear();
    ++_spin;
    _spinning = false;
    _input.Set(false);
    // A wheel still turning stops here; one at rest keeps showing where it stopped as the page leaves.
    if (SpinWheelHandler* handler = _spinWheelHandler.get()) {
        handler->EndSpinHandler = {};
        if (handler->GetWheelState() != SpinWheelStateType::None) handler->ResetData();
    }
    plat::Tweens::of(platform()).killTarget(*this);
}

}  // namespace m3
