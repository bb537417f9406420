#pragma once

// BytesShiftEncryptor: the installed-pack record's byte scrambler (it hides, it does not protect):
// each byte i moves by the offset plus an addend chosen by its position; decrypt undoes encrypt.

#include <cstdint>
#include <vector>

namespace m3::launcher {

class BytesShiftEncryptor {
public:
    static constexpr int kInstallRecordOffset = 11;

    static std::vector<std::uint8_t>& encrypt(std::vector<std::uint8_t>& input, int offset);
    static std::vector<std::uint8_t>& decrypt(std::vector<std::uint8_t>& input, int offset);
    static int addend(std::size_t index);  // even 5; odd and divisible by 3: 9; else by 5: 17; else 0
};

}  // namespace m3::launcher
