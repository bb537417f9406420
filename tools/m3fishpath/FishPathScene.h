#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <string>

namespace m3::plat {
class Platform;
class TypeRegistry;
}  // namespace m3::plat

namespace m3fishpath {

class BezierSave;

// The fish path tool scene: its component classes, and the scene built from its template.
void registerFishPathTypes(m3::plat::TypeRegistry& types);

// The template shipped under assets/ (the source tree's).
std::filesystem::path FishPathSceneTemplate();

// Builds the scene from the template as a root of the active scene, its BezierSave reading and
// writing pathFile from its first frame. The template's own error, or one naming what it lacks.
m3::Result<BezierSave*> OpenFishPathScene(m3::plat::Platform& platform,
                                          const std::filesystem::path& templateFile,
                                          const std::string& pathFile);

}  // namespace m3fishpath
