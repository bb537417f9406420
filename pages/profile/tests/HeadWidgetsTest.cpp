/*
 * Builds the head widgets from their assets under the fixture's holder node and checks what they
 * show and how they answer a press. Most tests get a widget from make, hand it a head id through
 * InitData and read sprites, scale, lock and red dot back from it. Ownership and level progress
 * live in the user record, so the tests that depend on them call own or set MaxPassLevelId before
 * InitData. Counting handlers tell a press that was reported from one that was ignored. The last
 * test fills a slot without make, going through the resource manager and the type registry.
 */
#include "pages/profile/Sol_Prop_Head.h"
#include "pages/profile/tests/ProfileFixture.h"

#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace head_widgets_test {

class HeadWidgetsTest : public testkit::ProfileFixture {
protected:
    // W cannot be deduced from the argument, so each caller names it. The asset has to be one that
    // loads: the pointer is dereferenced right after the check, and gtest's ASSERT macros, which
    // would stop here, need a function returning void.
    template <class W>
    W& make(const char* asset) {
        W* w = W::Initialization(asset, holder, true, true, true, "", false);
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // A missing component counts as disabled too, so an EXPECT_TRUE on this also proves that the
    // component exists, while an EXPECT_FALSE does not.
    static bool enabled(const plat::Component* b) { return b && b->enabled(); }
};

TEST_F(HeadWidgetsTest, APlainHeadShowsTheDefaultForAMissingIdTheOrdinaryFrameAndItsScale) {
    struct Case {
        const char* id;
        float scale;
        const char* frame;
        const char* icon;
        const char* shownFrame;
    };
    // One widget goes through all four rows, so each InitData has to overwrite what the last one
    // left: the fourth row must bring the frame back from set_face_k_3 to set_face_k_2. The scales
    // 0.5 and 1.0 are exact in binary, which lets them be compared with EXPECT_EQ.
    const Case cases[] = {
        {"", 1.0f, "", "head_1", "set_face_k_2"},
        {"no_such_head", 0.5f, "", "head_1", "set_face_k_2"},
        {"h_3", 0.5f, "set_face_k_3", "head_3", "set_face_k_3"},
        {"h_2", 1.0f, "", "head_2", "set_face_k_2"},
    };
    Sol_Prop_Head& head = make<Sol_Prop_Head>("Sol_Prop_Head");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        head.InitData(c.id, c.scale, c.frame);
        EXPECT_EQ(spriteOf(head.Img_Icon.get()), c.icon);
        EXPECT_EQ(spriteOf(head.Img_Frame.get()), c.shownFrame);
        EXPECT_EQ(head.node().transform().localScale().x, c.scale);
        EXPECT_EQ(head.node().transform().localScale().z, c.scale);
    }
}

TEST_F(HeadWidgetsTest, APlainHeadNeverTakesAClickAndSetEnableSwitchesOnlyItsOwnImageAndButton) {
    Sol_Prop_Head& head = make<Sol_Prop_Head>("Sol_Prop_Head");
    // The head is owned, so the zero clicks at the end cannot be put down to a missing head.
    own("h_2");
    head.InitData("h_2", 1.0f, "");
    int clicks = 0;
    head.HandleClick = [&](Sol_Prop_Head&) { ++clicks; };
    // Each pass tries both ways to click, press and ManuallyClick. The pass with the button
    // enabled matters most, since a disabled button could ignore a press for that reason alone.
    for (bool enable : {true, false}) {
        SCOPED_TRACE(enable);
        head.SetEnable(enable);
        EXPECT_EQ(enabled(head.node().getComponent<plat::Image>()), enable);
        EXPECT_EQ(enabled(head.node().getComponent<plat::Button>()), enable);
        EXPECT_TRUE(enabled(head.Img_Icon.get()));
        EXPECT_TRUE(enabled(head.Img_Frame.get()));
        head.node().getComponent<plat::Button>()->press();
        head.ManuallyClick();
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(head.Selected);
}

TEST_F(HeadWidgetsTest, TheChooserLocksByTheHeadTableAndAnEventHeadAlways) {
    struct Case {
        const char* id;
        // Written to MaxPassLevelId. The lock compares the level after it, so 2 passed counts as
        // level 3.
        std::int32_t passed;
        bool unlocked;
    };
    const Case cases[] = {
        {"h_2", 2, true},      // the highest unlocked level 3 reaches 3
        {"h_3", 2, false},     // 3 does not reach 4
        {"h_xmas", 2, false},  // an event head, though its item row has no level limit
        {"h_xmas", 500, false}, {"h_loose", 500, false},  // no row of the head table
    };
    Sol_Prop_Head_Information& entry = make<Sol_Prop_Head_Information>("Sol_Prop_Head_Information");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.passed));
        // The level is set before InitData, which works out the lock. The same entry serves all
        // rows, so the second one also shows that an entry that was unlocked can lock again.
        user->GetUserData().MaxPassLevelId = c.passed;
        entry.InitData(c.id, 7);
        EXPECT_EQ(entry.IsPropUnlock, c.unlocked);
        EXPECT_EQ(shown(entry.Tran_Lock.get()), !c.unlocked);
        EXPECT_EQ(entry.SortingOrder(), 7);
    }
}

TEST_F(HeadWidgetsTest, AChooserEntrySelectsOnceOwnedAndUnlockedAndReportsEveryClickItTakes) {
    // With 2 levels passed, h_2 is owned and unlocked, h_3 is owned but locked, and h_4 is not
    // owned. Each of the two refusals below thus has a reason of its own.
    user->GetUserData().MaxPassLevelId = 2;
    own("h_2");
    own("h_3");
    Sol_Prop_Head_Information& mine = make<Sol_Prop_Head_Information>("Sol_Prop_Head_Information");
    Sol_Prop_Head_Information& locked = make<Sol_Prop_Head_Information>("Sol_Prop_Head_Information");
    Sol_Prop_Head_Information& notOwned = make<Sol_Prop_Head_Information>("Sol_Prop_Head_Information");
    mine.InitData("h_2", 0);
    locked.InitData("h_3", 0);
    notOwned.InitData("h_4", 0);
    int clicks = 0;
    for (Sol_Prop_Head_Information* e : {&mine, &locked, &notOwned})
        e->HandleClick = [&](Sol_Prop_Head_Information&) { ++clicks; };
    mine.InitializeUI();  // a second binding must not double the click

    mine.ButtonOf()->press();
    EXPECT_TRUE(mine.Selected);
    EXPECT_TRUE(shown(mine.Tran_Selected.get()));
    EXPECT_EQ(spriteOf(mine.Img_Frame.get()), "set_face_k_1");
    EXPECT_EQ(clicks, 1);
    mine.ButtonOf()->press();  // the selected entry takes no second click
    EXPECT_TRUE(mine.Selected);
    EXPECT_EQ(clicks, 1);
    // Deselecting by code brings back the ordinary frame, set_face_k_2, in place of the selected
    // one, set_face_k_1.
    mine.SelectProp(false);
    EXPECT_EQ(spriteOf(mine.Img_Frame.get()), "set_face_k_2");

    // A refused entry still reports its press, though it does not become selected. The count
    // therefore goes from 1 to 3, and the owner of the handler can tell the player why the head
    // cannot be chosen.
    for (Sol_Prop_Head_Information* e : {&locked, &notOwned}) {
        e->ButtonOf()->press();
        EXPECT_FALSE(e->Selected);
    }
    EXPECT_EQ(clicks, 3);
}

TEST_F(HeadWidgetsTest, AChooserEntryShowsItsRedDotWhileTheHeadIsNew) {
    user->GetUserData().MaxPassLevelId = 5;
    Sol_Prop_Head_Information& entry = make<Sol_Prop_Head_Information>("Sol_Prop_Head_Information");
    for (bool firstGet : {true, false}) {
        SCOPED_TRACE(firstGet);
        // The second pass owns the same head again with the new mark off. The dot follows only
        // after InitData has run again on the reused entry.
        own("h_2", firstGet);
        entry.InitData("h_2", 0);
        EXPECT_EQ(shown(entry.RedDot()), firstGet);
    }
}

TEST_F(HeadWidgetsTest, TheSettingsHeadFlipsItsSelectionOnEveryClickAndReportsEachWithTheOrdinaryFrame) {
    own("h_1");
    Sol_Prop_Head_Settings& head = make<Sol_Prop_Head_Settings>("Sol_Prop_Head_Settings");
    // An empty id falls back to the default head, head_1.
    head.InitData("");
    EXPECT_EQ(spriteOf(head.Img_Icon.get()), "head_1");
    EXPECT_EQ(spriteOf(head.Img_Frame.get()), "set_face_k_2");  // no battle pass in this game
    int clicks = 0;
    head.HandleClick = [&](Sol_Prop_Head_Settings&) { ++clicks; };
    // Unlike a chooser entry, this widget takes a press while it is selected and turns the
    // selection off, so three presses give three reports.
    for (bool selected : {true, false, true}) {
        head.ButtonOf()->press();
        EXPECT_EQ(head.Selected, selected);
    }
    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(shown(head.Img_RedDot.alive() ? &head.Img_RedDot->node() : nullptr));  // the page drives it
}

TEST_F(HeadWidgetsTest, AnAssetThatDoesNotLoadMakesNoWidgetAndNothingUnderTheParent) {
    // The count is compared with its starting value rather than with zero, so the test does not
    // depend on what the holder already has. An equal count after three failed loads shows that no
    // node was left behind.
    const std::size_t before = holder->childCount();
    EXPECT_EQ(Sol_Prop_Head::Initialization("Sol_NoSuchHead", holder, true, true, true, "", false), nullptr);
    EXPECT_EQ(
        Sol_Prop_Head_Information::Initialization("Sol_NoSuchHead", holder, true, true, true, "", false),
        nullptr);
    EXPECT_EQ(Sol_Prop_Head_Settings::Initialization("Sol_NoSuchHead", holder, true, true, true, "", false),
              nullptr);
    EXPECT_EQ(holder->childCount(), before);
}

TEST_F(HeadWidgetsTest, ASlotMadeByTemplateAndClassNameIsFilledWithoutItsBackgroundOrButton) {
    // As the rows of the lower floors make it: the template, then the class registered by name.
    plat::Node* slot = ResourceManager::instance()->LoadGameObject("Sol_Prop_Head", holder, {}, "", false);
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(ShowHeadInSlot(*slot, "h_2", 0.8f, "set_face_k_3"));  // no widget on it yet
    const plat::TypeInfo* type = platform().types().byName("Sol_Prop_Head");
    ASSERT_NE(type, nullptr);
    platform().types().create(*type, *slot);

    // The same call that was refused above succeeds now that create has put the widget on the
    // node.
    ASSERT_TRUE(ShowHeadInSlot(*slot, "h_2", 0.8f, "set_face_k_3"));
    const Sol_Prop_Head* head = slot->getComponent<Sol_Prop_Head>();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(spriteOf(head->Img_Icon.get()), "head_2");
    EXPECT_EQ(spriteOf(head->Img_Frame.get()), "set_face_k_3");
    // The scale comes from the same float literal, so exact comparison holds although 0.8 has no
    // exact binary form.
    EXPECT_EQ(slot->transform().localScale().y, 0.8f);
    EXPECT_FALSE(enabled(slot->getComponent<plat::Button>()));
}

}  // namespace head_widgets_test
}  // namespace m3
