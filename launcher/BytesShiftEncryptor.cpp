/*
 * Shifts bytes in place, modulo 256, by the offset plus an amount drawn from the byte's index, so
 * decrypt needs encrypt's offset and the same starting index.
 */
#include "launcher/BytesShiftEncryptor.h"

namespace m3::launcher {

// The first match wins: 6 gives 5, 15 gives 9, 25 gives 17, 7 gives 0.
int BytesShiftEncryptor::addend(std::size_t index) {
    if (index % 2 == 0) return 5;
    if (index % 3 == 0) return 9;
    if (index % 5 == 0) return 17;
    return 0;
}

std::vector<std::uint8_t>& BytesShiftEncryptor::encrypt(std::vector<std::uint8_t>& input, int offset) {
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<std::uint8_t>((input[i] + offset + addend(i)) & 0xFF);
    return input;
}

std::vector<std::uint8_t>& BytesShiftEncryptor::decrypt(std::vector<std::uint8_t>& input, int offset) {
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<std::uint8_t>((input[i] - offset - addend(i)) & 0xFF);
    return input;
}

}  // namespace m3::launcher
