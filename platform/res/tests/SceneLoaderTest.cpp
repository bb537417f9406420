/*
 * Checks loading scenes by name out of open bundles, with a fixture that writes the bundles and
 * steps the frames. A missing bundle, a closed one or a damaged scene is reported as soon as the
 * load is asked for. The switch itself happens in a later frame, and only objects marked to be
 * kept live through it. A component that cannot be built fails during that later step, leaving an
 * empty scene and a log line.
 */
#include "platform/res/SceneLoader.h"

#include "platform/res/tests/BundleFixture.h"
#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::plat {
namespace scene_loader_test {

const std::string kCity = R"({"format": 1, "roots": [
    {"name": "CityRoot", "children": [{"name": "Map"}]}, {"name": "Hud", "active": false}]})";

class SceneLoaderTest : public test::BundleFixture {
protected:
    // Writes a bundle whose one asset is the given scene text, listed under the scene name
    // "cityScene", and opens it. A failed open records a test failure and returns null.
    BundlePtr cityBundle(const std::string& scene = kCity) {
        Result<BundlePtr> b = assets.openBundle(writeBundle(
            "cityscene.ab", {{"scenes/cityScene.scene.json", scene, "SceneAsset"}}, {"cityScene"}));
        EXPECT_TRUE(b.ok()) << b.error();
        return b.ok() ? b.value() : nullptr;
    }
    // Names come in root order, so comparing the vectors checks the order as well as the names.
    std::vector<std::string> rootNames(Scene& scene) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < scene.rootCount(); ++i) names.push_back(scene.root(i).name());
        return names;
    }
};

TEST_F(SceneLoaderTest, LoadedSceneReplacesEveryObjectNotKeptAcrossScenes) {
    BundlePtr bundle = cityBundle();
    ASSERT_TRUE(bundle && bundle->isSceneBundle());
    Scene& before = platform().scenes().activeScene();
    // Held through a Ref because the load destroys this node, and a plain reference could not be
    // asked afterwards whether it is alive.
    const Ref<Node> old(before.createRoot("LoginPage"));
    Node& keep = before.createRoot("GameManager");
    ASSERT_TRUE(platform().scenes().dontDestroyOnLoad(keep));
    const Ref<Node> kept(keep);

    std::shared_ptr<SceneLoadRequest> load = assets.scenes().loadAsync("cityScene");
    EXPECT_TRUE(load->error().empty()) << load->error();
    // One frame swaps the scenes, yet the request is not done until the frame after, so code
    // waiting on isDone() sees the new scene already active.
    frames(1);
    EXPECT_FALSE(load->isDone());
    EXPECT_FALSE(old.alive());
    EXPECT_TRUE(kept.alive());
    Scene& city = platform().scenes().activeScene();
    EXPECT_EQ(city.name(), "cityScene");
    EXPECT_EQ(rootNames(city), (std::vector<std::string>{"CityRoot", "Hud"}));
    EXPECT_NE(city.root(0).find("Map"), nullptr);
    EXPECT_FALSE(city.root(1).activeSelf());
    frames(1);
    EXPECT_TRUE(load->isDone());

    // Loading it again builds it afresh.
    const Ref<Node> firstMap(*city.root(0).find("Map"));
    ASSERT_TRUE(assets.scenes().load("cityScene").ok());
    frames(1);
    // The root names are the same before and after the reload, so the dead Ref is what proves that
    // the old tree was replaced.
    EXPECT_FALSE(firstMap.alive());
    EXPECT_EQ(rootNames(platform().scenes().activeScene()), (std::vector<std::string>{"CityRoot", "Hud"}));
}

TEST_F(SceneLoaderTest, SceneWithoutAnOpenBundleIsAnErrorAndNothingChanges) {
    const Ref<Node> page(platform().scenes().activeScene().createRoot("Page"));
    Result<> unknown = assets.scenes().load("battleScene");
    ASSERT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error().find("no open bundle"), std::string::npos);

    BundlePtr bundle = cityBundle();
    EXPECT_TRUE(assets.scenes().canLoad("cityScene"));
    // The test still holds the bundle pointer after this, so it is the unload, not the release of
    // the object, that makes the scene unavailable.
    bundle->unload(false);
    EXPECT_FALSE(assets.scenes().canLoad("cityScene"));
    std::shared_ptr<SceneLoadRequest> load = assets.scenes().loadAsync("cityScene");
    // The error is there before any frame has run.
    EXPECT_NE(load->error().find("closed"), std::string::npos) << load->error();
    frames(2);
    EXPECT_TRUE(load->isDone());  // a failed load still ends
    EXPECT_TRUE(page.alive());
}

TEST_F(SceneLoaderTest, SceneWhoseRootFailsToBuildLeavesNoHalfScene) {
    BundlePtr bundle = cityBundle(
        R"({"format": 1, "roots": [{"name": "Good"}, {"name": "Bad", "components": [{"type": "Nope"}]}]})");
    // The load is accepted because the scene text is well formed; the unknown component type comes
    // to light only when the frames build the roots.
    ASSERT_TRUE(assets.scenes().load("cityScene").ok());
    frames(2);
    // The "Good" root must be gone as well, although nothing was wrong with it.
    EXPECT_EQ(platform().scenes().activeScene().rootCount(), 0u);
    EXPECT_TRUE(platform().log().contains("unknown component type \"Nope\""));
}

TEST_F(SceneLoaderTest, DamagedSceneAssetIsRefusedWhenLoaded) {
    // In turn: text that is not JSON, a scene with no roots, and a root that is a number instead
    // of an object.
    for (const char* text : {"{", R"({"format": 1})", R"({"format": 1, "roots": [3]})"}) {
        SCOPED_TRACE(text);
        BundlePtr bundle = cityBundle(text);
        Result<> load = assets.scenes().load("cityScene");
        ASSERT_FALSE(load.ok());
        EXPECT_NE(load.error().find("scene"), std::string::npos);
    }
}

}  // namespace scene_loader_test
}  // namespace m3::plat
