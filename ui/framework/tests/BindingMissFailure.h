#pragma once

// While a FailOnBindingMiss lives, a child a page's view rows name and its template lacks fails the
// running test, naming the page and the row.

#include "ui/framework/UIBase.h"

#include <gtest/gtest.h>

#include <string>

namespace m3::test {

class FailOnBindingMiss {
public:
    FailOnBindingMiss() { install(); }
    ~FailOnBindingMiss() { ui::UIBase::SetBindingMissHandler({}); }
    FailOnBindingMiss(const FailOnBindingMiss&) = delete;
    FailOnBindingMiss& operator=(const FailOnBindingMiss&) = delete;

    static void install() {
        ui::UIBase::SetBindingMissHandler(
            [](const std::string& miss) { ADD_FAILURE() << "template child missing: " << miss; });
    }
};

}  // namespace m3::test
