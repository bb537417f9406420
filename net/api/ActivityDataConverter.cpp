#include "net/api/ActivityDataConverter.h"

#include "net/api/Activity_AnHourPK.h"
#include "net/api/Activity_BalloonDog.h"
#include "net/api/Activity_BattlePass.h"
#include "net/api/Activity_ChristmasGift.h"
#include "net/api/Activity_CollectionA.h"
#include "net/api/Activity_CollectionB.h"
#include "net/api/Activity_ContinueVictory.h"
#include "net/api/Activity_EndlessMode.h"
#include "net/api/Activity_GemSweeper.h"
#include "net/api/Activity_Medal.h"
#include "net/api/Activity_NewVersion.h"
#include "net/api/Activity_NoviceParty.h"
#include "net/api/Activity_SpeedCompetition.h"
#include "net/api/Activity_Task.h"
#include "net/api/Activity_TeamCollection.h"

#include <charconv>
#include <limits>
#include <string>

namespace m3 {

std::int32_t ActivityDataConverter::ReadEventId(const Json& element) {
    if (!element.is_object()) return 0;
    const auto found = element.find("event_id");
    if (found == element.end()) return 0;
    std::string text;
    if (found->is_string()) {
        text = found->get<std::string>();
    } else if (found->is_number_integer()) {
        text = found->dump();
    } else {
        return 0;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

std::unique_ptr<ActivityInfo> ActivityDataConverter::Create(std::int32_t type, const Json& /*jsonObject*/) {
    std::unique_ptr<ActivityInfo> record;
    switch (type) {
        case 1: record = std::make_unique<Activity_ContinueVictory>(); break;
        case 26: record = std::make_unique<Activity_Medal>(); break;
        case 9: record = std::make_unique<Activity_Task>(); break;
        case 28: record = std::make_unique<Activity_BattlePass>(); break;
        case 29: record = std::make_unique<Activity_Collection>(); break;
        case 32: record = std::make_unique<Activity_ChristmasGift>(); break;
        case 34: record = std::make_unique<Activity_TeamCollection>(); break;
        case 38: record = std::make_unique<Activity_CollectionA>(); break;
        case 39: record = std::make_unique<Activity_CollectionB>(); break;
        case 40: record = std::make_unique<Activity_SpeedCompetition>(); break;
        case 44: record = std::make_unique<Activity_NewVersion>(); break;
        case 45: record = std::make_unique<Activity_AnHourPK>(); break;
        case 46: record = std::make_unique<Activity_EndlessMode>(); break;
        case 50: record = std::make_unique<Activity_BalloonDog>(); break;
        case 57: record = std::make_unique<Activity_GemSweeper>(); break;
        case 58: record = std::make_unique<Activity_NoviceParty>(); break;
        // The other events' records come with their modules; until then they read plain.
        default: record = std::make_unique<ActivityInfo>(); break;
    }
    record->event_id = type;
    return record;
}

std::unique_ptr<ActivityInfo> ActivityDataConverter::Read(const Json& element) {
    if (!element.is_object()) return nullptr;
    std::unique_ptr<ActivityInfo> record = Create(ReadEventId(element), element);
    record->Fill(element);
    return record;
}

ActivityInfoList ActivityDataConverter::ReadList(const Json& array, std::size_t* dropped) {
    ActivityInfoList list;
    std::size_t lost = 0;
    if (!array.is_array()) {
        lost = array.is_null() ? 0 : 1;
    } else {
        list.reserve(std::min(array.size(), kMaxListElements));
        for (const Json& element : array) {
            if (list.size() >= kMaxListElements) {
                ++lost;
                continue;
            }
            std::unique_ptr<ActivityInfo> record = Read(element);
            if (!record) {
                ++lost;
                continue;
            }
            list.push_back(std::move(record));
        }
    }
    if (dropped != nullptr) *dropped = lost;
    return list;
}

Json ActivityDataConverter::WriteList(const ActivityInfoList& list) {
    Json array = Json::array();
    for (const auto& record : list)
        if (record) array.push_back(record->ToJson());
    return array;
}

ActivityInfoList ActivityDataConverter::CloneList(const ActivityInfoList& list) {
    ActivityInfoList copy;
    copy.reserve(list.size());
    for (const auto& record : list)
        if (record) copy.push_back(record->Clone());
    return copy;
}

}  // namespace m3
