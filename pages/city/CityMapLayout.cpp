/*
 * Turns a chapter's config rows and slot table into positions on a tall stack of pictures of equal
 * height. The constructor repairs bad data once, so the const methods can divide by the picture
 * size and index slots unchecked. Buttons, gateways, picture count and content height all derive
 * from ButtonPos, which also works for levels outside the chapter because the slots repeat on each
 * picture. Heights grow upward from the content's bottom.
 */
#include "pages/city/CityMapLayout.h"

#include "core/log/LogUtil.h"

#include <algorithm>
#include <cmath>

namespace m3 {

namespace {

// Rounds down where C++ division truncates toward zero, so levels before the chapter's start land
// on lower pictures. With 20 levels per picture, offset -1 gives quotient -1 and remainder 19: the
// last slot of picture 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t floorMod(std::int64_t a, std::int64_t b) {
    return a - floorDiv(a, b) * b;
}

}  // namespace

// Level range and id come from the shown chapter, pictures and slots from artRow, which may be a
// different row. A missing detail row or slot list is logged and left as 0 or empty for the
// constructor to fill in.
CityMapLayout CityMapLayout::Make(const ConfigChapter& shown, const ConfigChapter& artRow,
                                  std::int32_t maxLevelId, std::int32_t maxChapterId,
                                  const std::map<std::string, std::vector<plat::Vec2>>& mapInfos) {
    Chapter c;
    c.Id = shown.Id;
    c.StartLevel = shown.StartLevel;
    c.EndLevel = std::min(shown.EndLevel, maxLevelId);
    c.IsLast = shown.Id >= maxChapterId;
    const ConfigChapterDetail* detail = artRow.ChapterDetail();
    if (!detail) LogUtil::LogError("CityMap: chapter " + std::to_string(artRow.Id) + " has no detail row");
    c.LevelsPerPicture = detail ? detail->MaxLevelPerPic : 0;
    c.GatewayLevelsBack = artRow.MaxLevelPerPic;
    const auto found = mapInfos.find(artRow.ChapterDetailId);
    if (found == mapInfos.end()) {
        LogUtil::LogError("CityMap: MapLevelPos has no slots for \"" + artRow.ChapterDetailId + "\"");
    } else {
        c.Slots = found->second;
    }
    return CityMapLayout(std::move(c));
}

CityMapLayout::CityMapLayout(Chapter chapter) : chapter_(std::move(chapter)) {
    Chapter& c = chapter_;
    if (c.LevelsPerPicture < 1) {
        LogUtil::LogError("CityMap: chapter " + std::to_string(c.Id) + " has " +
                          std::to_string(c.LevelsPerPicture) + " levels per picture; laid out with 1");
        c.LevelsPerPicture = 1;
    }
    // A picture holds its slots; a detail asking for more than a picture can show is cut.
    c.LevelsPerPicture = std::min(c.LevelsPerPicture, 1000);
    // Must follow the repair of LevelsPerPicture, which is the fallback here.
    if (c.GatewayLevelsBack < 1) c.GatewayLevelsBack = c.LevelsPerPicture;
    c.GatewayLevelsBack = std::min(c.GatewayLevelsBack, 1000);
    if (c.EndLevel < c.StartLevel) {
        LogUtil::LogError("CityMap: chapter " + std::to_string(c.Id) + " ends before it starts");
        c.EndLevel = c.StartLevel;
    }
    const auto n = static_cast<std::size_t>(c.LevelsPerPicture);
    if (c.Slots.size() < n) {
        LogUtil::LogError("CityMap: chapter " + std::to_string(c.Id) + " has " +
                          std::to_string(c.Slots.size()) + " level slots of " + std::to_string(n) +
                          "; the rest stand in a column");
        // Evenly up the picture's middle, so the missing buttons stay on the picture and apart.
        for (std::size_t k = c.Slots.size(); k < n; ++k) {
            // Slot k keeps its place in a full column of n. With 2 of 4 slots given, the added
            // ones stand at 1/8 and 3/8 of the height above the centre.
            const float y = -kPictureHeight * 0.5f +
                            (static_cast<float>(k) + 0.5f) * kPictureHeight / static_cast<float>(n);
            c.Slots.push_back({0.0f, y});
        }
    }
}

std::int64_t CityMapLayout::PictureOf(std::int32_t levelId) const {
    const std::int64_t r = std::int64_t{levelId} - chapter_.StartLevel;
    return floorDiv(r, chapter_.LevelsPerPicture) + 1;
}

plat::Vec2 CityMapLayout::SlotOf(std::int32_t levelId) const {
    const std::int64_t r = std::int64_t{levelId} - chapter_.StartLevel;
    return chapter_.Slots[static_cast<std::size_t>(floorMod(r, chapter_.LevelsPerPicture))];
}

float CityMapLayout::PictureCentreY(std::int64_t picture) const {
    return BottomAreaHeight() - kPictureHeight * 0.5f + kPictureHeight * static_cast<float>(picture);
}

// Slots are measured from the picture's centre, so this equals PictureCentreY of the level's
// picture plus slot.y.
plat::Vec2 CityMapLayout::ButtonPos(std::int32_t levelId) const {
    const plat::Vec2 slot = SlotOf(levelId);
    const float picture = static_cast<float>(PictureOf(levelId) - 1);
    return {slot.x, kPictureHeight * 0.5f + (slot.y + kPictureHeight * picture) + BottomAreaHeight()};
}

// There is no lower limit on y, so a candidate below the last button also counts as close if x is
// within 250. With the last button at (0, 1000), (200, 1200) is close, while (260, 1200) and (0,
// 1280) are clear.
bool CityMapLayout::CloseToLast(plat::Vec2 p) const {
    const plat::Vec2 a = ButtonPos(chapter_.EndLevel);
    return p.x - a.x < 250.0f && a.x - p.x < 250.0f && p.y - a.y < 280.0f;
}

std::int32_t CityMapLayout::FreeSlotOffset() const {
    if (!chapter_.IsLast) return 1;
    // Two pictures up every slot is clear of the last button, so the search ends there.
    const std::int32_t bound = 2 * chapter_.LevelsPerPicture + 2;
    std::int32_t d = 1;
    while (d < bound && CloseToLast(ButtonPos(chapter_.EndLevel + d))) ++d;
    return d;
}

float CityMapLayout::AnchorHeight() const {
    return ButtonPos(chapter_.EndLevel + FreeSlotOffset()).y;
}

int CityMapLayout::PictureCount() const {
    // Stays in double until the cap is applied, so a huge height can't overflow the int. A height
    // of 2.5 pictures gives 4.
    const double count = std::trunc((double{AnchorHeight()} + TopOffset()) / kPictureHeight) + 2.0;
    if (count > kMaxPictures) {
        LogUtil::LogError("CityMap: chapter " + std::to_string(chapter_.Id) + " would take " +
                          std::to_string(count) + " pictures; cut to " + std::to_string(kMaxPictures));
        return kMaxPictures;
    }
    return std::max(1, static_cast<int>(count));
}

// Both ends are inclusive, and {-1, -1} marks a picture without levels. With start 21, end 50 and
// 20 per picture, picture 2 gives 41 to 50 and picture 3 gives none.
std::pair<std::int32_t, std::int32_t> CityMapLayout::PictureLevels(int picture) const {
    if (picture < 1) return {-1, -1};
    const std::int64_t s = chapter_.StartLevel + std::int64_t{chapter_.LevelsPerPicture} * (picture - 1);
    if (s > chapter_.EndLevel) return {-1, -1};
    const std::int64_t e = std::min<std::int64_t>(chapter_.EndLevel, s + chapter_.LevelsPerPicture - 1);
    return {static_cast<std::int32_t>(s), static_cast<std::int32_t>(e)};
}

float CityMapLayout::ContentHeight(bool endlessShown, bool collectionBar, float canvasHeight) const {
    const float next = ButtonPos(chapter_.EndLevel + 1).y;
    const float bar = collectionBar ? kCollectionBarHeight : 0.0f;
    if (endlessShown) return next + kEndlessModeHeight + canvasHeight * 0.5f + bar;
    return next + TopOffset() + bar;
}

// When GatewayLevelsBack equals LevelsPerPicture, the slots repeat and this comes to the free
// slot's own position plus offset.
plat::Vec2 CityMapLayout::UpGatewayPos(plat::Vec2 offset) const {
    // The step from the last button to its free slot, taken one picture back so it stays on one picture.
    const std::int32_t end = chapter_.EndLevel;
    const std::int32_t back = chapter_.GatewayLevelsBack;
    const plat::Vec2 step = ButtonPos(end + FreeSlotOffset() - back) - ButtonPos(end - back);
    return ButtonPos(end) + step + offset;
}

// Mirrors the up gateway with a step down between two levels inside the chapter. With start 21 and
// 20 back, the step from 41 to 40 is applied to 21.
plat::Vec2 CityMapLayout::DownGatewayPos(plat::Vec2 offset) const {
    const std::int32_t start = chapter_.StartLevel;
    const std::int32_t back = chapter_.GatewayLevelsBack;
    const plat::Vec2 step = ButtonPos(start + back - 1) - ButtonPos(start + back);
    return ButtonPos(start) + step + offset;
}

plat::Vec2 CityMapLayout::EndlessPanelPos() const {
    return {0.0f, ButtonPos(chapter_.EndLevel).y + kEndlessModeHeight};
}

float CityMapLayout::ScrollTarget(float buttonY, float contentHeight, float scale, float halfView) {
    const float c = buttonY * scale;
    const float total = contentHeight * scale;
    const float lowest = -halfView;          // the content's bottom on the viewport's bottom
    const float highest = halfView - total;  // its top on the viewport's top
    // Also keeps the clamp's bounds in order, which std::clamp requires.
    if (highest >= lowest) return lowest;    // shorter than the viewport: shown from the bottom
    // Centres the button unless that would show space past an end. With halfView 800 and total
    // 5000, a button at 1000 gives -1000, and one at 300 stops at -800.
    return std::clamp(-c, highest, lowest);
}

}  // namespace m3
