/*
 * Opens the real-name gift page and the age notice in the profile fixture and presses their
 * buttons as a player would. The gift test follows the claim through the player's gold, the
 * claimed flag and the message sent to listeners, which the fixture counts.
 */
#include "pages/profile/CompliancePages.h"

#include "pages/profile/tests/ProfileFixture.h"

#include "data/UserDataManager.h"

#include "core/app/MessageDispatcher.h"
#include "core/app/MessageHandler.h"

#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace compliance_pages_test {

class CompliancePagesTest : public testkit::ProfileFixture {
protected:
    CompliancePagesTest() {
        putTable("ConfigGlobal_TableData", R"({"TableName":"ConfigGlobal_TableData","Datas":[
            {"Id":"RealNameAwards","Value":"Gold=88"}]})");
        // The listener points at this fixture, so the destructor has to take it off again. The
        // removal passes an empty callback, which leaves the owner and the "claimed" key to
        // identify it.
        MessageDispatcher::AddListener(
            Page_AntiAddictionGift::kClaimedMessage,
            MessageHandler::Keyed(this, "claimed", [this](const IMessage&) { ++claimed; }));
    }
    ~CompliancePagesTest() override {
        MessageDispatcher::RemoveListener(Page_AntiAddictionGift::kClaimedMessage,
                                          MessageHandler::Keyed(this, "claimed", [](const IMessage&) {}));
    }
    int claimed = 0;
};

TEST_F(CompliancePagesTest, TheRealNameGiftPaysOnceAndOnlyAboveLevelFourteen) {
    struct Case {
        std::int32_t maxPass;
        bool claimedBefore;
        bool pays;
    };
    // 14 and 15 are the two sides of the level limit; the third case has the level but has already
    // claimed.
    const Case cases[] = {{14, false, false}, {15, false, true}, {15, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxPass) + (c.claimedBefore ? " claimed" : ""));
        UserData& data = user->GetUserData();
        data.MaxPassLevelId = c.maxPass;
        data.IsClaimedAntiAddictionGift = c.claimedBefore;
        // The cases share one player and one counter, so each compares with its own starting
        // values. The second case adds 88 gold, and the third must then leave that sum alone.
        const std::int32_t gold = data.Gold;
        const int messages = claimed;
        auto* page = open<Page_AntiAddictionGift>("Page_AntiAddictionGift");
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->Awards().size(), 1u);
        EXPECT_EQ(page->Btn_Ok->node().activeSelf(), c.pays);
        EXPECT_EQ(page->Btn_OkGray->node().activeSelf(), !c.pays);
        if (!c.pays) {
            const std::size_t before = toasts();
            page->Btn_OkGray->press();
            EXPECT_EQ(toasts(), before + 1);
            page->OnBtnOKClick();  // not through its hidden button either
            EXPECT_EQ(data.Gold, gold);
            EXPECT_EQ(data.IsClaimedAntiAddictionGift, c.claimedBefore);
            page->OnCloseBtnClick();
            // Each round waits for the page to go, so the next one opens it afresh under the same
            // name.
            ASSERT_TRUE(waitClosed("Page_AntiAddictionGift"));
            continue;
        }
        page->Btn_Ok->press();
        EXPECT_EQ(data.Gold, gold + 88);
        EXPECT_TRUE(data.IsClaimedAntiAddictionGift);
        EXPECT_EQ(claimed, messages + 1);
        // A paid claim closes the page by itself, so no close button is pressed here.
        ASSERT_TRUE(waitClosed("Page_AntiAddictionGift"));
    }
}

TEST_F(CompliancePagesTest, TheAgeNoticeClosesByEitherButton) {
    for (const char* which : {"ok", "close"}) {
        SCOPED_TRACE(which);
        auto* page = open<Page_Age_AppropriateTips>("Page_Age_AppropriateTips");
        ASSERT_NE(page, nullptr);
        (std::string(which) == "ok" ? page->Btn_Ok : page->Btn_Close)->press();
        ASSERT_TRUE(waitClosed("Page_Age_AppropriateTips"));
    }
}

}  // namespace compliance_pages_test
}  // namespace m3
