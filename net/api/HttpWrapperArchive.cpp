// HttpWrapper: the archive upload, the award sync and the server's time.

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

#include <algorithm>
#include <unordered_set>

namespace m3 {

namespace {

bool storableId(std::string_view id) {
    return !id.empty() && id.size() <= HttpWrapper::kMaxAwardIdBytes &&
           id.find('|') == std::string_view::npos;
}

}  // namespace

// Uploads the archive as it stands at the moment of the call. False has the same meaning as in
// RequestUploadArchive.
bool HttpWrapper::RequestUploadArchiveRealTime(UploadCallback resp, bool enqueue, bool showLoading,
                                               bool showTipws) {
    UserDataManager* player = UserDataManager::instance();
    if (player == nullptr) {
        LogUtil::LogError("上传存档失败，UserId不能为空!!!");
        return false;
    }
    return RequestUploadArchive(player->GetArchiveRealTime(), std::move(resp), enqueue, showLoading,
                                showTipws);
}

// False means that no request was made and the callback will not run; true says only that the
// request was handed over, not that the upload succeeded.
bool HttpWrapper::RequestUploadArchive(const std::string& archive, UploadCallback resp, bool enqueue,
                                       bool showLoading, bool showTipws) {
    LogUtil::Log("上传存档!");
    UserDataManager* player = UserDataManager::instance();
    if (player == nullptr || player->GetUserData().UserId.value_or("").empty()) {
        LogUtil::LogError("上传存档失败，UserId不能为空!!!");
        return false;
    }
    // In the conflict state the server acts for the token's player: the archive waits for the
    // player's choice, and then goes only when it names that player (else it would be refused).
    if (loginState_ == ELoginState::ArchieveConflict &&
        (!conflictChosen_ || player->GetUserData().UserId.value_or("") != serverUserId_)) {
        // With serverUserId_ "B", a player whose UserId is "A" stops here even after the choice is
        // made. In other login states neither the choice nor the id is compared.
        LogUtil::Log("上传存档: the archive waits for the player's choice");
        return false;
    }
    auto req = std::make_shared<Proto_UploadArchiveReq>();
    req->archive = archive;
    SendFlags flags;
    flags.enQueue = enqueue;
    flags.isShowLoading = showLoading;
    flags.isShowDefaultRequestFailedTips = showTipws;
    HttpRequest<Proto_UploadArchiveResp>(req, std::move(resp), std::move(flags));
    return true;
}

// Unlike RequestUploadArchive, this takes the user id from the caller and sends it along in
// ActsFor, so the archive need not belong to the player now loaded. The conflict rule is the same,
// tested against the given id.
bool HttpWrapper::RequestUploadChosenArchive(const std::string& userId, const std::string& archive,
                                             UploadCallback resp) {
    LogUtil::Log("上传存档!");
    if (userId.empty()) {
        LogUtil::LogError("上传存档失败，UserId不能为空!!!");
        return false;
    }
    if (loginState_ == ELoginState::ArchieveConflict && (!conflictChosen_ || userId != serverUserId_)) {
        LogUtil::Log("上传存档: the archive waits for the player's choice");
        return false;
    }
    auto req = std::make_shared<Proto_UploadArchiveReq>();
    req->archive = archive;
    req->ActsFor = userId;
    SendFlags flags;
    flags.isShowLoading = true;
    flags.isShowDefaultRequestFailedTips = true;
    HttpRequest<Proto_UploadArchiveResp>(req, std::move(resp), std::move(flags));
    return true;
}

// Even a refused id ends in a sync, so ids still waiting from earlier awards get another attempt.
void HttpWrapper::RequestAwardSync(const std::string& id) {
    if (!storableId(id)) {
        LogUtil::LogError("RequestAwardSync error,award id refused, size = " + std::to_string(id.size()));
    } else {
        // The id is kept twice: among the ids waiting to be sent, which are dropped once the
        // server accepts them, and in the granted list, which outlives the sync.
        MemoryHelper::AddSyncAwardId(id);
        // Granted now: an answer that still lists it never offers it again.
        std::vector<std::string> granted = MemoryStore::GetStringListCache(kGrantedAwardIdListKey);
        // An id already listed is not added again and keeps its place, so its age for the trimming
        // below does not change.
        if (std::find(granted.begin(), granted.end(), id) == granted.end()) granted.push_back(id);
        // New ids go to the end, so the oldest are cut from the front: one id over the limit
        // removes exactly the first. An id trimmed away is no longer recognised as granted.
        if (granted.size() > kMaxGrantedAwardIds)
            granted.erase(granted.begin(), granted.end() - static_cast<std::ptrdiff_t>(kMaxGrantedAwardIds));
        MemoryStore::GenCachedStr(kGrantedAwardIdListKey, granted);
    }
    DoRequestAwardSync();
}

// The request goes out even with no ids waiting, because its answer also brings the awards the
// player has not yet received.
void HttpWrapper::DoRequestAwardSync() {
    if (!IsLogin()) return;
    std::vector<std::string> ids = MemoryHelper::GetSyncAwardIdList();
    auto req = std::make_shared<Proto_AwardSyncReq>();
    req->clist.reserve(ids.size());
    // The ids are copied here because the same list is moved into the callback below, which needs
    // it to know what to remove.
    for (const std::string& id : ids) req->clist.push_back({id});
    SendFlags flags;  // as the request's row says
    HttpRequest<Proto_AwardSyncResp>(
        req,
        [self = plat::Ref<HttpWrapper>(*this),
         carried = std::move(ids)](std::shared_ptr<Proto_AwardSyncResp> resp) {
            HttpWrapper* wrapper = self.get();
            if (wrapper == nullptr) return;
            // Only an answer of the server lets the ids go; a failed attempt is tried again with them.
            if (resp->RequestResult != EHttpRequestResult::Success || resp->status != 0) {
                LogUtil::Log("DoRequestAwardSync,status = " + std::to_string(resp->status) + ", ids kept");
                return;
            }
            wrapper->HandleAwardSync(*resp, carried);
        },
        std::move(flags));
}

// Removes the ids the server has accepted, then rebuilds the list of awards still to be offered to
// the player.
void HttpWrapper::HandleAwardSync(const Proto_AwardSyncResp& resp, const std::vector<std::string>& carried) {
    // Ids stored after this request was made stay for the next one.
    if (!carried.empty()) MemoryStore::RemoveStringListCache(kAwardIdListKey, carried);
    const std::vector<std::string> grantedList = MemoryStore::GetStringListCache(kGrantedAwardIdListKey);
    const std::unordered_set<std::string> granted(grantedList.begin(), grantedList.end());
    std::unordered_set<std::string> seen;
    // Each accepted answer replaces the former list, so awards no longer listed by the server
    // disappear from it.
    NotGetSyncAwards.clear();
    for (const AwardSyncRespData& data : resp.slist) {
        // The order of the tests matters: an id enters seen only after passing the first two. If
        // "a" comes first with status 1 and then with status 0, the second entry is still kept; a
        // third with status 0 is dropped.
        if (data.status != 0 || granted.count(data.id) > 0 || !seen.insert(data.id).second) continue;
        // Tested after the filters, so the error is logged only when an award that would have been
        // kept is left over.
        if (NotGetSyncAwards.size() >= kMaxSyncAwards) {
            LogUtil::LogError(
                "DoRequestAwardSync: more awards than are kept, the rest wait for the next sync");
            break;
        }
        LogUtil::Log("收到客户端未领取奖励:" + data.id);
        NotGetSyncAwards.push_back(data);
    }
    if (!NotGetSyncAwards.empty()) MessageDispatcher::SendMessage("RECIEVE_SYNC_AWARD_EMAIL");
}

// The repetition may start before login: RequestServerTime returns at once while nobody is logged
// in, and a later round does the work.
void HttpWrapper::EnableCommonCheck() {
    Repeat("RequestServerTime", 0.0, 600.0, [this] { RequestServerTime(); });
}

void HttpWrapper::RequestServerTime() {
    if (!IsLogin()) return;
    LogUtil::Log("请求游戏服务器时间!");
    HttpRequest<Proto_ServerTimeResp>(
        std::make_shared<Proto_ServerTimeReq>(),
        [self = plat::Ref<HttpWrapper>(*this)](std::shared_ptr<Proto_ServerTimeResp> resp) {
            HttpWrapper* wrapper = self.get();
            if (wrapper == nullptr) return;
            LogUtil::LogFormat("请求游戏服务器时间返回!resp.server_timestamp = {0}", resp->server_timestamp);
            // A made-up or refused answer holds no time: the clock stays as it is.
            if (resp->RequestResult != EHttpRequestResult::Success || resp->status != 0 ||
                resp->server_timestamp <= 0)
                return;
            // The integer division drops the remainder, so 1500 is passed on as 1. With no
            // serverTime_ handler set, the answer is ignored.
            if (wrapper->serverTime_) wrapper->serverTime_(resp->server_timestamp / 1000);
        });
}

}  // namespace m3
