#include "platform/anim/SkeletonAnimation.h"

#include "platform/HeadlessRunner.h"
#include "platform/anim/BoneFollower.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TweenTargets.h"
#include "platform/scene/Node.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::plat {
namespace {

using ::testing::ElementsAre;

float eulerAnglesOfFollower(Node& n) {
    return eulerAngles(n.transform().rotation()).z;
}

std::shared_ptr<const SkeletonData> bombData() {
    auto read = SkeletonData::loadFile(std::string(M3_SOURCE_DIR) + "/assets/anim/Fx_Bomb.skel.json");
    EXPECT_TRUE(read) << read.error();
    return read ? read.value() : nullptr;
}

class SkeletonAnimationTest : public ::testing::Test {
protected:
    SkeletonAnimationTest() {
        node = &runner.platform().scenes().activeScene().createRoot("Bomb");
        skeleton = &node->addComponent<SkeletonAnimation>();
        skeleton->setSkeletonData(bombData());
        skeleton->initialize();
        AnimationState& s = *skeleton->state();
        auto note = [this](const char* what) {
            return [this, what](TrackEntry& e) {
                journal.push_back(std::string(what) + " " + e.animationName() + "@" + frame());
            };
        };
        s.Start.add(Delegate<TrackEntry&>::bind(*skeleton, "start", note("start")));
        s.Complete.add(Delegate<TrackEntry&>::bind(*skeleton, "complete", note("complete")));
        s.End.add(Delegate<TrackEntry&>::bind(*skeleton, "end", note("end")));
        s.Event.add(Delegate<TrackEntry&, const SkeletonEvent&>::bind(
            *skeleton, "event",
            [this](TrackEntry&, const SkeletonEvent& ev) { journal.push_back(ev.name + "@" + frame()); }));
    }
    std::string frame() { return std::to_string(runner.platform().time().frameCount()); }

    HeadlessRunner runner;
    Node* node = nullptr;
    SkeletonAnimation* skeleton = nullptr;
    std::vector<std::string> journal;
};

TEST_F(SkeletonAnimationTest, EventsComeBeforeCompleteAndAOneShotHoldsItsLastFrame) {
    auto entry = skeleton->state()->setAnimation(0, "explode", false);
    ASSERT_TRUE(entry);
    runner.advance(4, 0.1);  // 0.4: the second hit and the end in one frame
    runner.advance(3, 0.1);
    EXPECT_THAT(journal, ElementsAre("start explode@0", "hit@1", "hit@4", "complete explode@4"));
    EXPECT_TRUE(entry->isComplete());
    EXPECT_NEAR(entry->animationTime(), 0.4, 1e-6);  // held
    EXPECT_EQ(skeleton->state()->getCurrent(0), entry);
}

TEST_F(SkeletonAnimationTest, ALoopCompletesAtEachLoopEnd) {
    skeleton->state()->setAnimation(0, "idle", true);
    journal.clear();
    runner.advance(25, 0.1);
    EXPECT_THAT(journal,
                ElementsAre("brearh@5", "complete idle@10", "brearh@15", "complete idle@20", "brearh@25"));
}

TEST_F(SkeletonAnimationTest, ALongFrameSendsEveryPassInOrder) {
    skeleton->state()->setAnimation(0, "idle", true);
    journal.clear();
    skeleton->update(2.2);
    EXPECT_THAT(journal, ElementsAre("brearh@0", "complete idle@0", "brearh@0", "complete idle@0"));
}

TEST_F(SkeletonAnimationTest, ReplacingAndQueuingSendEndThenStart) {
    skeleton->state()->data().defaultMix = 0.2f;
    skeleton->state()->setAnimation(0, "idle", true);
    auto explode = skeleton->state()->setAnimation(0, "explode", false);
    EXPECT_FLOAT_EQ(explode->mixDuration, 0.2f);
    skeleton->state()->addAnimation(0, "idle", true, 0.0f);
    runner.advance(5, 0.1);
    EXPECT_THAT(journal, ElementsAre("start idle@0", "end idle@0", "start explode@0", "hit@1", "hit@4",
                                     "complete explode@4", "end explode@4", "start idle@4"));
    EXPECT_EQ(skeleton->state()->getCurrent(0)->animationName(), "idle");
    skeleton->state()->clearTracks();
    EXPECT_EQ(journal.back(), "end idle@5");
    EXPECT_EQ(skeleton->state()->getCurrent(0), nullptr);
}

TEST_F(SkeletonAnimationTest, TimeScalesAndUnknownNames) {
    skeleton->timeScale = 0.5f;
    ASSERT_TRUE(runner.platform().time().setTimeScale(0.5));
    auto entry = skeleton->state()->setAnimation(0, "idle", false);
    runner.advance(4, 0.1);
    EXPECT_NEAR(entry->trackTime, 0.1, 1e-9);
    EXPECT_EQ(skeleton->state()->setAnimation(0, "nope", false), nullptr);
    EXPECT_EQ(skeleton->state()->setAnimation(AnimationState::kMaxTracks, "idle", false), nullptr);
    EXPECT_EQ(skeleton->state()->getCurrent(0), entry);
}

TEST_F(SkeletonAnimationTest, SkinsBonesAndSetupPose) {
    Skeleton& pose = *skeleton->skeleton();
    EXPECT_EQ(pose.skin(), "default");
    EXPECT_TRUE(pose.setSkin("gold"));
    EXPECT_FALSE(pose.setSkin("silver"));
    EXPECT_EQ(pose.skin(), "gold");
    Bone* hand = pose.findBone("hand");
    ASSERT_NE(hand, nullptr);
    hand->x = 99.0f;
    pose.setToSetupPose();
    EXPECT_EQ(hand->x, 20.0f);
    EXPECT_EQ(pose.findBone("foot"), nullptr);
}

TEST_F(SkeletonAnimationTest, ABoneFollowerTracksItsBoneInLateUpdate) {
    node->transform().setPosition({100, 200, 5});
    Node& follower = runner.platform().scenes().activeScene().createRoot("Follower");
    follower.transform().setPosition({0, 0, -1});
    BoneFollower& f = follower.addComponent<BoneFollower>();
    f.skeletonAnimation = Ref<SkeletonAnimation>(*skeleton);
    f.boneName = "hand";
    f.followZPosition = false;
    f.followLocalScale = true;
    runner.advance(1);
    EXPECT_EQ(follower.transform().position(), (Vec3{120, 235, -1}));
    EXPECT_NEAR(eulerAnglesOfFollower(follower), 90.0f, 1e-3);
    EXPECT_EQ(follower.transform().localScale(), (Vec3{2.0f, 0.5f, 1.0f}));

    skeleton->skeleton()->flipX = true;
    runner.advance(1);
    EXPECT_EQ(follower.transform().position(), (Vec3{80, 235, -1}));
    EXPECT_EQ(follower.transform().localScale().x, -2.0f);

    f.boneName = "missing";
    follower.transform().setPosition({1, 1, 1});
    runner.advance(1);
    EXPECT_EQ(follower.transform().position(), (Vec3{1, 1, 1}));
}

TEST(SkeletonDataTest, BadDataIsRefused) {
    const char* bad[] = {
        "nope",
        R"({"name":"s","bones":[],"animations":[{"name":"a","duration":-1}]})",
        R"({"name":"s","bones":[],"animations":[{"name":"a","duration":1,"events":[{"name":"x","t":0}]}]})",
        R"({"name":"s","bones":[],"events":["x"],"animations":[{"name":"a","duration":1,"events":[{"name":"x","t":3}]}]})",
        R"({"name":"s","bones":[{"x":1}],"animations":[]})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(SkeletonData::fromJson(text));
    }
}

TEST(ParticleSystemTest, TimeAndLivenessFollowDurationDelayAndLifetime) {
    HeadlessRunner runner;
    Node& root = runner.platform().scenes().activeScene().createRoot("Fx");
    ParticleSystem& p = root.addComponent<ParticleSystem>();
    p.stop();  // it played when added
    p.clear();
    p.loop = false;
    p.duration = 0.5f;
    p.startDelay = 0.2f;
    p.startLifetime = 0.3f;
    ParticleSystem& child = root.createChild("Sparks").addComponent<ParticleSystem>();
    child.stop();
    child.clear();
    child.loop = false;
    child.duration = 0.2f;
    child.startLifetime = 1.0f;
    EXPECT_FALSE(p.isAlive());
    p.play();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_TRUE(child.isPlaying());
    runner.advance(1, 0.1);
    EXPECT_FALSE(p.isEmitting());  // in its delay
    EXPECT_EQ(p.time(), 0.0f);
    runner.advance(4, 0.1);
    EXPECT_NEAR(p.time(), 0.3f, 1e-5);
    runner.advance(2, 0.1);  // 0.7: the cycle is over
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.isAlive(false));
    runner.advance(3, 0.1);  // 1.0: the last particles have lived 0.3 s
    EXPECT_FALSE(p.isAlive(false));
    EXPECT_TRUE(p.isAlive(true));  // the child's particles live 1 s from 0.2
    runner.advance(2, 0.1);
    EXPECT_FALSE(p.isAlive(true));

    p.loop = true;
    p.play();
    runner.advance(20, 0.1);
    EXPECT_TRUE(p.isPlaying());
    p.stop(false);
    EXPECT_TRUE(p.isAlive(false));
    p.clear(false);
    EXPECT_FALSE(p.isAlive(false));
}

}  // namespace
}  // namespace m3::plat
