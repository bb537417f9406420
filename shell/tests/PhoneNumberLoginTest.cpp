// The phone-number log-in page: number lengths by display width, the code request's statuses, the
// waiting looks of pending requests, code entry up to its sixth character, a wrong code, and the
// shared resend countdown across a reopening.

#include "shell/Page_PhoneNumberLogin.h"
#include "shell/tests/LoginPagesFixture.h"

#include "device/CustomTimer.h"

#include "core/app/GameManager.h"

#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace phone_number_login_test {

using namespace m3;
using namespace m3::test;

const std::string kBase = "SafePanel/Frame/Img_FrameBg/";
const std::string kPage = "Page_PhoneNumberLogin";

struct ScriptedPhoneServices : PhoneNumberLoginServices {
    explicit ScriptedPhoneServices(CustomTimer& timers) : timers(timers) {}
    void RequestCode(const std::string& number, std::function<void()> onSuccess,
                     std::function<void(std::int32_t)> onError) override {
        codeRequests.push_back(number);
        codeOk = std::move(onSuccess);
        codeError = std::move(onError);
        if (codeStatus) answerCode(*codeStatus);
    }
    void RequestLogin(const std::string& number, const std::string& code,
                      std::function<void(std::string, std::string)> onSuccess,
                      std::function<void(std::int32_t)> onError) override {
        loginRequests.push_back(number + "/" + code);
        if (!loginStatus) return;
        if (*loginStatus == 0) {
            onSuccess("13800138000", "ticket-secret");
        } else {
            onError(*loginStatus);
        }
    }
    CustomTimer* Countdowns() override { return &timers; }
    void answerCode(std::int32_t status) {
        if (status == 0) {
            if (codeOk) codeOk();
        } else if (codeError) {
            codeError(status);
        }
    }

    CustomTimer& timers;
    std::optional<std::int32_t> codeStatus = 0;   // none: the request waits
    std::optional<std::int32_t> loginStatus = 0;  // none: the request waits
    std::function<void()> codeOk;
    std::function<void(std::int32_t)> codeError;
    std::vector<std::string> codeRequests, loginRequests;
};

class PhoneNumberLoginTest : public LoginPagesFixture {
protected:
    PhoneNumberLoginTest() : timers(runner.clock(), platform().prefs()), services(timers) {
        PhoneNumberLoginServices::Install(&services);
        open("Page_Full");  // the page closes back to it
    }
    ~PhoneNumberLoginTest() override { PhoneNumberLoginServices::Install(nullptr); }

    Page_PhoneNumberLogin* openPage() {
        auto data = std::make_shared<PagePhoneNumberLoginData>();
        data->HandleSuccess = [this](const SDKLoginResult& result) { reported.push_back(result); };
        if (open(kPage, {std::any(data)}) == nullptr) return nullptr;
        return page<Page_PhoneNumberLogin>(kPage);
    }
    plat::InputField* input(const std::string& path) {
        plat::Node* n = nodeOf(kPage, kBase + path);
        return n ? n->getComponent<plat::InputField>() : nullptr;
    }
    void typeNumber(const std::string& value) {
        plat::InputField* field = input("Tran_Phone/Ipt_PhoneNumber");
        ASSERT_NE(field, nullptr);
        field->select();
        field->setText(value);
        field->endEdit();
    }
    void typeCode(const std::string& value) {
        plat::InputField* field = input("Tran_Code/Ipt_Code");
        ASSERT_NE(field, nullptr);
        field->setText(value);
    }
    bool on(const std::string& path) { return shown(kPage, kBase + path); }
    std::string localized(const char* key) {
        return GameManager::instance()->Localize()->GetLocalizeValue(key, {});
    }
    // The toast's text, when one shows.
    std::string toast() {
        std::string found;
        std::function<void(plat::Node&)> visit = [&](plat::Node& n) {
            if (auto* text = n.getComponent<plat::Text>(); text && n.activeInHierarchy())
                found = text->text();
            for (std::size_t i = 0; i < n.childCount(); ++i) visit(n.child(i));
        };
        visit(floatTips->node());
        return found;
    }
    std::vector<std::string> boxes() {
        std::vector<std::string> shownTexts;
        for (int i = 0; i < 6; ++i) {
            const std::string path =
                kBase + "Tran_Code/Tran_CodeTxtPar/Txt_Code" + std::to_string(i) + "/Txt";
            plat::Node* n = nodeOf(kPage, path);
            if (n && n->activeInHierarchy()) shownTexts.push_back(n->getComponent<plat::Text>()->text());
        }
        return shownTexts;
    }

    CustomTimer timers;
    ScriptedPhoneServices services;
    std::vector<SDKLoginResult> reported;
};

TEST_F(PhoneNumberLoginTest, TheSendButtonTurnsGreenAtElevenDisplayCharacters) {
    Page_PhoneNumberLogin* phone = openPage();
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(viewMisses(), 0U);
    struct Case {
        const char* typed;
        const char* kept;
        bool green;
    };
    const Case cases[] = {
        {"1380013800", "1380013800", false},
        {"13800138000", "13800138000", true},
        {"138001380001", "13800138000", true},             // a twelfth character is refused
        {"138001380\xC3\xA9", "138001380\xC3\xA9", true},  // a wide character counts two
        {"", "", false},
        {"1380013800\xC3\xA9", "", false},  // twelve wide: refused, the number before it stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeNumber(c.typed);
        EXPECT_EQ(phone->PhoneNumber(), c.kept);
        EXPECT_EQ(on("Tran_Phone/Btn_PhoneGreen"), c.green);
        EXPECT_EQ(on("Tran_Phone/Btn_PhoneGray"), !c.green);
    }
}

TEST_F(PhoneNumberLoginTest, TheCodeRequestsStatusesAsThePlayerSeesThem) {
    struct Case {
        std::int32_t status;
        bool codePanel;
        bool errorTip;
        const char* toastKey;  // none: no toast
        bool waiting;          // the 60-s countdown runs
    };
    const Case cases[] = {
        {0, true, false, nullptr, true},
        {3, false, true, "fangchenmi_021", false},
        {2, false, false, "fangchenmi_037", false},
        {1, false, false, "fangchenmi_038", true},
        {7, false, false, "fangchenmi_036", false},
        {2147483647, false, false, "fangchenmi_036", false},
    };
    ASSERT_NE(localized("fangchenmi_021"), localized("fangchenmi_036"));  // the toasts are told apart
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        timers.RemoveTimer(Page_PhoneNumberLogin::kCountdown, false);
        Page_PhoneNumberLogin* phone = openPage();
        ASSERT_NE(phone, nullptr);
        typeNumber("13800138000");
        services.codeStatus = c.status;
        ASSERT_TRUE(press(kPage, kBase + "Tran_Phone/Btn_PhoneGreen"));
        EXPECT_EQ(phone->State() == EPagePhoneNumberLoginState::Code, c.codePanel);
        EXPECT_EQ(on("Tran_Code"), c.codePanel);
        EXPECT_EQ(on("Tran_Phone/Txt_PhoneNumberErrorTips"), c.errorTip);
        if (c.toastKey != nullptr) {
            EXPECT_EQ(toast(), localized(c.toastKey));
        }
        EXPECT_EQ(timers.GetLeftTime(Page_PhoneNumberLogin::kCountdown), c.waiting ? 60 : 0);
        ASSERT_TRUE(press(kPage, kBase + "Btn_Close"));
        play(0.5);
    }
}

TEST_F(PhoneNumberLoginTest, APendingCodeRequestGreysItsButtonAndSendsOnce) {
    Page_PhoneNumberLogin* phone = openPage();
    ASSERT_NE(phone, nullptr);
    typeNumber("13800138000");
    services.codeStatus.reset();
    ASSERT_TRUE(press(kPage, kBase + "Tran_Phone/Btn_PhoneGreen"));
    EXPECT_FALSE(on("Tran_Phone/Btn_PhoneGreen"));
    EXPECT_TRUE(on("Tran_Phone/Btn_PhoneGray"));
    phone->OnPhoneGreenBtnClick();
    EXPECT_EQ(services.codeRequests.size(), 1U);
    services.answerCode(0);
    EXPECT_TRUE(on("Tran_Code"));
    EXPECT_TRUE(on("Tran_Code/Tran_CodeResend/Btn_CodeResendGray"));
}

TEST_F(PhoneNumberLoginTest, TheSixthCodeCharacterSendsAndAWrongCodeClearsTheBoxes) {
    Page_PhoneNumberLogin* phone = openPage();
    ASSERT_NE(phone, nullptr);
    typeNumber("13800138000");
    ASSERT_TRUE(press(kPage, kBase + "Tran_Phone/Btn_PhoneGreen"));
    services.loginStatus = 3;
    typeCode("12345");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(services.loginRequests.empty());
    typeCode("123456");
    EXPECT_EQ(services.loginRequests, std::vector<std::string>{"13800138000/123456"});
    EXPECT_TRUE(on("Tran_Code/Txt_CodeErrorTips"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(phone->Code(), "");
    EXPECT_EQ(input("Tran_Code/Ipt_Code")->text(), "");
    // The next character hides the tip again, the code having been empty.
    typeCode("6");
    EXPECT_FALSE(on("Tran_Code/Txt_CodeErrorTips"));
    // A seventh character is refused: the six before it stay, and nothing more is sent.
    services.loginStatus.reset();
    typeCode("654321");
    typeCode("6543210");
    EXPECT_EQ(phone->Code(), "654321");
    EXPECT_EQ(input("Tran_Code/Ipt_Code")->text(), "654321");
    EXPECT_EQ(services.loginRequests.size(), 2U);
    EXPECT_TRUE(reported.empty());
}

TEST_F(PhoneNumberLoginTest, ARightCodeReportsTheAccountAndKeepsTheNumberUnlogged) {
    ASSERT_NE(openPage(), nullptr);
    typeNumber("13800138000");
    ASSERT_TRUE(press(kPage, kBase + "Tran_Phone/Btn_PhoneGreen"));
    typeCode("123456");
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_TRUE(reported[0].IsLogin);
    EXPECT_EQ(reported[0].UserId, "13800138000");
    EXPECT_EQ(reported[0].Token, "ticket-secret");
    EXPECT_EQ(MemoryHelper::GetPhoneNumber(), std::optional<std::string>("13800138000"));
    for (const plat::LogLine& line : platform().log().lines()) {
        EXPECT_EQ(line.text.find("13800138000"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("ticket-secret"), std::string::npos) << line.text;
    }
}

TEST_F(PhoneNumberLoginTest, ReopeningDuringTheWaitShowsTheNumberPanelThenTheRestartedWait) {
    ASSERT_NE(openPage(), nullptr);
    typeNumber("13800138000");
    ASSERT_TRUE(press(kPage, kBase + "Tran_Phone/Btn_PhoneGreen"));
    ASSERT_TRUE(press(kPage, kBase + "Btn_Close"));
    play(0.5);
    for (int i = 0; i < 20; ++i) {
        runner.clock().advance(1.0);
        timers.HandleTimer();
    }
    EXPECT_EQ(timers.GetLeftTime(Page_PhoneNumberLogin::kCountdown), 40);
    Page_PhoneNumberLogin* again = openPage();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(on("Tran_Phone"));
    EXPECT_FALSE(on("Tran_Code"));
    typeNumber("13800138000");
    ASSERT_TRUE(press(kPage, kBase + "Tran_Phone/Btn_PhoneGreen"));
    EXPECT_TRUE(on("Tran_Code/Tran_CodeResend/Btn_CodeResendGray"));
    EXPECT_EQ(nodeOf(kPage, kBase + "Tran_Code/Tran_CodeResend/Btn_CodeResendGray/Txt_ResendTime")
                  ->getComponent<plat::Text>()
                  ->text(),
              "60s");
    for (int i = 0; i < 60; ++i) {
        runner.clock().advance(1.0);
        timers.HandleTimer();
    }
    EXPECT_TRUE(on("Tran_Code/Tran_CodeResend/Btn_CodeResendGreen"));
}

TEST_F(PhoneNumberLoginTest, TheCodeColourReachesEveryShownBox) {
    Page_PhoneNumberLogin* phone = openPage();
    ASSERT_NE(phone, nullptr);
    struct Case {
        const char* html;
        plat::Color colour;
    };
    const Case cases[] = {{"#FF0000", {1.0F, 0.0F, 0.0F, 1.0F}},
                          {"#00FF0080", {0.0F, 1.0F, 0.0F, 128.0F / 255.0F}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        phone->SetCodeTxtColor(c.html);
        for (int i = 0; i < 6; ++i) {
            plat::Node* n =
                nodeOf(kPage, kBase + "Tran_Code/Tran_CodeTxtPar/Txt_Code" + std::to_string(i) + "/Txt");
            ASSERT_NE(n, nullptr);
            const plat::Color got = n->getComponent<plat::Text>()->color();
            EXPECT_NEAR(got.r, c.colour.r, 1e-3);
            EXPECT_NEAR(got.g, c.colour.g, 1e-3);
            EXPECT_NEAR(got.a, c.colour.a, 1e-2);
        }
    }
}

}  // namespace phone_number_login_test
