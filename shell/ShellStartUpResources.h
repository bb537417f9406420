#pragma once

// ShellStartUpResources: the start-up pipeline's face of the resource manager: permanent bundles
// and assets of the empty group, and the overlays' page templates. Its start is the resource
// manager's; without one, or without a loader after it, the step fails with that reason.

#include "core/app/IStartUpResources.h"

#include <optional>
#include <string>
#include <vector>

namespace m3 {

class ShellStartUpResources final : public IStartUpResources {
public:
    plat::Task Init() override;
    std::optional<std::string> InitFailure() const override { return failure_; }
    plat::Task LoadPermanentBundles(std::vector<std::string> names, Loaded loaded) override;
    plat::Task LoadPermanentAssets(std::vector<std::string> names, Loaded loaded) override;
    plat::Task LoadWindowTemplates(std::vector<std::string> names, std::shared_ptr<Templates> into) override;

private:
    std::optional<std::string> failure_;
};

}  // namespace m3
