/*
 * Types into an input field through UiTestKit and checks what the field, its label and its events
 * show afterwards. The fixture builds one field under the root canvas and records its change and
 * end-edit events in two lists. UiTestKit::type finds the field by node path, and its last
 * argument says whether the edit is ended, so a test can leave the field focused and go on with
 * typeText or a raw key.
 */
#include "platform/testkit/UiTestKit.h"

#include "platform/tests/UiFixture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::plat {
namespace ui_test_kit_test {

class UiTestKitTest : public test::UiFixture {
protected:
    UiTestKitTest() {
        Node& f = imageBox(*root, "Field", {}, {400, 80});
        field = &f.addComponent<InputField>();
        Node& label = box(f, "Text", {}, {400, 80});
        field->setTextComponent(&label.addComponent<Text>());
        field->onValueChanged().add(
            Delegate<std::string>::bind(*field, "changes", [this](std::string s) { changes.push_back(s); }));
        field->onEndEdit().add(
            Delegate<std::string>::bind(*field, "ended", [this](std::string s) { ended.push_back(s); }));
    }

    InputField* field = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ended;
};

TEST_F(UiTestKitTest, TypeFocusesTheFieldThroughTheRaycastTypesAndEndsTheEdit) {
    ASSERT_TRUE(UiTestKit::type(runner, "RootCanvas/Field", "héllo", true));
    EXPECT_EQ(field->text(), "héllo");
    EXPECT_EQ(field->textComponent()->text(), "héllo");
    EXPECT_EQ(changes, std::vector<std::string>{"héllo"});
    EXPECT_EQ(ended, std::vector<std::string>{"héllo"});
    EXPECT_EQ(field->keyboardStatus(), KeyboardStatus::Done);
    EXPECT_FALSE(field->isFocused());

    // The second call adds to the text already there. Its last argument is false, so no end event
    // follows and ended keeps its one entry.
    ASSERT_TRUE(UiTestKit::type(runner, "RootCanvas/Field", "!", false));
    EXPECT_EQ(field->text(), "héllo!");
    EXPECT_TRUE(field->isFocused()) << "the edit stays open";
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(UiTestKitTest, TypeRefusesAFieldItCannotReachOrAPathWithoutOne) {
    imageBox(*root, "Cover", {}, {500, 500});  // on top of the field: it takes the click
    EXPECT_FALSE(UiTestKit::type(runner, "RootCanvas/Field", "x", true));
    EXPECT_TRUE(platform().log().contains("did not focus 'RootCanvas/Field'"));
    // Cover has no InputField and Nope names no node, so both are refused just as the covered
    // field is.
    EXPECT_FALSE(UiTestKit::type(runner, "RootCanvas/Cover", "x", true));
    EXPECT_FALSE(UiTestKit::type(runner, "RootCanvas/Nope", "x", true));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(changes.empty());
}

TEST_F(UiTestKitTest, TypingGoesInAtTheCaretWhichBlinksAndBackspaceTakesOutBeforeIt) {
    Text& label = *field->textComponent();
    label.setFontSize(20);  // headless: 10 per Latin character, 20 above U+0080
    ASSERT_TRUE(UiTestKit::type(runner, "RootCanvas/Field", "", false));
    // The 400 by 80 field is centred on the origin, so its left edge is at -200 and its top at 40,
    // which is 16 + 24.
    EXPECT_EQ(field->caretRect(), (Rect{-200.0f, 16.0f, InputField::kCaretWidth, 24.0f}))
        << "empty: top left";
    ASSERT_TRUE(UiTestKit::type(runner, "RootCanvas/Field", "héllo", false));
    EXPECT_EQ(field->caretPosition(), 5);
    // Four Latin letters at 10 and one é at 20 put the end of the text 60 from the left edge.
    EXPECT_FLOAT_EQ(field->caretRect().x, -200.0f + 60.0f);
    field->setCaretPosition(1);
    EXPECT_FLOAT_EQ(field->caretRect().x, -190.0f);
    field->typeText("X");
    EXPECT_EQ(field->text(), "hXéllo");
    EXPECT_EQ(field->caretPosition(), 2);
    runner.input().key(Key::Backspace);
    runner.advance(2);
    EXPECT_EQ(field->text(), "héllo");
    EXPECT_EQ(field->caretPosition(), 1);
    // Positions count characters, so 99 is clamped to 5 although é takes two bytes in UTF-8.
    field->setCaretPosition(99);
    EXPECT_EQ(field->caretPosition(), 5);

    // The caret shows for the first half of each second of focus.
    field->endEdit();
    ASSERT_TRUE(UiTestKit::type(runner, "RootCanvas/Field", "", false));
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        seen.push_back(field->caretVisible());
        runner.advance(18, 1.0 / 60.0);  // 0.3 s
    }
    // The samples fall at 0, 0.3, 0.6 and 0.9 s, two in each half of the second.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false, false}));
    field->endEdit();
    EXPECT_FALSE(field->caretVisible());

    // A limit keeps what fits of a typed text.
    field->characterLimit = 7;
    field->select();
    // Five of the seven characters are taken, so "ab" fits and "c" is dropped.
    field->typeText("abc");
    EXPECT_EQ(field->text(), "hélloab");
}

}  // namespace ui_test_kit_test
}  // namespace m3::plat
