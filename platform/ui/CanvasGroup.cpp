/*
 * Folds the enabled canvas groups from a node upwards into one state, ending at the first object
 * where an enabled group ignores its parents.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/Node.h"

#include <vector>

namespace m3::plat {

GroupState groupStateOf(const Node& node) {
    std::vector<const CanvasGroup*> chain;  // nearest first
    for (const Node* n = &node; n; n = n->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : n->getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            chain.push_back(g);
            // The other groups on this same node still count; only the climb ends.
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) break;
    }
    GroupState s;
    for (const CanvasGroup* g : chain) {
        s.alpha *= g->alpha();
        s.interactable = s.interactable && g->interactable();
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts();
    }
    return s;
}

}  // namespace m3::plat
