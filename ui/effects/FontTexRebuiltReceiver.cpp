/*
 * Collects font changes in a flag and handles them in lateUpdate, so several rebuild notices in
 * one frame cost one material lookup. The property name, font and lookup should be set before that
 * step, because the flag is cleared even when no material or texture is found, and nothing is
 * retried until the next notice.
 */
#include "ui/effects/FontTexRebuiltReceiver.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"

namespace m3 {

void FontTexRebuiltReceiver::awake() {
    // A receiver under a parent is not handed over; it shares its parent's lifetime.
    if (!node().parent()) platform().scenes().dontDestroyOnLoad(node());
}

void FontTexRebuiltReceiver::SetupFont(const std::string& font) {
    if (font == m_tarFont) return;
    m_tarFont = font;
    m_isDirty = true;
}

void FontTexRebuiltReceiver::OnFontTextureRebuilt(const std::string& font) {
    if (font == m_tarFont) m_isDirty = true;
}

void FontTexRebuiltReceiver::lateUpdate() {
    if (!m_isDirty) return;
    m_isDirty = false;
    const std::shared_ptr<const plat::Material> material = fontMaterial_ ? fontMaterial_(m_tarFont) : nullptr;
    ResetTextureSize(material.get());
}

void FontTexRebuiltReceiver::ResetTextureSize(const plat::Material* fontMaterial) {
    const std::shared_ptr<plat::RenderTexture> texture =
        fontMaterial ? fontMaterial->texture("_MainTex") : nullptr;
    // A texture without a size has no texel to publish.
    if (!texture || texture->width <= 0 || texture->height <= 0) return;
    const float a = 1.0f / static_cast<float>(texture->width);
    const float b = 1.0f / static_cast<float>(texture->height);
    // The stored size starts at 1, so the first texture wider or taller than one pixel is
    // published: 512 x 256 gives 1/512 and 1/256.
    if (a < m_curSize.x || b < m_curSize.y) {
        m_curSize = {a, b, 0.0f, 0.0f};
        platform().ui().graphics().setGlobalVector(m_targetProperty, m_curSize);
    }
    platform().log().info("ResetTextureSize " + std::to_string(texture->width) + " " +
                          std::to_string(texture->height));
}

}  // namespace m3
