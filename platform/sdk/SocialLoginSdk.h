/*
 * Plays scripted log-ins for two services that differ in when they answer. FacebookSdk calls back
 * inside the request itself, except for a log-in scripted as NoAnswer and for Graph queries put on
 * hold, which deliverGraph() answers oldest first. AppleAuthSdk runs no log-in or credential-state
 * callback inside the request: it fixes the answer at that moment, queues it, and update()
 * delivers it. A script stays in force for later requests until it is replaced, so it has to be
 * set before the request it is meant for.
 */
#pragma once

// The social log-in stand-ins (for the Facebook SDK with its Graph API, and the Sign in with Apple
// client). Each answers a log-in as scripted: success (an id and the credential the game server
// checks), cancel, error or no answer at all; unscripted, a log-in on this platform fails. Graph
// queries answer their scripted text or error, or are held until a test delivers them. Apple
// answers wait in a queue until the per-frame pump. Calls are recorded; a token or credential
// never is. Main thread only.

#include "platform/sdk/SdkRecorder.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat::sdk {

enum class LoginScript : std::uint8_t { Unscripted = 0, Success = 1, Cancel = 2, Error = 3, NoAnswer = 4 };

// Shared by both log-ins when unscripted, and by Graph queries that have no entry.
inline constexpr const char* kUnscriptedLoginError = "failed";

// ---- Facebook ----

struct FacebookAccessToken {
    std::string userId;
    std::string tokenString;  // the credential; never logged or recorded
};

// Success is the default state: an answer object, no error, not cancelled. The log-in code changes
// only the field that its script calls for.
struct FacebookLoginResult {
    bool hasResult = true;  // false: the SDK gave no answer object
    std::string error;
    bool cancelled = false;
};

struct FacebookGraphResult {
    bool hasResult = true;
    std::string error;
    std::string rawResult;
};

class FacebookSdk : public SdkRecorder {
public:
    using Done = std::function<void()>;
    using LoginDone = std::function<void(const FacebookLoginResult&)>;
    using GraphDone = std::function<void(const FacebookGraphResult&)>;

    bool isInitialized() const { return initialized_; }
    void init(Done onInitComplete) {
        record("init");
        // Set before the callback, so that a callback asking isInitialized() already sees true.
        initialized_ = true;
        if (onInitComplete) onInitComplete();
    }
    void activateApp() { record("activateApp"); }
    void setAdvertiserTracking(bool on) { record("setAdvertiserTracking", {on ? "true" : "false"}); }
    bool isLoggedIn() const { return loggedIn_; }
    // Refers to the member itself, so a later log-in or logOut() changes what the caller sees;
    // copy it to keep it.
    const std::optional<FacebookAccessToken>& currentAccessToken() const { return token_; }

    void logInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) {
        std::string joined;
        // The comma goes in only once something is joined: "public_profile" and "email" are
        // recorded as "public_profile,email".
        for (const std::string& p : permissions) joined += (joined.empty() ? "" : ",") + p;
        record("logInWithReadPermissions", {joined});
        FacebookLoginResult result;
        switch (login_) {
            case LoginScript::Success:
                // The state changes before done runs, so the callback can read the new token. The
                // other outcomes leave an earlier log-in and its token as they were.
                loggedIn_ = true;
                token_ = FacebookAccessToken{loginUser_, loginCredential_};
                break;
            case LoginScript::Cancel: result.cancelled = true; break;
            case LoginScript::Error: result.error = loginError_; break;
            case LoginScript::Unscripted: result.error = kUnscriptedLoginError; break;
            case LoginScript::NoAnswer: heldLogins_.push_back(std::move(done)); return;
        }
        if (done) done(result);
    }
    void logOut() {
        record("logOut");
        loggedIn_ = false;
        token_.reset();
    }
    // A GET of the Graph API.
    void api(const std::string& query, GraphDone done) {
        record("api", {query});
        const auto found = graph_.find(query);
        // A query matches only by its exact text, so the same fields in another order count as
        // unscripted.
        if (found == graph_.end()) {
            if (done) done(FacebookGraphResult{true, kUnscriptedLoginError, {}});
            return;
        }
        if (found->second.held) {
            // The query text is kept beside its callback because the result is looked up at
            // delivery, not now.
            heldGraph_.push_back({query, std::move(done)});
            return;
        }
        if (done) done(found->second.result);
    }

    // ---- Scripting ----
    void scriptLogin(LoginScript script, std::string userId = {}, std::string credential = {},
                     std::string error = {}) {
        // All four values are replaced together, so an omitted argument clears what an earlier
        // script set. The current log-in state is not touched.
        login_ = script;
        loginUser_ = std::move(userId);
        loginCredential_ = std::move(credential);
        loginError_ = std::move(error);
    }
    void scriptGraph(const std::string& query, FacebookGraphResult result) {
        // Also lifts a hold: to script a result and hold it, call scriptGraph() first and
        // holdGraph() second. Requests already held stay queued.
        graph_[query] = {std::move(result), false};
    }
    // Keeps a result scripted before. For a new query it creates an entry whose result has no
    // error and an empty text.
    void holdGraph(const std::string& query) { graph_[query].held = true; }
    // Answers the oldest held query with its script (or `result` when given).
    bool deliverGraph(std::optional<FacebookGraphResult> result = std::nullopt) {
        if (heldGraph_.empty()) return false;
        auto [query, done] = std::move(heldGraph_.front());
        // Removed before the callback runs, so a held query issued from inside it joins the back
        // of the queue and waits for another delivery.
        heldGraph_.pop_front();
        // A script set after the request was held is the one used here. A result passed in serves
        // this delivery only and is not stored.
        if (done) done(result ? *result : graph_[query].result);
        return true;
    }
    std::size_t heldGraphCount() const { return heldGraph_.size(); }
    // The state a device may already be in.
    void setLoggedIn(bool on, std::optional<FacebookAccessToken> token) {
        // Flag and token are set independently, so a logged-in state without a token can be
        // arranged too.
        loggedIn_ = on;
        token_ = std::move(token);
    }
    void setInitialized(bool on) { initialized_ = on; }

private:
    struct GraphScript {
        FacebookGraphResult result;
        bool held = false;
    };
    bool initialized_ = false;
    bool loggedIn_ = false;
    std::optional<FacebookAccessToken> token_;
    LoginScript login_ = LoginScript::Unscripted;
    std::string loginUser_, loginCredential_, loginError_;
    std::vector<LoginDone> heldLogins_;
    std::map<std::string, GraphScript, std::less<>> graph_;
    std::deque<std::pair<std::string, GraphDone>> heldGraph_;
};

// ---- Sign in with Apple ----

enum class AppleAuthorizationErrorCode : std::int32_t {
    Unknown = 1000,
    Canceled = 1001,
    InvalidResponse = 1002,
    NotHandled = 1003,
    Failed = 1004
};

// Gives the enumerator's name as text. A number outside the five listed, such as 1005 cast to the
// enum, leaves the switch and also reads "Unknown".
inline const char* AppleErrorCodeName(AppleAuthorizationErrorCode code) {
    switch (code) {
        case AppleAuthorizationErrorCode::Unknown: return "Unknown";
        case AppleAuthorizationErrorCode::Canceled: return "Canceled";
        case AppleAuthorizationErrorCode::InvalidResponse: return "InvalidResponse";
        case AppleAuthorizationErrorCode::NotHandled: return "NotHandled";
        case AppleAuthorizationErrorCode::Failed: return "Failed";
    }
    return "Unknown";
}

struct AppleError {
    AppleAuthorizationErrorCode code = AppleAuthorizationErrorCode::Unknown;
    std::string localizedDescription;
};

struct AppleCredential {
    bool isAppleId = true;  // false: another credential kind (a password credential)
    std::string user;
    std::string identityToken;  // the credential's bytes as UTF-8; never logged or recorded
    std::string nickname;       // of the full name
    std::string email;
};

enum class AppleCredentialState : std::uint8_t { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };

class AppleAuthSdk : public SdkRecorder {
public:
    using LoginDone = std::function<void(const std::optional<AppleCredential>&)>;
    using ErrorDone = std::function<void(const AppleError&)>;
    using StateDone = std::function<void(AppleCredentialState)>;

    // Only reports the flag; the log-in methods do not consult it.
    bool isSupported() const { return supported_; }

    // options: the full name and e-mail scopes asked for.
    void loginWithAppleId(bool fullName, bool email, LoginDone onSuccess, ErrorDone onError) {
        // A scope not asked for is recorded as an empty string, so the e-mail argument keeps its
        // place: (false, true) gives "" and "email". The scopes do not filter the scripted
        // credential.
        record("loginWithAppleId", {fullName ? "fullName" : "", email ? "email" : ""});
        answerLogin(std::move(onSuccess), std::move(onError));
    }
    void quickLogin(LoginDone onSuccess, ErrorDone onError) {
        record("quickLogin");
        answerLogin(std::move(onSuccess), std::move(onError));
    }
    void getCredentialState(const std::string& userId, StateDone onState, ErrorDone onError) {
        record("getCredentialState", {userId});
        // A scripted error takes precedence over the state. Neither depends on the user id, which
        // is only recorded.
        if (stateError_) {
            const AppleError error = *stateError_;
            queue_.push_back([onError = std::move(onError), error] {
                if (onError) onError(error);
            });
            return;
        }
        // The state is captured by value, so scripting another one before update() does not alter
        // this answer.
        queue_.push_back([onState = std::move(onState), state = state_] {
            if (onState) onState(state);
        });
    }
    void setCredentialsRevokedCallback(std::function<void(const std::string&)> callback) {
        record("setCredentialsRevokedCallback");
        revoked_ = std::move(callback);
    }
    // The per-frame pump: pending answers arrive here, on the caller's thread.
    void update() {
        std::deque<std::function<void()>> due;
        // The queue is emptied before any answer runs. An answer that starts a new request then
        // adds to queue_ without disturbing this loop, and its own answer waits for the next
        // update().
        due.swap(queue_);
        for (auto& answer : due) answer();
    }

    // ---- Scripting ----
    void setSupported(bool on) { supported_ = on; }
    // Replaces the credential and the error as well; left out, the error falls back to code
    // Unknown with no description. Answers already queued keep their earlier content.
    void scriptLogin(LoginScript script, AppleCredential credential = {}, AppleError error = {}) {
        login_ = script;
        credential_ = std::move(credential);
        error_ = std::move(error);
    }
    // Leaving out the error clears an earlier one, so states are answered again.
    void scriptCredentialState(AppleCredentialState state, std::optional<AppleError> error = std::nullopt) {
        state_ = state;
        stateError_ = std::move(error);
    }
    void revoke(const std::string& text) {
        // Runs at once on the caller's thread, without waiting for update().
        if (revoked_) revoked_(text);
    }
    std::size_t pendingAnswers() const { return queue_.size(); }

private:
    // Turns the script into at most one queued answer, for both log-in methods. Success captures a
    // copy of the credential; the three failing scripts share the error path below.
    void answerLogin(LoginDone onSuccess, ErrorDone onError) {
        switch (login_) {
            case LoginScript::Success:
                queue_.push_back([onSuccess = std::move(onSuccess), credential = credential_] {
                    if (onSuccess) onSuccess(credential);
                });
                return;
            // Nothing is queued, so both callbacks are dropped and pendingAnswers() does not grow.
            case LoginScript::NoAnswer: return;
            case LoginScript::Cancel:
            case LoginScript::Error:
            case LoginScript::Unscripted: break;
        }
        // The scripted error is used as it is only for Error. Cancel and Unscripted overwrite this
        // copy: after scriptLogin(Cancel), a quickLogin() queues code 1001 with "The user
        // canceled." whatever error was passed.
        AppleError error = error_;
        if (login_ == LoginScript::Cancel)
            error = {AppleAuthorizationErrorCode::Canceled, "The user canceled."};
        if (login_ == LoginScript::Unscripted)
            error = {AppleAuthorizationErrorCode::Failed, kUnscriptedLoginError};
        queue_.push_back([onError = std::move(onError), error] {
            if (onError) onError(error);
        });
    }

    bool supported_ = false;
    LoginScript login_ = LoginScript::Unscripted;
    AppleCredential credential_;
    AppleError error_;
    AppleCredentialState state_ = AppleCredentialState::NotFound;
    // When set, credential-state requests fail with it; when empty, they answer state_.
    std::optional<AppleError> stateError_;
    std::function<void(const std::string&)> revoked_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace m3::plat::sdk
