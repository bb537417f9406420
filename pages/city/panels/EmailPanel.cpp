// The mail button: shown while something waits in the mail box, with a red mark; a tap shows the
// unread announcements one by one before the mail list. Announcements the server marks for it pop
// up by themselves, each once a day, one after the other through the city's queue.

#include "pages/city/Page_City.h"
#include "pages/city/panels/PanelBadge.h"
#include "shell/PageHelpers.h"

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/log/LogUtil.h"
#include "core/storage/TimeKeys.h"

#include "platform/scene/Node.h"

#include <any>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace m3 {

namespace {

// Works from the mail data held by HttpWrapper, which this code reads but does not change. A
// finished fetch refreshes the button and then looks for announcements to pop up; the other
// messages refresh the button only. Pop-ups form a chain: each queued action shows one
// announcement and passes on a callback that looks for the next. The chain ends because the ids
// already shown are kept in _poppedAnnounces and left out of the next search.
constexpr std::string_view kEmailReloads[] = {"DELETE_EMAIL", "RECIEVE_SYNC_AWARD_EMAIL",
                                              "OPEN_ANNOUNCE_EMAIL"};
constexpr std::string_view kEmailFetched = "GET_EMAIL_CALLBACK";
constexpr float kAnnounceDelay = 0.2f;

// Gives the opened announcements as a set of ids, so that the hint count and the tap agree on what
// is unread.
std::set<std::string> openedIds(const HttpWrapper& http) {
    std::set<std::string> ids;
    for (const AnnounceInfo& a : http.OpendAnnouceEmailList) ids.insert(a.id);
    return ids;
}

// The count is summed in 64 bits and cut to the largest 32-bit value, since a plain cast of a
// larger sum could turn negative and hide the button. There is no lower bound because the sum
// starts at 0 or 1 and only grows.
std::int32_t saturate(std::int64_t n) {
    return n > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                        : static_cast<std::int32_t>(n);
}

}  // namespace

void Page_City::InitEmailPanel() {
    BindClick(Buttons[6], *this, &Page_City::OnEmailBtnClick);
    ListenPanel(kEmailFetched, [this](const IMessage&) {
        const HttpWrapper* http = HttpWrapper::instance();
        if (!http || !http->EmailData) {
            LogUtil::LogError("邮件消息为空!");
            return;
        }
        LoadEmailInfo();
        LoadPopupAnnounceInfo();
    });
    for (std::string_view name : kEmailReloads)
        ListenPanel(name, [this](const IMessage&) { LoadEmailInfo(); });
}

void Page_City::ReleaseEmailMsg() {
    UnlistenPanel(kEmailFetched);
    for (std::string_view name : kEmailReloads) UnlistenPanel(name);
}

// A mail or an announcement the server lists twice under one id counts once.
std::int32_t Page_City::GetHintEmailCount() const {
    const HttpWrapper* http = HttpWrapper::instance();
    // Overflowing lives add one to the count, however many there are. With 3 lives over, 2
    // unclaimed sync awards, mails under ids a, a and b, and one unread announcement, the result
    // is 1 + 2 + 2 + 1 = 6. Each mail in the list counts, while announcements count only until
    // opened.
    std::int64_t n = TimeKeys::GetOverstepEnergy() > 0 ? 1 : 0;
    if (!http) return saturate(n);
    n += static_cast<std::int64_t>(http->NotGetSyncAwards.size());
    if (!http->EmailData) return saturate(n);
    std::set<std::string> mails;
    for (const EmailInfo& mail : http->EmailData->emails) mails.insert(mail.id);
    n += static_cast<std::int64_t>(mails.size());
    const std::set<std::string> opened = openedIds(*http);
    std::set<std::string> unread;
    for (const AnnounceInfo& a : http->EmailData->announces)
        if (!opened.contains(a.id)) unread.insert(a.id);
    return saturate(n + static_cast<std::int64_t>(unread.size()));
}

void Page_City::LoadEmailInfo() {
    const std::int32_t n = GetHintEmailCount();
    LogUtil::LogFormat("LoadEmailInfo,count = {0}", n);
    // The button and its mark follow the same count, so they appear and vanish together.
    if (plat::Node* button = Buttons[6].get()) button->setActive(n > 0);
    ShowTipOrHide(Badge("Email"), n >= 1);
}

// Picks the announcements that may still pop up, in the server's order. Without a user the passed
// level is 0, so only those asking for level 0 or lower remain.
std::vector<AnnounceInfo> Page_City::PopupAnnounces() const {
    std::vector<AnnounceInfo> picked;
    const HttpWrapper* http = HttpWrapper::instance();
    if (!http || !http->EmailData) return picked;
    UserDataManager* user = UserDataManager::instance();
    const std::int32_t passed = user ? user->GetUserData().MaxPassLevelId : 0;
    std::set<std::string> seen;
    for (const AnnounceInfo& a : http->TodayPopupedAnnouceEmailList) seen.insert(a.id);
    // The day's list and this page's own record are merged, so an id in either one is passed over.
    seen.insert(_poppedAnnounces.begin(), _poppedAnnounces.end());
    // The insert stands last on purpose: an id is marked as seen only when the entry passes the
    // other two tests. A later entry with the same id can then still be picked if the first one
    // asked for too high a level. With level 10 passed, an entry for level 10 qualifies and one
    // for 11 does not.
    for (const AnnounceInfo& a : http->EmailData->announces)
        if (a.is_auto_popup && passed >= a.auto_popup_level && seen.insert(a.id).second) picked.push_back(a);
    return picked;
}

void Page_City::LoadPopupAnnounceInfo() {
    if (PopupAnnounces().empty()) return;
    AddCityAction(CityActionData(
        ECityActionId::ShowAnnounceEmail, ECityActionType::OpenWindow,
        [this](CityActionData& action) {
            // Read again on its turn: the list may have changed meanwhile.
            const std::vector<AnnounceInfo> picked = PopupAnnounces();
            // Another refresh may have used up the list since this action was queued; completing
            // it lets the queue move on.
            if (picked.empty()) {
                CompleteCityAction(action);
                return;
            }
            // Once per page even if the day's list could not be stored.
            _poppedAnnounces.insert(picked.front().id);
            // The window gets its own copy of the announcement, because picked ends with this
            // call.
            OpenWindowForAction(action, "Page_Announcement", {std::any(picked.front())},
                                [this] { LoadPopupAnnounceInfo(); });
        },
        false, {}, false, false, kAnnounceDelay));
}

void Page_City::OnEmailBtnClick() {
    LogUtil::Log("点击邮件按钮!");
    if (!Services.OpenPage) return;
    const HttpWrapper* http = HttpWrapper::instance();
    if (http && http->EmailData) {
        // One tap opens at most one announcement, the first unread in the server's order. The mail
        // list opens once none is left unread, or when no mail data has arrived.
        const std::set<std::string> opened = openedIds(*http);
        for (const AnnounceInfo& a : http->EmailData->announces) {
            if (opened.contains(a.id)) continue;
            Services.OpenPage("Page_Announcement", {std::any(a)});
            return;
        }
    }
    Services.OpenPage("Page_Email", {});
}

}  // namespace m3
