#pragma once

// CountryCodeHandler: the player's country, asked of the address-information service every 5 s
// until it has answered with one; until then the device's own country stands in. The service is
// reached over HTTPS only (plain HTTP where HttpClient allows it, in debug builds).

#include "core/app/SingletonBehaviourWhenNeed.h"

#include "platform/loop/Task.h"

#include <functional>
#include <string>

namespace m3 {

class CountryCodeHandler : public SingletonBehaviourWhenNeed<CountryCodeHandler> {
public:
    static constexpr const char* kServicePath = "/prod/getAddressInfo";
    static constexpr double kRequestTimeoutSeconds = 20.0;
    static constexpr double kFirstAskSeconds = 1.0;
    static constexpr double kRepeatSeconds = 5.0;

    // The service's scheme and host, a setting ("https://host"); empty: the service is not asked.
    static void SetServiceHost(std::string host);
    static std::string CountryCodeUrl();
    // Where the device's country comes from; the default reads the locale of the environment.
    static void SetDeviceCountrySource(std::function<std::string()> source);

    std::string GetCountryCode();
    const std::string& GetRegion() const { return region_; }
    const std::string& GetCity() const { return city_; }

    void GetCountryCodeFromNetwork();

protected:
    void awake() override;

private:
    plat::Task Repeat();
    plat::Task IDoRequest(std::string url);
    void HandleAnswer(const std::string& text);

    std::string localCountryCode_;
    std::string networkCountryCode_;
    std::string region_;
    std::string city_;
};

}  // namespace m3
