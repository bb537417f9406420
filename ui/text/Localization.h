#pragma once

// Localization, LocalizationSdfText and LocalizationSprite: a page template binds a key to the
// text or image on the same object. Each applies it once, when the component is made; a language
// switch reaches the target through the localisation handler's records from then on.

#include "platform/scene/Component.h"

#include <string>

namespace m3 {

class Localization : public plat::Cloneable<Localization> {
public:
    std::string LocalizationKey;

protected:
    void awake() override;
};

class LocalizationSdfText : public plat::Cloneable<LocalizationSdfText> {
public:
    std::string LocalizationKey;

protected:
    void awake() override;
};

class LocalizationSprite : public plat::Cloneable<LocalizationSprite> {
public:
    std::string LocalizationKey;
    bool SetNativeSize = true;

protected:
    void awake() override;
};

}  // namespace m3
