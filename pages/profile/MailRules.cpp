/*
 * Stateless rules for the mail pages: each result depends on the arguments alone. Sort ranks mails
 * through KindOf, and the remaining functions turn content, sources, award counts and seconds into
 * what a page displays.
 */
#include "pages/profile/MailRules.h"

#include <algorithm>

namespace m3::mail_rules {

EEmailType KindOf(std::int32_t serverType) {
    switch (serverType) {
        case 1: return EEmailType::FriendEnergyEmail;
        // The server's numbers are not the enum's: type 3 becomes Operation, whose value is 2, so
        // a plain cast would give the wrong kind.
        case 3: return EEmailType::Operation;
        case 5: return EEmailType::JoinTeam;
        default: return EEmailType::SystemEmail;
    }
}

void Sort(std::vector<EmailInfo>& mails) {
    std::stable_sort(mails.begin(), mails.end(), [](const EmailInfo& a, const EmailInfo& b) {
        // Ranks by the enum's value, not the server's type: an unknown type 9 maps to SystemEmail
        // (0) and sorts ahead of friend energy (1).
        const auto ka = static_cast<std::int32_t>(KindOf(a.type));
        const auto kb = static_cast<std::int32_t>(KindOf(b.type));
        if (ka != kb) return ka < kb;
        return !a.awards.empty() && b.awards.empty();
    });
}

namespace {

// The byte length of the UTF-8 character starting with lead; a stray byte counts alone.
std::size_t charBytes(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF5) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

}  // namespace

std::string FormatContent(std::string_view content) {
    std::size_t at = 0;
    std::size_t chars = 0;
    while (at < content.size() && chars < kContentPreviewChars) {
        // The clamp covers a last character whose bytes are cut short, which would otherwise push
        // the position past the end.
        at = std::min(content.size(), at + charBytes(static_cast<unsigned char>(content[at])));
        ++chars;
    }
    // Exactly 14 characters come back unchanged; a 15th is what brings the dots.
    if (at >= content.size()) return std::string(content);
    return std::string(content.substr(0, at)) + "...";
}

std::string LocalizeKeyOf(std::string_view from) {
    if (from == "spin") return "rotary_mail";
    if (from == "order_patch") return "shop_mail";
    if (from == "everyday_task") return "quest_mail_text";
    if (from == "noob_awards") return "newbox_mail";
    if (from == "daily") return "dailyrewards_mail";
    return "battle_mail_gift";
}

bool MovesAwardPanel(std::size_t awards) {
    return awards > 4;
}

// Five awards give 120 + 20 + 0 = 140, eight give 0 + 0 + 220 = 220, and nine give 120 + 20 + 220
// = 360. Below four the row term turns negative, so ask MovesAwardPanel first.
float AwardPanelY(std::size_t awards) {
    const std::size_t rest = awards % 4;
    const float rows = static_cast<float>(awards / 4) - 1.0f;
    return (rest != 0 ? 120.0f : 0.0f) + static_cast<float>(rest) * 20.0f + rows * 220.0f;
}

std::string CountdownText(std::int64_t secondsLeft, const CustomUtility::TimeHelper& words) {
    using CustomUtility::TimeFormat;
    const std::int64_t left = std::max<std::int64_t>(secondsLeft, 0);
    // Exactly 86400 seconds still takes the clock form; 86401 is the first value shown as days and
    // hours.
    if (left <= kCountdownDay)
        return words.ConvertTimeToString(left, TimeFormat::HH_MM_SS, false, true, true, ":");
    std::string text = words.ConvertTimeToString(left, TimeFormat::DD_HH, true, false, false, " ");
    // A zero hour leaves the day's separator behind.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace m3::mail_rules
