/*
 * Keeps one record per text or image, keyed by instance id, so that a language switch can apply
 * everything again. LoadLanguage and SetImgByLanguage fill the two maps, the reloads walk them,
 * and the purge timers drop records whose target is gone. Lookups go through virtual methods, so a
 * subclass supplies texts and fonts while the bookkeeping here stays the same. The current
 * language itself is held by GameManager, not by this component.
 */
#include "core/app/LocalizeHandler.h"

#include "core/app/GameManager.h"
#include "core/config/GameConfig.h"
#include "core/log/LogUtil.h"
#include "core/storage/SettingsKeys.h"

#include "platform/base/Services.h"
#include "platform/loop/CallScheduler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <utility>

namespace m3 {

void LocalizeHandler::awake() {
    plat::CallScheduler& calls = platform().calls();
    calls.invokeRepeating(*this, "RemoveNullReferenceLoadedLanguage", kPurgeFirst, kPurgePeriod,
                          [this] { RemoveNullReferenceLoadedLanguage(); });
    calls.invokeRepeating(*this, "RemoveNullReferenceLocalizationSprite", kPurgeFirst, kPurgePeriod,
                          [this] { RemoveNullReferenceLocalizationSprite(); });
    // The channel's fixed language is written to the settings before Init, so a subclass that
    // reads the setting there already finds Chinese on these two channels.
    if (const GameConfig* config = GameConfig::TryCurrent()) {
        if (config->ChannelType == EChannelType::China || config->ChannelType == EChannelType::WeChatMiniGame)
            SettingsKeys::SetLanguageType(ELanguageType::Zh_cn);
    }
    Init();
    if (GameManager* game = GameManager::instance()) {
        game->AddHandleUpdate(GameManager::LifeCircleCallback::bind(*this, &LocalizeHandler::OnUpdate));
        updateAdded_ = true;
    }
}

void LocalizeHandler::onDestroy() {
    GameManager* game = GameManager::instance();
    // The flag limits the removal to a callback that awake really added; awake adds none when
    // there was no GameManager at that time.
    if (updateAdded_ && game)
        game->RemoveHandleUpdate(GameManager::LifeCircleCallback::bind(*this, &LocalizeHandler::OnUpdate));
}

void LocalizeHandler::LoadLanguage(plat::TextGraphic* target, std::string_view key, std::string_view value,
                                   const LocalizeParams& params) {
    if (!target) return;
    // The instance id finds the existing record when a target is set again, so the weak reference
    // is stored only on the first call, while key, literal and arguments are overwritten on each
    // one.
    auto [it, added] = _loadedLanguages.try_emplace(target->instanceId());
    LoadedLanguage& record = it->second;
    record.Key = std::string(key);
    record.Value = std::string(value);
    record.Params = params;
    if (added) record.Target = plat::Ref<plat::TextGraphic>(*target);
    if (!key.empty()) record.Value = GetLocalizeValue(key, params);
    LoadText(record, GetLocalizeFont());
}

std::string LocalizeHandler::GetLocalizeValue(std::string_view, const LocalizeParams&) {
    return {};
}
// Returned by reference and held by ReloadAllLoadedLanguage for its whole loop, so an override
// must return an object that outlives the call, as the static here does.
const LocalizeFont& LocalizeHandler::GetLocalizeFont() {
    static const LocalizeFont none;
    return none;
}
bool LocalizeHandler::ExistKey(std::string_view) {
    return false;
}

// The cast lets only plat::Text through, so other kinds of text target stay registered but
// unchanged until a subclass handles them. An empty font keeps the one the text has.
void LocalizeHandler::LoadText(LoadedLanguage& record, const LocalizeFont& font) {
    plat::Text* text = dynamic_cast<plat::Text*>(record.Target.get());
    if (!text) return;
    text->setText(record.Value);
    if (!font.empty() && font != text->font()) text->setFont(font);
}

// Literal records have no key, so their Value is kept and only shown again with the new language's
// font. Keyed records are looked up afresh with their stored arguments.
void LocalizeHandler::ReloadAllLoadedLanguage() {
    const LocalizeFont& font = GetLocalizeFont();
    for (auto& [id, record] : _loadedLanguages) {
        if (!record.Target.alive()) continue;
        if (!record.Key.empty()) record.Value = GetLocalizeValue(record.Key, record.Params);
        LoadText(record, font);
    }
}

void LocalizeHandler::SetImgByLanguage(plat::Image* image, std::string_view front, bool setNativeSize) {
    if (!image) {
        LogUtil::LogError("SetImgByLanguage失败,img is null");
        return;
    }
    // The suffix is appended directly, so front has to bring its own separator: "title_" with
    // "zh_cn" asks for "title_zh_cn". The image is recorded even if that sprite is missing, which
    // lets a later switch try another language's sprite.
    LoadSprite(*image, std::string(front) + GetLocalizationSpritePostfix(), setNativeSize);
    auto [it, added] = _loadedSprites.try_emplace(image->instanceId());
    it->second.Key = std::string(front);
    if (added) {
        it->second.Target = plat::Ref<plat::Image>(*image);
        it->second.SetNativeSize = setNativeSize;
    }
}

// These strings are parts of sprite names and need not match the enumerator: Zh_tw gives "zh_tc".
// Without a GameManager the language counts as None and falls to "en".
std::string LocalizeHandler::GetLocalizationSpritePostfix() {
    const GameManager* game = GameManager::instance();
    switch (game ? game->LanguageType() : ELanguageType::None) {
        case ELanguageType::Zh_cn: return "zh_cn";
        case ELanguageType::Zh_tw: return "zh_tc";
        case ELanguageType::Es: return "es";
        case ELanguageType::Ja: return "ja";
        case ELanguageType::Fr: return "fr";
        case ELanguageType::De: return "de";
        case ELanguageType::It: return "it";
        case ELanguageType::Ko: return "ko";
        case ELanguageType::Pt: return "pt";
        case ELanguageType::Ru: return "ru";
        default: return "en";
    }
}

void LocalizeHandler::ReloadAllLocalizationSprite() {
    // A snapshot: SetImgByLanguage writes into the same map.
    std::vector<std::pair<plat::Ref<plat::Image>, LoadedLocalizationSprite>> records;
    records.reserve(_loadedSprites.size());
    for (const auto& [id, record] : _loadedSprites) {
        if (record.Target.alive()) records.emplace_back(record.Target, record);
    }
    for (const auto& [target, record] : records)
        SetImgByLanguage(target.get(), record.Key, record.SetNativeSize);
}

void LocalizeHandler::LoadSprite(plat::Image& image, const std::string& name, bool nativeSize) {
    std::shared_ptr<const plat::Sprite> sprite = name.empty() ? nullptr : image.platform().ui().sprite(name);
    // Set before the null test, so a missing sprite clears the image instead of leaving the
    // previous language's picture on it. The native size is applied last because it depends on the
    // new sprite.
    image.setSprite(sprite);
    if (!sprite) {
        LogUtil::LogError("LoadSprite: no sprite '" + name + "'");
        return;
    }
    if (nativeSize) image.setNativeSize();
}

// The new language is stored first because the sprite suffix is read back from GameManager during
// the reload. OnLanguageChanged comes last, when texts, sprites and timer words have been renewed.
void LocalizeHandler::SetCurrentLanguage(ELanguageType language) {
    GameManager* game = GameManager::instance();
    if (!game || language == game->LanguageType()) return;
    game->SetLanguageType(language);
    ReloadAllLoadedLanguage();
    ReloadAllLocalizationSprite();
    InitCustomTimerLocalization();
    OnLanguageChanged(language);
}

void LocalizeHandler::InitCustomTimerLocalization() {
    SetTimerUnitWords(GetLocalizeValue("key_day", {}), GetLocalizeValue("key_hour", {}),
                      GetLocalizeValue("key_minute", {}), GetLocalizeValue("key_second", {}));
}

void LocalizeHandler::SetTimerUnitWords(std::string, std::string, std::string, std::string) {}

// Without this purge the map would keep an entry for each text ever shown, since closing a page
// does not unregister its targets here.
void LocalizeHandler::RemoveNullReferenceLoadedLanguage() {
    std::erase_if(_loadedLanguages, [](const auto& entry) { return !entry.second.Target.alive(); });
}

void LocalizeHandler::RemoveNullReferenceLocalizationSprite() {
    std::erase_if(_loadedSprites, [](const auto& entry) { return !entry.second.Target.alive(); });
}

}  // namespace m3
