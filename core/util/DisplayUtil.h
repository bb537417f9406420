#pragma once

// DisplayUtil and DisplayExtensions: the static display operations on scene objects: destroying,
// giving an object its own canvas and sorting order, renumbering renderers, scaling particle
// objects, outline colours, layout rebuilds, and one-coordinate, alpha and child edits.
// Null objects, canvases and renderers are accepted by the DisplayUtil operations and do nothing.

#include "core/app/LocalizeHandler.h"

#include "platform/base/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

enum class ELanguageType : std::int32_t;

namespace plat {
class Canvas;
class Graphic;
class Node;
class Renderer;
class SpriteRenderer;
class Image;
class Text;
class TextGraphic;
class Transform;
class RectTransform;
}  // namespace plat

class DisplayUtil {
public:
    // Each non-null object in order: detached, deactivated, destroyed (freed at the frame's end).
    static void DestroyGameObject(const std::vector<plat::Node*>* objList);
    static void DestroyGameObject(plat::Node* obj);

    // The object's canvas unchanged when it has one; else a new enabled, override-sorting canvas
    // (and a raycaster when asked). Null for null.
    static plat::Canvas* AddCanvas(plat::Node* obj, bool addGraphicRaycaster);
    static void SetCanvasSortingOrder(plat::Node* obj, int sortingOrder);
    // Enables the canvas, turns override sorting on and sets the order; an inactive object is
    // activated for the settings and deactivated right after.
    static void SetCanvasSortingOrder(plat::Canvas* canvas, int sortingOrder);
    static void DestroyCanvas(plat::Node* obj);  // raycaster, then canvas, removed at once
    static void RefreshImmediately(plat::Node* obj);

    static void SetRendererSortingOrder(plat::Renderer* renderer, int sortingOrder);
    static void SetRendererSortingOrder(plat::Node* obj, int sortingOrder, bool includeChild,
                                        bool includeInactive);
    // Sorts ascending by order (equal particle renderers: larger fudge first), then renumbers from
    // sortingOrder: by index, or by distinct order values.
    static void SetRendererSortingOrder(std::vector<plat::Renderer*>* renders, int sortingOrder,
                                        bool sortingOrderAdd);

    static void SetParticleLocalScale(plat::Node* obj, plat::Vec3 scale, bool includeChild);
    // Every particle system on the object and on its descendants active in the hierarchy.
    static void PlayParticleSystem(plat::Node* particle);
    static void StopParticleSystem(plat::Node* particle);

    static void SetTextOutLineColor(plat::Text& text, plat::Color color);  // enabled shadows and outlines
    // The colour from an HTML colour text ("#" optional); empty gives (0, 0, 0, 0), and so does a
    // text that is no colour, with a warning.
    static void SetTextOutLineColor(plat::Text& text, std::string_view htmlStr);
    static void EnableOutLine(plat::Text& text, bool isTrue);

    // The object's canvas group from alpha 0 to 1 (or 1 to 0) over `time` seconds, whatever its
    // alpha was; nothing without a canvas group. The tween is not handed out.
    static void FadeIn(plat::Node* go, float time);
    static void FadeOut(plat::Node* go, float time);
};

class DisplayExtensions {
public:
    static void SetLocalPositionX(plat::Transform& t, float v);
    static void SetLocalPositionY(plat::Transform& t, float v);
    static void SetLocalPositionZ(plat::Transform& t, float v);
    static void SetPositionX(plat::Transform& t, float v);
    static void SetPositionY(plat::Transform& t, float v);
    static void SetPositionZ(plat::Transform& t, float v);
    static void SetAnchoredPositionX(plat::RectTransform& t, float v);
    static void SetAnchoredPositionY(plat::RectTransform& t, float v);
    static void SetSizeDeltaX(plat::RectTransform& t, float v);
    static void SetSizeDeltaY(plat::RectTransform& t, float v);
    static void SetAlpha(plat::Graphic& graphic, float alpha);
    static void SetAlpha(plat::SpriteRenderer& renderer, float alpha);
    // Detaches and destroys every child: the child count is 0 at once.
    static void DestroyAllChild(plat::Node& node);

    // The language's sprite of the image name, at its native size: "_zh_cn" or "_en" added for
    // simplified Chinese and English, the bare name for the later languages, none for none and
    // traditional Chinese. A missing sprite logs an error and leaves the image without one. Does
    // nothing before the application object exists.
    static void SetLocalizeImg(plat::Image& img, std::string_view image);
    static std::string LocalizeImageName(ELanguageType language, std::string_view image);

    // The key's text of the current language, formatted with the arguments, in the language's
    // font; the text follows every language switch. Nothing before the application object and its
    // localisation handler exist.
    static void SetStr(plat::TextGraphic& text, std::string_view key, const LocalizeParams& params = {});
    // A literal shown as it is, in the language's font, registered the same way.
    static void SetSimpleStr(plat::TextGraphic& text, std::string_view value);
    // Re-applies the language's font to the text's own content; nothing for null.
    static void SetCurrentFont(plat::TextGraphic* text);
};

}  // namespace m3
