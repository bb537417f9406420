#include "platform/ui/UiTestKit.h"

#include "platform/tests/UiFixture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::plat {
namespace {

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

    ASSERT_TRUE(UiTestKit::type(runner, "RootCanvas/Field", "!", false));
    EXPECT_EQ(field->text(), "héllo!");
    EXPECT_TRUE(field->isFocused()) << "the edit stays open";
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(UiTestKitTest, TypeRefusesAFieldItCannotReachOrAPathWithoutOne) {
    imageBox(*root, "Cover", {}, {500, 500});  // on top of the field: it takes the click
    EXPECT_FALSE(UiTestKit::type(runner, "RootCanvas/Field", "x", true));
    EXPECT_TRUE(platform().log().contains("did not focus 'RootCanvas/Field'"));
    EXPECT_FALSE(UiTestKit::type(runner, "RootCanvas/Cover", "x", true));
    EXPECT_FALSE(UiTestKit::type(runner, "RootCanvas/Nope", "x", true));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace m3::plat
