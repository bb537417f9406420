/*
 * Collects the request header's values anew at each Read, so a changed player, account or token
 * shows in the next header without any notice to this class. Sources that can be absent are tested
 * first, and their fields then keep the defaults of ProtoHeaderValues. The services are held by
 * reference and must outlive this object.
 */
#include "net/api/GameHeaderSource.h"

#include "data/UserDataManager.h"
#include "net/address/CountryCodeHandler.h"
#include "net/api/ServerClientServices.h"

#include "core/app/AppPlatform.h"
#include "core/config/GameConfig.h"
#include "core/storage/MemoryHelper.h"
#include "core/storage/ProtectedStore.h"
#include "core/util/CommonHelper.h"

#include "platform/base/Services.h"
#include "platform/device/SystemInfo.h"

namespace m3 {

GameHeaderSource::GameHeaderSource(const ServerClientServices& services, std::function<std::int64_t()> now)
    : services_(services), now_(std::move(now)) {}

ProtoHeaderValues GameHeaderSource::Read() const {
    ProtoHeaderValues v;
    UserDataManager* player = UserDataManager::instance();
    if (player != nullptr) v.user_id = player->GetUserData().UserId;
    v.device_id = CommonHelper::GetDeviceId();
    if (now_) v.client_time = now_();
    // Tested before the whole group, because these values describe the build and
    // GameConfig::Current is used only once a configuration is known to exist.
    if (GameConfig::TryCurrent() != nullptr) {
        v.packagename = CommonHelper::GetPackageName();
        v.appversion = CommonHelper::GetAppVersion();
        v.platform = CommonHelper::GetProtoPlatform();
        v.channel = CommonHelper::GetChannel();
        v.appname = GameConfig::Current().AppName;
    }
    v.adjust_adid = services_.AdjustAdid();
    v.adjust_gpsadid = services_.AdjustGpsAdid();
    v.adjust_idfa = services_.AdjustIdfa();
    if (CountryCodeHandler* country = CountryCodeHandler::instance()) v.country = country->GetCountryCode();
    if (plat::Services* platform = AppPlatform::Current()) {
        v.systemversion = platform->systemInfo().operatingSystem;
        v.devicemodle = platform->systemInfo().deviceModel;
    }
    const std::string socialId = MemoryHelper::GetSocialId();
    const std::string socialType = MemoryHelper::GetSocialTypeStr();
    // The social id and type go out as a pair: with either one empty, or without player data, both
    // stay unset.
    if (player != nullptr && !socialId.empty() && !socialType.empty()) {
        v.social_id = socialId;
        v.social_type = socialType;
    }
    v.fb_name = services_.FacebookUserName();
    v.fb_email = services_.FacebookUserEmail();
    v.fb_gender = services_.FacebookUserGender();
    v.fb_age = services_.FacebookUserAge();
    v.res_version = services_.ResVersion();
    // Read from the store each time and not kept in a member, so a token replaced by a later
    // log-in is picked up.
    if (plat::Credentials* store = ProtectedStore::Current())
        v.session_token = store->secureGet(kSessionTokenKey);
    return v;
}

}  // namespace m3
