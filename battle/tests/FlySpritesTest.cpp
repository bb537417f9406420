/*
 * Checks the dog food, coin and mail flights: the layering of their parts, the random choice of a
 * coin's animation, and the start animation that turns its animator off at its end. The views are
 * built by hand through makeSprite(), and the copies test clones such a view with the scene's
 * instantiate(). The coin tests read the started animation from the stage's watch, which has to be
 * cleared before each play so that its front entry belongs to that play.
 */
#include "battle/views/FlySprites.h"

#include "battle/tests/PieceViewStage.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace m3 {
namespace fly_sprites_test {

class FlySpritesTest : public test::PieceViewStage {
protected:
    // A fly sprite on its own object: its sprite, shadow and animator as children.
    template <class T>
    T& makeSprite(const std::string& name) {
        plat::Node& node = platform().scenes().activeScene().createRoot(name);
        // T needs _sprite, _shadeSprite and _animator. They are filled only after the component is
        // added, so whatever T does while being added runs without them.
        T& view = node.addComponent<T>();
        view._sprite =
            plat::Ref<plat::SpriteRenderer>(node.createChild("Sprite").addComponent<plat::SpriteRenderer>());
        view._shadeSprite =
            plat::Ref<plat::SpriteRenderer>(node.createChild("Shade").addComponent<plat::SpriteRenderer>());
        plat::Animator& animator = node.createChild("Animator").addComponent<plat::Animator>();
        animator.setController(commonController());
        view._animator = plat::Ref<plat::Animator>(animator);
        return view;
    }
};

TEST_F(FlySpritesTest, DogFoodWingsSitBehindAndInFrontOfTheBody) {
    enterWithPieces();
    DogFoodFlySprite& dog = makeSprite<DogFoodFlySprite>("DogFood");
    plat::Node& node = dog.node();
    dog._wing_1 =
        plat::Ref<plat::SpriteRenderer>(node.createChild("Wing1").addComponent<plat::SpriteRenderer>());
    dog._wing_2 =
        plat::Ref<plat::SpriteRenderer>(node.createChild("Wing2").addComponent<plat::SpriteRenderer>());
    dog.SetSortingOrder(-200, true);
    // Each layer is one order above the last before scaling by 20: -200, -199 and -198 give -4000,
    // -3980 and -3960. The shadow is taken from the scaled body order, so it sits at -3981, still
    // in front of the first wing.
    EXPECT_EQ(dog._wing_1->sortingOrder(), -4000);
    EXPECT_EQ(dog._sprite->sortingOrder(), -3980);
    EXPECT_EQ(dog._shadeSprite->sortingOrder(), -3981);
    EXPECT_EQ(dog._wing_2->sortingOrder(), -3960);
    // Without the flag the values are written as they are.
    dog.SetSortingOrder(10, false);
    EXPECT_EQ(dog._wing_1->sortingOrder(), 10);
    EXPECT_EQ(dog._sprite->sortingOrder(), 11);
    // Unscaled layers are only one apart, so the shadow at 11 - 1 shares order 10 with the first
    // wing.
    EXPECT_EQ(dog._shadeSprite->sortingOrder(), 10);
    EXPECT_EQ(dog._wing_2->sortingOrder(), 12);
}

TEST_F(FlySpritesTest, CoinFlightsDrawOneOfFiveAnimationsFromTheirOwnStream) {
    enterWithPieces();
    CoinFlySprite& coin = makeSprite<CoinFlySprite>("Coin");
    CoinFlySprite& twin = makeSprite<CoinFlySprite>("Twin");
    std::set<std::string> seen;
    std::vector<std::string> first, second;
    // The two coins play in turn. If they drew from one shared stream, each would take every other
    // value and the two lists would differ.
    for (int i = 0; i < 60; ++i) {
        watch.clear();
        coin.PlayFlyAnimation({});
        // Stops the test before front() is called on an empty list.
        ASSERT_EQ(watch.animations.size(), 1U);
        first.push_back(watch.animations.front());
        seen.insert(watch.animations.front());
        watch.clear();
        twin.PlayFlyAnimation({});
        second.push_back(watch.animations.front());
    }
    const std::set<std::string> all{"anim:Ani_BattleCoin01", "anim:Ani_BattleCoin02", "anim:Ani_BattleCoin03",
                                    "anim:Ani_BattleCoin04", "anim:Ani_BattleCoin05"};
    // Comparing whole sets fails on a name that never came up as well as on one outside the five.
    EXPECT_EQ(seen, all);
    EXPECT_EQ(first, second);  // the same seed gives the same flights
}

// The pool copies one template per coin: each copy draws its own flights, and a second pool
// made the same way draws the same ones again.
TEST_F(FlySpritesTest, PooledCoinCopiesDrawTheirOwnFlightsAndRepeatRunByRun) {
    enterWithPieces();
    const auto draws = [this](CoinFlySprite& coin) {
        std::vector<std::string> seen;
        // Five animations over 24 plays can come out in 5^24 ways, so two equal lists point to a
        // shared stream and not to chance.
        for (int i = 0; i < 24; ++i) {
            watch.clear();
            coin.PlayFlyAnimation({});
            // A play that records nothing keeps its place as an empty string, so later entries do
            // not shift.
            seen.push_back(watch.animations.empty() ? "" : watch.animations.front());
        }
        return seen;
    };
    // Gives the draws of three clones in the order they were made, then those of their template.
    // Each clone draws before the next one is made.
    const auto copies = [this, &draws](const std::string& name) {
        CoinFlySprite& source = makeSprite<CoinFlySprite>(name);
        std::vector<std::vector<std::string>> out;
        for (int i = 0; i < 3; ++i) {
            plat::Node& copy = platform().scenes().instantiate(source.node(), nullptr);
            CoinFlySprite* coin = copy.getComponent<CoinFlySprite>();
            // An ASSERT cannot be used in a lambda that returns a value, so a missing component
            // ends the list early and the size check below reports it.
            if (coin == nullptr) return out;
            out.push_back(draws(*coin));
        }
        out.push_back(draws(source));  // the template keeps its own stream
        return out;
    };
    const std::vector<std::vector<std::string>> first = copies("CoinTemplate");
    ASSERT_EQ(first.size(), 4U);
    // Compares all six pairs, the template's list included.
    for (std::size_t a = 0; a < first.size(); ++a)
        for (std::size_t b = a + 1; b < first.size(); ++b) EXPECT_NE(first[a], first[b]) << a << " and " << b;
    // The second template has another name and is made while the first and its clones still exist,
    // so the streams may depend neither on the name nor on a count running across templates.
    EXPECT_EQ(copies("CoinTemplateAgain"), first);
}

TEST_F(FlySpritesTest, AReadyToFlyAnimationSwitchesItsAnimatorOffWhenItEnds) {
    enterWithPieces();
    MailFlySprite& mail = makeSprite<MailFlySprite>("Mail");
    mail.PlayReadyToFlyAnimation({});  // no completion: still switched off at the end
    EXPECT_TRUE(mail._animator->enabled());
    frames(30);
    EXPECT_FALSE(mail._animator->enabled());

    DogFoodFlySprite& dog = makeSprite<DogFoodFlySprite>("DogFood");
    int ended = 0;
    // The same counter serves both plays of this view, so the expected values run 0, 1, then 2.
    dog.PlayReadyToFlyAnimation([&] { ++ended; });
    EXPECT_EQ(ended, 0);
    frames(30);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(dog._animator->enabled());
    // An animator on a hidden object cannot end its state: the flight goes on at once.
    dog._animator->node().setActive(false);
    // No frame runs between this call and the check, so the completion has to be called from
    // inside the play itself.
    dog.PlayReadyToFlyAnimation([&] { ++ended; });
    EXPECT_EQ(ended, 2);

    // The reset leaves both animators off.
    mail._animator->setEnabled(true);
    // makeSprite() does not fill _shadeAnimator, so one is added here. The main animator was
    // already off after its play and is switched on again above, as otherwise its check after the
    // reset would prove nothing.
    plat::Animator& shade = mail._shadeSprite->node().addComponent<plat::Animator>();
    mail._shadeAnimator = plat::Ref<plat::Animator>(shade);
    mail.ResetData();
    EXPECT_FALSE(mail._animator->enabled());
    EXPECT_FALSE(shade.enabled());
}

}  // namespace fly_sprites_test
}  // namespace m3
