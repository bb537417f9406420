/*
 * Fetches a level's text by its key through the resource manager and wraps that lookup as the
 * source BattleHelper can be given; each failure is logged and yields none.
 */
#include "battle/BattleLevelText.h"

#include "resources/ResourceManager.h"

#include "core/log/LogUtil.h"

#include "platform/res/Asset.h"

namespace m3 {

std::optional<std::string> BattleLevelText::Read(std::string_view levelKey) {
    const std::string key(levelKey);
    ResourceManager* resources = ResourceManager::instance();
    if (resources == nullptr) {
        LogUtil::LogError("BattleLevelText: no resource service for " + key);
        return std::nullopt;
    }
    // Any asset of the name, so that one of another kind is told apart from a missing one.
    const plat::AssetPtr asset = resources->LoadAsset<plat::Asset>(key);
    if (asset == nullptr) {
        LogUtil::LogError("BattleLevelText: no level text " + key);
        return std::nullopt;
    }
    // A null cast result is tested first, so both the C++ type and the asset's own kind must say
    // text.
    const auto* text = dynamic_cast<const plat::TextAsset*>(asset.get());
    if (text == nullptr || asset->kind() != plat::AssetKind::TextAsset) {
        LogUtil::LogError("BattleLevelText: " + key + " is not a text");
        return std::nullopt;
    }
    // An empty text counts as a failure, so a returned string has at least one character.
    if (text->text().empty()) {
        LogUtil::LogError("BattleLevelText: " + key + " is empty");
        return std::nullopt;
    }
    return text->text();
}

BattleHelper::LevelTextSource BattleLevelText::Source() {
    // Captures nothing: the resource manager is looked up on each call, so the source may be made
    // before that service exists.
    return [](std::string_view levelKey) { return Read(levelKey); };
}

}  // namespace m3
