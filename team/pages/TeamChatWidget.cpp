/*
 * Sets the texts of the chat rows: player texts, localised texts and the age of an entry.
 * ShowChatTime turns a timestamp into an age, ChatTime picks the wording, and the result goes to
 * SetKey or SetLiteral depending on whether it carries a key. The setters ignore a null text, so a
 * row may pass parts it does not have.
 */
#include "team/pages/TeamChatWidget.h"

#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"
#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"
#include "core/util/PlayerLooks.h"
#include "core/util/Util.h"

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace m3::team {

namespace chat_text {

// Rich text goes off before the value is set, so tags typed by a player are never read as markup.
// Without localisation the text is set directly.
void SetLiteral(plat::Text* text, std::string_view value) {
    if (!text) return;
    text->setRichText(false);
    GameManager* game = GameManager::instance();
    if (game && game->Localize()) {
        DisplayExtensions::SetSimpleStr(*text, value);
    } else {
        text->setText(std::string(value));
    }
}

void SetName(plat::Text* text, std::string_view name, std::int32_t userTag, std::string_view defaultColor) {
    if (!text) return;
    SetLiteral(text, name);
    PlayerLooks::SetUserTagTextState(*text, userTag, defaultColor);
}

std::string Localized(std::string_view key, const std::vector<std::string>& args) {
    GameManager* game = GameManager::instance();
    if (!game || !game->Localize()) return {};
    LocalizeParams params(args.begin(), args.end());
    return game->Localize()->GetLocalizeValue(key, params);
}

void SetKey(plat::TextGraphic* text, std::string_view key, const std::vector<std::string>& args) {
    if (!text) return;
    LocalizeParams params(args.begin(), args.end());
    DisplayExtensions::SetStr(*text, key, params);
}

void SetEffects(plat::Text* text, bool on) {
    if (text) DisplayUtil::EnableOutLine(*text, on);
}

// The colour brings its own "#": "Ann" with kEventColor gives "<color=#B83D2B>Ann</color>".
std::string ColoredName(std::string_view name, std::string_view color) {
    return "<color=" + std::string(color) + ">" + plat::escapeRichText(name) + "</color>";
}

}  // namespace chat_text

ChatTimeText ChatTime(std::int64_t e) {
    constexpr std::int64_t kHour = 3600;
    constexpr std::int64_t kDay = 86400;
    if (e < kHour) return {"team_chat_now", {}, {}};
    if (e < kDay) return {"team_chat_hour", {std::to_string(e / kHour)}, {}};
    // The second and third day read in days and hours, hours only when a whole one is over.
    if (e >= 90000 && e - 90000 <= 169199 && e % kDay >= kHour) {
        return {{},
                {},
                std::to_string(e / kDay) + chat_text::Localized("fly_day") +
                    chat_text::Localized("team_chat_hour", {std::to_string((e % kDay) / kHour)})};
    }
    return {"team_chat_day", {std::to_string(e / kDay)}, {}};
}

void ShowChatTime(plat::Text* text, std::int64_t tsMillis, std::int64_t nowSeconds) {
    if (!text) return;
    // The stamp is in milliseconds and the clock in seconds: 5000999 becomes 5000, and at 8600 the
    // age is 3600, which reads as 1 hour.
    const ChatTimeText shown = ChatTime(nowSeconds - tsMillis / 1000);
    if (shown.Key.empty()) {
        chat_text::SetLiteral(text, shown.Literal);
    } else {
        chat_text::SetKey(text, shown.Key, shown.Args);
    }
}

float BubbleHeight(std::string_view content) {
    // A display length of 56 gives 2 x 44 + 200 = 288.
    return static_cast<float>(Util::StrLength(content) / 28 * 44 + 200);
}

}  // namespace m3::team
