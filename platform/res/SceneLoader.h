#pragma once

// SceneLoader: loads scenes held by open scene bundles. load(name) switches at the end of the
// frame: every scene object not kept across scenes is destroyed and the scene's roots are built;
// loadAsync(name) does the same and reports done two frames later. A scene whose bundle has been
// closed, or whose roots fail to build, is an error (the roots built so far are removed).

#include "platform/base/Result.h"
#include "platform/res/AsyncOperation.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace m3::plat {

class AssetSystem;
class Bundle;
class SceneAsset;

class SceneLoadRequest final : public AsyncOperation {
public:
    SceneLoadRequest(const Time& time, std::string error)
        : AsyncOperation(time, 2), error_(std::move(error)) {}
    const std::string& error() const { return error_; }  // empty: the scene was switched to

protected:
    void run() override {}

private:
    std::string error_;
};

class SceneLoader {
public:
    explicit SceneLoader(AssetSystem& system) : system_(system) {}

    void addBundle(const std::shared_ptr<Bundle>& bundle);  // a scene bundle that opened
    bool canLoad(std::string_view scene) const;             // its bundle is open
    Result<> load(std::string_view scene);
    std::shared_ptr<SceneLoadRequest> loadAsync(std::string_view scene);

private:
    Result<std::shared_ptr<const SceneAsset>> sceneAsset(std::string_view scene) const;

    AssetSystem& system_;
    std::map<std::string, std::weak_ptr<Bundle>, std::less<>> bundles_;  // by scene name
};

}  // namespace m3::plat
