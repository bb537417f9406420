#include "platform/ui/TemplateLoader.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateJson.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace m3::plat {

namespace {

constexpr int kMaxDepth = 64;
constexpr int kMaxNodes = 100000;
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

using json = nlohmann::json;

Result<json> readJson(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return makeError(file.string() + ": not a regular file");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) return makeError(file.string() + ": missing or larger than 16 MiB");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    json j = json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) return makeError(file.string() + ": not valid JSON");
    return j;
}

struct PendingRef {
    Ref<Component> component;
    const PropertySetter* setter;
    json value;
    Ref<Node> root;
    std::string where;
};

class Builder {
public:
    Builder(Services& p, ComponentTypes& types, std::filesystem::path folder, std::string origin)
        : platform_(p), types_(types), folder_(std::move(folder)), origin_(std::move(origin)) {}

    Result<> node(const json& j, Node& self, Node& templateRoot, int depth, const std::string& where) {
        if (!j.is_object()) return fail(where, "a node must be an object");
        if (depth > kMaxDepth) return fail(where, "nodes nest deeper than 64 levels");
        if (++nodes_ > kMaxNodes) return fail(where, "more than 100000 nodes");
        Node* root = &templateRoot;
        if (auto it = j.find("instance"); it != j.end()) {
            if (!it->is_string()) return fail(where, "\"instance\" must be a template name");
            const std::string name = it->get<std::string>();
            if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
                name.find("..") != std::string::npos) {
                return fail(where, "instance name '" + name + "' refused");
            }
            for (const std::string& open : instances_) {
                if (open == name) return fail(where, "instance cycle through '" + name + "'");
            }
            Result<json> other = readJson(folder_ / (name + ".tmpl.json"));
            if (!other) return fail(where, "instance '" + name + "': " + other.error());
            const json& doc = other.value();
            if (!doc.is_object() || !doc.contains("root"))
                return fail(where, "instance '" + name + "' has no root");
            instances_.push_back(name);
            Result<> built = node(doc["root"], self, self, depth + 1, where + "<" + name + ">");
            instances_.pop_back();
            if (!built) return built;
            root = &templateRoot;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "instance" || key == "children" || key == "components") continue;
            if (key == "name") {
                if (!it->is_string()) return fail(where, "\"name\" must be text");
                self.setName(it->get<std::string>());
            } else if (key == "active") {
                if (!it->is_boolean()) return fail(where, "\"active\" must be true or false");
                active_.emplace_back(self, it->get<bool>());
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
                if (Result<> r = component(c, self, *root, where); !r) return r;
            }
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) return fail(where, "\"children\" must be a list");
            for (const json& c : *it) {
                const std::string childName = c.is_object() && c.contains("name") && c["name"].is_string()
                                                  ? c["name"].get<std::string>()
                                                  : std::string("?");
                Node& child = self.createChild(childName);
                if (Result<> r = node(c, child, *root, depth + 1, where + "/" + childName); !r) return r;
            }
        }
        return {};
    }

    Result<> finish() {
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
        for (auto it = active_.rbegin(); it != active_.rend(); ++it) {
            if (Node* n = it->first.get()) n->setActive(it->second);
        }
    }
    bool rootActive(const Node& root) const {
        for (const auto& [ref, on] : active_) {
            if (ref.get() == &root) return on;
        }
        return true;
    }

private:
    Error fail(const std::string& where, const std::string& what) const {
        return makeError(origin_ + ": " + where + ": " + what);
    }

    Result<> rect(const json& j, Node& self) {
        if (!j.is_object()) return makeError("\"rect\" must be an object");
        RectTransform* rt = self.getComponent<RectTransform>();
        if (!rt) rt = &self.addComponent<RectTransform>();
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
        for (auto it = j.begin(); it != j.end(); ++it) {
            Result<Vec3> v = tj::vec3(*it);
            if (!v) return makeError("transform." + it.key() + ": " + v.error());
            if (it.key() == "position") {
                self.transform().setLocalPosition(v.value());
            } else if (it.key() == "rotation") {
                self.transform().setLocalRotation(Quat::fromEuler(v.value()));
            } else if (it.key() == "scale") {
                self.transform().setLocalScale(v.value());
            } else {
                return makeError("unknown transform field \"" + it.key() + "\"");
            }
        }
        return {};
    }

    Result<> component(const json& j, Node& self, Node& root, const std::string& where) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            return fail(where, "a component needs a \"type\"");
        }
        const std::string typeName = j["type"].get<std::string>();
        const ComponentType* type = types_.find(typeName);
        if (!type) return fail(where, "unknown component type \"" + typeName + "\"");
        Component& c = type->add(self);
        TemplateContext ctx{platform_.ui(), root};
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "type") continue;
            const std::string at = where + " " + typeName + "." + it.key();
            if (auto r = type->references.find(it.key()); r != type->references.end()) {
                refs_.push_back({Ref<Component>(c), &r->second, *it, Ref<Node>(root), at});
                continue;
            }
            auto p = type->properties.find(it.key());
            if (p == type->properties.end()) return fail(at, "unknown property");
            if (Result<> r = p->second(c, *it, ctx); !r) return fail(at, r.error());
        }
        return {};
    }

    Services& platform_;
    ComponentTypes& types_;
    std::filesystem::path folder_;
    std::string origin_;
    int nodes_ = 0;
    std::vector<std::string> instances_;
    std::vector<PendingRef> refs_;
    std::vector<std::pair<Ref<Node>, bool>> active_;
};

}  // namespace

Result<Node*> TemplateLoader::load(const std::filesystem::path& file, Node* parent) {
    Result<json> doc = readJson(file);
    if (!doc) return makeError(doc.error());
    return loadText(doc.value().dump(), file.parent_path(), parent, file.string());
}

Result<Node*> TemplateLoader::loadText(const std::string& text, const std::filesystem::path& folder,
                                       Node* parent, const std::string& origin) {
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return makeError(origin + ": not a JSON object");
    if (!doc.contains("format") || doc["format"] != 1) return makeError(origin + ": \"format\" must be 1");
    if (!doc.contains("root")) return makeError(origin + ": no \"root\"");
    const json& rootJson = doc["root"];
    const std::string name = rootJson.is_object() && rootJson.contains("name") && rootJson["name"].is_string()
                                 ? rootJson["name"].get<std::string>()
                                 : std::string("Template");
    Node& root = parent ? parent->createChild(name) : platform_.scenes().activeScene().createRoot(name);
    root.setActive(false);  // hooks wait until the whole tree and its references exist
    Builder b(platform_, types_, folder, origin);
    Result<> built = b.node(rootJson, root, root, 0, name);
    if (built) built = b.finish();
    if (!built) {
        root.destroy();
        return makeError(built.error());
    }
    // A bad rich-text tag shows as text; the author hears of it here.
    for (const Text* t : root.getComponentsInChildren<Text>(true)) {
        if (const std::string problem = t->richTextError(); !problem.empty())
            platform_.log().warning(origin + ": " + t->node().path() + ": " + problem);
    }
    const bool active = b.rootActive(root);
    b.applyActive();
    root.setActive(active);
    return &root;
}

}  // namespace m3::plat
