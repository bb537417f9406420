#pragma once

// The parameters of the award-box opening page: what the caller fills per opening (awards, texts,
// ribbon, start point, callbacks, the page that opened it) and what differs by kind of box (its
// skeleton and animation names, scales, sounds, landing point, where the awards settle, where the
// player goes afterwards). One class per kind of box; the page is opened with a shared pointer to one.
//
// Main thread only.

#include "pages/rewards/Sol_Award.h"
#include "pages/rewards/Sol_Spine_Ribbon.h"

#include "data/UserData.h"

#include "platform/base/Math.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace m3 {

enum class EBoxAwardShowTimeType : std::int32_t { OpenEvent = 1, OpenCompelte = 2 };
enum class EAwardBoxClaimType : std::int32_t { Normal = 1, Ads = 2 };

// What varies by kind of box; a kind's constructor sets its own values.
struct AwardBoxLook {
    std::string AwardBoxSpineName;
    EAwardBoxType AwardBoxType = EAwardBoxType::None;
    EBoxAwardShowTimeType BoxAwardShowTimeType = EBoxAwardShowTimeType::OpenEvent;
    std::string BoxSpineStartName = "remind";
    std::string BoxSpineDropEnd = "close_breath";
    std::string BoxSpineCanOpen = "remind";
    std::string BoxSpineOpenName = "open";
    std::string BoxSpineOpenBreathName = "open_breath";
    std::string BoxSpineOpenTriggerEventName = "open";
    plat::Vec3 BoxSpineStartScale{1, 1, 1};
    plat::Vec3 BoxSpineEndScale{0.9f, 0.9f, 0.9f};
    bool IsReturnToCity = true;
    EAwardBoxClaimType AwardBoxClaimType = EAwardBoxClaimType::Normal;
    bool IsShowCongratulations = true;
    bool IsHideBoxAfterOpenComplete = false;
    plat::Vec3 BoxFlyEndPos{0, 0, 0};
    std::string JumpAudioName = "sfx_chest_jump";
    std::string OpenAudioName = "sfx_chest_open";
    float BoxStartScaleTime = 0.1f;  // 0 or less: the start scale at once
    bool IsBlockInteract = false;
    plat::Vec3 AwardStartPos{0, 0, 0};
    bool TwoAwardsWide = false;  // the sign-in boxes spread two awards to +-180
};

class AwardBoxOpenDataBase {
public:
    virtual ~AwardBoxOpenDataBase() = default;

    // ---- Filled per opening ----
    std::string FromePage;                           // the page or place that opened the box
    std::function<void()> HandleOnAwardStartFly;     // at the end of the page's set-up
    std::function<void()> HandleOnAwardFlyComplete;  // carried; the page does not run it
    std::function<void()> HandleOnAllAniComplete;    // once the page has closed after the claim
    Sol_Spine_Ribbon::ERibbonType RibbonType =
        Sol_Spine_Ribbon::ERibbonType::None;  // set: shown instead of Title
    std::string Title;                        // text key, used without a ribbon
    std::string SkinName;
    std::string Des;                     // text key; empty hides the line
    std::string SpecialTitle;            // carried
    std::vector<Award> Awards;           // in display order; at most nine are shown
    plat::Vec3 BoxFlyStartPos{0, 0, 0};  // world space
    // The sign-in server day whose awards the advert double pays once more; 0: no double offered.
    std::int64_t DoubleDay = 0;

    // ---- The kind of box ----
    const AwardBoxLook& Look() const { return look_; }
    static constexpr bool IsPlayUnderBoxEffect = false;
    static constexpr bool IsPlayUpBoxEffect = false;

    // Where award i of n settles, in the page root's space; none or nine and more take the nine table.
    // Each call builds a fresh table.
    std::vector<plat::Vec3> EndPos(std::size_t awards) const;

    // The opening page's log line; " /n" is literal.
    std::string ToString() const;

protected:
    AwardBoxOpenDataBase() = default;
    AwardBoxLook look_;
};

#define M3_AWARD_BOX(Name)                     \
    class Name : public AwardBoxOpenDataBase { \
    public:                                    \
        Name();                                \
    };

M3_AWARD_BOX(AnHourPKAwardBoxOpenData)
M3_AWARD_BOX(BattlePassAwardBoxOpenData)
M3_AWARD_BOX(CollectionAwardBoxOpenDataBase)
M3_AWARD_BOX(CollectionAwardBoxOpenDataBox)
M3_AWARD_BOX(CollectionAwardBoxOpenDataGift)
M3_AWARD_BOX(EndlessModeFinalAwardBoxOpenData)
M3_AWARD_BOX(MedalFinalAwardBoxOpenData)
M3_AWARD_BOX(NovicePartyAwardBoxOpenData)
M3_AWARD_BOX(SpeedRaceAwardBoxOpenData)
M3_AWARD_BOX(TeamCollectionAwardBoxOpenData)
M3_AWARD_BOX(TeamCollectionAwardBoxOpenDataBig)
M3_AWARD_BOX(SignNormalAwardBoxOpenData)
M3_AWARD_BOX(SignSpecialAwardBoxOpenData)

#undef M3_AWARD_BOX

}  // namespace m3
