// The level start screen's event panels and retry scene: which one shows, and how each is filled.

#include "pages/level/LevelFlowServices.h"
#include "pages/level/LevelWidgets.h"
#include "pages/level/Page_LevelDetail.h"
#include "pages/rewards/SolWidget.h"

#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/AnimationHelper.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdio>

namespace m3 {

namespace {

// Chooses at most one event panel for the start screen and fills it from the event services, and
// plays the retry scene's animations. LoadActivityTips is the hub: it stops what the last panel
// left running, hides the panels, then hands over to one loader, which records its choice in
// _panel. A join button sends its request and shows a spinner; the answer comes back as a message
// that either leads to the city or reruns the choice, which also resets the button. The PK
// countdown and the streak bar's completion hold a Ref to the page and check it first, because
// they can fire after the page is gone.
plat::SkeletonGraphic* skeletonIn(plat::Node* holder) {
    if (!holder) return nullptr;
    if (auto* own = holder->getComponent<plat::SkeletonGraphic>()) return own;
    // Without a skeleton of its own, the holder is taken as a wrapper and only its first child is
    // tried; deeper nodes are not searched, so the result may be null.
    return holder->childCount() > 0 ? holder->child(0).getComponent<plat::SkeletonGraphic>() : nullptr;
}

// Plays once, then the loop.
void playThenLoop(plat::SkeletonGraphic* skeleton, const char* once, const char* loop) {
    if (!skeleton) return;
    // The loop starts from a callback once the first animation ends, by which time the widget may
    // be gone; hence the Ref and the check inside. The callback keeps loop as a bare pointer, so
    // callers must pass strings that live that long, such as literals.
    const plat::Ref<plat::SkeletonGraphic> held(*skeleton);
    AnimationHelper::PlayGraphicSpine(skeleton, once, false, [held, loop] {
        if (plat::SkeletonGraphic* s = held.get()) AnimationHelper::PlayGraphicSpine(s, loop, true);
    });
}

void setPlain(plat::Text* text, const std::string& value) {
    levelview::SetPlain(text, value);
}

// Climbs to the topmost ancestor that has a RectTransform, passing over those without one, and
// takes its width as the canvas width. The node itself is the starting candidate, and 1080 stands
// in when no RectTransform turns up.
float canvasWidth(const plat::Node& from) {
    const plat::Node* top = &from;
    for (const plat::Node* p = from.parent(); p; p = p->parent())
        if (p->getComponent<plat::RectTransform>()) top = p;
    const plat::RectTransform* rect = top->getComponent<plat::RectTransform>();
    return rect ? rect->rect().width : 1080.0f;
}

// Moves a row along x only and keeps its y from the template: through the anchored position for a
// UI node, or the local position for a plain one.
void placeX(plat::Node& row, float x) {
    if (plat::RectTransform* rect = row.getComponent<plat::RectTransform>()) {
        rect->setAnchoredPosition({x, rect->anchoredPosition().y});
    } else {
        plat::Vec3 at = row.transform().localPosition();
        at.x = x;
        row.transform().setLocalPosition(at);
    }
}

}  // namespace

// ---- Retry scene and level tag ----

void Page_LevelDetail::LoadRetryScene() {
    // Killed before the retry check, so that a page filled again never runs a reveal still pending
    // from the fill before, whether or not the new fill is a retry.
    _retryCall.kill();
    if (!_levelDetailData.IsRetry) return;
    if (plat::SkeletonGraphic* girl = skeletonIn(Tran_Girl.get()))
        AnimationHelper::PlayGraphicSpine(girl, "nanguo", true);
    // The girl loops at once, while the bubble and heart wait 0.4 seconds. They are shown before
    // their skeletons are started, each with a one-time entry followed by its loop.
    _retryCall = plat::Tweens::of(platform()).delayedCall(*this, RETRY_SCENE_DELAY, [this] {
        levelview::Show(Tran_Bubble.get(), true);
        levelview::Show(Tran_Heart.get(), true);
        playThenLoop(skeletonIn(Tran_Bubble.get()), "qipao_in", "qipao_breath");
        playThenLoop(skeletonIn(Tran_Heart.get()), "xinsui", "breath");
    });
}

void Page_LevelDetail::LoadLevelTag() {
    plat::Node* tag = Tran_LevelTag.get();
    // Hidden first, so that each early return below leaves no tag from an earlier fill.
    levelview::Show(tag, false);
    const bool endless = _levelDetailData.LevelType == ELevelType::EndlessMode;
    // The tag belongs only to the player's highest level or to endless mode; a replayed lower
    // level gets none.
    if (!tag || !(_levelDetailData.LevelId == HighestLevel() || endless)) return;
    const std::int32_t count = endless ? 1 : CommonHelper::GetCollectItemCount(_levelDetailData.LevelId);
    const UserDataManager* user = UserDataManager::instance();
    const bool buff = user && user->IsDuringInfiniteDoubleBuff();
    // A plain single item is not worth a tag: a count of 1 shows only while the double buff runs,
    // a count of 2 or more shows regardless. Endless mode has its count fixed at 1, so there the
    // buff alone decides.
    if (count <= 1 && !buff) return;
    levelview::Show(tag, true);
    const std::int32_t hard = endless ? 0 : CommonHelper::GetLevelType(_levelDetailData.LevelId);
    plat::Node& widget = tag->childCount() > 0 ? tag->child(0) : *tag;
    LevelFlowServices::Current().FillLevelTag(widget, hard, count, buff);
}

// ---- Choice of panel ----

void Page_LevelDetail::LoadActivityTips(bool isInto) {
    (void)isInto;
    LevelFlowServices& flow = LevelFlowServices::Current();
    // The countdown and the shrinking bar write into panels about to be hidden or refilled, so
    // both stop before anything is chosen. _panel is reset as well, since a loader that declines
    // to show leaves it at None.
    flow.StopAnHourPKCountdown();
    _streakShrink.kill();
    for (plat::Node* n : {Tran_Retry.get(), Tran_ContinueVictoryTips.get(), Tran_SpeedRaceTips.get(),
                          Tran_AnHourPKTips.get()})
        levelview::Show(n, false);
    _panel = ELevelDetailPanel::None;
    const bool retry = _levelDetailData.IsRetry;
    const bool events = EventsConsidered();
    // The order is a priority: the PK first, then the race, then the win streak. The first two
    // need the network and are passed over on a retry.
    if (events && !retry && flow.HasNetwork()) {
        const EEventTimeState pk = flow.AnHourPKTimeState();
        // A PK that is over still takes the panel if the player has a room there, ranks first and
        // has not left it. With rank 2 and the time over, the choice moves on to the race.
        if (pk != EEventTimeState::None && (pk != EEventTimeState::TimeOver ||
                                            (flow.AnHourPKIsHaveRoom() && flow.AnHourPKOwnRank() >= 1 &&
                                             flow.AnHourPKOwnRank() <= 1 && !flow.AnHourPKIsLeftRoom()))) {
            LoadAnHourPKInfo();
            return;
        }
        const EEventTimeState race = flow.SpeedRaceTimeState();
        // A finished race keeps its panel only for a player with a room; without one there would
        // be nothing left to join or claim.
        if (race != EEventTimeState::None &&
            (race != EEventTimeState::TimeOver || flow.SpeedRaceIsHaveRoom())) {
            LoadSpeedRaceInfo();
            return;
        }
    }
    if (retry) {
        // On a retry the win streak takes precedence, because it shows the lost streak draining
        // away. The retry scene's panel fills in when events are not considered or the streak
        // activity is off.
        if (!events || !flow.IsContinuousVictoryActivityEnable()) {
            levelview::Show(Tran_Retry.get(), true);
            _panel = ELevelDetailPanel::Retry;
            return;
        }
        LoadContinuousVictoryInfo();
        return;
    }
    // No check of the activity is needed here, as LoadContinuousVictoryInfo tests it and hides its
    // own panel when it is off.
    if (events) LoadContinuousVictoryInfo();
}

// ---- One-hour PK ----

std::string Page_LevelDetail::LeftTimeText(std::int64_t seconds) {
    // Negative times count as zero. Minutes are not split into hours: 3725 seconds give "62:05",
    // and exactly one day still gives "1440:00". Above that the remainder is cut to whole hours,
    // so 90000 seconds give "1d 1h".
    if (seconds < 0) seconds = 0;
    char text[48];
    if (seconds <= 86400) {
        std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%lldd %lldh", static_cast<long long>(seconds / 86400),
                      static_cast<long long>(seconds % 86400 / 3600));
    }
    return text;
}

void Page_LevelDetail::LoadAnHourPKInfo() {
    LevelFlowServices& flow = LevelFlowServices::Current();
    _panel = ELevelDetailPanel::AnHourPK;
    levelview::Show(Tran_AnHourPKTips.get(), true);
    for (plat::Node* n :
         {Tran_AnHourPKNoRoom.get(), Tran_AnHourPKClaimRoom.get(), Tran_AnHourPKHaveRoom.get()})
        levelview::Show(n, false);
    // Undoes what a join press did to the panel, so a failed join that comes back here offers the
    // button again without the spinner.
    levelview::Show(Btn_JoinAnHourPKRoom.get(), true);
    levelview::Show(Tran_AnHourPKLoading.get(), false);
    const EEventTimeState state = flow.AnHourPKTimeState();
    if (flow.AnHourPKIsHaveRoom()) {
        // The claim test comes before the time state, so an award waiting to be claimed is shown
        // even when the PK is over.
        if (flow.AnHourPKIsCanClaimedAward()) {
            levelview::Show(Tran_AnHourPKClaimRoom.get(), true);
            if (plat::Node* box = Tran_AnHourPKClaimBox.get(); box && box->childCount() > 0) {
                box->child(0).transform().setLocalScale({0.65f, 0.65f, 1.0f});
                levelview::PlayUiSpine(&box->child(0), "close_breath", true);
            }
        } else if (state == EEventTimeState::TimeOver) {
            // A room whose PK is over with nothing to claim has nothing to show, so the panel
            // opened above is closed again. Returning here also keeps the clock and the countdown
            // from being set up.
            levelview::Show(Tran_AnHourPKTips.get(), false);
            _panel = ELevelDetailPanel::None;
            return;
        } else if (state == EEventTimeState::Countdown) {
            levelview::Show(Tran_AnHourPKHaveRoom.get(), true);
            plat::Node* holder = Tran_AnHourPKHaveRoom.get();
            const std::vector<LevelEventMember> members = flow.AnHourPKMembers();
            // Rows are reused from the last child backwards, the members walked last to first.
            std::size_t reused = holder ? holder->childCount() : 0;
            // The child count was taken once, before the loop, so a row loaded further on is never
            // picked up again as a reused one. Reused rows are switched on explicitly because they
            // may have been inactive.
            for (auto it = members.rbegin(); it != members.rend() && holder; ++it) {
                plat::Node* row = nullptr;
                if (reused > 0) {
                    row = &holder->child(--reused);
                    row->setActive(true);
                } else {
                    row = SolWidget::LoadTemplate(PK_ROW_ASSET, holder, {}, false);
                }
                if (row) flow.FillAnHourPKRow(*row, *it);
            }
        }
    } else {
        levelview::Show(Tran_AnHourPKNoRoom.get(), true);
    }
    plat::Node* clock = Tran_AnHourPKClock.get();
    if (clock && clock->childCount() > 0) {
        clock->child(0).transform().setLocalScale({0.7f, 0.7f, 1.0f});
        // The clock starts without a time; the countdown fills in the seconds when it reports.
        flow.FillClock(clock->child(0), std::nullopt);
    }
    if (state == EEventTimeState::Countdown) {
        const plat::Ref<Page_LevelDetail> self(*this);
        // The listener belongs to this fill: LoadActivityTips stops the countdown before each new
        // choice, so ticks do not reach a panel that has been replaced.
        flow.ListenAnHourPKCountdown(
            [self](std::int64_t left) {
                if (Page_LevelDetail* page = self.get()) page->ShowAnHourPKLeft(left);
            },
            [self] {
                if (Page_LevelDetail* page = self.get()) page->ShowAnHourPKEnded();
            });
    } else {
        ShowAnHourPKEnded();
    }
}

void Page_LevelDetail::ShowAnHourPKLeft(std::int64_t secondsLeft) {
    // The last second ends the display: zero or less goes to the finished text, so "00:00" is
    // never shown even if a tick arrives before the end callback.
    if (secondsLeft < 1) {
        ShowAnHourPKEnded();
        return;
    }
    plat::Node* clock = Tran_AnHourPKClock.get();
    if (clock && clock->childCount() > 0)
        LevelFlowServices::Current().FillClock(clock->child(0), secondsLeft);
    setPlain(Txt_AnHourPKLeftTime.get(), LeftTimeText(secondsLeft));
}

void Page_LevelDetail::ShowAnHourPKEnded() {
    if (plat::Text* text = Txt_AnHourPKLeftTime.get()) DisplayExtensions::SetStr(*text, "key_finished");
    plat::Node* clock = Tran_AnHourPKClock.get();
    if (clock && clock->childCount() > 0)
        LevelFlowServices::Current().FillClock(clock->child(0), std::nullopt);
}

void Page_LevelDetail::OnAddAnHourPKRoomBtnClick() {
    LevelFlowServices::Current().AnHourPKJoinRoom();
    if (plat::Node* spinner = Tran_AnHourPKLoading.get()) {
        spinner->setActive(true);
        LevelFlowServices::Current().ShowSpinner(spinner->childCount() > 0 ? spinner->child(0) : *spinner);
    }
    // With the button hidden, the request cannot be pressed a second time while its answer is
    // pending.
    levelview::Show(Btn_JoinAnHourPKRoom.get(), false);
}

void Page_LevelDetail::OnAnHourPKAddRoom(const IMessage& m) {
    // The pointer form of any_cast yields null for a message with no data or another type instead
    // of throwing, so both count as a failed join and the panel is chosen afresh.
    const bool* joined = std::any_cast<bool>(&m.Data);
    if (!joined || !*joined) {
        LoadActivityTips(false);
        return;
    }
    // The follow-up captures nothing from the page, so it does not depend on the page surviving
    // the return to the city. The join gift is claimed inside it, and the rank page opens only
    // when the award window closes.
    LevelFlowServices::Current().ReturnToCity([] {
        LevelFlowServices& flow = LevelFlowServices::Current();
        GeneralAwardData data;
        data.Awards = CommonHelper::ConvertAwards<Award>(flow.ClaimAnHourPKJoinGift(), TableItemCatalog());
        data.ShowType = EGeneralAwardShowType::AppearInPlace;
        data.IsBlockInteract = true;
        data.SpecialTitle = "magicshow_010";
        data.HandleOnCloseAction = [] {
            LevelFlowServices::Current().OpenPage("Page_AnHourPKActivityRank", {"false"});
        };
        flow.OpenAwardGeneral(std::move(data));
    });
}

void Page_LevelDetail::OnAnHourPKClaimBtnClick() {
    LevelFlowServices::Current().ReturnToCity(
        [] { LevelFlowServices::Current().OpenPage("Page_AnHourPKActivityRank", {"true"}); });
}

// ---- Speed race ----

void Page_LevelDetail::LoadSpeedRaceInfo() {
    LevelFlowServices& flow = LevelFlowServices::Current();
    _panel = ELevelDetailPanel::SpeedRace;
    levelview::Show(Tran_SpeedRaceTips.get(), true);
    for (plat::Node* n : {Tran_NoRoom.get(), Tran_ClaimRoom.get(), Tran_HaveRoom.get()})
        levelview::Show(n, false);
    levelview::Show(Btn_JoinSpeedRaceRoom.get(), true);
    levelview::Show(Tran_Loading.get(), false);
    if (!flow.SpeedRaceIsHaveRoom()) {
        levelview::Show(Tran_NoRoom.get(), true);
        if (plat::Node* moto = Tran_Moto.get(); moto && moto->childCount() > 0) {
            moto->child(0).transform().setLocalScale({1.2f, 1.2f, 1.0f});
            levelview::PlayUiSpine(&moto->child(0), "breath", true, "hong");
        }
        // Without a room there is no rank, score or member list to show, so the claim and track
        // steps are skipped.
        return;
    }
    const std::int32_t rank = flow.SpeedRaceOwnRank();
    // Claiming needs both an awarded rank and a full score. With three awarded places, rank 2
    // below the maximum score still gets the track, and so does rank 4 with a full score.
    if (rank >= 1 && flow.SpeedRaceAwardMember() >= rank &&
        flow.SpeedRaceOwnScore() >= flow.SpeedRaceMaxScore()) {
        levelview::Show(Tran_ClaimRoom.get(), true);
        if (plat::Node* box = Tran_ClaimBox.get(); box && box->childCount() > 0) {
            static constexpr const char* kSkins[] = {"box_first", "box_second", "box_third"};
            box->child(0).transform().setLocalScale({0.7f, 0.7f, 1.0f});
            // The rank >= 1 test above keeps the index from going below zero, and the rank <= 3
            // test here keeps it within the three skins.
            levelview::PlayUiSpine(&box->child(0), "close_breath", true,
                                   rank <= 3 ? kSkins[rank - 1] : std::string());
        }
        if (plat::Text* text = Txt_ClaimRank.get())
            DisplayExtensions::SetStr(*text, "motorcycle race_00" + std::to_string(rank + 6));
        return;
    }
    levelview::Show(Tran_HaveRoom.get(), true);
    SortSpeedRaceLevelDetail(flow.SpeedRaceMembers());
}

std::vector<float> Page_LevelDetail::SpeedRaceRowX(std::size_t finished, std::size_t unfinished, float w) {
    // Positions run from right to left. With w = 1080 the gap is 198, so two finished players
    // stand at 432 and 234, the finish point at 234 - 138.24 = 95.76, and the first unfinished
    // player at -42.48. With nobody finished, the finish point moves to 540 - 30 = 510 and the
    // first player to 371.76. The result has finished + unfinished + 1 entries, in the order the
    // rows are created.
    const float gap = 0.1f * w + 90.0f;
    std::vector<float> xs;
    xs.reserve(finished + unfinished + 1);
    float x = 0.4f * w;
    for (std::size_t i = 0; i < finished; ++i) {
        xs.push_back(x);
        x -= gap;
    }
    const float finish = finished > 0 ? xs.back() - 0.128f * w : 0.5f * w - 30.0f;
    xs.push_back(finish);
    x = finish - 0.128f * w;
    for (std::size_t i = 0; i < unfinished; ++i) {
        xs.push_back(x);
        x -= gap;
    }
    return xs;
}

void Page_LevelDetail::SortSpeedRaceLevelDetail(std::vector<LevelEventMember> members) {
    LevelFlowServices& flow = LevelFlowServices::Current();
    plat::Node* track = Tran_HaveRoom.get();
    if (!track) return;
    const std::int32_t maxScore = flow.SpeedRaceMaxScore();
    std::vector<LevelEventMember> finished, unfinished;
    // Members are moved out of the by-value list, so it must not be read after this loop.
    for (LevelEventMember& m : members) (m.Score >= maxScore ? finished : unfinished).push_back(std::move(m));
    const auto byRank = [](const LevelEventMember& a, const LevelEventMember& b) { return a.Rank < b.Rank; };
    // Stable sorting keeps the service's order between members of equal rank, so rows do not swap
    // places from one fill to the next.
    std::stable_sort(finished.begin(), finished.end(), byRank);
    std::stable_sort(unfinished.begin(), unfinished.end(), byRank);
    // Old rows leave the track at once.
    while (track->childCount() > 0) {
        plat::Node& old = track->child(track->childCount() - 1);
        // Detaching is what lowers the child count and so ends the loop, whenever destroy takes
        // effect.
        old.setParent(nullptr, false);
        old.destroy();
    }
    const std::vector<float> xs = SpeedRaceRowX(finished.size(), unfinished.size(), canvasWidth(*track));
    // Holds pointers into finished and unfinished, so neither vector may change from here on. The
    // order must match SpeedRaceRowX, since xs[i] places order[i]; the null entry makes the row
    // filler draw the finish point.
    std::vector<const LevelEventMember*> order;
    for (const LevelEventMember& m : finished) order.push_back(&m);
    order.push_back(nullptr);  // the finish point
    for (const LevelEventMember& m : unfinished) order.push_back(&m);
    for (std::size_t i = 0; i < order.size(); ++i) {
        plat::Node* row = SolWidget::LoadTemplate(RACE_ROW_ASSET, track, {}, false);
        if (!row) return;
        placeX(*row, xs[i]);
        flow.FillSpeedRaceRow(*row, order[i]);
    }
}

void Page_LevelDetail::OnAddSpeedRaceRoomBtnClick() {
    LevelFlowServices::Current().SpeedRaceJoinRoom();
    if (plat::Node* spinner = Tran_Loading.get()) {
        spinner->setActive(true);
        LevelFlowServices::Current().ShowSpinner(spinner->childCount() > 0 ? spinner->child(0) : *spinner);
    }
    levelview::Show(Btn_JoinSpeedRaceRoom.get(), false);
}

void Page_LevelDetail::OnSpeedRaceAddRoom(const IMessage& m) {
    const bool* joined = std::any_cast<bool>(&m.Data);
    if (!joined || !*joined) {
        LoadActivityTips(false);
        return;
    }
    // A successful join goes the same way as a claim: back to the city, then the race's rank page.
    OnSpeedRaceClaimBtnClick();
}

void Page_LevelDetail::OnSpeedRaceClaimBtnClick() {
    LevelFlowServices::Current().ReturnToCity(
        [] { LevelFlowServices::Current().OpenPage("Page_SpeedRaceRank", {}); });
}

// ---- Win streak ----

void Page_LevelDetail::SetStreakBar(float width) {
    plat::RectTransform* rect =
        Img_Progress.alive() ? Img_Progress->node().getComponent<plat::RectTransform>() : nullptr;
    // Only the width changes; the height stays as the template has it. One win is worth 122.67
    // units, so a full streak of three comes to 368.
    if (rect) rect->setSizeDelta({width, rect->sizeDelta().y});
}

void Page_LevelDetail::LoadContinuousVictoryInfo() {
    LevelFlowServices& flow = LevelFlowServices::Current();
    plat::Node* panel = Tran_ContinueVictoryTips.get();
    if (!flow.IsContinuousVictoryActivityEnable()) {
        levelview::Show(panel, false);
        return;
    }
    levelview::Show(panel, true);
    _panel = ELevelDetailPanel::ContinueVictory;
    plat::Animator* animator = panel ? panel->getComponent<plat::Animator>() : nullptr;
    const std::int32_t n = MemoryHelper::GetContinuousVictoryTimes();
    const std::int32_t last = MemoryHelper::GetLastContinuousVictoryTimes();
    // Builds the animation name from the streak's stage: clip(2, "_breath_Anim") gives
    // "Tran_ContinueVictory2_breath_Anim".
    const auto clip = [](std::int32_t stage, const char* tail) {
        return "Tran_ContinueVictory" + std::to_string(stage) + tail;
    };
    if (n >= 1) {
        setPlain(Txt_Progress.get(), std::to_string(n) + "/" + std::to_string(STREAK_WINS));
        SetStreakBar(STREAK_STEP * static_cast<float>(n));
        if (animator) {
            animator->setEnabled(true);
            animator->play(clip(n, "_breath_Anim"));
        }
        return;
    }
    // With no current streak the animator is off by default; only a retry that has just lost a
    // streak turns it on again below.
    if (animator) animator->setEnabled(false);
    if (!_levelDetailData.IsRetry) {
        SetStreakBar(0.0f);
        setPlain(Txt_Progress.get(), "0/" + std::to_string(STREAK_WINS));
        return;
    }
    setPlain(Txt_Progress.get(), std::to_string(last) + "/" + std::to_string(STREAK_WINS));
    // The bar is first set to the lost streak's width, because the shrink starts from the current
    // size: after two wins it runs from about 245 units down to 0 in one second.
    SetStreakBar(STREAK_STEP * static_cast<float>(last));
    // No streak was lost, so the bar already stands at zero and there is nothing to drain.
    if (last < 1) return;
    if (animator) {
        animator->setEnabled(true);
        animator->play(clip(last, "_breath_Anim"));
    }
    plat::RectTransform* rect =
        Img_Progress.alive() ? Img_Progress->node().getComponent<plat::RectTransform>() : nullptr;
    if (!rect) return;
    const plat::Ref<Page_LevelDetail> self(*this);
    // The handle is kept so that LoadActivityTips can stop the shrink before another fill. The
    // text stays at the old count while the bar drains and turns to "0/3" on completion, together
    // with the sound and the stage's closing animation.
    _streakShrink = plat::Tweens::of(platform())
                        .sizeDelta(*rect, {0.0f, rect->sizeDelta().y}, STREAK_SHRINK_TIME)
                        .onComplete([self, last, clip] {
                            Page_LevelDetail* page = self.get();
                            if (!page) return;
                            levelview::PlaySound("sfx_streak_up_level");
                            setPlain(page->Txt_Progress.get(), "0/" + std::to_string(STREAK_WINS));
                            plat::Node* p = page->Tran_ContinueVictoryTips.get();
                            if (plat::Animator* a = p ? p->getComponent<plat::Animator>() : nullptr)
                                a->play(clip(last, "_0_Anim"));
                        });
}

void Page_LevelDetail::OnContinuousVictoryUpdate(const IMessage&) {
    // Reruns the whole choice instead of only the streak panel, since whether that activity is on
    // also decides if a retry shows its own scene.
    LoadActivityTips(false);
}

}  // namespace m3
