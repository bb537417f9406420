#include "battle/BattleHelper.h"
#include "battle/BattlePoolHelper.h"
#include "battle/BattleTypes.h"
#include "battle/views/BattlePiecesFlyItemBase.h"
#include "battle/views/FishFlySprites.h"
#include "battle/views/PiecesMatchControl.h"

#include "resources/ResourceAudioClips.h"
#include "resources/tests/ResourceFixture.h"
#include "ui/effects/EffectLoader.h"
#include "ui/effects/ParticleEntity.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/audio/AudioClip.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/res/Asset.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

#include "engine/core/PiecesType.h"
#include "engine/core/RecordMission.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace m3 {
namespace battle_assets_test {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(M3_SOURCE_DIR) / "assets";

// The battle's shipped objects and sounds, in the battle bundle, read by name through the
// resource manager as the pools and the sound preload read them.
class BattleAssetsTest : public test::ResourceFixture {
protected:
    BattleAssetsTest() {
        registerBattleTypes(platform().types());
        RegisterEffectTemplateTypes(platform().ui());
        std::vector<File> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kAssets / "battle")) {
            if (!entry.is_regular_file()) continue;
            files.push_back(
                {fs::relative(entry.path(), kAssets).generic_string(), test::readAll(entry.path())});
        }
        bundle({"battle.ab", files});
        ship();
        startManager(false);
    }
};

// Every particle and skeleton row of the catalogue has its template, and a copy carries the
// component the pools check for; none is missing.
TEST_F(BattleAssetsTest, EveryParticleAndSkeletonRowOfTheCatalogueLoadsWithItsComponent) {
    ResourceManager& resources = *ResourceManager::instance();
    int particles = 0;
    int skeletons = 0;
    for (const auto& [type, row] : BattlePoolHelper::BattlePrefabs()) {
        const bool particle = row.ComponentType == BattlePoolHelper::kParticleComponent;
        const bool skeleton = row.ComponentType == BattlePoolHelper::kSpineComponent;
        if (!particle && !skeleton) continue;
        SCOPED_TRACE(std::to_string(type) + " " + row.AssetName);
        const auto loaded = resources.LoadAsset<plat::TemplateAsset>(row.AssetName, nullptr, "Page_Battle");
        ASSERT_NE(loaded, nullptr);
        plat::Node* root = loaded->root();
        ASSERT_NE(root, nullptr);
        if (particle) {
            const ParticleEntity* entity = root->getComponent<ParticleEntity>();
            ASSERT_NE(entity, nullptr);
            EXPECT_GT(entity->MaxDuration(), 0.0f);
            EXPECT_EQ(entity->_particleSystems.size(), 1u);
            ++particles;
        } else {
            const plat::SkeletonAnimation* spine = root->getComponent<plat::SkeletonAnimation>();
            ASSERT_NE(spine, nullptr);
            EXPECT_NE(spine->skeletonData(), nullptr);
            ++skeletons;
        }
    }
    EXPECT_EQ(particles, 138);  // 139 particle members, one without a row
    EXPECT_EQ(skeletons, 15);   // 16 skeleton members, one without a row
}

// The board's three sprite views: each row's template loads, and its root carries the class the
// row names, which is what the pools look a copy's view up by.
TEST_F(BattleAssetsTest, TheBoardSpriteViewsLoadCarryingTheirRowsClasses) {
    ResourceManager& resources = *ResourceManager::instance();
    const plat::TypeRegistry& types = platform().types();
    for (const EBattleComponentType kind :
         {EBattleComponentType::PieceSprite, EBattleComponentType::PieceMaskSprite,
          EBattleComponentType::ChessBoardTileSprite}) {
        const auto row = BattlePoolHelper::BattlePrefabs().find(toBattleObjectType(kind));
        ASSERT_NE(row, BattlePoolHelper::BattlePrefabs().end());
        SCOPED_TRACE(row->second.AssetName);
        const auto loaded =
            resources.LoadAsset<plat::TemplateAsset>(row->second.AssetName, nullptr, "Page_Battle");
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(loaded->root(), nullptr);
        const plat::TypeInfo* wanted = types.byName(row->second.ComponentType);
        ASSERT_NE(wanted, nullptr);
        bool carried = false;
        for (std::size_t i = 0; i < loaded->root()->componentCount(); ++i) {
            const plat::TypeInfo* info = types.find(typeid(loaded->root()->component(i)));
            carried = carried || info == wanted;
        }
        EXPECT_TRUE(carried);
    }
}

// The sprites that leave the board: each row's template loads with the row's class, its sprite
// and animator wired, and the animator's controller holding the states the flights ask for.
TEST_F(BattleAssetsTest, TheFlySpritesLoadWiredWithTheStatesTheirFlightsPlay) {
    ResourceManager& resources = *ResourceManager::instance();
    const plat::TypeRegistry& types = platform().types();
    using C = EBattleComponentType;
    struct Case {
        C kind;
        std::vector<std::string> states;
        bool shade;  // a shadow sprite wired
    };
    const Case cases[] = {
        {C::PieceFlySprite, {}, true},
        {C::CoinFlySprite,
         {"Ani_BattleCoin01", "Ani_BattleCoin02", "Ani_BattleCoin03", "Ani_BattleCoin04", "Ani_BattleCoin05"},
         true},
        {C::MailFlySprite, {"element_mail_ani"}, true},
        {C::DogFoodFlySprite, {"element_mail_ani"}, true},
        {C::FishFlySprite,
         {"pieces_fish_fly_1_Anim", "pieces_fish_fly_2_Anim", "pieces_fish_fly_3_Anim",
          "pieces_fish_fly_4_Anim", "pieces_fish_fly_Anim"},
         true},
        {C::CollectionCreatorFlySprite, {}, false},
        {C::MoveLineTips, {}, false},
    };
    for (const Case& c : cases) {
        const auto row = BattlePoolHelper::BattlePrefabs().find(toBattleObjectType(c.kind));
        ASSERT_NE(row, BattlePoolHelper::BattlePrefabs().end());
        SCOPED_TRACE(row->second.AssetName);
        const auto loaded =
            resources.LoadAsset<plat::TemplateAsset>(row->second.AssetName, nullptr, "Page_Battle");
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(loaded->root(), nullptr);
        const auto* view = loaded->root()->getComponent<BattleSpriteEntityBase>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(types.find(typeid(*view)), types.byName(row->second.ComponentType));
        EXPECT_NE(view->_sprite.get(), nullptr);
        ASSERT_NE(view->_animator.get(), nullptr);
        const auto& controller = view->_animator->controller();
        ASSERT_NE(controller, nullptr);
        for (const std::string& state : c.states) EXPECT_NE(controller->state(state), nullptr) << state;
        const plat::SpriteRenderer* shade = nullptr;
        if (const auto* item = dynamic_cast<const BattlePiecesFlyItemBase*>(view))
            shade = item->_shadeSprite.get();
        if (const auto* fish = dynamic_cast<const FishFlySprite*>(view)) shade = fish->_shadeSprite.get();
        EXPECT_EQ(shade != nullptr, c.shade);
    }
}

// The sound list is a JSON array of names, and each name is a clip the audio handler can play.
TEST_F(BattleAssetsTest, EverySoundTheListNamesLoadsAsAClip) {
    ResourceManager& resources = *ResourceManager::instance();
    ResourceAudioClips clips(resources);
    const auto list = resources.LoadAsset<plat::TextAsset>("BattleSoundsConfig");
    ASSERT_NE(list, nullptr);
    const nlohmann::json names = nlohmann::json::parse(list->text(), nullptr, false);
    ASSERT_TRUE(names.is_array());
    EXPECT_FALSE(names.empty());
    for (const nlohmann::json& name : names) {
        ASSERT_TRUE(name.is_string());
        SCOPED_TRACE(name.get<std::string>());
        const auto asset = resources.LoadAsset<plat::Asset>(name.get<std::string>(), nullptr, "Page_Battle");
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->kind(), plat::AssetKind::AudioClip);
        const std::shared_ptr<const plat::AudioClip> clip = clips.LoadAsset(name.get<std::string>(), nullptr);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.0);
        EXPECT_LT(clip->length(), 0.5);  // a tone, not music
    }
}

// A name the battle draws by: a sprite of the bundle, or the reason it is not.
std::string spriteProblem(ResourceManager& resources, const std::string& name) {
    if (name.empty()) return "no name";
    const auto asset = resources.LoadAsset<plat::Asset>(name, nullptr, "Page_Battle");
    if (asset == nullptr) return name + " is missing";
    if (asset->kind() != plat::AssetKind::Sprite) return name + " is not a sprite";
    return {};
}

// The target counters and the level start draw each mission kind by the icon the helper names, in
// the old and the new piece art; every name it gives is a sprite of the bundle.
TEST_F(BattleAssetsTest, EveryMissionIconTheHelperNamesIsASprite) {
    ResourceManager& resources = *ResourceManager::instance();
    std::set<std::string> named;
    for (const bool useNew : {false, true}) {
        BattleHelper::SetUseNewPieces(useNew);
        for (std::int32_t kind = 0; kind < MissionTypeEnumCount; ++kind) {
            const auto mission = static_cast<MissionTypeEnum>(kind);
            // Chocolate's icon follows the level's chocolates; without a level it has none.
            if (mission == MissionTypeEnum::Mission_None || mission == MissionTypeEnum::Mission_Chocolate)
                continue;
            const std::string name = BattleHelper::GetMissionSpriteName(mission, 0);
            if (name.empty()) continue;  // a kind no counter shows
            named.insert(name);
            EXPECT_EQ(spriteProblem(resources, name), "") << missionTypeName(mission);
        }
    }
    BattleHelper::SetUseNewPieces(false);
    for (const char* name :
         {"target_icon_chocolate", "target_icon_chocolate_dark", "target_icon_chocolate_white"})
        EXPECT_EQ(spriteProblem(resources, name), "");
    // The six colours in both arts and the table's other kinds.
    EXPECT_GE(named.size(), 12u + 25u);
}

// A target a shipped level asks for is drawn by its icon on the level start and the counters, so
// none may be a kind the helper has no icon for (a blank square the player cannot read).
TEST_F(BattleAssetsTest, EveryTargetOfAShippedLevelHasAnIcon) {
    ResourceManager& resources = *ResourceManager::instance();
    std::size_t levels = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kAssets / "levels")) {
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file() || file.rfind("Level_", 0) != 0) continue;
        ++levels;
        const nlohmann::json level = nlohmann::json::parse(test::readAll(entry.path()));
        const auto& mission = level.at("mission");
        for (std::size_t i = 0; i + 1 < mission.size(); i += 2) {
            const auto kind = static_cast<MissionTypeEnum>(mission[i].get<std::int32_t>());
            SCOPED_TRACE(file + " " + missionTypeName(kind));
            // Chocolate's icon follows the level's chocolates: any of its three will do here.
            if (kind == MissionTypeEnum::Mission_Chocolate) continue;
            EXPECT_EQ(spriteProblem(resources, BattleHelper::GetMissionSpriteName(kind, 0)), "");
        }
    }
    EXPECT_GE(levels, 20u);
}

// A piece of each colour and kind, with each effect it can carry, draws by the sprite the helper
// names (the fly sprites and the counters use the same names).
TEST_F(BattleAssetsTest, EveryPieceSpriteTheHelperNamesIsASprite) {
    ResourceManager& resources = *ResourceManager::instance();
    using P = PiecesType;
    using E = PiecesEffectType;
    for (const bool useNew : {false, true}) {
        BattleHelper::SetUseNewPieces(useNew);
        for (std::int32_t colour = static_cast<std::int32_t>(P::PiecesType_A);
             colour <= static_cast<std::int32_t>(P::PiecesType_F); ++colour) {
            for (const E effect : {E::PiecesEffect_None, E::PiecesEffect_Chameleon, E::PiecesEffect_Gift,
                                   E::PiecesEffect_Dice}) {
                const std::string name = BattleHelper::GetPiecesSpriteName(static_cast<P>(colour), effect,
                                                                           ItemTypeEnum::ItemType_None, 1);
                EXPECT_EQ(spriteProblem(resources, name), "") << colour << " " << static_cast<int>(effect);
            }
        }
        for (const E effect : {E::PiecesEffect_Fish, E::PiecesEffect_Vertical, E::PiecesEffect_Horizontal,
                               E::PiecesEffect_Bomb, E::PiecesEffect_Color}) {
            const std::string name = BattleHelper::GetPiecesSpriteName(P::PiecesType_Color, effect,
                                                                       ItemTypeEnum::ItemType_None, 1);
            EXPECT_EQ(spriteProblem(resources, name), "") << static_cast<int>(effect);
        }
        for (const P kind : {P::PiecesType_CollectA, P::PiecesType_CollectB, P::PiecesType_Liquorice,
                             P::PiecesType_Balloon, P::PiecesType_Shell})
            EXPECT_EQ(spriteProblem(resources, BattleHelper::GetPiecesSpriteName(kind, 1)), "")
                << static_cast<int>(kind);
        for (std::int32_t level = 1; level <= 3; ++level)
            EXPECT_EQ(
                spriteProblem(resources, BattleHelper::GetPiecesSpriteName(P::PiecesType_Walnut, level)), "")
                << level;
    }
    BattleHelper::SetUseNewPieces(false);
}

// Each matched chain plays its combo sound, counted up to the cap: every step has its clip in the
// list the battle preloads.
TEST_F(BattleAssetsTest, EveryComboSoundIsInThePreloadList) {
    ResourceManager& resources = *ResourceManager::instance();
    const auto list = resources.LoadAsset<plat::TextAsset>("BattleSoundsConfig");
    ASSERT_NE(list, nullptr);
    const nlohmann::json names = nlohmann::json::parse(list->text(), nullptr, false);
    ASSERT_TRUE(names.is_array());
    std::set<std::string> listed;
    for (const nlohmann::json& name : names)
        if (name.is_string()) listed.insert(name.get<std::string>());
    for (std::int32_t combo = 1; combo <= PiecesMatchControl::kMaxComboSound; ++combo)
        EXPECT_TRUE(listed.contains("sfx_eliminate" + std::to_string(combo))) << combo;
}

}  // namespace battle_assets_test
}  // namespace m3
