/*
 * Reads and writes the city screen's marks and the pet-room entries by key in the inherited store.
 * Most pairs are a bool under a fixed key that reads as false until set, so one part of the game
 * can leave a mark and another can pick it up later. Reading does not clear a mark; it stays until
 * a setter or a delete changes it. The download version and finished state are kept per room,
 * under keys built from the room's own key.
 */
#include "core/storage/CityMarkKeys.h"

namespace m3 {

void CityMarkKeys::SetCityLevelBtnAniTag(bool value) {
    SetBool("CityLevelBtnAniTag", value);
}
bool CityMarkKeys::GetCityLevelBtnAniTag() {
    return GetBool("CityLevelBtnAniTag", false);
}
// After this the getter answers false, the same as if false had been stored.
void CityMarkKeys::DeleteCityLevelBtnAniTag() {
    DeleteKey("CityLevelBtnAniTag");
}
void CityMarkKeys::SetOpenLevelDetailTag(bool value) {
    SetBool("OpenLevelDetailTag", value);
}
bool CityMarkKeys::GetOpenLevelDetailTag() {
    return GetBool("OpenLevelDetailTag", false);
}
void CityMarkKeys::SetLevelBoxTag(bool value) {
    SetBool("LevelBoxTag", value);
}
bool CityMarkKeys::GetLevelBoxTag() {
    return GetBool("LevelBoxTag", false);
}
void CityMarkKeys::SetAllLevelPassedTag(bool value) {
    SetBool("AllLevelPassedTag", value);
}
bool CityMarkKeys::GetAllLevelPassedTag() {
    return GetBool("AllLevelPassedTag", false);
}
void CityMarkKeys::DeleteAllLevelPassedTag() {
    DeleteKey("AllLevelPassedTag");
}
void CityMarkKeys::SetUnlockNewChapterTag(bool value) {
    SetBool("UnlockNewChapterTag", value);
}
bool CityMarkKeys::GetUnlockNewChapterTag() {
    return GetBool("UnlockNewChapterTag", false);
}
void CityMarkKeys::SetChangeCityBgTag(bool value) {
    SetBool("ChangeCityBgTag", value);
}
bool CityMarkKeys::GetChangeCityBgTag() {
    return GetBool("ChangeCityBgTag", false);
}
void CityMarkKeys::SetUnlockNewPetRoomTag(bool value) {
    SetBool("UnlockNewPetRoomTag", value);
}
bool CityMarkKeys::GetUnlockNewPetRoomTag() {
    return GetBool("UnlockNewPetRoomTag", false);
}
void CityMarkKeys::SetUnlockNewPetPiecesTag(bool value) {
    SetBool("UnlockNewPetPiecesTag", value);
}
bool CityMarkKeys::GetUnlockNewPetPiecesTag() {
    return GetBool("UnlockNewPetPiecesTag", false);
}
void CityMarkKeys::SetSystemUnlockTag(std::string_view id) {
    SetText("SystemUnlockTag", id);
}
// Returns an optional, so a caller must check that an id is present before using it.
std::optional<std::string> CityMarkKeys::GetSystemUnlockTag() {
    return GetText("SystemUnlockTag");
}
void CityMarkKeys::DeleteSystemUnlockTag() {
    DeleteKey("SystemUnlockTag");
}

void CityMarkKeys::SetCurStayRoomId(std::int32_t id) {
    SetInt("CurStayRoomId", id);
}
// The default of -1 keeps a missing entry distinct from a stored room id of 0.
std::int32_t CityMarkKeys::GetCurStayRoomId() {
    return GetInt("CurStayRoomId", -1);
}
void CityMarkKeys::SetPetTicketCountTips(std::int32_t count) {
    SetInt("PetTicketCountTips", count);
}
std::int32_t CityMarkKeys::GetPetTicketCountTips() {
    return GetInt("PetTicketCountTips", 0);
}

// The suffix gives each room its own entry: roomKey "room3" is stored under "room3_v". The view is
// copied into a string first because the suffix is appended to it.
void CityMarkKeys::SetPetRoomDownloadVersion(std::string_view roomKey, std::string_view version) {
    SetText(std::string(roomKey) + "_v", version);
}
// Must build the same key as the setter; changing the suffix in one of them, or for existing data
// in both, would make stored versions unreachable.
std::string CityMarkKeys::GetPetRoomDownloadVersion(std::string_view roomKey) {
    return GetValue<std::string>(std::string(roomKey) + "_v");
}
// Kept apart from the version under a second suffix, for example "room3_IsOver". Neither setter
// touches the other's entry, so a caller that changes the version must update this state itself if
// it should change too.
void CityMarkKeys::SetPetRoomDownloadIsOver(std::string_view roomKey, bool isOver) {
    SetBool(std::string(roomKey) + "_IsOver", isOver);
}
// A room with no entry counts as not finished.
bool CityMarkKeys::GetPetRoomDownloadIsOver(std::string_view roomKey) {
    return GetBool(std::string(roomKey) + "_IsOver", false);
}

void CityMarkKeys::SetCurPetRoomDownloadName(std::string_view name) {
    SetText("CurPetRoomDownloadName", name);
}
// One key serves all rooms, so it holds a single name and a later set replaces the earlier one.
std::optional<std::string> CityMarkKeys::GetCurPetRoomDownloadName() {
    return GetText("CurPetRoomDownloadName");
}
void CityMarkKeys::SetInPetRoomDownloading(bool value) {
    SetBool("InPetRoomDownloading", value);
}
bool CityMarkKeys::GetInPetRoomDownloading() {
    return GetBool("InPetRoomDownloading", false);
}
void CityMarkKeys::SetAdvocateShowNoobBoxPage(bool value) {
    SetBool("AdvocateShowNoobBoxPage", value);
}
bool CityMarkKeys::GetAdvocateShowNoobBoxPage() {
    return GetBool("AdvocateShowNoobBoxPage", false);
}
void CityMarkKeys::SetAdvocateShowNoobTaskPage(bool value) {
    SetBool("AdvocateShowNoobTaskPage", value);
}
bool CityMarkKeys::GetAdvocateShowNoobTaskPage() {
    return GetBool("AdvocateShowNoobTaskPage", false);
}

}  // namespace m3
