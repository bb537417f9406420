#pragma once

// The mail list's rules: the kind of a server mail, the order of server mails (by kind, then
// mails with awards first), the one-line content, the title key of an award-sync entry and the
// mail content page's award panel and scroll heights.

#include "device/CustomUtilityTimeHelper.h"
#include "net/api/EmailInfo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

enum class EEmailType : std::int32_t {
    SystemEmail = 0,
    FriendEnergyEmail = 1,
    Operation = 2,
    JoinTeam = 5,
    FreeEnergy = 101,
    Announcement = 102,
    AwardSync = 103,
    ClientAwardEmail = 104,
};

namespace mail_rules {

inline constexpr std::size_t kContentPreviewChars = 14;
inline constexpr float kContentHeightNoAward = 800.0f;
inline constexpr float kContentHeightBase = 580.0f;

// The server's type 1 is friend energy, 3 an operation mail, 5 the join-team award; any other a
// system mail.
EEmailType KindOf(std::int32_t serverType);
// Sorts in place: kind ascending, then mails with awards first; ties keep their order.
void Sort(std::vector<EmailInfo>& mails);
// The first 14 characters (not bytes) and "..." when the content is longer.
std::string FormatContent(std::string_view content);
// The title key of an award-sync entry by its source word.
std::string LocalizeKeyOf(std::string_view from);
// The award panel's y for n awards, four to a row; none below five (the template's place).
bool MovesAwardPanel(std::size_t awards);
float AwardPanelY(std::size_t awards);
// The energy header's time left: up to a day "HH:MM:SS", past it days and hours with the
// helper's unit words, zero parts left out.
inline constexpr std::int64_t kCountdownDay = 86400;
std::string CountdownText(std::int64_t secondsLeft, const CustomUtility::TimeHelper& words);

}  // namespace mail_rules
}  // namespace m3
