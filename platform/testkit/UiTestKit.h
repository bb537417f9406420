#pragma once

// UiTestKit: what tests and tools do to a UI: tap an object through the real input and raycast
// (so blocking and sorting count), type into a field, find nodes by "Root/a/b", and dump a tree
// as stable text. Screenshots are the SDL front end's (platform/sdl/TemplateSnapshot.h).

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
// Clicks the input field at the path, types the text into it as the keyboard would and, when
// asked, ends the edit as Enter does. False (logged) when the path names no input field or the
// click did not focus it (something on top took it, or input is blocked).
bool type(HeadlessRunner& runner, std::string_view path, std::string_view text, bool endEdit);
// One line per node, two blanks of indent per level: name, [inactive], rect position and size,
// then the component class names.
std::string dumpTree(const Node& root);

}  // namespace m3::plat::UiTestKit
