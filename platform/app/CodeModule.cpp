/*
 * Keeps a two-level lookup by name: modules hold types, and types hold setter functions that take
 * the new value as std::any. Adding a module or type is find-or-create, while finding one returns
 * null for an unknown name. Loading from bytes goes through two virtual methods: the base refuses,
 * and the fake records its input and gives the answer set on it.
 */
#include "platform/app/CodeModule.h"

namespace m3::plat {

const char* nameOf(MetadataResult result) {
    switch (result) {
        case MetadataResult::Ok: return "OK";
        case MetadataResult::Unsupported: return "Unsupported";
        case MetadataResult::BadImage: return "BadImage";
        case MetadataResult::AlreadyLoaded: return "AlreadyLoaded";
    }
    return "Unknown";
}

void CodeType::addStaticField(std::string field, std::function<void(const std::any&)> set) {
    // A second call with the same field name replaces the earlier setter, whereas addType() keeps
    // the type already there.
    fields_[std::move(field)] = std::move(set);
}

Result<> CodeType::setStaticField(std::string_view field, const std::any& value) const {
    auto it = fields_.find(field);
    // An empty setter counts as a missing field, since calling an empty std::function would throw.
    if (it == fields_.end() || !it->second)
        return makeError("type " + name_ + " has no public static field " + std::string(field));
    it->second(value);
    return {};
}

CodeType& CodeModule::addType(std::string name) {
    auto& slot = types_[name];
    // Moving name is fine here because types_[name] has already copied it into the key.
    if (!slot) slot = std::make_unique<CodeType>(std::move(name));
    return *slot;
}

CodeType* CodeModule::findType(std::string_view name) {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

CodeModule& CodeModuleRuntime::addBuiltin(std::string name) {
    auto& slot = modules_[name];
    if (!slot) slot = std::make_unique<CodeModule>(std::move(name));
    return *slot;
}

CodeModule* CodeModuleRuntime::findModule(std::string_view name) {
    auto it = modules_.find(name);
    return it == modules_.end() ? nullptr : it->second.get();
}

MetadataResult CodeModuleRuntime::loadMetadata(const std::vector<std::uint8_t>& /*bytes*/) {
    return MetadataResult::Unsupported;
}

Result<CodeModule*> CodeModuleRuntime::loadModule(const std::vector<std::uint8_t>& /*bytes*/) {
    return makeError("loading a code module from bytes is unsupported: only built-in modules run");
}

MetadataResult FakeCodeModuleRuntime::loadMetadata(const std::vector<std::uint8_t>& bytes) {
    metadataLoaded.push_back(bytes);
    return metadataResult;
}

Result<CodeModule*> FakeCodeModuleRuntime::loadModule(const std::vector<std::uint8_t>& bytes) {
    modulesLoaded.push_back(bytes);
    // The bytes are recorded by now, so a scripted failure still shows up in modulesLoaded.
    if (moduleResult == nullptr) return makeError("scripted: the module does not load");
    return moduleResult;
}

}  // namespace m3::plat
