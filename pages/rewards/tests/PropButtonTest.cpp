/*
 * Runs the button base through two small widgets built in code and checks which parts it shows,
 * what a tap does and what a reload clears. A test first puts the player's stock or an item's time
 * left in place, then builds a button under holder and calls LoadData, which sets the parts from
 * them. Presses go through the platform button, so selection and HandleClick are reached the way a
 * tap reaches them. Stock and time belong to the fixture and outlive a single button, so loops set
 * them again before the load that depends on them.
 */
#include "pages/rewards/PropObj.h"
#include "pages/rewards/tests/RewardWidgetFixture.h"

#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace prop_button_test {

// Prop_1 alone has a level limit, 12, so level 10 locks it and leaves the other rows open. Prop_3
// and InfiniteProp_3 share Type and SubType and differ in IsInfiniteProp.
constexpr const char* kItems = R"j({"TableName":"ConfigItem_TableData","Datas":[
{"Id":"Prop_1","Type":1,"SubType":1,"Name":"n","Icon":"icon_prop_1","IsInfiniteProp":0,"Desc":"d","LevelLimit":12,"Order":1,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"Prop_3","Type":1,"SubType":3,"Name":"n","Icon":"icon_prop_3","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":2,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"Head_1","Type":7,"SubType":0,"Name":"n","Icon":"head_1","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":3,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":"Head_1"},
{"Id":"InfiniteProp_3","Type":1,"SubType":3,"Name":"n","Icon":"icon_infiniteprop_3","IsInfiniteProp":1,"Desc":"d","LevelLimit":0,"Order":4,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""}]})j";

// A button of every part, built in place: the base answers through these.
class ProbeProp : public PropObjOf<ProbeProp> {
public:
    // Decides a tap on a button that is already selected: with true it goes through, with false it
    // changes no selection and does not reach HandleClick.
    bool clickWhenSelected = true;
    // These refs do not keep a node alive: the parts belong to the node tree and go with the
    // button's root.
    plat::Ref<plat::Node> count, infinite, lock, add, selected, dot;
    plat::Ref<plat::Text> countText, infiniteText, lockText;
    plat::Ref<plat::Image> icon;

    bool CanClick() const override { return true; }
    plat::Image* ImgIcon() const override { return icon.get(); }
    bool CanClickWhenSelected() const override { return clickWhenSelected; }
    plat::Node* TranCount() const override { return count.get(); }
    plat::Text* TxtCount() const override { return countText.get(); }
    plat::Node* TranInfinite() const override { return infinite.get(); }
    plat::Text* TxtInfiniteTime() const override { return infiniteText.get(); }
    plat::Node* TranLock() const override { return lock.get(); }
    plat::Text* TxtUnlockLevel() const override { return lockText.get(); }
    plat::Node* TranAdd() const override { return add.get(); }
    plat::Node* TranSelected() const override { return selected.get(); }
    plat::Node* RedDot() const override { return dot.get(); }
    // Runs the load hook by hand for a widget added in code. The parts have to be assigned first,
    // since the getters above answer from them.
    void Bind() { OnLoadedUIObj(); }
};

// A clickable button that leaves every other answer to the base.
class PlainProp : public PropObjOf<PlainProp> {
public:
    bool CanClick() const override { return true; }
    void Bind() { OnLoadedUIObj(); }
};

class PropButtonTest : public testkit::RewardWidgetFixture {
protected:
    // The base constructor has already put the shipped item table under the same name, so the
    // config is reset and pointed at the folder again before these rows take its place.
    PropButtonTest() {
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
        putTable("ConfigItem_TableData", kItems);
        putTable("ConfigGlobal_TableData", test::kTestGlobal);
    }
    static plat::Node& part(plat::Node& parent, const char* name) {
        plat::Node& n = parent.createChild(name);
        n.addComponent<plat::RectTransform>();
        return n;
    }
    static plat::Ref<plat::Text> textIn(plat::Node& parent, const char* name) {
        return plat::Ref<plat::Text>(part(parent, name).addComponent<plat::Text>());
    }
    // Builds a new button under holder on each call and leaves earlier ones in place. Bind comes
    // last, when the root has its Button and every getter has a part to return.
    ProbeProp& button() {
        plat::Node& root = part(*holder, "Prop");
        root.addComponent<plat::Image>();
        root.addComponent<plat::Button>();
        ProbeProp& b = root.addComponent<ProbeProp>();
        b.icon = plat::Ref<plat::Image>(part(root, "Img_Icon").addComponent<plat::Image>());
        plat::Node& count = part(root, "Tran_Count");
        b.count = plat::Ref<plat::Node>(count);
        b.countText = textIn(count, "Txt_Count");
        plat::Node& infinite = part(root, "Tran_Infinite");
        b.infinite = plat::Ref<plat::Node>(infinite);
        b.infiniteText = textIn(infinite, "Txt_InfiniteTime");
        plat::Node& lock = part(root, "Tran_Lock");
        b.lock = plat::Ref<plat::Node>(lock);
        b.lockText = textIn(lock, "Txt_UnlockLevel");
        b.add = plat::Ref<plat::Node>(part(root, "Tran_Add"));
        b.selected = plat::Ref<plat::Node>(part(root, "Tran_Selected"));
        b.dot = plat::Ref<plat::Node>(part(root, "Img_RedDot"));
        b.Bind();
        return b;
    }
    // Replaces the player's whole record for the id, in memory only. A count of 0 still leaves an
    // entry, and firstGet falls back to false unless passed. Call it before the LoadData that
    // should see it.
    void hold(const char* id, std::int32_t count, bool firstGet = false) {
        Prop p;
        p.Id = id;
        p.Count = count;
        p.IsFirstGet = firstGet;
        user->GetUserData().PropData.Props[id] = p;
    }
};

// Which parts show, by level, the amount shown and what the player holds.
TEST_F(PropButtonTest, ThePartsFollowLockAmountAndStock) {
    struct Case {
        const char* name;
        const char* id;
        std::int32_t level, count, held;
        bool lock, badge, add;
        const char* badgeText;
    };
    // The count is what LoadData is given, held is the stock. The locked row has 3 of both and
    // still shows neither badge nor plus, so the lock wins. The last row has a count of 2 with
    // none held and shows "2", so the badge follows the amount given, and the plus needs that
    // amount to be 0 as well.
    const Case cases[] = {
        {"locked", "Prop_1", 10, 3, 3, true, false, false, ""},
        {"empty", "Prop_3", 10, 0, 0, false, false, true, ""},
        {"three", "Prop_3", 10, 3, 3, false, true, false, "3"},
        {"offer of two, none held", "Prop_3", 10, 2, 0, false, true, false, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hold(c.id, c.held);
        ProbeProp& b = button();
        b.LoadData(c.id, c.level, c.count);
        // Loading also renames the root node to the item id.
        EXPECT_EQ(b.node().name(), c.id);
        EXPECT_EQ(shown(b.lock.get()), c.lock);
        EXPECT_EQ(shown(b.count.get()), c.badge);
        EXPECT_EQ(shown(b.add.get()), c.add);
        EXPECT_FALSE(shown(b.infinite.get()));
        EXPECT_FALSE(shown(b.selected.get()));
        if (c.lock) {
            // The text carries the level the item needs, 12 from its row, and not the player's
            // level 10.
            EXPECT_EQ(b.lockText->text(), "Lv.12");
        }
        if (c.badge) {
            EXPECT_EQ(b.countText->text(), c.badgeText);
        }
    }
}

// A running unlimited booster shows its time left (days and hours, hours and minutes, minutes and
// seconds by size) in place of a count or "+", and the time follows the countdown.
TEST_F(PropButtonTest, ARunningUnlimitedBoosterShowsItsTimeLeft) {
    struct Case {
        std::int64_t left;
        const char* shown;
    };
    // Seconds left, shown in the two largest units that fit: 90000 is 86400 + 3600, one day and
    // one hour; 7200 is two hours and no minutes; 59 stays below a minute, so the minutes read 00.
    const Case cases[] = {{90000, "01d:01h"}, {7200, "02h:00m"}, {59, "00m:59s"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        services->itemTime["InfiniteProp_3"] = c.left;
        ProbeProp& b = button();
        b.LoadData("InfiniteProp_3", 10, 1);
        EXPECT_TRUE(shown(b.infinite.get()));
        EXPECT_EQ(b.infiniteText->text(), c.shown);
        EXPECT_FALSE(shown(b.count.get()));
        EXPECT_FALSE(shown(b.add.get()));
    }
    services->itemTime["InfiniteProp_3"] = 59;
    ProbeProp& ticking = button();
    ticking.LoadData("InfiniteProp_3", 10, 1);
    // Lowered after the load, so the new text can only come from a refresh while frames run; 1.5 s
    // leaves room for it.
    services->itemTime["InfiniteProp_3"] = 58;
    play(1.5);
    EXPECT_EQ(ticking.infiniteText->text(), "00m:58s");
    // With no time left at the load, the timed item gets no time part at all.
    services->itemTime["InfiniteProp_3"] = 0;
    ProbeProp& over = button();
    over.LoadData("InfiniteProp_3", 10, 1);
    EXPECT_FALSE(shown(over.infinite.get()));

    // A button destroyed mid-countdown: its ticks touch nothing freed.
    services->itemTime["InfiniteProp_3"] = 120;
    ProbeProp& doomed = button();
    // 120 s keeps the countdown far from its end, so it is still running when the node is
    // destroyed and the 2.5 s after that cover its later ticks.
    doomed.LoadData("InfiniteProp_3", 10, 1);
    plat::Ref<plat::Node> doomedNode(doomed.node());
    doomed.node().destroy();
    play(2.5);
    EXPECT_FALSE(doomedNode.alive());
}

// A locked or unheld button selects nothing but still tells its owner, with the concrete widget.
TEST_F(PropButtonTest, SelectionRulesAndTheTypedHandler) {
    // Three are held, so the level lock is the only thing that can refuse the selection.
    hold("Prop_1", 3);
    ProbeProp& locked = button();
    locked.LoadData("Prop_1", 10, 3);
    ProbeProp* told = nullptr;
    // The handler takes a ProbeProp and not the base type, which PropObjOf supplies from its
    // template argument; comparing addresses shows it is the pressed widget itself.
    locked.HandleClick = [&](ProbeProp& w) { told = &w; };
    locked.ButtonOf()->press();
    EXPECT_EQ(told, &locked);
    EXPECT_FALSE(locked.Selected);

    // The button displays 2 but the player holds 0: selection goes by stock, so even a direct
    // SelectProp(true) is refused.
    hold("Prop_3", 0);
    ProbeProp& offer = button();
    offer.LoadData("Prop_3", 10, 2);
    offer.SelectProp(true);
    EXPECT_FALSE(offer.Selected);

    hold("Prop_3", 2);
    ProbeProp& once = button();
    // Set before the first press, as the second press is the one it blocks: clicks stays at 1 and
    // the selection remains.
    once.clickWhenSelected = false;
    once.LoadData("Prop_3", 10, 2);
    int clicks = 0;
    once.HandleClick = [&](ProbeProp&) { ++clicks; };
    once.ButtonOf()->press();
    EXPECT_TRUE(once.Selected);
    EXPECT_TRUE(shown(once.selected.get()));
    once.ButtonOf()->press();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(once.Selected);
}

// A reused button loaded with an id the table lacks shows nothing of its last item and stops
// its countdown; the id is logged once, and a known item shows again.
TEST_F(PropButtonTest, AnUnknownItemHidesTheLastItemAndIsLoggedOnce) {
    struct Case {
        const char* name;
        const char* id;
        std::int32_t count;
    };
    // Each row leaves the button in a different state before the unknown id arrives: a count, a
    // plus, a lock, or a running time. The count serves as both stock and amount shown.
    const Case before[] = {{"three held", "Prop_3", 3},
                           {"none left", "Prop_3", 0},
                           {"locked", "Prop_1", 3},
                           {"unlimited", "InfiniteProp_3", 1}};
    services->itemTime["InfiniteProp_3"] = 7200;
    for (const Case& c : before) {
        SCOPED_TRACE(c.name);
        hold(c.id, c.count);
        ProbeProp& b = button();
        b.LoadData(c.id, 10, c.count);
        // Loaded twice on the same button, so the second load has to stay silent in the log.
        b.LoadData("NoSuchItem", 10, 1);
        b.LoadData("NoSuchItem", 10, 1);
        EXPECT_FALSE(b.icon->enabled());
        for (plat::Node* part :
             {b.count.get(), b.infinite.get(), b.lock.get(), b.add.get(), b.selected.get()})
            EXPECT_FALSE(shown(part)) << part->name();
        // The text itself is kept on the hidden part. Moving the time from 7200 to 3000 would
        // change it if the countdown still ran, so an equal text shows it has stopped.
        const std::string time = b.infiniteText->text();
        services->itemTime["InfiniteProp_3"] = 3000;
        play(1.5);
        EXPECT_EQ(b.infiniteText->text(), time);  // the countdown stopped with the item
        // Put back for the next row, whose button may need the two hours again.
        services->itemTime["InfiniteProp_3"] = 7200;
        hold("Prop_3", 2);
        b.LoadData("Prop_3", 10, 2);
        EXPECT_TRUE(b.icon->enabled());
        EXPECT_TRUE(shown(b.count.get()));
        EXPECT_EQ(b.countText->text(), "2");
    }
    // Eight loads of the unknown id give four entries: one for each button, not one for the whole
    // run.
    EXPECT_EQ(countLogged("道具表里没有该道具 propId = NoSuchItem"), std::size(before));
}

// Left to the base, a second tap on a selected button takes the selection back.
TEST_F(PropButtonTest, ASecondTapDeselectsUnlessTheWidgetSaysOtherwise) {
    // Stock is needed here, since an unheld item could not be selected by the first tap.
    hold("Prop_3", 2);
    plat::Node& root = part(*holder, "Plain");
    root.addComponent<plat::Image>();
    root.addComponent<plat::Button>();
    PlainProp& b = root.addComponent<PlainProp>();
    b.Bind();
    b.LoadData("Prop_3", 10, 2);
    int clicks = 0;
    b.HandleClick = [&](PlainProp&) { ++clicks; };
    b.ButtonOf()->press();
    EXPECT_TRUE(b.Selected);
    b.ButtonOf()->press();
    EXPECT_FALSE(b.Selected);
    // The tap that deselects is reported to the handler too, so an owner has to read Selected to
    // tell the two apart.
    EXPECT_EQ(clicks, 2);
}

// The red dot for a newly obtained head only.
TEST_F(PropButtonTest, TheRedDotMarksANewHeadOnly) {
    hold("Head_1", 1, true);
    ProbeProp& head = button();
    // Hidden before the load, so a dot seen afterwards was turned on by LoadData.
    head.dot->setActive(false);
    head.LoadData("Head_1", 1, 1);
    EXPECT_TRUE(shown(head.dot.get()));
    // Also marked as newly obtained, so the flag alone is not enough: the kind of item decides.
    hold("Prop_3", 1, true);
    ProbeProp& prop = button();
    prop.dot->setActive(false);
    prop.LoadData("Prop_3", 1, 1);
    EXPECT_FALSE(shown(prop.dot.get()));
}

}  // namespace prop_button_test
}  // namespace m3
