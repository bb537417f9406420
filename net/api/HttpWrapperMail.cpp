// HttpWrapper: the mailbox (mails, life mails, announcements) and the client's own award mails.

#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/config/GameConfig.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/CommonHelper.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace m3 {

namespace {

constexpr std::int32_t kMailAwardSource = 26;  // ERecordSundryType: the mail award

// The match is exact and case-sensitive. HandleOpenEmail uses it to split one award list into two
// ChangePropCount calls.
bool isCurrency(std::string_view id) {
    return id == "Gold" || id == "Energy" || id == "InfiniteEnergy";
}

// The stored announcements that the reply still lists.
std::vector<AnnounceInfo> listedOnly(std::vector<AnnounceInfo> stored,
                                     const std::vector<AnnounceInfo>& reply) {
    // The reply's ids go into a set first, so the stored list is filtered in one pass and keeps
    // its order. Stored a, b against a reply of b, c leaves b; an empty reply leaves nothing.
    std::unordered_set<std::string> ids;
    for (const AnnounceInfo& info : reply) ids.insert(info.id);
    std::erase_if(stored, [&ids](const AnnounceInfo& info) { return ids.count(info.id) == 0; });
    return stored;
}

// Compares ids alone, so an announcement whose other fields have changed still counts as held.
bool holdsId(const std::vector<AnnounceInfo>& list, const std::string& id) {
    return std::any_of(list.begin(), list.end(), [&id](const AnnounceInfo& info) { return info.id == id; });
}

}  // namespace

// Matches the whole id against the stored list, which is fetched at each call. HandleOpenEmail
// relies on this to pass over an award that was granted earlier.
bool HttpWrapper::IsGrantedAwardId(std::string_view id) {
    const std::vector<std::string> granted = MemoryStore::GetStringListCache(kGrantedAwardIdListKey);
    return std::find(granted.begin(), granted.end(), id) != granted.end();
}

// Gives a default only to a slot that is still empty, so a handler set before this call stays in
// place. The lambdas hold a plain this, so a copy of a slot must not outlive the wrapper.
void HttpWrapper::FillServiceSlots() {
    const auto fill = [](std::function<void()>& slot, std::function<void()> call) {
        if (!slot) slot = std::move(call);
    };
    fill(slots_.InitEmailPanel, [this] { LoadClientAwardEmails(); });
    fill(slots_.InitDailySignPanel, [this] { InitDailySign(); });
    fill(slots_.RequestGetEmail, [this] { RequestGetEmail(); });
    fill(slots_.RequestDailySignInfo, [this] { RequestDailySignInfo(); });
    fill(slots_.RequestUpdateUserInfo, [this] { RequestUpdateUserInfo(); });
    fill(slots_.RequestShopMaxLevelInfo, [this] { RequestShopMaxLevelInfo(); });
}

// Loading is all or nothing: entries are read into a local list, which replaces ClientAwardEmails
// only when each one is readable. Empty or unreadable text leaves the member as it was.
void HttpWrapper::LoadClientAwardEmails() {
    const std::string text = MemoryHelper::GetClientAwardEmail().value_or("");
    if (text.empty()) return;
    // With the last argument false, malformed text gives a discarded value instead of an
    // exception. Such a value is not an array, so it ends in the error branch below.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    std::vector<ClientAwardEmail> list;
    bool readable = json.is_array();
    if (readable) {
        for (const nlohmann::json& item : json) {
            // The object test must come first, because value() throws on anything else. A missing
            // key yields the null default, which is not a string, so absent and wrongly typed
            // fields are refused alike.
            if (!item.is_object() || !item.value("From", nlohmann::json()).is_string() ||
                !item.value("Award", nlohmann::json()).is_string()) {
                readable = false;
                break;
            }
            list.push_back({item["From"].get<std::string>(), item["Award"].get<std::string>()});
        }
    }
    if (!readable) {
        LogUtil::LogError("InitEmailPanel: ClientAwardEmail is not a list of award mails");
        return;
    }
    ClientAwardEmails = std::move(list);
}

void HttpWrapper::EnableEmailCheck() {
    // Goes through the slot instead of calling the method directly, so a handler that took the
    // place of the default is the one that gets polled.
    Repeat("RequestGetEmail", 3.0, 60.0, [this] { Slot(slots_.RequestGetEmail); });
}

std::string HttpWrapper::GetLanguageStr() {
    // Any language type other than Zh_cn is sent as "en".
    return MemoryHelper::GetLanguageType() == ELanguageType::Zh_cn ? "zh_cn" : "en";
}

void HttpWrapper::RequestGetEmail() {
    // Without a login no request goes out and GET_EMAIL_CALLBACK is not sent.
    if (!IsLogin()) return;
    auto req = std::make_shared<Proto_GetEmailReq>();
    req->language = GetLanguageStr();
    HttpRequest<Proto_GetEmailResp>(
        req, [self = plat::Ref<HttpWrapper>(*this)](std::shared_ptr<Proto_GetEmailResp> resp) {
            // The reply comes later, so the wrapper is looked up again through the reference and
            // the reply is dropped when it is gone.
            if (HttpWrapper* wrapper = self.get()) wrapper->OnGetEmailResp(resp);
        });
}

bool HttpWrapper::IsAllowedJumpUrl(std::string_view url) const {
    // There are two ways to be accepted: the "jump_url" address check, or a link in the app's own
    // scheme, built from the package name. Without a config or a package name the second way is
    // closed.
    if (IsAllowedAddress("jump_url", url)) return true;
    const GameConfig* config = GameConfig::TryCurrent();
    if (config == nullptr || config->PackageName.empty()) return false;
    const std::string scheme = config->PackageName + "://";
    if (url.size() <= scheme.size()) return false;
    // The scheme is compared without regard to case. The casts matter because tolower is undefined
    // for a negative char.
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) !=
            std::tolower(static_cast<unsigned char>(scheme[i])))
            return false;
    // Spaces, control characters and backslashes are refused anywhere in the link. The cast keeps
    // bytes above 127 from comparing as negative, which would refuse them too where char is
    // signed.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\\'; });
}

void HttpWrapper::OnGetEmailResp(const std::shared_ptr<Proto_GetEmailResp>& proto) {
    LogUtil::LogFormat("接收到邮件列表返回!,proto.status = {0}", proto->status);
    // Only the server's answer says what the mailbox holds; a failure empties nothing.
    if (proto->RequestResult != EHttpRequestResult::Success || proto->status != 0) {
        LogUtil::Log("OnGetEmailResp: no mailbox in this reply, the last one is kept");
        return;
    }
    // Links are checked in place before the reply becomes EmailData. A refused link is blanked,
    // but its announcement stays in the list.
    for (AnnounceInfo& info : proto->announces) {
        if (info.jump_url.empty() || IsAllowedJumpUrl(info.jump_url)) continue;
        LogUtil::LogWarning("OnGetEmailResp: announcement link dropped, id = " + info.id);
        info.jump_url.clear();
    }
    // EmailData shares this object with proto, so taking the life mails out of proto->emails below
    // takes them out of the mailbox as well.
    EmailData = proto;

    const std::string opened = MemoryHelper::GetOpenedAnnounceEmailList().value_or("");
    LogUtil::Log("openedValue = " + opened);
    // The pruned list is kept in memory and not written back here; the stored text catches up when
    // OpenAnnounceEmail next adds an entry.
    OpendAnnouceEmailList = listedOnly(ReadAnnounceList(opened), proto->announces);
    const std::string popuped = MemoryHelper::GetTodayPopupedAnnounceEmailList().value_or("");
    LogUtil::Log("todayPopupedValue = " + popuped);
    TodayPopupedAnnouceEmailList = listedOnly(ReadAnnounceList(popuped), proto->announces);

    // Life mails leave the mailbox, last first. Each is handed on once: its id stays known while
    // the server lists it, so a fetch before its open has gone through gives no second life.
    std::vector<EmailInfo> lives;
    std::vector<EmailInfo>& emails = proto->emails;
    for (auto it = emails.rbegin(); it != emails.rend(); ++it)
        if (it->type == kLifeEmailType) lives.push_back(*it);
    std::erase_if(emails, [](const EmailInfo& mail) { return mail.type == kLifeEmailType; });
    std::set<std::string> listed;
    std::vector<EmailInfo> fresh;
    for (EmailInfo& mail : lives) {
        // A repeated id within one reply is taken once. With a already known and a reply of a, b,
        // b, the reversed walk meets b, b, a: listed becomes a and b, fresh holds one b.
        if (!listed.insert(mail.id).second) continue;
        if (lifeEmailIds_.count(mail.id) == 0) fresh.push_back(std::move(mail));
    }
    // Replaced, not merged, so ids the server has stopped listing are forgotten. A failed reply
    // returns earlier and leaves the known ids alone.
    lifeEmailIds_ = std::move(listed);
    if (!fresh.empty()) {
        LogUtil::LogFormat("OnGetEmailResp energyEmails.count= {0}", fresh.size());
        auto open = std::make_shared<Proto_OpenemailReq>();
        std::vector<EnergyData> energy;
        for (const EmailInfo& mail : fresh) {
            open->open_list.push_back({mail.id});
            energy.push_back({mail.id, mail.created_at, mail.from_name, 0});
        }
        // Unseen by the player: queued, no spinner and no tips (the caller's columns of the row).
        SendFlags flags;
        flags.enQueue = true;
        HttpRequest(open, std::move(flags));
        // Runs as soon as the open request is handed over, without waiting for its answer.
        if (services_ != nullptr) services_->UpDateEnergyListData(energy);
    }
    // Sent last, so listeners find the trimmed mailbox and the pruned announcement lists. It goes
    // out for each accepted reply, with or without life mails.
    MessageDispatcher::SendMessage("GET_EMAIL_CALLBACK");
}

void HttpWrapper::RequestOpenEmail(const std::vector<OpenEmailInfo>& ls, OpenEmailCallback resp,
                                   bool isAwardWindow) {
    auto req = std::make_shared<Proto_OpenemailReq>();
    req->open_list = ls;
    SendFlags flags;  // opened by the player: unqueued, with the spinner and the tips
    flags.isShowLoading = true;
    flags.isShowDefaultRequestFailedTips = true;
    HttpRequest<Proto_OpenemailResp>(
        req,
        [self = plat::Ref<HttpWrapper>(*this), ls, resp = std::move(resp),
         isAwardWindow](std::shared_ptr<Proto_OpenemailResp> reply) {
            // The mailbox and the player's counts are updated before the caller's callback runs.
            // The callback gets the reply whatever its status, even when the wrapper is gone.
            if (HttpWrapper* wrapper = self.get()) wrapper->HandleOpenEmail(*reply, ls, isAwardWindow);
            if (resp) resp(reply);
        },
        std::move(flags));
}

void HttpWrapper::HandleOpenEmail(const Proto_OpenemailResp& resp, const std::vector<OpenEmailInfo>& ls,
                                  bool isAwardWindow) {
    // A failed open leaves the mails and their rows as they were, to be claimed again.
    if (resp.RequestResult != EHttpRequestResult::Success || resp.status != 0) return;
    // Mails leave by the ids asked for, not by the award entries, so a mail without an award goes
    // too. With no mailbox loaded this step is skipped and the awards are still handled.
    if (EmailData) {
        for (const OpenEmailInfo& item : ls) {
            auto& emails = EmailData->emails;
            const auto found = std::find_if(emails.begin(), emails.end(),
                                            [&item](const EmailInfo& mail) { return mail.id == item.id; });
            if (found == emails.end()) continue;
            // Copied before the erase, which invalidates found, because the message still needs
            // the mail's contents.
            const EmailInfo mail = *found;
            emails.erase(found);
            MessageDispatcher::SendMessage(this, "DELETE_EMAIL", mail);
        }
    }
    // Each asked-for mail pays once, and only under an award id not granted before: an entry
    // for another mail, a repeated one or a replayed answer grants nothing.
    std::unordered_set<std::string> asked;
    for (const OpenEmailInfo& item : ls) asked.insert(item.id);
    std::unordered_set<std::string> paid;
    std::vector<Award> all;
    for (const AwardInfo& entry : resp.award_list) {
        // The insert runs only for an id that was asked for, and it marks the mail before the
        // award id is examined. An entry refused below therefore uses up its mail's turn. Asked
        // for m1 and m2, with entries m1, m1, m3, only the first m1 gets past this test.
        if (asked.count(entry.id) == 0 || !paid.insert(entry.id).second) {
            LogUtil::LogWarning("RequestOpenEmail: an award entry for a mail not asked for is passed over");
            continue;
        }
        if (entry.ap_id.empty() || entry.ap_id.size() > kMaxAwardIdBytes ||
            entry.ap_id.find('|') != std::string::npos || IsGrantedAwardId(entry.ap_id)) {
            LogUtil::LogWarning("RequestOpenEmail: an award without a new award id is passed over");
            continue;
        }
        const std::vector<Award> awards = CommonHelper::ConvertAwards<Award>(entry.award, TableItemCatalog());
        all.insert(all.end(), awards.begin(), awards.end());
        // Called once for each accepted entry, even if its award converted to nothing, and before
        // the player's counts change below.
        RequestAwardSync(entry.ap_id);
    }
    if (all.empty()) return;
    std::vector<Award> currencies;
    std::vector<Award> rest;
    // The conditional picks a vector by reference, so order is kept within each group: Gold, a
    // prop, Energy gives currencies Gold, Energy and rest the prop.
    for (const Award& award : all) (isCurrency(award.Id) ? currencies : rest).push_back(award);
    if (UserDataManager* player = UserDataManager::instance()) {
        if (!rest.empty()) player->ChangePropCount(&rest, kMailAwardSource, true);
        if (!currencies.empty()) player->ChangePropCount(&currencies, kMailAwardSource, true);
    }
    // The window gets the undivided list in the order of the reply.
    if (isAwardWindow && services_ != nullptr) services_->ShowAwardWindow(all, 1, true);
}

// Opened and popped up are two separate records. An auto-popup announcement that was opened
// earlier but is not yet in today's list skips the first block and is still added by the second.
void HttpWrapper::OpenAnnounceEmail(const AnnounceInfo* info) {
    if (info == nullptr) return;
    if (!holdsId(OpendAnnouceEmailList, info->id)) {
        OpendAnnouceEmailList.push_back(*info);
        // The whole list is rewritten, which also drops from storage the entries that
        // OnGetEmailResp pruned.
        const std::string value = WriteAnnounceList(OpendAnnouceEmailList);
        MemoryHelper::SetOpenedAnnounceEmailList(value);
        LogUtil::Log("value1 = " + value);
        MessageDispatcher::SendMessage(this, "OPEN_ANNOUNCE_EMAIL", *info);
    }
    if (info->is_auto_popup && !holdsId(TodayPopupedAnnouceEmailList, info->id)) {
        TodayPopupedAnnouceEmailList.push_back(*info);
        const std::string value = WriteAnnounceList(TodayPopupedAnnouceEmailList);
        MemoryHelper::SetTodayPopupedAnnounceEmailList(value);
        LogUtil::Log("value2 = " + value);
    }
}

void HttpWrapper::AddClientAwardEmail(const ClientAwardEmail& data) {
    // Equal mails are not merged: adding the same one twice stores two entries.
    ClientAwardEmails.push_back(data);
    SaveClientAwardEmail();
}

void HttpWrapper::SaveClientAwardEmail() {
    if (ClientAwardEmails.empty()) {
        // An empty list is stored as empty text, which LoadClientAwardEmails takes as nothing to
        // load.
        MemoryHelper::SetClientAwardEmail("");
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    // LoadClientAwardEmails requires these two keys with string values; change them in both places
    // or saved mails will not load.
    for (const ClientAwardEmail& mail : ClientAwardEmails)
        list.push_back({{"From", mail.From}, {"Award", mail.Award}});
    MemoryHelper::SetClientAwardEmail(list.dump());
}

void HttpWrapper::RemoveClientAwardEmail(const ClientAwardEmail& data) {
    if (ClientAwardEmails.empty()) return;
    // Removes the first equal entry, so one of two duplicates stays. When none is found, storage
    // is not rewritten.
    const auto found = std::find(ClientAwardEmails.begin(), ClientAwardEmails.end(), data);
    if (found == ClientAwardEmails.end()) {
        LogUtil::LogError("移除ClientAwardEmail出错，信息不存在于列表。" + data.From + "," + data.Award);
        return;
    }
    ClientAwardEmails.erase(found);
    SaveClientAwardEmail();
}

}  // namespace m3
