// HttpWrapper: the free gift's advert award, counted and answered by the server.

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

namespace m3 {

namespace {

constexpr std::int32_t kFreeGiftSource = 29;  // ERecordSundryType: the free gift

}  // namespace

// Sends the action with the player's highest passed level, or without a level when no
// UserDataManager exists. The answer goes to OnAdsAwardResp only while the wrapper still exists.
// The callback runs only for an accepted answer, so a caller can't take it as a signal that the
// request has ended.
void HttpWrapper::RequestAdsAwardGet(const std::string& action,
                                     std::function<void(const std::string&)> onComplete) {
    auto req = std::make_shared<Proto_AdsAwardReq>();
    req->action = action;
    if (UserDataManager* player = UserDataManager::instance())
        req->cur_level = player->GetUserData().MaxPassLevelId;
    SendFlags flags;  // as the request's row says
    HttpRequest<Proto_AdsAwardResp>(
        req,
        [self = plat::Ref<HttpWrapper>(*this), action,
         onComplete = std::move(onComplete)](std::shared_ptr<Proto_AdsAwardResp> resp) {
            if (HttpWrapper* wrapper = self.get()) wrapper->OnAdsAwardResp(*resp, action, onComplete);
        },
        std::move(flags));
}

void HttpWrapper::OnAdsAwardResp(const Proto_AdsAwardResp& resp, const std::string& action,
                                 const std::function<void(const std::string&)>& onComplete) {
    LogUtil::LogFormat("RequestAdsAwardGet: status {0}", resp.status);
    if (resp.status != 0) return;
    // Paid once per award id: an answer given again (a replay, a retry) grants nothing more.
    if (resp.ap_id.empty() || resp.ap_id.size() > kMaxAwardIdBytes ||
        resp.ap_id.find('|') != std::string::npos || IsGrantedAwardId(resp.ap_id)) {
        // The length and '|' tests match those in storableId, so an id that RequestAwardSync would
        // refuse to store is turned away before anything is paid.
        LogUtil::LogWarning("RequestAdsAwardGet: an award without a new award id is passed over");
        return;
    }
    // The gift's counters are refreshed even if the action turns out to have no award. Without a
    // held FreeGiftAds record this step is skipped, and the award is still paid.
    if (FreeGiftAds) {
        Activity_FreeGift& gift = *FreeGiftAds;
        gift.count_video_gold = resp.count_video_gold;
        gift.count_video_energy = resp.count_video_energy;
        gift.gift_package_received = resp.gift_package_received;
        gift.limit_gift_package = resp.limit_gift_package;
        gift.gift_package_content = resp.gift_package_content;
        gift.time_to_next_reset = resp.time_to_next_reset;
        gift.cd_video_energy = resp.cd_video_energy;
        gift.award_video_get_energy = resp.award_video_get_energy;
        gift.award_video_get_gold = resp.award_video_get_gold;
        SetActivityDirty();
    }
    // The action given at request time picks the award: "get_gold" pays award_video_get_gold. Any
    // other action leaves the string empty, which logs an error and pays nothing.
    const std::string award = action == "get_energy" ? resp.award_video_get_energy
                              : action == "get_gold" ? resp.award_video_get_gold
                                                     : std::string();
    if (award.empty()) {
        LogUtil::LogError("RequestAdsAwardGet: no award for the action " + action);
    } else if (UserDataManager* player = UserDataManager::instance()) {
        player->ChangePropCount(std::string_view(award), kFreeGiftSource, false);
    }
    // Runs after the payment and puts the id in the stored granted list. An empty award still gets
    // this far, so its id is recorded too and the callback receives an empty string.
    RequestAwardSync(resp.ap_id);
    if (onComplete) onComplete(award);
}

}  // namespace m3
