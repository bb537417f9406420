#pragma once

// Small view helpers the level pages and widgets share (the looks are LevelLook's, the widget
// factory SolWidget's).
//
// Main thread only.

#include "pages/level/LevelLook.h"

#include "platform/scene/Node.h"

#include <array>
#include <string>

namespace m3::plat {
class Image;
class Text;
}  // namespace m3::plat

namespace m3 {

namespace levelview {

void Show(plat::Node* node, bool on);
// A one-shot interface sound through the game's audio (nothing without one).
void PlaySound(const char* name);
void SetPlain(plat::Text* text, const std::string& value);
// The skeleton on the node (a UI skeleton) plays the animation once or looped; logged when there is none.
void PlayUiSpine(plat::Node* node, const std::string& animation, bool loop, const std::string& skin = {});
// The node gets its own canvas at order (with a raycaster, so it still takes taps), or its
// canvas stops sorting on its own (on false).
void OwnCanvas(plat::Node* node, bool on, int order = 0);
// Markers along a bar at their places, in order, moved left (and, at the bar's start, right) just
// enough that no two centres are closer than gap: close star scores would stack their stars.
std::array<float, 3> SpreadMarkers(std::array<float, 3> places, float gap);

}  // namespace levelview
}  // namespace m3
