#pragma once

// A headless platform with a 1080 x 1920 screen canvas (scale 1, so one canvas unit is one screen
// pixel and the canvas centre is screen (540, 960)) and helpers that build UI objects on it.

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace m3::plat::test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        root = &scene().createRoot("RootCanvas");
        root->addComponent<RectTransform>();
        rootCanvas = &root->addComponent<Canvas>();
        root->addComponent<GraphicRaycaster>();
    }

    Platform& platform() { return runner.platform(); }
    Scene& scene() { return platform().scenes().activeScene(); }

    // A child with a rect of size at anchoredPosition (centre anchors and pivot).
    Node& box(Node& parent, const std::string& name, Vec2 position, Vec2 size) {
        Node& n = parent.createChild(name);
        RectTransform& rt = n.addComponent<RectTransform>();
        rt.setAnchoredPosition(position);
        rt.setSizeDelta(size);
        return n;
    }
    Node& imageBox(Node& parent, const std::string& name, Vec2 position, Vec2 size) {
        Node& n = box(parent, name, position, size);
        n.addComponent<Image>();
        return n;
    }
    static Vec2 screenOf(Vec2 canvasPoint) { return {canvasPoint.x + 540.0f, canvasPoint.y + 960.0f}; }

    HeadlessRunner runner;
    Node* root = nullptr;
    Canvas* rootCanvas = nullptr;
};

}  // namespace m3::plat::test
