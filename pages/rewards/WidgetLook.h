#pragma once

// WidgetLook: the three looks the shared widgets take by a level's type (Normal; Difficult;
// SuperHard and EndlessMode sharing one), and the small painting steps they share: a sprite by
// name that keeps the template's when the name has none (logged once per name), and a text's
// colour with its shadow and outline colour. Any other level type (Bonus) has no look, so the
// template's stays.
//
// Main thread only.

#include "data/ELevelType.h"

#include <cstdint>
#include <optional>
#include <string>

namespace m3::plat {
class Image;
class Text;
}  // namespace m3::plat

namespace m3 {

// The three looks, and Template for the level types that keep the template's.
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

class WidgetLook {
public:
    // 0 Normal, 1 Difficult, 2 SuperHard or EndlessMode (the look's index); none for the rest.
    static std::optional<std::int32_t> Of(ELevelType levelType);

    // The sprite of that name on the image; a name without a sprite leaves the image as it is.
    static void SetSprite(plat::Image* image, const std::string& name);
    // Text colour, then the colour of its shadows and outlines (empty: left alone).
    static void Paint(plat::Text* text, const std::string& color, const std::string& effectColor);
    static void ResetMissingSprites();  // tests: every name is logged again
};

}  // namespace m3
