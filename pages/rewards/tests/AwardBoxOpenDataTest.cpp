/*
 * Compares the box records with literal values, without opening a page: the look each kind
 * carries, the end positions picked by the number of awards, and the text of the log line. The
 * records are built directly and read through their own accessors, so a value tuned in a record
 * has to be changed here as well.
 */
#include "pages/rewards/AwardBoxOpenData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace m3 {
namespace award_box_open_data_test {

TEST(AwardBoxOpenDataTest, EachKindOfBoxCarriesItsOwnLook) {
    struct Case {
        const char* name;
        std::shared_ptr<AwardBoxOpenDataBase> box;
        EAwardBoxType type;
        EBoxAwardShowTimeType show;
        const char* spine;
        float start, end;
        const char* startName;
        const char* dropEnd;
        const char* jump;
        bool returnToCity;
        float endY;
    };
    using S = EBoxAwardShowTimeType;
    // The two collection rows share one box type but differ in skeleton, clips and jump sound, so
    // the type alone does not identify a look.
    const Case cases[] = {
        {"pk", std::make_shared<AnHourPKAwardBoxOpenData>(), EAwardBoxType::AnHourPKBox, S::OpenEvent,
         "spine_ui_anhour_boxaward", 0.55f, 0.9f, "close_breath", "close_breath", "sfx_gift_jump", true, 0},
        {"pass", std::make_shared<BattlePassAwardBoxOpenData>(), EAwardBoxType::BattlePassAwardBox,
         S::OpenEvent, "spine_ui_battlepass_safebox", 0.3f, 1.0f, "brearh", "brearh", "sfx_gift_jump", true,
         120},
        {"collection box", std::make_shared<CollectionAwardBoxOpenDataBox>(),
         EAwardBoxType::CollectionAwardBox, S::OpenEvent, "spine_ui_commonboxtype1", 0.35f, 0.65f, "breath",
         "luodi", "sfx_chest_jump", true, -20},
        {"collection gift", std::make_shared<CollectionAwardBoxOpenDataGift>(),
         EAwardBoxType::CollectionAwardBox, S::OpenEvent, "spine_ui_common_giftbox_2", 0.4f, 1.0f, "remind",
         "close_breath", "sfx_gift_jump", true, -20},
        {"novice", std::make_shared<NovicePartyAwardBoxOpenData>(), EAwardBoxType::NovicePartyAwardBox,
         S::OpenCompelte, "spine_ui_commonboxtype1", 0.3f, 0.7f, "breath", "luodi", "sfx_gift_jump", false,
         0},
        {"speed race", std::make_shared<SpeedRaceAwardBoxOpenData>(), EAwardBoxType::SpeedRaceAwardBox,
         S::OpenEvent, "spine_ui_airplane_box", 0.65f, 0.9f, "close_breath", "close_breath", "sfx_chest_jump",
         true, 0},
        {"team big", std::make_shared<TeamCollectionAwardBoxOpenDataBig>(),
         EAwardBoxType::TeamCollectAwardBox, S::OpenEvent, "spine_ui_tuanduihuodong_box", 0.36f, 0.9f,
         "remind", "close_breath", "sfx_chest_jump", true, 0},
        {"sign day 7", std::make_shared<SignSpecialAwardBoxOpenData>(), EAwardBoxType::SignSpecialBox,
         S::OpenCompelte, "spine_ui_common_giftbox", 0.55f, 0.9f, "remind", "close_breath", "sfx_gift_jump",
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AwardBoxLook& look = c.box->Look();
        EXPECT_EQ(look.AwardBoxType, c.type);
        EXPECT_EQ(look.BoxAwardShowTimeType, c.show);
        EXPECT_EQ(look.AwardBoxSpineName, c.spine);
        // One axis of each scale is compared, y for the start and z for the end; the other axes
        // are not covered here.
        EXPECT_FLOAT_EQ(look.BoxSpineStartScale.y, c.start);
        EXPECT_FLOAT_EQ(look.BoxSpineEndScale.z, c.end);
        EXPECT_EQ(look.BoxSpineStartName, c.startName);
        EXPECT_EQ(look.BoxSpineDropEnd, c.dropEnd);
        // The same trigger event name is expected of every row, so it is a literal here and not a
        // column of the table.
        EXPECT_EQ(look.BoxSpineOpenTriggerEventName, "open");
        EXPECT_EQ(look.JumpAudioName, c.jump);
        EXPECT_EQ(look.IsReturnToCity, c.returnToCity);
        EXPECT_FLOAT_EQ(look.BoxFlyEndPos.y, c.endY);
        // Title, awards and ribbon are not part of the look: a fresh record of any kind in the
        // table starts with them empty, and whoever opens the box fills them in.
        EXPECT_EQ(c.box->Title, "");
        EXPECT_TRUE(c.box->Awards.empty());
        EXPECT_EQ(c.box->RibbonType, Sol_Spine_Ribbon::ERibbonType::None);
    }
}

// The end positions by the number of awards: n entries for n up to nine, the nine table for none or
// more; the sign-in boxes spread two awards wider.
TEST(AwardBoxOpenDataTest, AwardsSettleByTheirNumberAndTheSignInBoxesSpreadTwoWider) {
    const TeamCollectionAwardBoxOpenData team;
    const SignNormalAwardBoxOpenData sign;
    // The loop covers the exact tables; the two calls after it cover the fallback, where 0 and 40
    // both get the nine-entry table instead of an empty or oversized one.
    for (std::size_t n = 1; n <= 9; ++n) EXPECT_EQ(team.EndPos(n).size(), n) << n;
    EXPECT_EQ(team.EndPos(0).size(), 9u);
    EXPECT_EQ(team.EndPos(40).size(), 9u);
    // With two awards the second stands at 143.5 for a team box, while a sign-in box puts its
    // first at -180, the wider spread.
    EXPECT_FLOAT_EQ(team.EndPos(2)[1].x, 143.5f);
    EXPECT_FLOAT_EQ(sign.EndPos(2)[0].x, -180.0f);
    EXPECT_FLOAT_EQ(sign.EndPos(3)[1].y, 373.5f);
    EXPECT_FLOAT_EQ(team.EndPos(4)[3].y, 78.5f);
    EXPECT_FLOAT_EQ(team.EndPos(8)[6].y, 185.0f);
    EXPECT_FLOAT_EQ(team.EndPos(9)[8].x, 280.0f);
    // The vector is a copy, so zeroing its y must leave the next EndPos(1) at 315.
    std::vector<plat::Vec3> changed = team.EndPos(1);
    changed[0].y = 0;
    EXPECT_FLOAT_EQ(team.EndPos(1)[0].y, 315.0f);
}

TEST(AwardBoxOpenDataTest, TheLogLineNamesTheBoxWithLiteralSeparators) {
    SignNormalAwardBoxOpenData box;
    box.FromePage = "Page_SignIn";
    // The separator is a slash followed by the letter n, two plain characters and not a line
    // break. Enum values print by name, with OpenCompelte spelled as in the code, and the position
    // prints with two decimals.
    EXPECT_EQ(box.ToString(),
              "AwardBoxSpineName = spine_ui_common_giftbox /nAwardBoxType = SignNormalBox /n"
              "BoxAwardShowTimeType = OpenCompelte /nBoxSpineStartName = remind /nFromePage = Page_SignIn /n"
              "BoxFlyStartPos = (0.00, 0.00, 0.00) /n");
}

}  // namespace award_box_open_data_test
}  // namespace m3
