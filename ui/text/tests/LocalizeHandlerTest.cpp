/*
 * Exercises the localisation handler through real components: a test puts a text or image under
 * the root canvas, gives it a key, a literal or a sprite name, then switches language and reads
 * the component back. The handler keeps records of its targets, LoadedLanguages for texts and
 * LoadedSprites for images, and a switch works from these, so a target has to be set once before a
 * switch can reach it. Tests on the fixture begin in English with the shipped table. Two tests do
 * without it: one formats strings directly, the other starts a game that has only the base
 * handler.
 */
#include "ui/text/CompositeFormat.h"
#include "ui/text/MyLocalizeHandler.h"
#include "ui/text/tests/LanguageTableKit.h"

#include "core/storage/SettingsKeys.h"
#include "core/util/DisplayUtil.h"

#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace localize_handler_test {

class LocalizeHandlerTest : public test::LocalizedFixture {
protected:
    // The 300 x 100 size differs from the native size of either flag sprite (4 x 2 and 6 x 3), so
    // a resize to native size shows up in the checks. The returned reference is good only while
    // the node lives.
    template <class T>
    T& on(const std::string& name) {
        plat::Node& n = rootCanvas().createChild(name);
        n.addComponent<plat::RectTransform>().setSizeDelta({300, 100});
        return n.addComponent<T>();
    }
    // An image without a sprite gives an empty name, so a failed load shows as a mismatch instead
    // of a null dereference.
    static std::string spriteName(const plat::Image& image) {
        return image.sprite() ? image.sprite()->name : "";
    }
};

TEST_F(LocalizeHandlerTest, ASwitchReappliesTextsFontsAndSpritesOnEveryRegisteredTarget) {
    // The fixture fills this pointer by a dynamic_cast, which gives null if the game runs another
    // handler; the test must stop here before using it.
    ASSERT_NE(localize, nullptr);
    auto& keyed = on<plat::Text>("Txt_Keyed");
    auto& literal = on<plat::Text>("Txt_Literal");
    auto& formatted = on<plat::Text>("Txt_Formatted");
    auto& label = on<plat::TextLabel>("Txt_Label");
    auto& flag = on<plat::Image>("Img_Flag");
    DisplayExtensions::SetStr(keyed, "common_ok");
    DisplayExtensions::SetSimpleStr(literal, "Ann");
    DisplayExtensions::SetStr(formatted, "level_title", {12});
    DisplayExtensions::SetStr(label, "common_cancel");
    // The name is a stem: the handler adds the language suffix, so "flag" becomes "flag_en" in
    // English. The last argument asks for the sprite's native size.
    localize->SetImgByLanguage(&flag, "flag", true);
    // Set after the text, so that a font applied by any later switch would overwrite it and be
    // noticed.
    label.setFont("Kept");

    struct Expect {
        ELanguageType language;
        const char *keyed, *formatted, *label, *font, *sprite;
        plat::Vec2 size;
    };
    EXPECT_EQ(keyed.text(), "OK");
    EXPECT_EQ(formatted.text(), "Level 12");
    EXPECT_EQ(spriteName(flag), "flag_en");
    // Japanese reads the English column.
    const Expect steps[] = {
        {ELanguageType::Zh_cn, "确定", "第12关", "取消", "FZY4JW", "flag_zh_cn", {6, 3}},
        {ELanguageType::Ja, "OK", "Level 12", "Cancel", "FiraSans-BlackItalic", "flag_en", {4, 2}},
        {ELanguageType::English, "OK", "Level 12", "Cancel", "FiraSans-BlackItalic", "flag_en", {4, 2}}};
    // The rows run in order on the same components. English expects the same texts, font and
    // sprite as Japanese before it, so in that step only the language getters and the stored
    // setting prove that the switch took place.
    for (const Expect& e : steps) {
        SCOPED_TRACE(static_cast<int>(e.language));
        localize->SetCurrentLanguage(e.language);
        EXPECT_EQ(game->LanguageType(), e.language);
        EXPECT_EQ(keyed.text(), e.keyed);
        EXPECT_EQ(formatted.text(), e.formatted);
        EXPECT_EQ(keyed.font(), e.font);
        EXPECT_EQ(literal.text(), "Ann");  // a literal keeps its text and takes the font
        EXPECT_EQ(literal.font(), e.font);
        EXPECT_EQ(label.text(), e.label);
        EXPECT_EQ(label.font(), "Kept");  // a distance-field text takes no font
        EXPECT_EQ(spriteName(flag), e.sprite);
        EXPECT_EQ(flag.node().getComponent<plat::RectTransform>()->sizeDelta(), e.size);
        EXPECT_EQ(localize->LastLanguageType(), e.language);
        EXPECT_EQ(SettingsKeys::GetLanguageType(), e.language);
    }

    // A marker: had the next call reapplied the records, the text would be "OK" again.
    keyed.setText("changed by hand");
    localize->SetCurrentLanguage(ELanguageType::English);  // already current: nothing at all
    EXPECT_EQ(keyed.text(), "changed by hand");
}

TEST_F(LocalizeHandlerTest, AMissingKeyShowsAsTheKeyAndIsLoggedOnce) {
    auto& text = on<plat::Text>("Txt_Missing");
    DisplayExtensions::SetStr(text, "no_such_key");
    EXPECT_EQ(text.text(), "no_such_key");
    localize->SetCurrentLanguage(ELanguageType::Zh_cn);
    EXPECT_EQ(localize->GetLocalizeValue("no_such_key", {}), "no_such_key");
    // Three lookups of the key have run by now, from SetStr, the switch and GetLocalizeValue, and
    // they share one log line.
    EXPECT_EQ(countLogged("多语言表里没有键值：key = no_such_key"), 1u);
    EXPECT_FALSE(localize->ExistKey("no_such_key"));
    EXPECT_TRUE(localize->ExistKey("common_ok"));
    EXPECT_FALSE(localize->ExistKey(""));
    EXPECT_EQ(countLogged("ExistKey 查询失败,key 为空值"), 1u);
}

TEST_F(LocalizeHandlerTest, ArgumentsFormatTheTextAndEscapedLineFeedsBreakLines) {
    EXPECT_EQ(localize->GetLocalizeValue("sample_body", {}),
              "Log in every day for a reward.\nMore days in a row, more rewards!");
    // Too few arguments: logged, and the text stays unformatted.
    EXPECT_EQ(localize->GetLocalizeValue("level_title", {}), "Level {0}");
    // A surplus argument is ignored: {0} takes "x", and "y" goes unused.
    EXPECT_EQ(localize->GetLocalizeValue("level_title", {"x", "y"}), "Level x");
    EXPECT_EQ(countLogged("参数个数不一致"), 0u);
    // From here each key yields a text needing two arguments. With only one given, index 1 is out
    // of range, so the raw text comes back and the mismatch is logged.
    localize->SetLanguageTable([](std::string_view, ELanguageType) -> std::optional<std::string> {
        return std::string("{1} of {0}");
    });
    EXPECT_EQ(localize->GetLocalizeValue("any", {3}), "{1} of {0}");
    EXPECT_EQ(countLogged("多语言加载失败,参数个数不一致：key = any,e = Index"), 1u);
}

TEST(CompositeFormatTest, PlaceholdersTakeAlignmentAndNumberFormats) {
    struct Case {
        const char* format;
        LocalizeParams args;
        const char* expected;  // null: an error
    };
    // Width counts characters, not bytes: "中文" in width 4 gets two spaces. D counts digits without
    // the sign, so -7 with D2 is "-07". The number format comes before alignment: 5 with D2 is
    // "05", then width 3 makes " 05". The tie 2.25 with F1 goes to the even digit, "2.2", and -0.2
    // with F0 loses its sign. Doubled braces stand for single ones. D refuses a fraction, and
    // oversized widths or precisions are errors.
    const Case cases[] = {
        {"{0} and {1}", {"a", 2}, "a and 2"},
        {"[{0,5}]", {"ab"}, "[   ab]"},
        {"[{0,-5}]", {"ab"}, "[ab   ]"},
        {"[{0,4}]", {"中文"}, "[  中文]"},
        {"{0:D3}", {7}, "007"},
        {"{0:D2}", {-7}, "-07"},
        {"{0:x}", {255}, "ff"},
        {"{0:X4}", {255}, "00FF"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N2}", {1234.5}, "1,234.50"},
        {"{0:F1}", {2.25}, "2.2"},
        {"{0}", {1.5}, "1.5"},
        {"{0:F0}", {-0.2}, "0"},
        {"{{{0}}}", {1}, "{1}"},
        {"{0,3:D2}", {5}, " 05"},
        {"no placeholders", {}, "no placeholders"},
        {"{1}", {"only one"}, nullptr},
        {"{0", {1}, nullptr},
        {"}", {1}, nullptr},
        {"{a}", {1}, nullptr},
        {"{0:Q}", {1}, nullptr},
        {"{0:D}", {1.5}, nullptr},
        {"{0,99999}", {1}, nullptr},
        {"{0:F999}", {1.0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        plat::Result<std::string> r = ui::CompositeFormat::Format(c.format, c.args);
        if (c.expected) {
            // The assertion ends the whole test on failure, so value() is never read from an error
            // result.
            ASSERT_TRUE(r) << r.error();
            EXPECT_EQ(r.value(), c.expected);
        } else {
            EXPECT_FALSE(r);
        }
    }
}

TEST_F(LocalizeHandlerTest, GoneTargetsAreSkippedAndForgottenByThePurgeTenSecondsInThenEverySixty) {
    auto& kept = on<plat::Text>("Txt_Kept");
    auto& gone = on<plat::Text>("Txt_Gone");
    auto& goneImage = on<plat::Image>("Img_Gone");
    DisplayExtensions::SetStr(kept, "common_ok");
    DisplayExtensions::SetStr(gone, "common_ok");
    localize->SetImgByLanguage(&goneImage, "flag", true);
    gone.node().destroy();
    goneImage.node().destroy();
    frames(1);
    localize->SetCurrentLanguage(ELanguageType::Zh_cn);  // skips the freed targets
    EXPECT_EQ(kept.text(), "确定");
    // The switch passed over the destroyed targets but left their records in place; removing them
    // is the purge's work.
    EXPECT_EQ(localize->LoadedLanguages().size(), 2u);
    EXPECT_EQ(localize->LoadedSprites().size(), 1u);
    // The handler was made at the start of the run; the first purge is due at 10 s.
    while (platform().time().time() < 9.5) frames(1, 0.25);
    // The loop overshoots 9.5 s by less than one 0.25 s step, so the clock is still short of 10 s.
    EXPECT_EQ(localize->LoadedLanguages().size(), 2u);
    while (platform().time().time() < 10.5) frames(1, 0.25);
    EXPECT_EQ(localize->LoadedLanguages().size(), 1u);
    EXPECT_TRUE(localize->LoadedSprites().empty());
    // Destroyed just after the first purge, so its record has to wait for the next one, at 10 + 60
    // = 70 s.
    kept.node().destroy();
    while (platform().time().time() < 69.5) frames(1, 0.5);
    EXPECT_EQ(localize->LoadedLanguages().size(), 1u);
    while (platform().time().time() < 70.5) frames(1, 0.5);
    EXPECT_TRUE(localize->LoadedLanguages().empty());
}

TEST_F(LocalizeHandlerTest, ATargetSetAgainKeepsOneRecordWithTheNewKeyOrItsFirstNativeSizeRule) {
    auto& text = on<plat::Text>("Txt_Twice");
    DisplayExtensions::SetStr(text, "common_ok");
    DisplayExtensions::SetSimpleStr(text, "literal");
    ASSERT_EQ(localize->LoadedLanguages().size(), 1u);
    // A reference into the handler's own map, valid only while the record stays there. The literal
    // has cleared the key, which is why the following switch leaves the text alone.
    const LoadedLanguage& record = localize->LoadedLanguages().begin()->second;
    EXPECT_EQ(record.Key, "");
    EXPECT_EQ(record.Value, "literal");
    localize->SetCurrentLanguage(ELanguageType::Zh_cn);
    EXPECT_EQ(text.text(), "literal");
    DisplayExtensions::SetCurrentFont(&text);
    EXPECT_EQ(text.font(), "FZY4JW");

    auto& image = on<plat::Image>("Img_Twice");
    localize->SetImgByLanguage(&image, "flag", true);
    // A size set by hand, to show that the next call, with false, does not resize at once.
    image.node().getComponent<plat::RectTransform>()->setSizeDelta({50, 50});
    localize->SetImgByLanguage(&image, "flag", false);
    EXPECT_EQ(image.node().getComponent<plat::RectTransform>()->sizeDelta(), (plat::Vec2{50, 50}));
    // The switch goes back to the rule of the first call: the record still says native size, so 50
    // x 50 becomes 4 x 2 despite the later false.
    localize->SetCurrentLanguage(ELanguageType::English);
    EXPECT_EQ(spriteName(image), "flag_en");
    EXPECT_EQ(image.node().getComponent<plat::RectTransform>()->sizeDelta(),
              (plat::Vec2{4, 2}));  // native, as first set
    localize->SetImgByLanguage(nullptr, "flag", true);
    EXPECT_EQ(countLogged("SetImgByLanguage失败,img is null"), 1u);
}

TEST_F(LocalizeHandlerTest, ALocalisedImageGoesThroughTheSpriteLoader) {
    auto& image = on<plat::Image>("Img_Ext");
    DisplayExtensions::SetLocalizeImg(image, "flag");
    EXPECT_EQ(spriteName(image), "flag_en");
    EXPECT_TRUE(localize->LoadedSprites().empty());  // not registered: a switch leaves it
    game->SetLanguageType(ELanguageType::Zh_tw);
    DisplayExtensions::SetLocalizeImg(image, "flag");
    // A failed load does not leave the earlier "flag_en" showing; the image ends up with no
    // sprite.
    EXPECT_FALSE(image.sprite());
    EXPECT_GE(countLogged("LoadSprite失败"), 1u);
}

TEST(LocalizeHandlerBaseTest, TheBaseAloneEmptiesKeyedTextsAppliesNoFontAndUsesBareSuffixes) {
    test::AppTestKit kit;
    GameManager& game = kit.startGame();
    LocalizeHandler* base = game.Localize();
    ASSERT_NE(base, nullptr);
    // Compares the exact dynamic type, where a dynamic_cast would also accept a derived handler.
    // The null check above must come first, since typeid on a null dereference throws.
    EXPECT_EQ(typeid(*base), typeid(LocalizeHandler));
    plat::Node& n = kit.scene().createRoot("Txt");
    auto& text = n.addComponent<plat::Text>();
    text.setText("before");
    text.setFont("Own");
    DisplayExtensions::SetStr(text, "common_ok");
    // The base handler finds no text for the key, and the empty result replaces "before" instead
    // of leaving it.
    EXPECT_EQ(text.text(), "");
    EXPECT_EQ(text.font(), "Own");
    // Two pairs are not plain spellings of the language: Zh_tw gives "zh_tc", and None falls back
    // to "en".
    for (auto [language, suffix] :
         {std::pair{ELanguageType::Zh_cn, "zh_cn"}, std::pair{ELanguageType::Zh_tw, "zh_tc"},
          std::pair{ELanguageType::English, "en"}, std::pair{ELanguageType::Ru, "ru"},
          std::pair{ELanguageType::None, "en"}}) {
        game.SetLanguageType(language);
        EXPECT_EQ(base->GetLocalizationSpritePostfix(), suffix);
    }
}

}  // namespace localize_handler_test
}  // namespace m3
