/*
 * Steps small text and colour animations through frames of fixed length and checks the values on
 * the way as well as at the end. Tweens belong to a platform, so a test that counts active ones
 * sees just those of its own runner. Frame counts leave room around each phase, because a tween
 * started in one frame first advances in the next. A component without its target or without words
 * must leave the scene as it was.
 */
#include "ui/effects/AlphaAnimation.h"
#include "ui/effects/ScoreAnimation.h"
#include "ui/effects/WordAnimation.h"

#include "platform/HeadlessRunner.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace m3 {
namespace small_animations_test {

class SmallAnimationsTest : public ::testing::Test {
protected:
    plat::Node& node(const char* name) { return runner.platform().scenes().activeScene().createRoot(name); }
    plat::Tweens& tweens() { return plat::Tweens::of(runner.platform()); }

    plat::HeadlessRunner runner;
};

TEST_F(SmallAnimationsTest, AlphaPulsesBackAndForthForeverAndStopsWhenDisabled) {
    struct Kind {
        const char* name;
        EAlphaComponentType type;
        std::function<void(plat::Node&)> add;
        std::function<float(plat::Node&)> alpha;
    };
    const std::vector<Kind> kinds = {
        {"graphic", EAlphaComponentType::Graphic,
         [](plat::Node& n) {
             // Starts at 0.3, so a later reading of 1 proves that the pulse reset the alpha.
             n.addComponent<plat::Image>().setColor({1, 1, 1, 0.3f});
         },
         [](plat::Node& n) { return n.getComponent<plat::Image>()->color().a; }},
        {"sprite renderer", EAlphaComponentType::SpriteRenderer,
         [](plat::Node& n) {
             n.addComponent<plat::SpriteRenderer>().setColor({1, 1, 1, 0.3f});
         },
         [](plat::Node& n) { return n.getComponent<plat::SpriteRenderer>()->color().a; }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // A separate runner for each kind keeps the tween count independent of the kind before.
        plat::HeadlessRunner local;
        plat::Node& n = local.platform().scenes().activeScene().createRoot("Blink");
        k.add(n);
        AlphaAnimation& pulse = n.addComponent<AlphaAnimation>();  // enabled with the graphic kind
        pulse.Time = 0.5f;
        // Setting the type restarts the pulse, this time with the new Time. For the sprite kind
        // this is the first real start, as there was no graphic to pulse when the component was
        // enabled.
        pulse.SetAlphaComponentType(k.type);
        EXPECT_EQ(k.alpha(n), 1.0f);  // restarts from fully opaque
        local.advance(5, 0.1);
        EXPECT_NEAR(k.alpha(n), 0.0f, 1e-5);
        local.advance(5, 0.1);
        EXPECT_NEAR(k.alpha(n), 1.0f, 1e-5);
        // 32 frames are 3.2 s; with a full cycle of 1 s that is 0.2 s into a fade, away from both
        // ends.
        local.advance(22, 0.1);
        EXPECT_GT(k.alpha(n), 0.0f);
        EXPECT_LT(k.alpha(n), 1.0f);
        EXPECT_EQ(plat::Tweens::of(local.platform()).activeCount(), 1u) << "one pulse, never completing";
        pulse.setEnabled(false);
        EXPECT_EQ(plat::Tweens::of(local.platform()).activeCount(), 0u);
        const float held = k.alpha(n);
        local.advance(5, 0.1);
        EXPECT_EQ(k.alpha(n), held);
    }
}

TEST_F(SmallAnimationsTest, AlphaWithoutItsTargetDoesNothing) {
    plat::Node& n = node("Bare");
    n.addComponent<plat::Image>();
    AlphaAnimation& pulse = n.addComponent<AlphaAnimation>();
    ASSERT_EQ(tweens().activeCount(), 1u);
    pulse.SetAlphaComponentType(EAlphaComponentType::SpriteRenderer);  // none on this object
    EXPECT_EQ(tweens().activeCount(), 1u) << "the graphic's pulse is left alone";
    plat::Node& empty = node("Empty");
    empty.addComponent<AlphaAnimation>();
    runner.advance(3, 0.1);
    EXPECT_EQ(tweens().activeCount(), 1u);
}

class ScoreAnimationTest : public SmallAnimationsTest {
protected:
    // Height 2 and alpha 0.2 differ from the origin and from both ends of the fade, so a reset or
    // a move can be told from an untouched value.
    ScoreAnimationTest() {
        score = &node("Score");
        score->transform().setLocalPosition({0, 2, 0});
        text = &score->addComponent<plat::Text>();
        text->setColor({1, 0, 0, 0.2f});
        anim = &score->addComponent<ScoreAnimation>();
    }
    float y() const { return score->transform().localPosition().y; }

    plat::Node* score = nullptr;
    plat::Text* text = nullptr;
    ScoreAnimation* anim = nullptr;
    int calls = 0;
};

TEST_F(ScoreAnimationTest, RisesAndFadesAfterHalfASecondAndCallsBackOnce) {
    anim->PlayScoreAnimation([&] { ++calls; });
    EXPECT_EQ(text->color().a, 1.0f);
    runner.advance(4, 0.1);
    // At 0.4 s the half-second wait isn't over.
    EXPECT_EQ(y(), 2.0f);
    runner.advance(2, 0.1);  // started at 0.5 s, first advanced next frame
    EXPECT_GT(y(), 2.0f);
    runner.advance(3, 0.1);
    // At 0.9 s the rise of one unit, from 2 to 3, is complete.
    EXPECT_NEAR(y(), 3.0f, 1e-5);
    EXPECT_NEAR(text->color().a, 0.0f, 1e-5);
    EXPECT_EQ(calls, 1);
    runner.advance(10, 0.1);
    EXPECT_EQ(calls, 1);
}

TEST_F(ScoreAnimationTest, PlayingAgainReplacesTheRunAndStopKeepsTheFade) {
    int first = 0;
    anim->PlayScoreAnimation([&] { ++first; });
    runner.advance(3, 0.1);
    // If the first start still fired 0.2 s later, its callback would run and there could be a
    // second rise.
    anim->PlayScoreAnimation([&] { ++calls; });  // the first pending start is cancelled
    runner.advance(12, 0.1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(y(), 3.0f, 1e-5) << "one rise only";

    anim->PlayScoreAnimation([&] { ++calls; });
    // 0.7 s is past the wait but before the move ends.
    runner.advance(7, 0.1);  // mid-move
    const float stoppedAt = y();
    // Stopping freezes the height and drops the callback, so calls stays at 1.
    anim->StopScoreAnimation();
    runner.advance(5, 0.1);
    EXPECT_EQ(y(), stoppedAt);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(text->color().a, 0.0f, 1e-5) << "the fade is not stopped";

    anim->PlayScoreAnimation([&] { ++calls; });
    // Stopped during the wait, so here the pending start has to be dropped, not a running move.
    anim->StopScoreAnimation();
    runner.advance(10, 0.1);
    EXPECT_EQ(y(), stoppedAt);
    EXPECT_EQ(calls, 1);
}

TEST_F(SmallAnimationsTest, WordsCycleAtTheirSpeedAndStartOver) {
    plat::Node& n = node("Words");
    plat::Text& text = n.addComponent<plat::Text>();
    text.setText("start");
    WordAnimation& words = n.addComponent<WordAnimation>();
    words.WordsArray = {"a", "b", "c"};
    std::vector<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        runner.advance(1, 0.25);
        seen.push_back(text.text());
    }
    // Frames of 0.25 s show each word twice, so a word stays for 0.5 s. The first frame still
    // reads the old text, and after the last word the cycle wraps to the first.
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "a", "a", "b", "b", "c", "c", "a"}));

    plat::Node& e = node("Empty");
    plat::Text& kept = e.addComponent<plat::Text>();
    kept.setText("kept");
    // With no words there is no entry to show, so the text must stay.
    e.addComponent<WordAnimation>();
    runner.advance(10, 0.25);
    EXPECT_EQ(kept.text(), "kept");
}

TEST_F(SmallAnimationsTest, ARandomWordIsOneOfTheListAndTheSeedDecidesWhich) {
    const std::vector<std::string> list = {"one", "two", "three", "four", "five"};
    // Builds a whole runner per call, so that the seed is all that varies. The deduced return type
    // is a value, so the word outlives the local runner.
    auto pick = [&](uint64_t seed) {
        plat::HeadlessRunner local;
        plat::Node& n = local.platform().scenes().activeScene().createRoot("R");
        plat::Text& text = n.addComponent<plat::Text>();
        text.setText("none");
        RandomWord& r = n.addComponent<RandomWord>();
        r.Words = list;
        // Seeded before the first frame, because that is when the word is picked.
        r.random.setSeed(seed);
        local.advance(1);
        return text.text();
    };
    std::vector<std::string> picks;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        const std::string w = pick(seed);
        EXPECT_NE(std::find(list.begin(), list.end(), w), list.end()) << w;
        EXPECT_EQ(pick(seed), w);
        picks.push_back(w);
    }
    std::sort(picks.begin(), picks.end());
    // unique joins only equal neighbours, hence the sort before it. More than one word left means
    // that the seed has an effect.
    EXPECT_GT(std::unique(picks.begin(), picks.end()) - picks.begin(), 1);

    plat::Node& n = node("Empty");
    plat::Text& text = n.addComponent<plat::Text>();
    text.setText("kept");
    n.addComponent<RandomWord>();
    runner.advance(1);
    EXPECT_EQ(text.text(), "kept");
}

}  // namespace small_animations_test
}  // namespace m3
