#pragma once

// CityActionQueue: the city's actions run one at a time. A producer queues an action; every frame
// the queue picks the waiting action that comes first in the configured order, waits its start
// delay on the real clock, runs its handler and waits for the handler to report it done, holding
// the next action back for the action's own time where asked. It picks and starts only while
// every gate is open (the city has focus, no scene loads, no spinner or tips overlay shows, the
// city's input block is off).
//
// The queue owns its delayed completions: Release (or the queue's end) drops them, so nothing runs
// after the page has gone, and switches input back on if a picked action still held it off.
//
// Main thread only.

#include "pages/city/CityActionData.h"

#include "data/ConfigTables.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace m3 {

struct CityActionGates {
    std::function<bool()> IsFocus;            // the city page is the focused window
    std::function<bool()> IsLoadingScene;     // a scene change is under way
    std::function<bool()> IsSpinnerShown;     // the busy spinner
    std::function<bool()> IsTipsShown;        // the modal tips overlay
    std::function<bool()> IsCityBlocked;      // the page's own input block
    std::function<void(bool)> BlockInteract;  // the window handler's input switch
    std::function<double()> RealTime;         // seconds, untouched by pause and time scale
    // The action's row of the city-action table, by the id's name; null without one.
    std::function<const ConfigCityAction*(const std::string&)> Row;
};

class CityActionQueue {
public:
    // Gates left empty stand open; an empty clock reads 0; an empty row lookup reads the config.
    explicit CityActionQueue(CityActionGates gates);
    ~CityActionQueue();
    CityActionQueue(const CityActionQueue&) = delete;
    CityActionQueue& operator=(const CityActionQueue&) = delete;

    // Queues the action unless an action of its id that allows no copy is queued, or its row is
    // missing or switched off; answers whether it queued.
    bool AddCityAction(CityActionData data);
    // One frame: due delayed completions, then (gates open) the pick and the start check.
    void UpdateCityAction();
    void CompleteCityAction(const CityActionData& data);
    void RemoveCityAction(ECityActionId id);
    void ClearActions(std::span<const ECityActionId> ids);
    void RemoveOpenWindowCityActionCheck(const std::string& windowName);
    // Drops every delayed completion; a picked action that blocked input lets it go.
    void Release();

    bool ExistAction(ECityActionId id) const;
    bool IsActionExcuting(ECityActionId id) const;
    bool IsExistAddScoreAction() const;
    bool IsExistOpenWindowAction() const;
    bool CanDoCurrentCityAction() const;
    void ResetCurrentCityActionStartTime();
    bool CanDoCityAction() const;  // every gate open and something queued

    const CityActionData* Current() const { return _current.get(); }
    std::size_t Count() const { return _cityActions.size(); }
    std::vector<ECityActionId> QueuedIds() const;  // list order
    std::size_t PendingCompletions() const { return _delayed.size(); }

private:
    using ActionPtr = std::shared_ptr<CityActionData>;
    struct Delayed {
        std::int32_t index;
        double at;
    };

    double Now() const;
    bool Open(const std::function<bool()>& gate, bool whenEmpty) const;
    void Block(bool on) const;
    void DoNewCityActionCheck();
    void DoCurrentCityActionCheck();
    void CompleteCityActionImmediately(std::int32_t index);
    // The current action picked and holding input off but not started: input back on, no longer current.
    void DropUnstartedCurrent();
    std::optional<std::int32_t> OrderOf(ECityActionId id) const;

    CityActionGates _gates;
    std::vector<ActionPtr> _cityActions;
    ActionPtr _current;
    std::vector<Delayed> _delayed;
};

}  // namespace m3
