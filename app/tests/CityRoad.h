#pragma once

// The city on the game's road: the button of the level the player plays next, once the city is
// free (its input block lifted, no action queued or running); null meanwhile.

#include "pages/city/CityMap.h"
#include "pages/city/Page_City.h"
#include "pages/city/Sol_CityLevel.h"
#include "shell/ChapterHelper.h"

#include "data/UserDataManager.h"
#include "ui/framework/UIBase.h"

#include "platform/scene/Node.h"

#include <algorithm>

namespace m3::test {

inline plat::Node* nextLevelButton(ui::UIBase& page) {
    auto* city = dynamic_cast<Page_City*>(&page);
    if (city == nullptr || city->IsInCityBlock() || city->Map() == nullptr || city->Queue() == nullptr)
        return nullptr;
    if (city->Queue()->Current() != nullptr || city->Queue()->Count() != 0) return nullptr;
    UserDataManager* user = UserDataManager::instance();
    if (user == nullptr) return nullptr;
    const std::int32_t level =
        std::clamp(user->GetUserData().MaxUnlockLevelId(), 1, std::max(ChapterHelper::MaxLevelId(), 1));
    Sol_CityLevel* button = city->Map()->LevelButton(level);
    return button != nullptr && button->node().activeInHierarchy() ? &button->node() : nullptr;
}

}  // namespace m3::test
