/*
 * Builds the table that ties component names in templates to code: how to add the component and,
 * for each property or reference, a setter that reads the JSON value and passes it to the
 * component. The constructor fills the table, find() hands out its entries, and resolveRef turns a
 * reference value into a node under the template's root. The setters written out in full cast the
 * component to their type without a check, so a setter must only run on a component of the type it
 * was registered for. They report JSON of the wrong form as an error Result.
 */
#include "platform/ui/ComponentTypes.h"

#include "platform/anim/AnimTemplateTypes.h"
#include "platform/scene/Camera.h"
#include "platform/scene/LineRenderer.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/SortingGroup.h"
#include "platform/scene/SpriteMask.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TemplateJson.h"
#include "platform/ui/TemplateProps.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEffects.h"
#include "platform/ui/UiSystem.h"

namespace m3::plat {

using json = nlohmann::json;

namespace {

using tp::adder;
using tp::pick;
using tp::prop;

// A reference whose apply step cannot fail.
template <class T, class C, class F>
PropertySetter refTo(F apply) {
    // tp::refTo is given a callable that returns Result<>, while the reference setters below are
    // plain lambdas with nothing to report, so this wraps one and returns success. apply is
    // captured by value because the finished setter is stored in the type table and runs long
    // after this call has returned.
    return tp::refTo<T, C>([apply](T& t, C* c) -> Result<> {
        apply(t, c);
        return {};
    });
}

// Why a sprite name found nothing: the file's own fault when the sprite folder holds one.
std::string spriteProblem(UiSystem& ui, const std::string& name, const std::string& what) {
    // The name becomes part of a file path further down, so an empty name, a separator or '..' is
    // refused before that path is built. 'coin' goes on to coin.png in the sprite folder, while
    // 'a/b' and '..' end here.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos) {
        return what + " name '" + name + "' refused";
    }
    if (ui.spriteFolder().empty()) return "no " + what + " '" + name + "' (no sprite folder is set)";
    // Loaded only to learn why the lookup failed: the sprite itself is dropped and the loader's
    // error text goes into the message. If the file does load, the plain 'no sprite' wording below
    // is used, because the caller's lookup by name had still found nothing.
    Result<std::shared_ptr<const Sprite>> loaded = Sprite::loadWholePng(ui.spriteFolder() / (name + ".png"));
    if (!loaded) return what + " '" + name + "': " + loaded.error();
    return "no " + what + " '" + name + "'";
}

// The position of a name in its list is the number the setter casts to the enum, so each list must
// keep the order of its enum's values. kCanvasModes shows the match: 'World' stands at index 1 and
// CanvasMode::World is 1. Reordering a list or its enum alone would still compile but would give
// templates a different setting.
constexpr std::string_view kImageTypes[] = {"Simple", "Sliced", "Tiled", "Filled"};
constexpr std::string_view kFillMethods[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
// Used for text alignment and for the child alignment of layout groups, both of which cast to
// TextAnchor. Row by row from the top, so 'MiddleCenter' is 4.
constexpr std::string_view kAnchors[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                         "MiddleLeft", "MiddleCenter", "MiddleRight",
                                         "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr std::string_view kMovement[] = {"Unrestricted", "Elastic", "Clamped"};
constexpr std::string_view kFit[] = {"Unconstrained", "MinSize", "PreferredSize"};
constexpr std::string_view kGrid[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
// Not interchangeable with the corners in kAnchors: 'LowerLeft' is 2 here and 6 there.
constexpr std::string_view kCorners[] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
constexpr std::string_view kAxes[] = {"Horizontal", "Vertical"};
constexpr std::string_view kMaskInteractions[] = {"None", "VisibleInsideMask", "VisibleOutsideMask"};
// Slider reads this list as well, so SliderDirection and ScrollbarDirection must number the four
// directions alike.
constexpr std::string_view kScrollbarDirections[] = {"LeftToRight", "RightToLeft", "BottomToTop",
                                                     "TopToBottom"};
constexpr std::string_view kVerticalWrap[] = {"Truncate", "Overflow"};
constexpr std::string_view kEffect[] = {"None", "Grayscale", "Sepia", "Nega"};
constexpr std::string_view kCanvasModes[] = {"Screen", "World"};

// Reads exactly four numbers. A wrong count and a wrong element give the same message, and a
// success guarantees four entries, which is why the callers index v[0] to v[3] without testing the
// size.
Result<std::vector<float>> numbers4(const json& j) {
    if (!j.is_array() || j.size() != 4) return makeError("four numbers are needed");
    std::vector<float> out;
    for (const json& v : j) {
        Result<float> n = tj::number(v);
        if (!n) return makeError("four numbers are needed");
        out.push_back(n.value());
    }
    return out;
}

// Registers what the renderer types share. The setters are written against the base class, so this
// may only be used for a component derived from Renderer; the helpers below follow the same rule
// with Graphic, TextGraphic, Selectable and LayoutGroup.
void addRendererProps(ComponentType& t) {
    t.properties["sortingOrder"] =
        prop<Renderer>(&tj::integer, [](Renderer& r, int v) { r.setSortingOrder(v); });
    t.properties["maskInteraction"] = pick<Renderer>(kMaskInteractions, [](Renderer& r, int v) {
        r.setMaskInteraction(static_cast<SpriteMaskInteraction>(v));
    });
}

void addGraphicProps(ComponentType& t) {
    t.properties["color"] = prop<Graphic>(&tj::color, [](Graphic& g, Color c) { g.setColor(c); });
    t.properties["raycastTarget"] =
        prop<Graphic>(&tj::boolean, [](Graphic& g, bool b) { g.setRaycastTarget(b); });
}

void addTextProps(ComponentType& t) {
    using T = TextGraphic;
    // The text setters are typed on TextGraphic and these on Graphic, so a type passed to this
    // helper must derive from both.
    addGraphicProps(t);
    t.properties["text"] = prop<T>(&tj::text, [](T& x, const std::string& s) { x.setText(s); });
    t.properties["font"] = prop<T>(&tj::text, [](T& x, const std::string& s) { x.setFont(s); });
    t.properties["fontSize"] = prop<T>(&tj::integer, [](T& x, int v) { x.setFontSize(v); });
    t.properties["lineSpacing"] = prop<T>(&tj::number, [](T& x, float v) { x.setLineSpacing(v); });
    t.properties["alignment"] =
        pick<T>(kAnchors, [](T& x, int v) { x.setAlignment(static_cast<TextAnchor>(v)); });
    // A yes or no in the template, unlike verticalOverflow below, which takes a name from a list.
    t.properties["wrap"] = prop<T>(&tj::boolean, [](T& x, bool b) {
        x.setHorizontalOverflow(b ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow);
    });
    t.properties["verticalOverflow"] =
        pick<T>(kVerticalWrap, [](T& x, int v) { x.setVerticalOverflow(static_cast<VerticalWrapMode>(v)); });
    t.properties["maxLength"] = [](Component& c, const json& j, TemplateContext&) -> Result<> {
        Result<int> v = tj::integer(j);
        if (!v) return makeError(v.error());
        // Tested while the value is still signed: converted to size_t, -1 would become the largest
        // possible limit. Zero is refused as well, so the smallest limit a template can set is 1.
        if (v.value() < 1) return makeError("maxLength must be 1 or more");
        static_cast<T&>(c).setMaxLength(static_cast<std::size_t>(v.value()));
        return {};
    };
}

void addSelectableProps(ComponentType& t) {
    t.properties["interactable"] =
        prop<Selectable>(&tj::boolean, [](Selectable& s, bool b) { s.setInteractable(b); });
    // References are kept in a map apart from the properties, because the value leads to another
    // component instead of holding the data itself.
    t.references["targetGraphic"] =
        refTo<Selectable, Graphic>([](Selectable& s, Graphic* g) { s.setTargetGraphic(g); });
}

void addLayoutGroupProps(ComponentType& t) {
    t.properties["padding"] = prop<LayoutGroup>(&numbers4, [](LayoutGroup& g, const std::vector<float>& v) {
        // The casts cut fractions off towards zero, so 4.9 becomes 4 and -4.9 becomes -4. The four
        // numbers are passed on in the order the template gives them.
        g.padding = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                     static_cast<int>(v[3])};
    });
    t.properties["childAlignment"] = pick<LayoutGroup>(
        kAnchors, [](LayoutGroup& g, int v) { g.childAlignment = static_cast<TextAnchor>(v); });
}

}  // namespace

// Finds the node that a {"ref": path} value names. The path is tried as written first, and a
// leading root name is stripped only if that finds nothing, so a path that already matches below
// the root keeps that meaning even when it begins with the root's name. A malformed value and a
// path without a node each give their own error.
Result<Node*> resolveRef(const json& value, TemplateContext& ctx) {
    // The order of the tests matters: a key can only be looked up on an object, and [] on a const
    // json requires that the key exists, so contains() must come before it.
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string()) {
        return makeError("a reference {\"ref\": path} is needed");
    }
    const std::string path = value["ref"].get<std::string>();
    // The path starts at the root, optionally with the root's own name first.
    Node* n = ctx.root.find(path);
    // rfind with start position 0 can match only at the beginning, which makes it a prefix test.
    if (!n && path.rfind(ctx.root.name(), 0) == 0) {
        // What is left after the name decides. With a root called 'Panel', the path 'Panel' leaves
        // nothing and means the root, 'Panel/Title' leaves '/Title' and searches for 'Title', and
        // 'Panel2' leaves '2', which is no path step, so it stays unresolved.
        const std::string rest = path.substr(ctx.root.name().size());
        if (rest.empty()) {
            n = &ctx.root;
        } else if (rest[0] == '/') {
            n = ctx.root.find(rest.substr(1));
        }
    }
    if (!n) return makeError("no node '" + path + "' under '" + ctx.root.name() + "'");
    return n;
}

// Creates the entry for a name, or takes up the one already there: adding a name again replaces
// both hooks but keeps the properties and references registered before. The name is used as the
// key first and moved into the entry afterwards, since a moved-from string can no longer be relied
// on. The caller fills in the returned entry.
ComponentType& ComponentTypes::add(std::string name, ComponentHooks hooks) {
    ComponentType& t = types_[name];
    t.name = std::move(name);
    t.add = std::move(hooks.add);
    t.existing = std::move(hooks.existing);
    return t;
}

// Shorthand for a type that needs only an add function. The existing hook is left empty, so code
// that reads it has to allow for that.
ComponentType& ComponentTypes::add(std::string name, std::function<Component&(Node&)> addFn) {
    return add(std::move(name), ComponentHooks{std::move(addFn), {}});
}

// Null means that no type has this name. The pointer leads into the table itself, so it must not
// outlive this object.
const ComponentType* ComponentTypes::find(std::string_view name) const {
    const auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

// Registers the animation types and then the built-in components, most of them in a block of their
// own so that the short name t can be used again. The strings are the names templates use, so
// renaming one here makes templates that still use the old name fail to find it.
ComponentTypes::ComponentTypes() {
    // Passing *this from the constructor works because the members are already built when the body
    // starts, so add() has a table to write to.
    addAnimationTemplateTypes(*this);
    {
        // The pattern for the blocks below: adder supplies the way to create the component, prop
        // joins a JSON reader to a typed setter, and pick joins a list of names to a setter that
        // receives the position of the chosen name.
        ComponentType& t = add("Canvas", adder<Canvas>());
        t.properties["overrideSorting"] =
            prop<Canvas>(&tj::boolean, [](Canvas& c, bool b) { c.setOverrideSorting(b); });
        t.properties["sortingOrder"] =
            prop<Canvas>(&tj::integer, [](Canvas& c, int v) { c.setSortingOrder(v); });
        t.properties["mode"] =
            pick<Canvas>(kCanvasModes, [](Canvas& c, int v) { c.setMode(static_cast<CanvasMode>(v)); });
    }
    {
        ComponentType& t = add("CanvasScaler", adder<CanvasScaler>());
        // Both scaler values are only stored when set; the canvas gets its new scale factor when
        // apply() next runs.
        t.properties["referenceResolution"] =
            prop<CanvasScaler>(&tj::vec2, [](CanvasScaler& s, Vec2 v) { s.setReferenceResolution(v); });
        t.properties["matchWidthOrHeight"] =
            prop<CanvasScaler>(&tj::number, [](CanvasScaler& s, float v) { s.setMatchWidthOrHeight(v); });
    }
    {
        ComponentType& t = add("GraphicRaycaster", adder<GraphicRaycaster>());
        t.properties["ignoreReversedGraphics"] = prop<GraphicRaycaster>(
            &tj::boolean, [](GraphicRaycaster& r, bool b) { r.setIgnoreReversedGraphics(b); });
    }
    {
        ComponentType& t = add("CanvasGroup", adder<CanvasGroup>());
        // No range test is needed here, as setAlpha clamps: 1.5 becomes 1 and -0.2 becomes 0.
        t.properties["alpha"] =
            prop<CanvasGroup>(&tj::number, [](CanvasGroup& g, float v) { g.setAlpha(v); });
        t.properties["interactable"] =
            prop<CanvasGroup>(&tj::boolean, [](CanvasGroup& g, bool b) { g.setInteractable(b); });
        t.properties["blocksRaycasts"] =
            prop<CanvasGroup>(&tj::boolean, [](CanvasGroup& g, bool b) { g.setBlocksRaycasts(b); });
        t.properties["ignoreParentGroups"] =
            prop<CanvasGroup>(&tj::boolean, [](CanvasGroup& g, bool b) { g.setIgnoreParentGroups(b); });
    }
    {
        ComponentType& t = add("Image", adder<Image>());
        addGraphicProps(t);
        // Three outcomes: a sprite that is found is set; a name known to be broken marks the image
        // and counts as success, so a picture that does not decode raises no error here; and a
        // name that is simply unknown is an error.
        t.properties["sprite"] = [](Component& c, const json& j, TemplateContext& ctx) -> Result<> {
            Result<std::string> name = tj::text(j);
            if (!name) return makeError(name.error());
            auto sprite = ctx.ui.sprite(name.value());
            if (!sprite && ctx.ui.isBrokenSprite(name.value())) {
                static_cast<Image&>(c).markSpriteBroken(name.value());  // logged where it was found broken
                return {};
            }
            // The cause is worked out only on this failing path, since spriteProblem may load a
            // file to find it.
            if (!sprite) return makeError(spriteProblem(ctx.ui, name.value(), "sprite"));
            static_cast<Image&>(c).setSprite(sprite);
            return {};
        };
        // Shown in place of a sprite that does not decode; a broken fallback shows nothing.
        t.properties["fallbackSprite"] = [](Component& c, const json& j, TemplateContext& ctx) -> Result<> {
            Result<std::string> name = tj::text(j);
            if (!name) return makeError(name.error());
            auto sprite = ctx.ui.sprite(name.value());
            // Success without a change: the image keeps whatever fallback it had before.
            if (!sprite && ctx.ui.isBrokenSprite(name.value())) return {};
            if (!sprite) return makeError(spriteProblem(ctx.ui, name.value(), "fallback sprite"));
            static_cast<Image&>(c).setFallbackSprite(sprite);
            return {};
        };
        t.properties["imageType"] =
            pick<Image>(kImageTypes, [](Image& i, int v) { i.setType(static_cast<ImageType>(v)); });
        t.properties["fillMethod"] =
            pick<Image>(kFillMethods, [](Image& i, int v) { i.setFillMethod(static_cast<FillMethod>(v)); });
        t.properties["fillAmount"] = prop<Image>(&tj::number, [](Image& i, float v) { i.setFillAmount(v); });
        t.properties["fillOrigin"] = prop<Image>(&tj::integer, [](Image& i, int v) { i.setFillOrigin(v); });
        t.properties["fillClockwise"] =
            prop<Image>(&tj::boolean, [](Image& i, bool v) { i.setFillClockwise(v); });
        t.properties["preserveAspect"] =
            prop<Image>(&tj::boolean, [](Image& i, bool b) { i.setPreserveAspect(b); });
        // An action, not a stored setting: true calls setNativeSize() once, at the moment the
        // property is applied. False does nothing and cannot undo an earlier true.
        t.properties["nativeSize"] = prop<Image>(&tj::boolean, [](Image& i, bool b) {
            if (b) i.setNativeSize();
        });
    }
    {
        ComponentType& t = add("RawImage", adder<RawImage>());
        addGraphicProps(t);
        // The name is looked up as a sprite, but only the sprite's texture path is handed on, so
        // nothing else the sprite holds reaches the component. There is no special case for a
        // broken sprite as there is for Image: without a sprite the result is an error.
        t.properties["texture"] = [](Component& c, const json& j, TemplateContext& ctx) -> Result<> {
            Result<std::string> name = tj::text(j);
            if (!name) return makeError(name.error());
            auto sprite = ctx.ui.sprite(name.value());
            if (!sprite) return makeError(spriteProblem(ctx.ui, name.value(), "texture"));
            static_cast<RawImage&>(c).setTexture(sprite->texturePath);
            return {};
        };
        t.properties["uvRect"] = prop<RawImage>(&numbers4, [](RawImage& r, const std::vector<float>& v) {
            r.setUvRect({v[0], v[1], v[2], v[3]});
        });
    }
    {
        ComponentType& t = add("Text", adder<Text>());
        addTextProps(t);
        t.properties["richText"] = prop<Text>(&tj::boolean, [](Text& x, bool b) { x.setRichText(b); });
        t.properties["resizeTextForBestFit"] =
            prop<Text>(&tj::boolean, [](Text& x, bool b) { x.setResizeTextForBestFit(b); });
        // Both sizes go through one call, so each property passes the other's current value along
        // with its own. Setting the minimum lifts the maximum when needed: 20 with a current
        // maximum of 14 gives 20 and 20, and with a maximum of 40 it gives 20 and 40.
        t.properties["resizeTextMinSize"] = prop<Text>(&tj::integer, [](Text& x, int v) {
            x.setResizeTextSizes(v, std::max(v, x.resizeTextMaxSize()));
        });
        t.properties["resizeTextMaxSize"] =
            prop<Text>(&tj::integer, [](Text& x, int v) { x.setResizeTextSizes(x.resizeTextMinSize(), v); });
    }
    // Shares the text properties, but rich text and best fit are offered for Text alone.
    addTextProps(add("TextLabel", adder<TextLabel>()));
    // The setters are typed on Shadow for both names, which requires Outline to derive from
    // Shadow; only the add function differs. The comparison goes through string_view because == on
    // two plain character pointers would compare addresses, not letters.
    for (const char* name : {"Shadow", "Outline"}) {
        ComponentType& t =
            std::string_view(name) == "Shadow" ? add(name, adder<Shadow>()) : add(name, adder<Outline>());
        t.properties["effectColor"] =
            prop<Shadow>(&tj::color, [](Shadow& s, Color c) { s.setEffectColor(c); });
        t.properties["effectDistance"] =
            prop<Shadow>(&tj::vec2, [](Shadow& s, Vec2 v) { s.setEffectDistance(v); });
    }
    // A template can set only the selectable part of a button; its onClick listeners have to be
    // added by code.
    addSelectableProps(add("Button", adder<Button>()));
    add("EventTrigger", adder<EventTrigger>());  // its delegates are added by code
    {
        ComponentType& t = add("Toggle", adder<Toggle>());
        addSelectableProps(t);
        // Set without notifying, so that applying a template does not call onValueChanged
        // listeners as a click would. Slider, InputField, Dropdown and Scrollbar set their values
        // below in the same way.
        t.properties["isOn"] =
            prop<Toggle>(&tj::boolean, [](Toggle& x, bool b) { x.setIsOnWithoutNotify(b); });
    }
    {
        ComponentType& t = add("Slider", adder<Slider>());
        addSelectableProps(t);
        // The limits are written straight into fields, so no setter runs on a change of limit,
        // whereas the value goes through a method.
        t.properties["minValue"] = prop<Slider>(&tj::number, [](Slider& s, float v) { s.minValue = v; });
        t.properties["maxValue"] = prop<Slider>(&tj::number, [](Slider& s, float v) { s.maxValue = v; });
        t.properties["wholeNumbers"] =
            prop<Slider>(&tj::boolean, [](Slider& s, bool b) { s.wholeNumbers = b; });
        t.properties["value"] =
            prop<Slider>(&tj::number, [](Slider& s, float v) { s.setValueWithoutNotify(v); });
        t.properties["direction"] = pick<Slider>(
            kScrollbarDirections, [](Slider& s, int v) { s.setDirection(static_cast<SliderDirection>(v)); });
        t.references["fillRect"] =
            refTo<Slider, RectTransform>([](Slider& s, RectTransform* r) { s.setFillRect(r); });
    }
    {
        ComponentType& t = add("InputField", adder<InputField>());
        addSelectableProps(t);
        t.properties["text"] = prop<InputField>(
            &tj::text, [](InputField& f, const std::string& s) { f.setTextWithoutNotify(s); });
        t.properties["characterLimit"] =
            prop<InputField>(&tj::integer, [](InputField& f, int v) { f.characterLimit = v; });
        t.references["textComponent"] =
            refTo<InputField, Text>([](InputField& f, Text* x) { f.setTextComponent(x); });
        t.references["placeholder"] =
            refTo<InputField, Text>([](InputField& f, Text* x) { f.setPlaceholder(x); });
    }
    {
        ComponentType& t = add("Dropdown", adder<Dropdown>());
        addSelectableProps(t);
        // The texts are gathered in a local list and moved over only when all have passed, so one
        // entry that is not a string leaves the earlier options in place. On success the new list
        // replaces the old one, and an empty array clears it.
        t.properties["options"] = [](Component& c, const json& j, TemplateContext&) -> Result<> {
            if (!j.is_array()) return makeError("a list of texts is needed");
            std::vector<std::string> options;
            for (const json& o : j) {
                if (!o.is_string()) return makeError("a list of texts is needed");
                options.push_back(o.get<std::string>());
            }
            static_cast<Dropdown&>(c).options = std::move(options);
            return {};
        };
        t.properties["value"] =
            prop<Dropdown>(&tj::integer, [](Dropdown& d, int v) { d.setValueWithoutNotify(v); });
        t.properties["itemHeight"] =
            prop<Dropdown>(&tj::number, [](Dropdown& d, float v) { d.itemHeight = v; });
        t.references["captionText"] =
            refTo<Dropdown, Text>([](Dropdown& d, Text* text) { d.setCaptionText(text); });
    }
    {
        ComponentType& t = add("ScrollRect", adder<ScrollRect>());
        t.properties["horizontal"] =
            prop<ScrollRect>(&tj::boolean, [](ScrollRect& s, bool b) { s.horizontal = b; });
        t.properties["vertical"] =
            prop<ScrollRect>(&tj::boolean, [](ScrollRect& s, bool b) { s.vertical = b; });
        t.properties["movementType"] = pick<ScrollRect>(
            kMovement, [](ScrollRect& s, int v) { s.movementType = static_cast<MovementType>(v); });
        t.properties["elasticity"] =
            prop<ScrollRect>(&tj::number, [](ScrollRect& s, float v) { s.elasticity = v; });
        t.properties["inertia"] =
            prop<ScrollRect>(&tj::boolean, [](ScrollRect& s, bool b) { s.inertia = b; });
        t.properties["decelerationRate"] =
            prop<ScrollRect>(&tj::number, [](ScrollRect& s, float v) { s.decelerationRate = v; });
        // The second type argument is what the setter receives: a RectTransform for content and
        // viewport, a Scrollbar component for the two bars.
        t.references["content"] =
            refTo<ScrollRect, RectTransform>([](ScrollRect& s, RectTransform* r) { s.setContent(r); });
        t.references["viewport"] =
            refTo<ScrollRect, RectTransform>([](ScrollRect& s, RectTransform* r) { s.setViewport(r); });
        t.references["horizontalScrollbar"] =
            refTo<ScrollRect, Scrollbar>([](ScrollRect& s, Scrollbar* b) { s.setHorizontalScrollbar(b); });
        t.references["verticalScrollbar"] =
            refTo<ScrollRect, Scrollbar>([](ScrollRect& s, Scrollbar* b) { s.setVerticalScrollbar(b); });
    }
    {
        ComponentType& t = add("Scrollbar", adder<Scrollbar>());
        addSelectableProps(t);
        // Written directly to the field, where Slider calls setDirection() with a position from
        // the same list.
        t.properties["direction"] = pick<Scrollbar>(kScrollbarDirections, [](Scrollbar& b, int v) {
            b.direction = static_cast<ScrollbarDirection>(v);
        });
        t.properties["value"] =
            prop<Scrollbar>(&tj::number, [](Scrollbar& b, float v) { b.setValueWithoutNotify(v); });
        t.properties["size"] = prop<Scrollbar>(&tj::number, [](Scrollbar& b, float v) { b.setSize(v); });
        t.references["handleRect"] =
            refTo<Scrollbar, RectTransform>([](Scrollbar& b, RectTransform* r) { b.setHandleRect(r); });
    }
    {
        ComponentType& t = add("Mask", adder<Mask>());
        t.properties["showMaskGraphic"] =
            prop<Mask>(&tj::boolean, [](Mask& m, bool b) { m.setShowMaskGraphic(b); });
    }
    {
        ComponentType& t = add("RectMask2D", adder<RectMask2D>());
        // The same four-number form as a layout group's padding, but the fractions are kept here.
        t.properties["padding"] = prop<RectMask2D>(&numbers4, [](RectMask2D& m, const std::vector<float>& v) {
            m.setPadding({v[0], v[1], v[2], v[3]});
        });
    }
    // As with the shadow types, one base class carries the fields, so both passes register the
    // same setters and differ only in the component they add.
    for (const char* name : {"HorizontalLayoutGroup", "VerticalLayoutGroup"}) {
        ComponentType& t = std::string_view(name) == "HorizontalLayoutGroup"
                               ? add(name, adder<HorizontalLayoutGroup>())
                               : add(name, adder<VerticalLayoutGroup>());
        addLayoutGroupProps(t);
        using G = HorizontalOrVerticalLayoutGroup;
        t.properties["spacing"] = prop<G>(&tj::number, [](G& g, float v) { g.spacing = v; });
        t.properties["childControlWidth"] =
            prop<G>(&tj::boolean, [](G& g, bool b) { g.childControlWidth = b; });
        t.properties["childControlHeight"] =
            prop<G>(&tj::boolean, [](G& g, bool b) { g.childControlHeight = b; });
        t.properties["childForceExpandWidth"] =
            prop<G>(&tj::boolean, [](G& g, bool b) { g.childForceExpandWidth = b; });
        t.properties["childForceExpandHeight"] =
            prop<G>(&tj::boolean, [](G& g, bool b) { g.childForceExpandHeight = b; });
    }
    {
        ComponentType& t = add("GridLayoutGroup", adder<GridLayoutGroup>());
        addLayoutGroupProps(t);
        t.properties["cellSize"] =
            prop<GridLayoutGroup>(&tj::vec2, [](GridLayoutGroup& g, Vec2 v) { g.cellSize = v; });
        // A pair of numbers, one for each direction, although the row and column layouts above
        // take a single number under the same property name.
        t.properties["spacing"] =
            prop<GridLayoutGroup>(&tj::vec2, [](GridLayoutGroup& g, Vec2 v) { g.spacing = v; });
        t.properties["constraint"] = pick<GridLayoutGroup>(
            kGrid, [](GridLayoutGroup& g, int v) { g.constraint = static_cast<GridConstraint>(v); });
        t.properties["constraintCount"] =
            prop<GridLayoutGroup>(&tj::integer, [](GridLayoutGroup& g, int v) { g.constraintCount = v; });
        t.properties["startCorner"] = pick<GridLayoutGroup>(
            kCorners, [](GridLayoutGroup& g, int v) { g.startCorner = static_cast<GridCorner>(v); });
        t.properties["startAxis"] = pick<GridLayoutGroup>(
            kAxes, [](GridLayoutGroup& g, int v) { g.startAxis = static_cast<GridAxis>(v); });
    }
    {
        ComponentType& t = add("ContentSizeFitter", adder<ContentSizeFitter>());
        t.properties["horizontalFit"] = pick<ContentSizeFitter>(
            kFit, [](ContentSizeFitter& f, int v) { f.horizontalFit = static_cast<FitMode>(v); });
        t.properties["verticalFit"] = pick<ContentSizeFitter>(
            kFit, [](ContentSizeFitter& f, int v) { f.verticalFit = static_cast<FitMode>(v); });
    }
    {
        ComponentType& t = add("LayoutElement", adder<LayoutElement>());
        using L = LayoutElement;
        // The sizes are stored as read, so zero and negative numbers reach the component unchanged
        // and the layout code decides what they mean.
        t.properties["ignoreLayout"] = prop<L>(&tj::boolean, [](L& l, bool b) { l.ignoreLayout = b; });
        t.properties["minWidth"] = prop<L>(&tj::number, [](L& l, float v) { l.minWidth = v; });
        t.properties["minHeight"] = prop<L>(&tj::number, [](L& l, float v) { l.minHeight = v; });
        t.properties["preferredWidth"] = prop<L>(&tj::number, [](L& l, float v) { l.preferredWidth = v; });
        t.properties["preferredHeight"] = prop<L>(&tj::number, [](L& l, float v) { l.preferredHeight = v; });
        t.properties["flexibleWidth"] = prop<L>(&tj::number, [](L& l, float v) { l.flexibleWidth = v; });
        t.properties["flexibleHeight"] = prop<L>(&tj::number, [](L& l, float v) { l.flexibleHeight = v; });
    }
    {
        ComponentType& t = add("UIEffect", adder<UIEffect>());
        t.properties["effectMode"] =
            pick<UIEffect>(kEffect, [](UIEffect& e, int v) { e.setEffectMode(static_cast<EffectMode>(v)); });
    }
    // Nothing beyond the shared color and raycastTarget can be set on this type.
    addGraphicProps(add("EmptyGraphic", adder<EmptyGraphic>()));
    {
        ComponentType& t = add("Camera", adder<Camera>());
        t.properties["orthographicSize"] =
            prop<Camera>(&tj::number, [](Camera& c, float v) { c.setOrthographicSize(v); });
        t.properties["backgroundColor"] =
            prop<Camera>(&tj::color, [](Camera& c, Color v) { c.setBackgroundColor(v); });
    }
    {
        ComponentType& t = add("SpriteRenderer", adder<SpriteRenderer>());
        addRendererProps(t);
        t.properties["color"] =
            prop<SpriteRenderer>(&tj::color, [](SpriteRenderer& r, Color c) { r.setColor(c); });
        t.properties["sortingOrder"] =
            prop<SpriteRenderer>(&tj::integer, [](SpriteRenderer& r, int v) { r.setSortingOrder(v); });
        t.properties["size"] =
            prop<SpriteRenderer>(&tj::vec2, [](SpriteRenderer& r, Vec2 v) { r.setSize(v); });
        // Stricter than the sprite property of Image: a broken sprite is not marked and passed
        // over but reported as an error, and the renderer keeps the sprite it had.
        t.properties["sprite"] = [](Component& c, const json& j, TemplateContext& ctx) -> Result<> {
            Result<std::string> name = tj::text(j);
            if (!name) return makeError(name.error());
            auto sprite = ctx.ui.sprite(name.value());
            if (!sprite) return makeError(spriteProblem(ctx.ui, name.value(), "sprite"));
            static_cast<SpriteRenderer&>(c).setSprite(sprite);
            return {};
        };
    }
    // A world skeleton on the same object draws through it.
    addRendererProps(add("MeshRenderer", adder<MeshRenderer>()));
    {
        // Registered without addRendererProps, whose setters expect a Renderer, so a template can
        // give a group an order but no mask interaction.
        ComponentType& t = add("SortingGroup", adder<SortingGroup>());
        t.properties["sortingOrder"] =
            prop<SortingGroup>(&tj::integer, [](SortingGroup& g, int v) { g.setSortingOrder(v); });
    }
    {
        ComponentType& t = add("SpriteMask", adder<SpriteMask>());
        t.properties["size"] = prop<SpriteMask>(&tj::vec2, [](SpriteMask& m, Vec2 v) { m.setSize(v); });
        t.properties["isCustomRangeActive"] =
            prop<SpriteMask>(&tj::boolean, [](SpriteMask& m, bool b) { m.setCustomRangeActive(b); });
        t.properties["frontSortingOrder"] =
            prop<SpriteMask>(&tj::integer, [](SpriteMask& m, int v) { m.setFrontSortingOrder(v); });
        t.properties["backSortingOrder"] =
            prop<SpriteMask>(&tj::integer, [](SpriteMask& m, int v) { m.setBackSortingOrder(v); });
    }
    {
        ComponentType& t = add("ParticleSystemRenderer", adder<ParticleSystemRenderer>());
        addRendererProps(t);
        t.properties["sortingFudge"] = prop<ParticleSystemRenderer>(
            &tj::number, [](ParticleSystemRenderer& r, float v) { r.setSortingFudge(v); });
    }
    {
        ComponentType& t = add("LineRenderer", adder<LineRenderer>());
        addRendererProps(t);
        t.properties["startWidth"] =
            prop<LineRenderer>(&tj::number, [](LineRenderer& l, float v) { l.startWidth = v; });
        t.properties["endWidth"] =
            prop<LineRenderer>(&tj::number, [](LineRenderer& l, float v) { l.endWidth = v; });
        t.properties["startColor"] =
            prop<LineRenderer>(&tj::color, [](LineRenderer& l, Color c) { l.startColor = c; });
        t.properties["endColor"] =
            prop<LineRenderer>(&tj::color, [](LineRenderer& l, Color c) { l.endColor = c; });
        t.properties["useWorldSpace"] =
            prop<LineRenderer>(&tj::boolean, [](LineRenderer& l, bool b) { l.useWorldSpace = b; });
        t.properties["positions"] = [](Component& c, const json& j, TemplateContext&) -> Result<> {
            if (!j.is_array()) return makeError("a list of [x, y, z] points is needed");
            // The count is tested before a single point is converted, so an oversized list is
            // turned away early and the list built below never exceeds kMaxLinePositions. A list
            // of exactly that many points is still accepted.
            if (j.size() > kMaxLinePositions)
                return makeError("more than " + std::to_string(kMaxLinePositions) + " points");
            std::vector<Vec3> points;
            for (const json& p : j) {
                Result<Vec3> v = tj::vec3(p);
                // One bad point rejects the whole list. The component is not touched until the
                // loop has finished, so the line keeps its earlier positions.
                if (!v) return makeError(v.error());
                points.push_back(v.value());
            }
            (void)static_cast<LineRenderer&>(c).setPositions(std::move(points));
            return {};
        };
    }
}

}  // namespace m3::plat
