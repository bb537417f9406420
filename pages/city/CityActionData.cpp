/*
 * Holds the name tables of the city-action enums and the parts of an action that need code: its
 * serial number, its start test and its log text. The queue stamps the start time when it picks an
 * action and then asks the start test until the delay has passed. The serial number is what ties a
 * completion report to the queued action.
 */
#include "pages/city/CityActionData.h"

#include <sstream>
#include <utility>

namespace m3 {

namespace {

// Enumerator and text come from the same list entry, so an id added to M3_CITY_ACTION_IDS gets its
// name here by itself. The type and state tables below are written by hand and need a new line for
// each new value.
#define M3_CITY_ACTION_NAME(name) {ECityActionId::name, #name},
constexpr EnumName<ECityActionId> kIdNames[] = {M3_CITY_ACTION_IDS(M3_CITY_ACTION_NAME)};
#undef M3_CITY_ACTION_NAME

constexpr EnumName<ECityActionType> kTypeNames[] = {{ECityActionType::Normal, "Normal"},
                                                    {ECityActionType::OpenWindow, "OpenWindow"},
                                                    {ECityActionType::AddScore, "AddScore"}};

constexpr EnumName<ECityActionState> kStateNames[] = {{ECityActionState::Waiting, "Waiting"},
                                                      {ECityActionState::DelayDoing, "DelayDoing"},
                                                      {ECityActionState::Doing, "Doing"},
                                                      {ECityActionState::DelayComplete, "DelayComplete"},
                                                      {ECityActionState::Compete, "Compete"}};

const char* boolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// The argument's value is ignored; its type alone picks the overload. The span points at a
// constant of static lifetime, so callers may keep it.
std::span<const EnumName<ECityActionId>> EnumNames(ECityActionId) {
    return kIdNames;
}
std::span<const EnumName<ECityActionType>> EnumNames(ECityActionType) {
    return kTypeNames;
}
std::span<const EnumName<ECityActionState>> EnumNames(ECityActionState) {
    return kStateNames;
}

// Only these two constructors draw a new number. A copy or move keeps the Index of its source, so
// a producer's own object still matches the copy that the queue stores.
CityActionData::CityActionData() : Index(++_index) {}

CityActionData::CityActionData(ECityActionId id, ECityActionType type, Handler handler,
                               bool isAllowDumplicated, std::string openWindowName,
                               bool isRemoveWhenOpenSameWindow, bool isBlockInteractOnStart, float startDelay,
                               float actionTime, bool isMustExecutionComplete)
    : CityActionId(id),
      CityActionType(type),
      OpenWindowName(std::move(openWindowName)),
      IsRemoveWhenOpenSameWindow(isRemoveWhenOpenSameWindow),
      CityAction(std::move(handler)),
      StartDelay(startDelay),
      ActionTime(actionTime),
      IsMustExecutionComplete(isMustExecutionComplete),
      IsBlockInteractOnStart(isBlockInteractOnStart),
      IsAllowDumplicated(isAllowDumplicated),
      Index(++_index) {}

// A picked action with StartDelay 1.5 and start time 10.0 is refused at 11.4 and allowed from
// 11.5. Once the state is Doing or later the answer is false, which keeps the handler from being
// started twice.
bool CityActionData::CanDoCityAction(double now) const {
    const bool waiting =
        CityActionState == ECityActionState::Waiting || CityActionState == ECityActionState::DelayDoing;
    return waiting && static_cast<double>(StartDelay) <= now - CityActionStartTime;
}

// Log text only; the state and the start time are not part of it.
std::string CityActionData::ToString() const {
    std::ostringstream out;
    out << "CityActionId = " << NameOf(CityActionId) << " \n"
        << "CityActionType = " << NameOf(CityActionType) << " \n"
        << "OpenWindowName = " << OpenWindowName << " \n"
        << "IsRemoveWhenOpenSameWindow = " << boolText(IsRemoveWhenOpenSameWindow) << " \n"
        << "StartDelay = " << StartDelay << " \n"
        << "ActionTime = " << ActionTime << " \n"
        << "IsBlockInteractOnStart = " << boolText(IsBlockInteractOnStart) << " \n"
        << "IsAllowDumplicated = " << boolText(IsAllowDumplicated) << " \n"
        << "IsMustExecutionComplete = " << boolText(IsMustExecutionComplete) << " \n"
        << "Index = " << Index << " \n";
    return out.str();
}

}  // namespace m3
