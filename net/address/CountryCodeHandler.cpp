#include "net/address/CountryCodeHandler.h"

#include "core/app/Loom.h"
#include "core/log/LogUtil.h"

#include "platform/Platform.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace m3 {

namespace {

struct Settings {
    std::mutex mutex;
    std::string host;
    std::function<std::string()> deviceCountry;
};

Settings& settings() {
    static Settings value;
    return value;
}

// "de_DE.UTF-8" gives "DE"; a locale without a territory gives "".
std::string countryOfLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        const std::string locale(value);
        const std::size_t underscore = locale.find('_');
        if (underscore == std::string::npos) return {};
        const std::size_t end = locale.find_first_of(".@", underscore);
        return locale.substr(underscore + 1,
                             end == std::string::npos ? std::string::npos : end - underscore - 1);
    }
    return {};
}

std::string textMember(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

void CountryCodeHandler::SetServiceHost(std::string host) {
    std::lock_guard lock(settings().mutex);
    settings().host = std::move(host);
}

std::string CountryCodeHandler::CountryCodeUrl() {
    std::lock_guard lock(settings().mutex);
    return settings().host.empty() ? std::string() : settings().host + kServicePath;
}

void CountryCodeHandler::SetDeviceCountrySource(std::function<std::string()> source) {
    std::lock_guard lock(settings().mutex);
    settings().deviceCountry = std::move(source);
}

void CountryCodeHandler::awake() {
    startTask(Repeat(), "GetCountryCodeFromNetwork");
}

plat::Task CountryCodeHandler::Repeat() {
    co_await plat::seconds(kFirstAskSeconds);
    for (;;) {
        GetCountryCodeFromNetwork();
        co_await plat::seconds(kRepeatSeconds);
    }
}

std::string CountryCodeHandler::GetCountryCode() {
    if (!networkCountryCode_.empty()) return networkCountryCode_;
    if (!localCountryCode_.empty()) return localCountryCode_;
    std::function<std::string()> source;
    {
        std::lock_guard lock(settings().mutex);
        source = settings().deviceCountry;
    }
    localCountryCode_ = source ? source() : countryOfLocale();
    LogUtil::Log("_localCountryCode = " + localCountryCode_);
    return localCountryCode_;
}

void CountryCodeHandler::GetCountryCodeFromNetwork() {
    if (!networkCountryCode_.empty()) return;
    const std::string url = CountryCodeUrl();
    if (url.empty()) {
        LogUtil::LogWarning("CountryCodeHandler: no address service is set");
        return;
    }
    startTask(IDoRequest(url), "CountryCodeRequest");
}

plat::Task CountryCodeHandler::IDoRequest(std::string url) {
    LogUtil::Log(url);
    auto request = std::make_shared<plat::WebRequest>(url, plat::WebMethod::Get);
    request->setTimeoutSeconds(kRequestTimeoutSeconds);
    request->setHeader("Content-Type", "application/json");
    request->setMaxBodyBytes(int64_t{1} << 20);  // an address answer is small
    platform().net().send(request);
    const plat::WebRequest* watched = request.get();
    co_await plat::until([watched] { return watched->isDone(); });
    LogUtil::Log("request.responseCode: " + std::to_string(request->responseCode()));
    if (request->result() == plat::WebResult::Success && request->responseCode() == 200) {
        // The answer names where the player is: only its size goes to the log.
        LogUtil::Log("url = " + url + ",responseMsgData size = " + std::to_string(request->text().size()));
        HandleAnswer(request->text());
    } else {
        LogUtil::LogError("DoGetRequest error,url = " + url + ",request.error:" + request->error());
    }
}

void CountryCodeHandler::HandleAnswer(const std::string& text) {
    if (text.empty()) return;
    struct Found {
        bool ok = false;
        std::string country;
        std::string region;
        std::string city;
    };
    auto found = std::make_shared<Found>();
    auto work = [text, found] {
        const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        if (!json.is_object()) return;
        const auto data = json.find("data");
        if (data == json.end() || !data->is_object()) return;
        found->ok = true;
        found->country = textMember(*data, "country");
        found->region = textMember(*data, "region");
        found->city = textMember(*data, "city");
    };
    auto then = [this, found] {
        if (!found->ok) return;
        networkCountryCode_ = found->country;
        region_ = found->region;
        city_ = found->city;
        // Region and city stay out of the log: they place the player.
        LogUtil::Log("_networkCountryCode = " + networkCountryCode_);
    };
    if (Loom* loom = Loom::Instance()) {
        loom->RunWorkThreadThenMainThread(*this, work, then);
    } else {
        work();
        then();
    }
}

}  // namespace m3
