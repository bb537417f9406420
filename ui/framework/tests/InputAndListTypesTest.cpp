/*
 * Loads page templates from JSON text and checks that the input and list components are attached
 * by name with their fields and references set. The fixture registers the types on the runner's
 * platform, and load then turns text into a node tree or an error. One test covers a page that
 * uses the components together and then copies it, the other covers fields that must be refused.
 */
#include "ui/framework/InputAndListTypes.h"

#include "ui/framework/DragImage.h"
#include "ui/framework/EventDispatch.h"
#include "ui/framework/EventThroughView.h"
#include "ui/framework/EventTriggerHandler.h"
#include "ui/framework/Gesture.h"
#include "ui/framework/LoopListGameobjects.h"
#include "ui/framework/MyGridLayoutGroup.h"
#include "ui/framework/MyScrollRect.h"
#include "ui/framework/MyScrollRect_Polling.h"

#include "platform/HeadlessRunner.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace m3 {
namespace input_and_list_types_test {

class InputAndListTypesTest : public ::testing::Test {
protected:
    // Registration has to come before any load, since a template names its components by the
    // registered strings.
    InputAndListTypesTest() { registerInputAndListTypes(runner.platform().types()); }
    // Loads without a file. The temporary directory is only passed as the folder argument; the
    // texts here refer to no files.
    plat::Result<plat::Node*> load(const std::string& text) {
        return runner.platform().ui().templates().loadText(text, std::filesystem::temp_directory_path(),
                                                           nullptr);
    }
    plat::HeadlessRunner runner;
};

// The mask's stencilNode points at a node that appears later in the text, so references can be
// resolved only once the nodes they name exist. Paths such as Scrr_List/Content start below the
// page root.
TEST_F(InputAndListTypesTest, ATemplateAttachesTheComponentsByNameWithTheirFields) {
    plat::Result<plat::Node*> r = load(R"({"format":1,"root":{"name":"Page","rect":{},"children":[
        {"name":"Scrr_List","rect":{},"components":[
            {"type":"MyScrollRect","horizontal":false,"movementType":"Clamped","content":{"ref":"Scrr_List/Content"}},
            {"type":"LoopListGameobjects","Childs":[{"ref":"Scrr_List/Content/Row0"},{"ref":"Scrr_List/Content/Row1"}]}],
         "children":[{"name":"Content","rect":{},"children":[{"name":"Row0","rect":{}},{"name":"Row1","rect":{}}]}]},
        {"name":"Mask","rect":{},"components":[{"type":"EventDispatch","stencilNode":{"ref":"Stencil"}},
            {"type":"EventThroughView","Active":false},{"type":"EventTriggerHandler"},{"type":"DragImage"},
            {"type":"Gesture","useMouse":false}]},
        {"name":"Stencil","rect":{},"children":[{"name":"Hole","rect":{}}]},
        {"name":"Carousel","rect":{},"components":[{"type":"MyScrollRect_Polling","IdleTime":3,"IsLoop":false,
            "ChildItemSpace":[12,0],"ScrollRectDirection":"Vertical"}]},
        {"name":"Grid","rect":{},"components":[{"type":"MyGridLayoutGroup","constraint":"FixedColumnCount",
            "constraintCount":0,"spacing":[4,6],"cellSize":[50,60]}]}]}})");
    ASSERT_TRUE(r) << r.error();
    plat::Node& page = *r.value();
    // The lookup result is checked here because the lines below read through it; a component that
    // failed to attach then stops the test with a clear message.
    const MyScrollRect* list = page.find("Scrr_List")->getComponent<MyScrollRect>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->horizontal);
    EXPECT_EQ(list->movementType, plat::MovementType::Clamped);
    EXPECT_EQ(&list->content()->node(), page.find("Scrr_List/Content"));
    const auto* rows = page.find("Scrr_List")->getComponent<LoopListGameobjects>();
    ASSERT_EQ(rows->Childs.size(), 2u);
    EXPECT_EQ(rows->Childs[1].get(), page.find("Scrr_List/Content/Row1"));
    plat::Node& mask = *page.find("Mask");
    EXPECT_EQ(mask.getComponent<EventDispatch>()->stencilNode.get(), page.find("Stencil"));
    EXPECT_FALSE(mask.getComponent<EventThroughView>()->Active);
    EXPECT_NE(mask.getComponent<EventTriggerHandler>(), nullptr);
    EXPECT_NE(mask.getComponent<DragImage>(), nullptr);
    EXPECT_FALSE(mask.getComponent<Gesture>()->useMouse);
    const auto* carousel = page.find("Carousel")->getComponent<MyScrollRect_Polling>();
    EXPECT_EQ(carousel->IdleTime, 3.0f);
    EXPECT_FALSE(carousel->IsLoop);
    EXPECT_EQ(carousel->ChildItemSpace, (plat::Vec2{12, 0}));
    EXPECT_EQ(carousel->ScrollRectDirection, EScrollRectDirection::Vertical);
    const auto* grid = page.find("Grid")->getComponent<MyGridLayoutGroup>();
    // The template asks for 0 columns, and the component raises that to 1.
    EXPECT_EQ(grid->constraintCount, 1);
    EXPECT_EQ(grid->spacing, (plat::Vec2{4, 6}));
    EXPECT_EQ(grid->cellSize, (plat::Vec2{50, 60}));

    // A copy points at its own parts.
    plat::Node& copy = runner.platform().scenes().instantiate(page, nullptr);
    // References must lead into the copy's own tree. If they still pointed at the first page, the
    // copied mask would follow the wrong stencil, and the copied list would fill the rows of the
    // other page.
    EXPECT_EQ(copy.find("Mask")->getComponent<EventDispatch>()->stencilNode.get(), copy.find("Stencil"));
    EXPECT_EQ(copy.find("Scrr_List")->getComponent<LoopListGameobjects>()->Childs[0].get(),
              copy.find("Scrr_List/Content/Row0"));
    // The template gives the carousel no children, so the node named content was made by the
    // component. A copy takes over the one it was copied with.
    EXPECT_EQ(copy.find("Carousel")->getComponent<MyScrollRect_Polling>()->Content(),
              copy.find("Carousel/content")->getComponent<plat::RectTransform>());
    EXPECT_EQ(copy.find("Carousel")->childCount(), 1u) << "no second content for a copy";
}

// Each case puts one faulty component on an otherwise valid page and looks for the part of the
// message that tells an author what to mend.
TEST_F(InputAndListTypesTest, BadFieldsAreTemplateErrors) {
    // In order: a number where a boolean belongs, a direction name that does not exist, one
    // reference in place of a list, a path to no node, and a misspelt property name. The last is
    // refused instead of being ignored, so a typing error does not pass unnoticed.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type":"EventThroughView","Active":3})", "EventThroughView.Active"},
        {R"({"type":"MyScrollRect_Polling","ScrollRectDirection":"Diagonal"})", "ScrollRectDirection"},
        {R"({"type":"LoopListGameobjects","Childs":{"ref":"A"}})", "a list of references is needed"},
        {R"({"type":"LoopListGameobjects","Childs":[{"ref":"Nope"}]})", "Nope"},
        {R"({"type":"EventDispatch","stencil":{"ref":""}})", "unknown property"},
    };
    for (const auto& [component, says] : cases) {
        SCOPED_TRACE(component);
        // Wraps the component text into a page with the single node A.
        plat::Result<plat::Node*> r = load(
            std::string(R"({"format":1,"root":{"name":"A","rect":{},"components":[)") + component + "]}}");
        ASSERT_FALSE(r);
        // On a mismatch the full message is printed, since the fragment alone would not show what
        // was said.
        EXPECT_NE(r.error().find(says), std::string::npos) << r.error();
    }
}

}  // namespace input_and_list_types_test
}  // namespace m3
