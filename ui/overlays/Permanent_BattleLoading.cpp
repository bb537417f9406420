/*
 * Runs a timed loading screen: the timed show arms one named scheduler call and starts an
 * asynchronous load of a random piece, and the two proceed independently, so the screen completes
 * on time even if no piece arrives. A load number, raised by each timed show and each close, tells
 * a current arrival from a stale one. Closing through the piece's out animation queues callbacks,
 * and the close itself resets the piece, timer, flag and listeners.
 */
#include "ui/overlays/Permanent_BattleLoading.h"

#include "resources/ResourceManager.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"

#include "platform/base/Services.h"
#include "platform/loop/CallScheduler.h"
#include "platform/scene/SceneManager.h"

namespace m3::ui {
namespace {

constexpr const char* kComplete = "OnLoadingComplete";

}  // namespace

std::string Permanent_BattleLoading::PieceAssetName(int n) {
    return "UI_LoadingPiece_" + std::to_string(n);
}

const char* Permanent_BattleLoading::SkinFor(EPieceGroup group) {
    return group == EPieceGroup::B ? "pieces_2" : "pieces_1";
}

void Permanent_BattleLoading::awake() {
    SingletonWindow::awake();
    if (plat::Node* item = node().find("SafePanle/Tran_Item")) {
        Tran_Item = plat::Ref<plat::Node>(*item);
    } else {
        LogUtil::LogError("Permanent_BattleLoading: no SafePanle/Tran_Item");
    }
}

void Permanent_BattleLoading::Show(float showTime) {
    SingletonWindow::Show();
    _isLoadingComplete = false;
    plat::CallScheduler& calls = platform().calls();
    // An earlier countdown has to go first: with Show(3) followed two seconds later by another
    // Show(3), completion comes at second 5, not at second 3.
    calls.cancelInvoke(*this, kComplete);
    calls.invoke(*this, kComplete, showTime, [this] { OnLoadingComplete(); });
    RandomItem();
}

void Permanent_BattleLoading::RandomItem() {
    if (LogUtil::CanShowLog()) LogUtil::Log("RandomItem!!!");
    // The upper bound is exclusive, so this gives 1 to 12, and the redraw for a player without a
    // group gives 5 + 0 to 5 + 6.
    int n = random_.range(1, kPieceCount + 1);
    const EPieceGroup group = pieceGroup_ ? pieceGroup_() : EPieceGroup::None;
    if (group == EPieceGroup::None) n = 5 + random_.range(0, 7);
    chosenPiece_ = n;
    chosenSkin_ = SkinFor(group);
    // A show while a piece is up starts over with the new one.
    DropPiece();
    const std::uint64_t load = ++load_;
    ResourceManager* resources = ResourceManager::instance();
    if (!resources) return;  // no piece: the screen works on without one
    plat::Ref<Permanent_BattleLoading> self(*this);
    resources->LoadAssetAsync(PieceAssetName(n), [self, load](plat::AssetPtr asset) {
        if (self.alive()) self->OnPieceLoaded(asset, load);
    });
}

void Permanent_BattleLoading::OnPieceLoaded(const plat::AssetPtr& asset, std::uint64_t load) {
    // Closed, or shown again, while it loaded: this piece is no longer wanted.
    if (load != load_ || !IsShow() || !Tran_Item.alive()) return;
    // A null asset casts to null too, so a failed load and a wrong kind of asset end in the same
    // branch.
    auto* tmpl = dynamic_cast<plat::TemplateAsset*>(asset.get());
    if (!tmpl || !tmpl->root()) {
        LogUtil::LogWarning("Permanent_BattleLoading: the piece " + PieceAssetName(chosenPiece_) +
                            " did not load; the screen shows none");
        return;
    }
    plat::Node& made = platform().scenes().instantiate(*tmpl->root(), Tran_Item.get());
    made.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    made.transform().setLocalScale({1.0f, 1.0f, 1.0f});
    plat::SkeletonGraphic* graphic = made.getComponent<plat::SkeletonGraphic>();
    if (!graphic) {
        LogUtil::LogWarning("Permanent_BattleLoading: " + PieceAssetName(chosenPiece_) + " has no skeleton");
        // DropPiece reaches a piece only through _spineGraphic, which never gets to hold this one,
        // so the node has to be destroyed here.
        made.destroy();
        return;
    }
    _spineGraphic = plat::Ref<plat::SkeletonGraphic>(*graphic);
    graphic->initialize();
    AnimationHelper::SetDefaultMix(graphic, 0.0f);
    if (graphic->skeletonData() && graphic->skeletonData()->hasSkin(chosenSkin_))
        AnimationHelper::SetSkeletonGraphicSkin(graphic, chosenSkin_);
    plat::Ref<plat::SkeletonGraphic> piece(*graphic);
    // The callback holds the piece rather than the window, so a piece dropped during its entry
    // does not start breathing.
    AnimationHelper::PlayGraphicSpine(graphic, "in", false, [piece] {
        if (piece.alive()) AnimationHelper::PlayGraphicSpine(piece.get(), "breath", true);
    });
}

void Permanent_BattleLoading::OnLoadingComplete() {
    if (LogUtil::CanShowLog()) LogUtil::Log("OnLoadingComplete1");
    _isLoadingComplete = true;
    // Heard once: the listeners go right after they are called.
    const std::vector<std::function<void()>> listeners = std::exchange(_handleLoadingComplete, {});
    // The loop walks a local copy, so a listener that adds another one or closes the window does
    // not disturb it.
    for (const auto& listener : listeners) {
        if (listener) listener();
    }
}

void Permanent_BattleLoading::AddHandleLoadingComplete(std::function<void()> handler) {
    _handleLoadingComplete.push_back(std::move(handler));
}

void Permanent_BattleLoading::CloseOnAnimationComplete(std::function<void()> onComplete) {
    plat::SkeletonGraphic* piece = _spineGraphic.get();
    if (!piece || !piece->node().activeInHierarchy()) {
        if (onComplete) onComplete();
        SingletonWindow::Close();
        return;
    }
    // A second request while the piece plays out waits for the same end.
    const bool playing = !outWaiters_.empty();
    // An empty onComplete is stored as well, because a non-empty list is what marks the out
    // animation as running; CallOutWaiters skips the empty ones.
    outWaiters_.push_back(std::move(onComplete));
    if (playing) return;
    plat::Ref<Permanent_BattleLoading> self(*this);
    AnimationHelper::PlayGraphicSpine(piece, "out", false, [self] {
        if (!self.alive()) return;
        self->CallOutWaiters();
        self->SingletonWindow::Close();
    });
}

void Permanent_BattleLoading::CallOutWaiters() {
    const std::vector<std::function<void()>> waiters = std::exchange(outWaiters_, {});
    for (const auto& waiter : waiters) {
        if (waiter) waiter();
    }
}

void Permanent_BattleLoading::DropPiece() {
    if (_spineGraphic.alive()) _spineGraphic->node().destroy();
    _spineGraphic = {};
}

void Permanent_BattleLoading::OnClose() {
    // Closed while the piece played out: those waiting hear of the close all the same.
    CallOutWaiters();
    DropPiece();
    // If load 3 is under way, this makes load_ 4, and OnPieceLoaded returns early when the asset
    // arrives with 3.
    ++load_;  // a piece still loading is not wanted any more
    _isLoadingComplete = false;
    // Unlike the out waiters, listeners still registered here are dropped without being called.
    _handleLoadingComplete.clear();
    platform().calls().cancelInvoke(*this, kComplete);
}

}  // namespace m3::ui
