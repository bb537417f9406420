/*
 * Creates the off-screen image in SetParms and gives the same one to the quad's material and to
 * this node's camera, so what the camera draws shows on the quad. m_targetTexture holds the image
 * until a later SetParms replaces it or onDestroy gives it up. The quad and the camera are each
 * optional, and a missing one is skipped.
 */
#include "ui/effects/ParticleShadowCamera.h"

#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"

#include "platform/Platform.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

#include <cmath>

namespace m3 {

void ParticleShadowCamera::SetParms() {
    const GameManager* game = GameManager::instance();
    if (!game) {
        LogUtil::LogError("ParticleShadowCamera.SetParms: no GameManager");
        return;
    }
    const float width = game->GetRootCanvasWidth();
    const float height = game->GetRootCanvasHeight();
    auto image = std::make_shared<plat::RenderTexture>();
    // The fraction is dropped for the pixel size but kept for the quad: a canvas width of 1080.5
    // gives 1080 pixels and an x scale of 10.805.
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    if (platform().ui().graphics().supportsRenderTextureFormat(plat::RenderTextureFormat::ARGBHalf)) {
        if (LogUtil::CanShowLog()) LogUtil::Log("SetParms--IsFormatSupported");
        image->format = plat::RenderTextureFormat::ARGBHalf;
        image->depthBits = 16;
    } else {
        LogUtil::Log("SetParms--NotSupport!");
        image->format = plat::RenderTextureFormat::ARGB32;
        image->depthBits = 32;
    }
    // A repeated SetParms would otherwise leave the earlier image unreleased once the pointer is
    // overwritten.
    if (m_targetTexture) m_targetTexture->release();
    m_targetTexture = image;
    if (plat::Renderer* quad = targetQuad.get()) {
        quad->material().setTexture("_MainTex", image);
        quad->node().transform().setLocalScale({width / 100.0f, height / 100.0f, 1.0f});
    }
    if (plat::Camera* camera = node().getComponent<plat::Camera>()) {
        camera->setTargetTexture(image);
        camera->setBackgroundColor(plat::Color::clear());
    }
}

void ParticleShadowCamera::SetQuadSortingOrder(int order) {
    if (plat::Renderer* quad = targetQuad.get()) quad->setSortingOrder(order);
}

void ParticleShadowCamera::onDestroy() {
    if (!m_targetTexture) return;
    m_targetTexture->release();
    // The target is cleared only if it is still this image, so one set elsewhere stays in place.
    if (plat::Camera* camera = node().getComponent<plat::Camera>();
        camera && camera->targetTexture() == m_targetTexture)
        camera->setTargetTexture(nullptr);
    m_targetTexture.reset();
}

}  // namespace m3
