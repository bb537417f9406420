#pragma once

// ActivityKinds: the live events the list knows, one row each (core/storage/ActivityKinds.def),
// and the kinds added after it (a later event's module, a test's sample) in the same shape. The
// list's record classes, its request's entries, its dispatch and the level hooks' orders are all
// read from here.
//
// IActivityModule: what the list asks of one event: apply or clear it from the installed list,
// its entry of the list request, and its level hooks. HttpWrapper holds one module per kind.

#include "data/UserActivityInfo.h"
#include "net/api/ActivityInfo.h"
#include "net/api/ActivityStates.h"
#include "net/api/ProtoActivity.h"

#include "core/storage/ActivityType.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace m3 {

struct ActivityKind {
    std::int32_t id = 0;
    std::string_view name;
    std::unique_ptr<ActivityInfo> (*makeRecord)() = nullptr;
    PlayerRecordMaker makePlayerRecord = nullptr;
    std::int32_t listAt = 0;   // place among the list request's entries; 0: none
    std::string_view step;     // the dispatch's call; empty: none
    std::int32_t startAt = 0;  // place among the level-start hooks; 0: none
    std::int32_t winAt = 0;    // place among the victory hooks; 0: none
};

namespace activity_kinds_detail {
template <class R, class B>
std::unique_ptr<B> make() {
    return std::make_unique<R>();
}
}  // namespace activity_kinds_detail

// One row of the table's shape as an ActivityKind.
#define M3_ACTIVITY_KIND_ROW(name, id, record, playerRecord, listAt, step, startAt, winAt)                   \
    ::m3::ActivityKind {                                                                                     \
        id, #name, &::m3::activity_kinds_detail::make<record, ::m3::ActivityInfo>,                           \
            &::m3::activity_kinds_detail::make<playerRecord, ::m3::UserActivityInfo>, listAt, step, startAt, \
            winAt                                                                                            \
    }

class ActivityKinds {
public:
    ActivityKinds() = delete;

    // The table's rows, then the added kinds, in the order they were added.
    static std::span<const ActivityKind> All();
    static const ActivityKind* Find(std::int32_t id);
    // The kinds of each order, sorted by their place (the table's order between equal places).
    static const std::vector<const ActivityKind*>& ListOrder();
    static const std::vector<const ActivityKind*>& StartOrder();
    static const std::vector<const ActivityKind*>& WinOrder();

    // Adds a kind the table does not hold, its player record included; refused (false) for an id
    // already held or without a record class. Added and removed on the main thread before lists
    // or archives are read, not while.
    static bool Add(const ActivityKind& kind);
    static void Remove(std::int32_t id);

    // Added for a scope, removed at its end.
    class Scoped {
    public:
        explicit Scoped(const ActivityKind& kind) : id_(kind.id), added_(Add(kind)) {}
        ~Scoped() {
            if (added_) Remove(id_);
        }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;
        bool Added() const { return added_; }

    private:
        std::int32_t id_;
        bool added_;
    };
};

class IActivityModule {
public:
    virtual ~IActivityModule() = default;
    // Applies or clears the event from the installed list (the dispatch's call of its row).
    virtual void SetActivity(bool fromServer) = 0;
    // Its entry of the list request; none: no entry.
    virtual std::shared_ptr<ActivityUserData> ListEntry() const { return nullptr; }
    // Level hooks: start (counts, add), a mission completed, victory of a counting level (add), and
    // a level given up or lost.
    virtual void OnLevelStart(bool counts, std::int32_t add) { (void)counts, (void)add; }
    virtual void OnMissionComplete(std::int32_t count, CollectionItemType itemType) {
        (void)count, (void)itemType;
    }
    virtual void OnVictory(std::int32_t add) { (void)add; }
    virtual void OnLevelGivenUp() {}
};

}  // namespace m3
