#pragma once

// SDKLoginResult: what a log-in adapter hands its callbacks. The token never reaches the text form.

#include <string>

namespace m3 {

struct SDKLoginResult {
    bool IsLogin = false;
    std::string Error;
    std::string UserId;
    std::string Token;  // the platform's identity token: handed on, never printed

    std::string ToString() const {
        return std::string("IsLogin = ") + (IsLogin ? "True" : "False") + " \nUserId = " + UserId +
               " \nError = " + Error + " \n";
    }
};

}  // namespace m3
