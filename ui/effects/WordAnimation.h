#pragma once

// Words on the text of the same object. WordAnimation cycles through WordsArray, Speed words per
// second, starting over after the last; RandomWord shows one of Words, chosen uniformly when it
// starts. An empty list leaves the text as it is.

#include "ui/effects/EffectDraws.h"

#include "platform/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {

class WordAnimation : public plat::Cloneable<WordAnimation> {
public:
    int32_t Speed = 2;  // words per second
    std::vector<std::string> WordsArray;

protected:
    void update() override;

private:
    int32_t _index = 0;
    float _timer = 0.0f;
};

class RandomWord : public plat::Cloneable<RandomWord> {
public:
    std::vector<std::string> Words;
    plat::Random random{kEffectSeed};

protected:
    void start() override;
};

}  // namespace m3
