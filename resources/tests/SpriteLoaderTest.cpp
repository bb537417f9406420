/*
 * Tests how sprites from a bundle reach images, sprite renderers and UI templates by name. The
 * fixture ships two good pictures and two broken ones, starts the manager, and then adds the
 * sprite loader and a small image to the scene. Setting a sprite also ties its bundle to the
 * image, so the bundle stays loaded until the image is destroyed and an idle check has passed. The
 * UI system looks up the same bundle sprites by itself, and broken ones must be reported once
 * while templates fall back.
 */
#include "resources/SpriteLoader.h"

#include "resources/tests/ResourceFixture.h"

#include "platform/base/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace sprite_loader_test {

class SpriteLoaderTest : public test::ResourceFixture {
protected:
    SpriteLoaderTest() {
        // The 8 by 8 picture serves twice: whole as icon, and without its last 16 bytes as cut,
        // which keeps a readable header but lacks the end of its data.
        const std::string png = test::tinyPng(8, 8);
        bundle({"sprites.ab",
                {{"ui/btn.png", test::tinyPng(40, 20)},
                 {"ui/icon.png", png},
                 {"ui/cut.png", png.substr(0, png.size() - 16)},
                 {"ui/junk.png", "not an image at all, but long enough for a header"}}});
        ship();
        manager = &startManager();
        loaderNode = &platform().scenes().activeScene().createRoot("SpriteLoader");
        loader = &loaderNode->addComponent<SpriteLoader>();
        imageNode = &platform().scenes().activeScene().createRoot("Img");
        // Starts at 5 by 5, a size none of the sprites has, so a width of 40 can come only from
        // applying the native size of btn.
        imageNode->addComponent<plat::RectTransform>().setSizeDelta({5.0f, 5.0f});
        image = &imageNode->addComponent<plat::Image>();
    }
    // Points into the sprite the image holds now, so use it before the next load replaces that
    // sprite.
    const std::string* spriteName() const { return image->sprite() ? &image->sprite()->name : nullptr; }

    ResourceManager* manager = nullptr;
    plat::Node* loaderNode = nullptr;
    SpriteLoader* loader = nullptr;
    plat::Node* imageNode = nullptr;
    plat::Image* image = nullptr;
};

TEST_F(SpriteLoaderTest, SetsSpritesByNameWithFallbacksAndNativeSize) {
    ASSERT_EQ(SpriteLoader::instance(), loader);
    struct Case {
        const char* what;
        const char* name;
        const char* fallback;
        bool nativeSize;
        const char* expected;  // null: no sprite
        float width;
        const char* log;
    };
    // The rows share one image and depend on their order. The first sets the width to 40, and it
    // stays there even when the 8 pixel icon is shown, because that row does not ask for the
    // native size. The fourth row still shows icon because the third put it there: a failed
    // fallback leaves the image alone, while a missing name with no fallback clears it.
    const Case cases[] = {
        {"found", "btn", "", true, "btn", 40.0f, nullptr},
        {"missing, no fallback", "nope", "", false, nullptr, 40.0f,
         "LoadSprite失败,spriteName:nope无对应Sprite"},
        {"missing, fallback found", "nope", "icon", false, "icon", 40.0f, nullptr},
        {"both missing: keeps the last", "nope", "gone", false, "icon", 40.0f,
         "LoadSprite失败,defaultName:gone无对应Sprite"},
        {"missing with native size", "nope", "", true, nullptr, 40.0f,
         nullptr},  // no sprite: the image keeps its size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs.clear();
        loader->LoadSprite(image, c.name, c.nativeSize, c.fallback);
        if (c.expected) {
            ASSERT_NE(spriteName(), nullptr);
            EXPECT_EQ(*spriteName(), c.expected);
        } else {
            EXPECT_EQ(spriteName(), nullptr);
        }
        EXPECT_EQ(imageNode->getComponent<plat::RectTransform>()->sizeDelta().x, c.width);
        if (c.log) {
            EXPECT_TRUE(logs.contains(c.log));
        }
    }
    // The cast picks the overload for images; a bare nullptr would fit the one for renderers as
    // well.
    loader->LoadSprite(static_cast<plat::Image*>(nullptr), "btn");
    EXPECT_TRUE(logs.contains("LoadSprite失败,Image不能为null,spriteName = btn"));
}

TEST_F(SpriteLoaderTest, RenderersTakeTheResultFoundOrNot) {
    auto& renderer = platform().scenes().activeScene().createRoot("R").addComponent<plat::SpriteRenderer>();
    loader->LoadSprite(&renderer, "icon");
    ASSERT_NE(renderer.sprite(), nullptr);
    EXPECT_EQ(renderer.sprite()->textureWidth, 8);
    // A renderer that already shows a sprite loses it when the new name is not found.
    loader->LoadSprite(&renderer, "nope");
    EXPECT_EQ(renderer.sprite(), nullptr);
    // This message has a space before the Chinese words, which the one for images lacks, so the
    // two texts are not interchangeable.
    EXPECT_TRUE(logs.contains("LoadSprite失败,spriteName:nope 无对应Sprite"));
}

TEST_F(SpriteLoaderTest, TheImageHoldsTheSpritesBundleWhileItExists) {
    loader->LoadSprite(image, "btn");
    CachedABInfo* bundle = bundleLoader(*manager).GetCachedABInfo("sprites.ab");
    EXPECT_EQ(bundle->ReferenceCount(), 1);
    // At the check the bundle has been idle far longer than 121 s, so what keeps it loaded is the
    // image's reference.
    seconds(200);  // past the idle check at 190 s
    EXPECT_EQ(bundle->LoadState, ECachedAssetLoadState::Loaded);
    imageNode->destroy();
    // Brings the clock to 380 s, past the next check. With the image gone nothing holds the
    // bundle, and that check releases it.
    seconds(180);  // the check at 370 s
    EXPECT_EQ(bundle->LoadState, ECachedAssetLoadState::Release);
}

TEST_F(SpriteLoaderTest, TheUiFindsBundleSpritesByNameWithTheirImageBytes) {
    const std::shared_ptr<const plat::Sprite> btn = platform().ui().sprite("btn");
    ASSERT_TRUE(btn);
    EXPECT_EQ(btn->textureWidth, 40);
    ASSERT_TRUE(btn->textureBytes);
    EXPECT_EQ(*btn->textureBytes, test::tinyPng(40, 20));  // what the front end draws
    EXPECT_FALSE(platform().ui().sprite("not_in_any_bundle"));
    // A name with a path in it must find nothing, even though its last part is the name of a real
    // sprite.
    EXPECT_FALSE(platform().ui().sprite("../btn"));
}

// A bundle sprite that does not decode is named with its file and what is wrong, once, and a
// template showing it loads with its fallback, or with nothing, as a broken file of the sprite
// folder does; the strict check still refuses it.
TEST_F(SpriteLoaderTest, ABrokenBundleSpriteIsLoggedOnceWithItsFileAndShowsTheTemplatesFallback) {
    // This is the platform's own log, not the fixture's captured one. Capture starts before the
    // first lookup because each broken file is reported once and an earlier line would be missed.
    platform().log().setCapture(true);
    struct Case {
        const char* what;
        const char* image;  // the Image component's settings
        const char* shows;  // "" none
    };
    // The cut sprite is used by two templates, so the count at the end can show that the second
    // use logs nothing new.
    const Case cases[] = {
        {"cut short, a fallback", R"("sprite":"cut","fallbackSprite":"icon")", "icon"},
        {"cut short again, no fallback", R"("sprite":"cut")", ""},
        {"not a PNG, a fallback", R"("sprite":"junk","fallbackSprite":"btn")", "btn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::Result<plat::Node*> r = platform().ui().templates().loadText(
            std::string(R"({"format":1,"root":{"name":"P","components":[{"type":"Image",)") + c.image +
                "}]}}",
            {}, nullptr);
        // A broken sprite must not fail the template: loading succeeds and the image shows its
        // fallback or nothing.
        ASSERT_TRUE(r) << r.error();
        const plat::Image& shown = *r.value()->getComponent<plat::Image>();
        EXPECT_EQ(shown.sprite() ? shown.sprite()->name : std::string(), c.shows);
        // The strict check fails even for rows where a fallback is on show, and its error names
        // the node P and the field.
        const plat::Result<> strict = plat::TemplateLoader::checkImages(*r.value());
        ASSERT_FALSE(strict);
        EXPECT_NE(strict.error().find("P: Image.sprite: "), std::string::npos) << strict.error();
        r.value()->destroy();
    }
    EXPECT_TRUE(platform().ui().isBrokenSprite("cut"));
    // Counts the error lines that name the file, and requires each of them to give the expected
    // reason as well.
    auto errorsAbout = [&](const std::string& file, const std::string& says) {
        std::size_t n = 0;
        for (const plat::LogLine& l : platform().log().lines()) {
            if (l.level != plat::LogLevel::Error || l.text.find(file) == std::string::npos) continue;
            EXPECT_NE(l.text.find(says), std::string::npos) << l.text;
            ++n;
        }
        return n;
    };
    EXPECT_EQ(errorsAbout("ui/cut.png", "truncated"), 1u);
    EXPECT_EQ(errorsAbout("ui/junk.png", "not a PNG image"), 1u);
    // A broken sprite is a different report from a missing one, so no line may claim that the
    // sprite does not exist.
    for (const plat::LogLine& l : platform().log().lines())
        EXPECT_EQ(l.text.find("no sprite"), std::string::npos);
}

}  // namespace sprite_loader_test
}  // namespace m3
