#pragma once

// MyLocalizeHandler: the game's localisation. Texts come from the language table by key: simplified
// Chinese, Spanish, French, German, Italian, Portuguese and Russian read their own column, every
// other language the English one (as does a column left empty for a key). A key the table lacks shows as the
// key itself and is logged once; arguments fill the text by composite formatting (a failure is logged and the
// text stays unformatted); "\n" written as two characters becomes a line break. Fonts: "FZY4JW" (the Chinese
// face with its fallbacks) for simplified Chinese, "FiraSans-BlackItalic" for the others, as the
// font library resolves them. Localised sprites are "<name>_zh_cn" or "<name>_en".

#include "core/app/LocalizeHandler.h"
#include "core/config/AppEnums.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace m3 {

namespace CustomUtility {
class TimeHelper;
}

class MyLocalizeHandler : public LocalizeHandler {
public:
    // The table's text of a key in one language's column (Zh_cn, English, Es, Fr, De, It, Pt or
    // Ru); nothing when the table has no row for the key.
    using LanguageLookup =
        std::function<std::optional<std::string>(std::string_view key, ELanguageType column)>;

    static constexpr std::size_t kMaxLoggedMissingKeys = 4096;  // keys remembered as already logged
    static constexpr std::size_t kMaxLoggedKeyLength = 120;     // bytes of a key a log line shows

    void SetLanguageTable(LanguageLookup lookup) { lookup_ = std::move(lookup); }
    // Where the unit words of the countdowns go; none: nowhere.
    void SetTimeHelper(CustomUtility::TimeHelper* helper) { timeHelper_ = helper; }

    std::string GetLocalizeValue(std::string_view key, const LocalizeParams& params) override;
    const LocalizeFont& GetLocalizeFont() override;
    bool ExistKey(std::string_view key) override;
    std::string GetLocalizationSpritePostfix() override;
    void LoadSprite(plat::Image& image, const std::string& name, bool nativeSize) override;

    static ELanguageType ColumnOf(ELanguageType language);
    static LocalizeFont FontNameOf(ELanguageType language);

    ELanguageType LastLanguageType() const { return _lastLanguageType; }

protected:
    void Init() override;
    void LoadText(LoadedLanguage& record, const LocalizeFont& font) override;
    void OnLanguageChanged(ELanguageType language) override;
    void SetTimerUnitWords(std::string day, std::string hour, std::string minute,
                           std::string second) override;

private:
    ELanguageType Current() const;

    std::map<ELanguageType, LocalizeFont> _fonts;
    ELanguageType _lastLanguageType = ELanguageType::None;
    LanguageLookup lookup_;
    CustomUtility::TimeHelper* timeHelper_ = nullptr;
    std::set<std::size_t> loggedMissing_;  // hashes of the missing keys logged
};

}  // namespace m3
