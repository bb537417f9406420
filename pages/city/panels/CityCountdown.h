#pragma once

// The countdown text of the city's panels: up to one day as 23:59:59, past it as days and hours
// with the localised words ("2d 5h"). The offer packs also write zero parts ("2d 0h").

#include <cstdint>
#include <string>

namespace m3 {

inline constexpr std::int64_t kCityCountdownDay = 86400;

std::string CityCountdownText(std::int64_t secondsLeft, bool showZeroParts = false);

}  // namespace m3
