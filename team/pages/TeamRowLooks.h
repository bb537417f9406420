#pragma once

// The display rules the team rows share: the place (1 to 3 as medals, the rest as a number), a
// member's name and its style, the head a row asks of its head widget, the endless-mode score and
// player texts shown as typed (never read as rich text). Main thread only.

#include "team/net/TeamSocketData.h"

#include "core/app/LocalizeHandler.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace m3 {
class MyUIBase;
}

namespace m3::plat {
class Image;
class Node;
class Text;
class TextGraphic;
}  // namespace m3::plat

namespace m3::team {

class TeamManager;

// The head a member row shows: the head id, the frame sprite and the scale.
struct TeamRowHead {
    std::string HeadId;
    std::string Frame;
    float Scale = 1.0f;
    bool operator==(const TeamRowHead&) const = default;
};

// How a member of another team is shown: name, style and head.
struct OtherMemberLook {
    std::string Name;
    std::int32_t Tag = 0;
    std::string Color;
    bool Effects = false;  // outline and shadow
    TeamRowHead Head;
};

class TeamRowLooks {
public:
    static constexpr const char* kPlayerColor = "#fffeff";
    static constexpr const char* kOwnTeamColor = "#913207";
    static constexpr const char* kOtherTeamColor = "#910207";
    static constexpr const char* kMemberCountColor = "cc503b";
    static constexpr const char* kHeaderMemberCountColor = "ff7529";

    // The installed team manager, or none.
    static TeamManager* Manager();
    // The player's member id in the own team; empty without a team.
    static std::string MyMemberId();
    static bool AmITheCaptain();
    // The battle pass of the player is active.
    static bool IsPlayerPassHolder();
    static std::string PlayerName();  // the stored user name, or the default name
    static std::string PlayerHead();

    // A text players typed, shown as it is; escaped when the text reads rich text.
    static void SetPlayerText(plat::Text* text, std::string_view value);
    // A float tip above `anchor` (or centred without one); a log line naming `page` without the
    // float-tip overlay.
    static void FloatTip(const std::string& text, plat::Node* anchor, std::string_view page);
    // A centred toast under key; a log line naming `page` without the float-tip overlay.
    static void CenterToast(const std::string& key, const std::string& text, std::string_view page);
    // The localised text of key; the key itself without a language table.
    static std::string Localized(std::string_view key, const LocalizeParams& params = {});
    // Back to the city; once there, the team window when teams are unlocked, else the lock tips.
    static void ReturnToCityThenTeam(MyUIBase& page);
    static void SetNumber(plat::TextGraphic* text, std::int64_t value);
    // Places below 4 as the medal "ranking_icon_<place>", any other as its number.
    static void ShowPlace(plat::Image* medal, plat::Text* number, std::int32_t rank);
    // The sprite by name, no fallback; logged and left as it was when missing.
    static void ShowSprite(plat::Image* image, std::string_view name);
    // The name's colour and shine by the user tag; the name's outline and shadow on exactly when
    // effects.
    static void StyleName(plat::Text* name, std::int32_t userTag, std::string_view defaultColor,
                          bool effects);
    // Shown with the player's or the others' background when score >= 1, hidden otherwise.
    static void ShowEndlessScore(plat::Node* part, plat::Node* scoreBg, plat::Node* myScoreBg,
                                 plat::TextGraphic* text, std::int32_t score, bool mine);
    // The player as themselves (own name, the pass by its activation, "#fffeff"); others by their
    // record (the default name when empty, cleaned for display, the pass by the tag, "#910207").
    // The head frame follows the member's own tag on every row; headScale as the list asks.
    static OtherMemberLook LookOfOtherTeamMember(const MemberData& data, float headScale);
    // The name, style and head of a member of another team.
    static void ShowOtherTeamMember(const OtherMemberLook& look, plat::Text* name);
    // "<color=#cc503b>12</color>/30".
    static std::string MemberCountText(std::int32_t memberNum, std::int32_t max,
                                       std::string_view color = kMemberCountColor);
    // The badge "team_badge_<badge>" (the channel's variant), the no-badge sprite when missing.
    static void ShowBadge(plat::Image* image, std::int32_t badge);
};

}  // namespace m3::team
