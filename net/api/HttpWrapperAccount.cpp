// HttpWrapper: gift codes, the profile the server shows in ranks, and the phone-number log-in.
// No gift code, phone number or verification code is ever logged.

#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/util/CommonHelper.h"

namespace m3 {

namespace {

constexpr std::int32_t kCDKeyAwardSource = 33;  // ERecordSundryType: the gift code

// The result is a view into the caller's characters, so it must not outlive them. Blanks inside
// the text stay: " AB C\n" gives "AB C", and a text of blanks alone gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// The tips of each gift-code refusal; status 7 fills in the level the code asks for.
const char* cdkeyTips(std::int32_t status) {
    // The keys do not follow the status order: 5 gives cdk_009 and 7 gives cdk_008. Null marks a
    // status without a text of its own, and the reply handler relies on that to choose its
    // fallback.
    switch (status) {
        case 2: return "cdk_005";
        case 3: return "cdk_006";
        case 4: return "cdk_007";
        case 5: return "cdk_009";
        case 6: return "cdk_010";
        case 7: return "cdk_008";
        case 8: return "cdk_011";
        default: return nullptr;
    }
}

}  // namespace

void HttpWrapper::RequestExchangeCDKey(const std::string& key, std::function<void()> onSuccess) {
    const std::string_view code = trimmed(key);
    // The size is counted in bytes and after trimming, so blanks pasted around a code do not count
    // towards the limit.
    if (code.empty() || code.size() > kMaxCDKeyBytes) {
        // No code is that long: answered as an unknown one, without asking the server.
        LogUtil::LogWarning("RequestExchangeCDKey: code refused, size = " + std::to_string(code.size()));
        // The text of status 2 is borrowed, so a refusal made here reads the same as the server's.
        if (services_ != nullptr) services_->ShowTips(cdkeyTips(2), std::nullopt, "common_ok");
        return;
    }
    auto req = std::make_shared<Proto_ExchangeCDKeyReq>();
    // The view points into key, which belongs to the caller; the request needs a string of its own
    // because it is held beyond this call.
    req->key = std::string(code);
    if (UserDataManager* player = UserDataManager::instance())
        req->level = player->GetUserData().MaxPassLevelId;
    // The reply can arrive after the wrapper is gone, so the closure holds a Ref and tests it
    // instead of capturing a bare this. Without a wrapper the reply is dropped and onSuccess does
    // not run.
    HttpRequest<Proto_ExchangeCDKeyResp>(
        req, [self = plat::Ref<HttpWrapper>(*this),
              onSuccess = std::move(onSuccess)](std::shared_ptr<Proto_ExchangeCDKeyResp> resp) {
            if (HttpWrapper* wrapper = self.get()) wrapper->OnReceiveExchangeCDKeyCallback(*resp, onSuccess);
        });
}

void HttpWrapper::OnReceiveExchangeCDKeyCallback(const Proto_ExchangeCDKeyResp& resp,
                                                 std::function<void()> onSuccess) {
    // Logged ahead of the result check, so failed attempts leave a line as well.
    LogUtil::LogFormat("OnReceiveExchangeCDKeyCallback,resp.status = {0}", resp.status);
    if (resp.RequestResult != EHttpRequestResult::Success) return;  // the failure page was shown
    if (resp.status != 0) {
        // A status the table does not know is a server that did not answer properly: the player
        // still gets a word, as for a failed request.
        const char* known = cdkeyTips(resp.status);
        const char* tips = known != nullptr ? known : "quest_net_fail";
        if (services_ != nullptr)
            services_->ShowTips(
                tips,
                resp.status == 7 ? std::optional<std::string>(std::to_string(resp.level)) : std::nullopt,
                "common_ok");
        return;
    }
    // Paid once per award id: an answer given again grants nothing more.
    if (resp.ap_id.empty() || resp.ap_id.size() > kMaxAwardIdBytes ||
        resp.ap_id.find('|') != std::string::npos || IsGrantedAwardId(resp.ap_id)) {
        LogUtil::LogWarning("OnReceiveExchangeCDKeyCallback: an award without a new award id is passed over");
        return;
    }
    // The same list is granted first and shown afterwards. The grant has to come before the move
    // into data.Awards, which leaves this list without its contents.
    std::vector<Award> awards = CommonHelper::ConvertAwards<Award>(resp.award, TableItemCatalog());
    if (UserDataManager* player = UserDataManager::instance())
        player->ChangePropCount(&awards, kCDKeyAwardSource, true);
    // Sent after the grant and before the services check, so the sync goes out even when no page
    // can be opened.
    RequestAwardSync(resp.ap_id);
    if (services_ == nullptr) return;
    GeneralAwardData data;
    data.Awards = std::move(awards);
    data.ShowType = EGeneralAwardShowType::AppearInPlace;
    data.IsFlyInPageCity = false;
    // onSuccess waits for the award page to close; it does not run when the reply arrives. With no
    // services there is no page, and so no call.
    data.HandleOnCloseAction = [onSuccess = std::move(onSuccess)] {
        if (onSuccess) onSuccess();
    };
    services_->OpenAwardGeneral(std::move(data));
}

void HttpWrapper::RequestUpdateUserInfo() {
    // Without a log-in neither the request nor the member info refresh below happens.
    if (!IsLogin()) return;
    auto req = std::make_shared<Proto_UpdateUserInfoReq>();
    if (UserDataManager* player = UserDataManager::instance()) {
        // A player without a name is sent as an empty string.
        req->name = player->GetUserData().UserName.value_or("");
        req->avatar = player->GetUserHead();
    }
    HttpRequest(req);
    // Runs right after the request is handed over, without waiting for an answer.
    if (services_ != nullptr) services_->SetMyMemberInfo();
}

// Uses the same message as the log-in but leaves verify_code unset. The closure holds the two
// callbacks and no wrapper, and either callback may be empty.
void HttpWrapper::RequestPhoneNumberVerifyCode(const std::string& number, std::function<void()> onSuccess,
                                               std::function<void(std::int32_t)> onError) {
    auto req = std::make_shared<Proto_PhoneNumberLoginReq>();
    req->phone_num = number;
    HttpRequest<Proto_PhoneNumberLoginResp>(
        req, [onSuccess = std::move(onSuccess),
              onError = std::move(onError)](std::shared_ptr<Proto_PhoneNumberLoginResp> resp) {
            LogUtil::LogFormat("OnReceivePhoneNumberVerifyCodeResp,resp.status = {0}", resp->status);
            if (resp->status == 0) {
                if (onSuccess) onSuccess();
            } else if (onError) {
                onError(resp->status);
            }
        });
}

void HttpWrapper::RequestPhoneNumberLogin(const std::string& number, const std::string& code,
                                          std::function<void(std::string, std::string)> onSuccess,
                                          std::function<void(std::int32_t)> onError) {
    auto req = std::make_shared<Proto_PhoneNumberLoginReq>();
    req->phone_num = number;
    req->verify_code = code;
    HttpRequest<Proto_PhoneNumberLoginResp>(
        req, [onSuccess = std::move(onSuccess),
              onError = std::move(onError)](std::shared_ptr<Proto_PhoneNumberLoginResp> resp) {
            LogUtil::LogFormat("OnReceivePhoneNubmerLogin,resp.status = {0}", resp->status);
            if (resp->status == 0) {
                // The caller gets the number and token from the reply, not the number it passed
                // in.
                if (onSuccess) onSuccess(resp->phone_num, resp->social_token);
            } else if (onError) {
                onError(resp->status);
            }
        });
}

}  // namespace m3
