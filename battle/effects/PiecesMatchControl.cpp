/*
 * Turns the engine's match messages into what the player sees and hears: views cleared or merged,
 * flights to the goal counters, sounds, vibration and activity points. OnReceiveMsg picks a
 * handler by message kind. Normal chains go through HandleSingleNormalMatchChain, which merges
 * pieces into a new special piece, slides them to a balloon, or passes plain records to
 * HandlePiecesMatch, where the other matches end up too. Views are looked up by the piece's id, so
 * effects that need a view's position read it before the view is cleared. Delayed steps hold weak
 * references and check them again when they run, because pooled views change hands and the battle
 * may have ended by then.
 */
#include "battle/views/PiecesMatchControl.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattleObjectType.h"
#include "battle/BattlePoolManager.h"
#include "battle/effects/MatchEffectSteps.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/NormalPieceBase.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchChain.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace m3 {
namespace {

using namespace match_effects;

// Sorting order given to pieces while they slide into a merge or a balloon.
constexpr std::int32_t kCombineOrder = -313;
// Length of the slide in frames; DoCombineAnimation multiplies it by FRAME_TIME to get the tween's
// duration.
constexpr float kCombineFrames = 10.0f;

bool isDice(const Pieces& piece) {
    return piece.EffectType() == PiecesEffectType::PiecesEffect_Dice;
}

// Read from the current mission target at the time of the call, so the answer follows the level
// being played.
bool levelCountsDice() {
    return GameDirector::getInstance().getMissionTarget().contains(MissionTypeEnum::Mission_Dice);
}

// Info lines of every match: written into one kept line, not a new string each time.
template <class... Parts>
void logInfo(const Parts&... parts) {
    // Leaves before any text is built, so a match costs no formatting when logging is off.
    if (!LogUtil::CanShowLog()) return;
    thread_local std::string line;
    // clear() empties the text but keeps the buffer, which is what lets later lines go without an
    // allocation.
    line.clear();
    auto append = [](const auto& part) {
        // Integers are written as digits and everything else must convert to a string_view, so an
        // enum has to be cast to an integer by the caller.
        if constexpr (std::is_integral_v<std::decay_t<decltype(part)>>) {
            // 24 characters hold any 64-bit integer: the longest has 20, sign included. to_chars
            // adds no terminator, so the end pointer gives the length.
            char digits[24];
            const auto written = std::to_chars(digits, digits + sizeof digits, part);
            line.append(digits, written.ptr);
        } else {
            line.append(std::string_view(part));
        }
    };
    (append(parts), ...);
    LogUtil::Log(line);
}

// Matched points the running collection event may count (and show where they were earned).
void reportActivity(m3::PiecesType type, PiecesEffectType effect, plat::Vec3 at, std::int32_t count) {
    // The log line is written even with no battle running; the count itself needs a BattleManager
    // and is dropped without one.
    logInfo("CheckCollectActivityItemAnimation,", static_cast<std::int32_t>(type), ",", count);
    if (BattleManager* battle = BattleManager::getInstance())
        battle->CheckCollectActivityItemAnimation(type, effect, at, count, false);
}

// A list a match handler fills and drops, taken from those earlier calls gave back (with their
// storage); a handler running inside another takes its own. Each list taken has room for the
// longest any list of its kind has held, so the kept lists reach that size together: which list
// a handler gets depends on the nesting, and a smaller one would grow again in play.
template <class T>
class ScratchList {
public:
    // Takes the list returned last, or starts with an empty one. The taken list leaves the spares,
    // so a nested handler cannot get the same storage.
    ScratchList() {
        std::vector<std::vector<T>>& spare = spares();
        if (!spare.empty()) {
            list_ = std::move(spare.back());
            spare.pop_back();
        }
        list_.reserve(peak());
    }
    // Gives the storage back. The elements are destroyed first, so a spare list holds no piece
    // references between matches, and the capacity reached raises the shared peak.
    ~ScratchList() {
        list_.clear();
        peak() = std::max(peak(), list_.capacity());
        spares().push_back(std::move(list_));
    }
    // A copy would hand back a second list on destruction, so one scope owns one list.
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

private:
    // One set of spares per element type and per thread, so taking and returning a list needs no
    // lock.
    static std::vector<std::vector<T>>& spares() {
        thread_local std::vector<std::vector<T>> lists;
        return lists;
    }
    static std::size_t& peak() {
        thread_local std::size_t longest = 0;
        return longest;
    }
    std::vector<T> list_;
};

// A pointer dynamic_cast gives null on a mismatch, so a message whose object does not fit its kind
// is skipped by the callers' if and does not throw.
template <class T>
const T* as(const MsgBase& msg) {
    return dynamic_cast<const T*>(&msg);
}

}  // namespace

// The kind chooses the expected class and as() confirms it before the handler runs. Handlers
// receive a reference to the sender's message, so anything they need later must be copied out of
// it.
void PiecesMatchControl::OnReceiveMsg(MsgDispatchType msg, const MsgBase& data) {
    switch (msg) {
        case MsgDispatchType::Msg_NormalMatchChain:
            if (const auto* m = as<MsgPiecesNormalMatch>(data)) onNormalMatch(*m);
            break;
        case MsgDispatchType::Msg_PiecesMatch:
            // Uses the single-piece overload, which also reports the activity point and logs a
            // null piece.
            if (const auto* m = as<MsgPiecesMatch>(data)) HandlePiecesMatch(m->matchedPieces, 0.0f);
            break;
        case MsgDispatchType::Msg_FishStartFly:
            if (const auto* m = as<MsgFishStartFly>(data)) onFishStartFly(*m);
            break;
        case MsgDispatchType::Msg_HorizontalMatch:
            if (const auto* m = as<MsgHorizontalMatch>(data)) onHorizontalMatch(*m);
            break;
        case MsgDispatchType::Msg_VerticalMatch:
            if (const auto* m = as<MsgVerticalMatch>(data)) onVerticalMatch(*m);
            break;
        case MsgDispatchType::Msg_BombMatch:
            if (const auto* m = as<MsgBombMatch>(data)) onBombMatch(*m);
            break;
        case MsgDispatchType::Msg_ColorMatch:
            if (const auto* m = as<MsgColorMatch>(data)) onColorMatch(*m);
            break;
        case MsgDispatchType::Msg_ColorMatchInProcess:
            if (const auto* m = as<MsgColorMatchInProcess>(data)) onColorMatchInProcess(*m);
            break;
        case MsgDispatchType::Msg_ColorMatchEnd:
            if (const auto* m = as<MsgColorMatchEnd>(data)) onColorMatchEnd(*m);
            break;
        case MsgDispatchType::Msg_LineWithLineMatch:
            if (const auto* m = as<MsgLineWithLineMatch>(data)) onLineWithLineMatch(*m);
            break;
        case MsgDispatchType::Msg_FishWithLineMatch:
            if (const auto* m = as<MsgFishWithLineMatch>(data)) onFishWithLineMatch(*m);
            break;
        case MsgDispatchType::Msg_FishWithFishMatch:
            if (const auto* m = as<MsgFishWithFishMatch>(data)) onFishWithFishMatch(*m);
            break;
        case MsgDispatchType::Msg_FishWithBombMatch:
            if (const auto* m = as<MsgFishWithBombMatch>(data)) onFishWithBombMatch(*m);
            break;
        case MsgDispatchType::Msg_BombWithLineMatch:
            if (const auto* m = as<MsgBombWithLineMatch>(data)) onBombWithLineMatch(*m);
            break;
        case MsgDispatchType::Msg_BombWithBombMatch:
            if (const auto* m = as<MsgBombWithBombMatch>(data)) onBombWithBombMatch(*m);
            break;
        case MsgDispatchType::Msg_ColorWithNormalEffectMatch:
            if (const auto* m = as<MsgColorWithNormalEffectMatch>(data)) onColorWithNormalEffectMatch(*m);
            break;
        case MsgDispatchType::Msg_ColorWithNormalEffectMatchInProcess:
            if (const auto* m = as<MsgColorWithNormalEffectMatchInProcess>(data))
                onColorWithNormalEffectMatchInProcess(*m);
            break;
        case MsgDispatchType::Msg_ColorWithColorMatch:
            if (const auto* m = as<MsgColorWithColorMatch>(data)) onColorWithColorMatch(*m);
            break;
        case MsgDispatchType::Msg_BalloonBombMatch:
            if (const auto* m = as<MsgBalloonBombMatch>(data)) onBalloonBombMatch(*m);
            break;
        case MsgDispatchType::Msg_LineMatchBroken:
            if (const auto* m = as<MsgLineMatchBroken>(data)) onLineMatchBroken(*m);
            break;
        default: break;  // 24 (the bomb prop's steps) and every other kind show nothing here
    }
}

// Forgets the kept colour-bomb sounds, so a fade asked for by an id from the previous game finds
// nothing.
void PiecesMatchControl::OnGameRestart() {
    ++restarts_;
    _colorAudios.clear();
}

// Drops what the control keeps between messages: the sound handles and the line objects in flight.
void PiecesMatchControl::DoRelease() {
    _colorAudios.clear();
    _lineFlyObjects.clear();
}

void PiecesMatchControl::onNormalMatch(const MsgPiecesNormalMatch& msg) {
    if (msg.normalMatchList == nullptr) return;
    for (const MatchChain* chain : *msg.normalMatchList) {
        if (chain == nullptr) continue;
        HandleSingleNormalMatchChain(*chain);
        // The bonus chooses the sound by number and is clamped to the range that has one: a bonus
        // of 0 plays sfx_eliminate1, and one above kMaxComboSound plays the last. A chain that
        // makes a special piece plays this as well as sfx_compose.
        const std::int32_t combo = std::clamp(chain->MatchBouns, 1, kMaxComboSound);
        PlaySound("sfx_eliminate" + std::to_string(combo));
    }
}

// Shows one chain in one of three ways, tested in this order: merging into a new special piece,
// sliding to a balloon, or clearing in place. The first two return early, so a chain with both a
// combine target and a balloon is shown as a merge.
void PiecesMatchControl::HandleSingleNormalMatchChain(const MatchChain& chain) {
    ScratchList<Pieces*> pieceList;
    std::vector<Pieces*>& pieces = *pieceList;
    for (const PiecesRef& ref : chain.getPiecesList()) {
        // References whose piece is gone resolve to null and are left out, so the loops below may
        // dereference without a test.
        if (Pieces* p = ref.get()) pieces.push_back(p);
    }
    Pieces* target = chain.CombineEffectPieces.get();
    BattleManager* battle = BattleManager::getInstance();
    std::int32_t counted = 0;
    if (target != nullptr) {
        logInfo("HandleSingleNormalMatchChain,", pieces.size(), "--",
                static_cast<std::int32_t>(target->Column), "--", static_cast<std::int32_t>(target->Row));
        if (battle != nullptr) {
            ScratchList<Pieces*> cells;
            // Works on a copy because the target is added for the notice effect alone; in pieces
            // it would change the merge and the counts.
            cells->assign(pieces.begin(), pieces.end());
            cells->push_back(target);
            battle->PlayNoticeParticle(*cells);
        }
        PlaySound("sfx_compose");
        ScratchList<Pieces*> mergingList, missionList, collectionList, elementList;
        std::vector<Pieces*>& merging = *mergingList;
        std::vector<Pieces*>& missions = *missionList;
        std::vector<Pieces*>& collections = *collectionList;
        std::vector<Pieces*>& elements = *elementList;
        // The three tests are independent: one piece may count for a mission, a skill collection
        // and an element, and then lands in three lists.
        auto sort = [&](Pieces* p) {
            if (p->MatchCompleteMission) missions.push_back(p);
            if (p->MatchCompleteSkillCollect) collections.push_back(p);
            if (p->CompleteElementCollectID != 0) elements.push_back(p);
        };
        for (Pieces* p : pieces) {
            const bool matching = !p->isMatchStateNone();
            // The target counts even when its match state is none, since it stays on the board as
            // the new piece. Three matching pieces and such a target in the list give 4.
            if (matching || p == target) ++counted;
            // Takes away a colour bomb's link before the view starts to move.
            if (p->BeColorEffectHit) DestroyColorPointEffect(p->ObjUUID());
            // Pieces that slide into the target are not cleared here; DoCombineAnimation despawns
            // their views when they arrive.
            if (p->couldBeCombine() && matching) {
                merging.push_back(p);
                sort(p);
            }
            if (isDice(*p)) {
                // A die is cleared where it stands, and is added to the mission flights only when
                // it matched and the level asks for dice.
                clearView(*p, true);
                if (matching && levelCountsDice()) missions.push_back(p);
            }
            // A special piece that matched but cannot merge is cleared through the ordinary path.
            // Dice are left out because their view was cleared just above.
            if (!p->couldBeCombine() && matching && !p->isEffectNone() && !isDice(*p))
                HandlePiecesMatch(p, 0.0f);
            // A special piece that did not match keeps its view here but may still have goals to
            // report, so it is only sorted.
            if (!p->couldBeCombine() && !matching && !p->isEffectNone()) sort(p);
        }
        const plat::Vec3 centre = CellCentre(target->Column, target->Row);
        reportActivity(chain.ChainPiecesType, PiecesEffectType::PiecesEffect_None, centre, counted);
        // Read before DoCombineAnimation, which runs its callback at once when there is no board
        // root, and that callback works on the target's view.
        const plat::Vec3 start = ViewPos(target);
        const PiecesRef targetRef(target);
        // The callback runs when the slide ends, so it carries a checked reference to the target
        // and a weak token for this control instead of relying on either still existing.
        DoCombineAnimation(merging, target, [this, targetRef, alive = std::weak_ptr<const void>(alive_)] {
            // This test comes before any use of this: once the token has expired the control must
            // not be touched.
            if (alive.expired()) return;
            Pieces* t = targetRef.get();
            if (t == nullptr) return;
            PlayCombinedPieceAnimation(t);
            // The second report is for the special piece itself, with the effect it now has; the
            // one above counted the pieces spent on it.
            reportActivity(t->PiecesType, t->EffectType(), CellCentre(t->Column, t->Row), 1);
        });
        // One kept list serves the three flights: each hand-over reads it before the next fills it.
        ScratchList<SinglePiecesMatchData> flightList;
        auto flights = [&](const std::vector<Pieces*>& from, plat::Vec3 at,
                           bool isFly) -> const std::vector<SinglePiecesMatchData>& {
            flightList->clear();
            ConvertMatchChainDataToMatchData(from, chain.ChainPiecesType, at, isFly, *flightList);
            return *flightList;
        };
        if (!collections.empty()) HandlePieceFlyToCollection(flights(collections, start, true), false);
        if (!missions.empty()) {
            // Mission items fly only if no collection flight was started and no balloon is
            // attached. With one collection piece and two mission pieces, the mission records go
            // out with isFly false.
            const bool fly = collections.empty() && chain.getTargetBalloonPieces() == nullptr;
            HandlePieceFlyToMission(flights(missions, start, fly), false);
        }
        if (!elements.empty()) HandlePieceFlyToElement(flights(elements, start, true), false);
        return;
    }

    logInfo("HandleSingleNormalMatchChain,", pieces.size());
    // With no combine target, a balloon chain slides its pieces to the balloon. The report here
    // takes the whole list as its count, matching or not.
    if (Pieces* balloon = chain.getTargetBalloonPieces()) {
        reportActivity(balloon->PiecesType, PiecesEffectType::PiecesEffect_None,
                       CellCentre(balloon->Column, balloon->Row), static_cast<std::int32_t>(pieces.size()));
        // No callback is passed: the balloon stays as it is and nothing is made when the slide
        // ends.
        DoCombineAnimation(pieces, balloon, nullptr);
        for (Pieces* p : pieces) {
            // One message per flagged piece, so a chain with three of them lowers the balloon goal
            // by three separate updates.
            if (p->MatchCompleteMission)
                MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SINGLE_MISSION_UPDATE_NO_FLY,
                                               std::any(MissionTypeEnum::Mission_Balloon));
        }
        return;
    }
    ScratchList<SinglePiecesMatchData> recordList;
    std::vector<SinglePiecesMatchData>& records = *recordList;
    for (Pieces* p : pieces) {
        // Matching pieces become records for the shared clearing path. A die that did not match is
        // still cleared, but gets no record and is not counted.
        if (!p->isMatchStateNone()) {
            SinglePiecesMatchData record;
            record.Pieces = PiecesRef(p);
            record.PiecesType = p->PiecesType;
            record.PiecesPos = CellCentre(p->Column, p->Row);
            record.CompleteElementCollectType = p->CompleteElementCollectType;
            record.CompleteElementCollectID = p->CompleteElementCollectID;
            // Passed on by clearView to the piece's Clear, which is how a view learns that a chain
            // removed it.
            record.IsFromMatchChain = true;
            records.push_back(std::move(record));
            ++counted;
        } else if (isDice(*p)) {
            clearView(*p, true);
        }
    }
    // The list overload logs an error for an empty list, so a chain without matching pieces must
    // not reach it.
    if (!records.empty()) HandlePiecesMatch(records);
    // The whole chain is reported once, from its first piece's cell and with that piece's type:
    // three matching pieces give one report of 3, not three of 1.
    if (counted > 0 && !pieces.empty())
        reportActivity(pieces.front()->PiecesType, pieces.front()->EffectType(),
                       CellCentre(pieces.front()->Column, pieces.front()->Row), counted);
}

// Convenience form that returns a new list; the chain handler uses the overload below with a kept
// list instead.
std::vector<SinglePiecesMatchData> PiecesMatchControl::ConvertMatchChainDataToMatchData(
    const std::vector<Pieces*>& pieces, m3::PiecesType chainPiecesType, plat::Vec3 startPos,
    bool isFly) const {
    std::vector<SinglePiecesMatchData> records;
    ConvertMatchChainDataToMatchData(pieces, chainPiecesType, startPos, isFly, records);
    return records;
}

// Appends to records and does not clear them, so a caller that reuses a list has to empty it
// first. Entries in pieces must not be null.
void PiecesMatchControl::ConvertMatchChainDataToMatchData(const std::vector<Pieces*>& pieces,
                                                          m3::PiecesType chainPiecesType, plat::Vec3 startPos,
                                                          bool isFly,
                                                          std::vector<SinglePiecesMatchData>& records) const {
    records.reserve(records.size() + pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Pieces* p = pieces[i];
        SinglePiecesMatchData record;
        record.Pieces = PiecesRef(p);
        // The chain's type is used, not the piece's own, so everything a chain sends out looks
        // alike.
        record.PiecesType = chainPiecesType;
        // Merged pieces start from the shared point where they met; a die did not slide there, so
        // it starts from its own cell.
        record.PiecesPos = isDice(*p) ? CellCentre(p->Column, p->Row) : startPos;
        // Staggers the flights by position in this list: the first starts at 0, the second at 0.1,
        // the third at 0.2.
        record.Delay = static_cast<float>(i) * 0.1f;
        record.IsFly = isFly;
        record.CompleteElementCollectType = p->CompleteElementCollectType;
        record.CompleteElementCollectID = p->CompleteElementCollectID;
        records.push_back(std::move(record));
    }
}

// Slides the matching views to the target, despawns each on arrival and runs onComplete after the
// same duration. The callback hangs on a separate delayed call, not on the tweens, so it also runs
// when no piece had a view to move.
void PiecesMatchControl::DoCombineAnimation(const std::vector<Pieces*>& pieces, Pieces* target,
                                            plat::InlineCallback onComplete) {
    BattleManager* battle = BattleManager::getInstance();
    const float duration = kCombineFrames * FRAME_TIME;
    BattlePieceBase* targetView = ViewOf(target);
    // A local position, because localMove below works in the parent's space. Without a view the
    // cell's centre stands in, and without a target the origin.
    const plat::Vec3 end = targetView != nullptr
                               ? targetView->node().transform().localPosition()
                               : (target != nullptr ? CellCentre(target->Column, target->Row) : plat::Vec3{});
    for (Pieces* p : pieces) {
        // A piece that did not match stays where it is, which also keeps an unmatched target from
        // being despawned.
        if (p == nullptr || p->isMatchStateNone()) continue;
        BattlePieceBase* view = ViewOf(p);
        if (view == nullptr) {
            clearView(*p, true);  // logs the missing view
            continue;
        }
        plat::Node& node = view->node();
        plat::Tweens& tweens = plat::Tweens::of(node.platform());
        // Earlier tweens on the node would go on writing its scale and position against the new
        // ones.
        tweens.killTarget(node);
        node.transform().setLocalScale({1.2f, 1.2f, 1.0f});
        view->SetSortingOrder(kCombineOrder, true);
        tweens.scale(node, 0.8f, duration);
        const plat::Ref<BattlePieceBase> held(*view);
        const std::uint64_t id = view->BlockId();
        tweens.localMove(node, end, duration).onComplete([held, id] {
            BattlePieceBase* live = held.get();
            // Only the same use of a pooled view: it may have gone back and out for another piece.
            if (live != nullptr && live->BlockId() == id) live->Despawn(false);
        });
        if (battle != nullptr && !GameDirector::getInstance().isCurrrentSwapPiecesEnable())
            battle->HideSelectedTag();
    }
    // The balloon case passes no callback and is finished here.
    if (!onComplete) return;
    // Without a board root there is nothing to own the delay, so the callback runs now and the
    // merged piece still appears.
    plat::Node* owner = battle != nullptr ? battle->ElementRootObject.get() : nullptr;
    if (owner == nullptr) {
        onComplete();
        return;
    }
    plat::Tweens::of(owner->platform())
        .delayedCall(*owner, duration, std::move(onComplete), plat::TimeBase::Unscaled);
}

// Shows the new special piece in three steps: the old view shrinks for 10 frames, UpdatePiece
// replaces it, and the new view settles over 18 more before it idles. The swap waits for the first
// step, so the piece and its view are looked up again at that moment.
void PiecesMatchControl::PlayCombinedPieceAnimation(Pieces* piece) {
    BattleManager* battle = BattleManager::getInstance();
    BattlePieceBase* view = ViewOf(piece);
    if (battle == nullptr || piece == nullptr) return;
    if (view == nullptr) {
        clearView(*piece, false);  // logs the missing view; the new view is still made
        if (BattlePieceBase* made = battle->UpdatePiece(piece)) {
            // Only special views have an idle animation; another kind fails the cast and is left
            // still.
            if (auto* special = dynamic_cast<SpecialPieceBase*>(made)) special->PlayIdleAnimation();
        }
        return;
    }
    plat::Node& node = view->node();
    battle->PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Piece_Merge),
                         node.transform().position(), -1, nullptr, true, 0.0f, true);
    plat::Tweens& tweens = plat::Tweens::of(node.platform());
    tweens.killTarget(node);
    node.transform().setLocalScale({1.2f, 1.2f, 1.0f});
    const float frame = FRAME_TIME;
    const PiecesRef pieceRef(piece);
    // The popped view by its spawn: a match in those 10 frames takes it away with the piece, and
    // a view made for that piece then would stand for nothing the engine holds.
    const plat::Ref<BattlePieceBase> popped(*view);
    const BattlePoolManager* owner = BattlePoolManager::getInstance();
    // The spawn number identifies this particular use of the pooled view, which a pointer cannot
    // do.
    const std::uint64_t use = owner != nullptr ? owner->SpawnOrder(*view) : 0;
    plat::SequenceHandle pop = tweens.sequence();
    pop.append(tweens.scale(node, 0.8f, 10.0f * frame));
    pop.appendCallback([pieceRef, popped, use, frame] {
        BattleManager* b = BattleManager::getInstance();
        const BattlePoolManager* pools = BattlePoolManager::getInstance();
        Pieces* p = pieceRef.get();
        if (b == nullptr || p == nullptr || pools == nullptr) return;
        BattlePieceBase* shown = b->GetElementObject(p->ObjUUID());
        // The piece must still show a view, it must be the same object, and it must be the same
        // spawn. The last test catches a view that went back to its pool and came out again at the
        // same address.
        if (shown == nullptr || shown != popped.get() || pools->SpawnOrder(*shown) != use) return;
        // The view returned may be another object than the one that shrank, so everything after
        // this works on made and its node.
        BattlePieceBase* made = b->UpdatePiece(shown, p);
        if (made == nullptr) return;
        plat::Node& fresh = made->node();
        // The new view starts at the enlarged scale, then goes to 0.9, 1.1 and 1.0 over 4, 7 and 7
        // frames.
        fresh.transform().setLocalScale({1.2f, 1.2f, 1.0f});
        // The position by pointer: the bus keeps a pointer inside (a Vec3 would take the heap
        // on every merge), and its listeners read it while it is sent.
        const plat::Vec3 at = fresh.transform().position();
        MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_IN_ADS_TRY_GIFT_BOX, std::any(&at));
        VibrateLight();
        plat::Tweens& t = plat::Tweens::of(fresh.platform());
        const plat::Ref<BattlePieceBase> held(*made);
        plat::SequenceHandle settle = t.sequence();
        settle.append(t.scale(fresh, 0.9f, 4.0f * frame));
        settle.append(t.scale(fresh, 1.1f, 7.0f * frame));
        settle.append(t.scale(fresh, 1.0f, 7.0f * frame));
        settle.appendCallback([held] {
            // If the view is gone held gives null, and the cast of null is null too, so nothing
            // plays.
            if (auto* special = dynamic_cast<SpecialPieceBase*>(held.get())) special->PlayIdleAnimation();
        });
        settle.setTarget(fresh);
    });
    pop.setTarget(node);
}

// Undoes the LinkByColor done while a colour bomb was reaching its targets. A piece with no view,
// or with a view of another kind, is passed over.
void PiecesMatchControl::DestroyColorPointEffect(std::uint64_t objectId) {
    BattleManager* battle = BattleManager::getInstance();
    if (battle == nullptr) return;
    if (auto* view = battle->GetElementObject<NormalPieceBase>(objectId)) view->DelinkByColor();
}

// The merge burst alone, with the same settings as in PlayCombinedPieceAnimation; null when no
// battle is running.
ParticleEntity* PiecesMatchControl::PlayPieceCombinedEffect(plat::Vec3 position) {
    BattleManager* battle = BattleManager::getInstance();
    if (battle == nullptr) return nullptr;
    return battle->PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Piece_Merge), position, -1,
                                nullptr, true, 0.0f, true);
}

// Takes one piece's view off the board. A missing view is not an error for the caller: counts and
// flights go on without it.
void PiecesMatchControl::clearView(Pieces& piece, bool isFromMatchChain) {
    BattleManager* battle = BattleManager::getInstance();
    BattlePieceBase* view = battle != nullptr ? battle->GetElementObject(piece.ObjUUID()) : nullptr;
    if (view == nullptr) {
        // Every matched piece should have a view; say so once, and show the rest of the match.
        if (!missingViewLogged_) {
            // The flag belongs to the control, so the warning names the first such piece and later
            // ones stay silent.
            missingViewLogged_ = true;
            LogUtil::LogWarning("PiecesMatchControl: a matched piece has no view, id " +
                                std::to_string(piece.ObjUUID()));
        }
        return;
    }
    // Normal views end through their own Clear, which is told whether a chain was the cause; other
    // kinds go straight back to the pool.
    if (auto* normal = dynamic_cast<NormalPieceBase*>(view)) {
        normal->Clear(PieceClearData{isFromMatchChain});
        return;
    }
    view->Despawn(false);  // a neutral stand-in goes with the others
}

// Wraps one piece into a record and hands it to the list overload, so both forms share one
// clearing path. The report comes first, while the piece is untouched.
void PiecesMatchControl::HandlePiecesMatch(Pieces* piece, float delay) {
    if (piece == nullptr) {
        LogUtil::LogError("HandlePiecesMatch error,pieces is null!");
        return;
    }
    // Fish are left out of this report; the rest of the handling is the same for them.
    if (piece->EffectType() != PiecesEffectType::PiecesEffect_Fish)
        reportActivity(piece->PiecesType, piece->EffectType(), CellCentre(piece->Column, piece->Row), 1);
    SinglePiecesMatchData record;
    record.Pieces = PiecesRef(piece);
    record.PiecesType = piece->PiecesType;
    record.PiecesPos = CellCentre(piece->Column, piece->Row);
    record.Delay = delay;
    record.CompleteElementCollectType = piece->CompleteElementCollectType;
    record.CompleteElementCollectID = piece->CompleteElementCollectID;
    ScratchList<SinglePiecesMatchData> records;
    records->push_back(std::move(record));
    HandlePiecesMatch(*records);
}

// Clears every listed piece's view and gathers what should fly to the goals. Flights start after
// the loop, grouped by kind, so each handler gets one list for the whole match.
void PiecesMatchControl::HandlePiecesMatch(const std::vector<SinglePiecesMatchData>& datas) {
    if (datas.empty()) {
        LogUtil::LogError("HandlePiecesMatch error,datas is empty!");
        return;
    }
    BattleManager* battle = BattleManager::getInstance();
    ScratchList<SinglePiecesMatchData> missionList, collectionList, elementList;
    std::vector<SinglePiecesMatchData>& missions = *missionList;
    std::vector<SinglePiecesMatchData>& collections = *collectionList;
    std::vector<SinglePiecesMatchData>& elements = *elementList;
    for (const SinglePiecesMatchData& record : datas) {
        Pieces* p = record.Pieces.get();
        if (p == nullptr) continue;
        // Coins are counted before the skip test below, so skipping the end animation does not
        // lose silver.
        if (p->PiecesType == m3::PiecesType::PiecesType_Coin && battle != nullptr)
            battle->AddBonusLevelSilverCount();
        // While the end is being skipped nothing more is done for the piece: no clearing, no
        // flights and no goal messages.
        if (battle != nullptr && battle->IsSkipBattleEndAnimation) continue;
        clearView(*p, record.IsFromMatchChain);
        if (battle != nullptr && p->ObjUUID() == battle->SelectedPiecesId) battle->HideSelectedTag();
        if (p->MatchCompleteSkillCollect) {
            // A typed special piece updates the collection counter directly; others send an item
            // flying to it.
            if (p->PiecesType != m3::PiecesType::PiecesType_None && !p->isEffectNone())
                MessageDispatcher::SendMessage(nullptr,
                                               DispatcherName::BATTLE_SINGLE_COLLECTION_UPDATE_NO_FLY,
                                               std::any(std::int32_t{0}));
            else
                collections.push_back(record);
        }
        if (p->MatchCompleteMission) {
            // A piece flies to one goal at most: if it also counts for a skill collection, its
            // mission is updated by message. The three listed types update by message too.
            const bool noFly = p->MatchCompleteSkillCollect ||
                               p->PiecesType == m3::PiecesType::PiecesType_Liquorice ||
                               p->PiecesType == m3::PiecesType::PiecesType_Walnut ||
                               p->PiecesType == m3::PiecesType::PiecesType_Balloon;
            if (noFly)
                MessageDispatcher::SendMessage(
                    nullptr, DispatcherName::BATTLE_SINGLE_MISSION_UPDATE_NO_FLY,
                    std::any(BattleHelper::GetPiecesMissionType(p->PiecesType, p->EffectType(),
                                                                ItemTypeEnum::ItemType_None)));
            else
                missions.push_back(record);
        }
        // Dice are counted by their match state and the level's mission, not by the piece's own
        // mission flag.
        if (!p->isMatchStateNone() && isDice(*p) && levelCountsDice()) missions.push_back(record);
        if (p->CompleteElementCollectID != 0) {
            // The incoming list is const, so the record is copied; its element ids are then taken
            // from the piece as it is now.
            SinglePiecesMatchData element = record;
            element.CompleteElementCollectID = p->CompleteElementCollectID;
            element.CompleteElementCollectType = p->CompleteElementCollectType;
            elements.push_back(std::move(element));
        }
    }
    if (!missions.empty()) HandlePieceFlyToMission(missions, true);
    if (!collections.empty()) HandlePieceFlyToCollection(collections, true);
    if (!elements.empty()) HandlePieceFlyToElement(elements, true);
}

}  // namespace m3
