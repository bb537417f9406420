/*
 * Builds a live tree of nodes from JSON template text and serves, by name, the animation and sound
 * data that templates use. Text is checked for nesting and parsed, then a TemplateBuilder fills a
 * root that has been switched off: one pass creates nodes and components and queues references and
 * active flags, a second resolves the references once the tree is complete. Text lengths are
 * capped next, and the active flags are set last, the root's after the others. A failure while
 * building destroys the root. The data lookups go through one shared byte reader and keep what
 * they decoded for later calls, while checking images is a separate pass over a finished tree.
 */
#include "platform/ui/TemplateLoader.h"

#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonData.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TemplateJson.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFile.h"
#include "platform/ui/UiSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <system_error>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace m3::plat {

namespace {

// Depth starts at 0 on the root, and entering an instance's own root adds a level as well, so a
// chain of instances uses up depth even when no node has children.
constexpr int kMaxDepth = 64;
constexpr int kMaxNodes = 100000;
constexpr int kMaxJsonDepth = TemplateLoader::kMaxJsonDepth;
// 16 * 1024 * 1024 = 16777216 bytes. The same limit goes for templates, instances and files from
// the data folder, since they are all read through readText.
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

using json = nlohmann::json;

// The file's text; a missing file, another kind of file and a failed read each say so.
Result<std::string> readText(const std::filesystem::path& file) {
    return readUiFile(file, kMaxFileBytes);
}

// Parses one template text, its nesting checked first; origin names it in errors.
Result<json> parseText(const std::string& text, const std::string& origin) {
    if (Result<> nesting = tj::nestingWithin(text, kMaxJsonDepth); !nesting)
        return makeError(origin + ": " + nesting.error());
    // json::parse reports bad text by throwing. Turning that into a Result here keeps a single way
    // of failing for the callers.
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        return makeError(origin + ": not valid JSON (byte " + std::to_string(e.byte) + ")");
    }
}

// Compares the exact dynamic class, so a component of a derived class is not a match. Gives null
// when the node has none.
Component* firstOfClass(Node& n, std::type_index type) {
    for (Component* c : n.getComponents<Component>()) {
        if (std::type_index(typeid(*c)) == type) return c;
    }
    return nullptr;
}

// A reference property held back until the tree is complete, because the node it names may not
// have been built yet. setter points into the component type's own table, so that entry must stay
// in place until finish has run.
struct PendingRef {
    Ref<Component> component;
    const PropertySetter* setter;
    json value;
    Ref<Node> root;
    std::string where;
};

// State of one load: node first, then finish, then applyActive. A failed step leaves the tree half
// built, and the caller has to destroy it.
class TemplateBuilder {
public:
    TemplateBuilder(Services& p, ComponentTypes& types, std::filesystem::path folder, std::string origin)
        : platform_(p), types_(types), folder_(std::move(folder)), origin_(std::move(origin)) {}

    // Builds j into self, a node made for it.
    Result<> node(const json& j, Node& self, Node& templateRoot, int depth, const std::string& where) {
        return apply(j, self, templateRoot, depth, where, false);
    }

    Result<> finish() {
        // Runs the queued setters in the order they were met. An entry whose component or root no
        // longer exists is skipped without an error. Each context gets the root of the template
        // the reference was written in, so a reference inside an instance starts from that
        // instance's root and one in an override from the outer template's.
        for (PendingRef& p : refs_) {
            Component* c = p.component.get();
            Node* root = p.root.get();
            if (!c || !root) continue;
            TemplateContext ctx{platform_.ui(), *root};
            if (Result<> r = (*p.setter)(*c, p.value, ctx); !r) return fail(p.where, r.error());
        }
        return {};
    }

    // Own active flags, applied after the whole tree exists (deepest first, the root last).
    void applyActive() {
        // A node has one entry at most, so walking backwards changes the order of the calls but
        // not which flag a node ends up with.
        for (auto it = active_.rbegin(); it != active_.rend(); ++it) {
            if (Node* n = it->first.get()) n->setActive(it->second);
        }
    }
    bool rootActive(const Node& root) const {
        // The caller switches the root off before building, so it needs the flag the template
        // asked for. No entry means active.
        for (const auto& [ref, on] : active_) {
            if (ref.get() == &root) return on;
        }
        return true;
    }

private:
    // Applies j to self. When overriding, self is a node an instance built and j changes it: its
    // components change the node's own ones of their type, its children name nodes inside it.
    Result<> apply(const json& j, Node& self, Node& root, int depth, const std::string& where,
                   bool overriding) {
        if (!j.is_object()) return fail(where, "a node must be an object");
        if (depth > kMaxDepth) return fail(where, "nodes nest deeper than 64 levels");
        // An override changes a node that was counted when it was built. An instance's root counts
        // twice, once for the object naming the instance and once for the instance's own root
        // object, though both fill the same node.
        if (!overriding && ++nodes_ > kMaxNodes) return fail(where, "more than 100000 nodes");
        // Decides what the lists below mean: on a node from an instance, components change
        // existing ones and children name existing nodes; elsewhere both create new ones.
        bool instanced = overriding;
        // The instance is built into self before the other fields of j are read, so those fields
        // land on top of the template's own values.
        if (auto it = j.find("instance"); it != j.end()) {
            if (overriding) return fail(where, "an override cannot name an \"instance\"");
            if (!it->is_string()) return fail(where, "\"instance\" must be a template name");
            const std::string name = it->get<std::string>();
            Result<const json*> doc = instanceDoc(name, where);
            if (!doc) return makeError(doc.error());
            // The stack holds the names being built right now. The same template may therefore
            // stand twice side by side, but not inside itself.
            instances_.push_back(name);
            // self is passed as the root too, so references in the instance stay within it. The
            // error path grows with the name: an instance Button on Menu with a child Label reads
            // "Menu<Button>/Label".
            Result<> built =
                apply((*doc.value())["root"], self, self, depth + 1, where + "<" + name + ">", false);
            instances_.pop_back();
            if (!built) return built;
            instanced = true;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            // These three depend on order and have their own places: the instance before this
            // loop, components and children after it.
            if (key == "instance" || key == "children" || key == "components") continue;
            if (key == "name") {
                if (!it->is_string()) return fail(where, "\"name\" must be text");
                // For an instance, the name of its own root was set while it was built, and a name
                // given beside "instance" replaces it here.
                if (!overriding) self.setName(it->get<std::string>());  // an override's name is its address
            } else if (key == "active") {
                if (!it->is_boolean()) return fail(where, "\"active\" must be true or false");
                // Only noted here; the node's real flag changes in applyActive.
                setActive(self, it->get<bool>());
            } else if (key == "tag") {
                if (!it->is_string()) return fail(where, "\"tag\" must be text");
                self.setTag(it->get<std::string>());
            } else if (key == "rect") {
                if (Result<> r = rect(*it, self); !r) return fail(where, r.error());
            } else if (key == "transform") {
                if (Result<> r = transform(*it, self); !r) return fail(where, r.error());
            } else {
                return fail(where, "unknown field \"" + key + "\"");
            }
        }
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) return fail(where, "\"components\" must be a list");
            for (const json& c : *it) {
                if (Result<> r = component(c, self, root, where, instanced); !r) return r;
            }
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) return fail(where, "\"children\" must be a list");
            for (const json& c : *it) {
                // "?" marks a missing or non-text name. On a plain node the child is then created
                // under that name, and if c is not an object at all, apply reports it. contains
                // must come before [] because reading a missing key of a const json object is
                // undefined.
                const std::string childName = c.is_object() && c.contains("name") && c["name"].is_string()
                                                  ? c["name"].get<std::string>()
                                                  : std::string("?");
                if (instanced) {
                    // An override addresses a node of the instance by its path from self.
                    if (childName == "?" || childName.empty())
                        return fail(where, "an override needs the \"name\" of a node inside the instance");
                    Node* target = self.find(childName);
                    if (!target)
                        return fail(where + "/" + childName, "the override names no node of the instance");
                    // root is still the outer template's root here, so references written in the
                    // override are resolved against the tree that holds the instance.
                    if (Result<> r = apply(c, *target, root, depth + 1, where + "/" + childName, true); !r)
                        return r;
                } else {
                    Node& child = self.createChild(childName);
                    if (Result<> r = apply(c, child, root, depth + 1, where + "/" + childName, false); !r)
                        return r;
                }
            }
        }
        return {};
    }

    // The parsed template an instance names, read once per load.
    Result<const json*> instanceDoc(const std::string& name, const std::string& where) {
        // The name becomes part of a path below. A separator or ".." could lead out of folder_, so
        // such a name is refused before a file is opened.
        if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name.find("..") != std::string::npos) {
            return fail(where, "instance name '" + name + "' refused");
        }
        // This runs before the cache lookup, since a template that is still open is already in
        // docs_. The top document is not on the stack, so a template A that names itself opens A
        // once and is refused on the second entry.
        for (const std::string& open : instances_) {
            if (open == name) return fail(where, "instance cycle through '" + name + "'");
        }
        if (auto it = docs_.find(name); it != docs_.end()) return &it->second;
        const std::filesystem::path file = folder_ / (name + ".tmpl.json");
        Result<std::string> text = readText(file);
        if (!text) return fail(where, "instance '" + name + "': " + text.error());
        Result<json> doc = parseText(text.value(), file.string());
        if (!doc) return fail(where, "instance '" + name + "': " + doc.error());
        // apply reads ["root"] from a const document, which needs the key to exist.
        if (!doc.value().is_object() || !doc.value().contains("root"))
            return fail(where, "instance '" + name + "': " + file.string() + " has no \"root\"");
        // Elements of a std::map do not move, so this pointer and the ones given out earlier stay
        // good while nested instances add more documents.
        return &docs_.emplace(name, std::move(doc).value()).first->second;
    }

    // The last flag given for a node wins (an override after the instance's own).
    void setActive(Node& n, bool on) {
        // The index leads to the node's one entry. If an instance sets its root to false at
        // position 0 and the outer template says true, active_[0] becomes true and nothing is
        // appended.
        if (auto it = activeIndex_.find(&n); it != activeIndex_.end()) {
            active_[it->second].second = on;
            return;
        }
        activeIndex_.emplace(&n, active_.size());
        active_.emplace_back(n, on);
    }

    // Puts origin and node path in front. Errors that come back from a nested apply or component
    // already carry both, so they are passed up unchanged.
    Error fail(const std::string& where, const std::string& what) const {
        return makeError(origin_ + ": " + where + ": " + what);
    }

    Result<> rect(const json& j, Node& self) {
        if (!j.is_object()) return makeError("\"rect\" must be an object");
        RectTransform* rt = self.getComponent<RectTransform>();
        // A node without a RectTransform gets one, so giving "rect" is enough to turn it into a UI
        // node.
        if (!rt) rt = &self.addComponent<RectTransform>();
        // nlohmann::json keeps object keys sorted, so the setters run in one fixed order whatever
        // the file says: anchorMax, anchorMin, anchoredPosition, offsetMax, offsetMin, pivot,
        // sizeDelta. Setters that influence each other thus give the same result for the same
        // fields.
        for (auto it = j.begin(); it != j.end(); ++it) {
            Result<Vec2> v = tj::vec2(*it);
            if (!v) return makeError("rect." + it.key() + ": " + v.error());
            const std::string& k = it.key();
            if (k == "anchorMin") {
                rt->setAnchorMin(v.value());
            } else if (k == "anchorMax") {
                rt->setAnchorMax(v.value());
            } else if (k == "pivot") {
                rt->setPivot(v.value());
            } else if (k == "anchoredPosition") {
                rt->setAnchoredPosition(v.value());
            } else if (k == "sizeDelta") {
                rt->setSizeDelta(v.value());
            } else if (k == "offsetMin") {
                rt->setOffsetMin(v.value());
            } else if (k == "offsetMax") {
                rt->setOffsetMax(v.value());
            } else {
                return makeError("unknown rect field \"" + k + "\"");
            }
        }
        return {};
    }

    Result<> transform(const json& j, Node& self) {
        if (!j.is_object()) return makeError("\"transform\" must be an object");
        // Fields that are not given keep their value, so an override can move a node and leave its
        // rotation and scale alone.
        for (auto it = j.begin(); it != j.end(); ++it) {
            Result<Vec3> v = tj::vec3(*it);
            if (!v) return makeError("transform." + it.key() + ": " + v.error());
            if (it.key() == "position") {
                self.transform().setLocalPosition(v.value());
            } else if (it.key() == "rotation") {
                // The three numbers are Euler angles and are turned into a quaternion here.
                self.transform().setLocalRotation(Quat::fromEuler(v.value()));
            } else if (it.key() == "scale") {
                self.transform().setLocalScale(v.value());
            } else {
                return makeError("unknown transform field \"" + it.key() + "\"");
            }
        }
        return {};
    }

    // On an instance's node, a type the node has already changes that component.
    Result<> component(const json& j, Node& self, Node& root, const std::string& where, bool onInstance) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            return fail(where, "a component needs a \"type\"");
        }
        const std::string typeName = j["type"].get<std::string>();
        // A platform class, else a game class registered by name with its fields.
        const ComponentType* type = types_.find(typeName);
        // The platform table is asked first, so its class wins when a game class has the same
        // name. Past the check below, info is not null whenever type is null, which the later
        // branches rely on.
        const TypeInfo* info = type ? nullptr : platform_.types().byName(typeName);
        if (!type && (!info || !info->isComponent() || !info->canCreate()))
            return fail(where, "unknown component type \"" + typeName + "\"");
        // A reference into the type's own table, not a copy; refs_ keeps pointers to its entries
        // until finish.
        const ComponentProperties& props =
            type ? static_cast<const ComponentProperties&>(*type) : info->properties();
        Component* existing = nullptr;
        if (onInstance) {
            // A platform type without an existing hook offers no way to find its component, so it
            // is refused on an instance's node even if the node has none yet.
            if (type && !type->existing)
                return fail(where, "a " + typeName + " of an instance cannot be changed");
            // Finds one component of the class, so two entries of the same type on an instance's
            // node both change the same one. On a plain node each entry adds a component of its
            // own.
            existing = type ? type->existing(self) : firstOfClass(self, info->type());
        }
        Component* made = existing ? existing
                          : type   ? &type->add(self)
                                   : platform_.types().create(*info, self);
        // Only creation through the type registry can give null here: an existing component was
        // tested and add returns a reference.
        if (!made) return fail(where, "a " + typeName + " could not be added");
        Component& c = *made;
        TemplateContext ctx{platform_.ui(), root};
        // The properties others are checked against go first; the rest by name.
        std::vector<json::const_iterator> order;
        // Names in first keep the table's order. If first is {b, a} and the entry holds a, b, c
        // and type, the order is b, a, c.
        for (const std::string& name : props.first) {
            if (auto it = j.find(name); it != j.end()) order.push_back(it);
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() != "type" &&
                std::find(props.first.begin(), props.first.end(), it.key()) == props.first.end())
                order.push_back(it);
        }
        for (const json::const_iterator& it : order) {
            const std::string at = where + " " + typeName + "." + it.key();
            // References are looked up first and only queued, so their setters run after the plain
            // properties of every component in the tree.
            if (auto r = props.references.find(it.key()); r != props.references.end()) {
                refs_.push_back({Ref<Component>(c), &r->second, *it, Ref<Node>(root), at});
                continue;
            }
            auto p = props.properties.find(it.key());
            if (p == props.properties.end()) return fail(at, "unknown property");
            if (Result<> r = p->second(c, *it, ctx); !r) return fail(at, r.error());
        }
        return {};
    }

    Services& platform_;
    ComponentTypes& types_;
    std::filesystem::path folder_;
    std::string origin_;
    // Counts over the whole load, instances included, so many small instances meet the same limit
    // as one large template.
    int nodes_ = 0;
    std::vector<std::string> instances_;
    std::vector<PendingRef> refs_;
    // Parallel to activeIndex_, which maps a node's address to its position here. Entries are only
    // appended, so positions stay right.
    std::vector<std::pair<Ref<Node>, bool>> active_;
    std::map<const Node*, std::size_t> activeIndex_;
    // Lives as long as one builder, so a template file changed on disk is read anew by the next
    // load.
    std::map<std::string, json, std::less<>> docs_;
};

}  // namespace

Result<Node*> TemplateLoader::load(const std::filesystem::path& file, Node* parent) {
    Result<std::string> text = readText(file);
    if (!text) return makeError(text.error());
    // The file's own folder is where its instances are looked up, and its path is what errors
    // start with.
    return loadText(text.value(), file.parent_path(), parent, file.string());
}

namespace {

// UTF-16 units of UTF-8 text: one a character, two beyond U+FFFF.
std::size_t utf16Units(std::string_view text) {
    // Counts from the lead bytes without decoding. "a" (61), U+00E9 (C3 A9) and U+1F600 (F0 9F 98
    // 80) give 1 + 1 + 2 = 4.
    std::size_t units = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        units += (b & 0xC0) != 0x80;  // a character starts
        units += b >= 0xF0;           // and needs a surrogate pair
    }
    return units;
}

}  // namespace

void TemplateLoader::capTexts(Node& root, const std::string& origin) {
    // Texts are served first come, first served. With a budget of 65536 and texts of 40000, 30000
    // and 10 units, the first keeps all, the second is cut to 25536 and the third to 0, so cut
    // ends at 2.
    std::size_t left = textBudget_;
    std::size_t cut = 0;
    for (TextGraphic* t : root.getComponentsInChildren<TextGraphic>(true)) {
        // A text is charged only for what its own maxLength lets it show.
        const std::size_t units = std::min(utf16Units(t->text()), t->maxLength());
        const std::size_t granted = std::min(units, left);
        left -= granted;
        if (granted == units) continue;
        t->capLength(granted);
        ++cut;
    }
    if (cut > 0)
        platform_.log().warning(origin + ": its texts hold more than " + std::to_string(textBudget_) +
                                " UTF-16 units together; " + std::to_string(cut) +
                                " of them are cut to what is left of that");
}

Result<Node*> TemplateLoader::loadText(const std::string& text, const std::filesystem::path& folder,
                                       Node* parent, const std::string& origin) {
    Result<json> parsed = parseText(text, origin);
    if (!parsed) return makeError(parsed.error());
    const json& doc = parsed.value();
    if (!doc.is_object()) return makeError(origin + ": not a JSON object");
    // The number 1 is required; the text "1" does not equal it.
    if (!doc.contains("format") || doc["format"] != 1) return makeError(origin + ": \"format\" must be 1");
    if (!doc.contains("root")) return makeError(origin + ": no \"root\"");
    const json& rootJson = doc["root"];
    // The node must exist before its JSON is applied, so the name is picked out early. A root that
    // is not an object gets the fallback name, fails in apply and is destroyed again.
    const std::string name = rootJson.is_object() && rootJson.contains("name") && rootJson["name"].is_string()
                                 ? rootJson["name"].get<std::string>()
                                 : std::string("Template");
    Node& root = parent ? parent->createChild(name) : platform_.scenes().activeScene().createRoot(name);
    root.setActive(false);  // hooks wait until the whole tree and its references exist
    TemplateBuilder b(platform_, types_, folder, origin);
    Result<> built = b.node(rootJson, root, root, 0, name);
    if (built) built = b.finish();
    if (!built) {
        // Takes the partly built tree away, so a failed load leaves no nodes under parent or in
        // the scene.
        root.destroy();
        return makeError(built.error());
    }
    // Comes after the build because overrides can still replace texts until then.
    capTexts(root, origin);
    // A bad rich-text tag shows as text; the author hears of it here.
    for (const Text* t : root.getComponentsInChildren<Text>(true)) {
        if (const std::string problem = t->richTextError(); !problem.empty())
            platform_.log().warning(origin + ": " + t->node().path() + ": " + problem);
    }
    const bool active = b.rootActive(root);
    b.applyActive();
    // Also needed when the template gives no flag: rootActive is then true, and this undoes the
    // setActive(false) above.
    root.setActive(active);
    return &root;
}

Result<> TemplateLoader::checkImages(const Node& root) {
    // Holds two kinds of key: file paths, and names of in-memory sprites. The "bytes:" prefix
    // keeps a sprite name from being taken for a path.
    std::set<std::string> checked;
    auto check = [&](const Node& n, const char* what, const Sprite* sprite,
                     const std::filesystem::path& file) -> Result<> {
        const std::string at = n.path() + ": " + what;
        if (sprite && sprite->textureBytes) {
            if (!checked.insert("bytes:" + sprite->name).second) return {};
            if (Result<> ok = checkPng(*sprite->textureBytes); !ok)
                return makeError(at + " '" + sprite->name + "': " + ok.error());
            return {};
        }
        // Raw images pass no sprite, so their own path is used. An empty path means there is
        // nothing to decode and counts as success.
        const std::filesystem::path path = sprite ? sprite->texturePath : file;
        if (path.empty() || !checked.insert(path.string()).second) return {};
        if (Result<> ok = checkPngFile(path); !ok) return makeError(at + ": " + ok.error());
        return {};
    };
    // The kinds are checked one after the other, so the error reported is the first by kind, then
    // by place in the tree.
    for (const Image* i : root.getComponentsInChildren<Image>(true)) {
        // A sprite that did not decode is an error here even where a fallback shows.
        if (!i->brokenSpriteName().empty()) {
            const std::string problem = i->platform().ui().brokenSpriteError(i->brokenSpriteName());
            return makeError(i->node().path() + ": Image.sprite: " +
                             (problem.empty() ? "'" + i->brokenSpriteName() + "' does not decode" : problem));
        }
        if (!i->sprite()) continue;
        if (Result<> r = check(i->node(), "Image.sprite", i->sprite().get(), {}); !r) return r;
    }
    for (const RawImage* i : root.getComponentsInChildren<RawImage>(true)) {
        if (Result<> r = check(i->node(), "RawImage.texture", nullptr, i->texture()); !r) return r;
    }
    for (const SpriteRenderer* s : root.getComponentsInChildren<SpriteRenderer>(true)) {
        if (!s->sprite()) continue;
        if (Result<> r = check(s->node(), "SpriteRenderer.sprite", s->sprite().get(), {}); !r) return r;
    }
    return {};
}

Result<std::string> TemplateLoader::dataBytes(std::string_view name, TemplateDataKind kind,
                                              std::string& origin) {
    // Indexed by the value of TemplateDataKind, so the order must follow the enum: Skeleton is 1
    // and gives ".skel.json".
    static constexpr std::string_view kEndings[] = {".json", ".skel.json", ".wav"};
    const std::string_view ending = kEndings[static_cast<std::size_t>(kind)];
    // Set before anything can fail, so that data from the resolver has a name for error texts too.
    // The full path replaces it when the folder is used.
    origin = std::string(name) + std::string(ending);
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos) {
        return makeError("name '" + std::string(name) + "' refused");
    }
    if (resolver_) {
        // An empty optional means the resolver has no such data, and the folder is tried. A Result
        // holding an error is returned as it is, with no second try in the folder.
        if (std::optional<Result<std::string>> bytes = resolver_(name, kind)) return std::move(*bytes);
    }
    if (dataFolder_.empty()) return makeError("no '" + std::string(name) + "': no data folder is set");
    const std::filesystem::path file = dataFolder_ / origin;
    origin = file.string();
    return readText(file);
}

Result<std::shared_ptr<const AnimatorController>> TemplateLoader::controller(std::string_view name) {
    // Only successes are kept, so a name that failed is read again on the next call. Setting
    // another resolver or folder does not clear what is kept.
    if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
    std::string origin;
    Result<std::string> bytes = dataBytes(name, TemplateDataKind::Controller, origin);
    if (!bytes) return makeError(bytes.error());
    if (Result<> nesting = tj::nestingWithin(bytes.value(), kMaxJsonDepth); !nesting)
        return makeError(origin + ": " + nesting.error());
    auto made = AnimatorController::fromJson(bytes.value());
    if (!made) return makeError(origin + ": " + made.error());
    controllers_.emplace(std::string(name), made.value());
    return made.value();
}

Result<std::shared_ptr<const SkeletonData>> TemplateLoader::skeletonData(std::string_view name) {
    if (auto it = skeletons_.find(name); it != skeletons_.end()) return it->second;
    std::string origin;
    Result<std::string> bytes = dataBytes(name, TemplateDataKind::Skeleton, origin);
    if (!bytes) return makeError(bytes.error());
    // Bytes from the resolver pass this check as well, before the JSON reader sees them.
    if (Result<> nesting = tj::nestingWithin(bytes.value(), kMaxJsonDepth); !nesting)
        return makeError(origin + ": " + nesting.error());
    auto made = SkeletonData::fromJson(bytes.value());
    if (!made) return makeError(origin + ": " + made.error());
    skeletons_.emplace(std::string(name), made.value());
    return made.value();
}

Result<std::shared_ptr<const AudioClip>> TemplateLoader::audioClip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::string origin;
    Result<std::string> bytes = dataBytes(name, TemplateDataKind::Clip, origin);
    if (!bytes) return makeError(bytes.error());
    std::string why;
    // The WAV reader explains a failure through why; a null clip is what marks the failure.
    std::shared_ptr<const AudioClip> clip = AudioClip::fromWav(
        std::string(name), std::vector<uint8_t>(bytes.value().begin(), bytes.value().end()), &why);
    if (!clip) return makeError(origin + ": " + why);
    clips_.emplace(std::string(name), clip);
    return clip;
}

}  // namespace m3::plat
