/*
 * Drives skeleton animations, bone poses and particle systems with hand-chosen time steps and
 * compares the results with values worked out in advance. The fixture listens to the animation
 * state's signals and writes them to one journal with the frame number, so a test plays something,
 * advances frames and checks both order and timing at once. Pose tests on a SkeletonAnimation skip
 * the frame loop: they pass a span of time to update() and read bones or slot quads straight
 * afterwards. Skeleton data comes from asset files in the source tree or from JSON text held here.
 * In either case the data is set first, then initialize() runs, and only then are the state and
 * the skeleton used.
 */
#include "platform/anim/SkeletonAnimation.h"

#include "platform/HeadlessRunner.h"
#include "platform/anim/BoneFollower.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TweenTargets.h"
#include "platform/scene/Node.h"
#include "platform/testkit/HeapCount.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace m3::plat {
namespace skeleton_animation_test {

using ::testing::ElementsAre;

// Gives the node's world rotation about z in degrees, the unit in which the follower test states
// its expected 90.
float eulerAnglesOfFollower(Node& n) {
    return eulerAngles(n.transform().rotation()).z;
}

// A failed load is reported with EXPECT, which does not stop the test, and null is returned.
// Callers pass the result straight to setSkeletonData(), so after such a failure the first
// reported error is the one to look at.
std::shared_ptr<const SkeletonData> bombData() {
    auto read = SkeletonData::loadFile(std::string(M3_SOURCE_DIR) + "/assets/anim/Fx_Bomb.skel.json");
    EXPECT_TRUE(read) << read.error();
    return read ? read.value() : nullptr;
}

// Each test gets a fresh runner with one initialized skeleton and an empty journal. Start,
// complete and end entries read "what animation@frame", while keyed events read only
// "event@frame", so "hit@4" and "complete explode@4" tell of the same frame. Signals raised before
// the first advance carry frame 0.
class SkeletonAnimationTest : public ::testing::Test {
protected:
    SkeletonAnimationTest() {
        node = &runner.platform().scenes().activeScene().createRoot("Bomb");
        skeleton = &node->addComponent<SkeletonAnimation>();
        skeleton->setSkeletonData(bombData());
        skeleton->initialize();
        AnimationState& s = *skeleton->state();
        // Builds one handler per signal. The inner lambda keeps only the pointer to the word,
        // which is enough because string literals live as long as the program.
        auto note = [this](const char* what) {
            return [this, what](TrackEntry& e) {
                journal.push_back(std::string(what) + " " + e.animationName() + "@" + frame());
            };
        };
        // The skeleton is the owner of these delegates and the string is their key. The handlers
        // write to this fixture through the captured pointer, so they rely on the fixture
        // outliving the signals they receive.
        s.Start.add(Delegate<TrackEntry&>::bind(*skeleton, "start", note("start")));
        s.Complete.add(Delegate<TrackEntry&>::bind(*skeleton, "complete", note("complete")));
        s.End.add(Delegate<TrackEntry&>::bind(*skeleton, "end", note("end")));
        s.Event.add(Delegate<TrackEntry&, const SkeletonEvent&>::bind(
            *skeleton, "event",
            [this](TrackEntry&, const SkeletonEvent& ev) { journal.push_back(ev.name + "@" + frame()); }));
    }
    std::string frame() { return std::to_string(runner.platform().time().frameCount()); }

    // The runner owns the scene in which the node and the component live. The two raw pointers
    // below only refer into it and must not be deleted here.
    HeadlessRunner runner;
    Node* node = nullptr;
    SkeletonAnimation* skeleton = nullptr;
    std::vector<std::string> journal;
};

TEST_F(SkeletonAnimationTest, EventsComeBeforeCompleteAndAOneShotHoldsItsLastFrame) {
    // Looping is off, so the entry stops at the end of its 0.4 seconds. The start signal is sent
    // inside this call, before a frame has run, hence "start explode@0".
    auto entry = skeleton->state()->setAnimation(0, "explode", false);
    ASSERT_TRUE(entry);
    runner.advance(4, 0.1);  // 0.4: the second hit and the end in one frame
    // Three more frames after the end must add nothing to the journal: complete is sent once, and
    // no end signal follows, because the finished entry stays current on its track until it is
    // replaced or cleared.
    runner.advance(3, 0.1);
    EXPECT_THAT(journal, ElementsAre("start explode@0", "hit@1", "hit@4", "complete explode@4"));
    EXPECT_TRUE(entry->isComplete());
    EXPECT_NEAR(entry->animationTime(), 0.4, 1e-6);  // held
    EXPECT_EQ(skeleton->state()->getCurrent(0), entry);
}

// A pooled view plays with a completion, is put away and plays again: its state, its lists and
// their entries are kept, so only the first play of a fresh view takes from the heap.
TEST(SkeletonReuseTest, AViewPlayedAgainWithACompletionTakesNothingFromTheHeap) {
    if (!test::HeapCount::available()) GTEST_SKIP() << "counts through the AddressSanitizer allocator";
    HeadlessRunner runner;
    Node& node = runner.platform().scenes().activeScene().createRoot("Pooled");
    auto& view = node.addComponent<SkeletonAnimation>();
    view.setSkeletonData(bombData());
    view.initialize();
    int completions = 0;
    // One full use of a pooled view: subscribe, play, run past the end, deactivate and activate.
    // Six frames of 0.1 make 0.6 seconds, beyond the 0.4 of the animation, so the completion has
    // fired and unsubscribed before the view is put away.
    auto play = [&](int serial) {
        AnimationState& state = *view.state();
        std::string key = "#" + std::to_string(serial);  // short, as the helper's keys are
        // The handler takes its own copy of the key, since the local string is gone when play()
        // returns, but the handler must still name itself when it unsubscribes.
        state.Complete.add(
            Delegate<TrackEntry&>::bind(view, key, [&completions, &state, &view, key](TrackEntry&) {
                ++completions;
                // Removal goes by owner and key, not by the callable, so an empty lambda is enough
                // to find the entry. It happens while the Complete signal is being sent, so the
                // list has to bear losing the very entry that is running.
                state.Complete.remove(Delegate<TrackEntry&>::bind(view, key, [](TrackEntry&) {}));
            }));
        state.setAnimation(0, "explode", false);
        runner.advance(6, 0.1);
        node.setActive(false);  // back in the pool
        node.setActive(true);
    };
    // The first play is the warm-up in which lists and entries may still grow. It has to stay
    // ahead of the baseline count, or its allocations would be charged to the reuse.
    play(1);
    runner.advance(2, 0.1);
    const std::int64_t before = test::HeapCount::now();
    // Serials 2 to 5 give four more plays, which with the warm-up make the five completions
    // expected below. A handler left behind by an earlier play would push that number higher and
    // leave the list's count above zero.
    for (int serial = 2; serial < 6; ++serial) play(serial);
    EXPECT_EQ(test::HeapCount::now() - before, 0);
    EXPECT_EQ(completions, 5);
    EXPECT_EQ(view.state()->Complete.count(), 0U);
}

TEST_F(SkeletonAnimationTest, ALoopCompletesAtEachLoopEnd) {
    skeleton->state()->setAnimation(0, "idle", true);
    // Drops "start idle@0" so the list below holds only what the loop itself sends. Starting a new
    // pass sends no further start or end signal.
    journal.clear();
    // The idle lasts one second with its event at the half, so 25 frames of 0.1 meet the event in
    // frames 5, 15 and 25 and the loop end in frames 10 and 20.
    runner.advance(25, 0.1);
    EXPECT_THAT(journal,
                ElementsAre("brearh@5", "complete idle@10", "brearh@15", "complete idle@20", "brearh@25"));
}

TEST_F(SkeletonAnimationTest, ALongFrameSendsEveryPassInOrder) {
    skeleton->state()->setAnimation(0, "idle", true);
    journal.clear();
    // Calling update() directly leaves the frame counter at 0, which is why each entry ends in
    // "@0". The 2.2 seconds hold two whole passes and 0.2 of a third, short of the event at 0.5,
    // so two pairs come out and nothing after them. Signals of skipped passes are sent one by one
    // rather than merged.
    skeleton->update(2.2);
    EXPECT_THAT(journal, ElementsAre("brearh@0", "complete idle@0", "brearh@0", "complete idle@0"));
}

TEST_F(SkeletonAnimationTest, ReplacingAndQueuingSendEndThenStart) {
    // The default mix is copied to an entry when it is set, so it must be changed before the
    // setAnimation() call whose mixDuration is checked.
    skeleton->state()->data().defaultMix = 0.2f;
    skeleton->state()->setAnimation(0, "idle", true);
    // Replacing the idle ends it at once: its end comes before the new start, both in frame 0,
    // without a complete and without waiting for the 0.2 second mix to run out.
    auto explode = skeleton->state()->setAnimation(0, "explode", false);
    EXPECT_FLOAT_EQ(explode->mixDuration, 0.2f);
    // With a delay of 0 the queued idle waits for the end of the current animation. Explode is
    // over at 0.4 seconds, so frame 4 holds the last hit, complete, end and the new start, in that
    // order.
    skeleton->state()->addAnimation(0, "idle", true, 0.0f);
    runner.advance(5, 0.1);
    EXPECT_THAT(journal, ElementsAre("start idle@0", "end idle@0", "start explode@0", "hit@1", "hit@4",
                                     "complete explode@4", "end explode@4", "start idle@4"));
    EXPECT_EQ(skeleton->state()->getCurrent(0)->animationName(), "idle");
    // Clearing sends the end signal inside the call. No frame passes in between, so the entry
    // carries frame 5, the last one advanced, and the track is empty right away.
    skeleton->state()->clearTracks();
    EXPECT_EQ(journal.back(), "end idle@5");
    EXPECT_EQ(skeleton->state()->getCurrent(0), nullptr);
}

TEST_F(SkeletonAnimationTest, TimeScalesAndUnknownNames) {
    skeleton->timeScale = 0.5f;
    // The component's scale and the global scale multiply: four frames of 0.1 at 0.5 times 0.5
    // give 0.4 * 0.25 = 0.1 seconds of track time.
    ASSERT_TRUE(runner.platform().time().setTimeScale(0.5));
    auto entry = skeleton->state()->setAnimation(0, "idle", false);
    runner.advance(4, 0.1);
    EXPECT_NEAR(entry->trackTime, 0.1, 1e-9);
    // A refused request returns null and leaves the track alone. This holds for an unknown name
    // and for kMaxTracks, which is the first index past the valid ones; the entry set earlier is
    // still current afterwards.
    EXPECT_EQ(skeleton->state()->setAnimation(0, "nope", false), nullptr);
    EXPECT_EQ(skeleton->state()->setAnimation(AnimationState::kMaxTracks, "idle", false), nullptr);
    EXPECT_EQ(skeleton->state()->getCurrent(0), entry);
}

TEST_F(SkeletonAnimationTest, SkinsBonesAndSetupPose) {
    Skeleton& pose = *skeleton->skeleton();
    EXPECT_EQ(pose.skin(), "default");
    EXPECT_TRUE(pose.setSkin("gold"));
    // An unknown skin is turned down with false, and the skin chosen before it stays in force.
    EXPECT_FALSE(pose.setSkin("silver"));
    EXPECT_EQ(pose.skin(), "gold");
    Bone* hand = pose.findBone("hand");
    ASSERT_NE(hand, nullptr);
    // Bone fields can be written directly. The value 99 stands until the setup pose is restored,
    // which brings back the 20 given in the data.
    hand->x = 99.0f;
    pose.setToSetupPose();
    EXPECT_EQ(hand->x, 20.0f);
    EXPECT_EQ(pose.findBone("foot"), nullptr);
}

TEST_F(SkeletonAnimationTest, ABoneFollowerTracksItsBoneInLateUpdate) {
    // The follower should end at the node's position plus the hand's place in the skeleton, (20,
    // 35): 100 + 20 and 200 + 35. The node's z of 5 differs from the follower's -1 on purpose, so
    // the check shows which of the two is kept.
    node->transform().setPosition({100, 200, 5});
    Node& follower = runner.platform().scenes().activeScene().createRoot("Follower");
    follower.transform().setPosition({0, 0, -1});
    BoneFollower& f = follower.addComponent<BoneFollower>();
    f.skeletonAnimation = Ref<SkeletonAnimation>(*skeleton);
    f.boneName = "hand";
    f.followZPosition = false;
    f.followLocalScale = true;
    // One frame is enough, because the follower reads the bone in late update, after the animation
    // of the same frame has posed it.
    runner.advance(1);
    EXPECT_EQ(follower.transform().position(), (Vec3{120, 235, -1}));
    EXPECT_NEAR(eulerAnglesOfFollower(follower), 90.0f, 1e-3);
    EXPECT_EQ(follower.transform().localScale(), (Vec3{2.0f, 0.5f, 1.0f}));

    // A flip mirrors the bone about the skeleton's origin, so x becomes 100 - 20 = 80 while y
    // stays. The follower takes over the mirroring as a negative x scale, -2 instead of 2.
    skeleton->skeleton()->flipX = true;
    runner.advance(1);
    EXPECT_EQ(follower.transform().position(), (Vec3{80, 235, -1}));
    EXPECT_EQ(follower.transform().localScale().x, -2.0f);

    // The name can change while the follower runs. If no bone has the new name, the follower
    // leaves its node where it is, so the position written here survives the frame.
    f.boneName = "missing";
    follower.transform().setPosition({1, 1, 1});
    runner.advance(1);
    EXPECT_EQ(follower.transform().position(), (Vec3{1, 1, 1}));
}

TEST(SkeletonDataTest, BadDataIsRefused) {
    // Each text breaks one rule of the format. In turn they cover syntax, negative durations,
    // undeclared or late events, nameless bones, a parent listed after its child or equal to it,
    // unknown bones and slots, negative sizes, colours without four channels, lists where an
    // object is due, keys past the duration, values of the wrong type and nameless skins. An
    // attachment key must carry a name; null is a legal name that hides the slot, but leaving the
    // field out is an error.
    const char* bad[] = {
        "nope",
        R"({"name":"s","bones":[],"animations":[{"name":"a","duration":-1}]})",
        R"({"name":"s","bones":[],"animations":[{"name":"a","duration":1,"events":[{"name":"x","t":0}]}]})",
        R"({"name":"s","bones":[],"events":["x"],"animations":[{"name":"a","duration":1,"events":[{"name":"x","t":3}]}]})",
        R"({"name":"s","bones":[{"x":1}],"animations":[]})",
        R"({"name":"s","bones":[{"name":"a","parent":"b"},{"name":"b"}],"animations":[]})",
        R"({"name":"s","bones":[{"name":"a","parent":"a"}],"animations":[]})",
        R"({"name":"s","bones":[{"name":"a"}],"slots":[{"name":"x","bone":"b"}],"animations":[]})",
        R"({"name":"s","bones":[{"name":"a"}],"slots":[{"name":"x","bone":"a","width":-1}],"animations":[]})",
        R"({"name":"s","bones":[{"name":"a"}],"slots":[{"name":"x","bone":"a","color":[1,1,1]}],"animations":[]})",
        R"({"name":"s","bones":[{"name":"a"}],"animations":[{"name":"m","duration":1,"bones":{"b":{}}}]})",
        R"({"name":"s","bones":[{"name":"a"}],"animations":[{"name":"m","duration":1,"bones":[]}]})",
        R"({"name":"s","bones":[{"name":"a"}],"animations":[{"name":"m","duration":1,
            "bones":{"a":{"rotate":[{"t":2,"angle":1}]}}}]})",
        R"({"name":"s","bones":[{"name":"a"}],"animations":[{"name":"m","duration":1,
            "bones":{"a":{"scale":[{"t":0,"x":"big"}]}}}]})",
        R"({"name":"s","bones":[{"name":"a"}],"slots":[{"name":"x","bone":"a"}],
            "skins":[{"name":"k","attachments":{"y":"p"}}],"animations":[]})",
        R"({"name":"s","bones":[{"name":"a"}],"slots":[{"name":"x","bone":"a"}],
            "skins":[{"name":"k","attachments":{"x":3}}],"animations":[]})",
        R"({"name":"s","bones":[{"name":"a"}],"slots":[{"name":"x","bone":"a"}],
            "skins":[{"attachments":{}}],"animations":[]})",
        R"({"name":"s","bones":[{"name":"a"}],"slots":[{"name":"x","bone":"a"}],"animations":[{"name":"m",
            "duration":1,"slots":{"y":{"attachment":[{"t":0,"name":null}]}}}]})",
        R"({"name":"s","bones":[{"name":"a"}],"slots":[{"name":"x","bone":"a"}],"animations":[{"name":"m",
            "duration":1,"slots":{"x":{"attachment":[{"t":2,"name":null}]}}}]})",
        R"({"name":"s","bones":[{"name":"a"}],"slots":[{"name":"x","bone":"a"}],"animations":[{"name":"m",
            "duration":1,"slots":{"x":{"attachment":[{"t":0}]}}}]})",
        R"({"name":"s","bones":[{"name":"a"}],"slots":[{"name":"x","bone":"a"}],"animations":[{"name":"m",
            "duration":1,"slots":[]}]})",
    };
    for (const char* text : bad) {
        // Prints the JSON text beside a failure, since the loop gives no other hint of which entry
        // was accepted.
        SCOPED_TRACE(text);
        EXPECT_FALSE(SkeletonData::fromJson(text));
    }
}

std::shared_ptr<const SkeletonData> twoBones() {
    auto read = SkeletonData::loadFile(std::string(M3_SOURCE_DIR) + "/assets/anim/Fx_TwoBones.skel.json");
    EXPECT_TRUE(read) << read.error();
    return read ? read.value() : nullptr;
}

// The arm hangs on the body at (0, 140) in the body's space; over the one-second wave the body
// turns -20 degrees, the arm 90 more and moves 20 up its parent's y.
TEST(SkeletonPoseTest, BonesTakeTheirKeyframesThroughTheirParents) {
    // Worked through for the end of the wave: the body stands at (-40, -100) and has turned -20
    // degrees, and the arm sits 160 up its y axis. That gives x = -40 + 160 * sin 20 = 14.723 and
    // y = -100 + 160 * cos 20 = 50.351, with a rotation of -20 + 90 = 70. Half-way the angle is
    // -10 and the distance 150, which gives (-13.953, 47.721) and -10 + 45 = 35.
    struct Case {
        double played;
        bool loop;
        Vec2 arm;
        float armRotation;
    };
    const Case cases[] = {
        {0.0, false, {-40.0f, 40.0f}, 0.0f},
        {0.5, false, {-13.953f, 47.721f}, 35.0f},
        {1.0, false, {14.723f, 50.351f}, 70.0f},
        {3.0, false, {14.723f, 50.351f}, 70.0f},  // a one-shot holds its last frame
        {1.5, true, {-13.953f, 47.721f}, 35.0f},  // a loop starts over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.played << (c.loop ? " loop" : ""));
        HeadlessRunner runner;
        Node& n = runner.platform().scenes().activeScene().createRoot("Hero");
        SkeletonAnimation& sk = n.addComponent<SkeletonAnimation>();
        sk.setSkeletonData(twoBones());
        sk.initialize();
        ASSERT_NE(sk.state()->setAnimation(0, "wave", c.loop), nullptr);
        // The whole time is played in a single update. A one-shot given 3.0 is held at 1.0, while
        // a loop given 1.5 wraps to 0.5 and so matches the half-way case.
        sk.update(c.played);
        const Bone* arm = sk.skeleton()->findBone("arm");
        ASSERT_NE(arm, nullptr);
        EXPECT_NEAR(arm->worldX, c.arm.x, 1e-3);
        EXPECT_NEAR(arm->worldY, c.arm.y, 1e-3);
        EXPECT_NEAR(arm->worldRotation(), c.armRotation, 1e-3);
        // A point along the arm lies along its world direction.
        const Vec2 tip = arm->toSkeleton({10.0f, 0.0f});
        // World rotation is in degrees, but std::cos and std::sin take radians. The tip is
        // measured from the arm's own origin, so only its direction and its length of 10 count.
        const float r = c.armRotation * 3.14159265f / 180.0f;
        EXPECT_NEAR(tip.x - arm->worldX, 10.0f * std::cos(r), 1e-3);
        EXPECT_NEAR(tip.y - arm->worldY, 10.0f * std::sin(r), 1e-3);
    }
}

TEST(SkeletonPoseTest, TrackKeysBlendStraightAndHoldOutsideTheirRange) {
    // Each key is time, x, y. At 0.4 the time lies half-way between the first two keys, giving
    // (20, -2); at 0.8 it lies half-way between the last two, where y passes from -4 to 4 through
    // 0. Times before the first key take its value, and times after the last key take the last.
    BoneTrack track{{{0.2f, 10.0f, 0.0f}, {0.6f, 30.0f, -4.0f}, {1.0f, 30.0f, 4.0f}}};
    const std::pair<float, Vec2> cases[] = {{0.0f, {10, 0}}, {0.2f, {10, 0}}, {0.4f, {20, -2}},
                                            {0.8f, {30, 0}}, {1.0f, {30, 4}}, {5.0f, {30, 4}}};
    for (const auto& [t, want] : cases) {
        SCOPED_TRACE(t);
        const BoneKey k = track.value(t);
        EXPECT_NEAR(k.x, want.x, 1e-4);
        EXPECT_NEAR(k.y, want.y, 1e-4);
    }
}

TEST(SkeletonPoseTest, ASkeletonGraphicDrawsOneQuadPerSlotOnItsBonesWithFlipsAndAlpha) {
    HeadlessRunner runner;
    Node& canvas = runner.platform().scenes().activeScene().createRoot("Canvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    Node& n = canvas.createChild("Hero");
    n.addComponent<RectTransform>();
    SkeletonGraphic& sk = n.addComponent<SkeletonGraphic>();
    sk.setSkeletonData(twoBones());
    sk.initialize(true);
    // Averages the four corners of a quad. Vertices are stored four to a quad in slot order, so
    // quad 2 begins at vertex 8, and the average is the quad's middle however it is turned or
    // mirrored.
    auto centre = [&](std::size_t quad) {
        Vec2 sum;
        for (std::size_t k = 0; k < 4; ++k) {
            const Vec3 p = sk.mesh().vertex(quad * 4 + k).position;
            sum = {sum.x + p.x / 4.0f, sum.y + p.y / 4.0f};
        }
        return sum;
    };
    // The mesh is built by hand because no frame has run yet. Three slots give three quads and
    // twelve vertices, with one sprite entry per quad.
    sk.rebuildMesh();
    ASSERT_EQ(sk.mesh().currentVertCount(), 12u);
    ASSERT_EQ(sk.quadSprites().size(), 3u);
    EXPECT_NEAR(centre(0).x, -40.0f, 1e-3);  // the torso, 70 up its bone
    EXPECT_NEAR(centre(0).y, -30.0f, 1e-3);
    EXPECT_NEAR(centre(2).x, 70.0f, 1e-3);  // the hand, 110 along the arm
    EXPECT_NEAR(centre(2).y, 40.0f, 1e-3);
    EXPECT_EQ(sk.mesh().vertex(8).color.r, Color32::toByte(0.95f));

    ASSERT_NE(sk.state()->setAnimation(0, "wave", false), nullptr);
    // One long frame takes the wave to its end, and the canvas then rebuilds the mesh in that same
    // frame, so the graphic is no longer dirty and its vertices already match the new pose.
    runner.advance(1, 1.0);  // the wave's end, drawn after the animation phase
    EXPECT_FALSE(sk.isDirty());
    const Bone& arm = *sk.skeleton()->findBone("arm");
    const Vec2 hand = arm.toSkeleton({110.0f, 0.0f});
    EXPECT_NEAR(centre(2).x, hand.x, 1e-3);
    EXPECT_NEAR(centre(2).y, hand.y, 1e-3);

    // Flip and alpha are plain fields, so the mesh is rebuilt explicitly before it is read. The
    // mirrored hand has its x negated, and half alpha becomes 128 because 0.5 * 255 = 127.5 is
    // rounded up.
    sk.skeleton()->flipX = true;
    sk.skeleton()->alpha = 0.5f;
    sk.rebuildMesh();
    EXPECT_NEAR(centre(2).x, -hand.x, 1e-3);
    EXPECT_EQ(sk.mesh().vertex(8).color.a, 128);
}

// A body and a badge; skin "red" dresses the body, "broken" swaps it mid-way, "out" hides it at its end.
constexpr const char* kDressed = R"({"name":"Dressed","bones":[{"name":"root"}],
  "slots":[{"name":"body","bone":"root","sprite":"body","width":1,"height":1},
           {"name":"badge","bone":"root","sprite":"badge","width":1,"height":1}],
  "skins":["default",{"name":"red","attachments":{"body":"body_red"}}],
  "animations":[{"name":"breath","duration":1},
                {"name":"broken","duration":1,"slots":{"body":{"attachment":[{"t":0.6,"name":"body_2"},
                                                                             {"t":0.2,"name":"body_1"}]}}},
                {"name":"out","duration":0.5,"slots":{"body":{"attachment":[{"t":0.5,"name":null}]}}}]})";

TEST(SkeletonPoseTest, SkinsAndAttachmentKeysChooseWhatEachSlotShows) {
    auto read = SkeletonData::fromJson(kDressed);
    ASSERT_TRUE(read) << read.error();
    struct Case {
        const char* skin;
        const char* animation;
        bool loop;
        double played;
        std::vector<std::string> shown;  // the sprites drawn, in slot order
    };
    // An attachment key beats the skin, and the skin beats the slot's own sprite. "broken" lists
    // its key at 0.6 before the one at 0.2, so showing body_1 at 0.3 needs the keys to be sorted
    // on loading. In the last case 0.7 wraps to 0.2 in an animation of 0.5, ahead of its hiding
    // key, so the body is seen again.
    const Case cases[] = {
        {"default", "breath", true, 0.5, {"body", "badge"}},
        {"red", "breath", true, 0.5, {"body_red", "badge"}},
        {"red", "broken", false, 0.1, {"body_red", "badge"}},  // before its first key: the setup
        {"red", "broken", false, 0.3, {"body_1", "badge"}},    // keys step, in time order
        {"default", "broken", false, 0.7, {"body_2", "badge"}},
        {"red", "out", false, 0.4, {"body_red", "badge"}},
        {"red", "out", false, 0.5, {"badge"}},
        {"red", "out", false, 3.0, {"badge"}},  // a one-shot keeps its part hidden
        {"red", "out", true, 0.7, {"body_red", "badge"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skin << " " << c.animation << " " << c.played);
        HeadlessRunner runner;
        SkeletonAnimation& sk =
            runner.platform().scenes().activeScene().createRoot("Hero").addComponent<SkeletonAnimation>();
        sk.setSkeletonData(read.value());
        sk.initialize();
        ASSERT_TRUE(sk.skeleton()->setSkin(c.skin));
        ASSERT_NE(sk.state()->setAnimation(0, c.animation, c.loop), nullptr);
        sk.update(c.played);
        std::vector<std::string> shown;
        // A hidden slot yields no quad at all, so the list gets shorter instead of holding an
        // empty name. Names are copied into strings for the comparison.
        for (const SlotQuad& q : sk.skeleton()->slotQuads()) shown.emplace_back(q.sprite);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(SkeletonPoseTest, AHiddenPartShowsAgainWithTheNextAnimationOrSkin) {
    auto read = SkeletonData::fromJson(kDressed);
    ASSERT_TRUE(read) << read.error();
    HeadlessRunner runner;
    SkeletonAnimation& sk =
        runner.platform().scenes().activeScene().createRoot("Hero").addComponent<SkeletonAnimation>();
    sk.setSkeletonData(read.value());
    sk.initialize();
    sk.state()->setAnimation(0, "out", false);
    sk.update(1.0);
    ASSERT_FALSE(sk.skeleton()->findSlot("body")->visible);
    // "breath" has no slot keys, so nothing in it turns the body on. Visibility must come back
    // from the setup when the animation that hid the slot no longer plays.
    sk.state()->setAnimation(0, "breath", true);
    sk.update(0.1);
    EXPECT_TRUE(sk.skeleton()->findSlot("body")->visible);

    sk.skeleton()->setToSetupPose();
    sk.state()->clearTracks();
    sk.state()->setAnimation(0, "broken", false);
    sk.update(1.0);
    ASSERT_EQ(sk.skeleton()->findSlot("body")->sprite, "body_2");
    // The skin takes effect within the call, without an update in between, and replaces the sprite
    // left behind by the last attachment key.
    ASSERT_TRUE(sk.skeleton()->setSkin("red"));
    EXPECT_EQ(sk.skeleton()->findSlot("body")->sprite, "body_red");
    EXPECT_EQ(sk.skeleton()->findSlot("none"), nullptr);
}

TEST(ParticleSystemTest, TimeAndLivenessFollowDurationDelayAndLifetime) {
    HeadlessRunner runner;
    Node& root = runner.platform().scenes().activeScene().createRoot("Fx");
    ParticleSystem& p = root.addComponent<ParticleSystem>();
    p.stop();  // it played when added
    p.clear();
    // The parent waits 0.2 seconds, emits until 0.7, and its last particles die at 1.0. The child
    // has no delay set here: it emits until 0.2 and its particles live until 1.2. The checks below
    // are placed on either side of these times.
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
    // Playing the parent also starts the child. Both were stopped and cleared above, so they set
    // off together from an empty state.
    p.play();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_TRUE(child.isPlaying());
    runner.advance(1, 0.1);
    EXPECT_FALSE(p.isEmitting());  // in its delay
    EXPECT_EQ(p.time(), 0.0f);
    // Half a second has gone by, and the delay is not counted in time(): 0.5 - 0.2 = 0.3.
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
    // Two seconds are several times the duration of 0.5, so only looping can keep the system
    // playing.
    runner.advance(20, 0.1);
    EXPECT_TRUE(p.isPlaying());
    // Stopping ends the emission but lets existing particles live on; clearing removes them at
    // once. The false argument limits both calls to this system and leaves its children out.
    p.stop(false);
    EXPECT_TRUE(p.isAlive(false));
    p.clear(false);
    EXPECT_FALSE(p.isAlive(false));
}

}  // namespace skeleton_animation_test
}  // namespace m3::plat
