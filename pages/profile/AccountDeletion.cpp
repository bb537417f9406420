/*
 * Decides whether a typed confirmation and a data folder are acceptable, and carries out the
 * deletion's outside effects through a replaceable services object. Current() hands out the object
 * given to Set, or a built-in default while none is set. The request reports a missing client or
 * an undelivered reply through the same callback as a real answer, with kMadeUpReplyStatus in
 * place of the server's status. The wipe starts only once the folder has passed its check.
 */
#include "pages/profile/AccountDeletion.h"

#include "net/api/HttpWrapper.h"
#include "net/api/ProtoAccount.h"

#include "core/app/AppPlatform.h"
#include "core/files/PathTool.h"
#include "core/log/GString.h"
#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"

#include "platform/app/Application.h"
#include "platform/base/Services.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace m3 {

namespace account_deletion {

namespace {

// Letters A to Z only: other scripts compare as typed.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool IsConfirmed(std::string_view typed, std::string_view confirmWord) {
    // Two empty strings would otherwise count as a match, so an empty confirm word confirms
    // nothing. Equal sizes are also what keeps std::equal within confirmWord, whose end it is not
    // given.
    if (typed.empty() || confirmWord.empty() || typed.size() != confirmWord.size()) return false;
    return std::equal(typed.begin(), typed.end(), confirmWord.begin(),
                      [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
}

bool IsWipeableFolder(const std::string& folder) {
    if (folder.empty()) return false;
    // Works on the text of the path alone: links are not resolved and the folder need not exist.
    const std::filesystem::path path = std::filesystem::path(folder).lexically_normal();
    if (!path.is_absolute()) return false;
    // "/" (or "C:\") would be everything; "/x/.." normalises to it.
    return path.has_relative_path() && path.relative_path() != ".";
}

}  // namespace account_deletion

namespace {

// Returns the slot by reference so that Set writes the same pointer Current() reads.
AccountDeletionServices*& chosenServices() {
    static AccountDeletionServices* services = nullptr;
    return services;
}

}  // namespace

AccountDeletionServices& AccountDeletionServices::Current() {
    static AccountDeletionServices game;
    AccountDeletionServices* set = chosenServices();
    return set ? *set : game;
}

void AccountDeletionServices::Set(AccountDeletionServices* services) {
    chosenServices() = services;
}

void AccountDeletionServices::RequestDeleteAccount(std::function<void(int)> done) {
    HttpWrapper* http = HttpWrapper::instance();
    if (!http) {
        // Here done runs before this function returns, so the caller must be ready for its answer
        // by then.
        done(kMadeUpReplyStatus);
        return;
    }
    HttpWrapper::SendFlags flags;
    flags.isShowLoading = true;
    // Shared, so that copies of the callback see one flag.
    auto answered = std::make_shared<bool>(false);
    http->HttpRequest<Proto_DeleteAccountResp>(
        std::make_shared<Proto_DeleteAccountReq>(),
        [done = std::move(done), answered](std::shared_ptr<Proto_DeleteAccountResp> reply) {
            if (*answered) return;  // one answer a request
            *answered = true;
            const bool delivered = reply && reply->RequestResult == EHttpRequestResult::Success;
            done(delivered ? reply->status : kMadeUpReplyStatus);
        },
        std::move(flags));
}

bool AccountDeletionServices::WipeAndQuit() {
    // Before PathTool is initialized the folder is empty, which the check below refuses, so both
    // cases end in the same logged refusal.
    const std::string folder = PathTool::IsInitialized() ? PathTool::GamePersistentDataPath() : std::string();
    if (!account_deletion::IsWipeableFolder(folder)) {
        LogUtil::LogError(
            GString::Concat("DeleteAccount: the data folder may not be wiped: \"", folder, "\""));
        return false;
    }
    CommonHelper::DeleteUserData(true);
    return true;
}

void AccountDeletionServices::OpenUrl(const std::string& url) {
    plat::Services* platform = AppPlatform::Current();
    if (platform && !url.empty()) (void)platform->app().openURL(url);  // http(s) only
}

}  // namespace m3
