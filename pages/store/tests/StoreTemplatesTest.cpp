// Every store page and widget template holds every view its class binds: made from its template,
// a widget binds with no error, and a page opens with no error.

#include "pages/store/Page_GoldStore.h"
#include "pages/store/Page_PurchaseFailed.h"
#include "pages/store/Sol_Award_GoldStore.h"
#include "pages/store/Sol_GoldStoreItem.h"
#include "pages/store/Sol_GoldStoreItemAward.h"
#include "pages/store/Sol_GoldStoreItemPar.h"
#include "pages/store/Sol_GoldStoreItem_BattlePass.h"
#include "pages/store/Sol_GoldStoreItem_DailyLimitPack.h"
#include "pages/store/Sol_GoldStoreItem_MoreChoice.h"
#include "pages/store/Sol_GoldStoreItem_NoobLimitPack.h"
#include "pages/store/Sol_GoldStoreItem_SingleGold.h"
#include "pages/store/Sol_Shop.h"
#include "pages/store/tests/StoreFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace m3 {
namespace store_templates_test {

// A fixture that turns the kept log into a check. errorsSince only sees lines the log has
// captured, so capture goes on in the constructor, before a test body runs; without it the checks
// for missing errors would pass whatever went wrong.
class StoreTemplatesTest : public testkit::StoreFixture {
protected:
    StoreTemplatesTest() { platform().log().setCapture(true); }
    // Returns the texts of Error lines from index from onwards. The caller takes the line count
    // before the step under test: with 12 lines already kept, from is 12 and reading starts at
    // lines[12], so earlier errors are not blamed on this step. Lines of other levels are skipped.
    std::vector<std::string> errorsSince(std::size_t from) {
        std::vector<std::string> errors;
        const auto& lines = platform().log().lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].level == plat::LogLevel::Error) errors.push_back(lines[i].text);
        return errors;
    }
};

TEST_F(StoreTemplatesTest, EveryWidgetTemplateHoldsEveryViewItsClassBinds) {
    struct Case {
        const char* name;
        // Tells whether the widget was made. The classes share no common factory type, so a lambda
        // wraps each call and leaves the loop below one signature to work with.
        std::function<bool(plat::Node*)> make;
    };
    const std::vector<Case> cases = {
        {"Sol_Shop", [](plat::Node* p) { return Sol_Shop::Initialization("Sol_Shop", p) != nullptr; }},
        {"Sol_GoldStoreItemPar",
         [](plat::Node* p) {
             return SolWidget::Initialization<Sol_GoldStoreItemPar>("Sol_GoldStoreItemPar", p, true, true, {},
                                                                    false) != nullptr;
         }},
        {"Sol_GoldStoreItem",
         [](plat::Node* p) { return Sol_GoldStoreItem::Initialization("Sol_GoldStoreItem", p) != nullptr; }},
        {"Sol_GoldStoreItemAward",
         [](plat::Node* p) {
             return Sol_GoldStoreItemAward::Initialization("Sol_GoldStoreItemAward", p) != nullptr;
         }},
        {"Sol_Award_GoldStore",
         [](plat::Node* p) {
             return Sol_Award_GoldStore::Initialization("Sol_Award_GoldStore", p) != nullptr;
         }},
        {"Sol_GoldStoreItem_SingleGold",
         [](plat::Node* p) {
             return Sol_GoldStoreItem_SingleGold::Initialization("Sol_GoldStoreItem_SingleGold", p) !=
                    nullptr;
         }},
        {"Sol_GoldStoreItem_BattlePass",
         [](plat::Node* p) {
             return Sol_GoldStoreItem_BattlePass::Initialization("Sol_GoldStoreItem_BattlePass", p) !=
                    nullptr;
         }},
        {"Sol_GoldStoreItem_MoreChoice",
         [](plat::Node* p) {
             return Sol_GoldStoreItem_MoreChoice::Initialization("Sol_GoldStoreItem_MoreChoice", p) !=
                    nullptr;
         }},
        {"Sol_GoldStoreItem_DailyLimitPack",
         [](plat::Node* p) {
             return Sol_GoldStoreItem_DailyLimitPack::Initialization("Sol_GoldStoreItem_DailyLimitPack", p) !=
                    nullptr;
         }},
        {"Sol_GoldStoreItem_NoobLimitPack",
         [](plat::Node* p) {
             return Sol_GoldStoreItem_NoobLimitPack::Initialization("Sol_GoldStoreItem_NoobLimitPack", p) !=
                    nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so a widget answers only for its own log lines although all
        // are made under the same holder.
        const std::size_t from = platform().log().lines().size();
        EXPECT_TRUE(c.make(holder));
        // Compared with an empty list rather than tested for emptiness, so that a failure prints
        // the error texts, which say what was not bound.
        EXPECT_EQ(errorsSince(from), std::vector<std::string>{});
    }
}

TEST_F(StoreTemplatesTest, EveryPageOpensWithEveryViewBound) {
    for (const char* name : {"Page_PurchaseFailed", "Page_GoldStore"}) {
        SCOPED_TRACE(name);
        const std::size_t from = platform().log().lines().size();
        windows->ShowWindow(name);
        // Opening may take several frames, so this polls up to 40 times with a step of 0.05, about
        // 2 seconds of virtual time, and stops as soon as the window exists. A page that never
        // opens ends the loop too and fails the check below.
        for (int i = 0; i < 40 && !windows->ExistWindow(name); ++i) frames(1, 0.05);
        // A few more frames, so that errors logged just after the window appears are also caught.
        frames(5, 0.05);
        EXPECT_TRUE(windows->ExistWindow(name));
        // Narrower than the widget test: only errors containing "find: no node" fail here, and
        // other errors logged while the page opens are let through.
        for (const std::string& line : errorsSince(from))
            EXPECT_EQ(line.find("find: no node"), std::string::npos) << line;
    }
}

}  // namespace store_templates_test
}  // namespace m3
