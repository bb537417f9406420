#pragma once

// BundleManifest: every bundle with its direct dependencies, and each bundle's complete
// (transitive) dependencies worked out once when it is read. The text:
//   {"format": 1, "bundles": [{"name": "ui.ab", "deps": ["common.ab"]}, ...]}
// Names are plain file names; a dependency on a bundle the manifest does not list, a name twice
// or over 4096 bundles is an error. Cycles are allowed (a bundle is not its own dependency).

#include "platform/base/Result.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

class BundleManifest {
public:
    static constexpr std::size_t kMaxBundles = 4096;

    static Result<BundleManifest> parse(std::string_view text, const std::string& origin);
    std::string toJson() const;  // the text parse() reads

    void add(std::string name, std::vector<std::string> deps);  // for the packer; call finish() after
    Result<> finish();                                          // checks names, works out the closure

    const std::vector<std::string>& allBundles() const { return order_; }  // listed order
    // Empty for an unknown bundle.
    const std::vector<std::string>& directDependencies(std::string_view bundle) const;
    const std::vector<std::string>& allDependencies(std::string_view bundle) const;

private:
    struct Entry {
        std::vector<std::string> direct;
        std::vector<std::string> all;  // breadth-first from the direct ones, no repeats, not itself
    };
    std::vector<std::string> order_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace m3::plat
