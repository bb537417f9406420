/*
 * Declares typed static accessors over the inherited key store. Setters and getters come in pairs
 * that share one key, and the return type or default tells how a missing entry shows itself:
 * false, a number, an empty text or an empty optional. Only a few entries have a delete method;
 * the others are reset by storing a new value.
 */
#pragma once

// CityMarkKeys: the marks through which a newly passed level leaves work for the city screen,
// and the keys of the pet rooms and novice pages.

#include "core/storage/MemoryStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace m3 {

// Has static methods only and no fields, so no object is needed and all callers work on the same
// stored entries.
class CityMarkKeys : public MemoryStore {
public:
    // ---- City marks (false when missing) ----
    static void SetCityLevelBtnAniTag(bool value);
    static bool GetCityLevelBtnAniTag();
    // Removes the entry, whereas setting false keeps it; the getter answers false in both cases.
    static void DeleteCityLevelBtnAniTag();
    static void SetOpenLevelDetailTag(bool value);
    static bool GetOpenLevelDetailTag();
    static void SetLevelBoxTag(bool value);
    static bool GetLevelBoxTag();
    static void SetAllLevelPassedTag(bool value);
    static bool GetAllLevelPassedTag();
    static void DeleteAllLevelPassedTag();
    static void SetUnlockNewChapterTag(bool value);
    static bool GetUnlockNewChapterTag();
    static void SetChangeCityBgTag(bool value);
    static bool GetChangeCityBgTag();
    static void SetUnlockNewPetRoomTag(bool value);
    static bool GetUnlockNewPetRoomTag();
    static void SetUnlockNewPetPiecesTag(bool value);
    static bool GetUnlockNewPetPiecesTag();
    static void SetSystemUnlockTag(std::string_view id);
    // Empty when no id is stored.
    static std::optional<std::string> GetSystemUnlockTag();
    static void DeleteSystemUnlockTag();

    // ---- Pet rooms and novice pages ----
    static void SetCurStayRoomId(std::int32_t id);
    static std::int32_t GetCurStayRoomId();  // -1 when missing
    static void SetPetTicketCountTips(std::int32_t count);
    // 0 when missing, so a stored 0 looks the same.
    static std::int32_t GetPetTicketCountTips();
    static void SetPetRoomDownloadVersion(std::string_view roomKey, std::string_view version);
    static std::string GetPetRoomDownloadVersion(std::string_view roomKey);  // "" when missing
    static void SetPetRoomDownloadIsOver(std::string_view roomKey, bool isOver);
    // False when missing; roomKey must be the text given to the setter.
    static bool GetPetRoomDownloadIsOver(std::string_view roomKey);
    static void SetCurPetRoomDownloadName(std::string_view name);
    // Empty when no name is stored, unlike the version getter, which returns a plain string.
    static std::optional<std::string> GetCurPetRoomDownloadName();
    static void SetInPetRoomDownloading(bool value);
    static bool GetInPetRoomDownloading();
    static void SetAdvocateShowNoobBoxPage(bool value);
    static bool GetAdvocateShowNoobBoxPage();
    static void SetAdvocateShowNoobTaskPage(bool value);
    static bool GetAdvocateShowNoobTaskPage();
};

}  // namespace m3
