#pragma once

// DrawList: the one sort space of a frame. Sort units are screen canvases, canvases that override
// sorting, World canvases, world renderers and sorting groups; they draw by ascending sorting
// order, ties going to the farther one (larger z) first, then to the larger particle fudge, then
// to creation order. A sorting group's renderers (and nested groups) sort the same way among
// themselves, inside the group's place.
// Inside a canvas unit, graphics draw in hierarchy pre-order (later siblings on top). Nested
// canvases without override draw inside their parent's unit.
//
// Each entry carries what drawing and hit tests need: the clip rectangle of the masks above it
// (screen pixels), the canvas-group state and the canvas it belongs to. Raycasts walk the same
// list from the end, so what draws on top is hit first. A world renderer's clip comes from the
// sprite masks it is visible inside, or from the "_Area" of a clipping particle material.

#include "platform/base/Math.h"
#include "platform/scene/Renderer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace m3::plat {

struct CameraView;
class Canvas;
class Graphic;
class Node;
class RectTransform;
class Services;
class SortingGroup;

struct DrawEntry {
    Graphic* graphic = nullptr;    // a canvas graphic, or
    Renderer* renderer = nullptr;  // a world renderer
    Canvas* canvas = nullptr;      // the graphic's nearest canvas
    std::optional<Rect> clip;      // screen pixels; none: unclipped
    float alpha = 1.0f;            // canvas-group alpha
    bool blocksRaycasts = true;
    bool interactable = true;
    int sortingOrder = 0;                        // the unit's order; a grouped renderer: its own order
    const SortingGroup* sortingGroup = nullptr;  // the nearest enabled group above a renderer
    // Visible outside the masks: the rectangle (screen pixels) bounding the masks it must avoid.
    std::optional<Rect> outsideMask;
    // A graphic's rect as listed, so a hit test reads neither the graphic nor its node to miss:
    // its RectTransform (none: never hit) and the screen box around its corners.
    const RectTransform* rect = nullptr;
    Rect bounds;
};

// The clipping particle shaders read "_Area" (world x min, y min, x max, y max).
bool isClipShader(std::string_view shader);

// A draw list over the active and the kept scene, built now; it places every rect it visits.
// The frame's shared list is UiSystem::drawList(), rebuilt only after a change.
std::vector<DrawEntry> buildDrawList(Services& platform);

// A draw list kept between frames. build() makes it whole and remembers its walk; refresh()
// rewrites, in place and in the same order, the entries of the subtrees whose placement changed
// (screen boxes, clips, group states: what a whole build would give them), so a moved row costs
// its own entries, not the scene. A refresh that meets a change of order (a sort unit's z, a
// sprite mask's rectangle) or of what is listed says false: the caller builds again.
class KeptDrawList {
public:
    explicit KeptDrawList(Services& platform);
    ~KeptDrawList();
    KeptDrawList(const KeptDrawList&) = delete;
    KeptDrawList& operator=(const KeptDrawList&) = delete;

    std::vector<DrawEntry> build();
    // moved: the nodes noted since the list was built or refreshed (SceneManager's queue);
    // list: what build() gave; refreshed gets the indices of the entries rewritten.
    bool refresh(const std::vector<const Node*>& moved, std::vector<DrawEntry>& list,
                 std::vector<std::uint32_t>& refreshed);
    // changed: the tops of the subtrees whose flags, components, children or sort units changed
    // (SceneManager's structure queue). Each is walked again and its entries take the old ones'
    // place, in the order a build would give them; where a sort unit came, went or changed, the
    // kept walk is sorted again (no walk of the scene). False when only a build will do: a new
    // view, a sprite mask of those subtrees came, went or changed, a change above every walked
    // node of the scenes. removed and added get the entries that left and came (one listed
    // again is in both); refreshed's indices follow the entries they named.
    bool splice(const std::vector<const Node*>& changed, std::vector<DrawEntry>& list,
                std::vector<std::uint32_t>& refreshed, std::vector<DrawEntry>& removed,
                std::vector<DrawEntry>& added);

private:
    struct Memory;
    Services& platform_;
    std::unique_ptr<Memory> memory_;
};

// The screen rectangle covering a node's rect (its four corners projected by the main view).
Rect screenRectOf(Services& platform, const Node& node);

// Whether the screen point falls inside the graphic's rect (through the inverse placement, so
// rotation and scale count).
bool graphicContains(Services& platform, const Graphic& graphic, Vec2 screenPoint);
// The same for a graphic placed by the current draw list, with the frame's view.
bool placedGraphicContains(const CameraView& view, const Graphic& graphic, Vec2 screenPoint);
// The same for a listed graphic, through the entry's own rect and screen box.
bool placedEntryContains(const CameraView& view, const DrawEntry& entry, Vec2 screenPoint);

}  // namespace m3::plat
