/*
 * Checks what a single page does by itself: its default settings, when it hears taps and the back
 * key, how it looks up objects by name, and how its declared views are bound to nodes. Most tests
 * open pages through the window handler and then read test::journal(), where the test pages write
 * a "page:hook" line as each hook runs. Two tests instead add the page component straight to a
 * node, which keeps the handler and its stack out of the result.
 */
#include "ui/framework/UIBase.h"

#include "ui/framework/tests/PageFixture.h"

#include "platform/ui/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace m3::ui {
namespace u_i_base_test {

class UIBaseTest : public test::PageFixture {
protected:
    // Whole lines are compared, so counting "Page_X:LoseFocus" does not also count
    // "Page_X:LoseFocusAndNotHide".
    int heard(const std::string& line) const {
        return static_cast<int>(std::count(test::journal().begin(), test::journal().end(), line));
    }
};

TEST_F(UIBaseTest, AFreshPageHasTheDocumentedDefaults) {
    plat::Node& node = platform().scenes().activeScene().createRoot("Page_Fresh");
    const test::PopupA& page = node.addComponent<test::PopupA>();
    EXPECT_TRUE(page.IsHideSameWindowTypeWindow);
    EXPECT_EQ(page.LoadScene, ESceneType::All);
    EXPECT_FLOAT_EQ(page.CacheTimeout, 30.0f);
    EXPECT_FLOAT_EQ(page.ShadeAlpha, 0.85f);
    EXPECT_FLOAT_EQ(page.ShadeInTime, 0.096f);
    EXPECT_FLOAT_EQ(page.ShadeOutTime, 0.096f);
    EXPECT_FALSE(page.IsShowLoading || page.IsAsyncLoad || page.IsCallSystemBack || page.IsShowShade);
    EXPECT_TRUE(page.CacheAssets.empty());
    EXPECT_FALSE(page.IsAlive());
    EXPECT_EQ(page.SortingOrder, 0);
}

TEST_F(UIBaseTest, OnlyTheFocusedPageHearsTapsAndAReleasedPageHearsNothing) {
    open("Page_Full");
    open("Page_PopupA");  // takes the focus; the full-screen page stays visible
    runner.input().tap({50, 50});
    frames(2);
    EXPECT_EQ(heard("Page_PopupA:HandleOnScreenClick"), 1);
    EXPECT_EQ(heard("Page_Full:HandleOnScreenClick"), 0);
    windows->ReturnBack(1);
    // The counts cover the whole journal, so the first tap's lines must go before the second tap
    // is judged.
    test::journal().clear();
    runner.input().tap({50, 50});
    frames(2);
    EXPECT_EQ(heard("Page_PopupA:HandleOnScreenClick"), 0);
    EXPECT_EQ(heard("Page_Full:HandleOnScreenClick"), 1);
}

TEST_F(UIBaseTest, TheBackKeyNeedsTheFlagTheFocusAndInputEnabled) {
    open("Page_PopupA");
    open("Page_Late");
    UIBase* page = windows->GetCurrentUIManager();
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* name;
        bool flag, focus, blocked;
        int answered;
    };
    // Each of the first three rows fails exactly one condition. The answering row comes last
    // because answering the back key closes Page_Late, after which page must not be used.
    const Case cases[] = {{"no flag", false, true, false, 0},
                          {"no focus", true, false, false, 0},
                          {"input blocked", true, true, true, 0},
                          {"all three", true, true, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::journal().clear();
        page->IsCallSystemBack = c.flag;
        page->IsFocusWindow = c.focus;
        windows->BlockInteract(c.blocked);
        page->HandleSystemBack();
        windows->BlockInteract(false);
        EXPECT_EQ(heard("Page_Late:OnSystemBack"), c.answered);
    }
}

TEST_F(UIBaseTest, TheGuideLookupSplitsItsFlagAtEquals) {
    open("Page_Late");
    auto* page = windows->GetUIBase<test::LatePage>();
    ASSERT_NE(page, nullptr);
    plat::Node& picked = page->node().createChild("Picked");
    page->_selectedObjs["Picked"] = &picked;
    struct Case {
        std::optional<std::string> flag;
        plat::Node* found;
        const char* logged;
    };
    // A flag without '=' is a plain object name, found here through _selectedObjs or the page's
    // own view. "Item=Gold" splits into two parts but matches nothing, and "a=b=c", with two
    // separators, is refused.
    const Case cases[] = {
        {std::nullopt, nullptr, "GetGameObject失败,flag不能为空!"},
        {"", nullptr, "获取界面GameObject失败,objName不能为空!"},
        {"Picked", &picked, "GetGameObject=>Picked"},
        {"Btn_Close", page->Btn_Close.get(), "GetGameObject=>Btn_Close"},
        {"Txt_None", nullptr, "没有字段Txt_None"},
        {"Item=Gold", nullptr, "GetGameObject失败,flag = Item=Gold!"},
        {"a=b=c", nullptr, "GetGameObject失败,a=b=c没有分隔符'='!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag.value_or("(none)"));
        clearLog();
        // The conditional keeps a missing flag apart from an empty one, as the two log different
        // errors. The string_view points into the row's own string, which outlives the call.
        EXPECT_EQ(page->GetGameObject(c.flag ? std::optional<std::string_view>(*c.flag) : std::nullopt),
                  c.found);
        EXPECT_TRUE(logged(c.logged));
    }
}

TEST_F(UIBaseTest, LoadingAndReleasingRunTheirHooksInOrder) {
    open("Page_PopupA");
    open("Page_PopupB");
    UIBase* page = windows->GetCurrentUIManager();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsAlive());
    EXPECT_EQ(heard("Page_PopupB:DoLoadUIObj"), 1);
    windows->ReturnBack(1);
    // OnRelease comes last, so the hooks that bring Page_PopupA back have already run by then.
    // page is dead from here on.
    EXPECT_EQ(test::journal().back(), "Page_PopupB:OnRelease");
}

// A page whose rows name a node, a node under another, and an image.
class ViewsPage : public test::PopupA {
public:
    // A row gives the view's name, its path below the page's node and the slot to fill. The slot's
    // type decides what is sought: a Node slot takes the node itself, an Image slot needs that
    // component on it.
    ViewsPage() {
        DeclareView("Btn_Close", "Btn_Close", Btn_Close);
        DeclareView("Tran_Title", "Top/Tran_Title", Tran_Title);
        DeclareView("Img_Icon", "Img_Icon", Img_Icon);
    }
    plat::Ref<plat::Node> Btn_Close;
    plat::Ref<plat::Node> Tran_Title;
    plat::Ref<plat::Image> Img_Icon;
};

TEST_F(UIBaseTest, EachChildTheTemplateLacksIsHandedToTheMissHandlerAndItsSlotStaysEmpty) {
    struct Case {
        const char* name;
        bool title;  // Top/Tran_Title is there
        bool image;  // Img_Icon carries its Image
        std::vector<std::string> misses;
    };
    // One miss does not stop the binding: in Page_NoTitle the second view fails, yet Img_Icon,
    // declared after it, is still filled.
    const Case cases[] = {
        {"Page_Whole", true, true, {}},
        {"Page_NoTitle",
         false,
         true,
         {"Page_NoTitle: view Tran_Title: no node 'Top/Tran_Title' under 'Page_NoTitle'"}},
        {"Page_BareIcon", true, false, {"Page_BareIcon: view Img_Icon: 'Img_Icon' lacks the component"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> heardMisses;
        UIBase::SetBindingMissHandler(
            [&heardMisses](const std::string& miss) { heardMisses.push_back(miss); });
        plat::Node& root = platform().scenes().activeScene().createRoot(c.name);
        root.createChild("Btn_Close");
        plat::Node& top = root.createChild("Top");
        if (c.title) top.createChild("Tran_Title");
        plat::Node& icon = root.createChild("Img_Icon");
        if (c.image) icon.addComponent<plat::Image>();
        ViewsPage& page = root.addComponent<ViewsPage>();
        page.LoadUIObj();
        // The handler set above holds a reference to heardMisses, so it has to be replaced before
        // that vector goes out of scope at the end of the pass.
        test::FailOnBindingMiss::install();
        EXPECT_EQ(heardMisses, c.misses);
        EXPECT_NE(page.Btn_Close.get(), nullptr);
        EXPECT_EQ(page.Tran_Title.get() != nullptr, c.title);
        EXPECT_EQ(page.Img_Icon.get() != nullptr, c.image);
        // The page never went onto the window stack, so no ReturnBack will release it.
        page.Release();
    }
}

}  // namespace u_i_base_test
}  // namespace m3::ui
