/*
 * Fixes the look of each kind of award box at construction and answers where its opened awards
 * settle. A constructor builds a look with Box, may pass it through StartName and GiftSounds, and
 * assigns the result to look_. Single fields are set only after that, because the assignment
 * replaces the whole structure and would wipe them. EndPos and ToString then read look_; ToString
 * adds fields the caller fills per opening.
 */
#include "pages/rewards/AwardBoxOpenData.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace m3 {

namespace {

using Table = std::vector<plat::Vec3>;

// One number serves all three axes, so a scale of 0.55 becomes (0.55, 0.55, 0.55) and the skeleton
// keeps its proportions.
plat::Vec3 Uniform(float s) {
    return {s, s, s};
}

// The look of a kind of box: its type, show time, skeleton and its two scales.
AwardBoxLook Box(EAwardBoxType type, EBoxAwardShowTimeType show, const char* spine, float start, float end) {
    // Starts from the AwardBoxLook defaults, so whatever is not set below or by the constructor
    // keeps them: "remind" as start animation, the chest sounds, a landing point of zero. Changing
    // a default therefore changes every kind that does not override it.
    AwardBoxLook look;
    look.AwardBoxType = type;
    look.BoxAwardShowTimeType = show;
    look.AwardBoxSpineName = spine;
    look.BoxSpineStartScale = Uniform(start);
    look.BoxSpineEndScale = Uniform(end);
    return look;
}

// Works on a copy and returns it, so it can wrap Box or StartName in one expression. Kinds that
// skip it keep sfx_chest_jump and sfx_chest_open.
AwardBoxLook GiftSounds(AwardBoxLook look) {
    look.JumpAudioName = "sfx_gift_jump";
    look.OpenAudioName = "sfx_gift_open";
    return look;
}

// Changes the start animation alone; BoxSpineDropEnd and BoxSpineCanOpen keep their defaults
// unless the constructor sets them.
AwardBoxLook StartName(AwardBoxLook look, const char* start) {
    look.BoxSpineStartName = start;
    return look;
}

std::string_view BoxTypeName(EAwardBoxType type) {
    // Indexed by the enum's numeric value, so a new type needs its name at the matching position
    // and a larger array size.
    static constexpr std::array<std::string_view, 20> kNames{"None",
                                                             "SignNormalBox",
                                                             "SignSpecialBox",
                                                             "LevelBox",
                                                             "DecorateAwardBox",
                                                             "TaskAwardBox",
                                                             "FreeGift",
                                                             "MedalAwardBox",
                                                             "DessertAwardBox",
                                                             "StarBox",
                                                             "PreLevelAdsAwardBox",
                                                             "CollectionAwardBox",
                                                             "BattlePassAwardBox",
                                                             "ChristmasGiftAwardBox",
                                                             "DessertAwardBox_Christmas",
                                                             "TeamCollectAwardBox",
                                                             "SpeedRaceAwardBox",
                                                             "AnHourPKBox",
                                                             "EndlessModeAwardBox",
                                                             "NovicePartyAwardBox"};
    // A negative value turns into a huge unsigned one, so the single upper-bound test catches
    // values on both sides of the range.
    const auto i = static_cast<std::size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

std::string VectorText(plat::Vec3 v) {
    // snprintf never writes past the buffer and ends the text within it, so extreme floats are cut
    // short. (0, 315, 0) gives "(0.00, 315.00, 0.00)".
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

}  // namespace

std::vector<plat::Vec3> AwardBoxOpenDataBase::EndPos(std::size_t awards) const {
    if (awards == 1) return {{0, 315, 0}};
    if (awards == 2) {
        // The pair stands 360 apart when wide and 287 otherwise, centred on x = 0 in both cases.
        const float x = look_.TwoAwardsWide ? 180.0f : 143.5f;
        return {{-x, 315, 0}, {x, 315, 0}};
    }
    // The arc for three awards, which four awards reuse with one more below it. Entries run left
    // to right along the arc and then along the lower row, and this order decides which award
    // lands where.
    const Table three = {{-230, 252, 0}, {0, 373.5f, 0}, {230, 252, 0}};
    // The wider arc of five, shared by the tables for seven, eight and nine; five and six awards
    // have arcs of their own.
    const Table fiveTop = {{-405, 220, 0}, {-230, 360, 0}, {0, 480, 0}, {230, 360, 0}, {405, 220, 0}};
    Table table;
    switch (awards) {
        case 3: return three;
        case 4:
            table = three;
            table.push_back({0, 78.5f, 0});
            return table;
        // Not fiveTop: three awards on an arc raised from 252 and 373.5 to 295 and 413.5, with two
        // more at 78.5 beneath.
        case 5: return {{-230, 295, 0}, {0, 413.5f, 0}, {230, 295, 0}, {-138, 78.5f, 0}, {138, 78.5f, 0}};
        case 6:
            return {{-370, 265, 0}, {-138, 428, 0},    {138, 428, 0},
                    {370, 265, 0},  {-140, 106.5f, 0}, {140, 106.5f, 0}};
        case 7:
            table = fiveTop;
            table.insert(table.end(), {{-140, 106.5f, 0}, {140, 106.5f, 0}});
            return table;
        case 8:
            table = fiveTop;
            // 5 + 3 = 8 places. The middle one of the lower three sits higher, at 185 against 90,
            // under the arc's peak at 480.
            table.insert(table.end(), {{-195, 90, 0}, {0, 185, 0}, {195, 90, 0}});
            return table;
        // Zero also ends here, since only 1 and 2 returned earlier. The result has 5 + 4 = 9
        // entries even for 12 awards, so a caller must keep its index below the table's size.
        default:
            table = fiveTop;
            table.insert(table.end(), {{-280, 25, 0}, {-108, 185, 0}, {108, 185, 0}, {280, 25, 0}});
            return table;
    }
}

std::string AwardBoxOpenDataBase::ToString() const {
    // Whatever is not OpenEvent is printed as the other value.
    const char* show =
        look_.BoxAwardShowTimeType == EBoxAwardShowTimeType::OpenEvent ? "OpenEvent" : "OpenCompelte";
    // The chain is evaluated from the left and its first + already yields a std::string, so no two
    // bare literals are ever added to each other. Keep a string near the front when reordering.
    return "AwardBoxSpineName = " + look_.AwardBoxSpineName + " /n" +
           "AwardBoxType = " + std::string(BoxTypeName(look_.AwardBoxType)) + " /n" +
           "BoxAwardShowTimeType = " + show + " /n" + "BoxSpineStartName = " + look_.BoxSpineStartName +
           " /n" + "FromePage = " + FromePage + " /n" + "BoxFlyStartPos = " + VectorText(BoxFlyStartPos) +
           " /n";
}

using T = EAwardBoxType;
constexpr auto kEvent = EBoxAwardShowTimeType::OpenEvent;
constexpr auto kSelf = EBoxAwardShowTimeType::OpenCompelte;

// Input blocking stays off and the landing point stays at zero, both from the defaults.
AnHourPKAwardBoxOpenData::AnHourPKAwardBoxOpenData() {
    look_ = GiftSounds(
        StartName(Box(T::AnHourPKBox, kEvent, "spine_ui_anhour_boxaward", 0.55f, 0.9f), "close_breath"));
}

BattlePassAwardBoxOpenData::BattlePassAwardBoxOpenData() {
    look_ = GiftSounds(
        StartName(Box(T::BattlePassAwardBox, kEvent, "spine_ui_battlepass_safebox", 0.3f, 1.0f), "brearh"));
    // Start and drop end use the same animation name, so a rename in the skeleton has to be made
    // in both places.
    look_.BoxSpineDropEnd = "brearh";
    look_.BoxFlyEndPos = {0, 120, 0};
    look_.IsBlockInteract = true;
}

// The three collection kinds share one box type but derive separately from the common base. The
// landing point of -20 and the input block are repeated in each, so a change to one does not reach
// the others.
CollectionAwardBoxOpenDataBase::CollectionAwardBoxOpenDataBase() {
    look_ = Box(T::CollectionAwardBox, kEvent, "spine_ui_common_giftbox_2", 0.35f, 0.65f);
    look_.BoxFlyEndPos = {0, -20, 0};
    look_.IsBlockInteract = true;
}

CollectionAwardBoxOpenDataBox::CollectionAwardBoxOpenDataBox() {
    look_ = StartName(Box(T::CollectionAwardBox, kEvent, "spine_ui_commonboxtype1", 0.35f, 0.65f), "breath");
    // This skeleton is paired with "breath" and "luodi" here and in NovicePartyAwardBoxOpenData;
    // the default "close_breath" is overridden in both.
    look_.BoxSpineDropEnd = "luodi";
    look_.BoxFlyEndPos = {0, -20, 0};
    look_.IsBlockInteract = true;
}

CollectionAwardBoxOpenDataGift::CollectionAwardBoxOpenDataGift() {
    look_ = GiftSounds(Box(T::CollectionAwardBox, kEvent, "spine_ui_common_giftbox_2", 0.4f, 1.0f));
    look_.BoxFlyEndPos = {0, -20, 0};
    look_.IsBlockInteract = true;
}

EndlessModeFinalAwardBoxOpenData::EndlessModeFinalAwardBoxOpenData() {
    look_ = GiftSounds(StartName(Box(T::EndlessModeAwardBox, kEvent, "spine_ui_common_giftbox", 0.55f, 0.9f),
                                 "close_breath"));
}

// Differs from the endless mode box only in its type, which is what tells the two apart in the log
// line.
MedalFinalAwardBoxOpenData::MedalFinalAwardBoxOpenData() {
    look_ = GiftSounds(
        StartName(Box(T::MedalAwardBox, kEvent, "spine_ui_common_giftbox", 0.55f, 0.9f), "close_breath"));
}

NovicePartyAwardBoxOpenData::NovicePartyAwardBoxOpenData() {
    look_ = GiftSounds(
        StartName(Box(T::NovicePartyAwardBox, kSelf, "spine_ui_commonboxtype1", 0.3f, 0.7f), "breath"));
    look_.BoxSpineDropEnd = "luodi";
    // The one kind that turns off the default return to the city.
    look_.IsReturnToCity = false;
    look_.IsBlockInteract = true;
}

SpeedRaceAwardBoxOpenData::SpeedRaceAwardBoxOpenData() {
    look_ =
        StartName(Box(T::SpeedRaceAwardBox, kEvent, "spine_ui_airplane_box", 0.65f, 0.9f), "close_breath");
    look_.IsBlockInteract = true;
}

TeamCollectionAwardBoxOpenData::TeamCollectionAwardBoxOpenData() {
    look_ = Box(T::TeamCollectAwardBox, kEvent, "spine_ui_tuanduihuodong_box", 0.33f, 0.9f);
    look_.IsBlockInteract = true;
}

// Only the start scale separates it from TeamCollectionAwardBoxOpenData, 0.36 against 0.33; both
// end at 0.9.
TeamCollectionAwardBoxOpenDataBig::TeamCollectionAwardBoxOpenDataBig() {
    look_ = Box(T::TeamCollectAwardBox, kEvent, "spine_ui_tuanduihuodong_box", 0.36f, 0.9f);
    look_.IsBlockInteract = true;
}

SignNormalAwardBoxOpenData::SignNormalAwardBoxOpenData() {
    look_ = GiftSounds(Box(T::SignNormalBox, kSelf, "spine_ui_common_giftbox", 0.44f, 0.9f));
    // Matters only when EndPos is asked for exactly two awards; other counts ignore it.
    look_.TwoAwardsWide = true;
}

SignSpecialAwardBoxOpenData::SignSpecialAwardBoxOpenData() {
    look_ = GiftSounds(Box(T::SignSpecialBox, kSelf, "spine_ui_common_giftbox", 0.55f, 0.9f));
    look_.TwoAwardsWide = true;
}

}  // namespace m3
