#pragma once

// CodeModuleRuntime: the game's code modules, found by name, with their types' public static
// fields set by name. Only the modules built into the app exist: code from bytes is never run, so
// loading metadata or a module from bytes answers "unsupported" and the caller keeps the built-in
// module. FakeCodeModuleRuntime scripts those answers for tests. Main thread only.

#include "platform/base/Result.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

// The runtime's answer to supplementary metadata; Ok is 0, everything else an error code.
enum class MetadataResult : std::int32_t { Ok = 0, Unsupported = 1, BadImage = 2, AlreadyLoaded = 3 };
const char* nameOf(MetadataResult result);

class CodeType {
public:
    explicit CodeType(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    // A public static field the game exposes; setting it hands the value to set.
    void addStaticField(std::string field, std::function<void(const std::any&)> set);
    // An unknown field is an error naming the type and the field.
    Result<> setStaticField(std::string_view field, const std::any& value) const;

private:
    std::string name_;
    std::map<std::string, std::function<void(const std::any&)>, std::less<>> fields_;
};

class CodeModule {
public:
    explicit CodeModule(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    CodeType& addType(std::string name);  // the existing type when the name is taken
    CodeType* findType(std::string_view name);

private:
    std::string name_;
    std::map<std::string, std::unique_ptr<CodeType>, std::less<>> types_;
};

class CodeModuleRuntime {
public:
    static constexpr std::string_view kGameCode = "GameCode";

    CodeModuleRuntime() = default;
    virtual ~CodeModuleRuntime() = default;
    CodeModuleRuntime(const CodeModuleRuntime&) = delete;
    CodeModuleRuntime& operator=(const CodeModuleRuntime&) = delete;

    CodeModule& addBuiltin(std::string name);  // a module compiled into the app
    CodeModule* findModule(std::string_view name);

    // Supplementary metadata for precompiled code, in superset mode.
    virtual MetadataResult loadMetadata(const std::vector<std::uint8_t>& bytes);
    // A module from bytes; on success the module returned is the one to use.
    virtual Result<CodeModule*> loadModule(const std::vector<std::uint8_t>& bytes);

private:
    std::map<std::string, std::unique_ptr<CodeModule>, std::less<>> modules_;
};

// Answers as scripted and records what it was handed.
class FakeCodeModuleRuntime final : public CodeModuleRuntime {
public:
    MetadataResult metadataResult = MetadataResult::Ok;
    CodeModule* moduleResult = nullptr;  // none: the load fails
    std::vector<std::vector<std::uint8_t>> metadataLoaded;
    std::vector<std::vector<std::uint8_t>> modulesLoaded;

    MetadataResult loadMetadata(const std::vector<std::uint8_t>& bytes) override;
    Result<CodeModule*> loadModule(const std::vector<std::uint8_t>& bytes) override;
};

}  // namespace m3::plat
