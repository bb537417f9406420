#pragma once

// What the mail list reads and asks: the extra energy, the server's mails, the award-sync entries
// and the device-made mails, the open request, the award window and the analytics record. The game's answers
// reach the server client and the key-value store; a test puts its own in their place.
//
// Main thread only.

#include "data/UserData.h"
#include "net/api/EmailInfo.h"
#include "net/api/ProtoArchive.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace m3 {

class MailSources {
public:
    virtual ~MailSources() = default;

    static MailSources& Current();
    static void Set(MailSources* sources);  // borrowed; null: the game's again

    virtual std::int32_t OverstepEnergy() const;
    virtual void ChangeOverstepEnergy(std::int32_t change);  // never below 0
    virtual std::vector<EmailInfo>* ServerMails();           // none before the first mail poll
    virtual std::vector<AwardSyncRespData>* SyncAwards();
    virtual std::vector<ClientAwardEmail>* ClientAwards();
    // done(true) once the server opened the mail (its award granted and its row removed there).
    virtual void RequestOpenEmail(const std::string& id, std::function<void(bool opened)> done);
    virtual bool IsGrantedAwardId(const std::string& id) const;
    virtual void RequestAwardSync(const std::string& id);
    virtual void RemoveClientAwardEmail(const ClientAwardEmail& mail);
    virtual void ShowAwardWindow(const std::vector<Award>& awards);
    virtual void RecordSundry(std::int32_t eventId);
};

}  // namespace m3
