#pragma once

// SkeletonGraphic: a skeletal animation drawn in a canvas. It plays like a world skeleton (the
// same skeleton state, advanced in the animation phase on game time times timeScale) and draws
// its slots: one quad per slot with a size, in slot order, placed by its bone's pose in the
// node's own space (flips mirror it), tinted by the slot's colour, the graphic's colour and the
// skeleton's alpha, textured by the slot's sprite. Data without slots draws as its preview
// sprite (a quad over the rect when none). skinName, when set, is put on each freshly built
// skeleton; alpha is the graphic's colour alpha.

#include "platform/anim/SkeletonPlayer.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace m3::plat {

class SkeletonGraphic : public Cloneable<SkeletonGraphic, Graphic>, public SkeletonPlayer {
public:
    SkeletonGraphic() = default;
    SkeletonGraphic(const SkeletonGraphic& other)
        : Cloneable(other),
          SkeletonPlayer(other),
          skeletonName(other.skeletonName),
          skinName(other.skinName),
          animationName(other.animationName),
          loop(other.loop),
          preview(other.preview),
          slotSprites_(other.slotSprites_) {}

    std::string skeletonName;
    std::string skinName;
    std::string animationName;  // started on track 0 when it awakes (when set)
    bool loop = false;
    std::shared_ptr<const Sprite> preview;

    using SkeletonPlayer::update;
    const std::string& name() const;  // its node's name
    // The sprite of each quad of the mesh, in order (null: the quad's colour alone).
    const std::vector<std::shared_ptr<const Sprite>>& quadSprites() const { return quadSprites_; }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onBuilt() override;
    void onPosed() override { setVerticesDirty(); }
    void populateMesh(VertexHelper& vh) override;

private:
    void animationStep();
    std::vector<std::shared_ptr<const Sprite>> slotSprites_;  // one per slot of the data
    std::vector<std::shared_ptr<const Sprite>> quadSprites_;
};

}  // namespace m3::plat
