#pragma once

// Packer: turns assets/ and a bundles.yaml into what the game ships:
//   OUT/AssetBundles/     every bundle (a zip archive with its bundle.json), the manifest bundle
//                         "AssetBundles" (asset "AssetBundleManifest") and the index bundle
//                         "asset2abmap.ab" (asset "asset2abmap": [{"AbName", "AssetPath"}])
//   OUT/dlc/              the "dlc_" bundles: indexed, in the manifest, not in the bundle list
//   OUT/Resources/        the built-in store: builtin.index.json, the "ABconfig" bundle list
//                         (compact {"ResVersion":N,"BundleInfoList":[{bundleName, md5, size}]}),
//                         the "resorcesmap" name-to-path map, a copy of every packed file and,
//                         given a key folder, its public key as "PublicKey"
// bundles.yaml:
//   format: 1
//   version: 1                                     the bundle list's ResVersion (32-bit integer)
//   templates: {instances: ui/templates}           where template instances are found
//   sprites: ui/sprites                            where templates find sprites by name (or a list
//                                                  of folders, looked in in order)
//   builtin: [config/*.json]                       files only the built-in store holds
//   bundles:
//     - {name: ui.ab, files: [ui/templates/*.tmpl.json], deps: [common.ab]}
//     - {name: cityscene.ab, scenes: [scenes/cityScene.scene.json]}
// Globs match relative paths under the assets folder, '*' within one part; a glob that matches
// nothing, a file in two bundles, two assets of one name, a template or scene that does not
// load, a sprite a template names but cannot reach (packed in neither its bundle, the bundles it
// depends on, nor the built-in store), a sprites or instances folder outside the assets folder,
// bundles whose dependencies come back round, a link or other non-regular file, a file name with
// a line break or other control character, and a bad name are errors; a glob that matches a
// folder is a warning (folders are not packed). Same input, same bytes. An earlier output is
// updated in place: unchanged files stay as they are, stale ones are removed, and what was
// written reaches the disk with one sync per bundle.

#include "platform/base/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace m3::plat {
class Platform;
}

namespace m3::pack {

struct PackSummary {
    std::vector<std::string> bundles;  // written, in order (the manifest and index ones last)
    std::size_t assets = 0;
    std::vector<std::string> warnings;  // one line each: a glob that matches a folder it skips
};

// The component types the shipped templates name (the game's as well as the platform's): the
// packer checks templates against them, and whatever loads the packed templates needs them too.
void registerTemplateTypes(plat::Platform& platform);

// keyDir: a key folder whose PublicKey.xml ships as the built-in "PublicKey"; empty: none.
plat::Result<PackSummary> pack(const std::filesystem::path& assets, const std::filesystem::path& config,
                               const std::filesystem::path& out, const std::filesystem::path& keyDir = {});

}  // namespace m3::pack
