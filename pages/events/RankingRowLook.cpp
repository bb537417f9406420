/*
 * Turns a room member's raw values into what a standings row shows, through static calls that
 * write to the widgets they are given and pass over null ones. A name goes through ShowName, which
 * filters and clips it, and then through SetPlayerText, which writes it as plain text. A head
 * takes two steps: OwnHead or OtherHead builds the request, and ShowHead finds or makes the widget
 * and hands both to the installed filler. That filler is shared by all rows, so it has to be
 * installed before a head can be shown.
 */
#include "pages/events/RankingRowLook.h"

#include "team/pages/TeamRows.h"
#include "team/state/DirtyWordsManager.h"

#include "data/UserDataManager.h"

#include "core/config/GameConfig.h"
#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"
#include "core/util/PlayerLooks.h"

#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <utility>

namespace m3::events {

namespace {
// While this is null ShowHead returns false, even when the slot holds a widget.
RankingRowLook::HeadFiller g_headFiller = nullptr;
}  // namespace

std::string RankingRowLook::Clip(std::string_view text) {
    bool cut = false;
    // The limit counts decoded characters, not bytes, so a cut never falls inside a UTF-8
    // sequence: 30 two-byte letters (60 bytes) come out as 24 letters and the ellipsis.
    const std::u32string chars = plat::decodeUtf8(text, kMaxNameChars, &cut);
    std::string out;
    // A character takes at most four bytes in UTF-8 and the ellipsis three, so the loop appends
    // without reallocating.
    out.reserve(chars.size() * 4 + 3);
    for (char32_t c : chars) out += plat::encodeUtf8(c);
    return cut ? out + "…" : out;
}

std::string RankingRowLook::ShowName(std::string_view name) {
    if (name.empty())
        return Clip(team::DirtyWordsManager::GetShowName(UserDataManager::GetUserDefaultName()));
    // The filter reads twice the shown length: a huge name costs what its shown part costs, and a
    // word cut at the shown end is still found.
    bool cut = false;
    const std::u32string head = plat::decodeUtf8(name, kMaxNameChars * 2, &cut);
    std::string prefix;
    prefix.reserve(head.size() * 4);
    for (char32_t c : head) prefix += plat::encodeUtf8(c);
    const std::string shown = Clip(team::DirtyWordsManager::GetShowName(prefix));
    // A 60-character name is read up to 48, and Clip normally cuts that to 24 and adds the
    // ellipsis itself. When the filter shortens the 48 to 24 or fewer, Clip cuts nothing, yet the
    // 12 characters never read are still missing, so the ellipsis is added here.
    const bool hasEllipsis = shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "…") == 0;
    return cut && !hasEllipsis ? shown + "…" : shown;
}

void RankingRowLook::SetPlayerText(plat::Text* text, std::string_view value) {
    if (!text) return;
    text->setRichText(false);
    DisplayExtensions::SetSimpleStr(*text, std::string(value));
}

void RankingRowLook::SetEffects(plat::Text* text, bool on) {
    if (!text) return;
    for (plat::Shadow* effect : text->node().getComponents<plat::Shadow>()) effect->setEnabled(on);
}

void RankingRowLook::StyleName(plat::Text* name, std::int32_t userTag, std::string_view color, bool effects) {
    if (!name) return;
    PlayerLooks::SetUserTagTextState(*name, userTag, color);
    // Set after the tag's styling, so the caller's flag decides the effects whatever the styling
    // did to them.
    SetEffects(name, effects);
}

void RankingRowLook::ShowSprite(plat::Image* image, std::string_view name) {
    if (!image) return;
    auto sprite = image->platform().ui().sprite(name);
    if (!sprite) {
        LogUtil::LogError("sprite not found: " + std::string(name));
        return;
    }
    image->setSprite(sprite);
}

float RankingRowLook::PlaceScale(std::int32_t place) {
    if (place < 10) return 1.0f;
    if (place < 100) return 0.85f;
    return 0.7f;
}

void RankingRowLook::ShowPlace(plat::Image* medal, plat::Text* number, std::int32_t place,
                               bool scaleByWidth) {
    // Both are hidden first because rows are reused: one that showed place 2 and now shows 15
    // would otherwise keep its medal beside the number.
    if (medal) medal->node().setActive(false);
    if (number) number->node().setActive(false);
    if (place <= 0) return;  // no place yet: neither a medal nor a number
    if (place <= 3) {
        if (!medal) return;
        medal->node().setActive(true);
        ShowSprite(medal, "ranking_icon_" + std::to_string(place));
        return;
    }
    if (!number) return;
    number->node().setActive(true);
    DisplayExtensions::SetSimpleStr(*number, std::to_string(place));
    // With scaleByWidth, place 15 is written at 0.85 and place 120 at 0.7. Without it the node's
    // scale is not touched.
    if (scaleByWidth) {
        const float s = PlaceScale(place);
        number->node().transform().setLocalScale({s, s, 1.0f});
    }
}

void RankingRowLook::ShowHighlight(plat::Node* light, plat::Node* mine, bool own) {
    if (light) light->setActive(!own);
    if (mine) mine->setActive(own);
}

void RankingRowLook::ShowBackground(plat::Image* bg, bool own) {
    ShowSprite(bg, own ? kOwnBg : kOtherBg);
}

RankingHead RankingRowLook::OwnHead(std::string headId, bool vipOrPass, float scale) {
    return {std::move(headId),
            std::string(vipOrPass ? PlayerLooks::kSpecialHeadFrame : PlayerLooks::kDefaultHeadFrame), scale};
}

RankingHead RankingRowLook::OtherHead(std::string headId, std::int32_t userTag, float scale) {
    return {std::move(headId), PlayerLooks::GetUserHeadFrame(userTag), scale};
}

void RankingRowLook::ShowTeam(plat::Node* part, plat::Image* badge, plat::Text* teamName,
                              const std::string& teamId, const std::string& team, std::int32_t badgeId) {
    const bool shown = !teamId.empty() && !team.empty();
    if (part) part->setActive(shown);
    // The badge is loaded even when the part is hidden, so a reused row does not hold on to the
    // previous member's team.
    if (badge) {
        const GameConfig* config = GameConfig::TryCurrent();
        const std::string name =
            shown ? "team_badge_" + std::to_string(badgeId) : std::string(PlayerLooks::kNoBadge);
        PlayerLooks::LoadTeamBadge(*badge, name, false, config ? config->ChannelType : EChannelType::AllSDK);
    }
    SetPlayerText(teamName, shown ? Clip(team) : std::string());
}

void RankingRowLook::InstallHeadFiller(HeadFiller filler) {
    g_headFiller = filler;
}

bool RankingRowLook::ShowHead(plat::Node* slot, const RankingHead& head) {
    static bool logged = false;  // a missing head widget is worth one line a run
    if (!slot) return false;
    // The widget is made once per slot; later calls find it as the first child and only fill it
    // again.
    if (slot->childCount() == 0) {
        // The head widget lives on another floor: its template and registered class make it.
        if (plat::Node* made = team::MakeFromTemplate(kHeadWidget, slot, true, true, true, "", false)) {
            if (const plat::TypeInfo* type = slot->platform().types().byName(kHeadWidget))
                slot->platform().types().create(*type, *made);
        }
    }
    // Read from the slot again, so a widget made just above and one from an earlier call take the
    // same path.
    plat::Node* widget = slot->childCount() > 0 ? &slot->child(0) : nullptr;
    if (widget && g_headFiller && g_headFiller(*widget, head)) return true;
    if (!logged) LogUtil::Log("ranking row: no head widget in the head slot");
    logged = true;
    return false;
}

}  // namespace m3::events
