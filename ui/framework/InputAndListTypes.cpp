/*
 * Registers UI components by name and ties template field names to the code that sets them. A
 * property entry pairs a JSON reader with a small setter, and a reference entry resolves JSON to
 * nodes through the template context. Types built on a platform class first copy that class's
 * field tables, then add or replace entries of their own.
 */
#include "ui/framework/InputAndListTypes.h"

#include "ui/framework/CustomScrollRect.h"
#include "ui/framework/DragImage.h"
#include "ui/framework/EventDispatch.h"
#include "ui/framework/EventThroughView.h"
#include "ui/framework/EventTriggerHandler.h"
#include "ui/framework/Gesture.h"
#include "ui/framework/LoopListGameobjects.h"
#include "ui/framework/MyGridLayoutGroup.h"
#include "ui/framework/MyScrollRect.h"
#include "ui/framework/MyScrollRect_Polling.h"

#include "platform/registry/TypeRegistry.h"
#include "platform/ui/ComponentTypes.h"
#include "platform/ui/TemplateJson.h"
#include "platform/ui/TemplateProps.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace m3 {

namespace {

using json = nlohmann::json;
using plat::tp::pick;
using plat::tp::prop;
namespace tj = plat::tj;

// The position of a name is cast to EScrollRectDirection below, so the order must follow the
// values of that enum.
constexpr std::string_view kDirections[] = {"Horizontal", "Vertical"};

// The fields of a platform class, for a subclass that keeps them.
void copyProps(const plat::ComponentTypes& platformTypes, std::string_view name,
               plat::ComponentProperties& into) {
    // An unknown name is no error: the tables stay as they were and the type simply gains no
    // platform fields.
    if (const plat::ComponentType* t = platformTypes.find(name)) {
        into.properties = t->properties;
        into.references = t->references;
        into.first = t->first;
    }
}

// On failure the error is handed on and out keeps its former value.
plat::Result<> nodeRef(const json& j, plat::TemplateContext& ctx, plat::Ref<plat::Node>& out) {
    plat::Result<plat::Node*> n = plat::resolveRef(j, ctx);
    if (!n) return plat::makeError(n.error());
    out = plat::Ref<plat::Node>(*n.value());
    return {};
}

}  // namespace

void registerInputAndListTypes(plat::TypeRegistry& types) {
    // A local source for the copyProps calls; it ends with this function, so entries must not keep
    // pointers into it.
    const plat::ComponentTypes platformTypes;

    types.add<EventDispatch>("EventDispatch").properties().references["stencilNode"] =
        [](plat::Component& c, const json& j, plat::TemplateContext& ctx) {
            // The cast is unchecked and relies on this entry being used only for components of its
            // own type; the other reference entry does the same.
            return nodeRef(j, ctx, static_cast<EventDispatch&>(c).stencilNode);
        };
    types.add<EventThroughView>("EventThroughView").properties().properties["Active"] =
        prop<EventThroughView>(&tj::boolean, [](EventThroughView& v, bool b) { v.Active = b; });
    // Gets no fields here; its callbacks are functions, which are left for code to set.
    types.add<EventTriggerHandler>("EventTriggerHandler");
    types.add<DragImage>("DragImage");
    {
        plat::ComponentProperties& p = types.add<Gesture>("Gesture").properties();
        p.properties["useTouch"] = prop<Gesture>(&tj::boolean, [](Gesture& g, bool b) { g.useTouch = b; });
        p.properties["useMouse"] = prop<Gesture>(&tj::boolean, [](Gesture& g, bool b) { g.useMouse = b; });
    }
    copyProps(platformTypes, "ScrollRect", types.add<CustomScrollRect>("CustomScrollRect").properties());
    // The fields come from the platform's ScrollRect once more, not from the CustomScrollRect
    // entry made just above.
    copyProps(platformTypes, "ScrollRect",
              types.add<MyScrollRect, CustomScrollRect>("MyScrollRect").properties());
    {
        using P = MyScrollRect_Polling;
        plat::ComponentProperties& p = types.add<P>("MyScrollRect_Polling").properties();
        p.properties["ScrollRectDirection"] = pick<P>(
            kDirections, [](P& x, int v) { x.ScrollRectDirection = static_cast<EScrollRectDirection>(v); });
        p.properties["ChildItemSpace"] = prop<P>(&tj::vec2, [](P& x, plat::Vec2 v) { x.ChildItemSpace = v; });
        p.properties["IsLoop"] = prop<P>(&tj::boolean, [](P& x, bool b) { x.IsLoop = b; });
        p.properties["IsAutoPolling"] = prop<P>(&tj::boolean, [](P& x, bool b) { x.IsAutoPolling = b; });
        p.properties["IdleTime"] = prop<P>(&tj::number, [](P& x, float v) { x.IdleTime = v; });
    }
    {
        plat::ComponentProperties& p = types.add<MyGridLayoutGroup>("MyGridLayoutGroup").properties();
        // Has to come before the entries below: copyProps assigns whole tables and would wipe out
        // anything added earlier.
        copyProps(platformTypes, "GridLayoutGroup", p);
        // Written after the copy, so this entry and the next win over copied ones of the same name
        // and go through the setters of MyGridLayoutGroup.
        p.properties["spacing"] =
            prop<MyGridLayoutGroup>(&tj::vec2, [](MyGridLayoutGroup& g, plat::Vec2 v) { g.setSpacing(v); });
        p.properties["constraintCount"] = prop<MyGridLayoutGroup>(
            &tj::integer, [](MyGridLayoutGroup& g, int v) { g.setConstraintCount(v); });
    }
    types.add<LoopListGameobjects>("LoopListGameobjects").properties().references["Childs"] =
        [](plat::Component& c, const json& j, plat::TemplateContext& ctx) -> plat::Result<> {
        // Tested before the list is touched, so a value of the wrong shape leaves Childs as it
        // was.
        if (!j.is_array()) return plat::makeError("a list of references is needed");
        auto& list = static_cast<LoopListGameobjects&>(c);
        // Applying the field again replaces the list instead of adding to it; an empty array
        // leaves it empty.
        list.Childs.clear();
        for (const json& item : j) {
            plat::Ref<plat::Node> node;
            // Stops at the first reference that fails. If the second of three is bad, the error is
            // returned and Childs holds only the first.
            if (plat::Result<> r = nodeRef(item, ctx, node); !r) return r;
            list.Childs.push_back(node);
        }
        return {};
    };
}

}  // namespace m3
