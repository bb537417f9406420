/*
 * Presses the go button of the no-ads page over an open city page, once offline and once online,
 * and checks which windows are left. The fixture feeds the page its network answer through a
 * shared services object and routes its store request through a static hook. The outcome is read
 * from the window list, the tips overlay and the log, whose lines pile up over both cases.
 */
#include "sdk/ads/Page_Noads.h"
#include "shell/ShellAdverts.h"
#include "shell/UIController.h"
#include "shell/tests/ShellFixture.h"

#include "ui/overlays/Permanent_Tips.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace shell_noads_test {

class CityStandIn : public test::JournalGamePage {};

class ShellNoadsTest : public test::ShellFixture {
protected:
    static std::vector<File> pages() {
        // The page's two buttons where its template has them, without its pictures.
        const std::string button = R"({"type": "Image", "color": "#ffffff"}, {"type": "Button"})";
        return {
            {"ui/Page_City.tmpl.json", test::pageTemplate("Page_City", 1.0f)},
            {"ui/Page_Noads.tmpl.json",
             R"({"format": 1, "root": {"name": "Page_Noads", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                     "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
                     "children": [{"name": "SafePanel", "children": [
                       {"name": "Frame", "children": [{"name": "Btn_Close", "components": [)" +
                 button + R"(]}]},
                       {"name": "Btn_Go", "components": [)" +
                 button + R"(]}]}]}})"}};
    }
    ShellNoadsTest() : ShellFixture(pages()) {
        platform().types().add<CityStandIn, MyUIBase>("Page_City");
        platform().types().add<Page_Noads, MyUIBase>("Page_Noads");
        // Reads the field at call time, so a case switches the network by assigning it, with no
        // new services object.
        server->HasNetwork = [this] { return network; };
        controller->SetServices(server);
        Page_Noads::SetGoToStore(&NoadsGoToGoldStore);
        frames(1);
    }
    // The hook is static and would outlive this fixture, so it is emptied here.
    ~ShellNoadsTest() override { Page_Noads::SetGoToStore({}); }

    std::size_t storeRequests() {
        std::size_t n = 0;
        // Adds 0 or 1 per line, however often the text occurs in it.
        for (const plat::LogLine& line : platform().log().lines())
            n += line.text.find("SwitchWindow,targetWindowName = Page_GoldStore") != std::string::npos;
        return n;
    }

    std::shared_ptr<ShellServices> server = std::make_shared<ShellServices>();
    bool network = false;
};

// The go button goes back to the city first; without a network the player stays there with the
// shop's disconnected tips, with one the gold store is asked for.
TEST_F(ShellNoadsTest, TheGoButtonReturnsToTheCityAndWithoutANetworkShowsTheShopTips) {
    struct Case {
        const char* name;
        bool network;
        bool tips;
        std::size_t storeRequests;
    };
    const Case cases[] = {{"no network", false, true, 0}, {"network", true, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network = c.network;
        ASSERT_NE(open("Page_City"), nullptr);
        ASSERT_NE(open("Page_Noads"), nullptr);
        auto* noads = page<Page_Noads>("Page_Noads");
        ASSERT_NE(noads, nullptr);
        // Taken after both pages are open, so only what the click logs is counted: online 1 - 0 =
        // 1.
        const std::size_t before = storeRequests();
        noads->OnGoBtnClick();
        play(1.0);
        EXPECT_FALSE(windows->ExistWindow("Page_Noads"));
        EXPECT_TRUE(windows->ExistWindow("Page_City"));
        EXPECT_EQ(tips->IsShow(), c.tips);
        EXPECT_EQ(storeRequests() - before, c.storeRequests);
        // Tips left open by the offline case would fail the online one, which expects them hidden.
        if (tips->IsShow()) tips->Close();
        play(0.2);
    }
}

}  // namespace shell_noads_test
}  // namespace m3
