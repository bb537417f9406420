#pragma once

// TeamKeys: the saved team chat and its position, when the player may ask for a life again, the
// energy gifts received, and the cached player and team rankings.
//
// The two rank caches are written from a worker's result: the setter copies the record, a
// worker encodes it, and the text is stored in a later frame's main-thread step, so a getter
// right after the setter still answers the previous cache. Each write is numbered, and a result
// is stored only when no later write of that key has been stored already: an older ranking never
// overwrites a newer one. The team-rank reader decodes on a worker and calls back on the main
// thread, never for empty or undecodable text, and never when the callback's owner is gone.
// Record types come from their owners (any type JsonHelper reads and writes).

#include "core/app/Loom.h"
#include "core/json/JsonHelper.h"
#include "core/storage/MemoryStore.h"

#include "platform/base/Delegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

class TeamKeys : public MemoryStore {
public:
    static void SetChatIndex(std::int32_t index);
    static std::int32_t GetChatIndex();
    static void SetChatInfo(std::string_view str);
    static std::optional<std::string> GetChatInfo();
    static void SetRequestLifeTime(std::int64_t ts);
    static std::int64_t GetRequestLifeTime();
    static void SetTeamNameCreatePopupState(bool value);
    static bool GetTeamNameCreatePopupState();

    template <class T>
    static void SetEnergyListData(const T& data);  // stored at once
    template <class T>
    static T GetEnergyListData();  // a fresh record when missing, empty or undecodable

    template <class T>
    static void SetUserRankData(const T& data);  // stored a few frames later
    template <class T>
    static T GetUserRankData();  // a fresh record when missing, empty or undecodable

    template <class Row>
    static void SetTeamRankData(const std::vector<Row>& data);  // stored a few frames later
    template <class Row>
    static void GetTeamRankData(plat::Delegate<const std::vector<Row>&> onComplete);

private:
    // Numbers the write, runs encode on a worker and stores its text in the main-thread step.
    static void WriteFromWorker(std::string_view key, std::function<std::string()> encode);
    template <class T>
    static T decodedOrFresh(std::string_view key);
};

// ---- Implementation ----

template <class T>
T TeamKeys::decodedOrFresh(std::string_view key) {
    const std::string text = GetValue<std::string>(key);
    if (text.empty()) return T{};
    std::optional<T> decoded = JsonHelper::DeserializeObject<T>(text);
    return decoded ? std::move(*decoded) : T{};
}

template <class T>
void TeamKeys::SetEnergyListData(const T& data) {
    SetText("EnergyListData", JsonHelper::SerializeObject(data));
}

template <class T>
T TeamKeys::GetEnergyListData() {
    return decodedOrFresh<T>("EnergyListData");
}

template <class T>
void TeamKeys::SetUserRankData(const T& data) {
    // The worker reads its own copy; the caller's record may change or go at once.
    WriteFromWorker("UserRankData",
                    [copy = std::make_shared<const T>(data)] { return JsonHelper::SerializeObject(*copy); });
}

template <class T>
T TeamKeys::GetUserRankData() {
    return decodedOrFresh<T>("UserRankData");
}

template <class Row>
void TeamKeys::SetTeamRankData(const std::vector<Row>& data) {
    WriteFromWorker("TeamRankData", [copy = std::make_shared<const std::vector<Row>>(data)] {
        return JsonHelper::SerializeObject(*copy);
    });
}

template <class Row>
void TeamKeys::GetTeamRankData(plat::Delegate<const std::vector<Row>&> onComplete) {
    const std::string text = GetValue<std::string>("TeamRankData");
    if (text.empty()) return;
    Loom* loom = Loom::Instance();
    if (!loom) return;
    auto rows = std::make_shared<std::optional<std::vector<Row>>>();
    loom->RunWorkThreadThenMainThread(
        [rows, text] { *rows = JsonHelper::DeserializeObject<std::vector<Row>>(text); },
        [rows, onComplete] {
            if (*rows) onComplete.call(**rows);
        });
}

}  // namespace m3
