/*
 * Swaps the words shown by the text on the same node, either on a timer or once at start.
 */
#include "ui/effects/WordAnimation.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace m3 {

void WordAnimation::update() {
    _timer += static_cast<float>(platform().time().deltaTime());
    if (_timer < 1.0f / static_cast<float>(Speed)) return;
    // The timer restarts from zero, dropping any excess: at Speed 2 and 0.3 s frames, a word
    // changes every 0.6 s.
    _timer = 0.0f;
    if (WordsArray.empty()) return;
    if (_index < 0 || static_cast<std::size_t>(_index) >= WordsArray.size()) _index = 0;
    if (plat::Text* text = node().getComponent<plat::Text>())
        text->setText(WordsArray[static_cast<std::size_t>(_index)]);
    ++_index;
}

void RandomWord::start() {
    if (Words.empty()) return;
    const int pick = random.range(0, static_cast<int>(Words.size()));
    if (plat::Text* text = node().getComponent<plat::Text>())
        text->setText(Words[static_cast<std::size_t>(pick)]);
}

}  // namespace m3
