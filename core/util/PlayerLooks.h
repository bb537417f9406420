#pragma once

// PlayerLooks: decoration rules for players from the server's user tag (bit 0 VIP, bit 1 battle
// pass holder): name style, head frame, team badge, reward-box looks and greying a widget.

#include "core/config/GameConfig.h"

#include "platform/base/Math.h"

#include <string>
#include <string_view>

namespace m3 {

namespace plat {
class Image;
class Node;
class Text;
}  // namespace plat

struct AwardBoxSpineData {
    std::string SpineName;  // the skeleton template; empty for none
    std::string SkinName;
    float OriginScale = 1.0f;
    plat::Vec3 OffsetPos;
};

class PlayerLooks {
public:
    static constexpr std::string_view kDefaultHeadFrame = "set_face_k_2";
    static constexpr std::string_view kSpecialHeadFrame = "set_face_k_3";
    static constexpr std::string_view kNoBadge = "team_badge_no";
    static constexpr std::string_view kFirstGiftBox = "Spine_CommonGift1";
    static constexpr std::string_view kBox = "Spine_CommonBox";
    static constexpr std::string_view kSecondGiftBox = "Spine_CommonGift2";
    static constexpr std::string_view kGreyMaterial = "SkeletonGraphicGray";
    static constexpr std::string_view kStandardMaterial = "SkeletonGraphicDefault";

    static bool IsVipUser(int tag) { return (tag & GetVipUserTag()) != 0; }
    static int GetVipUserTag() { return 1; }
    static int AddVipUserTag(int tag) { return tag | GetVipUserTag(); }
    static int RemoveVipUserTag(int tag) { return tag & ~GetVipUserTag(); }
    static bool IsPassUser(int tag) { return (tag & GetPassUserTag()) != 0; }
    static int GetPassUserTag() { return 2; }
    static int AddPassUserTag(int tag) { return tag | GetPassUserTag(); }
    static int RemovePassUserTag(int tag) { return tag & ~GetPassUserTag(); }

    // Pass holders shine in "#ffea00"; everyone else gets defaultColor without shine.
    static void SetUserTagTextState(plat::Text& text, int userTag, std::string_view defaultColor);
    static std::string GetUserHeadFrame(int userTag);
    // Loads the sprite by name into the image, falling back to another; false when neither exists.
    static bool LoadHeadFrame(plat::Image& image, std::string_view frameName, bool isNative);
    static std::string TeamBadgeName(std::string_view badgeName, EChannelType channel);
    static bool LoadTeamBadge(plat::Image& image, std::string_view badgeName, bool isNative,
                              EChannelType channel);
    static AwardBoxSpineData GetAwardBoxSpineDataByType(std::string_view type);
    // Greys or restores every image (inactive too) through its colour effect, and gives every
    // skeleton graphic one of two shared materials, grey or standard.
    static void ComponentAndChildrenToGray(plat::Node& par, bool isGray);
    // "#rrggbb" or "#rrggbbaa" ('#' optional); empty or unreadable gives transparent black.
    static plat::Color ColorFromHtml(std::string_view html);
};

}  // namespace m3
