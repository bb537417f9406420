#pragma once

// FontTexRebuiltReceiver: tells the outline shader the texel size of the outlined font's glyph
// texture (a global shader vector, "_FontTexSize"). Whoever rebuilds a font's glyph texture calls
// OnFontTextureRebuilt; once per frame, after the ordinary per-frame work, a pending change reads
// the texture size of the font's material and publishes it when it is finer than before: the
// published size only ever shrinks as the texture grows. One lives for the run; it survives scene
// changes.

#include "platform/scene/Component.h"
#include "platform/scene/Material.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace m3 {

class FontTexRebuiltReceiver : public plat::Cloneable<FontTexRebuiltReceiver> {
public:
    // The material a font draws with (its glyph texture as "_MainTex"), or null.
    using FontMaterialLookup = std::function<std::shared_ptr<const plat::Material>(const std::string& font)>;

    void SetupPropertyName(std::string_view name) { m_targetProperty = std::string(name); }
    void SetupFont(const std::string& font);
    void SetFontMaterialLookup(FontMaterialLookup lookup) { fontMaterial_ = std::move(lookup); }
    void OnFontTextureRebuilt(const std::string& font);
    void ResetTextureSize(const plat::Material* fontMaterial);

    const std::string& Font() const { return m_tarFont; }
    plat::Vec4 CurrentSize() const { return m_curSize; }
    bool IsDirty() const { return m_isDirty; }

protected:
    void awake() override;
    void lateUpdate() override;

private:
    bool m_isDirty = false;
    std::string m_tarFont;
    plat::Vec4 m_curSize{1.0f, 1.0f, 1.0f, 1.0f};
    std::string m_targetProperty;
    FontMaterialLookup fontMaterial_;
};

}  // namespace m3
