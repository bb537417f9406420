#pragma once

// What the in-level widgets share: the factory shape of a widget made from its template, the
// level-type looks, and small view helpers.
//
// Main thread only.

#include "battle/EnterBattleData.h"

#include "platform/scene/Node.h"

#include <string>

namespace m3::plat {
class Image;
class Text;
}  // namespace m3::plat

namespace m3 {

// The three looks: Normal, Difficult, and SuperHard with EndlessMode; other types keep the template's.
enum class ELevelLook { Template, Normal, Difficult, SuperHard };
ELevelLook LookOf(ELevelType type);

// Picks one of three values by the look; empty for the template's look.
inline const char* ByLook(ELevelLook look, const char* normal, const char* difficult, const char* superHard) {
    switch (look) {
        case ELevelLook::Normal: return normal;
        case ELevelLook::Difficult: return difficult;
        case ELevelLook::SuperHard: return superHard;
        case ELevelLook::Template: break;
    }
    return "";
}

namespace levelview {

void Show(plat::Node* node, bool on);
// A one-shot interface sound through the game's audio (nothing without one).
void PlaySound(const char* name);
// A sprite by name; a missing one keeps the template's sprite and is logged once.
void SetSprite(plat::Image* image, const std::string& sprite);
void SetPlain(plat::Text* text, const std::string& value);
void SetColors(plat::Text* text, const char* color, const char* outline);
// The skeleton on the node (a UI skeleton) plays the animation once or looped; logged when there is none.
void PlayUiSpine(plat::Node* node, const std::string& animation, bool loop, const std::string& skin = {});
// The node gets its own canvas at order (with a raycaster, so it still takes taps), or its
// canvas stops sorting on its own (on false).
void OwnCanvas(plat::Node* node, bool on, int order = 0);

// The widget factory: the template under parent, optionally reset in place, active or not, and
// the widget component taken or added, its parts bound. None when the template cannot be loaded.
template <class Widget>
Widget* Initialization(const std::string& assetName, plat::Node* parent, bool setDefaultTransformInfo,
                       bool active, bool isReferenceByParent, const std::string& groupName, bool isPermanent);

plat::Node* LoadTemplate(const std::string& assetName, plat::Node* parent, const std::string& groupName,
                         bool isPermanent);

template <class Widget>
Widget* Initialization(const std::string& assetName, plat::Node* parent, bool setDefaultTransformInfo,
                       bool active, bool isReferenceByParent, const std::string& groupName,
                       bool isPermanent) {
    plat::Node* made =
        LoadTemplate(assetName, isReferenceByParent ? parent : nullptr, groupName, isPermanent);
    if (!made) return nullptr;
    if (setDefaultTransformInfo) {
        made->transform().setLocalPosition({0, 0, 0});
        made->transform().setLocalScale({1, 1, 1});
    }
    made->setActive(active);
    Widget* widget = made->getComponent<Widget>();
    if (!widget) widget = &made->addComponent<Widget>();
    widget->InitializeUI();
    return widget;
}

}  // namespace levelview
}  // namespace m3
