#include "resources/SpriteLoader.h"

#include "resources/tests/ResourceFixture.h"

#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace {

class SpriteLoaderTest : public test::ResourceFixture {
protected:
    SpriteLoaderTest() {
        bundle({"sprites.ab", {{"ui/btn.png", test::tinyPng(40, 20)}, {"ui/icon.png", test::tinyPng(8, 8)}}});
        ship();
        manager = &startManager();
        loaderNode = &platform().scenes().activeScene().createRoot("SpriteLoader");
        loader = &loaderNode->addComponent<SpriteLoader>();
        imageNode = &platform().scenes().activeScene().createRoot("Img");
        imageNode->addComponent<plat::RectTransform>().setSizeDelta({5.0f, 5.0f});
        image = &imageNode->addComponent<plat::Image>();
    }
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
    loader->LoadSprite(static_cast<plat::Image*>(nullptr), "btn");
    EXPECT_TRUE(logs.contains("LoadSprite失败,Image不能为null,spriteName = btn"));
}

TEST_F(SpriteLoaderTest, RenderersTakeTheResultFoundOrNot) {
    auto& renderer = platform().scenes().activeScene().createRoot("R").addComponent<plat::SpriteRenderer>();
    loader->LoadSprite(&renderer, "icon");
    ASSERT_NE(renderer.sprite(), nullptr);
    EXPECT_EQ(renderer.sprite()->textureWidth, 8);
    loader->LoadSprite(&renderer, "nope");
    EXPECT_EQ(renderer.sprite(), nullptr);
    EXPECT_TRUE(logs.contains("LoadSprite失败,spriteName:nope 无对应Sprite"));
}

TEST_F(SpriteLoaderTest, TheImageHoldsTheSpritesBundleWhileItExists) {
    loader->LoadSprite(image, "btn");
    CachedABInfo* bundle = bundleLoader(*manager).GetCachedABInfo("sprites.ab");
    EXPECT_EQ(bundle->ReferenceCount(), 1);
    seconds(200);  // past the idle check at 190 s
    EXPECT_EQ(bundle->LoadState, ECachedAssetLoadState::Loaded);
    imageNode->destroy();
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
    EXPECT_FALSE(platform().ui().sprite("../btn"));
}

}  // namespace
}  // namespace m3
