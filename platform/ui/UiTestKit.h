#pragma once

// UiTestKit: what tests and tools do to a UI: tap an object through the real input and raycast
// (so blocking and sorting count), find nodes by "Root/a/b", and dump a tree as stable text.

#include "platform/HeadlessRunner.h"

#include <string>
#include <string_view>

namespace m3::plat::UiTestKit {

// The node at "Root/child/..." among the active and the kept scene's roots, or null.
Node* node(Platform& platform, std::string_view path);
// Taps the centre of the node's screen rect and runs the frames the tap needs. False when the
// path names no node (logged); the tap happens whatever lies on top.
bool click(HeadlessRunner& runner, std::string_view path);
// Presses at the node's centre, moves by delta (pixels) over frames, releases.
bool drag(HeadlessRunner& runner, std::string_view path, Vec2 delta, int frames);
// One line per node, two blanks of indent per level: name, [inactive], rect position and size,
// then the component class names.
std::string dumpTree(const Node& root);

}  // namespace m3::plat::UiTestKit
