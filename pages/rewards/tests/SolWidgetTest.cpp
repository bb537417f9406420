#include "pages/rewards/SolWidget.h"

#include "pages/rewards/Sol_CommonGold.h"
#include "pages/rewards/tests/RewardWidgetFixture.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include <gtest/gtest.h>

namespace m3 {
namespace sol_widget_test {

// A widget of the pattern over the badge's template: one part there, one not.
class ProbeWidget : public SolWidgetOf<ProbeWidget> {
public:
    int loaded = 0;
    int boundBeforeLoaded = -1;
    plat::Ref<plat::Node> Tran_Ani;
    plat::Ref<plat::Image> Img_Nope;

protected:
    void DeclareViews(SolViewTable& v) override {
        v.DeclareView("Tran_Ani", "Tran_Ani", Tran_Ani);
        v.DeclareView("Img_Nope", "Tran_Ani/Img_Nope", Img_Nope);
    }
    void OnLoadedUIObj() override {
        ++loaded;
        boundBeforeLoaded = Tran_Ani.alive() ? 1 : 0;
    }
};

using SolWidgetTest = testkit::RewardWidgetFixture;

// Binding runs once and the after-binding step once, after the fields are bound; a missing child
// logs its field and path and leaves the field empty.
TEST_F(SolWidgetTest, BindsOnceAndLogsAMissingChild) {
    ProbeWidget* w = ProbeWidget::Initialization("Sol_DoubleBuff", holder);
    ASSERT_NE(w, nullptr);
    w->InitializeUI();
    EXPECT_TRUE(w->HasLoadUI());
    EXPECT_EQ(w->loaded, 1);
    EXPECT_EQ(w->boundBeforeLoaded, 1);
    EXPECT_FALSE(w->Img_Nope.alive());
    EXPECT_EQ(countLogged("view Img_Nope: no node 'Tran_Ani/Img_Nope'"), 1u);
}

// Made under the parent only when referenced by it; shown or hidden as asked; none for a missing
// template, with nothing added.
TEST_F(SolWidgetTest, InitializationPlacesTheWidgetAsAsked) {
    ProbeWidget* under = ProbeWidget::Initialization("Sol_DoubleBuff", holder, true, false);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->node().parent(), holder);
    EXPECT_FALSE(under->node().activeSelf());
    ProbeWidget* apart = ProbeWidget::Initialization("Sol_DoubleBuff", holder, true, true, false);
    ASSERT_NE(apart, nullptr);
    EXPECT_NE(apart->node().parent(), holder);
    EXPECT_EQ(holder->childCount(), 1u);
    EXPECT_EQ(ProbeWidget::Initialization("Sol_NoSuchWidget", holder), nullptr);
    EXPECT_EQ(holder->childCount(), 1u);
}

// The gold counter listens from its binding: it shows the balance at a gold change before any
// load, a page's amount until the next change; once destroyed it no longer listens, so a later
// change reaches nothing freed.
TEST_F(SolWidgetTest, TheGoldCounterFollowsTheBalanceUntilDestroyed) {
    user->GetUserData().Gold = 120;
    Sol_CommonGold* gold = Sol_CommonGold::Initialization("Sol_CommonGold", holder);
    ASSERT_NE(gold, nullptr);
    gold->Txt_Gold->setText("-");
    MessageDispatcher::SendMessage(DispatcherName::GOLD_CHANGE);
    EXPECT_EQ(gold->Txt_Gold->text(), "120");
    gold->InitData(999);
    EXPECT_EQ(gold->Txt_Gold->text(), "999");
    MessageDispatcher::SendMessage(DispatcherName::GOLD_CHANGE);
    EXPECT_EQ(gold->Txt_Gold->text(), "120");
    const std::size_t listening = MessageDispatcher::ListenerCount(DispatcherName::GOLD_CHANGE);
    gold->node().destroy();
    frames(1);
    EXPECT_EQ(MessageDispatcher::ListenerCount(DispatcherName::GOLD_CHANGE), listening - 1);
    MessageDispatcher::SendMessage(DispatcherName::GOLD_CHANGE);
}

}  // namespace sol_widget_test
}  // namespace m3
