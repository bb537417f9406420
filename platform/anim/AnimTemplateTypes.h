#pragma once

// The property tables of the animation and sound components for templates: Animator,
// SkeletonAnimation, SkeletonGraphic, BoneFollower, BoneFollowerGraphic, ParticleSystem and
// AudioSource. Controllers, skeletons and clips are named and found through the template
// loader's data lookups; a skin, an animation or a bone the data lacks is an error at load.

namespace m3::plat {

class ComponentTypes;

void addAnimationTemplateTypes(ComponentTypes& types);

}  // namespace m3::plat
