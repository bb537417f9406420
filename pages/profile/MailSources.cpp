#include "pages/profile/MailSources.h"

#include "net/api/HttpWrapper.h"
#include "net/api/ServerClientServices.h"

#include "core/storage/MemoryHelper.h"

#include <algorithm>

namespace m3 {

namespace {

MailSources*& chosenSources() {
    static MailSources* sources = nullptr;
    return sources;
}

HttpWrapper* http() {
    return HttpWrapper::instance();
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
        if (done) done(false);
        return;
    }
    h->RequestOpenEmail(
        {{id}},
        [done = std::move(done)](std::shared_ptr<Proto_OpenemailResp> reply) {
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
}

void MailSources::RemoveClientAwardEmail(const ClientAwardEmail& mail) {
    if (HttpWrapper* h = http()) h->RemoveClientAwardEmail(mail);
}

void MailSources::ShowAwardWindow(const std::vector<Award>& awards) {
    HttpWrapper* h = http();
    if (ServerClientServices* services = h ? h->ClientServices() : nullptr)
        services->ShowAwardWindow(awards, 1, true);
}

}  // namespace m3
