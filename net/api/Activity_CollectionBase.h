#pragma once

// Activity_CollectionBase: the collection events' common record: a ladder of targets, each a
// count of one kind of board item with its award. Activity_Collection (event 29) is read from
// the list and never applied.

#include "net/api/ActivityInfo.h"
#include "net/api/AwardBoxBaseData.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

struct ActivityCollectionAwardConfigData : AwardBoxBaseData {
    std::int32_t collection_count = 0;        // items this target needs
    std::string collection_type;              // carried
    std::int32_t level = 0;                   // target number shown to the player
    std::int32_t index = 0;                   // position shown to the player
    std::int32_t collection_count_total = 0;  // items from the start to this target's end (client copy)

    static auto JsonMembers() {
        using C = ActivityCollectionAwardConfigData;
        return std::tuple{jsonMember<C, std::string>("award_type", &C::award_type),
                          jsonMember<C, std::string>("award", &C::award),
                          jsonMember("collection_count", &C::collection_count),
                          jsonMember("collection_type", &C::collection_type),
                          jsonMember("level", &C::level),
                          jsonMember("index", &C::index),
                          jsonMember("collection_count_total", &C::collection_count_total)};
    }
};

struct ActivityCollectionAwardConfig {
    std::vector<ActivityCollectionAwardConfigData> collection_targets;
    std::int32_t TargetType = 0;  // client copy: 1 fish (event 38), 2 red pieces (event 39)

    static auto JsonMembers() {
        using C = ActivityCollectionAwardConfig;
        return std::tuple{jsonMember("collection_targets", &C::collection_targets),
                          jsonMember("TargetType", &C::TargetType)};
    }
};

class Activity_CollectionBase : public ActivityInfoRecord<Activity_CollectionBase> {
public:
    ActivityCollectionAwardConfig collection_config;

    static auto OwnMembers() {
        return std::tuple{jsonMember("collection_config", &Activity_CollectionBase::collection_config)};
    }

protected:
    // At least one target, each of 0 items or more, the totals inside 32 bits.
    std::string Check() const override;
};

struct ActivityCollectionData {
    std::int32_t collection_count = 0;
    std::int32_t collection_add = 0;
    std::int32_t cycling = 0;

    static auto JsonMembers() {
        using C = ActivityCollectionData;
        return std::tuple{jsonMember("collection_count", &C::collection_count),
                          jsonMember("collection_add", &C::collection_add),
                          jsonMember("cycling", &C::cycling)};
    }
};

class Activity_Collection : public ActivityInfoRecord<Activity_Collection, Activity_CollectionBase> {
public:
    Activity_Collection() { event_id = EventId(EActivityType::Collection); }
    ActivityCollectionData collection_data;

    static auto OwnMembers() {
        return std::tuple{jsonMember("collection_data", &Activity_Collection::collection_data)};
    }
};

}  // namespace m3
