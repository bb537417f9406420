/*
 * Null-tolerant helpers that act directly on the nodes they are given and keep no state of their
 * own. A missing node, text or audio player makes a call do nothing, so pages can pass optional
 * template parts unchecked; a missing skeleton is also logged.
 */
#include "pages/level/LevelWidgets.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstddef>

namespace m3 {

namespace levelview {

void Show(plat::Node* node, bool on) {
    if (node) node->setActive(on);
}

void PlaySound(const char* name) {
    GameManager* game = GameManager::instance();
    if (game && game->Audio()) game->Audio()->PlayAudio(name, 0.0f, false, 1.0f, 0.0f, 0.1f);
}

void SetPlain(plat::Text* text, const std::string& value) {
    if (text) DisplayExtensions::SetSimpleStr(*text, value);
}

void PlayUiSpine(plat::Node* node, const std::string& animation, bool loop, const std::string& skin) {
    plat::SkeletonGraphic* skeleton = node ? node->getComponent<plat::SkeletonGraphic>() : nullptr;
    if (!skeleton) {
        LogUtil::LogWarning("level page: no skeleton to play " + animation);
        return;
    }
    // The skin is set before the animation starts; an empty name leaves the current skin as it is.
    if (!skin.empty()) AnimationHelper::SetSkeletonGraphicSkin(skeleton, skin);
    AnimationHelper::PlayGraphicSpine(skeleton, animation, loop);
}

std::array<float, 3> SpreadMarkers(std::array<float, 3> places, float gap) {
    // Right to left, each marker is pushed left of its neighbour: 0.5, 0.55, 0.6 with gap 0.1
    // become 0.4, 0.5, 0.6.
    for (std::size_t i = places.size() - 1; i-- > 0;) places[i] = std::min(places[i], places[i + 1] - gap);
    places[0] = std::max(places[0], 0.0f);
    // Clamping the first marker to 0 can close the gaps again, so this pass pushes right: 0.05,
    // 0.1, 0.12 end as 0, 0.1, 0.2.
    for (std::size_t i = 1; i < places.size(); ++i) places[i] = std::max(places[i], places[i - 1] + gap);
    return places;
}

void OwnCanvas(plat::Node* node, bool on, int order) {
    if (!node) return;
    plat::Canvas* canvas = node->getComponent<plat::Canvas>();
    if (!on) {
        // The canvas stays on the node, ready for reuse.
        if (canvas) canvas->setOverrideSorting(false);
        return;
    }
    if (!canvas) canvas = &node->addComponent<plat::Canvas>();
    // A canvas takes no pointer hits without its own raycaster: an armed booster must stay
    // tappable to be cancelled.
    if (!node->getComponent<plat::GraphicRaycaster>()) node->addComponent<plat::GraphicRaycaster>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(order);
}

}  // namespace levelview
}  // namespace m3
