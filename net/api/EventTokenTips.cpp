/*
 * Builds the tips by testing a fixed run of conditions, so the order of the tests is the order of
 * the tips. Some events are asked of the wrapper directly, others through its activity slots. The
 * text and colours are settled once beforehand and shared by the whole list.
 */
#include "net/api/EventTokenTips.h"

#include "net/api/HttpWrapper.h"

#include <functional>

namespace m3 {

std::vector<NotAwardObjData> GetDoubleBuffTipsItem(const HttpWrapper& wrapper, std::int32_t count,
                                                   bool isDouble) {
    const std::string text = "x" + std::to_string(count);
    const char* color = isDouble ? "#b3ff37" : "#fff5d5";
    const char* edge = isDouble ? "#2e6808" : "#913207";
    std::vector<NotAwardObjData> tips;
    // The edge colour is given twice, for shadow and outline; a count of 2 gives the text "x2".
    const auto add = [&](std::string icon) { tips.push_back({std::move(icon), text, color, edge, edge}); };
    // A slot nobody filled counts as an event that is not running; calling an empty std::function
    // would throw.
    const auto slot = [](const std::function<bool()>& state) { return state && state(); };
    const HttpWrapper::ActivitySlots& s = wrapper.GetActivitySlots();
    if (wrapper.IsInCollectionActivityPlaying()) {
        if (wrapper.CollectionTargets_Client.TargetType == 1) {
            add("bef_add_mix4");
        } else {
            add(wrapper.ActivityHostOrNone().IsUseNewPieces() ? "sj_icon_hongqizi_new" : "sj_icon_hongqizi");
        }
    }
    if (slot(s.IsCanUploadMedalActivityData)) add("sj_icon_jiangbei");
    if (wrapper.IsInBattlePassActivityPlaying()) add("sj_icon_yaoshi");
    if (slot(s.IsCanUploadTeamCollectionActivityData)) add("kayak_icon_chuanjiang");
    if (slot(s.AnHourPKIsCanUpdateSocre)) add("pk_icon_shandian2");
    if (slot(s.IsEndlessModeActivityCanAddScore)) add("endlessmode_image_crown1");
    if (slot(s.IsInGemSweeperActivityPlaying)) add("sj_icon_chuizi");
    return tips;
}

}  // namespace m3
