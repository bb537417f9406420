#pragma once

// The look every ranking-event row shares: the member's name (the default name when empty, cleaned
// for display, cut to a readable length, always plain text), the place (1 to 3 as medals, later
// places as a number, none at all for a place the server left at 0 or below), the own row's
// background or highlight, the team part and the head a row asks of its head widget.
//
// Main thread only.

#include "platform/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace m3::plat {
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::events {

// The head a row shows: the head id, the frame sprite (empty: the head widget's own default) and
// the scale.
struct RankingHead {
    std::string HeadId;
    std::string Frame;
    float Scale = 1.0f;
    bool operator==(const RankingHead&) const = default;
};

class RankingRowLook {
public:
    static constexpr std::size_t kMaxNameChars = 24;
    static constexpr const char* kNameColor = "#913207";
    static constexpr const char* kOwnBg = "list_bg_g";
    static constexpr const char* kOtherBg = "list_bg_w";
    static constexpr const char* kHeadWidget = "Sol_Prop_Head";

    // The name as a row shows it: the default player name when empty, the display filter, then at
    // most kMaxNameChars characters with an ellipsis after a cut.
    static std::string ShowName(std::string_view name);
    // A player's text cut to kMaxNameChars characters (an ellipsis after a cut).
    static std::string Clip(std::string_view text);
    // Text players typed: rich text switched off, so markup shows as typed.
    static void SetPlayerText(plat::Text* text, std::string_view value);
    // The name's colour and shine by the tag; its outline and shadow on exactly when effects.
    static void StyleName(plat::Text* name, std::int32_t userTag, std::string_view color, bool effects);
    // An outline and shadow of a text on or off (an outline is a shadow too).
    static void SetEffects(plat::Text* text, bool on);

    // Places 1 to 3 as the sprite "ranking_icon_<place>", 4 and later as the number (scaled by its
    // width when scaleByWidth), a place of 0 or less as nothing.
    static void ShowPlace(plat::Image* medal, plat::Text* number, std::int32_t place, bool scaleByWidth);
    // 1 below 10, 0.85 from 10 to 99, 0.7 from 100.
    static float PlaceScale(std::int32_t place);

    // The highlight on the others' rows, the own-row marker on the own row.
    static void ShowHighlight(plat::Node* light, plat::Node* mine, bool own);
    // "list_bg_g" on the own row, "list_bg_w" on the others.
    static void ShowBackground(plat::Image* bg, bool own);

    // The own row's frame: "set_face_k_3" for a VIP or pass holder, else "set_face_k_2".
    static RankingHead OwnHead(std::string headId, bool vipOrPass, float scale);
    // Another member's frame by the member's tag.
    static RankingHead OtherHead(std::string headId, std::int32_t userTag, float scale);

    // The team part only with both an id and a name: badge "team_badge_<badge>" and the name; else
    // hidden, badge "team_badge_no", no name.
    static void ShowTeam(plat::Node* part, plat::Image* badge, plat::Text* teamName,
                         const std::string& teamId, const std::string& team, std::int32_t badgeId);

    // The head widget in slot, made by its template and registered class the first time; filled
    // through the installed filler. False (logged once a run) when it cannot be shown.
    static bool ShowHead(plat::Node* slot, const RankingHead& head);
    using HeadFiller = bool (*)(plat::Node& widget, const RankingHead& head);
    static void InstallHeadFiller(HeadFiller filler);

    // A sprite by name; logged and left as it was when missing.
    static void ShowSprite(plat::Image* image, std::string_view name);
};

}  // namespace m3::events
