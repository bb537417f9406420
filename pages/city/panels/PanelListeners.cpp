// The panels' message subscriptions and countdown listeners, kept by the page so that its release
// (or its end without one) removes every one of them.

#include "pages/city/Page_City.h"
#include "pages/city/panels/CityCountdown.h"

#include "data/EnergyDataManager.h"
#include "data/UserDataManager.h"
#include "device/CustomTimer.h"

#include "core/app/MessageDispatcher.h"
#include "core/util/DisplayUtil.h"

#include "platform/ui/Text.h"

#include <algorithm>

namespace m3 {

namespace {

// The key depends on the message alone, so UnlistenPanel can build it again: "VIP_INFO_UPDATE"
// gives "Page_City.Panel.VIP_INFO_UPDATE". Changing the prefix here changes both sides together.
std::string panelKey(std::string_view message) {
    return "Page_City.Panel." + std::string(message);
}

}  // namespace

void Page_City::ListenPanel(std::string_view message, std::function<void(const IMessage&)> handler) {
    const std::string name(message);
    // A message subscribed twice is recorded once, since UnlistenPanel erases a single entry.
    if (std::find(_panelListens.begin(), _panelListens.end(), name) == _panelListens.end())
        _panelListens.push_back(name);
    MessageDispatcher::AddListener(message,
                                   MessageHandler::Keyed(this, panelKey(message), std::move(handler)));
}

// Only messages that ListenPanel recorded are removed, so a second release of the same panel
// returns early. The handler passed for removal has an empty body: the page and the key are what
// it shares with the one added.
void Page_City::UnlistenPanel(std::string_view message) {
    const auto it = std::find(_panelListens.begin(), _panelListens.end(), message);
    if (it == _panelListens.end()) return;
    _panelListens.erase(it);
    MessageDispatcher::RemoveListener(message,
                                      MessageHandler::Keyed(this, panelKey(message), [](const IMessage&) {}));
}

// Without user data or its timer nothing is recorded, so the list holds only pairs that were
// handed to the timer. An empty complete callback is passed on as an empty TimerData::Complete
// rather than bound.
void Page_City::ListenEventCountdown(const std::string& flag, const std::string& key,
                                     std::function<void(std::int64_t)> changed,
                                     std::function<void()> complete) {
    const UserDataManager* user = UserDataManager::instance();
    CustomTimer* countdowns = user ? user->CountdownTimer() : nullptr;
    if (!countdowns) return;
    const std::pair<std::string, std::string> entry{flag, key};
    if (std::find(_eventCountdowns.begin(), _eventCountdowns.end(), entry) == _eventCountdowns.end())
        _eventCountdowns.push_back(entry);
    // Bound to the page's node: a tick after the page has gone reaches nothing.
    countdowns->AddListenerToExistTimer(
        flag, key,
        TimerData::TimeChanged::bind(node(), "Page_City.EventCountdown." + flag, std::move(changed)),
        complete
            ? TimerData::Complete::bind(node(), "Page_City.EventCountdownEnd." + flag, std::move(complete))
            : TimerData::Complete{});
}

// The list is cleared even when the user data is gone, because there is then no timer to reach for
// the removal.
void Page_City::DropEventCountdowns() {
    const UserDataManager* user = UserDataManager::instance();
    if (CustomTimer* countdowns = user ? user->CountdownTimer() : nullptr)
        for (const auto& [flag, key] : _eventCountdowns) countdowns->RemoveTimerListerner(flag, key);
    _eventCountdowns.clear();
}

void Page_City::ListenEnergyCountdown(const std::string& flag) {
    UserDataManager* user = UserDataManager::instance();
    EnergyDataManager* energy = user ? user->Energy() : nullptr;
    if (!energy) return;
    // The page follows one energy countdown at a time: moving to another flag first removes the
    // listener under the old one, while the same flag again skips the removal.
    if (_energyCountdown != flag) DropEnergyCountdown();
    // The listeners call through a weak handle: a tick after the page has gone reaches nothing.
    plat::Ref<Page_City> self(*this);
    energy->AddListenerToExistTimer(
        flag, CountdownKey(),
        [self](std::int64_t left) {
            if (Page_City* page = self.get())
                if (plat::Text* text = page->Txt_EnergeCountdown.get())
                    DisplayExtensions::SetSimpleStr(*text, CityCountdownText(left));
        },
        [self] {
            if (Page_City* page = self.get()) page->LoadEnergyInfo();
        });
    // The flag is kept only if that timer exists; otherwise the member is empty and
    // DropEnergyCountdown has nothing to remove.
    _energyCountdown = energy->GetTimer(flag) ? flag : std::string();
}

void Page_City::DropEnergyCountdown() {
    if (_energyCountdown.empty()) return;
    UserDataManager* user = UserDataManager::instance();
    if (EnergyDataManager* energy = user ? user->Energy() : nullptr)
        energy->RemoveTimerListener(_energyCountdown, CountdownKey());
    _energyCountdown.clear();
}

}  // namespace m3
