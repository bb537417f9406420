/*
 * Shows three consecutive steps of a reward chain and plays what follows when the current one is
 * taken. The chain comes from HttpWrapper and the place in it from UserDataManager, both read
 * afresh through Steps() and Progress(). OnBuyTreasureClick takes a free step itself or hands a
 * priced one to the payment hook; both ways meet in Complete, which flies the awards, then ticks
 * the row in place or moves the rows up. The playing flag shuts out further taps and patch redraws
 * meanwhile. Tween callbacks capture the page directly, so their handles are collected in _running
 * for OnRelease to kill.
 */
#include "pages/events/Page_EndlessTreasure.h"

#include "pages/events/EventPageHooks.h"
#include "pages/events/Page_MedalActivityRank.h"
#include "pages/events/RankingStandings.h"
#include "pages/rewards/AwardPageSupport.h"
#include "pages/rewards/PackAwardWidgets.h"

#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "device/CustomTimer.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_FloatAwards.h"
#include "ui/overlays/Permanent_FloatTips.h"
#include "ui/overlays/UiPlacement.h"

#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"
#include "core/app/MessageDispatcher.h"
#include "core/config/GameConfig.h"
#include "core/storage/ActivityType.h"
#include "core/storage/LiveEventKeys.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"
#include "core/util/EnumName.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace m3::events {

namespace {

// Under another parent at the same world position (a rect's place follows its anchored position).
void reparentInPlace(plat::Node& node, plat::Node* parent) {
    if (!parent) return;
    // Read before the parent changes: the same local values under the new parent would mean
    // another place on screen.
    const plat::Vec3 world = ui::UiPlacement::Position(node);
    node.setParent(parent, false);
    ui::UiPlacement::SetPosition(node, world);
}

// A row's slide along one axis of its rect to 0.
plat::TweenHandle slideHome(plat::Tweens& tweens, plat::Node& node, int axis, double seconds) {
    // A rect is moved through its anchored position; a node without one falls back to its local
    // position, so both kinds end at 0 on the given axis.
    plat::RectTransform* rect = node.getComponent<plat::RectTransform>();
    if (!rect) return tweens.localMoveAxis(node, axis, 0.0f, seconds);
    return tweens.anchorMoveAxis(*rect, axis, 0.0f, seconds);
}

}  // namespace

// Awards and progress change in memory first and share the one save, so a stop between two saves
// cannot leave the awards stored with the step still open to take.
void Page_EndlessTreasure::TakeFreeStep(EndlessTreasureData& step, UserDataManager& user) {
    for (const AwardBoxBaseData& award : step.ClientAward())
        user.ChangePropCount(std::string_view(award.award), 0, true);
    user.AddEndlessTreasureProgress(1);
    user.SaveNow();
}

Page_EndlessTreasure::Page_EndlessTreasure() {
    IsCallSystemBack = true;
    IsPlayFullScreenAudio = true;
    CacheAssets = {"Sol_Clock_Yellow", "Sol_EndlessTreasureItem", "Sol_Award_EndlessTreasure",
                   "spine_ui_commonboxtype1", Sol_EndlessTreasureItem::kLockSpine};
    const std::string ani = "SafePanel/Tran_Ani/";
    const std::string center = ani + "Anchor/Tran_Center/";
    DeclareView("Tran_Ani", "SafePanel/Tran_Ani", Tran_Ani);
    DeclareView("Btn_Close", ani + "Btn_Close", Btn_Close);
    DeclareView("Tran_LeftTime", ani + "Tran_LeftTime", Tran_LeftTime);
    DeclareView("Tran_Clock", ani + "Tran_LeftTime/Tran_Clock", Tran_Clock);
    DeclareView("Txt_LeftTime", ani + "Tran_LeftTime/Txt_LeftTime", Txt_LeftTime);
    DeclareView("Tran_Effect", ani + "Anchor/Tran_Effect", Tran_Effect);
    DeclareView("Tran_Center", ani + "Anchor/Tran_Center", Tran_Center);
    DeclareView("Txt_Title", center + "Txt_Title", Txt_Title);
    // The node names count from 1 and the array from 0: Tran_Item1 binds to Tran_Item[0], the top
    // slot.
    for (std::size_t k = 0; k < Tran_Item.size(); ++k) {
        const std::string name = "Tran_Item" + std::to_string(k + 1);
        DeclareView(name, center + name, Tran_Item[k]);
    }
    DeclareView("Txt_Des", center + "Txt_Des", Txt_Des);
    DeclareView("Tran_Mask", ani + "Tran_Mask", Tran_Mask);
}

void Page_EndlessTreasure::OnLoadedUIObj() {
    _clockSol = BindPageClock(Tran_Clock.get(), 1.0f);
    // Slots start hidden and are turned on as their row is made, so a chain shorter than three
    // steps leaves the spare slots dark.
    for (const plat::Ref<plat::Node>& slot : Tran_Item)
        if (plat::Node* node = slot.get()) node->setActive(false);
    if (plat::Button* close = Btn_Close.get())
        close->onClick().add(
            plat::Delegate<>::bind(static_cast<ui::UIBase&>(*this), &ui::UIBase::OnCloseBtnClick));
    // Both listeners hold this page, so OnRelease has to remove them with the same message and
    // method pairs.
    MessageDispatcher::AddListener(kPatchMessage,
                                   MessageHandler(this, &Page_EndlessTreasure::OnPatchMessage));
    MessageDispatcher::AddListener(kDataMessage, MessageHandler(this, &Page_EndlessTreasure::OnDataMessage));
    DisplayUtil::SetCanvasSortingOrder(Tran_Center.get(), SortingOrder + 5);
    DisplayUtil::SetCanvasSortingOrder(Tran_LeftTime.get(), SortingOrder + 5);
    // Without a config, or on another channel, the close button and the time keep the places the
    // layout gave them.
    const GameConfig* config = GameConfig::TryCurrent();
    if (config && config->ChannelType == EChannelType::WeChatMiniGame) {
        AnchorAt(Btn_Close.get() ? &Btn_Close->node() : nullptr, {-100, -170});
        AnchorAt(Tran_LeftTime.get(), {197, -160});
    }
    SetPlayingState(false);
}

// Missing activity info counts as an empty chain, so callers need no null check of their own
// before comparing the progress with it.
std::int32_t Page_EndlessTreasure::Steps() const {
    const HttpWrapper* http = HttpWrapper::instance();
    return http && http->EndlessTreasureActivityInfo
               ? static_cast<std::int32_t>(http->EndlessTreasureActivityInfo->config.size())
               : 0;
}

std::int32_t Page_EndlessTreasure::Progress() const {
    const UserDataManager* user = UserDataManager::instance();
    return user ? user->GetEndlessTreasureProgress() : 0;
}

// Bad or empty chain data ends here with a log: no countdown is hooked up and no rows are created.
// The red dot is cleared after that check, so a failed opening leaves it as it was.
void Page_EndlessTreasure::InitData(const ui::WindowArgs&) {
    const HttpWrapper* http = HttpWrapper::instance();
    if (!http || !http->EndlessTreasureActivityInfo || http->EndlessTreasureActivityInfo->config.empty()) {
        LogUtil::LogError("无尽宝藏EndlessTreasureActivityInfo数据错误");
        return;
    }
    LiveEventKeys::SetCityRedDot(NameOf(EActivityType::EndlessTreasure), false);
    LoadUI();
    _endlessTreasureItemList.clear();
    _creation = startTask(CreateRows(Progress()), "Page_EndlessTreasure.CreateRows");
}

// Works as a coroutine that handles one slot per frame, which staggers the entrances by a frame
// each. The progress is the value at the start of the task, so the rows agree with each other even
// if the stored one changes between frames.
plat::Task Page_EndlessTreasure::CreateRows(std::int32_t progress) {
    co_await plat::nextFrame();
    const GameManager* game = GameManager::instance();
    const float width = game ? game->GetRootCanvasWidth() : 1080.0f;
    for (std::int32_t k = 0; k < EndlessTreasureWindow::kRows; ++k) {
        plat::Node* slot = Tran_Item[static_cast<std::size_t>(k)].get();
        if (slot && slot->childCount() > 0 && EndlessTreasureWindow::StepOf(k, Steps(), progress)) {
            slot->setActive(true);
            if (Sol_EndlessTreasureItem* row = Sol_EndlessTreasureItem::Bind(slot->child(0))) {
                plat::Node& at = row->node();
                // Starts one canvas width to the right of its slot and slides to x 0; with a width
                // of 1080 the row travels from 1080 to 0.
                ui::UiPlacement::SetLocalPosition(at, {width, 0.0f, 0.0f});
                _running.push_back(slideHome(plat::Tweens::of(platform()), at, 0, kEnterSeconds)
                                       .setEase(plat::Ease::OutBack));
                InitRow(*row, k, progress);
                // The list is what RowAt, the moves and the clean-up walk through, so a row
                // missing from it would be neither moved nor released.
                _endlessTreasureItemList.emplace_back(*row);
            }
        }
        co_await plat::nextFrame();
    }
}

std::optional<EndlessTreasureData> Page_EndlessTreasure::GetEndlessTreasureData(std::int32_t index,
                                                                                std::int32_t progress) const {
    const std::int32_t steps = Steps();
    const std::optional<std::int32_t> step = EndlessTreasureWindow::StepOf(index, steps, progress);
    if (!step) return std::nullopt;
    // Steps() is 0 when the wrapper or its info is missing, and an empty chain has no step to
    // find, so a found step means both pointers are set here.
    return HttpWrapper::instance()->EndlessTreasureActivityInfo->config[static_cast<std::size_t>(*step)];
}

void Page_EndlessTreasure::InitRow(Sol_EndlessTreasureItem& row, std::int32_t slot, std::int32_t progress) {
    const std::optional<EndlessTreasureData> step = GetEndlessTreasureData(slot, progress);
    if (!step) return;
    // The state depends on the place in the whole chain, not on the slot. With the window starting
    // at step 4, slot 1 is step 5, and that 5 is compared with the progress.
    const std::int32_t index = EndlessTreasureWindow::Start(Steps(), progress) + slot;
    row.InitData(*step, slot, EndlessTreasureWindow::StateOf(index, progress),
                 [this](Sol_EndlessTreasureItem& tapped) { OnBuyTreasureClick(tapped); });
}

// Looks a row up by the slot node it hangs under, because MoveRows changes parents and leaves the
// list order alone. After the top row was taken once, list entry 0 stands in slot 2.
Sol_EndlessTreasureItem* Page_EndlessTreasure::RowAt(std::int32_t slot) const {
    if (slot < 0 || slot >= EndlessTreasureWindow::kRows) return nullptr;
    const plat::Node* holder = Tran_Item[static_cast<std::size_t>(slot)].get();
    for (const plat::Ref<Sol_EndlessTreasureItem>& row : _endlessTreasureItemList)
        if (row.get() && row->node().parent() == holder) return row.get();
    return nullptr;
}

// The flag is what the code checks and the mask is its visible side, so they change together here.
// Each sequence that turns it on has to turn it off at its end, or the page stops answering taps.
void Page_EndlessTreasure::SetPlayingState(bool on) {
    _isPlayingEndlessTreasureAnimation = on;
    if (plat::Node* mask = Tran_Mask.get()) mask->setActive(on);
}

void Page_EndlessTreasure::OnBuyTreasureClick(Sol_EndlessTreasureItem& row) {
    if (_isPlayingEndlessTreasureAnimation) return;
    // A locked row answers with its lock's click animation, then goes back to breathing, and a
    // tip. The playing flag stays off, so the current row can still be tapped meanwhile.
    if (row.State() == ETreasureRowState::Locked) {
        row.PlayLock("click", [held = plat::Ref<Sol_EndlessTreasureItem>(row)] {
            if (Sol_EndlessTreasureItem* r = held.get()) r->PlayLock("breath");
        });
        if (ui::Permanent_FloatTips* tips = ui::Permanent_FloatTips::instance())
            tips->ShowFloatTips({Localized(kLockedTip), {}, ui::EFloatTipsDirType::Up});
        return;
    }
    // A completed row ends here without a response.
    if (row.State() != ETreasureRowState::Current) return;
    HttpWrapper* http = HttpWrapper::instance();
    UserDataManager* user = UserDataManager::instance();
    if (!http || !user) return;
    // Set before the payment starts, so a second tap while the shop is open cannot begin another
    // purchase.
    SetPlayingState(true);
    // Read before the step is taken, since both ways raise the stored progress. Everything later
    // is measured against it: with 3 here, a taken step must leave 4.
    const std::int32_t before = Progress();
    // A copy, so the step in hand stays the same whatever happens to the row's own data
    // afterwards.
    EndlessTreasureData step = row.Data();
    // An empty product name marks a free step, which is granted on the spot without the shop.
    if (step.iap_name.empty()) {
        TakeFreeStep(step, *user);
        Complete(row, before);
        return;
    }
    const ShopInfo* item = http->GetEndlessTreasureShopInfoByIapName(step.iap_name);
    const EventPageHooks& hooks = EventPageHooks::Current();
    // Nothing has been stored yet at this point, so giving up takes no more than the notice and
    // lifting the block on taps.
    if (!item || !hooks.StartPay) {
        if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->ShowWindow(kNoNetPage);
        SetPlayingState(false);
        return;
    }
    // The product is saved before the payment begins, so a session that ends in the middle of it
    // still has a record of what was being bought.
    user->SetEndlessTreasureCurrentIapId(step.iap_name);
    user->SaveNow();
    // The payment can answer after the page has closed, so the callbacks hold references and test
    // them before use instead of capturing this.
    const plat::Ref<Page_EndlessTreasure> page(*this);
    const plat::Ref<Sol_EndlessTreasureItem> held(row);
    // The once flag is shared rather than held by value: copies of the callback then see the same
    // flag, and a repeated success does not play the completion twice.
    hooks.StartPay(
        *item,
        [page, held, before, once = std::make_shared<bool>(false)] {
            // The shop rules granted the awards and advanced the progress; this page only shows it,
            // once a purchase.
            Page_EndlessTreasure* self = page.get();
            Sol_EndlessTreasureItem* taken = held.get();
            if (!self || !taken || *once) return;
            *once = true;
            // With 3 before the purchase, only 4 fits the animation of a single step. For another
            // value the rows are redrawn from the stored progress instead, which is right for
            // whatever number it holds.
            if (self->Progress() != before + 1) {
                LogUtil::LogError("Page_EndlessTreasure: the purchase left the progress at " +
                                  std::to_string(self->Progress()));
                self->SetPlayingState(false);
                self->RedrawRows();
                return;
            }
            self->Complete(*taken, before);
        },
        [page, before](std::int32_t code) {
            LogUtil::Log("Page_EndlessTreasure: purchase failed, code " + std::to_string(code));
            Page_EndlessTreasure* self = page.get();
            // Taps are allowed again only if the progress has not moved. If it already went from 3
            // to 4, the step was granted and the completion sequence is the one to lift the block.
            if (self && self->IsPlaying() && self->Progress() == before) self->SetPlayingState(false);
        });
}

// Runs on unscaled time, so a changed game speed does not stretch the wait. The handle goes into
// _running because the callers' functions use the page, which must not be reached after release.
void Page_EndlessTreasure::After(double seconds, std::function<void()> fn) {
    _running.push_back(
        plat::Tweens::of(platform()).delayedCall(*this, seconds, std::move(fn), plat::TimeBase::Unscaled));
}

// Expects the stored progress to be advanced already. The awards fly before the row animates,
// because their start points and contents are read from its widgets, and a move later gives the
// row another step.
void Page_EndlessTreasure::Complete(Sol_EndlessTreasureItem& row, std::int32_t before) {
    const std::int32_t after = before + 1;
    row.SetState(ETreasureRowState::Completed);
    ShowAwardsFlying(row);
    if (EndlessTreasureWindow::Rotates(Steps(), before))
        CompleteAndMove(row, after);
    else
        CompleteAtEnd(row, after);
}

// Used when the window stays where it is: the button shrinks, the tick pops up, and after a second
// the next row's lock opens. Rows keep their slots and data.
void Page_EndlessTreasure::CompleteAtEnd(Sol_EndlessTreasureItem& row, std::int32_t after) {
    // This page listens too, and its LoadUI then sees the new progress. After step 10 of 10 it
    // goes to OnTimeEnd, which shows 0 left but keeps the page open while the countdown runs.
    MessageDispatcher::SendMessage(kDataMessage);
    plat::Tweens& tweens = plat::Tweens::of(platform());
    plat::Node* bg = row.Img_BtnBg.get();
    plat::Node* check = row.Img_Check.get();
    // Without the two images there is nothing to animate, so the row goes straight to its
    // completed look and taps are allowed again.
    if (!bg || !check) {
        row.ShowCompleted(true);
        SetPlayingState(false);
        return;
    }
    const plat::Ref<Sol_EndlessTreasureItem> held(row);
    _running.push_back(tweens.scale(*bg, 0.0f, 0.2).onComplete([this, held, after] {
        Sol_EndlessTreasureItem* taken = held.get();
        if (!taken || !taken->Img_Check.get()) return;
        plat::Node& tick = *taken->Img_Check;
        tick.setActive(true);
        tick.transform().setLocalScale({0.0f, 0.0f, 1.0f});
        _running.push_back(plat::Tweens::of(platform())
                               .scale(tick, 1.0f, 0.2)
                               .setEase(plat::Ease::OutBack)
                               .onComplete([this, held, after] {
                                   Sol_EndlessTreasureItem* done = held.get();
                                   if (done) done->ShowCompleted(true);
                                   // The row that became current unlocks; past the last step none does.
                                   const std::int32_t slot =
                                       after - EndlessTreasureWindow::Start(Steps(), after);
                                   // The slot is the step's distance from the window's start: with
                                   // a window from 7 to 9 and 8 steps taken, step 8 stands in slot
                                   // 1. With all 10 taken there is no next row.
                                   Sol_EndlessTreasureItem* next = after < Steps() ? RowAt(slot) : nullptr;
                                   if (!next) {
                                       SetPlayingState(false);
                                       return;
                                   }
                                   const plat::Ref<Sol_EndlessTreasureItem> unlocking(*next);
                                   After(1.0, [this, unlocking] {
                                       Sol_EndlessTreasureItem* r = unlocking.get();
                                       if (!r) return;
                                       awardpage::PlaySound(Sol_EndlessTreasureItem::kUnlockSound);
                                       r->PlayLock("in", [this, unlocking] {
                                           if (Sol_EndlessTreasureItem* u = unlocking.get()) {
                                               // Becomes current after the lock has opened and
                                               // before the block on taps is lifted, so the first
                                               // tap let through finds a row that can be taken.
                                               u->SetState(ETreasureRowState::Current);
                                               u->ShowLock(false);
                                           }
                                           SetPlayingState(false);
                                       });
                                   });
                               }));
    }));
}

// Used when the window shifts by one step: button away, tick in, the other rows prepared, the
// taken row shrunk to nothing, then MoveRows sends it round to the bottom.
void Page_EndlessTreasure::CompleteAndMove(Sol_EndlessTreasureItem& row, std::int32_t after) {
    plat::Node* bg = row.Img_BtnBg.get();
    plat::Node* check = row.Img_Check.get();
    // The progress is already advanced, so a redraw puts the rows at their new steps without the
    // animation.
    if (!bg || !check) {
        SetPlayingState(false);
        RedrawRows();
        return;
    }
    const plat::Ref<Sol_EndlessTreasureItem> held(row);
    _running.push_back(plat::Tweens::of(platform()).scale(*bg, 0.0f, 0.2).onComplete([this, held, after] {
        Sol_EndlessTreasureItem* taken = held.get();
        if (!taken || !taken->Img_Check.get()) return;
        plat::Node& tick = *taken->Img_Check;
        tick.setActive(true);
        tick.transform().setLocalScale({0.0f, 0.0f, 1.0f});
        _running.push_back(plat::Tweens::of(platform())
                               .scale(tick, 1.0f, 0.2)
                               .setEase(plat::Ease::OutBack)
                               .onComplete([this, held, after] {
                                   // Timed from here, the 0.8 wait and 0.4 shrink put MoveRows at
                                   // about 1.2 seconds. The backgrounds have faded by 0.8, and the
                                   // unlock that BeforeMoving sets for 1.0 starts just before the
                                   // rows slide.
                                   for (const plat::Ref<Sol_EndlessTreasureItem>& r :
                                        _endlessTreasureItemList)
                                       if (r.get()) BeforeMoving(*r);
                                   After(0.8, [this, held, after] {
                                       Sol_EndlessTreasureItem* t = held.get();
                                       if (!t) return;
                                       _running.push_back(plat::Tweens::of(platform())
                                                              .scale(t->node(), 0.0f, 0.4)
                                                              .onComplete([this, held, after] {
                                                                  if (Sol_EndlessTreasureItem* m = held.get())
                                                                      MoveRows(*m, after);
                                                              }));
                                   });
                               }));
    }));
}

// Readies a row for the slot above by fading out the background of its present slot and bringing
// up that of the next: Bg3 to Bg2 for index 2, Bg2 to Bg1 for index 1. Index 0 is the taken row
// and is left alone.
void Page_EndlessTreasure::BeforeMoving(Sol_EndlessTreasureItem& row) {
    plat::Tweens& tweens = plat::Tweens::of(platform());
    if (row.Index == 2) {
        if (plat::Image* bg = row.Img_Bg3.get()) _running.push_back(tweens.fade(*bg, 0.0f, 0.8));
        SetAlpha(row.Img_Bg2.get(), 1.0f);
    } else if (row.Index == 1) {
        const plat::Ref<Sol_EndlessTreasureItem> held(row);
        After(1.0, [held] {
            Sol_EndlessTreasureItem* r = held.get();
            plat::Node* lock = r ? r->LockNode() : nullptr;
            if (!lock) return;
            awardpage::PlaySound(Sol_EndlessTreasureItem::kUnlockSound);
            // Held by the row area while it plays, so it stays in place while the row moves up.
            plat::Node* slot = r->node().parent();
            if (slot && slot->parent()) reparentInPlace(*lock, slot->parent());
            r->PlayLock("in", [held] {
                Sol_EndlessTreasureItem* u = held.get();
                plat::Node* back = u ? u->LockNode() : nullptr;
                if (!back || !u->Tran_Lock.get()) return;
                // The lock goes back under its own row at the origin, because the row comes round
                // again as the locked bottom one and needs it there.
                back->setParent(u->Tran_Lock.get(), false);
                ui::UiPlacement::SetLocalPosition(*back, {0.0f, 0.0f, 0.0f});
                // MoveRows may have made the row current while the lock played; a row that is
                // still locked keeps its lock in view.
                if (u->State() != ETreasureRowState::Locked) u->ShowLock(false);
            });
        });
        if (plat::Image* bg = row.Img_Bg2.get()) _running.push_back(tweens.fade(*bg, 0.0f, 0.8));
        SetAlpha(row.Img_Bg1.get(), 1.0f);
    }
}

// Shifts the rows one slot up and reuses the taken one at the bottom, so no row is created or
// destroyed. Index still holds the old slot throughout the loop, since it changes when a slide
// ends; the branches depend on that.
void Page_EndlessTreasure::MoveRows(Sol_EndlessTreasureItem& taken, std::int32_t after) {
    plat::Tweens& tweens = plat::Tweens::of(platform());
    // Counts the slides under way and is shared by their callbacks, so the last one to finish,
    // whichever it is, allows taps again.
    auto left = std::make_shared<int>(0);
    for (const plat::Ref<Sol_EndlessTreasureItem>& ref : _endlessTreasureItemList) {
        Sol_EndlessTreasureItem* row = ref.get();
        if (!row) continue;
        plat::Node& at = row->node();
        if (row == &taken) {
            at.setParent(Tran_Item[2].get(), false);
            // Enters from y -230 and slides to 0 while growing back from the zero scale that
            // CompleteAndMove left.
            ui::UiPlacement::SetLocalPosition(at, {0.0f, kNewRowDrop, 0.0f});
            _running.push_back(tweens.scale(at, 1.0f, 0.5));
            // Slot 2 is looked up at the new progress: with the window now starting at step 5, the
            // row gets step 7.
            if (const std::optional<EndlessTreasureData> step = GetEndlessTreasureData(2, after))
                row->UpdateData(*step);
            row->SetState(ETreasureRowState::Locked);
        } else if (row->Index == 2) {
            // Keeping the world position lets the slide start from where the row stood; otherwise
            // it would jump to the new slot at once.
            reparentInPlace(at, Tran_Item[1].get());
        } else if (row->Index == 1) {
            reparentInPlace(at, Tran_Item[0].get());
            row->SetState(ETreasureRowState::Current);
        }
        ++*left;
        const plat::Ref<Sol_EndlessTreasureItem> held(*row);
        _running.push_back(slideHome(tweens, at, 1, 0.5).onComplete([this, held, left] {
            // Old slots 0, 1 and 2 become 2, 0 and 1, matching the parents set above.
            if (Sol_EndlessTreasureItem* r = held.get()) r->Index = r->Index == 0 ? 2 : r->Index - 1;
            if (--*left == 0) SetPlayingState(false);
        }));
    }
    // The taken row comes back as the locked bottom row.
    if (plat::Node* bg = taken.Img_BtnBg.get())
        bg->transform().setLocalScale(
            {Sol_EndlessTreasureItem::kBtnBgScale, Sol_EndlessTreasureItem::kBtnBgScale, 1.0f});
    // The tick goes back to zero scale and off, ready to pop up when this row is completed again.
    if (plat::Node* check = taken.Img_Check.get()) {
        check->transform().setLocalScale({0.0f, 0.0f, 1.0f});
        check->setActive(false);
    }
    // The row now stands in the bottom slot, so it wears Bg3, the one BeforeMoving fades when it
    // next moves up.
    SetAlpha(taken.Img_Bg1.get(), 0.0f);
    SetAlpha(taken.Img_Bg3.get(), 1.0f);
    taken.ShowLock(true);
    taken.PlayLock("breath");
    // With no rows in the list no slide will ever end, so taps are allowed again here.
    if (*left == 0) SetPlayingState(false);
}

// Display only: the awards were granted before this call. The red dot message goes out even when
// there is no overlay to fly them.
void Page_EndlessTreasure::ShowAwardsFlying(Sol_EndlessTreasureItem& row) {
    MessageDispatcher::SendMessage(kRedDotMessage);
    ui::Permanent_FloatAwards* floats = ui::Permanent_FloatAwards::instance();
    if (!floats) return;
    std::vector<ui::FloatAwardData> flying;
    for (const plat::Ref<Sol_Award_EndlessTreasure>& ref : row.Awards()) {
        Sol_Award_EndlessTreasure* widget = ref.get();
        if (!widget || !widget->node().activeInHierarchy()) continue;
        const std::vector<Award> awards =
            CommonHelper::ConvertAwards<Award>(widget->AwardData.award, TableItemCatalog());
        const plat::Vec3 at = widget->node().transform().position();
        for (std::size_t j = 0; j < awards.size(); ++j) {
            plat::Vec3 from = at;
            // Several awards from one widget are spread sideways so they do not cover each other:
            // three start at -1, 0 and +1 from its centre, two at -1 and 0.
            if (awards.size() > 1) from.x += static_cast<float>(j) - 1.0f;
            flying.push_back({awards[j].Id, awards[j].Count, from});
        }
    }
    if (!flying.empty()) floats->ShowFloatAwards(flying, {1.0f, 0.0f, 0.0f});
}

// Rebuilds the list and every shown row from the stored progress. It relies on each slot still
// holding a row as its first child, which the moves keep true by filling all three slots again.
void Page_EndlessTreasure::RedrawRows() {
    _endlessTreasureItemList.clear();
    const std::int32_t progress = Progress();
    for (std::int32_t k = 0; k < EndlessTreasureWindow::kRows; ++k) {
        plat::Node* slot = Tran_Item[static_cast<std::size_t>(k)].get();
        if (!slot || slot->childCount() == 0) continue;
        const bool shown = EndlessTreasureWindow::StepOf(k, Steps(), progress).has_value();
        slot->setActive(shown);
        if (!shown) continue;
        Sol_EndlessTreasureItem* row = Sol_EndlessTreasureItem::Bind(slot->child(0));
        if (!row) continue;
        // An entrance, a shrink or a move may have left the row off its place or scaled down, so
        // both are reset before it is filled.
        ui::UiPlacement::SetLocalPosition(row->node(), {0.0f, 0.0f, 0.0f});
        row->node().transform().setLocalScale({1.0f, 1.0f, 1.0f});
        InitRow(*row, k, progress);
        _endlessTreasureItemList.emplace_back(*row);
    }
}

void Page_EndlessTreasure::OnPatchMessage(const IMessage&) {
    // During a sequence the rows are already on their way to the new progress, and a redraw would
    // pull them out from under the animation.
    if (_isPlayingEndlessTreasureAnimation) return;
    // Stopped before the redraw; if it went on, the creation task would add rows to the list a
    // second time.
    _creation.stop();
    RedrawRows();
}

void Page_EndlessTreasure::OnDataMessage(const IMessage&) {
    LoadUI();
}

// Decides between a running countdown and the end: time must be left and a step still open. A time
// above 0 also proves that timers is set, since it is 0 without it.
void Page_EndlessTreasure::LoadUI() {
    CustomTimer* timers = EventPageHooks::GameCountdowns();
    const char* flag = HttpWrapper::kEndlessTreasureCountdown;
    const std::int64_t left = timers && timers->ExistTimer(flag) ? timers->GetLeftTime(flag) : 0;
    if (left > 0 && Steps() > 0 && Progress() < Steps()) {
        timers->AddListenerToExistTimer(flag, kPageName,
                                        plat::Delegate<int64_t>::bind(*this, &Page_EndlessTreasure::OnTick),
                                        plat::Delegate<>::bind(*this, &Page_EndlessTreasure::OnTimeEnd));
        OnTick(left);
        return;
    }
    OnTimeEnd();
}

void Page_EndlessTreasure::OnTick(std::int64_t left) {
    // Once the chain is finished the countdown may still tick, and this keeps it from writing over
    // the 0 shown by OnTimeEnd.
    if (left < 1 || Progress() >= Steps()) return;
    Page_MedalActivityRank::ShowLeftTime(Txt_LeftTime.get(), _clockSol.get(), left);
}

// Reached when the countdown ends and also when the chain is finished early, so the timer is read
// again. With 500 seconds left the page stays and shows 0; below 1 it returns to the city page.
void Page_EndlessTreasure::OnTimeEnd() {
    Page_MedalActivityRank::ShowLeftTime(Txt_LeftTime.get(), _clockSol.get(), 0);
    CustomTimer* timers = EventPageHooks::GameCountdowns();
    const char* flag = HttpWrapper::kEndlessTreasureCountdown;
    const std::int64_t left = timers && timers->ExistTimer(flag) ? timers->GetLeftTime(flag) : 0;
    if (left < 1) ReturnBack(kCityPage, {}, true, false, nullptr);
}

void Page_EndlessTreasure::OnRelease() {
    MessageDispatcher::RemoveListener(kPatchMessage,
                                      MessageHandler(this, &Page_EndlessTreasure::OnPatchMessage));
    MessageDispatcher::RemoveListener(kDataMessage,
                                      MessageHandler(this, &Page_EndlessTreasure::OnDataMessage));
    if (CustomTimer* timers = EventPageHooks::GameCountdowns())
        timers->RemoveTimerListerner(HttpWrapper::kEndlessTreasureCountdown, kPageName);
    // The creation task stops before the tweens are killed, so it cannot start another slide
    // behind the clean-up.
    _creation.stop();
    for (const plat::TweenHandle& tween : _running) tween.kill();
    _running.clear();
    // Rows keep their own running tweens apart from the page's, and the list is the way to reach
    // them, so it is cleared last.
    for (const plat::Ref<Sol_EndlessTreasureItem>& row : _endlessTreasureItemList)
        if (row.get()) {
            for (const plat::TweenHandle& tween : row->Running) tween.kill();
            row->Running.clear();
        }
    _endlessTreasureItemList.clear();
    SetPlayingState(false);
}

}  // namespace m3::events
