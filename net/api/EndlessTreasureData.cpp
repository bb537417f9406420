/*
 * Turns the step's non-empty award texts into boxes on first use and then answers from the stored
 * list.
 */
#include "net/api/EndlessTreasureData.h"

namespace m3 {

const std::vector<AwardBoxBaseData>& EndlessTreasureData::ClientAward() {
    // A filled list is returned as it stands, so texts changed afterwards have no effect on it.
    if (!awards.empty()) return awards;
    if (!award1.empty()) awards.push_back({award_type, award1});
    if (!award2.empty()) awards.push_back({"", award2});
    if (!award3.empty()) awards.push_back({"", award3});
    return awards;
}

}  // namespace m3
