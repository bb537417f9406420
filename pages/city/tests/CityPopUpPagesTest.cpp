/*
 * Drives the gift code page and the announcement page through the window system and checks what
 * each click leaves behind. The fixture puts a recorder in place of the gift page's exchange call,
 * counts the read messages that are dispatched, and collects the texts of the tips overlay. Each
 * test opens a page, calls its button handlers directly, then steps frames until the window list
 * or the overlay has settled. Read state is checked in the HttpWrapper lists, the stored sign-in
 * keys and the message count.
 */
#include "pages/city/Page_Announcement.h"
#include "pages/city/Page_InputCDK.h"
#include "pages/city/tests/CityPageFixture.h"
#include "shell/UIController.h"

#include "net/api/HttpWrapper.h"
#include "ui/overlays/Permanent_Tips.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/SignInKeys.h"

#include "platform/scene/Node.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

namespace m3 {
namespace city_pop_up_pages_test {

class CityPopUpPagesTest : public testkit::CityPageFixture {
protected:
    CityPopUpPagesTest() : CityPageFixture(false) {
        auto tmpl = ResourceManager::instance()->LoadAsset<plat::TemplateAsset>("Permanent_Tips");
        EXPECT_TRUE(tmpl && tmpl->root());
        plat::Node& n = platform().scenes().instantiate(*tmpl->root(), &game->RootCanvas()->node());
        tips = n.getComponent<ui::Permanent_Tips>();
        EXPECT_NE(tips, nullptr);
        if (tips) windows->Permanents().Add(*tips);
        // Hidden only after the component is fetched and registered; until a page shows the
        // overlay, tipsTexts returns an empty list.
        n.setActive(false);
        http = &platform().scenes().activeScene().createRoot("HttpWrapper").addComponent<HttpWrapper>();
        // The lambda captures this, so the destructor has to take the listener off again before
        // the fixture's memory goes.
        MessageDispatcher::AddListener(
            "OPEN_ANNOUNCE_EMAIL",
            MessageHandler::Keyed(this, "read", [this](const IMessage&) { ++readPosts; }));
    }
    ~CityPopUpPagesTest() override {
        // Lambdas can't be compared, so the pair of this and "read" identifies the handler to
        // remove; the empty body here is never meant to run. Change the key in both places or in
        // neither.
        MessageDispatcher::RemoveListener("OPEN_ANNOUNCE_EMAIL",
                                          MessageHandler::Keyed(this, "read", [](const IMessage&) {}));
    }

    // Opens the page and swaps its Exchange for a recorder, so a click on OK stores the code and
    // the callback instead of sending a request. The test then decides when, or whether, the award
    // page "closes" by calling success. May return null, which callers assert on.
    Page_InputCDK* openGiftCode() {
        windows->ShowWindow("Page_InputCDK");
        EXPECT_TRUE(waitOpen("Page_InputCDK"));
        Page_InputCDK* p = page<Page_InputCDK>("Page_InputCDK");
        if (p)
            p->Exchange = [this](const std::string& code, std::function<void()> onSuccess) {
                sent.push_back(code);
                success = std::move(onSuccess);
            };
        return p;
    }
    // The texts the tips overlay shows.
    std::vector<std::string> tipsTexts() const {
        std::vector<std::string> out;
        if (!tips || !tips->IsShow()) return out;
        // A std::function because the walk calls itself by name. An inactive node ends its whole
        // branch, so hidden labels are not collected.
        std::function<void(const plat::Node&)> walk = [&](const plat::Node& n) {
            if (!n.activeInHierarchy()) return;
            if (const plat::Text* t = n.getComponent<plat::Text>()) out.push_back(t->text());
            for (std::size_t i = 0; i < n.childCount(); ++i) walk(n.child(i));
        };
        walk(tips->node());
        return out;
    }
    // Matches a whole label, not part of one.
    bool tipsShow(const std::string& text) const {
        const std::vector<std::string> all = tipsTexts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // Closing may take several frames, so this steps up to 40 times by 0.05, 2 seconds in all, and
    // stops early once the window has left. The final query tells a real close from a loop that
    // ran out.
    bool gone(const std::string& name) {
        for (int i = 0; i < 40 && windows->ExistWindow(name); ++i) frames(1, 0.05);
        return !windows->ExistWindow(name);
    }

    ui::Permanent_Tips* tips = nullptr;
    HttpWrapper* http = nullptr;
    std::vector<std::string> sent;
    // Empty until Exchange has run; calling an empty std::function throws, hence the
    // ASSERT_TRUE(success) before each first use.
    std::function<void()> success;
    int readPosts = 0;
};

TEST_F(CityPopUpPagesTest, AnEmptyGiftCodeShowsTheNoticeAndNeverReachesTheServer) {
    Page_InputCDK* p = openGiftCode();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsCallSystemBack);
    p->OnOkBtnClick();
    EXPECT_TRUE(sent.empty());
    frames(2);
    EXPECT_TRUE(tipsShow("Please type a gift code first."));
    EXPECT_TRUE(tipsShow("OK")) << "one button";
    // Blanks are something typed: the request trims them and answers for itself.
    p->Ipt_CDKey->setText("   ");
    p->OnOkBtnClick();
    EXPECT_EQ(sent, std::vector<std::string>{"   "});
}

TEST_F(CityPopUpPagesTest, ATypedCodeGoesAsTypedAndThePageClosesOnlyOnceTheAwardPageHasClosed) {
    Page_InputCDK* p = openGiftCode();
    ASSERT_NE(p, nullptr);
    p->Ipt_CDKey->setText("  SPRING-2026 ");
    p->OnOkBtnClick();
    EXPECT_EQ(sent, std::vector<std::string>{"  SPRING-2026 "});
    // Nobody has called success yet, so time passing alone must not close the page.
    play(0.5);
    EXPECT_TRUE(windows->ExistWindow("Page_InputCDK")) << "a refusal or a wait leaves the page with its code";
    EXPECT_EQ(p->Ipt_CDKey->text(), "  SPRING-2026 ");
    ASSERT_TRUE(success);
    success();  // the award page closed
    EXPECT_TRUE(gone("Page_InputCDK"));
    success();  // a late second call on a closed page does nothing
    EXPECT_FALSE(windows->ExistWindow("Page_InputCDK"));
    EXPECT_EQ(countLogged("SPRING-2026"), 0u) << "the code never reaches a log";
}

TEST_F(CityPopUpPagesTest, TheGiftCodeFieldHoldsAtMost64Characters) {
    Page_InputCDK* p = openGiftCode();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Ipt_CDKey->characterLimit, 64);
    // The limit applies to text set from code too: 70 characters go in, 64 remain.
    p->Ipt_CDKey->setText(std::string(70, 'K'));
    EXPECT_EQ(p->Ipt_CDKey->text(), std::string(64, 'K'));
    // Closing before the award page closes: the late success reaches nothing.
    p->OnOkBtnClick();
    // OK came first so that success holds a callback; going back now closes the page while that
    // callback is still pending.
    p->OnSystemBack();
    ASSERT_TRUE(gone("Page_InputCDK"));
    ASSERT_TRUE(success);
    success();
}

// Title and content carry markup tags so a test can tell text shown literally from text that was
// interpreted.
AnnounceInfo announce(std::string id, bool autoPopup = false) {
    AnnounceInfo a;
    a.id = std::move(id);
    a.title = "<color=red>News</color>";
    a.content = "<b>Line one</b>\nLine two";
    a.is_auto_popup = autoPopup;
    return a;
}

TEST_F(CityPopUpPagesTest, OpeningAnAnnouncementMarksItReadOnceAndShowsItsTextsAsSent) {
    struct Case {
        const char* name;
        AnnounceInfo info;
        bool readBefore;
        std::size_t opened, popped;  // the lists after
        int posts;
    } cases[] = {
        {"unread", announce("a1"), false, 1, 0, 1},
        {"read already", announce("a1"), true, 1, 0, 0},
        {"unread with auto pop-up", announce("a2", true), false, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These lists and the stored key outlive the page, so each row resets them or it would
        // inherit the previous row's read marks.
        http->OpendAnnouceEmailList.clear();
        http->TodayPopupedAnnouceEmailList.clear();
        SignInKeys::SetOpenedAnnounceEmailList("");
        if (c.readBefore) http->OpendAnnouceEmailList.push_back(c.info);
        readPosts = 0;
        windows->ShowWindow("Page_Announcement", {std::any(c.info)});
        ASSERT_TRUE(waitOpen("Page_Announcement"));
        auto* p = page<Page_Announcement>("Page_Announcement");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(http->OpendAnnouceEmailList.size(), c.opened);
        EXPECT_EQ(http->TodayPopupedAnnouceEmailList.size(), c.popped);
        EXPECT_EQ(readPosts, c.posts);
        // In the "read already" row only the in-memory list was seeded and the stored one was
        // cleared, so the id must stay absent there: opening a read announcement writes nothing.
        EXPECT_EQ(SignInKeys::GetOpenedAnnounceEmailList().value_or("").find(c.info.id) != std::string::npos,
                  !c.readBefore);
        EXPECT_EQ(p->Txt_Title->text(), "<color=red>News</color>");
        EXPECT_EQ(p->Txt_Content->text(), "<b>Line one</b>\nLine two");
        EXPECT_FALSE(p->Txt_Title->richText());
        EXPECT_FALSE(p->Txt_Content->richText());
        p->OnOkBtnClick();
        ASSERT_TRUE(gone("Page_Announcement"));
    }
}

TEST_F(CityPopUpPagesTest, OkCloseAndTheBackKeyCloseTheAnnouncementAlike) {
    for (const char* way : {"ok", "close", "back"}) {
        SCOPED_TRACE(way);
        windows->ShowWindow("Page_Announcement", {std::any(announce("a1"))});
        ASSERT_TRUE(waitOpen("Page_Announcement"));
        auto* p = page<Page_Announcement>("Page_Announcement");
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->IsCallSystemBack);
        EXPECT_FALSE(p->IsHideSameWindowTypeWindow);
        if (std::string(way) == "ok") p->OnOkBtnClick();
        if (std::string(way) == "close") p->OnCloseBtnClick();
        if (std::string(way) == "back") p->OnSystemBack();
        EXPECT_TRUE(gone("Page_Announcement"));
    }
}

TEST_F(CityPopUpPagesTest, AnAnnouncementPageOpenedWithoutOneSaysSoAndCloses) {
    // Two bad openings: no argument at all, and a string id where an AnnounceInfo is expected.
    for (const ui::WindowArgs& args : {ui::WindowArgs{}, ui::WindowArgs{std::any(std::string("a1"))}}) {
        SCOPED_TRACE(args.size());
        windows->ShowWindow("Page_Announcement", args);
        ASSERT_TRUE(waitOpen("Page_Announcement"));
        EXPECT_TRUE(gone("Page_Announcement"));
        EXPECT_TRUE(http->OpendAnnouceEmailList.empty());
    }
    // One line per opening, counted over both passes of the loop.
    EXPECT_EQ(countLogged("Page_Announcement: opened without an announcement"), 2u);
}

TEST_F(CityPopUpPagesTest, AHugeAnnouncementIsCutAtACharacterAndTheCitysMailCountDropsByOne) {
    openCity();
    http->EmailData = std::make_shared<Proto_GetEmailResp>();
    AnnounceInfo big = announce("big");
    big.content.clear();
    for (int i = 0; i < 4000; ++i) big.content += "公告";  // 24000 bytes
    http->EmailData->announces = {big, announce("small")};
    // Loads the count from the two unread announcements, so it has to follow the EmailData setup
    // and precede the reading of before.
    city->LoadEmailInfo();
    const std::int32_t before = city->GetHintEmailCount();
    UIController& controller =
        platform().scenes().activeScene().createRoot("UIController").addComponent<UIController>();
    controller.ShowAnnouncementWindow(std::any(big), {});
    ASSERT_TRUE(waitOpen("Page_Announcement"));
    // The test does not call LoadEmailInfo again, so the drop has to come from opening the
    // announcement itself.
    EXPECT_EQ(city->GetHintEmailCount(), before - 1);
    auto* p = page<Page_Announcement>("Page_Announcement");
    ASSERT_NE(p, nullptr);
    const std::string& shown = p->Txt_Content->text();
    EXPECT_LE(shown.size(), Page_Announcement::kMaxContentBytes);
    // Each of these characters takes 3 bytes in UTF-8, so a remainder would mean a cut inside one.
    EXPECT_EQ(shown.size() % 3, 0u) << "whole characters only";
    EXPECT_EQ(big.content.compare(0, shown.size(), shown), 0);
}

}  // namespace city_pop_up_pages_test
}  // namespace m3
