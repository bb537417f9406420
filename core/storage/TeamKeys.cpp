/*
 * Keeps the small team values under fixed keys through the MemoryStore accessors, setter and
 * getter sharing the same key text. WriteFromWorker serves the header's rank setters: encoding
 * runs on a worker, storing on the main thread.
 */
#include "core/storage/TeamKeys.h"

#include "core/log/LogUtil.h"

namespace m3 {

void TeamKeys::SetChatIndex(std::int32_t index) {
    SetInt("ChatIndex", index);
}
std::int32_t TeamKeys::GetChatIndex() {
    return GetInt("ChatIndex", 0);
}
void TeamKeys::SetChatInfo(std::string_view str) {
    SetText("ChatInfo", str);
}
std::optional<std::string> TeamKeys::GetChatInfo() {
    return GetText("ChatInfo");
}
void TeamKeys::SetRequestLifeTime(std::int64_t ts) {
    SetLong("RequestLifeTime", ts);
}
std::int64_t TeamKeys::GetRequestLifeTime() {
    return GetLong("RequestLifeTime");
}

void TeamKeys::SetTeamNameCreatePopupState(bool value) {
    LogUtil::LogFormat("SetTeamNameCreatePopupState,value = {0}", value);
    SetBool("TeamNameCreatePopupState", value);
}
bool TeamKeys::GetTeamNameCreatePopupState() {
    return GetBool("TeamNameCreatePopupState", false);
}

void TeamKeys::WriteFromWorker(std::string_view key, std::function<std::string()> encode) {
    // Without prefs or a Loom the write is dropped and encode never runs.
    if (!prefs()) return;
    Loom* loom = Loom::Instance();
    if (!loom) return;
    // Taken before the worker starts, so numbers follow the order of the calls and not the order
    // in which workers finish.
    const std::uint64_t number = NextWriteNumber(key);
    auto text = std::make_shared<std::string>();
    loom->RunWorkThreadThenMainThread(
        [text, encode = std::move(encode)] { *text = encode(); },
        [key = std::string(key), number, text] { StoreIfLatest(key, number, *text); });
}

}  // namespace m3
