#pragma once

// LocalizeHandler: the texts of the current language and the elements showing them. The game's
// subclass answers the language's texts, font and sprite suffix; this base keeps the mechanics
// every language shares:
//   - LoadLanguage sets a text target (a basic UI text or a distance-field text) from a key and its
//     arguments, or from a literal, and remembers it by its instance id; SetImgByLanguage does the
//     same for an image and its language's sprite;
//   - SetCurrentLanguage re-applies every remembered text, font and sprite, so pages never follow
//     a language switch themselves;
//   - targets that are gone are skipped by every reload and forgotten by the purge, 10 s after the
//     handler is made and then every 60 s. A record never keeps its target alive.
// The application object creates the first registered subclass in its place. Main thread only.

#include "core/config/AppEnums.h"

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace m3 {

namespace plat {
class Image;
class TextGraphic;
}  // namespace plat

// One format argument of a localised text: a text, a whole number or a decimal number.
struct LocalizeArg {
    LocalizeArg(std::string v) : value(std::move(v)) {}         // NOLINT: implicit, as arguments read
    LocalizeArg(const char* v) : value(std::string(v)) {}       // NOLINT
    LocalizeArg(std::string_view v) : value(std::string(v)) {}  // NOLINT
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) LocalizeArg(I v)  // NOLINT
        : value(static_cast<std::int64_t>(v)) {}
    LocalizeArg(double v) : value(v) {}  // NOLINT
    std::variant<std::string, std::int64_t, double> value;
    friend bool operator==(const LocalizeArg&, const LocalizeArg&) = default;
};
using LocalizeParams = std::vector<LocalizeArg>;

// A font family name as the font library resolves it (its faces and fallbacks); empty: no font.
using LocalizeFont = std::string;

// One registered text target.
struct LoadedLanguage {
    std::string Key;  // empty: the target shows the literal Value
    std::string Value;
    LocalizeParams Params;
    plat::Ref<plat::TextGraphic> Target;
};

// One registered image target.
struct LoadedLocalizationSprite {
    std::string Key;  // the sprite name without its language suffix
    plat::Ref<plat::Image> Target;
    bool SetNativeSize = true;
};

class LocalizeHandler : public plat::Component {
public:
    static constexpr double kPurgeFirst = 10.0;  // seconds of game time
    static constexpr double kPurgePeriod = 60.0;

    // ---- Texts ----
    // A missing target is ignored. A target set again keeps its one record, with the new key,
    // literal and arguments; a key's text replaces the literal.
    virtual void LoadLanguage(plat::TextGraphic* target, std::string_view key, std::string_view value,
                              const LocalizeParams& params);
    virtual std::string GetLocalizeValue(std::string_view key, const LocalizeParams& params);  // base: ""
    virtual const LocalizeFont& GetLocalizeFont();                                             // base: none
    virtual void ReloadAllLoadedLanguage();
    virtual bool ExistKey(std::string_view key);  // base: false

    // ---- Images ----
    // A missing image is logged; the sprite is `front` + the language's suffix.
    virtual void SetImgByLanguage(plat::Image* image, std::string_view front, bool setNativeSize);
    virtual std::string GetLocalizationSpritePostfix();  // base: "zh_cn", "en", ... without a separator
    virtual void ReloadAllLocalizationSprite();
    // Loads a sprite by name into an image, sized to it when asked; the base looks it up on the
    // platform's UI and logs a missing one.
    virtual void LoadSprite(plat::Image& image, const std::string& name, bool nativeSize);

    // ---- Language ----
    // Switching to the current language does nothing at all.
    virtual void SetCurrentLanguage(ELanguageType language);
    // Hands the countdown formatter its unit words ("key_day" ... "key_second").
    virtual void InitCustomTimerLocalization();

    // ---- Purge (the repeating timers call these) ----
    virtual void RemoveNullReferenceLoadedLanguage();
    virtual void RemoveNullReferenceLocalizationSprite();

    virtual void OnUpdate() {}  // a per-frame callback of the application object
    virtual void LogOut() {}    // called by GameManager::Logout; the base has nothing to reset

    const std::map<plat::InstanceId, LoadedLanguage>& LoadedLanguages() const { return _loadedLanguages; }
    const std::map<plat::InstanceId, LoadedLocalizationSprite>& LoadedSprites() const {
        return _loadedSprites;
    }

protected:
    void awake() override;  // the creation step: timers, the channel's language, Init, OnUpdate
    void onDestroy() override;

    virtual void Init() {}
    virtual void LoadText(LoadedLanguage& record, const LocalizeFont& font);  // base: basic texts only
    virtual void OnLanguageChanged(ELanguageType) {}
    // Receives the four unit words; the base has no countdown formatter to give them to.
    virtual void SetTimerUnitWords(std::string day, std::string hour, std::string minute, std::string second);

private:
    std::map<plat::InstanceId, LoadedLanguage> _loadedLanguages;
    std::map<plat::InstanceId, LoadedLocalizationSprite> _loadedSprites;
    bool updateAdded_ = false;
};

}  // namespace m3
