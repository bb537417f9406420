/*
 * Builds the whole game in the fixture's constructor, so a test body starts with a connected
 * service and an empty stage for its page. The order there matters: page types are registered
 * before the first window is shown, the catalogue text is set before the catalogue starts, and the
 * pay channel exists before the front points to it and the service connects. Tests then open a
 * page by window name and run frames until it appears or its window has closed. The catalogue
 * text, the store and the front are members that a test may change to script the next step.
 */
#pragma once

// A headless game for the store pages: the widgets' game with the store and purchase-award
// templates in its bundle, a full-screen page under them, a catalogue read from a built-in text,
// the game's pay channel over the store stand-in, a small shop-rules front buying through it, and
// the purchase front connected to the catalogue and the front.

#include "pages/rewards/tests/RewardWidgetFixture.h"
#include "pages/store/PaySDKManager.h"
#include "pages/store/StoreTypes.h"
#include "pages/store/tests/TestShopFront.h"
#include "sdk/shop/IAP.h"
#include "sdk/shop/IAPPayChannel.h"
#include "sdk/shop/PaymentStore.h"

#include "net/api/HttpWrapper.h"
#include "resources/ResourceManager.h"
#include "ui/framework/InputAndListTypes.h"
#include "ui/framework/MyUIBase.h"
#include "ui/framework/UIWindow.h"
#include "ui/overlays/Permanent_CircleLoading.h"

#include "platform/sdk/StoreHandlerSdk.h"
#include "platform/tests/TempFolder.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace m3::testkit {

// A page without behaviour that only lies beneath the page under test. Its template is written out
// in storeFiles under the same name.
class Page_StoreTestBase : public MyUIBase {
public:
    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void InitData(const ui::WindowArgs&) override {}
    void OnRelease() override {}
};

// One catalogue entry in the JSON shape of the shop list. Title and logo are derived from the
// name, so a test can predict them: "vip" gives "t_vip" and "logo_vip". No tag or level is
// written, which lets tests see the values used without them.
inline nlohmann::json storeProduct(const std::string& name, const std::string& id, double usd, double cny,
                                   const std::string& type = "in_shop",
                                   const std::string& content = "Gold=100") {
    return {{"name", name},         {"identifier", id},      {"type", type},        {"price", usd},
            {"price_tag", "$"},     {"price_cn", cny},       {"price_tag_cn", "¥"}, {"content", content},
            {"title", "t_" + name}, {"logo", "logo_" + name}};
}

class StoreFixture : public RewardWidgetFixture {
protected:
    // Static because its result is an argument to the base class constructor, which runs before
    // any member of this class exists.
    static std::vector<File> storeFiles() {
        const std::filesystem::path templates = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/templates";
        std::vector<File> files;
        for (const auto& entry : std::filesystem::directory_iterator(templates)) {
            const std::string file = entry.path().filename().string();
            // The match is by prefix, so every file whose name begins with one of these is taken,
            // whatever follows. A page that needs another template gets it only after its prefix
            // is added here.
            const bool store =
                file.starts_with("Page_PurchaseFailed") || file.starts_with("Page_GoldStore") ||
                file.starts_with("Page_PropStore") || file.starts_with("Page_PurchaseSuccessAward") ||
                file.starts_with("fx_common_award_light") || file.starts_with("fx_common_star") ||
                file.starts_with("Permanent_CircleLoading");
            if (store) files.push_back({"ui/" + file, plat::test::readAll(entry.path())});
        }
        // This file and the next lie outside the template folder, but go into the bundle under ui/
        // like the rest.
        files.push_back({"ui/Sol_Clock_Yellow_Controller.json",
                         plat::test::readAll(std::filesystem::path(M3_SOURCE_DIR) /
                                             "assets/anim/Sol_Clock_Yellow_Controller.json")});
        files.push_back({"ui/fx_pass_reward_WhiteLight.tmpl.json",
                         plat::test::readAll(std::filesystem::path(M3_SOURCE_DIR) /
                                             "assets/battle/particles/fx_pass_reward_WhiteLight.tmpl.json")});
        // The anchors from 0 to 1 stretch the root and its floor over the whole canvas. The name
        // has to agree with the type registered in the constructor and with the window shown
        // there.
        files.push_back(
            {"ui/Page_StoreTestBase.tmpl.json", R"({"format": 1, "root": {"name": "Page_StoreTestBase",
     "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
     "children": [{"name": "Floor", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                   "components": [{"type": "Image", "color": "#3a6e5a"}]}]}})"});
        return files;
    }

    // Two gold packs and one subscription. Tests rely on these values, among them the count of
    // three and gold.2 at 4.99 or 30, so a change here reaches them.
    explicit StoreFixture(std::vector<nlohmann::json> catalogue =
                              {storeProduct("shop_jinbi_1", "gold.1", 0.99, 6),
                               storeProduct("shop_jinbi_2", "gold.2", 4.99, 30, "in_shop", "Gold=550"),
                               storeProduct("vip_month", "vip.1", 9.99, 68, "sub", "Gold=10")})
        : RewardWidgetFixture(storeFiles()) {
        // The page types have to be known before ShowWindow builds the first page from its
        // template.
        platform().types().add<Page_StoreTestBase, MyUIBase>("Page_StoreTestBase");
        registerInputAndListTypes(platform().types());
        registerStoreTypes(platform().types());
        useWidgetItems();
        windows = ui::WindowHandler::Current();
        windows->ShowWindow("Page_StoreTestBase");
        frames(2, 0.05);
        // The spinner is made by hand and added to the window handler's permanents. It starts
        // inactive, so it does not cover the page under test. If its template is not in the
        // bundle, the step is skipped.
        if (auto spinner =
                ResourceManager::instance()->LoadAsset<plat::TemplateAsset>("Permanent_CircleLoading");
            spinner && spinner->root()) {
            plat::Node& made = platform().scenes().instantiate(
                *spinner->root(), platform().scenes().activeScene().findByName("RootCanvas"));
            if (auto* loading = made.getComponent<ui::Permanent_CircleLoading>())
                windows->Permanents().Add(*loading);
            made.setActive(false);
        }
        catalogueText = nlohmann::json{{"status", 0}, {"info", std::move(catalogue)}}.dump();
        plat::Scene& scene = platform().scenes().activeScene();
        iap = &scene.createRoot("IAP").addComponent<shop::IAP>();
        // Requests are accepted and dropped; the response handler is never called.
        iap->SetSender([](std::shared_ptr<shop::RequestData>, shop::NetworkResponse) { return 1; });
        iap->StartCatalogue("https://shop.invalid/get_shop_info", "GooglePlay", &store,
                            [this](std::string_view name) -> std::optional<std::string> {
                                // Only this name has a text. Any other gives nullopt, as a bundle
                                // without the file would. The member is read at each call, so a
                                // later change to catalogueText shows in the next read.
                                if (name == "ShopInfoGooglePlay") return catalogueText;
                                return std::nullopt;
                            });
        server = &scene.createRoot("Server").addComponent<HttpWrapper>();
        // The channel needs the catalogue and the server, which exist only from here on, hence the
        // optional that is filled late.
        channel.emplace(*iap, payments, *server);
        front.channel = &*channel;
        pay = &scene.createRoot("PaySDKManager").addComponent<PaySDKManager>();
        // Connected last, because the service reads the finished catalogue and fills the front's
        // shop list.
        pay->Connect(iap, &front, EChannelType::AllSDK);
    }

    ~StoreFixture() override {
        // The stand-ins go before the scene: the front lets go of them first.
        if (pay != nullptr) pay->Connect(nullptr, nullptr, EChannelType::AllSDK);
    }

    // Shows the window and runs up to ten frames of 0.01 until its page exists. The result is null
    // if it has not appeared by then or is not a T.
    template <class T>
    T* open(const std::string& name, ui::WindowArgs args = {}) {
        windows->ShowWindow(name, std::move(args));
        for (int i = 0; i < 10 && !page<T>(name); ++i) frames(1, 0.01);
        return page<T>(name);
    }
    // Null in three cases: no such window, a window whose page is not there yet, and a page of
    // another type. The loops that wait for a page rely on the first two.
    template <class T>
    T* page(const std::string& name) const {
        ui::UIWindow* w = windows->GetWindow(name);
        return w ? dynamic_cast<T*>(w->TargetUIBase.get()) : nullptr;
    }
    // Waits at most 200 frames of 0.01, two seconds of game time. A window that was never open
    // counts as closed and gives true at once.
    bool waitClosed(const std::string& name) {
        for (int i = 0; i < 200 && windows->ExistWindow(name); ++i) frames(1, 0.01);
        return !windows->ExistWindow(name);
    }
    // Returns the first entry with this identifier, or null. The pointer leads into the front's
    // list and must not be kept across a new connection or a rebuild of that list.
    const ShopInfo* info(const std::string& identifier) const {
        for (const ShopInfo& i : front.shopInfos)
            if (i.identifier == identifier) return &i;
        return nullptr;
    }

    std::string catalogueText;
    plat::sdk::StoreHandlerSdk store;
    // Components such as this one belong to their scene nodes; the fixture keeps plain pointers
    // and never deletes them.
    shop::IAP* iap = nullptr;
    // Declared before payments, which takes its path: the folder must exist first and go last.
    plat::test::TempFolder storeFolder;
    shop::PaymentStore payments{storeFolder.path()};  // the store's purchase side, scripted by the tests
    HttpWrapper* server = nullptr;
    std::optional<shop::IAPPayChannel> channel;
    // Declared after the channel it points to, so it is destroyed before it.
    TestShopFront front;
    PaySDKManager* pay = nullptr;
    ui::WindowHandler* windows = nullptr;
};

}  // namespace m3::testkit
