/*
 * Treats server time as available once AnsweredSeconds yields a value.
 */
#include "data/PlayerServices.h"

#include "data/ServerTimeManager.h"

namespace m3 {

bool PlayerServices::IsServerTimeAvailable() {
    return ServerTimeManager::AnsweredSeconds().has_value();
}

}  // namespace m3
