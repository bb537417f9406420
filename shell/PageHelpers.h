#pragma once

// Small pieces the shell's pages share: a button bound to a page handler (held weakly: a press
// after the page is gone does nothing; a node without a button is logged), showing or hiding a
// bound node, and an animated figure made under a page node.

#include "ui/framework/UIBase.h"

#include "core/log/LogUtil.h"

#include "platform/base/Delegate.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"

#include <functional>
#include <string>
#include <string_view>

namespace m3 {

template <class Page, class Owner>
void BindClick(const plat::Ref<plat::Node>& button, Page& page, void (Owner::*handler)()) {
    plat::Button* b = button.alive() ? button->getComponent<plat::Button>() : nullptr;
    if (!b) {
        LogUtil::LogError(page.node().name() + ": a bound button is missing");
        return;
    }
    b->onClick().add(plat::Delegate<>::bind(page, handler));
}

// The same with a keyed action of the page (for a handler that takes an argument).
template <class Page>
void BindClick(const plat::Ref<plat::Node>& button, Page& page, std::string key,
               std::function<void()> action) {
    plat::Button* b = button.alive() ? button->getComponent<plat::Button>() : nullptr;
    if (!b) {
        LogUtil::LogError(page.node().name() + ": a bound button is missing");
        return;
    }
    b->onClick().add(plat::Delegate<>::bind(page, std::move(key), std::move(action)));
}

// Places a node: a UI node by its anchored position (its layout would undo a plain move).
void SetLocalPosition(plat::Node& node, plat::Vec3 position);

inline void SetActive(const plat::Ref<plat::Node>& node, bool on) {
    if (node.alive()) node->setActive(on);
}

// A close callback that still runs once the page that asked for it is gone: it is held by the
// window handler (empty without one or without fn).
ui::WindowCallback AfterClose(std::string key, std::function<void()> fn);

// The template `name` made under parent, playing `animation` looped; false (logged) when the
// template or its skeleton is missing.
bool CreateSpine(const plat::Ref<plat::Node>& parent, const std::string& name, std::string_view animation);

}  // namespace m3
