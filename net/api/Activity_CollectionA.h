#pragma once

// Activity_CollectionA: the collection event of fish (event 38).

#include "net/api/Activity_CollectionBase.h"

#include <tuple>

namespace m3 {

class Activity_CollectionA : public ActivityInfoRecord<Activity_CollectionA, Activity_CollectionBase> {
public:
    Activity_CollectionA() { event_id = EventId(EActivityType::CollectionA); }
    static auto OwnMembers() { return std::tuple<>{}; }
};

}  // namespace m3
