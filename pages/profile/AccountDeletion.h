#pragma once

// The account deletion's rules: the typed confirmation (the game's confirm word in any letter
// case) and the data folder the wipe may empty (absolute, neither empty nor a root); and what the
// deletion page asks of the game: the request, the wipe and the browser. The game's answers reach
// the server client, the data folder and the key-value store; a test puts its own in their place.
//
// Main thread only.

#include <functional>
#include <string>
#include <string_view>

namespace m3 {

namespace account_deletion {

bool IsConfirmed(std::string_view typed, std::string_view confirmWord);
bool IsWipeableFolder(const std::string& folder);

}  // namespace account_deletion

class AccountDeletionServices {
public:
    virtual ~AccountDeletionServices() = default;

    static AccountDeletionServices& Current();
    static void Set(AccountDeletionServices* services);  // borrowed; null: the game's again

    // "delete_account" with the player's token, unqueued, with the spinner and without the
    // transport's failure page; done(status) once, the status 0 only for the server's yes.
    virtual void RequestDeleteAccount(std::function<void(int status)> done);
    // Every file below the data folder (links removed, not followed) and every stored setting,
    // then the game quits; false, touching nothing, when the folder may not be wiped.
    virtual bool WipeAndQuit();
    virtual void OpenUrl(const std::string& url);
};

}  // namespace m3
