#pragma once

// Placement helpers of the guide overlays: local and world positions that hold for a rect
// node too (its placement is written from its anchored position, so that is what moves), and a
// skeleton made under a holder that takes no taps.
//
// Main thread only.

#include "platform/base/Math.h"

#include <string>

namespace m3::plat {
class Node;
class SkeletonGraphic;
}  // namespace m3::plat

namespace m3::guideview {

plat::Vec3 LocalOf(plat::Node& node);
void SetLocal(plat::Node& node, plat::Vec3 at);
plat::Vec3 WorldOf(plat::Node& node);
void SetWorld(plat::Node& node, plat::Vec3 at);
// Re-parents keeping the world position.
void Reparent(plat::Node& node, plat::Node& parent);

// The template under holder at local (0, 0, 0), its skeleton no touch target and without mixing;
// null (logged) when the template or its skeleton is missing.
plat::SkeletonGraphic* LoadSkeleton(const std::string& asset, plat::Node* holder, const std::string& group);

}  // namespace m3::guideview
