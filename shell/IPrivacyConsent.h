#pragma once

// IPrivacyConsent: the China channel's consent dialog ("PrivacyCNUI") as start-up sees it: the
// dialog stores the acceptance itself and then runs the one answer it was given. Main thread.

#include <functional>

namespace m3 {

class IPrivacyConsent {
public:
    virtual ~IPrivacyConsent() = default;
    virtual void SetOnAgreed(std::function<void()> onAgreed) = 0;
};

}  // namespace m3
