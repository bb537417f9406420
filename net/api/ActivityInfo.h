#pragma once

// ActivityInfo: one element of the server's list of live events, and the base of every event's
// record. The element keeps the JSON object it was read from, so members no class of ours knows
// yet (events whose records come later, fields the server adds) reach the stored copy unchanged;
// writing puts the class's own fields over that object.
//
// A record is checked when it is read: a member of the wrong JSON type, or a value the event's
// rules cannot work with (a zero divisor, an empty table), makes it invalid. An invalid record
// stays in the list and in the stored copy; its event module treats it as absent.

#include "core/json/JsonConvert.h"
#include "core/json/JsonMember.h"
#include "core/storage/ActivityType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

namespace m3 {

class ActivityInfo {
public:
    virtual ~ActivityInfo() = default;

    std::int32_t event_id = 0;     // the kind of event (EActivityType numbers)
    std::int32_t cycling = 0;      // a different number is a new run of the event
    std::int64_t start_ts = 0;     // server seconds
    std::int64_t end_ts = 0;       // server seconds; the time left is computed from it
    std::int32_t limit_level = 0;  // shown only from this highest unlocked level on
    std::int64_t left_time = 0;    // as the server sent it; not read

    // Reads the element's members by name over the record's defaults. Never throws: a member of
    // the wrong type, or a broken rule, leaves Invalid() set and the element kept as it came.
    void Fill(const Json& element);
    // The element's object with the record's fields written over it.
    Json ToJson() const;
    virtual std::unique_ptr<ActivityInfo> Clone() const { return std::make_unique<ActivityInfo>(*this); }

    bool IsValid() const { return invalid_.empty(); }
    const std::string& Invalid() const { return invalid_; }  // why not valid; empty when valid

protected:
    virtual void ReadOwn(const Json& element) { (void)element; }  // throws JsonReadError
    virtual void WriteOwn(Json& element) const { (void)element; }
    virtual std::string Check() const { return {}; }  // what the event's rules refuse; empty: none

private:
    Json source_ = Json::object();
    std::string invalid_;
};

// A record class with members of its own: D::OwnMembers() lists them.
template <class D, class Base = ActivityInfo>
class ActivityInfoRecord : public Base {
public:
    static auto JsonMembers() { return D::OwnMembers(); }
    std::unique_ptr<ActivityInfo> Clone() const override {
        return std::make_unique<D>(static_cast<const D&>(*this));
    }

protected:
    void ReadOwn(const Json& element) override {
        Base::ReadOwn(element);
        if constexpr (kHasOwn) JsonConvert::Read(element, static_cast<D&>(*this));
    }
    void WriteOwn(Json& element) const override {
        Base::WriteOwn(element);
        if constexpr (kHasOwn) JsonConvert::MergeRecord(static_cast<const D&>(*this), element, {});
    }

private:
    static constexpr bool kHasOwn = std::tuple_size_v<decltype(D::OwnMembers())> > 0;
};

}  // namespace m3
