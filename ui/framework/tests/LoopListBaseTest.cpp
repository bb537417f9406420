/*
 * Exercises a list that shows many entries through a small pool of reused views. Rows are plain
 * shared records, RowView notes what it was last bound to, and RowList makes the views and counts
 * them. The tests scroll or change the list and then compare two results: bound reads the live
 * views, while expectedVisible works out from the records which entries should be shown. Most
 * lists use rows 100 high in a window 1000 high, so places and counts can be worked out by hand.
 */
#include "ui/framework/LoopListBase.h"

#include "ui/framework/tests/FrameworkFixture.h"

#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace loop_list_base_test {

// Rows are compared by pointer, not by id: two rows with the same id are different entries to the
// list.
struct Row {
    int id = 0;
};
using RowPtr = std::shared_ptr<Row>;

// Counts its fills and keeps the id of the last one, so a test can tell a view that was bound
// again from one that was only moved. A null row gives -1.
class RowView : public plat::Cloneable<RowView, LoopItemBase<RowPtr>> {
public:
    int binds = 0;
    int boundId = -1;
    std::function<void()> onBind;  // a fill that calls back into the list
    void OnInitData(const RowPtr& data) override {
        ++binds;
        boundId = data ? data->id : -1;
        if (onBind) {
            // The callback is copied and cleared before it runs. It may change the list, which can
            // bind this same view again; clearing it first makes it run once, and the copy keeps
            // the closure alive while it is being called.
            const auto work = onBind;
            onBind = {};
            work();
        }
    }
};

// Supplies the views and counts them in made, which shows whether the pool was reused or had to
// grow. With refuseMaking set it returns null, to play a list whose views cannot be made.
class RowList : public plat::Cloneable<RowList, LoopListBase<RowPtr, RowView>> {
public:
    int made = 0;
    bool refuseMaking = false;

protected:
    RowView* CreateItem(plat::Node& parent) override {
        if (refuseMaking) return nullptr;
        ++made;
        plat::Node& n = parent.createChild("Row" + std::to_string(made));
        // The list places and sizes views through their RectTransform, so each row gets one before
        // the view component is added.
        n.addComponent<plat::RectTransform>();
        return &n.addComponent<RowView>();
    }
};

// Ids run on from firstId: rows(3, 201) gives 201, 202 and 203. Each row is a new object.
std::vector<RowPtr> rows(int n, int firstId = 0) {
    std::vector<RowPtr> out;
    for (int i = 0; i < n; ++i) out.push_back(std::make_shared<Row>(Row{firstId + i}));
    return out;
}

class LoopListBaseTest : public test::FrameworkFixture {
protected:
    // A vertical list 600 x 1000 in the screen's centre.
    RowList& makeList(plat::MovementType movement = plat::MovementType::Unrestricted) {
        // Builds the scroll view, gives it its content and only then adds the list, since the list
        // needs a scroll view with content when it is initialised.
        plat::Node& view = imageBox(*root, "List", {}, {600, 1000});
        scroll = &view.addComponent<MyScrollRect>();
        scroll->horizontal = false;
        // Without inertia the content stays where a test puts it, so positions can be compared
        // exactly.
        scroll->inertia = false;
        scroll->movementType = movement;
        plat::Node& content = box(view, "Content", {}, {600, 0});
        plat::RectTransform& rt = *content.getComponent<plat::RectTransform>();
        // The content hangs from the middle of the view's top edge. Its y is therefore the
        // distance scrolled down, with 0 showing the first row.
        rt.setAnchorMin({0.5f, 1.0f});
        rt.setAnchorMax({0.5f, 1.0f});
        scroll->setContent(&rt);
        return view.addComponent<RowList>();
    }
    plat::RectTransform& content() { return *scroll->content(); }

    // Each shown view's entry index, by index; every view sits where its record says.
    std::vector<int> bound(RowList& list) {
        std::vector<int> out;
        for (RowView* v : list.GetSortedActiveItemList()) {
            // A view in the active list without a record is a failure, but the loop goes on so
            // that the remaining views are still checked.
            EXPECT_TRUE(v->LoopData);
            if (!v->LoopData) continue;
            // The link must hold both ways: the record names this view and the view names this
            // record. The id shows that the view was filled from that record and not from an
            // earlier one.
            EXPECT_EQ(v->LoopData->ItemBase.get(), v);
            EXPECT_EQ(v->boundId, v->LoopData->Data->id);
            const plat::RectTransform& rt = *v->node().getComponent<plat::RectTransform>();
            EXPECT_EQ(rt.anchoredPosition(), v->LoopData->AnchorPos);
            EXPECT_EQ(rt.sizeDelta(), v->LoopData->ItemSize);
            out.push_back(v->LoopData->Index);
        }
        return out;
    }
    // Both ends are included, so range(0, 10) holds eleven indices.
    static std::vector<int> range(int first, int last) {
        std::vector<int> out;
        for (int i = first; i <= last; ++i) out.push_back(i);
        return out;
    }
    // Entries whose extent widened by half their height plus the spacing meets the window.
    static std::vector<int> expectedVisible(const RowList& list, float top, float window, float spacing) {
        std::vector<int> out;
        for (const auto& r : list.ItemDatas()) {
            // AnchorPos is the entry's centre, and y falls as the list goes down, so the sign is
            // turned to get a depth from the top of the content.
            const float d = -r->AnchorPos.y;
            const float h = r->ItemSize.y;
            // With rows 100 high, no spacing and top at 333, row 2 (centre 250) still counts
            // because 350 reaches 333, and row 13 (centre 1350) counts because 1250 is within
            // 1333. Row 14 would need 1350 and is out.
            if (d + h + spacing >= top && d - h - spacing <= top + window) out.push_back(r->Index);
        }
        return out;
    }

    MyScrollRect* scroll = nullptr;
};

// The count is the window divided by minimum plus spacing, cut to a whole number, plus 4.
// Converting an infinite or NaN quotient to an integer is undefined in C++, so such input must be
// sorted out before the conversion, and a huge quotient has to be capped.
TEST(LoopListMathTest, ViewCountIsTheWindowOverTheMinimumPlusFourAndBounded) {
    struct Case {
        float window, minimum, spacing;
        int views;
    };
    const Case cases[] = {
        {1000, 200, 10, 8},       // 4.76 -> 4, plus 4
        {1000, 100, 0, 14},       //
        {1000, 0, 0, 0},          // an infinite quotient gives no views
        {1000, 0.0001f, 0, 512},  // a minimum near zero is bounded
        {1000, -10, 0, 0},        //
        {std::nanf(""), 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimum);
        EXPECT_EQ(LoopListMath::ViewCount(c.window, c.minimum, c.spacing), c.views);
    }
}

// Uses ready-made records of different heights in place of rows, to check the placing arithmetic
// and the content's size.
TEST_F(LoopListBaseTest, EntriesArePlacedDownTheContentWhichTakesTheirSizePlusTheExtraArea) {
    RowList& list = makeList();
    auto records = std::vector<RowList::Record>{};
    for (float h : {100.0f, 200.0f}) {
        auto r = std::make_shared<LoopItemBaseData<RowPtr>>();
        r->ItemSize = {600, h};
        r->Data = std::make_shared<Row>();
        records.push_back(r);
    }
    // The first entry's centre is 50 deep. The second lies at 100 + 10 + 100 = 210. Together they
    // take 100 + 10 + 200 = 310, with no spacing after the last, and the extra 40 goes to the
    // content only, which makes 350.
    list.InitLoopList(&records, {600, 100}, 10.0f, {0, 40});
    EXPECT_EQ(list.ItemDatas()[0]->AnchorPos, (plat::Vec2{0, -50}));
    EXPECT_EQ(list.ItemDatas()[1]->AnchorPos, (plat::Vec2{0, -210}));
    EXPECT_EQ(list.LoopListSize(), (plat::Vec2{600, 310}));
    EXPECT_EQ(content().rect().height, 350.0f);
    EXPECT_EQ(content().pivot(), (plat::Vec2{0.5f, 1.0f}));
    EXPECT_EQ(bound(list), (std::vector<int>{0, 1}));
    // Its own records handed back: loaded again, not lost.
    list.InitLoopList(&list.ItemDatas(), {600, 100}, 10.0f, {});
    EXPECT_EQ(list.ItemDatas().size(), 2u);
    EXPECT_EQ(bound(list), (std::vector<int>{0, 1}));
}

// The log is not cleared between the cases, so the expected number is a running total. Three
// identical calls must leave it at 1.
TEST_F(LoopListBaseTest, ThePoolIsLoggedWhenItsShapeChangesNotOnEveryRebuild) {
    RowList& list = makeList();
    auto records = std::vector<RowList::Record>{};
    for (int i = 0; i < 3; ++i) {
        auto r = std::make_shared<LoopItemBaseData<RowPtr>>();
        r->ItemSize = {600, 100};
        r->Data = std::make_shared<Row>();
        records.push_back(r);
    }
    struct Case {
        plat::Vec2 minimum;
        float spacing;
        std::size_t lines;  // pool lines so far
    };
    // The window needs 13 views for 100 plus 10 (9 + 4), 20 for 50 plus 10 (16 + 4) and 24 for 50
    // alone (20 + 4). Each change of that number adds a line, also the return to 13.
    for (const Case& c : {Case{{600, 100}, 10, 1}, Case{{600, 100}, 10, 1}, Case{{600, 100}, 10, 1},
                          Case{{600, 50}, 10, 2}, Case{{600, 50}, 0, 3}, Case{{600, 100}, 10, 4}}) {
        SCOPED_TRACE(c.lines);
        list.InitLoopList(&records, c.minimum, c.spacing, {});
        EXPECT_EQ(countLogged("LoopListBase pool,"), c.lines);
    }
}

// Also pins the pool's size: 1000 / 100 + 4 = 14 views.
TEST_F(LoopListBaseTest, TheWindowBindsEntriesWithinHalfTheirHeightOfItsEdges) {
    RowList& list = makeList();
    const std::vector<RowPtr> data = rows(30);
    // Plain rows carry no size, so they take the given minimum of 100 high.
    list.InitLoopList(&data, {600, 100}, 0.0f, {});
    EXPECT_EQ(list.made, 14);
    // Entry 10 is centred 1050 deep, entry 11 at 1150: the scan stops there.
    EXPECT_EQ(bound(list), range(0, 10));
    // The places cover the top, points between rows, a fraction just short of the end, and the end
    // itself at 3000 - 1000 = 2000. Rows that only touch the limit count, so up to 13 of these
    // rows can be shown at once, which 14 views can serve.
    const std::vector<float> places = {0, 60, 333, 1000, 1999.5f, 2000};
    for (float y : places) {
        SCOPED_TRACE(y);
        scroll->SetContentPosition({0, y});
        EXPECT_EQ(bound(list), expectedVisible(list, y, 1000, 0));
    }
}

// Scrolls the whole length down and back, and checks that the number of views does not grow with
// the number of rows.
TEST_F(LoopListBaseTest, TenThousandRowsScrollWithAFixedSetOfViewsThatRebindOnTheWay) {
    RowList& list = makeList();
    const std::vector<RowPtr> data = rows(10000);
    list.InitLoopList(&data, {600, 100}, 5.0f, {});
    const int views = list.made;
    EXPECT_EQ(views, 1000 / 105 + 4);
    EXPECT_EQ(list.ItemViewCount(), static_cast<std::size_t>(views));
    // The content is 10000 * 100 + 9999 * 5 = 1049995 high, so the last place is 1048995.
    const float end = content().rect().height - 1000.0f;
    int checks = 0;
    // Steps of 97 are shorter than the 105 from row to row, so at most one new row comes in per
    // step on the way down.
    for (float y = 0.0f; y <= end; y += 97.0f) {
        scroll->SetContentPosition({0, y});
        // The full comparison walks all 10000 records, so it is made only at every 200th step.
        if (++checks % 200 == 0) {
            EXPECT_EQ(bound(list), expectedVisible(list, y, 1000, 5));
        }
    }
    scroll->SetContentPosition({0, end});
    EXPECT_EQ(bound(list), expectedVisible(list, end, 1000, 5));
    EXPECT_EQ(bound(list).back(), 9999);
    // Upwards the steps of 211 pass two whole rows at a time, so several views must be rebound at
    // once.
    for (float y = end; y >= 0.0f; y -= 211.0f) scroll->SetContentPosition({0, y});
    EXPECT_EQ(list.made, views) << "no view made once warm";
    EXPECT_LE(list.GetActiveItemList().size(), static_cast<std::size_t>(views));
}

// Uses a real press and moves in place of SetContentPosition, so the list's refresh has to be set
// off by the scroll view's own drag.
TEST_F(LoopListBaseTest, DraggingTheListThroughTheEventSystemRebindsItsViews) {
    RowList& list = makeList();
    const std::vector<RowPtr> data = rows(100);
    list.InitLoopList(&data, {600, 100}, 0.0f, {});
    int begins = 0;
    std::vector<plat::Vec2> moves;
    list.OnBeginDrag = [&](plat::PointerEventData&) { ++begins; };
    list.OnValueChanged = [&](plat::Vec2 delta) { moves.push_back(delta); };
    runner.input().press(screenOf({0, 0}));
    for (int i = 1; i <= 10; ++i) {
        // The frame runs before the next move, so each move is handled by the frame after it; the
        // extra frame below the loop takes care of the last.
        runner.advance(1);
        runner.input().moveTo(screenOf({0, 50.0f * static_cast<float>(i)}));
    }
    runner.advance(1);
    runner.input().release(screenOf({0, 500}));
    runner.advance(2);
    EXPECT_EQ(begins, 1);
    ASSERT_FALSE(moves.empty());
    // The pointer travels 500, and part of it goes into beginning the drag, so only a loose lower
    // limit is asked for.
    EXPECT_GT(content().anchoredPosition().y, 300.0f);
    float total = 0.0f;
    for (plat::Vec2 m : moves) total += m.y;
    EXPECT_NEAR(total, content().anchoredPosition().y, 1e-3f) << "the deltas add up to the move";
    EXPECT_EQ(bound(list), expectedVisible(list, content().anchoredPosition().y, 1000, 0));
}

// An entry is brought to the middle of the window: its centre depth less 500, held between 0 and
// the content's height less 1000. With less than a window of content that upper limit would be
// negative, and 0 wins.
TEST_F(LoopListBaseTest, ScrollingToAnEntryCentresItWithinTheContent) {
    struct Case {
        int count;
        int index;  // -1: ToFirst, -2: ToLast
        float y;
    };
    // Entry 0 would give 50 - 500 = -450 and becomes 0. Entry 99 would give 9950 - 500 = 9450 and
    // becomes 9000.
    const Case cases[] = {
        {100, 20, 1550.0f},                      // 2050 - 500
        {100, 0, 0.0f},     {100, -2, 9000.0f},  // bounded by content - window
        {100, 99, 9000.0f}, {3, -1, 0.0f},       // content shorter than the window: not 300 - 1000
        {3, -2, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.index);
        RowList& list = makeList();
        const std::vector<RowPtr> data = rows(c.count);
        list.InitLoopList(&data, {600, 100}, 0.0f, {});
        // Starts off the expected places, so a call that did nothing could not pass.
        scroll->SetContentPosition({0, 321});
        if (c.index == -1) {
            list.ToFirst();
        } else if (c.index == -2) {
            list.ToLast();
        } else {
            // No animation is asked for, so the content is at its target as soon as the call
            // returns.
            list.ToTargetPos(c.index, false, 0.2f, {});
        }
        EXPECT_EQ(content().anchoredPosition(), (plat::Vec2{0, c.y}));
        EXPECT_EQ(bound(list), expectedVisible(list, c.y, 1000, 0));
        // Each case builds a new list, so the old one is removed first, and a frame is run before
        // the next begins.
        list.node().destroy();
        runner.advance(1);
    }
}

// The target is 5050 - 500 = 4550. At 60 frames a second the half-second move takes 30 frames, so
// the first check falls in the middle of it.
TEST_F(LoopListBaseTest, AnAnimatedScrollRefreshesOnTheWayAndCompletesOnce) {
    RowList& list = makeList();
    const std::vector<RowPtr> data = rows(100);
    list.InitLoopList(&data, {600, 100}, 0.0f, {});
    int completed = 0;
    LoopListTargetPosData request;
    request.Index = 50;
    request.IsAni = true;
    request.MoveTime = 0.5f;
    request.Complete = [&] { ++completed; };
    list.ToTargetPos(request);
    runner.advance(15);  // a quarter second: under way
    const float halfway = content().anchoredPosition().y;
    // The limits are wide on purpose: they show that the content is moving without tying the test
    // to one easing curve. The views must match the place in between as well, not only the end.
    EXPECT_GT(halfway, 1000.0f);
    EXPECT_LT(halfway, 4550.0f);
    EXPECT_EQ(bound(list), expectedVisible(list, halfway, 1000, 0));
    // 45 frames in total run past the end of the move, so a completion that was called again on
    // later frames would be counted.
    runner.advance(30);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(content().anchoredPosition().y, 4550.0f, 1e-3f);
    EXPECT_EQ(bound(list), expectedVisible(list, content().anchoredPosition().y, 1000, 0));
}

// 200 rows make a content 20000 high, so at 12000 both ends are far out of sight. Appending there
// must not jump to the top or bind the first rows.
TEST_F(LoopListBaseTest, AddingWhileScrolledKeepsThePlaceAndBindsTheEntriesInTheWindow) {
    RowList& list = makeList();
    const std::vector<RowPtr> data = rows(200);
    list.InitLoopList(&data, {600, 100}, 0.0f, {});
    scroll->SetContentPosition({0, 12000});
    const int views = list.made;
    list.AddItem(std::make_shared<Row>(Row{200}));
    list.AddItems(rows(3, 201));
    EXPECT_EQ(list.ItemDatas().size(), 204u);
    // Index and id agree only if the entries were appended in order and numbered on from the
    // existing ones.
    EXPECT_EQ(list.ItemDatas().back()->Index, 203);
    EXPECT_EQ(list.ItemDatas().back()->Data->id, 203);
    EXPECT_EQ(content().anchoredPosition().y, 12000.0f);
    EXPECT_EQ(bound(list), expectedVisible(list, 12000, 1000, 0));
    EXPECT_EQ(list.made, views);
}

// Works on one list through several changes, so each block starts from what the block before it
// left.
TEST_F(LoopListBaseTest, InsertingAndRemovingRenumbersAndRebinds) {
    RowList& list = makeList();
    std::vector<RowPtr> data = rows(20);
    list.InitLoopList(&data, {600, 100}, 0.0f, {});
    list.InsertItem(0, std::make_shared<Row>(Row{100}));
    EXPECT_EQ(list.ItemDatas()[0]->Data->id, 100);
    EXPECT_EQ(list.ItemDatas()[1]->Index, 1);
    // The old first row is now second, so its centre moves from 50 to 150 deep.
    EXPECT_EQ(list.ItemDatas()[1]->AnchorPos.y, -150.0f);
    EXPECT_EQ(bound(list), range(0, 10));

    // InsertItem takes only the index of an existing entry. An index equal to the count is
    // refused, so adding at the end is left to AddItem.
    list.InsertItem(21, std::make_shared<Row>(Row{101}));  // one past the last
    EXPECT_TRUE(wasLogged("InsertItem error,index is out of range,index = 21,_itemDatas.Count = 21"));
    EXPECT_EQ(list.ItemDatas().size(), 21u);

    // The entry the list lacks stays in the caller's list; the other one goes.
    const RowPtr stranger = std::make_shared<Row>(Row{999});
    // The argument is changed by the call: rows that were found and removed are taken out of it,
    // and the unknown one is left for the caller to see.
    std::vector<RowPtr> remove{data[3], stranger};
    list.RemoveItems(remove);
    EXPECT_TRUE(wasLogged("RemoveItems error,datas has data not exist in _itemDatas!"));
    EXPECT_EQ(remove, (std::vector<RowPtr>{stranger}));
    EXPECT_EQ(list.ItemDatas().size(), 20u);
    for (const auto& r : list.ItemDatas()) EXPECT_NE(r->Data, data[3]);

    // Indices name the list as it was: out of range skipped, twice counts once.
    const int before4 = list.ItemDatas()[4]->Data->id;
    const int before5 = list.ItemDatas()[5]->Data->id;
    // Entries 2 and 0 go, so 20 becomes 18. The former entries 4 and 5 each move up by two, to 2
    // and 3. Removing one by one without allowing for the shift would take out the wrong rows.
    list.RemoveItems(std::vector<int>{2, 40, 2, 0});
    EXPECT_TRUE(wasLogged("RemoveItems error,index 40 is out of range, _itemDatas.Count = 20!"));
    ASSERT_EQ(list.ItemDatas().size(), 18u);
    EXPECT_EQ(list.ItemDatas()[2]->Data->id, before4);
    EXPECT_EQ(list.ItemDatas()[3]->Data->id, before5);
    for (std::size_t i = 0; i < list.ItemDatas().size(); ++i) {
        EXPECT_EQ(list.ItemDatas()[i]->Index, static_cast<int>(i));
    }
    EXPECT_EQ(bound(list), range(0, 10));

    // The argument comes straight from the list's own vector, which the call then shortens.
    list.RemoveItem(list.ItemDatas()[0]);
    list.RemoveItem(17);  // now out of range
    EXPECT_TRUE(wasLogged("RemoveItem error,index is out of range,index = 17,_itemDatas.Count = 17"));
    EXPECT_EQ(list.ItemDatas().size(), 17u);
    EXPECT_EQ(list.made, 14) << "the pool is reused";
}

// A change of size shifts everything below the entry. Whether the content moves along depends on
// the direction of the last scroll, so the test sets up both directions.
TEST_F(LoopListBaseTest, ResizingAnEntryMovesTheOnesBelowAndTheContentWhileScrollingUp) {
    RowList& list = makeList();
    const std::vector<RowPtr> data = rows(50);
    list.InitLoopList(&data, {600, 100}, 0.0f, {});
    // Two moves are needed: the second, from 500 to 400, is what makes the last delta negative.
    scroll->SetContentPosition({0, 500});
    scroll->SetContentPosition({0, 400});  // moving up: the delta is negative
    list.ChangeItemSize(data[5], {0, 50});
    EXPECT_EQ(list.ItemDatas()[5]->ItemSize.y, 150.0f);
    // Five rows of 100, the resized one of 150 and half a row of 50 make 700.
    EXPECT_EQ(list.ItemDatas()[6]->AnchorPos.y, -700.0f);
    EXPECT_EQ(content().rect().height, 5050.0f);
    // The rows below entry 5 went 50 deeper, and the content follows by the same 50, from 400 to
    // 450, so they keep their place in the window.
    EXPECT_EQ(content().anchoredPosition().y, 450.0f) << "the rows in sight stay put";
    EXPECT_EQ(bound(list), expectedVisible(list, 450, 1000, 0));

    scroll->SetContentPosition({0, 600});  // moving down: the content is left alone
    list.ChangeItemSize(data[5], {0, -50});
    EXPECT_EQ(content().anchoredPosition().y, 600.0f);
    // With entry 5 back at 100, entry 6 returns to 600 + 50 = 650.
    EXPECT_EQ(list.ItemDatas()[6]->AnchorPos.y, -650.0f);

    struct Case {
        RowPtr data;
        plat::Vec2 offset;
        const char* says;
    };
    // A zero offset, a row the list does not hold, and a null row. Each must be logged and leave
    // the sizes alone, which the height of 5000 at the end confirms.
    const Case cases[] = {
        {data[1], {0, 0}, "OnItemSizeChanged error,offset is zero!!!"},
        {std::make_shared<Row>(), {0, 5}, "ChangeItemSize error,data is not exist in _itemDatas!"},
        {nullptr, {0, 5}, "UpdateItemData error,data is null!!!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        list.ChangeItemSize(c.data, c.offset);
        EXPECT_TRUE(wasLogged(c.says));
    }
    list.OnItemSizeChanged(std::make_shared<LoopItemBaseData<RowPtr>>(), {0, 5});
    EXPECT_TRUE(wasLogged("OnItemSizeChanged error,data is not exist in _itemDatas!"));
    EXPECT_EQ(content().rect().height, 5000.0f);
}

// Here the change starts at the view, whose transform is resized directly, and the record has to
// catch up. StartSizeCheck only asks for the check, so a frame must pass before the list is read.
TEST_F(LoopListBaseTest, AViewThatGrowsTellsItsListAtTheEndOfTheFrame) {
    RowList& list = makeList();
    const std::vector<RowPtr> data = rows(20);
    list.InitLoopList(&data, {600, 100}, 0.0f, {});
    RowView& view = *list.GetSortedActiveItemList()[2];
    view.node().getComponent<plat::RectTransform>()->setSizeDelta({600, 180});
    view.StartSizeCheck();
    runner.advance(1);
    EXPECT_EQ(list.ItemDatas()[2]->ItemSize.y, 180.0f);
    // Two rows of 100, the grown one of 180 and half of the next make 430.
    EXPECT_EQ(list.ItemDatas()[3]->AnchorPos.y, -430.0f);
    EXPECT_EQ(bound(list), expectedVisible(list, content().anchoredPosition().y, 1000, 0));
}

// Covers an update by row, one by index with a new record, one out of sight, and the refusals.
TEST_F(LoopListBaseTest, UpdatingAnEntryBindsItsViewAgainInPlace) {
    RowList& list = makeList();
    std::vector<RowPtr> data = rows(20);
    list.InitLoopList(&data, {600, 100}, 0.0f, {});
    RowView* third = list.GetSortedActiveItemList()[3];
    const int binds = third->binds;
    const RowPtr fresh = std::make_shared<Row>(Row{77});
    list.UpdateItemData(data[3], fresh);
    // The same view object shows the new row after exactly one more fill, so the entry was not
    // rebuilt with another view.
    EXPECT_EQ(third->boundId, 77);
    EXPECT_EQ(third->binds, binds + 1);

    // The record carries only a size and data. Its index, place and view have to be filled in by
    // the list, which bound checks below.
    auto record = std::make_shared<LoopItemBaseData<RowPtr>>();
    record->ItemSize = {600, 100};
    record->Data = std::make_shared<Row>(Row{88});
    const auto old = list.ItemDatas()[4];
    list.UpdateItemData(4, record);
    // The list keeps the record it was handed, not a copy of it, so the caller's pointer and the
    // list's are the same.
    EXPECT_EQ(list.ItemDatas()[4], record);
    EXPECT_FALSE(old->IsActive()) << "the replaced record lets go of its view";
    EXPECT_EQ(bound(list), range(0, 10));

    // Entry 12 is below the last bound row, 10, so there is no view to refill and only the record
    // changes.
    list.UpdateItemData(12, std::make_shared<Row>(Row{5}));  // out of sight: data only
    EXPECT_EQ(list.ItemDatas()[12]->Data->id, 5);
    list.UpdateItemData(20);
    EXPECT_TRUE(wasLogged("UpdateItemData error,index is out of range,index = 20,_itemDatas.Count = 20"));
    list.UpdateItemData(std::make_shared<Row>());
    EXPECT_TRUE(wasLogged("UpdateItemData error,data is not exist in _itemDatas!"));
}

TEST_F(LoopListBaseTest, APinnedRowStandsInWhileItsEntryIsOutOfSight) {
    RowList& list = makeList();
    const std::vector<RowPtr> data = rows(60);
    list.InitLoopList(&data, {600, 100}, 0.0f, {});
    // The trigger is the stand-in's place in the list's own space less the entry's place in the
    // content: -500 + 3050, so the stand-in goes once the content is 2550 down.
    plat::Node& pinned = box(list.node(), "Pinned", {0, -500}, {600, 100});
    std::vector<bool> changes;
    list.FloatItem(data[30], &pinned, [&](bool shown) { changes.push_back(shown); });
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_TRUE(pinned.activeSelf());
    scroll->SetContentPosition({0, 1000});
    EXPECT_EQ(changes.size(), 1u) << "no change, no call";
    scroll->SetContentPosition({0, 2550});
    EXPECT_FALSE(pinned.activeSelf());
    scroll->SetContentPosition({0, 2549});
    EXPECT_TRUE(pinned.activeSelf());
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    // After this the list no longer steers the node. At 3000 it would have been hidden, yet it
    // stays as it was.
    list.FloatItemSetNull();
    scroll->SetContentPosition({0, 3000});
    EXPECT_TRUE(pinned.activeSelf());
}

// Starts scrolled to 300, so a refused call that reset the list to the top would be noticed as
// well as one that changed the entries.
TEST_F(LoopListBaseTest, BadRequestsAreLoggedAndChangeNothing) {
    RowList& list = makeList();
    std::vector<RowPtr> data = rows(20);
    list.InitLoopList(&data, {600, 100}, 0.0f, {});
    scroll->SetContentPosition({0, 300});
    plat::Node& pinned = box(*root, "Pinned", {}, {10, 10});
    // RemoveItems edits the vector it is given, so the empty case needs a named variable.
    std::vector<RowPtr> none;
    struct Case {
        std::function<void()> call;
        const char* says;
    };
    const Case cases[] = {
        {[&] {
             // The cast picks the overload that takes rows; a bare nullptr would fit the one for
             // records too.
             list.InitLoopList(static_cast<const std::vector<RowPtr>*>(nullptr), {600, 100}, 0, {});
         },
         "InitLoopList error,datas is null!!!"},
        {[&] { list.AddItem(RowPtr{}); }, "AddItem error,data is null"},
        {[&] { list.AddItems(std::vector<RowPtr>{}); }, "AddItems error,data is null"},
        {[&] { list.InsertItem(0, RowPtr{}); }, "InsertItem error,data is null"},
        {[&] { list.InsertItem(-1, std::make_shared<Row>()); },
         "InsertItem error,index is out of range,index = -1"},
        {[&] { list.RemoveItem(RowPtr{}); }, "RemoveItem error,data is null"},
        {[&] { list.RemoveItem(RowList::Record{}); }, "RemoveItem error,item is null"},
        {[&] { list.RemoveItems(none); }, "RemoveItems error,datas is null"},
        {[&] { list.UpdateItemData(RowPtr{}); }, "UpdateItemData error,data is null!!!"},
        {[&] { list.UpdateItemData(RowPtr{}, data[0]); },
         "UpdateItemData error,oldData or newData is null!!!"},
        {[&] { list.UpdateItemData(std::make_shared<Row>(), data[0]); },
         "UpdateItemData error,oldData is not exist in _itemDatas!"},
        {[&] { list.UpdateItemData(0, RowList::Record{}); }, "UpdateItemData error,data is null"},
        {[&] { list.ToTargetPos(RowPtr{}); }, "ToTargetPos error,data is null"},
        {[&] { list.ToTargetPos(std::make_shared<Row>()); },
         "ToTargetPos error,data is not exist in _itemDatas!"},
        {[&] { list.ToTargetPos(20, false, 0.2f, {}); },
         "ToTargetPos error,index is out of range,index = 20,_itemDatas.Count = 20"},
        {[&] { list.RefreshItem(nullptr, list.ItemDatas()[0]); }, "RefreshItem error,item is null!"},
        {[&] { list.RefreshItem(list.GetActiveItemList()[0], RowList::Record{}); },
         "RefreshItem error,data is null!"},
        {[&] { list.FloatItem(data[0], nullptr, {}); }, "FloatItem error,data or floatObj is null!!!"},
        {[&] { list.FloatItem(std::make_shared<Row>(), &pinned, {}); },
         "FloatItem error,列表里没有对应的data!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // Cleared for each case, so a message left by an earlier call cannot satisfy the check.
        logged.clear();
        c.call();
        // The log is checked together with the count, the place and the views, since a call could
        // complain and still have changed something.
        EXPECT_TRUE(wasLogged(c.says));
        EXPECT_EQ(list.ItemDatas().size(), 20u);
        EXPECT_EQ(content().anchoredPosition().y, 300.0f);
        EXPECT_EQ(bound(list), expectedVisible(list, 300, 1000, 0));
    }
    // The refused FloatItem call must not have hidden the node it was given.
    EXPECT_TRUE(pinned.activeSelf());
}

// Goes through three lists that cannot work: one with no scroll view, one whose views cannot be
// made, and one whose content vanishes later.
TEST_F(LoopListBaseTest, AListWithoutAScrollViewOrViewsRefusesWithoutFailing) {
    plat::Node& bare = box(*root, "Bare", {}, {600, 1000});
    RowList& orphan = bare.addComponent<RowList>();
    const std::vector<RowPtr> data = rows(5);
    orphan.InitLoopList(&data, {600, 100}, 0.0f, {});
    // Scrolling a list that was refused at the start must do nothing and not reach for the missing
    // scroll view.
    orphan.ToFirst();
    EXPECT_TRUE(orphan.ItemDatas().empty());
    EXPECT_TRUE(wasLogged("LoopListBase Init error,no MyScrollRect with a content on Bare"));

    RowList& list = makeList();
    list.refuseMaking = true;
    list.InitLoopList(&data, {600, 100}, 0.0f, {});
    EXPECT_TRUE(wasLogged("LoopListBase CreateItem error"));
    EXPECT_TRUE(list.GetActiveItemList().empty());
    list.refuseMaking = false;
    // The five rows stayed loaded although no view could be made. The next change tries again, and
    // all six entries get views.
    list.AddItem(std::make_shared<Row>(Row{5}));
    EXPECT_EQ(bound(list), range(0, 5));

    // The content destroyed under the list: refusals from then on.
    content().node().destroy();
    runner.advance(1);
    logged.clear();
    list.AddItem(std::make_shared<Row>(Row{6}));
    EXPECT_TRUE(wasLogged("the scroll view or its content is gone"));
}

// A fill that changes the list calls back into it while it is still binding views. The test only
// asks that the list ends up whole: the right number of entries, and views that match them.
TEST_F(LoopListBaseTest, AViewFillThatChangesTheListLeavesItConsistent) {
    RowList& list = makeList();
    const std::vector<RowPtr> data = rows(40);
    list.InitLoopList(&data, {600, 100}, 0.0f, {});
    int fills = 0;
    for (RowView* v : list.GetActiveItemList()) {
        v->onBind = [&list, &fills] {
            ++fills;
            // Each fill takes away one entry and adds 30, a net gain of 29, which the count below
            // relies on.
            list.RemoveItem(0);
            list.AddItems(rows(30, 100));
        };
    }
    // Rows coming in bind; each rebuild inside binds the other views again, whose fills run too.
    scroll->SetContentPosition({0, 450});
    scroll->SetContentPosition({0, 451});
    EXPECT_GT(fills, 0);
    // Each callback runs once, so the number of fills is limited by the number of views that got
    // one, and the nested changes come to an end.
    EXPECT_EQ(list.ItemDatas().size(), 40u + 29u * static_cast<std::size_t>(fills));
    EXPECT_EQ(bound(list), expectedVisible(list, 451, 1000, 0));
}

// The view passes itself and a tag to the list's handler, so a handler can serve many rows and
// still know which one was clicked.
TEST_F(LoopListBaseTest, ClicksOfAViewReachTheListWhileItLives) {
    RowList& list = makeList();
    const std::vector<RowPtr> data = rows(5);
    list.InitLoopList(&data, {600, 100}, 0.0f, {});
    std::vector<std::string> heard;
    list.HandleItemClick = [&](RowView& v, const std::string& tag) {
        heard.push_back(std::to_string(v.boundId) + tag);
    };
    RowView& view = *list.GetSortedActiveItemList()[2];
    view.HandleClick(view, "Btn_Get");
    EXPECT_EQ(heard, (std::vector<std::string>{"2Btn_Get"}));
    // Destroys the list component while the test still holds one of its views. A click afterwards
    // must find no listener instead of calling into the destroyed list.
    list.destroy();
    view.HandleClick(view, "Btn_Get");
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace loop_list_base_test
}  // namespace m3
