#pragma once

// Activity_CollectionB: the collection event of red pieces (event 39).

#include "net/api/Activity_CollectionBase.h"

#include <tuple>

namespace m3 {

class Activity_CollectionB : public ActivityInfoRecord<Activity_CollectionB, Activity_CollectionBase> {
public:
    Activity_CollectionB() { event_id = EventId(EActivityType::CollectionB); }
    static auto OwnMembers() { return std::tuple<>{}; }
};

}  // namespace m3
