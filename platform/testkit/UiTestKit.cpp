/*
 * Drives a headless interface in tests. Nodes are looked up by slash-separated path, the centre of
 * their screen rectangle becomes the point for simulated taps, clicks and drags, and the runner is
 * advanced some frames before the helper returns. A missing node is logged as an error and gives
 * false. type builds on click and then feeds text to the focused field, while dumpTree turns a
 * subtree into indented text.
 */
#include "platform/testkit/UiTestKit.h"

#include "platform/ui/DrawList.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

#include <cstdio>

namespace m3::plat::UiTestKit {

namespace {
// The first segment names a root and the rest is searched below it. Roots may share a name: when
// the rest is not found under one, the next is tried. A root being destroyed is passed over.
Node* findIn(const Scene& scene, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        Node& r = scene.root(i);
        if (r.isDestroying() || r.name() != first) continue;
        if (slash == std::string_view::npos) return &r;
        if (Node* n = r.find(path.substr(slash + 1))) return n;
    }
    return nullptr;
}

std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

void dump(const Node& n, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += n.name();
    if (!n.activeSelf()) out += " [inactive]";
    if (const RectTransform* rt = n.getComponent<RectTransform>()) {
        const Rect r = rt->rect();
        out += " (" + num(rt->anchoredPosition().x) + "," + num(rt->anchoredPosition().y) + " " +
               num(r.width) + "x" + num(r.height) + ")";
    }
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        std::string type = n.component(i).typeName();
        // Cuts the namespace off, so a::b::Image becomes Image.
        const std::size_t colon = type.rfind(':');
        if (colon != std::string::npos) type = type.substr(colon + 1);
        // Left out because its geometry already stands in the parentheses.
        if (type != "RectTransform") out += " " + type;
    }
    out += "\n";
    for (std::size_t i = 0; i < n.childCount(); ++i) dump(n.child(i), depth + 1, out);
}
}  // namespace

Node* node(Platform& platform, std::string_view path) {
    // The active scene wins when both scenes hold the path.
    if (Node* n = findIn(platform.scenes().activeScene(), path)) return n;
    return findIn(platform.scenes().keptScene(), path);
}

bool click(HeadlessRunner& runner, std::string_view path) {
    Node* n = node(runner.platform(), path);
    if (!n) {
        runner.platform().log().error("click: no node '" + std::string(path) + "'");
        return false;
    }
    // The input goes to this screen point, not to the node itself.
    const Vec2 centre = screenRectOf(runner.platform(), *n).center();
    if (runner.platform().app().profile() == DeviceProfile::Android) {
        runner.input().tap(centre);
    } else {
        runner.input().click(centre);
    }
    runner.advance(3);
    return true;
}

bool drag(HeadlessRunner& runner, std::string_view path, Vec2 delta, int frames) {
    Node* n = node(runner.platform(), path);
    if (!n) {
        runner.platform().log().error("drag: no node '" + std::string(path) + "'");
        return false;
    }
    const Vec2 start = screenRectOf(runner.platform(), *n).center();
    // Zero frames would skip the moves altogether, so one step is the least.
    const int steps = frames < 1 ? 1 : frames;
    runner.input().press(start);
    runner.advance(1);
    for (int i = 1; i <= steps; ++i) {
        // Positions are measured from start, so rounding does not add up: a delta of 100 in 4
        // frames gives 25, 50, 75 and 100.
        runner.input().moveTo(start + delta * (static_cast<float>(i) / static_cast<float>(steps)));
        runner.advance(1);
    }
    runner.input().release(start + delta);
    runner.advance(2);
    return true;
}

bool type(HeadlessRunner& runner, std::string_view path, std::string_view text, bool endEdit) {
    Node* n = node(runner.platform(), path);
    InputField* field = n ? n->getComponent<InputField>() : nullptr;
    if (!field) {
        runner.platform().log().error("type: no input field at '" + std::string(path) + "'");
        return false;
    }
    if (!click(runner, path)) return false;
    Node* selected = runner.platform().ui().eventSystem().selected();
    // The click lands on a point, so something else may have taken it. Text is typed only when
    // this field has the focus and its node is the selected one.
    if (!field->isFocused() || selected != n) {
        runner.platform().log().error("type: the click did not focus '" + std::string(path) + "'");
        return false;
    }
    field->typeText(std::string(text));  // where the keyboard's text goes
    runner.advance(1);
    if (endEdit) {
        field->endEdit(KeyboardStatus::Done);
        runner.advance(1);
    }
    return true;
}

std::string dumpTree(const Node& root) {
    std::string out;
    dump(root, 0, out);
    return out;
}

}  // namespace m3::plat::UiTestKit
