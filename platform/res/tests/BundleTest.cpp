/*
 * Tests bundles from the zip file on disk to the loaded asset. The fixture writes an archive with
 * its bundle.json, the asset system opens it at once or over frames, and assets are then loaded
 * from the bundle by path. The later tests are about lifetime: what stays valid after unload(true)
 * or unload(false), and what a pending request reports when its bundle is closed or released.
 * Damaged archives must fail to open, while a damaged asset fails by itself and leaves the bundle
 * usable.
 */
#include "platform/res/Bundle.h"

#include "platform/res/tests/BundleFixture.h"
#include "platform/scene/Node.h"
#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::plat {
namespace bundle_test {

// A small template tree, a root with one child, so tests can check that children are read and
// copied too.
const std::string kBadge =
    R"({"format": 1, "root": {"name": "Sol_Badge", "children": [{"name": "Txt_Num"}]}})";

class BundleTest : public test::BundleFixture {
protected:
    // One asset each of the kinds Template, Sprite and TextAsset. The border file has an empty
    // kind, so it is packed but not listed in bundle.json: the sprite beside it uses it, and
    // nobody can load it by path.
    std::filesystem::path uiBundle() {
        return writeBundle("ui.ab", {{"ui/Sol_Badge.tmpl.json", kBadge, "Template"},
                                     {"ui/btn.png", test::tinyPng(4, 6), "Sprite"},
                                     {"ui/btn.border.json", R"({"left": 1, "top": 2})", ""},
                                     {"config/table.json", "[1,2]", "TextAsset"}});
    }
};

TEST_F(BundleTest, LoadsEachKindOnceWhileItHoldsIt) {
    Result<BundlePtr> bundle = assets.openBundle(uiBundle());
    ASSERT_TRUE(bundle.ok()) << bundle.error();
    EXPECT_EQ(bundle.value()->name(), "ui.ab");
    EXPECT_FALSE(bundle.value()->isSceneBundle());

    Result<AssetPtr> badge = bundle.value()->loadAsset("ui/Sol_Badge.tmpl.json");
    ASSERT_TRUE(badge.ok()) << badge.error();
    auto* tmpl = dynamic_cast<TemplateAsset*>(badge.value().get());
    ASSERT_NE(tmpl, nullptr);
    ASSERT_NE(tmpl->root(), nullptr);
    EXPECT_EQ(tmpl->root()->name(), "Sol_Badge");
    EXPECT_NE(tmpl->root()->find("Txt_Num"), nullptr);
    // While the asset is held, a second load returns the same object and does not build a second
    // tree.
    EXPECT_EQ(bundle.value()->loadAsset("ui/Sol_Badge.tmpl.json").value(), badge.value());

    Result<AssetPtr> btn = bundle.value()->loadAsset("ui/btn.png");
    ASSERT_TRUE(btn.ok()) << btn.error();
    const auto& sprite = static_cast<SpriteAsset&>(*btn.value()).sprite();
    // The sprite's name is its path without folder and extension: ui/btn.png gives btn.
    EXPECT_EQ(sprite->name, "btn");
    EXPECT_EQ(sprite->textureWidth, 4);
    EXPECT_EQ(sprite->textureHeight, 6);
    // The border comes from ui/btn.border.json, found beside the image in the archive.
    EXPECT_EQ(sprite->border.left, 1.0f);
    EXPECT_EQ(sprite->border.top, 2.0f);

    Result<AssetPtr> table = bundle.value()->loadAsset("config/table.json");
    ASSERT_TRUE(table.ok());
    EXPECT_EQ(static_cast<TextAsset&>(*table.value()).text(), "[1,2]");
    EXPECT_FALSE(bundle.value()->loadAsset("ui/btn.border.json").ok());  // in the archive, not listed
}

TEST_F(BundleTest, DamagedBundleJsonFailsToOpenWithAClearError) {
    struct Case {
        const char* what;
        std::string json;
        const char* error;
    };
    // One valid entry for a.txt, used twice in the "asset twice" case so that the repeat is the
    // only thing wrong.
    const std::string asset = R"({"path": "a.txt", "name": "a", "kind": "TextAsset"})";
    // Apart from the first two, each case is a JSON object with one rule broken. An asset's name
    // has to follow from its path, so a.txt must be named 'a' and "b" is refused. A scene needs an
    // asset of its own, and a dependency is a plain bundle name that may appear once.
    const std::vector<Case> cases = {
        {"not JSON", "{nope", "not a JSON object"},
        {"a list", "[]", "not a JSON object"},
        {"no name", R"({"assets": []})", "plain file name"},
        {"name with a folder", R"({"name": "../x.ab", "assets": []})", "plain file name"},
        {"no assets", R"({"name": "x.ab"})", "\"assets\""},
        {"asset path escapes",
         R"({"name": "x.ab", "assets": [{"path": "../a.txt", "name": "a", "kind": "TextAsset"}]})",
         "plain relative path"},
        {"asset not in the archive",
         R"({"name": "x.ab", "assets": [{"path": "b.txt", "name": "b", "kind": "TextAsset"}]})",
         "not in the archive"},
        {"name not its path's",
         R"({"name": "x.ab", "assets": [{"path": "a.txt", "name": "b", "kind": "TextAsset"}]})",
         "must be named 'a'"},
        {"unknown kind", R"({"name": "x.ab", "assets": [{"path": "a.txt", "name": "a", "kind": "Movie"}]})",
         "kind"},
        {"asset twice", R"({"name": "x.ab", "assets": [)" + asset + "," + asset + "]}", "listed twice"},
        {"scene without its asset", R"({"name": "x.ab", "scenes": ["cityScene"], "assets": []})",
         "no scene asset"},
        {"dependency with a folder", R"({"name": "x.ab", "deps": ["a/b.ab"], "assets": []})",
         "not a plain name"},
        {"dependency twice", R"({"name": "x.ab", "deps": ["b.ab", "b.ab"], "assets": []})", "twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // writeRaw puts the JSON in as given, where writeBundle would make a valid one. a.txt is
        // in the archive in every pass, so only the "b.txt" case can fail for a missing file.
        const auto file = writeRaw("x.ab", {{"a.txt", "text"}, {"bundle.json", c.json}});
        Result<BundlePtr> bundle = assets.openBundle(file);
        ASSERT_FALSE(bundle.ok());
        EXPECT_NE(bundle.error().find(c.error), std::string::npos) << bundle.error();
        // The message also gives the archive's full path, so the damaged bundle can be told from
        // others.
        EXPECT_NE(bundle.error().find(file.string()), std::string::npos) << bundle.error();
    }
    const auto none = writeRaw("none.ab", {{"a.txt", "text"}});
    Result<BundlePtr> bundle = assets.openBundle(none);
    ASSERT_FALSE(bundle.ok());
    EXPECT_NE(bundle.error().find("no bundle.json"), std::string::npos);
}

TEST_F(BundleTest, DamagedAssetsFailToLoadAndTheBundleStaysUsable) {
    // The bundle itself is well formed and opens. The faults lie inside two assets: a template
    // node with an unknown member, and a sprite whose bytes are not an image.
    const auto file = writeBundle(
        "bad.ab", {{"ui/Broken.tmpl.json", R"({"format": 1, "root": {"name": "B", "bogus": 1}})", "Template"},
                   {"ui/fake.png", "not a png", "Sprite"},
                   {"ok.txt", "fine", "TextAsset"}});
    Result<BundlePtr> bundle = assets.openBundle(file);
    ASSERT_TRUE(bundle.ok()) << bundle.error();
    // The count before the failed loads is the baseline: a template that fails halfway must not
    // leave parts of its tree in the scenes.
    const std::size_t before = platform().scenes().componentCount();
    for (const char* path : {"ui/Broken.tmpl.json", "ui/fake.png", "missing.txt"}) {
        SCOPED_TRACE(path);
        Result<AssetPtr> asset = bundle.value()->loadAsset(path);
        ASSERT_FALSE(asset.ok());
        EXPECT_NE(asset.error().find(file.string()), std::string::npos) << asset.error();
    }
    // A frame runs before the count, so that a removal put off until the frame is over is seen as
    // well.
    frames(1);
    EXPECT_EQ(platform().scenes().componentCount(), before);  // the broken template left nothing behind
    EXPECT_TRUE(bundle.value()->loadAsset("ok.txt").ok());
}

// A sprite in a bundle is decoded as a file is: a damaged image fails to load, naming the bundle,
// the asset and what is wrong; the good one beside it loads.
TEST_F(BundleTest, DamagedImagesFailToLoadSayingWhatIsWrong) {
    const std::vector<test::DamagedPng> damaged = test::damagedPngs();
    // The good image shares the bundle with the damaged ones, and is loaded last to show that
    // their failures did not harm it.
    std::vector<File> files{{"ui/good.png", test::tinyPng(4, 6), "Sprite"}};
    for (std::size_t i = 0; i < damaged.size(); ++i)
        files.push_back({"ui/bad" + std::to_string(i) + ".png", damaged[i].bytes, "Sprite"});
    const auto file = writeBundle("sprites.ab", files);
    Result<BundlePtr> bundle = assets.openBundle(file);
    ASSERT_TRUE(bundle.ok()) << bundle.error();
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(damaged[i].what);
        const std::string path = "ui/bad" + std::to_string(i) + ".png";
        Result<AssetPtr> asset = bundle.value()->loadAsset(path);
        ASSERT_FALSE(asset.ok());
        // Archive and asset are joined by a colon in the message, so the first case must end its
        // location in sprites.ab:ui/bad0.png.
        EXPECT_NE(asset.error().find(file.string() + ":" + path), std::string::npos) << asset.error();
        EXPECT_NE(asset.error().find(damaged[i].says), std::string::npos) << asset.error();
    }
    EXPECT_TRUE(bundle.value()->loadAsset("ui/good.png").ok());
}

// Unloading drops the bundle's hold only: what a caller still holds stays valid.
TEST_F(BundleTest, UnloadLeavesWhatLiveHoldersKeep) {
    Result<BundlePtr> bundle = assets.openBundle(uiBundle());
    ASSERT_TRUE(bundle.ok());
    AssetPtr badge = bundle.value()->loadAsset("ui/Sol_Badge.tmpl.json").value();
    AssetPtr btn = bundle.value()->loadAsset("ui/btn.png").value();
    // Takes the picture data out of its asset. From here on this pointer holds the sprite
    // independently of both asset and bundle.
    std::shared_ptr<const Sprite> sprite = static_cast<SpriteAsset&>(*btn).sprite();
    Node& copy = platform().scenes().instantiate(*static_cast<TemplateAsset&>(*badge).root(), nullptr);
    // A Ref can be asked whether its node still exists, which a plain reference could not answer
    // after the unload.
    const Ref<Node> copyRef(copy);

    // With true, the loaded assets are destroyed as well, even though badge and btn still point to
    // them. The asset objects stay readable, which is why isDestroyed() and root() can be called
    // below.
    bundle.value()->unload(true);
    frames(1);
    EXPECT_FALSE(bundle.value()->isOpen());
    EXPECT_FALSE(bundle.value()->loadAsset("ui/btn.png").ok());
    EXPECT_TRUE(badge->isDestroyed());
    EXPECT_EQ(static_cast<TemplateAsset&>(*badge).root(), nullptr);  // its tree is gone ...
    ASSERT_TRUE(copyRef.alive());                                    // ... but not the copy made from it
    EXPECT_NE(copyRef->find("Txt_Num"), nullptr);
    EXPECT_EQ(sprite->textureWidth, 4);  // and a sprite an image holds stays readable
    // With the asset and the bundle both released, sprite is the last of the test's holders, and
    // the data must still be readable through it.
    btn.reset();
    bundle.value().reset();
    EXPECT_EQ(sprite->name, "btn");
}

TEST_F(BundleTest, UnloadWithoutObjectsKeepsHeldTemplatesUntilTheLastHolderLetsGo) {
    Result<BundlePtr> bundle = assets.openBundle(uiBundle());
    ASSERT_TRUE(bundle.ok());
    AssetPtr badge = bundle.value()->loadAsset("ui/Sol_Badge.tmpl.json").value();
    // Watches the template's own tree, not a copy, without keeping it alive.
    const Ref<Node> tree(*static_cast<TemplateAsset&>(*badge).root());
    // With false, the bundle lets go of its assets but destroys nothing, so badge alone now keeps
    // the tree.
    bundle.value()->unload(false);
    frames(1);
    EXPECT_TRUE(tree.alive());
    badge.reset();
    // No frame is run in between: the tree goes at the moment its last holder does.
    EXPECT_FALSE(tree.alive());
}

TEST_F(BundleTest, AsynchronousStepsFinishAfterTheirFrames) {
    const auto file = uiBundle();
    // With 3 steps, the request is still open after 2 frames and done after the third. With 1
    // step, the first wait is frames(0), so the request is checked again before any frame and must
    // finish in the next one.
    for (int steps : {1, 3}) {
        SCOPED_TRACE(steps);
        assets.setAsyncFrames(steps);
        std::shared_ptr<BundleRequest> open = assets.openBundleAsync(file);
        EXPECT_FALSE(open->isDone());
        frames(steps - 1);
        EXPECT_FALSE(open->isDone());
        frames(1);
        ASSERT_TRUE(open->isDone());
        ASSERT_NE(open->bundle(), nullptr) << open->error();
        std::shared_ptr<AssetRequest> load = open->bundle()->loadAssetAsync("config/table.json");
        EXPECT_FALSE(load->isDone());
        // Loading an asset takes the same number of frames as opening the bundle, counted from its
        // own start.
        frames(steps);
        ASSERT_TRUE(load->isDone());
        ASSERT_NE(load->asset(), nullptr) << load->error();
    }
}

TEST_F(BundleTest, AsynchronousFailuresReportAnErrorAndNoResult) {
    const auto damaged = writeRaw("damaged.ab", {{"bundle.json", "{"}});
    std::shared_ptr<BundleRequest> open = assets.openBundleAsync(damaged);
    open->completeNow();  // done at once, without waiting for its frame
    ASSERT_TRUE(open->isDone());
    EXPECT_EQ(open->bundle(), nullptr);
    EXPECT_NE(open->error().find("not a JSON object"), std::string::npos);

    BundlePtr bundle = assets.openBundle(uiBundle()).value();
    // Both requests start while the bundle is open, and no frame runs before it is unloaded, so
    // neither can have finished by then.
    std::shared_ptr<AssetRequest> afterUnload = bundle->loadAssetAsync("config/table.json");
    std::shared_ptr<AssetRequest> afterRelease = bundle->loadAssetAsync("config/table.json");
    bundle->unload(false);
    // The bundle object still exists here but is closed, and the request says so.
    afterUnload->completeNow();
    EXPECT_EQ(afterUnload->asset(), nullptr);
    EXPECT_NE(afterUnload->error().find("closed"), std::string::npos);
    // A pending request does not keep its bundle alive. Once the last holder lets go, the next
    // frame ends the request with another error, "gone" and not "closed".
    bundle.reset();
    frames(1);
    ASSERT_TRUE(afterRelease->isDone());
    EXPECT_EQ(afterRelease->asset(), nullptr);
    EXPECT_NE(afterRelease->error().find("gone"), std::string::npos);
}

}  // namespace bundle_test
}  // namespace m3::plat
