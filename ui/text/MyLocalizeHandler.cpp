/*
 * Turns keys into shown text for the current language: the column is chosen, the table asked,
 * arguments filled in and line breaks made, in that order. The language is read from the game
 * manager on each call, so nothing but the font names is kept per language. The table, sprite
 * loader and time helper may each be absent, and every use of them checks first.
 */
#include "ui/text/MyLocalizeHandler.h"

#include "device/CustomUtilityTimeHelper.h"
#include "resources/SpriteLoader.h"
#include "ui/text/CompositeFormat.h"

#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"
#include "core/storage/SettingsKeys.h"

#include "platform/ui/Text.h"

namespace m3 {
namespace {

// Every two-character backslash-n becomes a line break, in one pass.
std::string breakLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            // Skips the n as well. A backslash at the very end, or before another character, is
            // copied.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

ELanguageType MyLocalizeHandler::Current() const {
    const GameManager* game = GameManager::instance();
    // Without a game the language is None, which ColumnOf turns into English.
    return game ? game->LanguageType() : ELanguageType::None;
}

ELanguageType MyLocalizeHandler::ColumnOf(ELanguageType language) {
    switch (language) {
        case ELanguageType::Zh_cn:
        case ELanguageType::Es:
        case ELanguageType::Fr:
        case ELanguageType::De:
        case ELanguageType::It:
        case ELanguageType::Pt:
        case ELanguageType::Ru: return language;
        default: return ELanguageType::English;
    }
}

LocalizeFont MyLocalizeHandler::FontNameOf(ELanguageType language) {
    return language == ELanguageType::Zh_cn ? "FZY4JW" : "FiraSans-BlackItalic";
}

void MyLocalizeHandler::Init() {
    _lastLanguageType = Current();
}

std::string MyLocalizeHandler::GetLocalizeValue(std::string_view key, const LocalizeParams& params) {
    const ELanguageType column = ColumnOf(Current());
    // With no table set, every key counts as missing.
    std::optional<std::string> text = lookup_ ? lookup_(key, column) : std::nullopt;
    // A column the table leaves empty for the key falls back to the English text.
    if (text && text->empty() && column != ELanguageType::English)
        text = lookup_(key, ELanguageType::English);
    if (!text) {
        // Logged once per key: a page redrawn every frame must not flood the log.
        // Keys are remembered by hash and logged shortened: a huge text passed as a key stays cheap.
        const std::size_t hash = std::hash<std::string_view>{}(key);
        // The size is tested first, so once 4096 hashes are held, further missing keys go unlogged
        // and the set stops growing. insert().second is false for a hash already seen.
        if (loggedMissing_.size() < kMaxLoggedMissingKeys && loggedMissing_.insert(hash).second)
            LogUtil::LogError("多语言加载失败,多语言表里没有键值：key = " +
                              LogUtil::ShortText(key, kMaxLoggedKeyLength));
        // Returns before formatting and line breaking, so a missing key appears exactly as passed.
        return std::string(key);
    }
    // Without arguments the text is not parsed at all, so single braces are no error and doubled
    // ones stay doubled.
    if (!params.empty()) {
        plat::Result<std::string> formatted = ui::CompositeFormat::Format(*text, params);
        if (formatted) {
            text = std::move(formatted).value();
        } else {
            LogUtil::LogError("多语言加载失败,参数个数不一致：key = " +
                              LogUtil::ShortText(key, kMaxLoggedKeyLength) + ",e = " + formatted.error());
        }
    }
    // Runs after formatting, so a two-character "\n" inside an argument becomes a line break too.
    return breakLines(*text);
}

const LocalizeFont& MyLocalizeHandler::GetLocalizeFont() {
    const ELanguageType language = Current();
    auto it = _fonts.find(language);
    // Filled on first use. Map entries do not move, so a reference returned earlier stays valid
    // when another language is added.
    if (it == _fonts.end()) it = _fonts.emplace(language, FontNameOf(language)).first;
    return it->second;
}

bool MyLocalizeHandler::ExistKey(std::string_view key) {
    if (key.empty()) {
        LogUtil::LogError("ExistKey 查询失败,key 为空值");
        return false;
    }
    // Asks the English column only; a row whose English text is empty still exists.
    return lookup_ && lookup_(key, ELanguageType::English).has_value();
}

std::string MyLocalizeHandler::GetLocalizationSpritePostfix() {
    return Current() == ELanguageType::Zh_cn ? "_zh_cn" : "_en";
}

void MyLocalizeHandler::LoadSprite(plat::Image& image, const std::string& name, bool nativeSize) {
    if (SpriteLoader* loader = SpriteLoader::instance()) {
        // The sprite loader takes the request when there is one; the base class loads only in its
        // absence.
        loader->LoadSprite(&image, name, nativeSize);
        return;
    }
    LocalizeHandler::LoadSprite(image, name, nativeSize);
}

void MyLocalizeHandler::LoadText(LoadedLanguage& record, const LocalizeFont& font) {
    plat::TextGraphic* target = record.Target.get();
    // The record can outlast its text object, in which case there is nothing to update.
    if (!target) return;
    if (auto* text = dynamic_cast<plat::Text*>(target)) {
        text->setText(record.Value);
        // Set only when it differs, to spare needless font changes. A TextLabel gets the text
        // alone and keeps its font.
        if (!font.empty() && font != text->font()) text->setFont(font);
    } else if (auto* label = dynamic_cast<plat::TextLabel*>(target)) {
        label->setText(record.Value);
    }
}

void MyLocalizeHandler::OnLanguageChanged(ELanguageType language) {
    SettingsKeys::SetLanguageType(language);
    _lastLanguageType = language;
}

void MyLocalizeHandler::SetTimerUnitWords(std::string day, std::string hour, std::string minute,
                                          std::string second) {
    if (timeHelper_)
        timeHelper_->InitLocalization(std::move(day), std::move(hour), std::move(minute), std::move(second));
}

}  // namespace m3
