/*
 * Draws the sign-in days as tiles, pays today's award at most once per claim shown, and then plays
 * its presentation. InitData pays before anything is drawn, builds the tiles with today's gift
 * still closed, and schedules three steps, the last of which opens Page_AwardBoxOpen. That page's
 * message leads to ShowAward, which redraws today as signed and lets the page close. _isShowAward
 * carries this state: it decides how today's tile looks and whether the close button works. With
 * nothing paid now, the tiles are drawn and closing is allowed at once.
 */
#include "pages/rewards/Page_SignIn.h"

#include "pages/rewards/AwardBoxOpenData.h"
#include "pages/rewards/AwardPageSupport.h"
#include "pages/rewards/Page_AwardBoxOpen.h"
#include "pages/rewards/SignInGrant.h"

#include "data/UserDataManager.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/storage/MemoryHelper.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <nlohmann/json.hpp>

#include <any>
#include <memory>

namespace m3 {

namespace {

// The stored table as the page shows it; empty for text that is not a list of days.
std::vector<Awards> ReadStoredDays() {
    // Parsing with exceptions off turns missing or broken text into a discarded value, which then
    // fails the array test below.
    const nlohmann::json list =
        nlohmann::json::parse(MemoryHelper::GetDailySignInfo().value_or(""), nullptr, false);
    std::vector<Awards> days;
    if (!list.is_array()) {
        LogUtil::LogError("Page_SignIn: 签到奖励列表无法读取");
        return days;
    }
    for (const nlohmann::json& item : list) {
        if (days.size() == Page_SignIn::kMaxDays) {
            LogUtil::LogError("Page_SignIn: 签到奖励超过7天,多余的不显示");
            break;
        }
        std::optional<Awards> day = ReadAwards(item.dump());
        if (!day) {
            LogUtil::LogError("Page_SignIn: 签到奖励列表无法读取");
            // One unreadable day drops the whole table: a tile's day number is its index plus one,
            // so skipping an entry would renumber the days after it.
            return {};
        }
        days.push_back(std::move(*day));
    }
    return days;
}

}  // namespace

Page_SignIn::Page_SignIn() {
    CacheRepeat = true;
    IsHideSameWindowTypeWindow = false;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsHandleShadeClick = true;
    IsCallSystemBack = true;
    CacheAssets = {"Sol_SignDay", "Sol_Award_Sign", "spine_ui_common_giftbox", "Sol_Award", EFFECT};
    DeclareView("Btn_Close", "SafePanel/Frame/Btn_Close", Btn_Close);
    DeclareView("Tran_SignDayPar", "SafePanel/Frame/Tran_SignDayPar", Tran_SignDayPar);
}

void Page_SignIn::OnLoadedUIObj() {
    if (plat::Button* close = Btn_Close.get())
        close->onClick().add(plat::Delegate<>::bind(*this, &Page_SignIn::OnCloseBtnClick));
    Listen(true);
}

void Page_SignIn::Listen(bool on) {
    // Both OnLoadedUIObj and InitData switch listening on, and this test keeps that from
    // registering twice. InitData needs its own call because OnRelease switches listening off.
    if (on == _listening) return;
    _listening = on;
    // Removal passes a newly built handler, so it has to be matched by its key of page and
    // message, not by the lambda.
    MessageHandler handler =
        MessageHandler::Keyed(this, Page_AwardBoxOpen::OPEN_MESSAGE, [this](const IMessage& m) {
            // Only a std::string naming this page counts; ShowGetAwardAni puts the same text into
            // FromePage, so the two must change together.
            const auto* from = std::any_cast<std::string>(&m.Data);
            if (from && *from == "Page_SignIn") ShowAward();
        });
    if (on) {
        MessageDispatcher::AddListener(Page_AwardBoxOpen::OPEN_MESSAGE, std::move(handler));
    } else {
        MessageDispatcher::RemoveListener(Page_AwardBoxOpen::OPEN_MESSAGE, handler);
    }
}

void Page_SignIn::After(double seconds, void (Page_SignIn::*step)()) {
    // The handle is kept so that InitData and OnRelease can stop a pending step. Delays count from
    // this call and are not chained.
    _steps.push_back(
        plat::Tweens::of(platform()).delayedCall(*this, seconds, [this, step] { (this->*step)(); }));
}

void Page_SignIn::InitData(const ui::WindowArgs&) {
    Listen(true);
    for (const plat::TweenHandle& step : _steps) step.kill();
    _steps.clear();
    _isShowAward = false;
    _paidNow = false;
    _closing = false;
    _todayAwards.clear();
    _serverDay = 0;
    const std::optional<DailySignClaim> claim = SignInGrant::CurrentClaim();
    UserDataManager* user = UserDataManager::instance();
    if (claim) {
        _signDayList = claim->Days;
        if (_signDayList.size() > kMaxDays) _signDayList.resize(kMaxDays);
        _continueDays = claim->Day;
        _serverDay = claim->ServerDay;
        // Paid before anything shows it: the archive holds the grant and its day from here. A day
        // outside the table pays nothing and no tile is today's.
        const bool inTable = SignInGrant::TodayOf(*claim) && static_cast<std::size_t>(claim->Day) <= kMaxDays;
        _paidNow = inTable && user && SignInGrant::PayToday(*claim, *user);
        // A day paid already shows as signed.
        _isShowAward = !_paidNow;
    } else {
        if (!claim) LogUtil::Log("Page_SignIn: 本次运行没有服务器的签到领取,不发放奖励");
        _signDayList = ReadStoredDays();
        _continueDays = MemoryHelper::GetDailySignContinueDays();
        // Nothing is paid: only the tiles, and the close at once. Today's tile keeps its gift.
        _isShowAward = false;
    }
    // Must follow the choice of _isShowAward, which it reads, and precede the steps, which use the
    // _current, _todayAwards and _hideBox it sets. Without a claim the flag is false while
    // drawing, so today's gift stays closed, and turns true just afterwards to allow closing.
    UpdateSignDays();
    if (_paidNow) {
        After(0.8, &Page_SignIn::ShowCaidai);
        After(0.8, &Page_SignIn::ChangeBigAwardImg);
        After(1.3, &Page_SignIn::ShowGetAwardAni);
    } else {
        _isShowAward = true;
    }
}

void Page_SignIn::UpdateSignDays() {
    _days.clear();
    _current = {};
    plat::Node* par = Tran_SignDayPar.get();
    if (!par) return;
    // Dead now, freed at the frame's end: the new tiles follow them.
    for (std::size_t i = 0; i < par->childCount(); ++i) par->child(i).destroy();
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("continueDay:{0}", _continueDays);
    const std::size_t n = _signDayList.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t d = static_cast<std::int32_t>(i) + 1;
        Sol_SignDay* tile = Sol_SignDay::Initialization("Sol_SignDay", par, false, true, true, "", false);
        if (!tile) break;
        SignDayData data;
        data.Award = _signDayList[i];
        data.Day = d;
        // With _continueDays at 3, indexes 0 to 2 count as signed and day 3 is also today; with 0,
        // no tile is either.
        data.IsSignIn = static_cast<std::int32_t>(i) < _continueDays;
        data.IsToDay = _continueDays == d;
        // The last tile stands alone at the bottom centre, however many there are; the others fill
        // rows of three. Index 3 gives (-305, -343), index 5 gives (305, -343), and with seven
        // days index 6 lands at (0, -686).
        const plat::Vec3 at = i + 1 == n ? plat::Vec3{0, -686, 0}
                                         : plat::Vec3{(static_cast<float>(i % 3) - 1) * 305.0f,
                                                      static_cast<float>(i / 3) * -343.0f, 0};
        SolWidget::SetLocalPosition(tile->node(), at);
        // Today before the award was shown: the gift still closed.
        const bool showingToday = data.IsToDay && !_isShowAward;
        if (showingToday) {
            _todayAwards = data.Award.awards;
            // The count already includes today, so the signed mark is taken back until ShowAward
            // redraws the tiles.
            data.IsSignIn = false;
        }
        tile->InitData(data);
        if (showingToday)
            _hideBox = tile->GetVisibleBoxGo() ? plat::Ref<plat::Node>(*tile->GetVisibleBoxGo())
                                               : plat::Ref<plat::Node>();
        _days.emplace_back(*tile);
        if (data.IsToDay) _current = plat::Ref<Sol_SignDay>(*tile);
    }
}

void Page_SignIn::ShowCaidai() {
    Sol_SignDay* day = _current.get();
    plat::Node* box = day ? day->GetHideBoxGo() : nullptr;
    if (!box) return;
    const plat::Vec3 at = box->transform().localPosition();
    awardpage::LoadEffectUnder(EFFECT, &day->node(), SortingOrder + 1, true, {at.x - 20, at.y + 80, 0});
}

void Page_SignIn::ChangeBigAwardImg() {
    Sol_SignDay* day = _current.get();
    if (!day || _continueDays != Sol_SignDay::kBigDay) return;
    if (plat::Node* box = day->GetHideBoxGo()) box->setActive(true);
    // Started at 0.8 s and lasting 0.5 s, the fade ends at 1.3 s, just when ShowGetAwardAni is
    // due.
    if (plat::Image* copy = day->Img_Box_Copy.get()) plat::Tweens::of(platform()).fade(*copy, 0.0f, 0.5);
}

// Presentation only, since InitData has already paid. The big day gets its own record type and
// skin, and the tile's gift is hidden as its world position becomes the start of the box's flight.
void Page_SignIn::ShowGetAwardAni() {
    std::shared_ptr<AwardBoxOpenDataBase> box;
    if (_continueDays == Sol_SignDay::kBigDay) {
        box = std::make_shared<SignSpecialAwardBoxOpenData>();
        box->SkinName = "box_4";
    } else {
        box = std::make_shared<SignNormalAwardBoxOpenData>();
        box->SkinName = "box_3";
    }
    box->Awards = _todayAwards;
    box->FromePage = "Page_SignIn";
    box->DoubleDay = _serverDay;
    if (plat::Node* hidden = _hideBox.get()) {
        hidden->setActive(false);
        box->BoxFlyStartPos = hidden->transform().position();
    }
    // The argument is held as a shared_ptr to the base type; an any_cast on the receiving side has
    // to name exactly that type, not the derived record.
    if (ui::WindowHandler* windows = ui::WindowHandler::Current())
        windows->ShowWindow("Page_AwardBoxOpen", {std::shared_ptr<AwardBoxOpenDataBase>(box)});
}

void Page_SignIn::ShowAward() {
    // A repeated message stops here, so the tiles are rebuilt only once per presentation.
    if (_isShowAward) return;
    _isShowAward = true;
    UpdateSignDays();
}

void Page_SignIn::OnCloseBtnClick() {
    // While a paid award waits for the box page's message, the button does nothing; after that the
    // first click closes and later ones are ignored.
    if (!_isShowAward || _closing) return;
    _closing = true;
    ReturnBack(1, {}, true, false, nullptr);
}

void Page_SignIn::OnRelease() {
    for (const plat::TweenHandle& step : _steps) step.kill();
    _steps.clear();
    plat::Tweens::of(platform()).killTarget(*this);
    // The listener's lambda captures this, so it must not stay registered once the page is
    // released.
    Listen(false);
}

}  // namespace m3
