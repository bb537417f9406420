#pragma once

// Activity_NewVersion: a newer app package exists (event 44). url and md5 come from the same
// reply: md5 checks the download for damage only, never that the package is ours (the
// self-update checks the package's signature).

#include "net/api/ActivityInfo.h"

#include <string>
#include <tuple>

namespace m3 {

struct ActivityNewVersionConfig {
    std::string package_name;
    std::string channel;
    std::string md5;
    std::string url;          // where the package downloads from
    std::string max_version;  // the newest app version

    static auto JsonMembers() {
        using C = ActivityNewVersionConfig;
        return std::tuple{jsonMember("package_name", &C::package_name), jsonMember("channel", &C::channel),
                          jsonMember("md5", &C::md5), jsonMember("url", &C::url),
                          jsonMember("max_version", &C::max_version)};
    }
};

class Activity_NewVersion : public ActivityInfoRecord<Activity_NewVersion> {
public:
    Activity_NewVersion() { event_id = EventId(EActivityType::NewVersion); }
    ActivityNewVersionConfig config;

    const std::string& GetOnlineVersion() const { return config.max_version; }
    const std::string& GetUpdateVersionUrl() const { return config.url; }
    const std::string& GetUpdateVersionMd5() const { return config.md5; }

    static auto OwnMembers() { return std::tuple{jsonMember("config", &Activity_NewVersion::config)}; }
};

}  // namespace m3
