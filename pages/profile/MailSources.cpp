/*
 * Gives the mail code its lists, energy counter and claim actions through one replaceable object,
 * which forwards to the server client, the memory helper and the recorder. The list getters return
 * pointers into the client's own data, null when there is no client, so changes through them reach
 * the client directly. The two calls that mark a claim also save the settings at once.
 */
#include "pages/profile/MailSources.h"

#include "sdk/hub/RecordManager.h"
#include "sdk/hub/RecordSundry.h"

#include "net/api/HttpWrapper.h"
#include "net/api/ServerClientServices.h"

#include "core/app/AppPlatform.h"
#include "core/log/LogUtil.h"
#include "core/storage/MemoryHelper.h"

#include "platform/base/Services.h"
#include "platform/storage/Prefs.h"

#include <algorithm>

namespace m3 {

namespace {

// Set and Current() share this one slot; the reference lets Set overwrite it.
MailSources*& chosenSources() {
    static MailSources* sources = nullptr;
    return sources;
}

HttpWrapper* http() {
    return HttpWrapper::instance();
}

// A claim's mark reaches the disk before its award shows: left to the frame's batch write, a
// kill in between would offer the paid mail again.
void writeSettings(const char* what) {
    plat::Services* platform = AppPlatform::Current();
    // Off the main thread, or with no platform, nothing is written here and the mark is left to
    // the batch write.
    if (!platform || !platform->isMainThread()) return;
    if (plat::Result<> saved = platform->prefs().save(); !saved)
        LogUtil::LogError(std::string("MailSources: ") + what + " was not written: " + saved.error());
}

}  // namespace

MailSources& MailSources::Current() {
    static MailSources game;
    MailSources* set = chosenSources();
    return set ? *set : game;
}

void MailSources::Set(MailSources* sources) {
    chosenSources() = sources;
}

std::int32_t MailSources::OverstepEnergy() const {
    return MemoryHelper::GetOverstepEnergy();
}

void MailSources::ChangeOverstepEnergy(std::int32_t change) {
    MemoryHelper::ChangeOverstepEnergy(change);
}

std::vector<EmailInfo>* MailSources::ServerMails() {
    HttpWrapper* h = http();
    // Null also while the client holds no EmailData. The pointer leads into that object, so fetch
    // it again rather than keep it after EmailData may have been replaced.
    return h && h->EmailData ? &h->EmailData->emails : nullptr;
}

std::vector<AwardSyncRespData>* MailSources::SyncAwards() {
    HttpWrapper* h = http();
    return h ? &h->NotGetSyncAwards : nullptr;
}

std::vector<ClientAwardEmail>* MailSources::ClientAwards() {
    HttpWrapper* h = http();
    return h ? &h->ClientAwardEmails : nullptr;
}

void MailSources::RequestOpenEmail(const std::string& id, std::function<void(bool)> done) {
    HttpWrapper* h = http();
    if (!h) {
        // With no client the answer comes before this function returns, not later as with a real
        // request.
        if (done) done(false);
        return;
    }
    h->RequestOpenEmail(
        {{id}},
        [done = std::move(done)](std::shared_ptr<Proto_OpenemailResp> reply) {
            // A reply that arrives with a nonzero status counts as not opened, just like a missing
            // or undelivered one.
            const bool opened =
                reply && reply->RequestResult == EHttpRequestResult::Success && reply->status == 0;
            if (done) done(opened);
        },
        true);
}

bool MailSources::IsGrantedAwardId(const std::string& id) const {
    return HttpWrapper::IsGrantedAwardId(id);
}

void MailSources::RequestAwardSync(const std::string& id) {
    if (HttpWrapper* h = http()) h->RequestAwardSync(id);
    // Must follow the request call: saving first would miss a mark made by it.
    writeSettings("the granted award id");
}

void MailSources::RemoveClientAwardEmail(const ClientAwardEmail& mail) {
    if (HttpWrapper* h = http()) h->RemoveClientAwardEmail(mail);
    // The removal comes first, so that the save includes the shortened list.
    writeSettings("the device-made mail list");
}

void MailSources::ShowAwardWindow(const std::vector<Award>& awards) {
    HttpWrapper* h = http();
    // Does nothing when the client is absent or has no services attached.
    if (ServerClientServices* services = h ? h->ClientServices() : nullptr)
        services->ShowAwardWindow(awards, 1, true);
}

void MailSources::RecordSundry(std::int32_t eventId) {
    // The id is cast unchecked, so the caller must pass a value of ERecordSundryType.
    if (RecordManager* recorder = RecordManager::Instance())
        recorder->RecordSundry(static_cast<ERecordSundryType>(eventId), {});
}

}  // namespace m3
