/*
 * Checks the battle loading screen: which piece and skin it picks for the player's group, how the
 * piece loads, animates and is removed, and when completion listeners and close callbacks run. The
 * piece arrives some frames after Show, so tests either advance a few frames to get one or act at
 * once to cover the time before it is there. Showing for the given time only marks the loading
 * complete; the screen stays until it is closed. A close through CloseOnAnimationComplete waits
 * for the piece's out animation, and runs immediately when there is no piece.
 */
#include "ui/overlays/Permanent_BattleLoading.h"
#include "ui/overlays/tests/OverlayFixture.h"

#include "platform/anim/AnimationState.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace m3::ui {
namespace battle_loading_test {

class BattleLoadingTest : public test::OverlayFixture {
protected:
    explicit BattleLoadingTest(bool withPieces = true) : OverlayFixture(withPieces) {
        // The lookup reads group when it is called, not when it is installed, so a test can change
        // the field between shows. groupAsked counts the calls.
        loading.SetPieceGroupLookup([this] {
            ++groupAsked;
            return group;
        });
    }
    Permanent_BattleLoading& loading = overlay<Permanent_BattleLoading>("Permanent_BattleLoading");
    plat::Node& item() { return *loading.node().find("SafePanle/Tran_Item"); }
    // Names the animation on track 0 and adds " loop" when it repeats. It is an empty string while
    // there is no piece, no animation state or no current entry, so it can be called at any stage.
    std::string playing() {
        plat::SkeletonGraphic* piece = loading.PieceGraphic();
        auto entry = piece && piece->state() ? piece->state()->getCurrent(0) : nullptr;
        return entry ? entry->animationName() + (entry->loop ? " loop" : "") : "";
    }

    EPieceGroup group = EPieceGroup::None;
    int groupAsked = 0;
};

TEST_F(BattleLoadingTest, ThePieceAndItsSkinFollowThePlayersGroup) {
    struct Case {
        EPieceGroup group;
        int lowest, highest;
        const char* skin;
    };
    for (const Case& c : {Case{EPieceGroup::None, 5, 11, "pieces_1"}, Case{EPieceGroup::A, 1, 12, "pieces_1"},
                          Case{EPieceGroup::B, 1, 12, "pieces_2"}}) {
        SCOPED_TRACE(static_cast<int>(c.group));
        group = c.group;
        std::set<int> seen;
        // Fixed seeds make the draw repeatable, and 200 of them are enough for every piece in the
        // range to turn up.
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            loading.RandomSource().setSeed(seed);
            loading.Show(1.0f);
            seen.insert(loading.ChosenPiece());
            EXPECT_EQ(loading.ChosenSkin(), c.skin);
            loading.Close();
        }
        EXPECT_EQ(*seen.begin(), c.lowest);
        EXPECT_EQ(*seen.rbegin(), c.highest);
        // The lowest and highest alone would allow gaps. The set holds distinct values, so a size
        // of 11 - 5 + 1 = 7 for the None group proves that each piece from 5 to 11 was drawn.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.highest - c.lowest + 1));
    }
    // Three groups times 200 shows: the lookup is asked once per Show, so a change of group takes
    // effect the next time the screen opens.
    EXPECT_EQ(groupAsked, 600);
}

TEST_F(BattleLoadingTest, WithoutALookupThePlayerHasNoGroup) {
    // An empty function takes the lookup away, and the choice must then fall back to the range and
    // skin of the None group.
    loading.SetPieceGroupLookup({});
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        loading.RandomSource().setSeed(seed);
        loading.Show(1.0f);
        EXPECT_GE(loading.ChosenPiece(), 5);
        EXPECT_LE(loading.ChosenPiece(), 11);
        EXPECT_EQ(loading.ChosenSkin(), "pieces_1");
        loading.Close();
    }
}

TEST_F(BattleLoadingTest, ThePieceArrivesUnderItsParentPlaysInThenBreathesAndPlaysOutBeforeTheClose) {
    group = EPieceGroup::B;
    loading.Show(2.0f);
    EXPECT_EQ(loading.PieceGraphic(), nullptr);  // it loads in the background
    frames(3);
    plat::SkeletonGraphic* piece = loading.PieceGraphic();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->node().parent(), &item());
    EXPECT_EQ(piece->node().name(), Permanent_BattleLoading::PieceAssetName(loading.ChosenPiece()));
    EXPECT_EQ(piece->node().transform().localPosition(), (plat::Vec3{0, 0, 0}));
    EXPECT_EQ(piece->node().transform().localScale(), (plat::Vec3{1, 1, 1}));
    EXPECT_EQ(piece->skeleton()->skin(), "pieces_2");
    // With no mix time one animation cuts straight to the next instead of blending.
    EXPECT_FLOAT_EQ(piece->state()->data().defaultMix, 0.0f);
    EXPECT_EQ(playing(), "in");
    play(0.5);
    EXPECT_EQ(playing(), "breath loop");
    // By now 2.5 s have passed, beyond the show time of 2 s, and the piece still breathes:
    // completion alone does not start the play-out.
    play(2.0);
    EXPECT_EQ(playing(), "breath loop");

    int done = 0;
    loading.CloseOnAnimationComplete([&] {
        ++done;
        EXPECT_TRUE(loading.IsShow());  // called before the close, as the screen goes
    });
    EXPECT_EQ(playing(), "out");
    EXPECT_EQ(done, 0);
    play(0.4);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(loading.IsShow());
    // The piece leaves its parent only when a frame has run after the close, so the child count is
    // read after one.
    frames(1);
    EXPECT_EQ(item().childCount(), 0u);  // the close let the piece go
    EXPECT_EQ(loading.PieceGraphic(), nullptr);
}

TEST_F(BattleLoadingTest, ItCompletesAfterItsShowTimeAndTellsEachListenerOnce) {
    int heard = 0;
    loading.Show(1.0f);
    loading.AddHandleLoadingComplete([&] { ++heard; });
    play(0.9);
    EXPECT_FALSE(loading.CheckIsLoadingComplete());
    play(0.2);
    EXPECT_TRUE(loading.CheckIsLoadingComplete());
    EXPECT_EQ(heard, 1);
    // The listener added before this Show must stay silent, so heard is still 1 after the second
    // completion.
    loading.Show(0.5f);  // shown again without a close: the old listener is gone
    EXPECT_FALSE(loading.CheckIsLoadingComplete());
    play(0.6);
    EXPECT_TRUE(loading.CheckIsLoadingComplete());
    EXPECT_EQ(heard, 1);

    bool closed = false;
    loading.Close([&] { closed = true; });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(loading.CheckIsLoadingComplete());
}

TEST_F(BattleLoadingTest, AClosedScreenCompletesNothingAndTakesNoLatePiece) {
    int heard = 0;
    loading.Show(0.5f);
    loading.AddHandleLoadingComplete([&] { ++heard; });
    loading.Close();  // before the piece arrives
    // Long enough to pass both the 0.5 s show time and the arrival of the piece, so neither may
    // act on the closed screen.
    play(1.0);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(loading.CheckIsLoadingComplete());
    EXPECT_EQ(loading.PieceGraphic(), nullptr);
    EXPECT_EQ(item().childCount(), 0u);
}

TEST_F(BattleLoadingTest, AShowWhileAPieceIsUpReplacesIt) {
    loading.Show(1.0f);
    frames(3);
    ASSERT_NE(loading.PieceGraphic(), nullptr);
    loading.Show(1.0f);
    frames(3);
    ASSERT_NE(loading.PieceGraphic(), nullptr);
    std::size_t alive = 0;
    // The replaced piece may still hang under the item while it waits to be destroyed, so only
    // children not on their way out are counted.
    for (std::size_t i = 0; i < item().childCount(); ++i) alive += item().child(i).isDestroying() ? 0 : 1;
    EXPECT_EQ(alive, 1u);
}

TEST_F(BattleLoadingTest, EveryCloseRequestDuringThePlayOutIsAnsweredOnce) {
    for (const bool closedEarly : {false, true}) {
        SCOPED_TRACE(closedEarly);
        loading.Show(1.0f);
        frames(3);
        ASSERT_NE(loading.PieceGraphic(), nullptr);
        int first = 0, second = 0;
        loading.CloseOnAnimationComplete([&] { ++first; });
        play(0.1);
        // Arrives while the out animation is already running. It has to join the pending close,
        // neither replacing the first callback nor being dropped, even when a plain Close cuts the
        // play-out short.
        loading.CloseOnAnimationComplete([&] { ++second; });
        if (closedEarly) loading.Close();  // the scene handler's close in the middle of it
        play(0.5);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
        EXPECT_FALSE(loading.IsShow());
    }
}

TEST_F(BattleLoadingTest, WithoutAPieceTheCloseRunsAtOnce) {
    loading.Show(1.0f);  // closed before the piece arrives
    int done = 0;
    loading.CloseOnAnimationComplete([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(loading.IsShow());
}

class BattleLoadingWithoutPiecesTest : public BattleLoadingTest {
protected:
    // Passing false leaves the twelve UI_LoadingPiece templates out of the fixture's assets, so
    // every load of a piece fails.
    BattleLoadingWithoutPiecesTest() : BattleLoadingTest(false) {}
};

TEST_F(BattleLoadingWithoutPiecesTest, APieceThatDoesNotLoadLeavesTheScreenWorkingWithoutOne) {
    int heard = 0;
    loading.Show(0.5f);
    loading.AddHandleLoadingComplete([&] { ++heard; });
    play(0.6);
    EXPECT_EQ(loading.PieceGraphic(), nullptr);
    EXPECT_EQ(item().childCount(), 0u);
    EXPECT_TRUE(loading.CheckIsLoadingComplete());
    EXPECT_EQ(heard, 1);
    EXPECT_GE(countLogged("did not load"), 1u);
    int done = 0;
    loading.CloseOnAnimationComplete([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(loading.IsShow());
}

}  // namespace battle_loading_test
}  // namespace m3::ui
