#pragma once

// Page_PhoneNumberLogin: the phone-number road of social log-in. The player types an 11-character
// number (a character above code 127 counts two), asks for a code, types the six characters and
// the sixth sends them; the account id and the number's credential the server answers go to the
// success report of the opener. The resend wait is a shared 60-s countdown that outlives the page.
// A button whose request is pending shows its waiting look. The number is never logged.
//
// Arguments: [0] a std::shared_ptr<PagePhoneNumberLoginData>. Main thread only.

#include "sdk/login/LoginSDKManager.h"

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3::plat {
class InputField;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class CustomTimer;

// What the page asks of the game: the two server requests and the countdowns.
class PhoneNumberLoginServices {
public:
    virtual ~PhoneNumberLoginServices() = default;
    virtual void RequestCode(const std::string& number, std::function<void()> onSuccess,
                             std::function<void(std::int32_t)> onError) = 0;
    virtual void RequestLogin(const std::string& number, const std::string& code,
                              std::function<void(std::string id, std::string credential)> onSuccess,
                              std::function<void(std::int32_t)> onError) = 0;
    virtual CustomTimer* Countdowns() = 0;

    static void Install(PhoneNumberLoginServices* services);  // borrowed; none: requests fail
    static PhoneNumberLoginServices* Current();
};

enum class EPagePhoneNumberLoginState : std::int32_t { PhoneNumber = 0, Code = 1 };

class Page_PhoneNumberLogin : public MyUIBase {
public:
    static constexpr int PHONE_NUMBER_LENGTH = 11;
    static constexpr int CODE_LENGTH = 6;
    static constexpr const char* kCountdown = "PHONENUMBER_LOGIN_END_COUNTDOWN";
    static constexpr const char* kListenerKey = "Page_PhoneNumberLogin";
    static constexpr std::int64_t kWaitSeconds = 60;

    Page_PhoneNumberLogin();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void InitData(const ui::WindowArgs& args) override;
    void OnAutoLoadedUIObj() override;
    void OnRelease() override;

    void FreshState();
    void CheckPhoneNumberLength();
    void CheckCodeSendTime();
    void LoadLeftTimeInfo();
    void RefreshCodeTxt();
    // Every code box's text in this colour (an HTML colour text).
    void SetCodeTxtColor(std::string_view color);
    void OnPhoneNumberValueChanged(const std::string& value);
    void OnPhoneNumberEndEdit(const std::string& value);
    void OnCodeValueChanged(const std::string& value);
    void OnPhoneGreenBtnClick();

    EPagePhoneNumberLoginState State() const { return _pageState; }
    const std::string& PhoneNumber() const { return _phoneNumber; }
    const std::string& Code() const { return _code; }

    plat::Ref<plat::Node> Img_FrameBg, Img_Frame, Btn_Close;
    plat::Ref<plat::Node> Tran_Phone, Txt_PhoneNumberErrorTips, Btn_PhoneGreen, Btn_PhoneGray;
    plat::Ref<plat::InputField> Ipt_PhoneNumber;
    plat::Ref<plat::Node> Tran_Code, Txt_CodeErrorTips, Tran_CodeTxtPar, Tran_CodeSend, Btn_CodeSendGreen,
        Btn_CodeSendGray, Tran_CodeResend, Btn_CodeResendGreen, Btn_CodeResendGray;
    plat::Ref<plat::InputField> Ipt_Code;
    plat::Ref<plat::Text> Txt_ResendTime;

private:
    void RestartCountdown();
    void Toast(const char* key);
    void ShowSendButton(const plat::Ref<plat::Node>& green, const plat::Ref<plat::Node>& gray, bool ready);

    std::shared_ptr<PagePhoneNumberLoginData> _data;
    std::string _phoneNumber;
    std::string _code;
    EPagePhoneNumberLoginState _pageState = EPagePhoneNumberLoginState::PhoneNumber;
    std::vector<plat::Ref<plat::Text>> _codeTxts;
    bool _codePending = false;   // a code request waits for its answer
    bool _loginPending = false;  // a log-in request waits for its answer
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace m3
