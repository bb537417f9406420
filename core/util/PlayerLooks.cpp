/*
 * Turns a player's tag, frame and badge names and reward-box types into what the widgets show.
 * Sprites pass through one helper that tries the wanted name, logs an error when it is missing and
 * tries a default name before giving up. No state is kept here between calls. The shine and colour
 * effects stay on the nodes as components, where a later call finds and reuses them.
 */
#include "core/util/PlayerLooks.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEffects.h"

namespace m3 {

plat::Color PlayerLooks::ColorFromHtml(std::string_view html) {
    std::string s(html);
    if (s.empty()) return {};
    if (s.front() != '#') s.insert(s.begin(), '#');
    // The '#' is in place by now, so only six or eight digits pass and the loop finds both digits
    // of each pair. "#ffea00" gives 255, 234 and 0 over 255, about (1, 0.918, 0).
    if (s.size() != 7 && s.size() != 9) return {};
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Alpha starts at 1, so a six-digit text, which fills three channels, comes out opaque.
    float ch[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const int hi = hex(s[1 + i * 2]);
        const int lo = hex(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return {};
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

void PlayerLooks::SetUserTagTextState(plat::Text& text, int userTag, std::string_view defaultColor) {
    plat::UIShiny* shiny = text.node().getComponent<plat::UIShiny>();
    // The shine settings are written once, when the effect is added; later calls only switch it on
    // or off. A text without the pass gets the effect too, but disabled.
    if (!shiny) {
        shiny = &text.node().addComponent<plat::UIShiny>();
        shiny->width = 0.147f;
        shiny->brightness = 0.6f;
        shiny->playing = true;
        shiny->duration = 4.0f;
        shiny->loop = true;
        shiny->loopDelay = 0.0f;
    }
    if (IsPassUser(userTag)) {
        shiny->setEnabled(true);
        text.setColor(ColorFromHtml("#ffea00"));
    } else {
        shiny->setEnabled(false);
        text.setColor(ColorFromHtml(defaultColor));
    }
}

std::string PlayerLooks::GetUserHeadFrame(int userTag) {
    // Tags 1, 2 and 3 give the special frame, while tag 1 alone gets no shine from
    // SetUserTagTextState.
    return std::string(IsVipUser(userTag) || IsPassUser(userTag) ? kSpecialHeadFrame : kDefaultHeadFrame);
}

namespace {
bool loadSprite(plat::Image& image, std::string_view name, bool isNative, std::string_view fallback) {
    plat::UiSystem& ui = image.platform().ui();
    auto sprite = ui.sprite(name);
    if (!sprite) {
        image.platform().log().error("sprite '" + std::string(name) + "' not found; using '" +
                                     std::string(fallback) + "'");
        sprite = ui.sprite(fallback);
    }
    // With neither sprite found the image is left as it was. The native size comes after setSprite
    // because it is taken from the sprite the image holds.
    if (!sprite) return false;
    image.setSprite(sprite);
    if (isNative) image.setNativeSize();
    return true;
}
}  // namespace

bool PlayerLooks::LoadHeadFrame(plat::Image& image, std::string_view frameName, bool isNative) {
    // An empty name asks for the default frame directly, so it is not logged as a missing sprite.
    return loadSprite(image, frameName.empty() ? kDefaultHeadFrame : frameName, isNative, kDefaultHeadFrame);
}

std::string PlayerLooks::TeamBadgeName(std::string_view badgeName, EChannelType channel) {
    std::string name(badgeName);
    // The "no badge" name is the same on all channels; another name, say "x", becomes "x_zh_cn" on
    // these two.
    if (name != kNoBadge && (channel == EChannelType::China || channel == EChannelType::WeChatMiniGame)) {
        name += "_zh_cn";
    }
    return name;
}

bool PlayerLooks::LoadTeamBadge(plat::Image& image, std::string_view badgeName, bool isNative,
                                EChannelType channel) {
    // A missing channel version falls back to the "no badge" sprite, not to the badge's bare name.
    return loadSprite(image, TeamBadgeName(badgeName, channel), isNative, kNoBadge);
}

AwardBoxSpineData PlayerLooks::GetAwardBoxSpineDataByType(std::string_view type) {
    AwardBoxSpineData d;
    struct Row {
        std::string_view type;
        std::string_view spine;
        std::string_view skin;
        float scale;
        float offsetY;
    };
    static constexpr Row kRows[] = {
        {"commonGifttype1_01", kFirstGiftBox, "box_2", 1.0f, 0.0f},
        {"commonGifttype1_02", kFirstGiftBox, "box_1", 1.0f, 0.0f},
        {"commonGifttype1_03", kFirstGiftBox, "box_4", 1.0f, 0.0f},
        {"commonGifttype1_04", kFirstGiftBox, "box_3", 1.0f, 0.0f},
        {"commonBoxtype1_01", kBox, "box_1", 1.0f, 0.0f},
        {"commonBoxtype1_02", kBox, "box_2", 1.0f, 0.0f},
        {"commonBoxtype1_03", kBox, "box_3", 1.0f, 0.0f},
        {"commonBoxtype1_04", kBox, "box_4", 1.0f, 0.0f},
        {"commonBoxtype1_05", kBox, "box_5", 1.0f, 0.0f},
        {"commonBoxtype1_06", kBox, "box_6", 1.0f, 0.0f},
        {"commonBoxtype1_07", kBox, "box_7", 1.0f, 0.0f},
        {"commonGifttype2_01", kSecondGiftBox, "box_1", 1.33f, -32.0f},
        {"commonGifttype2_02", kSecondGiftBox, "box_2", 1.33f, -32.0f},
        {"commonGifttype2_03", kSecondGiftBox, "box_3", 1.33f, -32.0f},
    };
    // The match is exact. "commonGifttype2_01" gives "Spine_CommonGift2" with skin "box_1", scale
    // 1.33 and y offset -32; an unlisted type keeps the defaults, an empty SpineName and scale 1.
    for (const Row& r : kRows) {
        if (r.type != type) continue;
        d.SpineName = std::string(r.spine);
        d.SkinName = std::string(r.skin);
        d.OriginScale = r.scale;
        d.OffsetPos = {0.0f, r.offsetY, 0.0f};
        break;
    }
    return d;
}

void PlayerLooks::ComponentAndChildrenToGray(plat::Node& par, bool isGray) {
    for (plat::Image* image : par.getComponentsInChildren<plat::Image>(true)) {
        plat::UIEffect* effect = image->node().getComponent<plat::UIEffect>();
        // The effect is added even when restoring, so after a call every image below carries one.
        if (!effect) effect = &image->node().addComponent<plat::UIEffect>();
        effect->setEffectMode(isGray ? plat::EffectMode::Grayscale : plat::EffectMode::None);
    }
    const std::vector<plat::SkeletonGraphic*> skeletons =
        par.getComponentsInChildren<plat::SkeletonGraphic>(true);
    if (skeletons.empty()) return;
    // Two shared materials for every call, instead of a new one per call that nothing releases.
    plat::UiSystem& ui = par.platform().ui();
    auto material = isGray ? ui.sharedMaterial(kGreyMaterial, "Spine/SkeletonGraphic Grey", true)
                           : ui.sharedMaterial(kStandardMaterial, "Spine/SkeletonGraphic", false);
    for (plat::SkeletonGraphic* s : skeletons) s->setMaterial(material);
}

}  // namespace m3
