/*
 * Checks how tags, channels and type names turn into the looks of players and reward boxes. The
 * first tests only compare returned values; the later ones run a headless platform, because the
 * result is a change to components on scene nodes.
 */
#include "core/util/PlayerLooks.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEffects.h"

#include <gtest/gtest.h>

namespace m3 {
namespace player_looks_test {

TEST(PlayerLooksTest, TagBitsAndHeadFrames) {
    // The tag is a set of bits. Removing the pass from 3 leaves 1, so the pass is bit 2, and
    // adding VIP to 2 gives 3, so VIP is bit 1.
    EXPECT_EQ(PlayerLooks::RemovePassUserTag(3), 1);
    EXPECT_EQ(PlayerLooks::AddVipUserTag(2), 3);
    EXPECT_EQ(PlayerLooks::GetUserHeadFrame(3), "set_face_k_3");
    EXPECT_EQ(PlayerLooks::GetUserHeadFrame(1), "set_face_k_3");
    // Unlike 3 and 1 above, 4 has neither of the two low bits and gets the other frame.
    EXPECT_EQ(PlayerLooks::GetUserHeadFrame(4), "set_face_k_2");
    // This badge name stays without a suffix even for China, while "b1" gains one on the mini game
    // channel.
    EXPECT_EQ(PlayerLooks::TeamBadgeName("team_badge_no", EChannelType::China), "team_badge_no");
    EXPECT_EQ(PlayerLooks::TeamBadgeName("b1", EChannelType::WeChatMiniGame), "b1_zh_cn");
    EXPECT_EQ(PlayerLooks::TeamBadgeName("b1", EChannelType::AllSDK), "b1");
}

TEST(PlayerLooksTest, RewardBoxTable) {
    struct Case {
        const char* type;
        const char* skin;
        float scale;
        float offsetY;
    };
    // The skin number is looked up and does not follow the type's ending: _01 gives box_2 and _04
    // gives box_3. An unknown type falls back to scale 1 and no offset.
    const Case cases[] = {{"commonGifttype1_01", "box_2", 1.0f, 0.0f},
                          {"commonGifttype1_04", "box_3", 1.0f, 0.0f},
                          {"commonBoxtype1_07", "box_7", 1.0f, 0.0f},
                          {"commonGifttype2_02", "box_2", 1.33f, -32.0f},
                          {"unknown", "", 1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const AwardBoxSpineData d = PlayerLooks::GetAwardBoxSpineDataByType(c.type);
        EXPECT_EQ(d.SkinName, c.skin);
        EXPECT_FLOAT_EQ(d.OriginScale, c.scale);
        EXPECT_FLOAT_EQ(d.OffsetPos.y, c.offsetY);
        EXPECT_EQ(d.SpineName.empty(), std::string(c.skin).empty());
    }
}

TEST(PlayerLooksTest, NameStyleShinesOnlyForPassHolders) {
    plat::HeadlessRunner runner;
    plat::Text& text = runner.platform().scenes().activeScene().createRoot("Name").addComponent<plat::Text>();
    // Tag 3 includes the pass bit, so the call adds the shine to a node that had only a text, and
    // its own colour wins over the white passed in.
    PlayerLooks::SetUserTagTextState(text, 3, "ffffff");
    const plat::UIShiny* shiny = text.node().getComponent<plat::UIShiny>();
    ASSERT_NE(shiny, nullptr);
    EXPECT_TRUE(shiny->enabled());
    EXPECT_FLOAT_EQ(shiny->width, 0.147f);
    EXPECT_EQ(plat::Color32::fromColor(text.color()), (plat::Color32{255, 234, 0, 255}));
    // Without the pass bit the shine is switched off but not removed, so the pointer taken above
    // stays valid, and the passed colour applies.
    PlayerLooks::SetUserTagTextState(text, 1, "ffffff");
    EXPECT_FALSE(shiny->enabled());
    EXPECT_EQ(text.color(), plat::Color::white());
    PlayerLooks::SetUserTagTextState(text, 0, "");
    EXPECT_EQ(text.color(), plat::Color::clear());
    // Three calls have left one shine component, so it is reused and not added each time.
    EXPECT_EQ(text.node().getComponents<plat::UIShiny>().size(), 1u);
}

TEST(PlayerLooksTest, GreyingSharesTwoMaterialsAndReachesInactiveImages) {
    plat::HeadlessRunner runner;
    plat::Node& root = runner.platform().scenes().activeScene().createRoot("W");
    plat::Node& hidden = root.createChild("Hidden");
    hidden.addComponent<plat::Image>();
    // Made inactive before greying, so a walk that visits only active children would miss this
    // image.
    hidden.setActive(false);
    plat::SkeletonGraphic& a = root.createChild("A").addComponent<plat::SkeletonGraphic>();
    plat::SkeletonGraphic& b = root.createChild("B").addComponent<plat::SkeletonGraphic>();
    PlayerLooks::ComponentAndChildrenToGray(root, true);
    const auto grey = a.material();
    PlayerLooks::ComponentAndChildrenToGray(root, true);
    EXPECT_EQ(a.material(), grey);  // the same material again, not a new one per call
    EXPECT_EQ(b.material(), grey);
    EXPECT_TRUE(grey->grey);
    // Images turn grey through an effect component, skeletons through a swapped material. Undoing
    // it keeps the effect and sets its mode to None.
    EXPECT_EQ(hidden.getComponent<plat::UIEffect>()->effectMode(), plat::EffectMode::Grayscale);
    PlayerLooks::ComponentAndChildrenToGray(root, false);
    EXPECT_FALSE(a.material()->grey);
    EXPECT_EQ(hidden.getComponent<plat::UIEffect>()->effectMode(), plat::EffectMode::None);
    // One grey and one normal material serve both skeletons over all three calls; one per skeleton
    // and call would have made six.
    EXPECT_EQ(runner.platform().ui().materialCount(), 2u);
}

}  // namespace player_looks_test
}  // namespace m3
