/*
 * Registers the tool's component classes with the platform's type registry and builds the tool
 * scene from a JSON template. Each registered field name is paired with a setter that stores the
 * node or component a template entry points at. Registration has to come before the load, because
 * the loader looks up the classes and their reference fields while it builds the nodes;
 * OpenFishPathScene sees to that order. The finished BezierSave gets its path file last, before it
 * is handed back.
 */
#include "tools/m3fishpath/FishPathScene.h"

#include "tools/m3fishpath/BezierSave.h"
#include "tools/m3fishpath/DrawBezier.h"
#include "tools/m3fishpath/DrawStep.h"

#include "platform/Platform.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComponentTypes.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/TemplateProps.h"
#include "platform/ui/UiSystem.h"

#include <nlohmann/json.hpp>

namespace m3fishpath {

namespace plat = m3::plat;

namespace {

// A template reference "field": {"ref": PATH} to the node PATH names.
template <class T>
void nodeReference(plat::TypeInfo& info, const char* field, plat::Ref<plat::Node> T::*member) {
    // The setter outlives this call, so it captures the member pointer by value; a reference to
    // the parameter would dangle.
    info.properties().references[field] = [member](plat::Component& c, const nlohmann::json& j,
                                                   plat::TemplateContext& ctx) -> plat::Result<> {
        // A reference that does not resolve ends with the resolver's own error, and the member
        // keeps its earlier value.
        plat::Result<plat::Node*> n = plat::resolveRef(j, ctx);
        if (!n) return plat::makeError(n.error());
        static_cast<T&>(c).*member = plat::Ref<plat::Node>(*n.value());
        return {};
    };
}

// The same to a component C on that node.
template <class T, class C>
void reference(plat::TypeInfo& info, const char* field, plat::Ref<C> T::*member) {
    // refTo passes the owner as T and the target as C, so this setter needs no cast.
    info.properties().references[field] =
        plat::tp::refTo<T, C>([member](T& owner, C* target) -> plat::Result<> {
            owner.*member = plat::Ref<C>(*target);
            return {};
        });
}

}  // namespace

void registerFishPathTypes(plat::TypeRegistry& types) {
    plat::TypeInfo& save = types.add<BezierSave>("BezierSave");
    nodeReference(save, "Tran_Sample", &BezierSave::Tran_Sample);
    nodeReference(save, "PiecesParent", &BezierSave::PiecesParent);
    nodeReference(save, "From", &BezierSave::From);
    nodeReference(save, "To", &BezierSave::To);
    nodeReference(save, "Pos1", &BezierSave::Pos1);
    nodeReference(save, "Pos2", &BezierSave::Pos2);
    nodeReference(save, "Target", &BezierSave::Target);
    // One loop can serve these fields because they are all Ref<Button>; the two input fields have
    // another type and are registered on their own.
    const std::pair<const char*, plat::Ref<plat::Button> BezierSave::*> buttons[] = {
        {"Btn_Save", &BezierSave::Btn_Save},
        {"Btn_Preview", &BezierSave::Btn_Preview},
        {"Btn_LoadAndPreview", &BezierSave::Btn_LoadAndPreview},
        {"Btn_CheckRest", &BezierSave::Btn_CheckRest},
        {"Btn_LoadNextRestPonit", &BezierSave::Btn_LoadNextRestPonit},
        {"Btn_Up", &BezierSave::Btn_Up},
        {"Btn_Down", &BezierSave::Btn_Down},
        {"Btn_Left", &BezierSave::Btn_Left},
        {"Btn_Right", &BezierSave::Btn_Right},
    };
    for (const auto& [field, member] : buttons) reference(save, field, member);
    reference(save, "InputField_ToX", &BezierSave::InputField_ToX);
    reference(save, "InputField_ToY", &BezierSave::InputField_ToY);

    plat::TypeInfo& bezier = types.add<DrawBezier>("DrawBezier");
    nodeReference(bezier, "From", &DrawBezier::From);
    nodeReference(bezier, "To", &DrawBezier::To);
    nodeReference(bezier, "Pos1", &DrawBezier::Pos1);
    nodeReference(bezier, "Pos2", &DrawBezier::Pos2);

    types.add<DrawStep>("DrawStep");
}

// The assets folder is fixed when the tool is compiled, not searched for at run time.
std::filesystem::path FishPathSceneTemplate() {
    return std::filesystem::path(M3FISHPATH_ASSETS_DIR) / "tools" / "FishPathTool.tmpl.json";
}

m3::Result<BezierSave*> OpenFishPathScene(plat::Platform& platform, const std::filesystem::path& templateFile,
                                          const std::string& pathFile) {
    // BezierSave stands for all three classes here: once it is found, a second scene on the same
    // platform skips the whole registration.
    if (platform.types().find<BezierSave>() == nullptr) registerFishPathTypes(platform.types());
    plat::Result<plat::Node*> built = platform.ui().templates().load(templateFile, nullptr);
    if (!built) return m3::makeError(built.error());
    BezierSave* tool = built.value()->getComponentInChildren<BezierSave>(true);
    if (tool == nullptr) {
        // The nodes are already built at this point, so they are destroyed to leave nothing of a
        // failed open in the scene.
        built.value()->destroy();
        return m3::makeError(templateFile.string() + ": no BezierSave in the scene");
    }
    tool->SetFilePath(pathFile);
    return tool;
}

}  // namespace m3fishpath
