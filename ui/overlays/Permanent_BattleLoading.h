#pragma once

// Permanent_BattleLoading: the full-screen loading screen of battle-kind scene changes, with an
// animated board piece. Shown for a time, it completes when that time has passed on the game
// clock and tells its listeners once. Each show picks one of the twelve loading pieces (the
// templates "UI_LoadingPiece_1" .. "_12"), loads it in the background and plays it in, then
// breathing; the player's A/B group chooses the skin, and a player without a group sees only
// pieces 5 to 11. The group comes from a lookup the game hands in (SetPieceGroupLookup); without
// one the player counts as having no group.

#include "ui/framework/ISceneLoading.h"
#include "ui/framework/SingletonWindow.h"

#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "platform/res/Asset.h"
#include "platform/scene/Node.h"
#include "platform/ui/SkeletonGraphic.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace m3::ui {

enum class EPieceGroup : std::uint8_t { None = 0, A = 1, B = 2 };

class Permanent_BattleLoading
    : public plat::Cloneable<Permanent_BattleLoading, SingletonWindow<Permanent_BattleLoading>>,
      public ISceneLoading {
public:
    using PieceGroupLookup = std::function<EPieceGroup()>;
    static constexpr int kPieceCount = 12;

    EWindowType WindowType() const override { return EWindowType::Loading; }
    bool IsBlockSystemBack() const override { return true; }

    void Show() override { SingletonWindow::Show(); }
    void Show(int sortingOrder) override { SingletonWindow::Show(sortingOrder); }
    void Show(float showTime) override;  // seconds of game time
    void Close() override { SingletonWindow::Close(); }
    void Close(std::function<void()> onComplete) override { SingletonWindow::Close(onComplete); }
    bool CheckIsLoadingComplete() override { return _isLoadingComplete; }
    void AddHandleLoadingComplete(std::function<void()> handler) override;
    // Plays the piece out first when one is shown, then calls onComplete and closes.
    void CloseOnAnimationComplete(std::function<void()> onComplete);

    void SetPieceGroupLookup(PieceGroupLookup lookup) { pieceGroup_ = std::move(lookup); }
    plat::Random& RandomSource() { return random_; }

    // The template of loading piece n (1..12) and the skin a group shows.
    static std::string PieceAssetName(int n);
    static const char* SkinFor(EPieceGroup group);

    // What the last show chose, and the piece now shown (null while none has arrived).
    int ChosenPiece() const { return chosenPiece_; }
    const std::string& ChosenSkin() const { return chosenSkin_; }
    plat::SkeletonGraphic* PieceGraphic() const { return _spineGraphic.get(); }

protected:
    void awake() override;
    void OnClose() override;

private:
    void OnLoadingComplete();
    void RandomItem();
    void OnPieceLoaded(const plat::AssetPtr& asset, std::uint64_t load);
    void DropPiece();
    void CallOutWaiters();

    bool _isLoadingComplete = false;
    std::vector<std::function<void()>> _handleLoadingComplete;
    std::vector<std::function<void()>> outWaiters_;  // CloseOnAnimationComplete callers during "out"
    plat::Ref<plat::SkeletonGraphic> _spineGraphic;
    plat::Ref<plat::Node> Tran_Item;

    PieceGroupLookup pieceGroup_;
    plat::Random random_{0xB47713};
    std::uint64_t load_ = 0;  // the show a piece arriving belongs to; older arrivals are dropped
    int chosenPiece_ = 0;
    std::string chosenSkin_;
};

}  // namespace m3::ui
