/*
 * Runs queued city actions one at a time. Each update first finishes delayed completions that are
 * due, then, with the gates open, picks a current action by table order and starts it once its
 * delay has passed. The current action stays in the list while it runs and leaves both places when
 * its completion goes through, at once or after its ActionTime. List and current slot share the
 * same object, and completions find it by Index, since several queued actions may have the same
 * id.
 */
#include "pages/city/CityActionQueue.h"

#include "data/ConfigUtil.h"

#include "core/log/LogUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace m3 {

namespace {

// No action may hold the queue longer than this, whatever a producer asks.
constexpr float kLongestWait = 10.0f;

// 12 becomes 10; -1, NaN and infinity become 0. A NaN must not get through: no comparison with it
// holds, so the start delay would never count as over.
float boundedWait(float seconds, const char* what, ECityActionId id) {
    if (std::isfinite(seconds) && seconds >= 0.0f && seconds <= kLongestWait) return seconds;
    const float bounded = std::isfinite(seconds) && seconds > kLongestWait ? kLongestWait : 0.0f;
    LogUtil::LogError(std::string("CityActionQueue: ") + what + " of " + std::string(NameOf(id)) +
                      " is out of range, using " + std::to_string(bounded));
    return bounded;
}

// True as long as the handler has not been called.
bool unstarted(const CityActionData& action) {
    return action.CityActionState == ECityActionState::Waiting ||
           action.CityActionState == ECityActionState::DelayDoing;
}

}  // namespace

// Only the row lookup gets a default here, so it can be called without a check; the other gates
// may stay empty and are tested at each use.
CityActionQueue::CityActionQueue(CityActionGates gates) : _gates(std::move(gates)) {
    if (!_gates.Row)
        _gates.Row = [](const std::string& name) { return ConfigUtil::ConfigCityActionData().Find(name); };
}

// This may still call BlockInteract, so whatever that gate captured has to outlive the queue.
CityActionQueue::~CityActionQueue() {
    Release();
}

double CityActionQueue::Now() const {
    return _gates.RealTime ? _gates.RealTime() : 0.0;
}

// whenEmpty is the answer that lets the queue go on: true for the focus gate, false for those that
// report an obstacle.
bool CityActionQueue::Open(const std::function<bool()>& gate, bool whenEmpty) const {
    return gate ? gate() : whenEmpty;
}

void CityActionQueue::Block(bool on) const {
    if (_gates.BlockInteract) _gates.BlockInteract(on);
}

bool CityActionQueue::AddCityAction(CityActionData data) {
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("AddCityAction,data = {0}", data.ToString());
    const std::string name(NameOf(data.CityActionId));
    // The flag of the action already queued decides, not that of the new one: a queued action that
    // allows copies lets in a second one even if the newcomer's own flag is false.
    for (const ActionPtr& queued : _cityActions) {
        if (queued->CityActionId == data.CityActionId && !queued->IsAllowDumplicated) {
            LogUtil::LogFormat("已有相同的主界面事件,CityActionType = {0}", name);
            return false;
        }
    }
    const ConfigCityAction* row = _gates.Row(name);
    if (row == nullptr) {
        LogUtil::LogFormat("主界面事件表里无此事件,CityActionType = {0}", name);
        return false;
    }
    if (row->IsOpen == 0) {
        LogUtil::LogFormat("主界面事件表里的此事件 IsOpen 为false,CityActionType = {0}", name);
        return false;
    }
    data.StartDelay = boundedWait(data.StartDelay, "StartDelay", data.CityActionId);
    data.ActionTime = boundedWait(data.ActionTime, "ActionTime", data.CityActionId);
    // Only an action in a waiting state can start, so whatever state the producer's object carried
    // is reset. It goes to the back; ordering is left to the next pick.
    data.ChangeCityActionState(ECityActionState::Waiting);
    _cityActions.push_back(std::make_shared<CityActionData>(std::move(data)));
    return true;
}

bool CityActionQueue::CanDoCityAction() const {
    return !_cityActions.empty() && Open(_gates.IsFocus, true) && !Open(_gates.IsLoadingScene, false) &&
           !Open(_gates.IsSpinnerShown, false) && !Open(_gates.IsTipsShown, false) &&
           !Open(_gates.IsCityBlocked, false);
}

void CityActionQueue::UpdateCityAction() {
    // Delayed completions run on the real clock whatever the gates say.
    if (!_delayed.empty()) {
        const double now = Now();
        // The due indexes are copied out first because completing an action itself erases from
        // _delayed, which would break a loop over it. Using one clock reading for both passes
        // makes the collected and the erased entries the same set.
        std::vector<std::int32_t> due;
        for (const Delayed& d : _delayed)
            if (d.at <= now) due.push_back(d.index);
        std::erase_if(_delayed, [now](const Delayed& d) { return d.at <= now; });
        for (std::int32_t index : due) CompleteCityActionImmediately(index);
    }
    if (!CanDoCityAction()) return;
    DoNewCityActionCheck();
    DoCurrentCityActionCheck();
}

std::optional<std::int32_t> CityActionQueue::OrderOf(ECityActionId id) const {
    const ConfigCityAction* row = _gates.Row(std::string(NameOf(id)));
    if (row == nullptr) return std::nullopt;
    return row->Order;
}

// Picks only when nothing is current, so a running action is never displaced. Sorting again at
// every pick lets a late arrival with a lower order overtake those already waiting: orders 30, 10,
// none, 10 become 10, 10, 30, none.
void CityActionQueue::DoNewCityActionCheck() {
    if (_current && _current->CityActionState != ECityActionState::Compete) return;
    if (_cityActions.empty()) return;
    // One key per action, so a row gone missing sorts last instead of breaking the order; equal
    // orders keep queue order.
    std::vector<std::pair<std::int32_t, ActionPtr>> keyed;
    keyed.reserve(_cityActions.size());
    for (const ActionPtr& action : _cityActions) {
        const std::optional<std::int32_t> order = OrderOf(action->CityActionId);
        if (!order)
            LogUtil::LogError("主界面事件触发表里没有目标键值leftKey:" +
                              std::string(NameOf(action->CityActionId)));
        keyed.emplace_back(order.value_or(std::numeric_limits<std::int32_t>::max()), action);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) _cityActions[i] = std::move(keyed[i].second);
    _current = _cityActions.front();
    // Input goes off at the pick and stays off through the start delay; the start, or dropping the
    // action before it, switches it back on. Every path that gives up a picked action has to keep
    // this pair.
    if (_current->IsBlockInteractOnStart) Block(true);
    _current->SetCityActionStartTime(Now());
}

// Called right after the pick, so an action without a start delay runs in the same frame.
void CityActionQueue::DoCurrentCityActionCheck() {
    if (!_current || !_current->CanDoCityAction(Now())) return;
    const ActionPtr action = _current;  // the handler may complete or clear it
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("DoCityActionImmediately,data = {0}", action->ToString());
    if (action->IsBlockInteractOnStart) Block(false);
    // Set before the handler runs: a handler that completes at once leaves the state at Compete,
    // which a later assignment would overwrite.
    action->ChangeCityActionState(ECityActionState::Doing);
    if (action->CityAction) action->CityAction(*action);
}

// Accepts the queue's own object or a copy, as only Index is used to find the queued one. The end
// is put off only if another action is queued, and then either because the action insists on it or
// because the next in the list is of another type and ActionTime is above 0. With ActionTime 2, a
// next action of the same type may follow at once, one of another type after 2 s.
void CityActionQueue::CompleteCityAction(const CityActionData& data) {
    const std::int32_t index = data.Index;
    const auto it = std::find_if(_cityActions.begin(), _cityActions.end(),
                                 [index](const ActionPtr& a) { return a->Index == index; });
    const CityActionData& action = it != _cityActions.end() ? **it : data;
    // A second report during the delay must neither restart the wait nor add another entry.
    if (std::any_of(_delayed.begin(), _delayed.end(), [index](const Delayed& d) { return d.index == index; }))
        return;  // already on its way out
    bool later = false;
    if (_cityActions.size() > 1) {
        later = action.IsMustExecutionComplete ||
                (_cityActions[1]->CityActionType != action.CityActionType && action.ActionTime > 0.0f);
    }
    if (!later) {
        CompleteCityActionImmediately(index);
        return;
    }
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("CompleteCityActionOnExecutionComplete,data = {0}", action.ToString());
    if (it != _cityActions.end()) (*it)->ChangeCityActionState(ECityActionState::DelayComplete);
    // The action stays current until this time is reached, and that is what holds back the next
    // pick.
    _delayed.push_back({index, Now() + static_cast<double>(action.ActionTime)});
}

// Takes the index by value, since the action it came from may be destroyed here. Any pending
// delayed entry goes first, so the same action is not completed again later. The current slot and
// the list are handled separately: an action missing from one is logged and still cleared from the
// other.
void CityActionQueue::CompleteCityActionImmediately(std::int32_t index) {
    std::erase_if(_delayed, [index](const Delayed& d) { return d.index == index; });
    const auto it = std::find_if(_cityActions.begin(), _cityActions.end(),
                                 [index](const ActionPtr& a) { return a->Index == index; });
    if (it != _cityActions.end() && LogUtil::CanShowLog())
        LogUtil::LogFormat("CompleteCityActionImmediately,data = {0}", (*it)->ToString());
    if (it != _cityActions.end()) (*it)->ChangeCityActionState(ECityActionState::Compete);
    if (_current && _current->Index == index) {
        _current->ChangeCityActionState(ECityActionState::Compete);
        _current.reset();
    } else {
        LogUtil::LogError("CompleteCityActionImmediately error，data is not _currentCityAction.data = " +
                          std::to_string(index));
    }
    if (it != _cityActions.end()) {
        _cityActions.erase(it);
    } else {
        LogUtil::LogError("CompleteCityActionImmediately error，data 不在 _cityActions 列表里.data = " +
                          std::to_string(index));
    }
}

// Empties only the current slot. The action stays in the list and could be picked again, so a
// caller that wants it gone erases it there as well. A started action is left alone, because its
// completion is still to come.
void CityActionQueue::DropUnstartedCurrent() {
    if (!_current || !unstarted(*_current)) return;
    if (_current->IsBlockInteractOnStart) Block(false);
    _current.reset();
}

// Removes every queued copy of the id. One that has already started leaves the list too but stays
// current, so nothing new is picked until its completion is reported.
void CityActionQueue::RemoveCityAction(ECityActionId id) {
    LogUtil::LogFormat("RemoveCityAction,actionType = {0}", std::string(NameOf(id)));
    // A picked action that has not started yet goes for good, so it never runs after its removal.
    if (_current && _current->CityActionId == id) DropUnstartedCurrent();
    std::erase_if(_cityActions, [id](const ActionPtr& a) { return a->CityActionId == id; });
}

void CityActionQueue::ClearActions(std::span<const ECityActionId> ids) {
    // An empty list is refused rather than read as "clear everything".
    if (ids.empty()) {
        LogUtil::LogError("ClearActions error,types is empty!");
        return;
    }
    LogUtil::LogFormat("ClearActions!count = {0}", ids.size());
    const auto listed = [ids](ECityActionId id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    if (_current && listed(_current->CityActionId)) {
        if (unstarted(*_current)) {
            DropUnstartedCurrent();
        } else {
            // This extra reference keeps the object alive while CompleteCityAction works on it, as
            // completion may drop both the current slot and the list entry. If the completion is
            // delayed, the loop below still takes the action off the list, and the later
            // completion finds it through _current.
            const ActionPtr current = _current;
            CompleteCityAction(*current);
        }
    }
    // Going backwards, an erase shifts only entries already visited.
    for (std::size_t i = _cityActions.size(); i-- > 0;)
        if (listed(_cityActions[i]->CityActionId))
            _cityActions.erase(_cityActions.begin() + static_cast<long>(i));
}

void CityActionQueue::RemoveOpenWindowCityActionCheck(const std::string& windowName) {
    LogUtil::Log("RemoveOpenWindowCityActionCheck,windowName = " + windowName);
    for (std::size_t i = _cityActions.size(); i-- > 0;) {
        const ActionPtr& action = _cityActions[i];
        if (!action->IsRemoveWhenOpenSameWindow || action->OpenWindowName != windowName) continue;
        // The picked action may be the very one that opens this window; it leaves through its
        // completion instead.
        if (action == _current) continue;
        if (LogUtil::CanShowLog())
            LogUtil::LogFormat("RemoveOpenWindowCityAction,item = {0}", action->ToString());
        _cityActions.erase(_cityActions.begin() + static_cast<long>(i));
    }
}

// Actions waiting in the list stay there. A repeated call, such as the destructor's after an
// explicit one, finds nothing more to drop.
void CityActionQueue::Release() {
    _delayed.clear();
    DropUnstartedCurrent();
}

// The current action counts as well, as it normally stays listed until it completes.
bool CityActionQueue::ExistAction(ECityActionId id) const {
    return std::any_of(_cityActions.begin(), _cityActions.end(),
                       [id](const ActionPtr& a) { return a->CityActionId == id; });
}

// True from the pick on, so also during the start delay and while a completion is delayed.
bool CityActionQueue::IsActionExcuting(ECityActionId id) const {
    return _current && _current->CityActionId == id;
}

bool CityActionQueue::IsExistAddScoreAction() const {
    return std::any_of(_cityActions.begin(), _cityActions.end(),
                       [](const ActionPtr& a) { return a->CityActionType == ECityActionType::AddScore; });
}

bool CityActionQueue::IsExistOpenWindowAction() const {
    return std::any_of(_cityActions.begin(), _cityActions.end(),
                       [](const ActionPtr& a) { return a->CityActionType == ECityActionType::OpenWindow; });
}

// Looks at state and delay only; the gates are not asked.
bool CityActionQueue::CanDoCurrentCityAction() const {
    return _current && _current->CanDoCityAction(Now());
}

// Starts the delay over: with StartDelay 2 and 1.5 s gone, the full 2 s run again. For an action
// already started it changes nothing about when things run.
void CityActionQueue::ResetCurrentCityActionStartTime() {
    if (_current) _current->SetCityActionStartTime(Now());
}

// Sorted as of the last pick, with later additions at the end.
std::vector<ECityActionId> CityActionQueue::QueuedIds() const {
    std::vector<ECityActionId> ids;
    ids.reserve(_cityActions.size());
    for (const ActionPtr& a : _cityActions) ids.push_back(a->CityActionId);
    return ids;
}

}  // namespace m3
