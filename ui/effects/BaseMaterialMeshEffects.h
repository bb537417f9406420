#pragma once

// BaseMaterialMeshEffects: a mesh effect that draws through a material of its own (the outline,
// the flow light). When it starts it gives the graphic that material, checks that there is a
// graphic with a material, and has the graphic rebuilt. Turned off it hands the graphic back its
// plain material (CleanMaterial); turned on again it sets its own once more.
//
// Materials are asked for by name from the UI's shared materials, so every outlined text shares
// one. A keyword an effect needs (the flow light inside the outline shader) goes on a copy the
// graphic owns: turning the keyword off for one text leaves every other text as it was.

#include "platform/base/Ref.h"
#include "platform/scene/Material.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <string_view>

namespace m3 {

class BaseMaterialMeshEffects : public plat::MeshEffect {
public:
    static constexpr std::string_view kOutlineMaterial = "Mat_UI_TextOutline";
    static constexpr std::string_view kFlowLightMaterial = "Mat_UI_Image_FlowLight";
    static constexpr std::string_view kOutlineShader = "Tolvane/UI Effect/UI_Text_Outline";
    static constexpr std::string_view kFlowLightShader = "Tolvane/UI Effect/UI_Image_FlowLight";
    static constexpr std::string_view kFlowLightKeyword = "FLOW_LIGHT_ON";

    virtual void CheckAndSetMaterial() = 0;
    virtual void CleanMaterial();  // the graphic gets no material of its own
    bool CheckShader();            // a graphic with a material; else an error in the log
    // Every UI vertex already carries uv1..uv3, the tangent and the normal, so the canvas has
    // nothing to add for the shaders.
    void SetShaderChannels() {}
    void _Refresh();  // the graphic builds its mesh again

    // The shared material of that name, made on first use with the shader its name stands for.
    std::shared_ptr<const plat::Material> LoadMaterial(std::string_view name);

    static float _Min(float a, float b, float c);
    static float _Max(float a, float b, float c);
    static plat::Vec2 _Min(plat::Vec2 a, plat::Vec2 b, plat::Vec2 c);
    static plat::Vec2 _Max(plat::Vec2 a, plat::Vec2 b, plat::Vec2 c);

protected:
    BaseMaterialMeshEffects() = default;
    BaseMaterialMeshEffects(const BaseMaterialMeshEffects&) = default;

    plat::Graphic* graphic() const;
    // The graphic's material with the keyword on or off: the same material when it already is so,
    // else a copy of it for this graphic alone.
    static std::shared_ptr<const plat::Material> WithKeyword(
        const std::shared_ptr<const plat::Material>& material, std::string_view keyword, bool on);

    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    bool started_ = false;
};

}  // namespace m3
