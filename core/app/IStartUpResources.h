#pragma once

// IStartUpResources: what the start-up pipeline asks of the resource manager, which stands above
// the core. The game hands one to its initializer before the pipeline starts; without one there is
// nothing to initialise and no template or preload to find.

#include "platform/loop/Task.h"
#include "platform/res/Asset.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3 {

class IStartUpResources {
public:
    using Loaded = std::function<void(const std::string& name)>;
    using Templates = std::map<std::string, std::shared_ptr<plat::TemplateAsset>>;

    virtual ~IStartUpResources() = default;

    // Makes the resource manager ready; a failure is named by InitFailure once the task is done.
    virtual plat::Task Init() = 0;
    virtual std::optional<std::string> InitFailure() const = 0;
    // Loads the names as permanent resources of the empty group, calling loaded as each one
    // completes (a name that fails to load completes too, logged by the loader).
    virtual plat::Task LoadPermanentBundles(std::vector<std::string> names, Loaded loaded) = 0;
    virtual plat::Task LoadPermanentAssets(std::vector<std::string> names, Loaded loaded) = 0;
    // Loads page templates as permanent resources; a name whose template failed maps to null.
    virtual plat::Task LoadWindowTemplates(std::vector<std::string> names,
                                           std::shared_ptr<Templates> into) = 0;
};

}  // namespace m3
