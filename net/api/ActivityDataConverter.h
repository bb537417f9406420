#pragma once

// ActivityDataConverter: makes the record of an event-list element by its "event_id", given as
// a number or as decimal text (anything else reads as 0, a plain ActivityInfo), and fills it from
// the same element. The server's list and the stored copy are read the same way; lists are
// written as arrays of plain objects.

#include "net/api/ActivityInfo.h"

#include "core/json/JsonMember.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace m3 {

using ActivityInfoList = std::vector<std::shared_ptr<ActivityInfo>>;

class ActivityDataConverter {
public:
    ActivityDataConverter() = delete;

    static constexpr std::size_t kMaxListElements = 1000;  // elements past these are dropped

    // The element's event id: a whole number or its decimal text inside 32 bits; else 0.
    static std::int32_t ReadEventId(const Json& element);
    // The empty record class of an event id (a plain ActivityInfo for ids without one).
    static std::unique_ptr<ActivityInfo> Create(std::int32_t type, const Json& jsonObject);
    // Created and filled; an element that is not an object gives none.
    static std::unique_ptr<ActivityInfo> Read(const Json& element);
    // The records of an array, in order; non-objects and elements past kMaxListElements are
    // dropped and counted in dropped. Not an array: an empty list, dropped 1.
    static ActivityInfoList ReadList(const Json& array, std::size_t* dropped = nullptr);
    static Json WriteList(const ActivityInfoList& list);
    // Each record copied, so a copy can be written on a worker while the list changes.
    static ActivityInfoList CloneList(const ActivityInfoList& list);
};

}  // namespace m3
