/*
 * Orders heads by a chain of tie-breakers, each consulted only when the one before it is equal.
 */
#include "pages/profile/HeadOrder.h"

#include <algorithm>
#include <unordered_map>

namespace m3::head_order {

void Sort(std::vector<const ConfigHead*>& heads, const IsUnlocked& isUnlocked) {
    // Asked once per head, not once per comparison.
    std::unordered_map<const ConfigHead*, bool> unlocked;
    // An empty isUnlocked counts every head as locked.
    for (const ConfigHead* head : heads) unlocked[head] = isUnlocked && isUnlocked(*head);
    std::stable_sort(heads.begin(), heads.end(), [&unlocked](const ConfigHead* a, const ConfigHead* b) {
        if (unlocked[a] != unlocked[b]) return unlocked[a];
        if (a->Type != b->Type) return a->Type > b->Type;
        const bool aEvent = !a->EventUnlock.empty();
        const bool bEvent = !b->EventUnlock.empty();
        if (aEvent != bEvent) return aEvent;
        // Unlock level 5 comes before 20; two event heads compare equal and keep their input
        // order.
        if (!aEvent) return a->LevelUnlock < b->LevelUnlock;
        return false;
    });
}

}  // namespace m3::head_order
